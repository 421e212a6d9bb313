#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace qe {
class Database;
}

namespace qe::print {

// A table as printed, every cell the text the screen shows.
struct PrintedTable {
    // Texts wrap within their column; numbers (right-aligned) and dates are never broken.
    enum class Kind { Text, Number, Date };
    struct Column {
        QString caption;
        Kind kind = Kind::Text;
    };
    QString title;
    std::vector<Column> columns;
    std::vector<QStringList> rows;
    QStringList totals;  // a closing row in bold; empty for none
};

// A printed paper: on every page a header with the company, the title, the document (when there is
// one), the time of issue, the user and "Página N de M"; below it, in order, paragraphs, rows of
// drawings and tables. Each table's columns take the width of the widest value they print (and of
// their caption, which may wrap at its spaces); when the page is too narrow, texts wrap within their
// column, then the whole paper turns to landscape, and a table still too wide is printed in parts of
// columns, each repeating the first one. A table that goes on to another page repeats its title and
// its header row there.
class Paper {
public:
    struct Header {
        QString titulo;
        QString empresa;
        QString documento;  // "" for none
        QDateTime emissao;
        QString usuario;

        // The session's user and the server's clock, with the names of these companies (joined by
        // " / "), read in one statement on db.
        static Header fromSession(Database& db, const QString& titulo, const QList<qint64>& empresas,
                                  const QString& documento = {});
    };
    // Paints into the rectangle it is given, in the device's pixels.
    using Drawing = std::function<void(QPainter&, const QRectF&)>;

    explicit Paper(Header header);
    ~Paper();
    Paper(Paper&&) noexcept;
    Paper& operator=(Paper&&) noexcept;

    void addText(const QString& text, bool bold = false);
    // Drawings side by side across the page, each as high as heightPerWidth times its width.
    void addDrawings(std::vector<Drawing> drawings, double heightPerWidth);
    void addTable(PrintedTable table);

    // Lays the paper out on the device's page size and margins (portrait, or landscape when a table
    // needs it) and paints every page. Returns the number of pages; throws qe::Error when the device
    // cannot be painted on (a printer gone, a file that cannot be written).
    int print(QPagedPaintDevice& device) const;

private:
    struct Block;
    Header header_;
    std::vector<std::shared_ptr<const Block>> blocks_;
};

}  // namespace qe::print
