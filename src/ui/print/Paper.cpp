/*
 * Lays out a report of text, drawing and table blocks and paints it on a paged device. print first
 * measures every table in portrait and turns to landscape if any table's least width exceeds the
 * page. It then wraps the page header and places each block through a Flow, which records for each
 * page the paint closures and the y offset of each. Painting starts only after all placing, so
 * every page can show "Página n de N". Tables go through columnNeeds, columnParts and fitWidths,
 * which split a wide table into column parts. layTable wraps the cells, and placeTable repeats the
 * title and caption row on each page a table continues on.
 */
#include "ui/print/Paper.h"

#include "data/Errors.h"
#include "data/Query.h"
#include "ui/DateFormat.h"
#include "ui/print/TextWrap.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace qe::print {

// Only the fields of its kind are used: text and bold, drawings and heightPerWidth, or table.
struct Paper::Block {
    enum class Kind { Text, Drawings, Table };
    Kind kind = Kind::Text;
    QString text;
    bool bold = false;
    std::vector<Drawing> drawings;
    double heightPerWidth = 0;
    PrintedTable table;
};

namespace {

QFont paperFont(double points, bool bold = false, bool italic = false) {
    // A generic family with a sans-serif style hint lets the device's font matching choose any
    // sans font it has.
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    // Spacing of a sixty-fourth of a pixel keeps the shaper from joining letters into ligatures,
    // whose single glyph a reader of the file takes for another character ("fi" in "Frigorífico").
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 / 64);
    return font;
}

// Fonts and sizes of a paper on one device, in its pixels.
struct Style {
    explicit Style(QPaintDevice* d)
        : device(d),
          mm(d->logicalDpiY() / 25.4),
          body(paperFont(8)),
          bold(paperFont(8, true)),
          italic(paperFont(8, false, true)),
          tableTitle(paperFont(9.5, true)),
          title(paperFont(13, true)),
          company(paperFont(10, true)),
          bodyMetrics(body, d),
          boldMetrics(bold, d) {
        // The body font's line spacing is the height of one line in text blocks and table cells
        // alike.
        line = bodyMetrics.lineSpacing();
        pad = 2.2 * mm;
        rowPad = 0.9 * mm;
    }
    double lineOf(const QFont& font) const { return QFontMetricsF(font, device).lineSpacing(); }
    QStringList wrap(const QString& text, const QFont& font, double width) const {
        return wrapLines(text, font, width, device);
    }

    QPaintDevice* device;
    double mm;
    QFont body, bold, italic, tableTitle, title, company;
    QFontMetricsF bodyMetrics, boldMetrics;
    double line = 0;
    double pad = 0;     // room between two columns, half on each side of a cell's text
    double rowPad = 0;  // room above and below a row's lines
};

