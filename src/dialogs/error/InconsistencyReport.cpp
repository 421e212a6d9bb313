/*
 * Paints the inconsistency list with a Painter object that owns the QPainter for one print call.
 * run starts the first page, places each row and closes with the last footer. printRow breaks
 * pages through newPage, which writes the footer, advances the device and redraws the header.
 * Positions are device units converted from millimetres at the device's logical resolution.
 * startPage recomputes the body band between top_ and bottom_ on each page.
 */
#include "dialogs/error/InconsistencyReport.h"

#include "data/Errors.h"
#include "ui/print/TextWrap.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>

namespace qe::dialogs {

namespace {

const QString titleText = QStringLiteral("Relação Inconsistências Contabilização");

// A printed column, with its left edge and width in millimetres that Painter::x converts when
// drawing. The alignment applies to detail cells only, since titles are always drawn left-aligned.
struct Column {
    const char* title;
    double left;   // mm from the left margin
    double width;  // mm
    Qt::Alignment alignment;
};

// The description takes what is left of the 197.3 mm between the margins.
constexpr double printableWidth = 210.0 - InconsistencyReport::marginLeft - InconsistencyReport::marginRight;
// The first five entries are indexed in step with the cells array of printRow. The description
// runs from 116 mm to the right margin, which is 197.3 − 116 = 81.3 mm.
const std::array<Column, 6> columns{{
    {"Empresa", 0.0, 15.0, Qt::AlignRight},
    {"Data", 18.0, 20.0, Qt::AlignLeft},
    {"Chave", 39.0, 22.0, Qt::AlignRight},
    {"Espécie", 64.0, 20.0, Qt::AlignLeft},
    {"Documento", 86.0, 28.0, Qt::AlignLeft},
    {"Descrição", 116.0, printableWidth - 116.0, Qt::AlignLeft},
}};
// The index of the description in columns; it is the only column printRow wraps.
constexpr int descriptionColumn = 5;

QFont reportFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

class Painter {
public:
    // Starts painting at once and throws if the device refuses. The millimetre factor comes from
    // the horizontal logical resolution, so 1200 dpi gives 1200 / 25.4 ≈ 47.2 units per mm. The
    // detail line height is measured against the device itself.
    Painter(QPagedPaintDevice& device, const InconsistencyReport& report, const QDateTime& emissao)
        : device_(device), report_(report), emissao_(emissao) {
        if (!painter_.begin(&device_)) {
            throw Error(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
        }
        mm_ = device_.logicalDpiX() / 25.4;
        pageWidth_ = device_.width();
        pageHeight_ = device_.height();
        detailFont_ = reportFont(8);
        lineHeight_ = QFontMetricsF(detailFont_, &device_).lineSpacing();
    }

    // A report with no rows still prints one page, with its header and footer.
    int run() {
        startPage();
        for (const InconsistencyReport::Row& row : report_.rows) {
            printRow(row);
        }
        finishPage();
        if (!painter_.end()) {
            throw Error(QStringLiteral("Não foi possível concluir a impressão do relatório."));
        }
        return page_;
    }

private:
    double x(double mm) const { return mm * mm_; }

    void rule(double y) {
        painter_.setPen(QPen(Qt::black, std::max(1.0, 0.3 * mm_)));
        painter_.drawLine(QPointF(0, y), QPointF(pageWidth_, y));
    }

    // Draws a single line that is never wrapped here, so the description must arrive already split
    // into lines by printRow.
    void text(double leftMm, double widthMm, double y, const QString& value, Qt::Alignment alignment) {
        painter_.drawText(QRectF(x(leftMm), y, x(widthMm), lineHeight_),
                          int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, value);
    }

    // Builds the header from the top of the printable area: the title, a rule, the two labels with
    // their values at 20 mm, a rule, the column titles and a rule. The bottom is kept clear for
    // the footer, which takes 2 mm of gaps plus one detail line.
    void startPage() {
        ++page_;
        double y = 0;
        const QFont titleFont = reportFont(12, true);
        const double titleHeight = QFontMetricsF(titleFont, &device_).lineSpacing();
        painter_.setFont(titleFont);
        painter_.drawText(QRectF(0, y, pageWidth_, titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                          titleText);
        y += titleHeight + x(1);
        rule(y);
        y += x(1.5);

        const QFont labelFont = reportFont(9, true);
        const QFont valueFont = reportFont(9);
        const double labelHeight = QFontMetricsF(labelFont, &device_).lineSpacing();
        const std::array<std::pair<QString, QString>, 2> labels{{
            {QStringLiteral("Empresa:"), report_.empresa},
            {QStringLiteral("Período:"), report_.periodo},
        }};
        for (const auto& [label, value] : labels) {
            painter_.setFont(labelFont);
            painter_.drawText(QRectF(0, y, x(20), labelHeight), Qt::AlignLeft | Qt::AlignVCenter, label);
            painter_.setFont(valueFont);
            painter_.drawText(QRectF(x(20), y, pageWidth_ - x(20), labelHeight),
                              Qt::AlignLeft | Qt::AlignVCenter, value);
            y += labelHeight;
        }
        y += x(1);
        rule(y);
        y += x(1);
        painter_.setFont(reportFont(8, true));
        for (const Column& column : columns) {
            text(column.left, column.width, y, QString::fromUtf8(column.title), Qt::AlignLeft);
        }
        y += lineHeight_ + x(1);
        rule(y);
        y += x(1.5);
        // top_ records where rows begin, so that printRow can judge whether a row fits on an empty
        // page.
        y_ = y;
        top_ = y;

        const double footerHeight = x(2) + lineHeight_;
        bottom_ = pageHeight_ - footerHeight;
        painter_.setFont(detailFont_);
    }

    // The footer sits below bottom_: a rule 1 mm down, then the emission time on the left half and
    // the page number on the right half.
    void finishPage() {
        const double y = bottom_ + x(1);
        rule(y);
        painter_.setFont(detailFont_);
        const QString emission =
            QStringLiteral("Emissão: ") + emissao_.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        painter_.drawText(QRectF(0, y + x(1), pageWidth_ / 2, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                          emission);
        painter_.drawText(QRectF(pageWidth_ / 2, y + x(1), pageWidth_ / 2, lineHeight_),
                          Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Pag.: %1").arg(page_));
    }

    // The footer must be drawn before the device advances, and the header after it, because each
    // belongs to its own page.
    void newPage() {
        finishPage();
        if (!device_.newPage()) {
            throw Error(QStringLiteral("Não foi possível iniciar uma nova página do relatório."));
        }
        startPage();
    }

    void printRow(const InconsistencyReport::Row& row) {
        const Column& description = columns[descriptionColumn];
        const QStringList lines =
            print::wrapLines(row.descricao, detailFont_, x(description.width), &device_);
        // A row that fits on a page is never split; a longer one starts where it is and continues on the
        // next pages.
        const double rowHeight = lines.size() * lineHeight_;
        const bool fitsOnAPage = rowHeight <= bottom_ - top_;
        // Take a 200-unit band with 20-unit lines. A 3-line row with only 30 units left moves
        // whole to the next page. A 12-line row (240 units) can never fit, so it moves only when
        // not even its first line fits.
        if ((fitsOnAPage && y_ + rowHeight > bottom_) || y_ + lineHeight_ > bottom_) {
            newPage();
        }
        // The five short cells are drawn once, beside the first description line, so continuation
        // pages carry only description lines.
        const std::array<QString, 5> cells{row.empresa, row.data, row.chave, row.especie, row.documento};
        for (int i = 0; i < int(cells.size()); ++i) {
            text(columns[i].left, columns[i].width, y_, cells[i], columns[i].alignment);
        }
        for (const QString& line : lines) {
            if (y_ + lineHeight_ > bottom_) {
                newPage();
            }
            text(description.left, description.width, y_, line, description.alignment);
            y_ += lineHeight_;
        }
    }

    QPagedPaintDevice& device_;
    const InconsistencyReport& report_;
    QDateTime emissao_;
    QPainter painter_;
    QFont detailFont_;
    double mm_ = 1;
    double pageWidth_ = 0;
    double pageHeight_ = 0;
    double lineHeight_ = 0;
    // y_ is the position of the next detail line; top_ and bottom_ bound the body of the current
    // page.
    double y_ = 0;
    double top_ = 0;
    double bottom_ = 0;
    int page_ = 0;
};

}  // namespace

// Each call uses a new Painter, so printing twice starts again at page 1.
int InconsistencyReport::print(QPagedPaintDevice& device, const QDateTime& emissao) const {
    return Painter(device, *this, emissao).run();
}

}  // namespace qe::dialogs
