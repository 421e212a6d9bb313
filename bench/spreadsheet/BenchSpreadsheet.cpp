// Writes the same 100,000 x 30 grid (numbers, texts, dates) to .xlsx and .xls through
// SpreadsheetWriter, and to .xlsx through libxlsxwriter directly, and prints the times.
// Usage: bench_spreadsheet [rows] [folder]   (the files are removed unless a folder is given)

#include "support/Timing.h"
#include "ui/spreadsheet/SpreadsheetTable.h"
#include "ui/spreadsheet/SpreadsheetWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <vector>

namespace {

// Every row holds the kinds in this order: numbers in columns 0 to 9, texts in 10 to 19, dates in
// 20 to 29.
constexpr int numberColumns = 10;
constexpr int textColumns = 10;
constexpr int dateColumns = 10;
constexpr int columnCount = numberColumns + textColumns + dateColumns;

// Excel number formats shared by both writers: three decimals with grouping for the numbers, and
// day/month/year with the time for the dates.
const QString weightFormat = QStringLiteral("#,##0.000");
const QString dateFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");

// The cells of one row, made once so that every writer is timed on the same values.
struct Grid {
    int rows = 0;
    std::vector<double> numbers;      // rows x numberColumns
    std::vector<QString> texts;       // rows x textColumns
    std::vector<QByteArray> utf8;     // the same texts for the direct libxlsxwriter run
    std::vector<QDateTime> dates;     // rows x dateColumns
    std::vector<double> dateSerials;  // the same dates as Excel serials
};

// Fills each vector row by row, so cell c of row r of a kind sits at r × that kind's column count
// + c, the indexing both writers use.
Grid makeGrid(int rows) {
    static const QStringList situations = {QStringLiteral("Produzida"), QStringLiteral("Devolvida"),
                                           QStringLiteral("Recepcionada"), QStringLiteral("Bloqueada")};
    Grid grid;
    grid.rows = rows;
    const QDateTime start(QDate(2026, 1, 1), QTime(6, 0));
    const QDate origin(1899, 12, 30);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < numberColumns; ++c)
            grid.numbers.push_back(c % 2 ? (r * 7919 + c) % 100000 * 0.001 : double(r * numberColumns + c));
        for (int c = 0; c < textColumns; ++c) {
            // Half repeat (situations, products), half are distinct per row (labels, remarks).
            QString text = c < 5
                               ? situations[(r + c) % situations.size()] + QStringLiteral(" câmara %1").arg(c)
                               : QStringLiteral("Etiqueta %1-%2 peça resfriada").arg(r).arg(c);
            // The UTF-8 copy is made here so that the direct run converts nothing while timed;
            // e.g. row 0, column 2 reads "Recepcionada câmara 2".
            grid.utf8.push_back(text.toUtf8());
            grid.texts.push_back(std::move(text));
        }
        for (int c = 0; c < dateColumns; ++c) {
            // Each row moves 37 seconds on from the start and each column one hour on.
            const QDateTime date = start.addSecs(qint64(r) * 37 + c * 3600);
            grid.dates.push_back(date);
            // Whole days since 30 December 1899 plus the fraction of the day, so row 0, column 0
            // (1 January 2026, 06:00) gives 46023 + 0.25 = 46023.25.
            grid.dateSerials.push_back(origin.daysTo(date.date()) +
                                       date.time().msecsSinceStartOfDay() / 86400000.0);
        }
    }
    return grid;
}

// The same 30 headings, from "Coluna 1", each 14 wide, that the direct run writes itself.
QList<qe::SpreadsheetTable::Column> columns() {
    QList<qe::SpreadsheetTable::Column> list;
    for (int c = 0; c < columnCount; ++c)
        list.append({QStringLiteral("Coluna %1").arg(c + 1), 14});
    return list;
}

