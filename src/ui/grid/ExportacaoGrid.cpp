/*
 * Exports a data grid's displayed rows to an Excel workbook. ExportarGrid asks for a target
 * through EscolherArquivoExportacao, picks XLS or XLSX from its extension, and has EscreverGrid
 * write into a temporary file beside it while a progress dialog runs. It then puts that file in
 * the target's place. EscreverGrid takes the visible, field-bound columns in header order and
 * turns their display formats into Excel number formats with excelNumberFormat. GridExporter then
 * walks the group model's tree depth-first, writing group captions, data rows and group footers,
 * and finally the grid's footer.
 */
#include "ui/grid/ExportacaoGrid.h"

#include "data/Errors.h"
#include "data/Query.h"
#include "ui/Messages.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumnsModel.h"
#include "ui/grid/GridGroupModel.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/GridSortModel.h"
#include "ui/grid/GridView.h"
#include "ui/spreadsheet/SpreadsheetTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProgressDialog>
#include <QTemporaryFile>

#include <cstring>
#include <memory>

namespace qe {

namespace ui {

// Keeps the digit layout and the literal text before the first and after the last digit character.
// Text between digits and quote characters are dropped. For example "R$ 0.0#" gives prefix "R$ ",
// one integer zero and decimals 1 min / 2 max, so the result is "\"R$ \"0.0#".
QString excelNumberFormat(const QString& displayFormat) {
    // An empty display format yields an empty Excel format.
    if (displayFormat.isEmpty())
        return {};
    // Only the positive section: the reader's locale supplies the separators.
    const QString section = displayFormat.section(u';', 0, 0);
    QString prefix;
    QString suffix;
    bool seen = false;
    bool afterPoint = false;
    bool thousands = false;
    int integerZeros = 0;
    int decimalsMin = 0;
    int decimalsMax = 0;
    for (const QChar c : section) {
        // Only the first '.' is the decimal point; any later one is treated as literal text.
        if (c == u'0' || c == u'#' || c == u',' || (c == u'.' && !afterPoint)) {
            seen = true;
            // Clearing here keeps only text after the last digit character as the suffix.
            suffix.clear();
            if (c == u',')
                thousands = true;
            else if (c == u'.')
                afterPoint = true;
            else if (afterPoint) {
                ++decimalsMax;
                if (c == u'0')
                    decimalsMin = decimalsMax;
            } else if (c == u'0') {
                ++integerZeros;
            }
        } else if (c != u'\'' && c != u'"') {
            (seen ? suffix : prefix) += c;
        }
    }
    QString code = thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
    // Leading zeros are padded only without grouping: "000" keeps three digits, but "#,000" still
    // becomes "#,##0".
    if (integerZeros > 1 && !thousands)
        code = QString(integerZeros, u'0');
    // Required decimals come first as zeros, optional ones follow as '#': "0.0##" gives ".0##".
    if (decimalsMax > 0)
        code += u'.' + QString(decimalsMin, u'0') + QString(decimalsMax - decimalsMin, u'#');
    const auto quoted = [](const QString& s) {
        return s.isEmpty() ? s : u'"' + QString(s).remove(u'"') + u'"';
    };
    return quoted(prefix) + code + quoted(suffix);
}

}  // namespace ui

// Returns an empty string when the dialog is cancelled or an overwrite is declined; otherwise it
// returns the absolute path.
QString EscolherArquivoExportacao() {
    ui::SaveFileRequest request;
    request.title = QStringLiteral("Exportar dados do grid");
    request.filters = {QStringLiteral("Excel XLSX (*.xlsx)"), QStringLiteral("Excel XLS (*.xls)")};
    const QString name = ui::MessageService::current().saveFileName(request);
    if (name.isEmpty())
        return {};
    if (QFileInfo::exists(name) && !ui::confirm(QStringLiteral("Arquivo já existe. Deseja substituí-lo?")))
        return {};
    return QFileInfo(name).absoluteFilePath();
}

namespace {

// column is the columns model's logical index, and field is the query field it reads, so the fast
// stored-value reads can bypass the model.
struct ExportColumn {
    int column;
    QString format;  // Excel number format
    int field;       // the query's
    FieldType type;
};

// A date key that is an exact multiple of a day is midnight, which is written with the date-only
// format.
constexpr qint64 kMsecPerDay = 86400000;
const QString kDateFormat = QStringLiteral("dd/mm/yyyy");
const QString kDateTimeFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");

// Rows written between two looks at the progress: often enough for a smooth bar and a prompt cancel,
// rarely enough to cost nothing.
constexpr int kProgressRows = 2000;

// Holds references to the column list and the progress callback, so both must outlive it;
// EscreverGrid keeps them as locals around its use.
class GridExporter {
public:
    GridExporter(ui::DataGrid& grid, SpreadsheetTable& table, const std::vector<ExportColumn>& columns,
                 const ExportProgress& progress)
        : grid_(grid), table_(table), columns_(columns), progress_(progress) {}

