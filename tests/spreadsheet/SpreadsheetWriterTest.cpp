/*
 * Checks each SpreadsheetWriter format against an independent reader: cells are written by row and
 * column onto the sheet last opened with addSheet, close writes the file, and readBack reports
 * each cell's kind, value, number format and boldness along with sheet names and column widths.
 * The parameterized suite runs every case for both .xls and .xlsx. The XlsWriterTest cases cover
 * the legacy limits, a workbook large enough to need extra FAT sector lists, and a cross-check
 * with the external xls2csv tool. Writing needs an open sheet, rows going forward, and nothing
 * after close.
 */
#include "WorkbookReadBack.h"

#include "data/Errors.h"
#include "ui/spreadsheet/SpreadsheetWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

using qe::SpreadsheetWriter;
using qe::test::readBack;
using qe::test::ReadCell;
using Format = SpreadsheetWriter::Format;

namespace {

QString suffix(Format format) {
    return format == Format::Xls ? QStringLiteral("xls") : QStringLiteral("xlsx");
}

// Each test gets its own temporary folder; path and writer build a file with the given name and
// the suffix of the format under test.
class SpreadsheetWriterTest : public testing::TestWithParam<Format> {
protected:
    QString path(const QString& name) const {
        return dir_.filePath(name + QLatin1Char('.') + suffix(GetParam()));
    }
    std::unique_ptr<SpreadsheetWriter> writer(const QString& name) const {
        return SpreadsheetWriter::create(GetParam(), path(name));
    }

    QTemporaryDir dir_;
};

// One row of the kinds test: write fills column 0 of the row it is given, and the remaining fields
// are what readBack must report for that cell.
struct CellCase {
    const char* what;
    std::function<void(SpreadsheetWriter&, int row)> write;
    const char* kind;  // nullptr: the cell reads back empty
    QJsonValue value;
    QString format = QStringLiteral("General");
    bool bold = false;
};

QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi, s, ms));
}

const QString dayFormat = QStringLiteral("dd/mm/yyyy");
const QString timeFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");