// Writes through the interface with the format chosen by the caller: the table gets the header
// columns, nextRow is called before each row's cells are written by column index, and close
// finishes the file.
void throughInterface(const Grid& grid, qe::SpreadsheetWriter::Format format, const QString& path) {
    auto writer = qe::SpreadsheetWriter::create(format, path);
    qe::SpreadsheetTable table(*writer, QStringLiteral("Dados"), columns());
    for (int r = 0; r < grid.rows; ++r) {
        table.nextRow();
        int column = 0;
        for (int c = 0; c < numberColumns; ++c)
            table.writeNumber(column++, grid.numbers[r * numberColumns + c], weightFormat);
        for (int c = 0; c < textColumns; ++c)
            table.writeText(column++, grid.texts[r * textColumns + c]);
        for (int c = 0; c < dateColumns; ++c)
            table.writeDateTime(column++, grid.dates[r * dateColumns + c], dateFormat);
    }
    writer->close();
}

void libxlsxwriterDirect(const Grid& grid, const QString& path) {
    lxw_workbook_options options{};
    // Constant-memory mode streams each row out as it is finished, which needs rows written in
    // ascending order, as the loop below does.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Dados");
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* weight = workbook_add_format(workbook);
    format_set_num_format(weight, weightFormat.toUtf8().constData());
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, dateFormat.toUtf8().constData());
    // The width 14 matches the one columns() gives the interface run, so both files lay out alike.
    worksheet_set_column(sheet, 0, columnCount - 1, 14, nullptr);
    for (int c = 0; c < columnCount; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c),
                               QStringLiteral("Coluna %1").arg(c + 1).toUtf8().constData(), bold);
    for (int r = 0; r < grid.rows; ++r) {
        // Data starts at row 1 because row 0 holds the bold headings.
        const auto row = lxw_row_t(r + 1);
        lxw_col_t column = 0;
        for (int c = 0; c < numberColumns; ++c)
            worksheet_write_number(sheet, row, column++, grid.numbers[r * numberColumns + c], weight);
        for (int c = 0; c < textColumns; ++c)
            worksheet_write_string(sheet, row, column++, grid.utf8[r * textColumns + c].constData(), nullptr);
        for (int c = 0; c < dateColumns; ++c)
            worksheet_write_number(sheet, row, column++, grid.dateSerials[r * dateColumns + c], date);
    }
    // A failed close is only reported, so the time and size are still printed.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        std::fprintf(stderr, "libxlsxwriter failed\n");
}

template <typename Run>
void timed(const char* what, const QString& path, Run run) {
    // The helper returns milliseconds, printed as seconds beside the written file's size in MiB.
    const double ms = qe::bench::timed(run);
    std::printf("%-38s %8.2f s  %8.1f MB\n", what, ms / 1000.0, QFileInfo(path).size() / (1024.0 * 1024.0));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // Made even when a folder is given; whatever is written into it is removed when it goes at the
    // end of main, so the files survive only in a given folder.
    QTemporaryDir temporary;
    const QDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path());

    std::printf("%d rows x %d columns (%d numbers, %d texts, %d dates)\n", rows, columnCount, numberColumns,
                textColumns, dateColumns);
    const Grid grid = makeGrid(rows);
    const QString xlsx = folder.filePath(QStringLiteral("bench.xlsx"));
    const QString xls = folder.filePath(QStringLiteral("bench.xls"));
    const QString direct = folder.filePath(QStringLiteral("bench-direct.xlsx"));
    timed("SpreadsheetWriter .xlsx", xlsx,
          [&] { throughInterface(grid, qe::SpreadsheetWriter::Format::Xlsx, xlsx); });
    timed("SpreadsheetWriter .xls (BIFF8)", xls,
          [&] { throughInterface(grid, qe::SpreadsheetWriter::Format::Xls, xls); });
    timed("libxlsxwriter direct .xlsx", direct, [&] { libxlsxwriterDirect(grid, direct); });
    return 0;
}
