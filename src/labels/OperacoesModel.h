#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <array>

namespace qe {
class Query;
}

namespace qe::labels {

// The operation history as a list, one item per row of the history query, in the query's order.
// Follows the query: reset when it opens or closes.
class OperacoesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        SequenciaRole = Qt::UserRole + 1,
        DataRole,
        OperacaoRole,
        PesoRole,
        Linha1Role,  // Linha1Role + n - 1 is line n
        Linha6Role = Linha1Role + 5,
        StatusRole,
        CorRole,
    };

    explicit OperacoesModel(Query& query, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    enum Field { Operacao, Sequencia, Data, Peso, Status, Cor, Linha1, kFieldCount = Linha1 + 6 };
    void findColumns();
    QString text(int row, Field field) const;
    Query& query_;
    std::array<int, kFieldCount> columns_{};
};

// Paints an operation as a panel: a grey title bar with the number, date, operation and weight,
// then its lines. Painting, not one widget per operation, keeps long histories smooth to scroll.
class OperacaoDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace qe::labels