double widestLine(const QString& text, const QFontMetricsF& metrics) {
    // Measures every explicit line, because cells keep their newlines when printed.
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

double widestWord(const QString& text, const QFontMetricsF& metrics) {
    // Splits at runs of whitespace and skips empty parts, so empty or blank text measures 0.
    double widest = 0;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (const QString& word : text.split(space, Qt::SkipEmptyParts)) {
        widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    return widest;
}

// What a column needs: its widest value and caption on one line, and the least it can take (numbers
// and dates whole, captions broken only at spaces, texts at spaces down to eighteen characters).
struct ColumnNeed {
    double natural = 0;
    double minimum = 0;
};

std::vector<ColumnNeed> columnNeeds(const PrintedTable& t, const Style& s) {
    // Width is counted in average characters of the body font. A word wider than 40 characters may
    // still be broken, and a text column never goes below 18 characters unless its natural width
    // is smaller.
    const double longestWord = s.bodyMetrics.averageCharWidth() * 40;
    const double narrowestText = s.bodyMetrics.averageCharWidth() * 18;
    std::vector<ColumnNeed> needs;
    for (int c = 0; c < int(t.columns.size()); ++c) {
        const PrintedTable::Column& column = t.columns[std::size_t(c)];
        double value = 0;
        double word = 0;
        const auto see = [&](const QString& text, const QFontMetricsF& metrics) {
            value = std::max(value, widestLine(text, metrics));
            word = std::max(word, widestWord(text, metrics));
        };
        for (const QStringList& row : t.rows) {
            see(row.value(c), s.bodyMetrics);
        }
        // Totals are measured in bold, the font they are printed in.
        see(t.totals.value(c), s.boldMetrics);
        const double caption = widestLine(column.caption, s.boldMetrics);
        const double captionWord = widestWord(column.caption, s.boldMetrics);
        ColumnNeed need;
        need.natural = std::max(value, caption);
        if (column.kind == PrintedTable::Kind::Text) {
            // For example, with 10-pixel characters, a widest word of 600, a natural width of 900
            // and a caption word of 120, the word is capped at 400 and raised to at least 180,
            // which gives 400. That is below 900, and the caption word of 120 is smaller, so the
            // minimum is 400.
            need.minimum = std::max(
                captionWord, std::min(need.natural, std::max(std::min(word, longestWord), narrowestText)));
        } else {
            // Non-text kinds never wrap, so their least width is their widest value.
            need.minimum = std::max(value, captionWord);
        }
        // Both widths include the padding that paintRow takes off each cell, half on each side.
        need.natural += s.pad;
        need.minimum += s.pad;
        needs.push_back(need);
    }
    return needs;
}

double minimumWidth(const std::vector<ColumnNeed>& needs) {
    // The least width of the whole table, which print compares with the portrait width.
    return std::accumulate(needs.begin(), needs.end(), 0.0,
                           [](double sum, const ColumnNeed& n) { return sum + n.minimum; });
}

// Columns in parts of at most `limit` each (a column wider alone has a part of its own), each part after
// the first led by the first column when the two fit the width.
std::vector<std::vector<int>> packColumns(const std::vector<ColumnNeed>& needs, double limit, double width) {
    // A greedy pass in column order. own counts the columns this part has taken besides a repeated
    // first column.
    std::vector<std::vector<int>> parts;
    std::vector<int> part;
    double used = 0;
    int own = 0;
    for (int c = 0; c < int(needs.size()); ++c) {
        // own > 0 lets a part always take one new column even when it alone exceeds the limit, so
        // every column lands in some part. Example: minima 100, 300, 300, 300 with limit 600 and
        // width 700 give [0,1], [0,2], [0,3].
        if (own > 0 && used + needs[std::size_t(c)].minimum > limit) {
            parts.push_back(part);
            part.clear();
            used = 0;
            own = 0;
            // Column 0 leads the new part only when it fits beside the column that opened it.
            if (needs[0].minimum + needs[std::size_t(c)].minimum <= width) {
                part.push_back(0);
                used = needs[0].minimum;
            }
        }
        part.push_back(c);
        used += needs[std::size_t(c)].minimum;
        ++own;
    }
    if (!part.empty()) {
        parts.push_back(part);
    }
    return parts;
}

// Columns in as few parts as fit the width, as even as they go: the last part is not left with a
// column or two while the others are squeezed.
std::vector<std::vector<int>> columnParts(const std::vector<ColumnNeed>& needs, double width) {
    // The count at the full width is the fewest parts possible. Smaller limits fill the early
    // parts less and leave more for the last one.
    const std::size_t fewest = packColumns(needs, width, width).size();
    if (fewest <= 1) {
        return packColumns(needs, width, width);
    }
    double low = 0;
    double high = width;
    // Forty halvings find the smallest limit that still yields the fewest parts. high always keeps
    // that count, since it starts at width.
    for (int i = 0; i < 40; ++i) {
        const double limit = (low + high) / 2;
        (packColumns(needs, limit, width).size() <= fewest ? high : low) = limit;
    }
    return packColumns(needs, high, width);
}

// Widths of the columns of a part: what they would like when it fits, else their least plus a share
// of what is left in proportion to what each would still like.
std::vector<double> fitWidths(const std::vector<ColumnNeed>& needs, const std::vector<int>& columns,
                              double width) {
    // Example: minima 100 and 100, naturals 300 and 500, width 600. The part needs 800 at most and
    // 200 at least, so the 400 left over is shared by 200 to 400. That gives 233.3 and 366.7,
    // which add up to 600.
    double natural = 0;
    double minimum = 0;
    for (int c : columns) {
        natural += needs[std::size_t(c)].natural;
        minimum += needs[std::size_t(c)].minimum;
    }
    std::vector<double> widths;
    for (int c : columns) {
        const ColumnNeed& n = needs[std::size_t(c)];
        if (natural <= width) {
            widths.push_back(n.natural);
        } else if (minimum >= width || natural <= minimum) {
            widths.push_back(n.minimum);
        } else {
            widths.push_back(n.minimum + (n.natural - n.minimum) * (width - minimum) / (natural - minimum));
        }
    }
    return widths;
}

struct Row {
    // Each cell holds its wrapped lines. lines is the tallest cell and stays at least 1, so an
    // empty row still takes one line.
    std::vector<QStringList> cells;
    int lines = 1;
};

// A table, or one part of its columns, laid out for its widths.
struct TablePart {
    QString title;
    std::vector<double> widths;
    // One flag per column of the part: true for Number columns, which are right-aligned.
    std::vector<bool> right;
    double width = 0;
    Row header;
    std::vector<Row> rows;
    bool hasTotals = false;
    Row totals;
};

using PaintAt = std::function<void(QPainter&, double y)>;

struct Placed {
    double y;
    // Paints the piece at y within the page's content area.
    PaintAt paint;
};

// Pieces placed down the pages' bodies, a new page when the next does not fit.
class Flow {
public:
    // The first page is opened at construction, so place always has a page to add to. top leaves
    // room for the page header.
    Flow(double top, double bottom) : top_(top), bottom_(bottom) { newPage(); }
    // The half-pixel slack keeps rounding from pushing a piece that fits exactly onto the next
    // page.
    bool fits(double height) const { return y_ + height <= bottom_ + 0.5; }
    bool atTop() const { return y_ <= top_ + 0.5; }
    double room() const { return bottom_ - y_; }
    double bodyHeight() const { return bottom_ - top_; }
    void newPage() {
        pages_.emplace_back();
        y_ = top_;
    }
    void place(double height, PaintAt paint) {
        pages_.back().push_back({y_, std::move(paint)});
        y_ += height;
    }
    void gap(double height) {
        // No gap is added at the top of a page, so no page starts with blank space.
        if (!atTop()) {
            y_ += height;
        }
    }
    const std::vector<std::vector<Placed>>& pages() const { return pages_; }

private:
    double top_;
    double bottom_;
    double y_ = 0;
    std::vector<std::vector<Placed>> pages_;
};

Row layRow(const QStringList& texts, const PrintedTable& t, const std::vector<int>& columns,
           const std::vector<double>& widths, const QFont& font, const Style& s) {
    Row row;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const QString text = texts.value(columns[k]);
        // Numbers and dates were measured whole: they keep their one line.
        QStringList lines = t.columns[std::size_t(columns[k])].kind == PrintedTable::Kind::Text
                                ? s.wrap(text, font, widths[k] - s.pad + 0.5)
                                : text.split(QLatin1Char('\n'));
        row.lines = std::max(row.lines, int(lines.size()));
        row.cells.push_back(std::move(lines));
    }
    return row;
}

std::vector<TablePart> layTable(const PrintedTable& t, double width, const Style& s) {
    // Each part prints every row, but only with the columns of that part.
    const std::vector<ColumnNeed> needs = columnNeeds(t, s);
    const std::vector<std::vector<int>> parts = columnParts(needs, width);
    std::vector<TablePart> laid;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const std::vector<int>& columns = parts[p];
        TablePart part;
        // A split table gets "(parte p de n)" after its title, for example "(parte 2 de 3)".
        part.title = parts.size() == 1
                         ? t.title
                         : QStringLiteral("%1 (parte %2 de %3)").arg(t.title).arg(p + 1).arg(parts.size());
        part.widths = fitWidths(needs, columns, width);
        part.width = std::accumulate(part.widths.begin(), part.widths.end(), 0.0);
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const PrintedTable::Column& column = t.columns[std::size_t(columns[k])];
            part.right.push_back(column.kind == PrintedTable::Kind::Number);
            // Captions wrap at their spaces, whatever the column's kind.
            QStringList lines = s.wrap(column.caption, s.bold, part.widths[k] - s.pad + 0.5);
            part.header.lines = std::max(part.header.lines, int(lines.size()));
            part.header.cells.push_back(std::move(lines));
        }
        for (const QStringList& row : t.rows) {
            part.rows.push_back(layRow(row, t, columns, part.widths, s.body, s));
        }
        if (!t.totals.isEmpty()) {
            part.hasTotals = true;
            part.totals = layRow(t.totals, t, columns, part.widths, s.bold, s);
        }
        laid.push_back(std::move(part));
    }
    return laid;
}

