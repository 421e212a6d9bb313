/*
 * Shows the operation history query as a list of painted panels. OperacoesModel resets whenever
 * the query opens or closes, looks up the field columns at each opening and gives each field of a
 * row through its own role as text. OperacaoDelegate reads those roles and draws the panel,
 * shaping each text once with ShapedLine. Every panel has the same height and the view's width, so
 * a list with uniform item sizes lays the panels out cheaply.
 */
#include "labels/OperacoesModel.h"

#include "data/Query.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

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
    // Without a view it uses the item's own width, or 400 when that is zero or negative.
    return option.rect.width() > 0 ? option.rect.width() : 400;
}

// One line of text laid out once: its width and its drawing share one shaping, where measuring,
// eliding and drawing a text each shape it again.
class ShapedLine {
public:
    // No line width is set, so the single line holds the whole text unbroken and its natural width
    // is the text's full width.
    ShapedLine(const QString& text, const QFont& font) : layout_(text, font) {
        layout_.setCacheEnabled(true);
        layout_.beginLayout();
        line_ = layout_.createLine();
        layout_.endLayout();
    }
    int width() const { return qCeil(line_.naturalTextWidth()); }
    // Vertically centred in rect; elided at the right when wider than it.
    void draw(QPainter* painter, const QRect& rect, Qt::Alignment horizontal) const {
        // The elided path goes through QPainter and QFontMetrics, shaping the text again; only
        // text that overflows pays that cost.
        if (width() > rect.width()) {
            painter->setFont(layout_.font());
            const QFontMetrics metrics(layout_.font());
            painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(layout_.text(), Qt::ElideRight, rect.width()));
            return;
        }
        qreal x = rect.left();
        if (horizontal & Qt::AlignRight) {
            x = rect.left() + rect.width() - line_.naturalTextWidth();
        } else if (horizontal & Qt::AlignHCenter) {
            x = rect.left() + (rect.width() - line_.naturalTextWidth()) / 2;
        }
        const qreal y = rect.top() + (rect.height() - line_.height()) / 2;
        layout_.draw(painter, QPointF(x, y));
    }

private:
    QTextLayout layout_;
    QTextLine line_;
};

}  // namespace

OperacoesModel::OperacoesModel(Query& query, QObject* parent) : QAbstractListModel(parent), query_(query) {
    // Observers only: these signals never throw.
    connect(&query_, &Query::opened, this, [this] {
        // findColumns runs inside the reset, so views never read rows with the previous opening's
        // columns.
        beginResetModel();
        findColumns();
        endResetModel();
    });
    connect(&query_, &Query::closed, this, [this] {
        // After a close rowCount is zero, because the query is inactive.
        beginResetModel();
        endResetModel();
    });
}

// Every panel painted asks for eleven fields: their columns are looked up once per opening.
void OperacoesModel::findColumns() {
    // The order follows the Field enum: kFields[i] names the field for Field i.
    static const char* const kFields[kFieldCount] = {
        "OPERACAO",      "SEQUENCIA_OPERACAO",
        "DATA_OPERACAO", "PESO_OPERACAO",
        "STATUS",        "COR",
        "LINHA_1",       "LINHA_2",
        "LINHA_3",       "LINHA_4",
        "LINHA_5",       "LINHA_6",
    };
    for (int i = 0; i < kFieldCount; ++i) {
        columns_[i] = query_.fieldIndex(QString::fromLatin1(kFields[i]));
    }
}

int OperacoesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !query_.active() ? 0 : query_.recordCount();
}

QString OperacoesModel::text(int row, Field field) const {
    const int column = columns_[field];
    // A field the query lacks reads as an empty string, not an error.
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
            return text(row, Operacao);
        case SequenciaRole:
            return text(row, Sequencia);
        case DataRole:
            return text(row, Data);
        case PesoRole:
            return text(row, Peso);
        case StatusRole:
            return text(row, Status);
        case CorRole:
            // A missing COR column reads as 0.
            return columns_[Cor] < 0 ? QVariant(0.0) : QVariant(query_.value(row, columns_[Cor]).toDouble());
        default:
            break;
    }
    if (role >= Linha1Role && role <= Linha6Role) {
        // For example, Linha1Role + 3 maps to Linha1 + 3, the LINHA_4 field.
        return text(row, Field(Linha1 + role - Linha1Role));
    }
    return {};
}

void OperacaoDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // restore at the end undoes the pen and font changes, so the next item starts from the view's
    // state.
    painter->save();
    QRect cell = option.rect;
    cell.setWidth(panelWidth(option));
    // The panel is inset 2 pixels on each side. drawRect is shrunk by one more pixel so its
    // one-pixel pen stays inside the filled panel.
    const QRect panel = cell.adjusted(2, 2, -2, -2);
    painter->fillRect(panel, Qt::white);
    painter->setPen(kTitleBar);
    painter->drawRect(panel.adjusted(0, 0, -1, -1));

    // Title bar: number, date, operation and, at the right, the weight.
    const QRect title(panel.left(), panel.top(), panel.width(), kTitleHeight);
    painter->fillRect(title, kTitleBar);
    QFont bold = option.font;
    bold.setBold(true);
    const ShapedLine numero(index.data(OperacoesModel::SequenciaRole).toString(), bold);
    // The dark box fits the number plus a margin on each side, so its width follows the number's
    // length.
    const QRect numberBox(title.left(), title.top(), numero.width() + 2 * kMargin, kTitleHeight);
    painter->fillRect(numberBox, kNumberBox);
    painter->setPen(Qt::white);
    numero.draw(painter, numberBox, Qt::AlignHCenter);
    // The weight is shaped before the date and operation. Their rect loses the weight's width plus
    // a margin, so the two texts never overlap.
    const ShapedLine peso(index.data(OperacoesModel::PesoRole).toString(), bold);
    const QRect titleText = title.adjusted(numberBox.width() + kMargin, 0, -kMargin, 0);
    peso.draw(painter, titleText, Qt::AlignRight);
    ShapedLine(index.data(OperacoesModel::DataRole).toString() + QStringLiteral("   ") +
                   index.data(OperacoesModel::OperacaoRole).toString(),
               bold)
        .draw(painter, titleText.adjusted(0, 0, -peso.width() - kMargin, 0), Qt::AlignLeft);

    // Lines: 1 with 4 at its right, then 2, 3, 5 and 6 (wrapped over two lines).
    painter->setPen(Qt::black);
    const auto line = [&](int n) {
        return ShapedLine(index.data(OperacoesModel::Linha1Role + n - 1).toString(), option.font);
    };
    const int left = panel.left() + kMargin;
    const int width = panel.width() - 2 * kMargin;
    int y = title.bottom() + kGap;
    line(1).draw(painter, QRect(left, y, width / 2, kLineHeight), Qt::AlignLeft);
    line(4).draw(painter, QRect(left + width / 2, y, width - width / 2, kLineHeight), Qt::AlignLeft);
    for (int n : {2, 3, 5}) {
        y += kLineHeight;
        line(n).draw(painter, QRect(left, y, width, kLineHeight), Qt::AlignLeft);
    }
    y += kLineHeight;
    painter->setFont(option.font);
    painter->drawText(QRect(left, y, width, 2 * kLineHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      index.data(OperacoesModel::Linha1Role + 5).toString());
    painter->restore();
}

QSize OperacaoDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The height is 4 for the panel's inset, 22 for the title, a 4 gap, 7 lines of 17 and another
    // 4 gap: 153 pixels for every row.
    return {panelWidth(option), 4 + kTitleHeight + kGap + kLines * kLineHeight + kGap};
}

}  // namespace qe::labels