    // An invalid parent is the root. A data row maps from the group model through the sort model
    // back to the row the columns model reads. A group gets a row of its own with its caption in
    // the first cell, before its children.
    void writeRows(const QModelIndex& parent) {
        ui::GridGroupModel& model = *grid_.groupModel();
        const int rows = model.rowCount(parent);
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = model.index(r, 0, parent);
            switch (model.kind(index)) {
                case ui::GridGroupModel::NodeKind::Row:
                    writeData(grid_.sortModel()->sourceRow(model.sortRow(index)));
                    break;
                case ui::GridGroupModel::NodeKind::Group:
                    table_.nextRow();
                    table_.writeText(0, model.groupText(index));
                    writeRows(index);
                    break;
                case ui::GridGroupModel::NodeKind::GroupFooter:
                    writeGroupFooter(index);
                    break;
            }
        }
    }

    // Nothing is written when there are no summaries or the footer is hidden. i is the spreadsheet
    // column, so a summary lands under its field's exported position, not its grid column.
    void writeFooter() {
        const auto& summaries = grid_.footerSummaries();
        if (summaries.empty() || !grid_.isFooterVisible())
            return;
        table_.nextRow();
        for (size_t i = 0; i < columns_.size(); ++i) {
            for (size_t s = 0; s < summaries.size(); ++s) {
                if (grid_.columnIndex(summaries[s].fieldName) == columns_[i].column)
                    table_.writeNumber(int(i), grid_.footerValue(int(s)),
                                       ui::excelNumberFormat(summaries[s].format));
            }
        }
    }

private:
    // Cells are read as the query stores them where it can: a date through QDateTime costs a
    // look at the time zone files, and a text a round trip through UTF-16.
    void writeData(int row) {
        // Pre-incrementing checks at the 2000th, 4000th… data row. A false answer throws Abort,
        // which nothing here catches, so it leaves EscreverGrid and ExportarGrid.
        if (progress_ && ++written_ % kProgressRows == 0 && !progress_(written_)) {
            throw Abort();
        }
        const ui::GridColumnsModel& model = *grid_.columnsModel();
        const Query* query = model.query();
        table_.nextRow();
        for (size_t i = 0; i < columns_.size(); ++i) {
            const int c = columns_[i].column;
            const int field = columns_[i].field;
            // Null cells are blank whatever the column's type.
            if (model.isNull(row, c)) {
                table_.writeBlank(int(i));
                continue;
            }
            switch (columns_[i].type) {
                case FieldType::Integer:
                case FieldType::Float: {
                    double number = 0;
                    // Falls back to the model's value when the query has no stored number for the
                    // cell.
                    if (!query->storedNumber(row, field, number))
                        number = model.value(row, c).toDouble();
                    table_.writeNumber(int(i), number, columns_[i].format);
                    break;
                }
                case FieldType::DateTime: {
                    qint64 key = 0;
                    // The stored key is written as wall-clock time, with no QDateTime conversion.
                    if (query->storedDateKey(row, field, key)) {
                        table_.writeWallClock(int(i), key,
                                              key % kMsecPerDay == 0 ? kDateFormat : kDateTimeFormat);
                        break;
                    }
                    const QDateTime v = model.value(row, c).toDateTime();
                    // The fallback path uses the same rule: a time of 00:00 takes the date-only
                    // format.
                    table_.writeDateTime(int(i), v, v.time() == QTime(0, 0) ? kDateFormat : kDateTimeFormat);
                    break;
                }
                case FieldType::Boolean:
                    // Booleans are written as the grid's display text, not as numbers.
                    table_.writeText(int(i), model.text(row, c));
                    break;
                default:
                    // A null raw pointer means no stored UTF-8 text, so the model's text is used.
                    if (const char* raw = query->rawText(row, field))
                        table_.writeUtf8Text(int(i), raw, qsizetype(std::strlen(raw)));
                    else
                        table_.writeText(int(i), model.text(row, c));
                    break;
            }
        }
    }

    // Each group summary is a (column, summary) pair, and its value depends on which group's
    // footer index is passed.
    void writeGroupFooter(const QModelIndex& footer) {
        ui::GridGroupModel& model = *grid_.groupModel();
        table_.nextRow();
        const auto& summaries = model.groupSummaries();
        for (size_t i = 0; i < columns_.size(); ++i) {
            for (size_t s = 0; s < summaries.size(); ++s) {
                if (summaries[s].first == columns_[i].column)
                    table_.writeNumber(int(i), model.groupSummaryValue(footer, int(s)),
                                       ui::excelNumberFormat(summaries[s].second.format));
            }
        }
    }