QList<CellCase> cellCases() {
    auto text = [](QString value, bool bold = false) {
        // bold defaults to false; the bold caption case is the only one that sets it.
        return [value, bold](SpreadsheetWriter& w, int row) { w.writeText(row, 0, value, bold); };
    };
    auto number = [](double value, QString format = {}) {
        // Number cases probe both sides of the short form: 536870911 is 2^29 − 1 and −536870912 is
        // −2^29, the edges the case names give, with 536870912 and 5368709.13 just past them.
        return [value, format](SpreadsheetWriter& w, int row) { w.writeNumber(row, 0, value, format); };
    };
    auto date = [](QDateTime value, QString format) {
        // Dates before the first serial date come back as text in the given format, e.g.
        // 1850-05-02 08:30 under dd/mm/yyyy hh:mm:ss reads 02/05/1850 08:30:00.
        return [value, format](SpreadsheetWriter& w, int row) { w.writeDateTime(row, 0, value, format); };
    };
    // The forms a query stores: UTF-8 bytes, wall-clock milliseconds from Julian day 0.
    auto utf8 = [](QByteArray value) {
        // The raw bytes go in with their length, so the empty case passes a size of 0.
        return [value](SpreadsheetWriter& w, int row) {
            w.writeUtf8Text(row, 0, value.constData(), value.size());
        };
    };
    auto wallClock = [](QDateTime value, QString format) {
        // Example: 2024-02-29 is Julian day 2460370, and 23:59:58.123 is 86,398,123 ms into the
        // day, so the key is 2460370 × 86,400,000 + 86,398,123.
        const qint64 key = value.date().toJulianDay() * 86400000 + value.time().msecsSinceStartOfDay();
        return [key, format](SpreadsheetWriter& w, int row) { w.writeWallClock(row, 0, key, format); };
    };
    // Text, number and date cells keep their kind; NaN, infinities and pre-1900 dates become text;
    // empty text, an invalid date and a blank leave no cell. The 1900-03-01 cases sit just past 29
    // February 1900, a day Excel's 1900 date system counts although it never existed, so they read
    // back right only if the serial counts it too.
    return {
        {"stored text", utf8("Câmara Nº 3 — 5 °C\nLinha 2"), "text",
         QStringLiteral("Câmara Nº 3 — 5 °C\nLinha 2")},
        {"stored text that reads like an escape", utf8("Lote _x0041_ / _X00E9_"), "text",
         QStringLiteral("Lote _x0041_ / _X00E9_")},
        {"stored empty text", utf8(""), nullptr, {}},
        {"stored date and time", wallClock(at(2024, 2, 29, 23, 59, 58, 123), timeFormat), "date",
         QStringLiteral("2024-02-29T23:59:58.123"), timeFormat},
        {"stored date on the phantom leap day's edge", wallClock(at(1900, 3, 1, 6), timeFormat), "date",
         QStringLiteral("1900-03-01T06:00:00.000"), timeFormat},
        {"stored date before serial dates", wallClock(at(1850, 5, 2, 8, 30), timeFormat), "text",
         QStringLiteral("02/05/1850 08:30:00")},
        {"bold caption", text(QStringLiteral("Código da Etiqueta"), true), "text",
         QStringLiteral("Código da Etiqueta"), QStringLiteral("General"), true},
        {"Latin-1 accents", text(QStringLiteral("Peça resfriada, pão, coração, maçã")), "text",
         QStringLiteral("Peça resfriada, pão, coração, maçã")},
        {"beyond Latin-1", text(QStringLiteral("Câmara Nº 3 — 5 °C € Łódź")), "text",
         QStringLiteral("Câmara Nº 3 — 5 °C € Łódź")},
        {"line break and tab", text(QStringLiteral("Linha 1\nLinha 2\tfim")), "text",
         QStringLiteral("Linha 1\nLinha 2\tfim")},
        {"control characters", text(QStringLiteral("a\u0001b\u001Fc")), "text",
         QStringLiteral("a\u0001b\u001Fc")},
        {"text that reads like an escape", text(QStringLiteral("Lote _x0041_ / _x00e9_x")), "text",
         QStringLiteral("Lote _x0041_ / _x00e9_x")},
        {"empty text", text(QString()), nullptr, {}},
        {"integer", number(42), "number", 42.0},
        {"weight", number(1234.5, QStringLiteral("#,##0.000")), "number", 1234.5,
         QStringLiteral("#,##0.000")},
        {"cents", number(-3.14, QStringLiteral("#,##0.00")), "number", -3.14, QStringLiteral("#,##0.00")},
        {"no short form", number(0.1), "number", 0.1},
        {"large negative", number(-98765432109.875, QStringLiteral("#,##0.000")), "number", -98765432109.875,
         QStringLiteral("#,##0.000")},
        {"fifteen digits", number(-123456789012345.0), "number", -123456789012345.0},
        {"tiny", number(-1.5e-300), "number", -1.5e-300},
        {"short form edge", number(536870911), "number", 536870911.0},
        {"short form negative edge", number(-536870912), "number", -536870912.0},
        {"past short form", number(536870912), "number", 536870912.0},
        {"past short form cents", number(5368709.13), "number", 5368709.13},
        {"NaN", number(std::numeric_limits<double>::quiet_NaN()), "text", QStringLiteral("NaN")},
        {"-infinity", number(-std::numeric_limits<double>::infinity()), "text", QStringLiteral("-Infinito")},
        {"date", date(at(2026, 12, 16), dayFormat), "date", QStringLiteral("2026-12-16T00:00:00.000"),
         dayFormat},
        {"date and time", date(at(2024, 2, 29, 23, 59, 58, 123), timeFormat), "date",
         QStringLiteral("2024-02-29T23:59:58.123"), timeFormat},
        {"first day after the phantom leap day", date(at(1900, 3, 1, 6), timeFormat), "date",
         QStringLiteral("1900-03-01T06:00:00.000"), timeFormat},
        {"before serial dates, midnight", date(at(1899, 12, 31), dayFormat), "text",
         QStringLiteral("31/12/1899")},
        {"before serial dates, with time", date(at(1850, 5, 2, 8, 30), timeFormat), "text",
         QStringLiteral("02/05/1850 08:30:00")},
        {"invalid date", date(QDateTime(), dayFormat), nullptr, {}},
        {"blank", [](SpreadsheetWriter& w, int row) { w.writeBlank(row, 0); }, nullptr, {}},
        {"number replaced by text",
         [](SpreadsheetWriter& w, int row) {
             // A later write to the same cell replaces the earlier one, kind and value both.
             w.writeNumber(row, 0, 7);
             w.writeText(row, 0, QStringLiteral("sete"));
         },
         "text", QStringLiteral("sete")},
        {"text replaced by blank",
         [](SpreadsheetWriter& w, int row) {
             w.writeText(row, 0, QStringLiteral("apagar"));
             // A blank written over text leaves the cell empty rather than keeping the old text.
             w.writeBlank(row, 0);
         },
         nullptr,
         {}},
    };
}

