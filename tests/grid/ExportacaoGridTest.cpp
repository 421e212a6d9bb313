/*
 * Checks ExportarGrid end to end. Each test scripts the save dialog and messages with
 * ScriptedMessages, runs the export on the fixture's grid, then reads the written workbook back
 * through a Python process (openpyxl for .xlsx, xlrd otherwise) and compares cells as "kind:value"
 * strings. The grid has a hidden check column and a hidden key column, so only four captions reach
 * the sheet, followed by a footer sum of Peso. Cases cover filtering and sorting, grouped rows,
 * times in a skipped hour, the legacy format's sheet split, cancelling through the progress
 * dialog, refusals and the number-format translation.
 */
#include "GridFixture.h"

#include "data/Errors.h"
#include "support/ScopedTimeZone.h"
#include "support/ui/ScriptedMessages.h"
#include "ui/grid/ExportacaoGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace qe::test {
namespace {

// Caption of the save dialog and text of the closing information that scripted exports expect; the
// cancel and refusal cases never script kDone.
const QString kTitle = QStringLiteral("Exportar dados do grid");
const QString kDone = QStringLiteral("Exportação do grid concluída.");

// Reads a workbook with the independent readers: every sheet as rows of "kind:value" cells
// (kind n number, t text, d date "dd/mm/yyyy hh:mm:ss", b blank).
const char* const kReader = R"py(
import json, sys
path = sys.argv[1]
sheets = []
if path.lower().endswith('.xlsx'):
    import openpyxl
    wb = openpyxl.load_workbook(path)
    for ws in wb.worksheets:
        rows = []
        for row in ws.iter_rows():
            cells = []
            for c in row:
                v = c.value
                if v is None: cells.append('b:')
                elif isinstance(v, str): cells.append('t:' + v)
                elif hasattr(v, 'year'): cells.append('d:' + v.strftime('%d/%m/%Y %H:%M:%S'))
                else: cells.append('n:' + repr(float(v)))
            rows.append(cells)
        sheets.append({'name': ws.title, 'rows': rows})
else:
    import xlrd
    wb = xlrd.open_workbook(path)
    for ws in wb.sheets():
        rows = []
        for r in range(ws.nrows):
            cells = []
            for c in ws.row(r):
                if c.ctype in (0, 6): cells.append('b:')
                elif c.ctype == 1: cells.append('t:' + c.value)
                elif c.ctype == 3: cells.append('d:' + xlrd.xldate_as_datetime(c.value, wb.datemode).strftime('%d/%m/%Y %H:%M:%S'))
                else: cells.append('n:' + repr(float(c.value)))
            rows.append(cells)
        sheets.append({'name': ws.name, 'rows': rows})
print(json.dumps(sheets))
)py";

// One worksheet as the reader printed it: each row's cells are "kind:value" strings, with trailing
// blanks already removed.
struct Sheet {
    QString name;
    std::vector<QStringList> rows;
};