// Paints lines [from, to) of a row's cells from y.
void paintRow(QPainter& p, const TablePart& part, const Row& row, int from, int to, double y,
              const Style& s) {
    // x runs along the part's column widths. A cell with fewer lines than the row leaves blank
    // space below them.
    double x = 0;
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
        const QStringList& lines = row.cells[k];
        const Qt::Alignment alignment = part.right[k] ? Qt::AlignRight : Qt::AlignLeft;
        for (int j = from; j < std::min(to, int(lines.size())); ++j) {
            const QRectF cell(x + s.pad / 2, y + s.rowPad / 2 + (j - from) * s.line, part.widths[k] - s.pad,
                              s.line);
            // TextDontClip lets text wider than its cell show instead of being cut off.
            p.drawText(cell, int(alignment | Qt::AlignVCenter) | Qt::TextDontClip | Qt::TextSingleLine,
                       lines[j]);
        }
        x += part.widths[k];
    }
}

void placeTable(Flow& flow, const std::shared_ptr<const TablePart>& part, const Style& s) {
    // The closures capture the shared pointer, so the laid-out part lives until painting. s is
    // captured by reference and is used while print still holds it.
    const TablePart* t = part.get();
    const double titleHeight = s.lineOf(s.tableTitle) + 0.8 * s.mm;
    // The caption lines, row padding and 0.6 mm for the rule under the captions.
    const double headerHeight = t->header.lines * s.line + s.rowPad + 0.6 * s.mm;
    const double rule = std::max(1.0, 0.2 * s.mm);
    const auto heading = [&, part](bool continued) {
        flow.place(titleHeight, [part, continued, &s](QPainter& p, double y) {
            p.setFont(s.tableTitle);
            p.drawText(QRectF(0, y, part->width * 4, s.lineOf(s.tableTitle)),
                       int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextDontClip,
                       continued ? part->title + QStringLiteral(" (continuação)") : part->title);
        });
        flow.place(headerHeight, [part, headerHeight, rule, &s](QPainter& p, double y) {
            p.setFont(s.bold);
            paintRow(p, *part, part->header, 0, part->header.lines, y, s);
            p.setPen(QPen(Qt::black, rule));
            p.drawLine(QPointF(0, y + headerHeight - rule), QPointF(part->width, y + headerHeight - rule));
        });
    };
    const double headingHeight = titleHeight + headerHeight;
    const auto rowHeight = [&s](const Row& row) { return row.lines * s.line + s.rowPad; };
    // A table without rows is measured as its single "Nenhum registro." line.
    const double first = t->rows.empty() ? s.line + s.rowPad : rowHeight(t->rows.front());
    // A table starts a new page unless its heading and first row fit. The first row is capped at
    // one page body, so a row taller than a page still starts here. A page that is still empty is
    // never left for another.
    if (!flow.fits(headingHeight + std::min(first, flow.bodyHeight() - headingHeight)) && !flow.atTop()) {
        flow.newPage();
    }
    heading(false);
    if (t->rows.empty()) {
        flow.place(s.line + s.rowPad, [&s](QPainter& p, double y) {
            p.setFont(s.italic);
            p.drawText(QRectF(s.pad / 2, y + s.rowPad / 2, 100 * s.mm, s.line),
                       Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Nenhum registro."));
        });
    }
    const auto placeRow = [&](const Row* row, bool shaded, bool totals) {
        // A row that fits on a page is never split; a longer one fills the pages it needs.
        const bool whole = rowHeight(*row) <= flow.bodyHeight() - headingHeight;
        int from = 0;
        while (from < row->lines) {
            const int can = int((flow.room() - s.rowPad) / s.line);
            if ((whole && !flow.fits(rowHeight(*row))) || can < 1) {
                flow.newPage();
                // Every new page repeats the title with "(continuação)" and the caption row.
                heading(true);
                continue;
            }
            // A split row takes as many lines as fit and continues on the next page.
            const int to = whole ? row->lines : std::min(row->lines, from + can);
            const double height = (to - from) * s.line + s.rowPad;
            flow.place(height,
                       [part, row, from, to, height, shaded, totals, rule, &s](QPainter& p, double y) {
                           if (shaded) {
                               p.fillRect(QRectF(0, y, part->width, height), QColor(0xEE, 0xEE, 0xEE));
                           }
                           if (totals) {
                               p.setPen(QPen(Qt::black, rule));
                               p.drawLine(QPointF(0, y), QPointF(part->width, y));
                           }
                           p.setPen(Qt::black);
                           p.setFont(totals ? s.bold : s.body);
                           paintRow(p, *part, *row, from, to, y, s);
                       });
            from = to;
        }
    };
    for (std::size_t r = 0; r < t->rows.size(); ++r) {
        // Odd-indexed rows, the second, fourth and so on, are shaded.
        placeRow(&t->rows[r], r % 2 == 1, false);
    }
    if (t->hasTotals) {
        // Totals print in bold with a rule above them and are never shaded.
        placeRow(&t->totals, false, true);
    }
}

QRectF contentRect(const QPagedPaintDevice& device) {
    // Only the size of the paint rectangle in device pixels is kept. All layout is done in a frame
    // that starts at 0,0.
    const QRect rect = device.pageLayout().paintRectPixels(device.logicalDpiX());
    return QRectF(0, 0, rect.width(), rect.height());
}

}  // namespace