// Writes every CellCase onto its own row of one sheet and compares what readBack reports against
// that case's expectations.
TEST_P(SpreadsheetWriterTest, EveryCellKindReadsBackWithItsTypeValueAndFormat) {
    // Given one case a row, column 0, and a marker in column 1 so empty rows stay rows
    const QList<CellCase> cases = cellCases();
    auto w = writer(QStringLiteral("kinds"));
    w->addSheet(QStringLiteral("Etiquetas"));
    for (int i = 0; i < cases.size(); ++i) {
        cases[i].write(*w, i);
        w->writeNumber(i, 1, i);
    }
    w->close();

    // Then an independent reader sees every cell as written
    const auto book = readBack(path(QStringLiteral("kinds")));
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(book.sheets[0].name, QStringLiteral("Etiquetas"));
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const ReadCell* cell = book.sheets[0].at(i, 0);
        // Checking the marker first tells an empty cell apart from a row that went missing
        // altogether.
        ASSERT_NE(book.sheets[0].at(i, 1), nullptr);
        if (!cases[i].kind) {
            EXPECT_EQ(cell, nullptr);
            continue;
        }
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->kind, QString::fromLatin1(cases[i].kind));
        // The streamed text shows the value actually read back when it differs.
        EXPECT_EQ(cell->value, cases[i].value) << cell->value.toVariant().toString().toStdString();
        EXPECT_EQ(cell->format, cases[i].format);
        EXPECT_EQ(cell->bold, cases[i].bold);
    }
}

// Each of five sheets gets its own name, width and two cells; addSheet returns the name it
// actually used.
TEST_P(SpreadsheetWriterTest, SheetsKeepTheirOwnCellsWidthsAndValidNames) {
    auto w = writer(QStringLiteral("sheets"));
    const QStringList wanted = {QStringLiteral("Dados"), QStringLiteral("dados"),
                                QStringLiteral("Lotes/Bloqueio: [2026]?"), QString(),
                                QStringLiteral("Um nome de planilha longo demais para o Excel")};
    // A name matching an earlier one apart from case gets " (2)", each of / : [ ] ? becomes _, an
    // empty name becomes Planilha, and a longer name is cut to its first 31 characters.
    const QStringList expected = {QStringLiteral("Dados"), QStringLiteral("dados (2)"),
                                  QStringLiteral("Lotes_Bloqueio_ _2026__"), QStringLiteral("Planilha"),
                                  QStringLiteral("Um nome de planilha longo demai")};
    for (int s = 0; s < wanted.size(); ++s) {
        EXPECT_EQ(w->addSheet(wanted[s]), expected[s]);
        w->setColumnWidth(1, 10 + s);
        w->writeText(0, 0, QStringLiteral("Planilha %1").arg(s + 1));
        // Row 3 + s differs on every sheet, so a cell landing on the wrong sheet would push some
        // sheet's cell count off 2.
        w->writeNumber(3 + s, 1, s * 1000.5);
    }
    w->close();

    const auto book = readBack(path(QStringLiteral("sheets")));
    ASSERT_EQ(book.sheets.size(), wanted.size());
    for (int s = 0; s < wanted.size(); ++s) {
        SCOPED_TRACE(s);
        const auto& sheet = book.sheets[s];
        EXPECT_EQ(sheet.name, expected[s]);
        EXPECT_EQ(sheet.cells.size(), 2);
        ASSERT_NE(sheet.at(0, 0), nullptr);
        EXPECT_EQ(sheet.at(0, 0)->value, QStringLiteral("Planilha %1").arg(s + 1));
        ASSERT_NE(sheet.at(3 + s, 1), nullptr);
        EXPECT_EQ(sheet.at(3 + s, 1)->value, s * 1000.5);
        // .xlsx stores the width with the cell padding added, under a character more
        ASSERT_TRUE(sheet.widths.contains(1));
        EXPECT_NEAR(sheet.widths.value(1), 10 + s, 1.0);
    }
}

