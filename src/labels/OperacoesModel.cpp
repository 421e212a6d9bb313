#include "labels/OperacoesModel.h"

#include "data/Query.h"

#include <QAbstractItemView>
#include <QPainter>

namespace qe::labels {

namespace {

const QColor kTitleBar(174, 174, 174);
const QColor kNumberBox(111, 111, 111);
constexpr int kTitleHeight = 22;
constexpr int kLineHeight = 17;
constexpr int kMargin = 6;
constexpr int kGap = 4;
// Line 6 wraps over two lines.
constexpr int kLines = 7;

// Panels as wide as the list shows, whatever width the item had when the list was laid out (before
// its vertical scroll bar came, or before the window was resized).
int panelWidth(const QStyleOptionViewItem& option) {
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
        return view->viewport()->width();
    }
    return option.rect.width() > 0 ? option.rect.width() : 400;
}

}  // namespace

OperacoesModel::OperacoesModel(Query& query, QObject* parent) : QAbstractListModel(parent), query_(query) {
    // Observers only: these signals never throw.
    connect(&query_, &Query::opened, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&query_, &Query::closed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int OperacoesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !query_.active() ? 0 : query_.recordCount();
}

QString OperacoesModel::text(int row, const char* field) const {
    const int column = query_.fieldIndex(QString::fromLatin1(field));
    return column < 0 ? QString() : query_.text(row, column);
}

QVariant OperacoesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int row = index.row();
    switch (role) {
        case Qt::DisplayRole:
        case OperacaoRole:
            return text(row, "OPERACAO");
        case SequenciaRole:
            return text(row, "SEQUENCIA_OPERACAO");
        case DataRole:
            return text(row, "DATA_OPERACAO");
        case PesoRole:
            return text(row, "PESO_OPERACAO");
        case StatusRole:
            return text(row, "STATUS");
        case CorRole:
            return query_.value(row, query_.fieldIndex(QStringLiteral("COR"))).toDouble();
        default:
            break;
    }
    if (role >= Linha1Role && role <= Linha6Role) {
        return text(row, QStringLiteral("LINHA_%1").arg(role - Linha1Role + 1).toLatin1().constData());
    }
    return {};
}

void OperacaoDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    painter->save();
    QRect cell = option.rect;
    cell.setWidth(panelWidth(option));
    const QRect panel = cell.adjusted(2, 2, -2, -2);
    painter->fillRect(panel, Qt::white);
    painter->setPen(kTitleBar);
    painter->drawRect(panel.adjusted(0, 0, -1, -1));

    // Title bar: number, date, operation and, at the right, the weight.
    const QRect title(panel.left(), panel.top(), panel.width(), kTitleHeight);
    painter->fillRect(title, kTitleBar);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    const QFontMetrics boldMetrics(bold);
    const QString numero = index.data(OperacoesModel::SequenciaRole).toString();
    const QRect numberBox(title.left(), title.top(), boldMetrics.horizontalAdvance(numero) + 2 * kMargin,
                          kTitleHeight);
    painter->fillRect(numberBox, kNumberBox);
    painter->setPen(Qt::white);
    painter->drawText(numberBox, Qt::AlignCenter, numero);
    const QString peso = index.data(OperacoesModel::PesoRole).toString();
    const QRect titleText = title.adjusted(numberBox.width() + kMargin, 0, -kMargin, 0);
    painter->drawText(titleText, Qt::AlignRight | Qt::AlignVCenter, peso);
    const QString heading = index.data(OperacoesModel::DataRole).toString() + QStringLiteral("   ") +
                            index.data(OperacoesModel::OperacaoRole).toString();
    painter->drawText(
        titleText.adjusted(0, 0, -boldMetrics.horizontalAdvance(peso) - kMargin, 0),
        Qt::AlignLeft | Qt::AlignVCenter,
        boldMetrics.elidedText(heading, Qt::ElideRight,
                               titleText.width() - boldMetrics.horizontalAdvance(peso) - kMargin));

    // Lines: 1 with 4 at its right, then 2, 3, 5 and 6 (wrapped over two lines).
    painter->setFont(option.font);
    painter->setPen(Qt::black);
    const auto line = [&](int n) { return index.data(OperacoesModel::Linha1Role + n - 1).toString(); };
    const int left = panel.left() + kMargin;
    const int width = panel.width() - 2 * kMargin;
    int y = title.bottom() + kGap;
    const QRect first(left, y, width / 2, kLineHeight);
    painter->drawText(first, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(line(1), Qt::ElideRight, first.width()));
    const QRect fourth(left + width / 2, y, width - width / 2, kLineHeight);
    painter->drawText(fourth, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(line(4), Qt::ElideRight, fourth.width()));
    for (int n : {2, 3, 5}) {
        y += kLineHeight;
        painter->drawText(QRect(left, y, width, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(line(n), Qt::ElideRight, width));
    }
    y += kLineHeight;
    painter->drawText(QRect(left, y, width, 2 * kLineHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      line(6));
    painter->restore();
}

QSize OperacaoDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {panelWidth(option), 4 + kTitleHeight + kGap + kLines * kLineHeight + kGap};
}

}  // namespace qe::labels