Paper::Header Paper::Header::fromSession(Database& db, const QString& titulo, const QList<qint64>& empresas,
                                         const QString& documento) {
    QStringList codigos;
    for (qint64 codigo : empresas) {
        codigos << QString::number(codigo);
    }
    Query q(db);
    q.setSqlText(
        QStringLiteral("SELECT quila.usuario() AS USUARIO, quila.sysdate() AS EMISSAO,\n"
                       "       (SELECT string_agg(UPPER(e.razao_social), ' / ' ORDER BY e.codigo_empresa)\n"
                       "          FROM quila_fis.empresa e\n"
                       "         WHERE e.codigo_empresa = ANY (CAST(:empresas AS bigint[]))) AS EMPRESA\n"
                       "  FROM dual"));
    // The codes are passed as a single array literal that the query casts to bigint[]. For
    // example, codes 1 and 2 become "{1,2}".
    q.paramByName(QStringLiteral("empresas")).setAsString(u'{' + codigos.join(u',') + u'}');
    q.open(Rows::ExactlyOne);
    return {titulo, q.fieldByName(QStringLiteral("EMPRESA")).asString(), documento,
            q.fieldByName(QStringLiteral("EMISSAO")).asDateTime(),
            q.fieldByName(QStringLiteral("USUARIO")).asString()};
}