TEST_P(SpreadsheetWriterTest, LongAndManyDistinctTextsSurviveWhole) {
    // Given texts that cross the 8,224-byte record size (one-byte and two-byte characters) among
    // thousands of short distinct ones, so record boundaries fall inside texts and between them
    QStringList texts;
    for (int i = 0; i < 6000; ++i)
        texts.append(QStringLiteral("Etiqueta %1 ação").arg(i));
    for (int i = 0; i < 12; ++i) {
        const QString unit =
            i % 2 ? QStringLiteral("Câmara €%1 ").arg(i) : QStringLiteral("Peça nº %1 ").arg(i);
        // "Peça nº 0 " has 10 characters, so at i = 0 it repeats 900 times into 9,000 characters,
        // and each i adds 37 more repeats; inserting at i × 500 + 7 scatters these long texts
        // among the short ones.
        texts.insert(i * 500 + 7, unit.repeated(9000 / unit.size() + i * 37));
    }
    const QString tooLong = QStringLiteral("x").repeated(40000);
    // The pair starts at index maxTextLength − 1, so keeping maxTextLength characters would split
    // it; the expectation is the text cut just before the pair.
    const QString pairAtCut = QStringLiteral("y").repeated(SpreadsheetWriter::maxTextLength - 1) +
                              QStringLiteral("\U0001F600") + QStringLiteral("z");

    auto w = writer(QStringLiteral("texts"));
    w->addSheet(QStringLiteral("Textos"));
    for (int i = 0; i < texts.size(); ++i) {
        w->writeText(i, 0, texts[i]);
        w->writeText(i, 1, texts[i % 3]);  // repeated texts are shared
    }
    // These two rows follow the loop's rows, so rows still go forward.
    w->writeText(texts.size(), 0, tooLong);
    w->writeText(texts.size() + 1, 0, pairAtCut);
    w->close();

    const auto book = readBack(path(QStringLiteral("texts")));
    ASSERT_EQ(book.sheets.size(), 1);
    const auto& sheet = book.sheets[0];
    for (int i = 0; i < texts.size(); ++i) {
        ASSERT_NE(sheet.at(i, 0), nullptr) << i;
        ASSERT_EQ(sheet.at(i, 0)->value.toString(), texts[i]) << "row " << i;
        ASSERT_EQ(sheet.at(i, 1)->value.toString(), texts[i % 3]) << "row " << i;
    }
    // Then a text longer than a cell holds keeps its first characters, never half a pair
    EXPECT_EQ(sheet.at(texts.size(), 0)->value.toString(), tooLong.left(SpreadsheetWriter::maxTextLength));
    EXPECT_EQ(sheet.at(texts.size() + 1, 0)->value.toString(),
              pairAtCut.left(SpreadsheetWriter::maxTextLength - 1));
}