    ui::DataGrid& grid_;
    SpreadsheetTable& table_;
    const std::vector<ExportColumn>& columns_;
    const ExportProgress& progress_;
    int written_ = 0;
};

}  // namespace

// Header sections are visited in visual order, so the export follows the columns' on-screen order.
// Columns without a GridColumn, hidden ones, and ones bound to no field are skipped.
void EscreverGrid(ui::DataGrid& grid, SpreadsheetWriter& writer, const QString& sheetName,
                  const ExportProgress& progress) {
    const ui::GridColumnsModel& model = *grid.columnsModel();
    Query* query = grid.query();
    std::vector<ExportColumn> columns;
    QList<SpreadsheetTable::Column> header;
    ui::GridHeader* gridHeader = grid.header();
    for (int v = 0; v < gridHeader->count(); ++v) {
        const int c = gridHeader->logicalIndex(v);
        ui::GridColumn* column = model.column(c);
        if (!column || !column->isVisible() || model.fieldOf(c) < 0)
            continue;
        QString display = column->displayFormat();
        // A column without its own display format takes the query field's format.
        if (display.isEmpty() && query)
            display = query->displayFormat(model.fieldOf(c));
        columns.push_back({c, ui::excelNumberFormat(display), model.fieldOf(c), model.type(c)});
        // The width is the section's pixel size divided by 7, so a 140-pixel column gives 20.0.
        header.append({column->caption(), gridHeader->sectionSize(c) / 7.0});
    }

    SpreadsheetTable table(writer, sheetName, header);
    GridExporter exporter(grid, table, columns, progress);
    exporter.writeRows({});
    exporter.writeFooter();
}

void ExportarGrid(ui::DataGrid& grid) {
    const QString fileName = EscolherArquivoExportacao();
    if (fileName.isEmpty())
        return;
    // Uppercasing makes ".xlsx" and ".XLSX" both match; any other extension throws.
    const QString extension = u'.' + QFileInfo(fileName).suffix().toUpper();
    SpreadsheetWriter::Format format;
    if (extension == QStringLiteral(".XLS"))
        format = SpreadsheetWriter::Format::Xls;
    else if (extension == QStringLiteral(".XLSX"))
        format = SpreadsheetWriter::Format::Xlsx;
    else
        throw Error(QStringLiteral("Extensão de arquivo não suportada!"));

    // Written beside the chosen file and put in its place once whole: a cancel or a failure leaves no
    // half-written file, and an existing one stays as it was.
    QTemporaryFile whole(QFileInfo(fileName).dir().filePath(QStringLiteral(".exportacao-XXXXXX")));
    if (!whole.open()) {
        throw Error(QStringLiteral("Não foi possível criar o arquivo na pasta %1.")
                        .arg(QDir::toNativeSeparators(QFileInfo(fileName).absolutePath())));
    }
    // Closed so the writer can open it by name. The QTemporaryFile still deletes it on
    // destruction, which covers an Abort or any other throw.
    whole.close();
    {
        // An export that takes longer than half a second shows how far it is and can be cancelled.
        QProgressDialog progress(QStringLiteral("Exportando..."), QStringLiteral("Cancelar"), 0,
                                 std::max(1, grid.displayedRowCount()), grid.window());
        progress.setObjectName(QStringLiteral("ExportacaoProgresso"));
        progress.setWindowTitle(QStringLiteral("Exportar dados do grid"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        // Both are off because values reaching the maximum must not reset or hide the dialog while
        // writing continues.
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        // Formats the counts with Brazilian grouping, so 4000 shows as "4.000".
        const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        auto writer = SpreadsheetWriter::create(format, whole.fileName());
        EscreverGrid(grid, *writer, QStringLiteral("Dados"), [&](int rows) {
            progress.setLabelText(QStringLiteral("Exportando: %1 de %2 linhas")
                                      .arg(brasil.toString(rows), brasil.toString(grid.displayedRowCount())));
            progress.setValue(std::min(rows, progress.maximum()));
            // Processing events lets the dialog paint and its Cancel button register during the
            // export.
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
        // The writer is closed before the dialog leaves scope, so the file is complete before it
        // is moved.
        writer->close();
    }
    // The existing target is removed first, because QFile::rename fails when the new name already
    // exists.
    if (QFile::exists(fileName) && !QFile::remove(fileName)) {
        throw Error(QStringLiteral("Não foi possível substituir o arquivo %1.")
                        .arg(QDir::toNativeSeparators(fileName)));
    }
    if (!whole.rename(fileName)) {
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(fileName)));
    }
    // Auto-remove is turned off only after a successful rename, so the destructor leaves the final
    // file in place.
    whole.setAutoRemove(false);
    ui::information(QStringLiteral("Exportação do grid concluída."));
}

}  // namespace qe