Paper::Paper(Header header) : header_(std::move(header)) {}
Paper::~Paper() = default;
Paper::Paper(Paper&&) noexcept = default;
Paper& Paper::operator=(Paper&&) noexcept = default;

void Paper::addText(const QString& text, bool bold) {
    // Blocks keep the order they are added in, and print lays them out in that order.
    auto block = std::make_shared<Block>();
    block->kind = Block::Kind::Text;
    block->text = text;
    block->bold = bold;
    blocks_.push_back(std::move(block));
}

void Paper::addDrawings(std::vector<Drawing> drawings, double heightPerWidth) {
    auto block = std::make_shared<Block>();
    block->kind = Block::Kind::Drawings;
    block->drawings = std::move(drawings);
    block->heightPerWidth = heightPerWidth;
    blocks_.push_back(std::move(block));
}

void Paper::addTable(PrintedTable table) {
    auto block = std::make_shared<Block>();
    block->kind = Block::Kind::Table;
    block->table = std::move(table);
    blocks_.push_back(std::move(block));
}

int Paper::print(QPagedPaintDevice& device) const {
    // Orientation is tried in portrait with its own Style in an inner scope. The Style that is
    // kept is built only after the orientation is settled.
    device.setPageOrientation(QPageLayout::Portrait);
    {
        const Style portrait(&device);
        const double width = contentRect(device).width();
        const bool tooWide = std::any_of(blocks_.begin(), blocks_.end(), [&](const auto& b) {
            return b->kind == Block::Kind::Table && minimumWidth(columnNeeds(b->table, portrait)) > width;
        });
        if (tooWide) {
            device.setPageOrientation(QPageLayout::Landscape);
        }
    }
    const Style s(&device);
    const QRectF page = contentRect(device);

    // The page header, the same on every page but for its number.
    const QString widestNumber = QStringLiteral("Página 999 de 999");
    // Room for the widest page number expected, plus 4 mm, is kept free. The company lines wrap in
    // what remains so they do not run under the number.
    const double numberWidth = s.boldMetrics.horizontalAdvance(widestNumber) + 4 * s.mm;
    const QStringList company = s.wrap(header_.empresa, s.company, page.width() - numberWidth);
    const QStringList title = s.wrap(header_.titulo, s.title, page.width());
    QStringList details;
    if (!header_.documento.isEmpty()) {
        details << s.wrap(QStringLiteral("Documento: ") + header_.documento, s.body, page.width());
    }
    details << s.wrap(QStringLiteral("Emissão: %1    Usuário: %2")
                          .arg(ui::formatDateTime(header_.emissao), header_.usuario),
                      s.body, page.width());
    const double companyLine = s.lineOf(s.company);
    const double titleLine = s.lineOf(s.title);
    // The y of the rule under the page header. The page body starts 4 mm below it.
    const double headerRule =
        company.size() * companyLine + title.size() * titleLine + details.size() * s.line + 1.5 * s.mm;
    const double rule = std::max(1.0, 0.3 * s.mm);

    Flow flow(headerRule + 4 * s.mm, page.height());
    std::vector<std::shared_ptr<const TablePart>> parts;  // kept alive until painted
    for (const auto& block : blocks_) {
        // Every block is preceded by a 3 mm gap, except at the top of a page.
        flow.gap(3 * s.mm);
        switch (block->kind) {
            case Block::Kind::Text: {
                const QFont& font = block->bold ? s.bold : s.body;
                // Each wrapped line is placed on its own, so a text block can break between pages
                // at any line.
                for (const QString& line : s.wrap(block->text, font, page.width())) {
                    if (!flow.fits(s.line)) {
                        flow.newPage();
                    }
                    flow.place(s.line, [line, &font, &s](QPainter& p, double y) {
                        p.setFont(font);
                        p.drawText(QRectF(0, y, 1000 * s.mm, s.line),
                                   int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextDontClip, line);
                    });
                }
                break;
            }
            case Block::Kind::Drawings: {
                const int n = int(block->drawings.size());
                const double gap = 4 * s.mm;
                // Drawings sit side by side with 4 mm between them. On a 180 mm body, two drawings
                // are 88 mm wide each. max(1, n) guards an empty list.
                const double width = (page.width() - gap * (n - 1)) / std::max(1, n);
                // The height follows the drawings' aspect but is capped at one page body, so a
                // tall drawing still fits on one page.
                const double height = std::min(width * block->heightPerWidth, flow.bodyHeight());
                if (!flow.fits(height)) {
                    flow.newPage();
                }
                // The closure keeps a raw pointer to the block, which stays in blocks_ while print
                // paints.
                const Block* b = block.get();
                flow.place(height, [b, width, height, gap](QPainter& p, double y) {
                    for (std::size_t i = 0; i < b->drawings.size(); ++i) {
                        p.save();
                        // save and restore keep one drawing's painter state from reaching the next
                        // drawing.
                        b->drawings[i](p, QRectF(double(i) * (width + gap), y, width, height));
                        p.restore();
                    }
                });
                break;
            }
            case Block::Kind::Table:
                // Each part of a split table gets its own gap and placement, one after the other.
                for (TablePart& part : layTable(block->table, page.width(), s)) {
                    parts.push_back(std::make_shared<const TablePart>(std::move(part)));
                    flow.gap(3 * s.mm);
                    placeTable(flow, parts.back(), s);
                }
                break;
        }
    }

    QPainter painter;
    // Painting begins only after all pages are laid out, so the total count is known.
    if (!painter.begin(&device)) {
        throw Error(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    }
    const int count = int(flow.pages().size());
    for (int n = 0; n < count; ++n) {
        // The device already holds the first page. Each later page must be opened explicitly.
        if (n > 0 && !device.newPage()) {
            throw Error(QStringLiteral("Não foi possível iniciar uma nova página do relatório."));
        }
        double y = 0;
        painter.setPen(Qt::black);
        painter.setFont(s.bold);
        // The page number sits at the top right, in the height of a company line.
        painter.drawText(QRectF(page.width() - numberWidth, 0, numberWidth, companyLine),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Página %1 de %2").arg(n + 1).arg(count));
        const auto lines = [&](const QStringList& texts, const QFont& font, double height) {
            painter.setFont(font);
            for (const QString& text : texts) {
                painter.drawText(QRectF(0, y, page.width(), height),
                                 int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextDontClip, text);
                y += height;
            }
        };
        lines(company, s.company, companyLine);
        lines(title, s.title, titleLine);
        lines(details, s.body, s.line);
        painter.setPen(QPen(Qt::black, rule));
        // The header rule is drawn at the same y on every page, below the company, title and
        // detail lines.
        painter.drawLine(QPointF(0, headerRule), QPointF(page.width(), headerRule));
        for (const Placed& placed : flow.pages()[std::size_t(n)]) {
            painter.setPen(Qt::black);
            // The pen is reset before each piece, because the pieces set their own pens.
            placed.paint(painter, placed.y);
        }
    }
    if (!painter.end()) {
        throw Error(QStringLiteral("Não foi possível concluir a impressão do relatório."));
    }
    // The number of pages painted.
    return count;
}

}  // namespace qe::print