TEST_P(SpreadsheetWriterTest, UnwritablePathIsReportedAndLeavesNothingBehind) {
    // A missing folder, and a target that is a folder itself
    const QString missing = dir_.filePath(QStringLiteral("nao-existe/dados.") + suffix(GetParam()));
    const QString folder = dir_.filePath(QStringLiteral("pasta.") + suffix(GetParam()));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("pasta.") + suffix(GetParam())));
    // Creating the writer and adding a cell go through; the failure is expected only at close,
    // where the file is written.
    for (const QString& target : {missing, folder}) {
        SCOPED_TRACE(target.toStdString());
        auto w = SpreadsheetWriter::create(GetParam(), target);
        w->addSheet(QStringLiteral("Dados"));
        w->writeText(0, 0, QStringLiteral("valor"));
        try {
            w->close();
            FAIL() << "no error";
        } catch (const qe::Error& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Não foi possível gravar o arquivo \"%1\". Verifique se a pasta "
                                     "existe, se há permissão de gravação e espaço em disco, e se o "
                                     "arquivo não está aberto em outro programa.")
                          .arg(target));
        }
    }
    // Only the folder made at the start remains, so a failed close leaves no partial or temporary
    // file beside the target.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("pasta.") + suffix(GetParam())});
}

TEST_P(SpreadsheetWriterTest, MisuseIsRefusedAsAFaultOfTheCaller) {
    auto w = writer(QStringLiteral("misuse"));
    EXPECT_THROW(w->writeText(0, 0, QStringLiteral("a")), std::logic_error);
    EXPECT_THROW(w->setColumnWidth(0, 10), std::logic_error);
    w->addSheet(QStringLiteral("Dados"));
    // Rows and columns run from 0 to maxRows() − 1 and maxColumns() − 1, so each limit itself and
    // −1 are out of range.
    EXPECT_THROW(w->writeNumber(w->maxRows(), 0, 1), std::out_of_range);
    EXPECT_THROW(w->writeNumber(0, w->maxColumns(), 1), std::out_of_range);
    EXPECT_THROW(w->writeNumber(-1, 0, 1), std::out_of_range);
    // A number format of 256 characters is refused as an invalid argument.
    EXPECT_THROW(w->writeNumber(0, 0, 1, QString(256, QLatin1Char('0'))), std::invalid_argument);
    w->writeNumber(w->maxRows() - 1, w->maxColumns() - 1, 1);
    // Once the last row holds a cell, going back to row 5 is refused.
    EXPECT_THROW(w->writeNumber(5, 0, 1), std::logic_error);
    w->close();
    EXPECT_THROW(w->addSheet(QStringLiteral("Outra")), std::logic_error);
    EXPECT_THROW(w->close(), std::logic_error);

    const auto book = readBack(path(QStringLiteral("misuse")));
    ASSERT_EQ(book.sheets.size(), 1);
    // The corner cell written among the refused calls still reaches the file.
    EXPECT_NE(book.sheets[0].at(w->maxRows() - 1, w->maxColumns() - 1), nullptr);
}

// Runs each TEST_P once per format and names the instances xls and xlsx.
INSTANTIATE_TEST_SUITE_P(Formats, SpreadsheetWriterTest, testing::Values(Format::Xls, Format::Xlsx),
                         [](const testing::TestParamInfo<Format>& info) {
                             return suffix(info.param).toStdString();
                         });

TEST(XlsWriterTest, LimitsAreThoseOfTheLegacyFormat) {
    QTemporaryDir dir;
    auto xls = SpreadsheetWriter::create(Format::Xls, dir.filePath(QStringLiteral("a.xls")));
    auto xlsx = SpreadsheetWriter::create(Format::Xlsx, dir.filePath(QStringLiteral("a.xlsx")));
    // 65536 rows less the header row give the 65,535 data rows SpreadsheetTableTest expects on its
    // first sheet.
    EXPECT_EQ(xls->maxRows(), 65536);
    EXPECT_EQ(xls->maxColumns(), 256);
    EXPECT_EQ(xlsx->maxRows(), 1048576);
    EXPECT_EQ(xlsx->maxColumns(), 16384);
}

