#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

namespace qe::quality {

// The codes of a box list as read, the box number each became and what became of it. A code is
// "Repetida" when an earlier code gave the same box number, whatever layout either was read with;
// removing the earlier one makes the next the first again.
class BoxListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CodigoLido, Caixa, Situacao, ColumnCount };
    enum class Estado { Localizada, NaoLocalizada, Invalida, Repetida };

    struct Totais {
        int lidos = 0;
        int localizadas = 0;
        int naoLocalizadas = 0;
        int invalidos = 0;
        int repetidos = 0;
    };

    explicit BoxListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Appends codes with the box number each gave (none: malformed). `localizadas` tells, for
    // box numbers not known yet, whether a label has them.
    void adicionar(const QStringList& codigos, const std::vector<std::optional<QString>>& caixas,
                   const QHash<QString, bool>& localizadas);
    // Removes the rows given, in any order.
    void remover(QList<int> linhas);
    void limpar();

    // The distinct box numbers of the list, in the order first read.
    QStringList caixas() const;
    // The box numbers among `caixas` whose lookup has not been done yet.
    QStringList desconhecidas(const std::vector<std::optional<QString>>& caixas) const;
    Estado estado(int row) const;
    Totais totais() const;
    static QString texto(Estado estado);

private:
    struct Entrada {
        QString lido;
        std::optional<QString> caixa;
    };
    bool valida(const Entrada& e) const { return e.caixa && !e.caixa->isEmpty(); }
    void reindexar();

    std::vector<Entrada> entradas_;
    QHash<QString, int> primeira_;
    QHash<QString, bool> localizada_;
};

}  // namespace qe::quality