// Runs kReader on path and turns its JSON into sheets. A reader that hangs past two minutes or
// exits nonzero fails the test through EXPECT, with stderr attached. Parsing still goes on over
// whatever was printed, so an empty output gives no sheets and the callers' size asserts stop the
// test.
std::vector<Sheet> readWorkbook(const QString& path) {
    // The distribution's interpreter, where python3-openpyxl and python3-xlrd are installed.
    const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                    ? QStringLiteral("/usr/bin/python3")
                                    : QStringLiteral("python3");
    QProcess python;
    python.start(interpreter, {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    EXPECT_TRUE(python.waitForFinished(120000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::vector<Sheet> sheets;
    for (const QJsonValue& s : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        Sheet sheet{s[QStringLiteral("name")].toString(), {}};
        for (const QJsonValue& row : s[QStringLiteral("rows")].toArray()) {
            QStringList cells;
            for (const QJsonValue& c : row.toArray())
                cells << c.toString();
            // Trailing blanks depend on the reader.
            while (!cells.isEmpty() && cells.last() == QStringLiteral("b:"))
                cells.removeLast();
            // Trimmed rows are what the expectations compare: the footer ends at its Peso sum, and
            // a row with a NULL date ends after Peso.
            sheet.rows.push_back(cells);
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// Adds the columns the way export screens set them up and opens the fixture query, so each test
// starts from the six rows ordered by id.
class ExportacaoGridTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // As the screens export: the check column hidden, one hidden key column.
        grid_->addColumn(QStringLiteral("SELECIONADO"))->setCheckColumn();
        grid_->column(QStringLiteral("SELECIONADO"))->setVisible(false);
        grid_->addColumn(QStringLiteral("ID"), QStringLiteral("Código"));
        grid_->addColumn(QStringLiteral("STATUS"), QStringLiteral("Status"));
        // The reader sees the stored number whatever this display format is, so weights compare as
        // plain floats such as n:1234.5.
        grid_->addColumn(QStringLiteral("PESO"), QStringLiteral("Peso"))
            ->setDisplayFormat(QStringLiteral(",0.000"));
        grid_->addColumn(QStringLiteral("DATA_PRODUCAO"), QStringLiteral("Data Produção"));
        grid_->addColumn(QStringLiteral("OCULTO"))->setVisible(false);
        // The footer sum is written as one extra row after the data; in the legacy split it
        // appears only after the last sheet's rows.
        grid_->addFooterSummary(
            {QStringLiteral("PESO"), ui::GridSummary::Kind::Sum, QStringLiteral(",0.000")});
        grid_->setFooterVisible(true);
        grid_->setQuery(query_.get());
        query_->open();
    }

    // Every file lives in this test's temporary directory, which QTemporaryDir removes when the
    // fixture is destroyed.
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

// Captions of the four visible columns in grid order; SELECIONADO and OCULTO are hidden and never
// reach the sheet.
const QStringList kHeader = {QStringLiteral("t:Código"), QStringLiteral("t:Status"), QStringLiteral("t:Peso"),
                             QStringLiteral("t:Data Produção")};

TEST_F(ExportacaoGridTest, WritesDisplayedRowsWithNativeCellsInBothFormats) {
    // Given a filter that hides the row with a blank weight, sorted by weight
    grid_->setColumnFilter(
        QStringLiteral("STATUS"),
        ui::ColumnFilter::condition(ui::ColumnFilter::Operator::NotEqual, QStringLiteral("Vendida")));
    grid_->sortBy(QStringLiteral("PESO"), Qt::DescendingOrder);
    // Weights descend 1234.5, 100, 20, 10.25, 0.5 with row 4 filtered out. The footer sums only
    // these displayed rows: 1234.5 + 100 + 20 + 10.25 + 0.5 = 1365.25. Its trailing blank date
    // cell is trimmed.
    const std::vector<QStringList> expected = {
        kHeader,
        {"n:1.0", "t:Produzida", "n:1234.5", "d:02/01/2026 00:00:00"},
        {"n:6.0", "t:Produzida", "n:100.0", "d:04/01/2026 00:00:00"},
        {"n:5.0", "t:expedida", "n:20.0", "d:05/01/2026 00:00:00"},
        {"n:2.0", "t:Bloqueada", "n:10.25", "d:03/01/2026 08:30:00"},
        {"n:3.0", "t:Produzida", "n:0.5", "d:01/01/2026 00:00:00"},
        {"b:", "b:", "n:1365.25"},  // the footer's sum
    };
    // The extension decides the format whatever its case
    for (const QString name : {QStringLiteral("saida.xlsx"), QStringLiteral("saida.Xls")}) {
        ScriptedMessages messages;
        messages.expectSaveFile(kTitle, path(name)).expectInformation(kDone);
        ExportarGrid(*grid_);
        messages.verify();
        // The save dialog offers both formats, xlsx first.
        EXPECT_EQ(messages.lastFilters(),
                  QStringList({QStringLiteral("Excel XLSX (*.xlsx)"), QStringLiteral("Excel XLS (*.xls)")}));
        const auto sheets = readWorkbook(path(name));
        ASSERT_EQ(sheets.size(), 1u) << name.toStdString();
        ASSERT_EQ(sheets[0].rows.size(), expected.size()) << name.toStdString();
        for (size_t r = 0; r < expected.size(); ++r)
            EXPECT_EQ(sheets[0].rows[r], expected[r]) << name.toStdString() << " row " << r;
    }
}

TEST_F(ExportacaoGridTest, TimesSummerTimeSkippedAreWrittenAsTheServerGaveThem) {
    // Given a workstation in Brazil's zone and production times in the hour summer time skipped
    const ScopedTimeZone zone("America/Sao_Paulo");
    // Two rows starting at midnight and 30 minutes 15 seconds apart, both inside the hour named by
    // the comment above. The odd seconds show that the full time, not just the date, reaches the
    // cell.
    openSql(QStringLiteral(R"(
            SELECT 0 selecionado, g id, 'x' status, 1.5 peso,
                   CAST('2018-11-04' AS timestamp(0)) + (g - 1) * interval '30 minutes 15 seconds' data_producao,
                   0 oculto FROM generate_series(1, 2) g)"));
    // Then both formats hold the dates and times, not blank cells
    for (const QString name : {QStringLiteral("verao.xlsx"), QStringLiteral("verao.xls")}) {
        ScriptedMessages messages;
        messages.expectSaveFile(kTitle, path(name)).expectInformation(kDone);
        ExportarGrid(*grid_);
        const auto sheets = readWorkbook(path(name));
        ASSERT_EQ(sheets.size(), 1u) << name.toStdString();
        // At least the header and two data rows; value(3) on a shorter row yields an empty string
        // instead of reading out of range.
        ASSERT_GE(sheets[0].rows.size(), 3u) << name.toStdString();
        EXPECT_EQ(sheets[0].rows[1].value(3), QStringLiteral("d:04/11/2018 00:00:00")) << name.toStdString();
        EXPECT_EQ(sheets[0].rows[2].value(3), QStringLiteral("d:04/11/2018 00:30:15")) << name.toStdString();
    }
}

TEST_F(ExportacaoGridTest, GroupsAreWrittenExpanded) {
    grid_->groupBy(QStringLiteral("STATUS"));
    // Collapsing shows that the export walks every row, not just what the view shows.
    grid_->collapseAll();
    ScriptedMessages messages;
    messages.expectSaveFile(kTitle, path(QStringLiteral("grupos.xlsx"))).expectInformation(kDone);
    ExportarGrid(*grid_);
    const auto sheets = readWorkbook(path(QStringLiteral("grupos.xlsx")));
    ASSERT_EQ(sheets.size(), 1u);
    QStringList firstCells;
    for (const QStringList& row : sheets[0].rows)
        firstCells << (row.isEmpty() ? QString() : row[0]);
    // Each group writes a caption row "Status : value" from the column caption. Groups come in
    // collation order, with lowercase expedida among the capitals, and rows inside keep source
    // order. The footer's blank first cell closes the list.
    EXPECT_EQ(firstCells, QStringList({"t:Código", "t:Status : Bloqueada", "n:2.0", "t:Status : expedida",
                                       "n:5.0", "t:Status : Produzida", "n:1.0", "n:3.0", "n:6.0",
                                       "t:Status : Vendida", "n:4.0", "b:"}));
}

TEST_F(ExportacaoGridTest, LegacyFormatContinuesPastItsRowLimitOnNewSheets) {
    // 70000 rows with NULL dates. The legacy format holds 65536 rows per sheet, so a second sheet
    // is needed.
    openSql(QStringLiteral(R"(
            SELECT 0 selecionado, g id, 'x' status, g * 0.5 peso,
            CAST(NULL AS timestamp) data_producao, 0 oculto FROM generate_series(1, 70000) g)"));
    ScriptedMessages messages;
    messages.expectSaveFile(kTitle, path(QStringLiteral("grande.xls"))).expectInformation(kDone);
    ExportarGrid(*grid_);
    const auto sheets = readWorkbook(path(QStringLiteral("grande.xls")));
    ASSERT_EQ(sheets.size(), 2u);
    // Header plus 65535 data rows fill the first sheet exactly; its last row is id 65535 and no
    // footer is written there.
    ASSERT_EQ(sheets[0].rows.size(), 65536u);
    EXPECT_EQ(sheets[0].rows[0], kHeader);
    EXPECT_EQ(sheets[0].rows[65535][0], QStringLiteral("n:65535.0"));
    EXPECT_EQ(sheets[1].rows[0], kHeader);
    EXPECT_EQ(sheets[1].rows[1][0], QStringLiteral("n:65536.0"));
    // Rows 65536 to 70000 are 4465, so the second sheet has 1 + 4465 + 1 = 4467 rows.
    EXPECT_EQ(sheets[1].rows.size(), 1u + (70000 - 65535) + 1);  // header, rows, footer
}

// A long export shows its progress; "Cancelar" stops it and leaves neither a half-written file nor
// any other, and an existing file stays as it was. The next export writes the whole file.
TEST_F(ExportacaoGridTest, ALongExportShowsItsProgressAndACancelLeavesNothingBehind) {
    // 150000 rows, each with a distinct status text, make the export long enough for the 20 ms
    // timer to catch the progress dialog while it runs.
    openSql(QStringLiteral(R"(
            SELECT 0 selecionado, g id, 'Produzida ' || g status, g * 0.5 peso,
            CAST(NULL AS timestamp) data_producao, 0 oculto FROM generate_series(1, 150000) g)"));
    // A file already at the chosen path; it must still read "antigo" after the cancel.
    QFile existing(path(QStringLiteral("longa.xlsx")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("antigo");
    existing.close();

    QString shown;
    QTimer watch;
    // Cancels only once the dialog is visible and has advanced past zero, so the recorded label is
    // the one shown while writing.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (progress && progress->isVisible() && progress->value() > 0) {
                shown = progress->labelText();
                progress->cancel();
            }
        }
    });
    watch.start(20);
    ScriptedMessages messages;
    messages.expectSaveFile(kTitle, existing.fileName())
        .expectConfirm(QStringLiteral("Arquivo já existe. Deseja substituí-lo?"), true);
    // The cancel surfaces as Abort from ExportarGrid; no information message is scripted for this
    // run.
    EXPECT_THROW(ExportarGrid(*grid_), Abort);
    // Stopped before the second export so that run completes.
    watch.stop();
    messages.verify();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Exportando: "))) << shown.toStdString();
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("antigo"));
    existing.close();
    // Hidden is included so that a dot-named temporary file left behind would also show up.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"longa.xlsx"});

    messages.expectSaveFile(kTitle, existing.fileName())
        .expectConfirm(QStringLiteral("Arquivo já existe. Deseja substituí-lo?"), true)
        .expectInformation(kDone);
    ExportarGrid(*grid_);
    messages.verify();
    // More than 500000 bytes shows the six-byte placeholder was replaced by all 150000 rows.
    EXPECT_GT(QFileInfo(existing.fileName()).size(), 500000);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"longa.xlsx"});
}

TEST_F(ExportacaoGridTest, RefusalsWriteNothing) {
    // An unsupported extension fails with the message and leaves no file
    {
        ScriptedMessages messages;
        // Only the dialog is scripted; the refusal arrives as an Error carrying the message text.
        messages.expectSaveFile(kTitle, path(QStringLiteral("saida.csv")));
        try {
            ExportarGrid(*grid_);
            // Reached only if ExportarGrid returns normally.
            ADD_FAILURE() << "no exception";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Extensão de arquivo não suportada!"));
        }
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("saida.csv"))));
    }
    // An existing file answered No is left as it was, without any message
    {
        QFile existing(path(QStringLiteral("existe.xlsx")));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("antigo");
        existing.close();
        ScriptedMessages messages;
        messages.expectSaveFile(kTitle, existing.fileName())
            .expectConfirm(QStringLiteral("Arquivo já existe. Deseja substituí-lo?"), false);
        // Answering No returns normally, without throwing and without an information message.
        ExportarGrid(*grid_);
        messages.verify();
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll(), QByteArray("antigo"));
    }
    // Cancelling the dialog does nothing
    {
        ScriptedMessages messages;
        messages.expectSaveFile(kTitle, QString());
        // An empty name from the dialog comes back as is, so callers have nothing to export.
        EXPECT_EQ(EscolherArquivoExportacao(), QString());
    }
}

TEST(ExcelNumberFormat, FollowsTheDisplayFormats) {
    // Commas in the display pattern become Excel's #,##0 grouping, and repeated groups collapse to
    // one. A leading literal is quoted. Patterns without grouping, and the empty pattern, pass
    // through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {",0.000", "#,##0.000"},         {",0", "#,##0"},  {"###,###,##0.00", "#,##0.00"},
        {"Total:,0", "\"Total:\"#,##0"}, {"0.##", "0.##"}, {"", ""},
    };
    for (const auto& [display, excel] : cases)
        EXPECT_EQ(ui::excelNumberFormat(QString::fromUtf8(display)), QString::fromUtf8(excel)) << display;
}

}  // namespace
}  // namespace qe::test