TEST(XlsWriterTest, WorkbookPastTheHeaderFatCapacityStaysReadable) {
    // Given a Workbook stream over 7 MB: its FAT needs more sectors than the header lists, so the
    // compound file chains further FAT sector lists (DIFAT)
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grande.xls"));
    auto w = SpreadsheetWriter::create(Format::Xls, file);
    w->addSheet(QStringLiteral("Dados"));
    // "Observação do lote " has 19 characters, so each text is about 7,600 characters and 1,100
    // rows come to over 8.3 million characters.
    const QString filler = QStringLiteral("Observação do lote ").repeated(400);
    for (int row = 0; row < 1100; ++row) {
        w->writeText(row, 0, QStringLiteral("%1 %2").arg(row).arg(filler));
        w->writeNumber(row, 1, row * 0.5, QStringLiteral("#,##0.0"));
    }
    w->close();

    const auto book = readBack(file);
    ASSERT_EQ(book.sheets.size(), 1);
    // The stream checks run only when readBack reports the compound file's streams.
    if (!book.compoundStreams.isEmpty()) {
        EXPECT_EQ(book.compoundStreams, QStringList{QStringLiteral("Workbook")});
        // The header lists 109 FAT sectors; at 128 entries per 512-byte sector, each entry mapping
        // 512 bytes, they cover 109 × 128 × 512 = 7,143,424 bytes, so the stream must exceed that.
        EXPECT_GT(book.workbookStreamSize, 109 * 128 * 512);
    }
    // The first, middle and last rows sample the start, middle and end of the stream.
    for (int row : {0, 549, 1099}) {
        ASSERT_NE(book.sheets[0].at(row, 0), nullptr);
        EXPECT_EQ(book.sheets[0].at(row, 0)->value.toString(), QStringLiteral("%1 %2").arg(row).arg(filler));
        EXPECT_EQ(book.sheets[0].at(row, 1)->value.toDouble(), row * 0.5);
    }
}

TEST(XlsWriterTest, SecondIndependentReaderSeesTheSameWorkbook) {
    // xls2csv (catdoc) parses BIFF on its own, in C; skipped where it is not installed
    const QString xls2csv = QStandardPaths::findExecutable(QStringLiteral("xls2csv"));
    if (xls2csv.isEmpty())
        GTEST_SKIP() << "xls2csv not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("segundo.xls"));
    // About 9,900 characters, so this text also crosses a record boundary.
    const QString longText = QStringLiteral("Observação ").repeated(900) + QStringLiteral("fim");
    auto w = SpreadsheetWriter::create(Format::Xls, file);
    w->addSheet(QStringLiteral("Dados"));
    w->writeText(0, 0, QStringLiteral("Código"), true);
    w->writeText(0, 1, QStringLiteral("Peso"), true);
    w->writeText(1, 0, QStringLiteral("Peça €"));
    w->writeNumber(1, 1, 1234.5, QStringLiteral("#,##0.000"));
    w->writeText(2, 0, longText);
    w->writeNumber(2, 1, -0.1);
    w->addSheet(QStringLiteral("Outra"));
    w->writeNumber(0, 0, 536870912);
    w->close();

    QProcess reader;
    // -d utf-8 asks for UTF-8 output, so the accented text and € compare as decoded QStrings.
    reader.start(xls2csv, {QStringLiteral("-d"), QStringLiteral("utf-8"), file});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // xls2csv quotes every cell, prints numbers without their display format (1234.5, not the
    // #,##0.000 form), and ends each sheet with a form feed.
    const QString expected = QStringLiteral(
                                 "\"Código\",\"Peso\"\n\"Peça €\",\"1234.5\"\n\"%1\",\"-0.1\"\n\f"
                                 "\"536870912\"\n\f")
                                 .arg(longText);
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()), expected);
}

}  // namespace
