#include "ui/spreadsheet/XlsxWriter.h"

#include "data/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace qe {

namespace {

// Readers take _xHHHH_ in a text for the character HHHH (the form that carries characters XML
// cannot hold); a text that contains it literally keeps it by escaping its underscore.
QString escapedText(const QString& text) {
    if (!text.contains(QLatin1String("_x"), Qt::CaseInsensitive))
        return text;
    static const QRegularExpression escapeLike(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    return QString(text).replace(escapeLike, QStringLiteral("_x005F_"));
}

}  // namespace

XlsxWriter::XlsxWriter(const QString& path) : SpreadsheetWriter(rowLimit, columnLimit), path_(path) {
    const QFileInfo target(path);
    temporaryPath_ = QStringLiteral("%1/.%2.%3.tmp")
                         .arg(target.absolutePath(), target.fileName())
                         .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    workbook_ = workbook_new_opt(QFile::encodeName(temporaryPath_).constData(), &options);
    if (!workbook_)
        throw std::bad_alloc();
    plain_ = workbook_add_format(workbook_);
}

XlsxWriter::~XlsxWriter() {
    if (workbook_)
        lxw_workbook_free(workbook_);
}

void XlsxWriter::startSheet(const QString& name) {
    sheet_ = workbook_add_worksheet(workbook_, name.toUtf8().constData());
    // The name is valid by now: a refusal means the sheet's temporary file could not be made.
    if (!sheet_)
        throw Error(cannotWriteMessage(path_));
}

void XlsxWriter::putColumnWidth(int column, double characters) {
    check(worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), characters, nullptr));
}

void XlsxWriter::putText(int row, int column, const QString& text, bool bold) {
    lxw_format* cellFormat = bold ? format({}, true) : nullptr;
    if (text.isEmpty()) {
        // An empty text is an empty cell; writing it still replaces an earlier value of the cell.
        check(worksheet_write_blank(sheet_, lxw_row_t(row), lxw_col_t(column),
                                    cellFormat ? cellFormat : plain_));
        return;
    }
    check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column),
                                 escapedText(text).toUtf8().constData(), cellFormat));
}

void XlsxWriter::putUtf8Text(int row, int column, const char* utf8, qsizetype length) {
    // Texts that read as an escape need the escaping of the QString path; the rest go as they are.
    const std::string_view text(utf8, size_t(length));
    if (length == 0 || text.find("_x") != std::string_view::npos ||
        text.find("_X") != std::string_view::npos) {
        putText(row, column, QString::fromUtf8(utf8, length), false);
        return;
    }
    check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), utf8, nullptr));
}

void XlsxWriter::putNumber(int row, int column, double value, const QString& excelFormat) {
    check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value,
                                 excelFormat.isEmpty() ? nullptr : format(excelFormat, false)));
}

void XlsxWriter::putBlank(int row, int column) {
    check(worksheet_write_blank(sheet_, lxw_row_t(row), lxw_col_t(column), plain_));
}

void XlsxWriter::finish() {
    const lxw_error error = workbook_close(workbook_);
    workbook_ = nullptr;
    const QByteArray temporary = QFile::encodeName(temporaryPath_);
    if (error != LXW_NO_ERROR ||
        std::rename(temporary.constData(), QFile::encodeName(path_).constData()) != 0) {
        std::remove(temporary.constData());
        throw Error(cannotWriteMessage(path_));
    }
}

lxw_format* XlsxWriter::format(const QString& excelFormat, bool bold) {
    QHash<QString, lxw_format*>& cache = bold ? boldFormats_ : formats_;
    lxw_format*& found = cache[excelFormat];
    if (!found) {
        found = workbook_add_format(workbook_);
        if (!excelFormat.isEmpty())
            format_set_num_format(found, excelFormat.toUtf8().constData());
        if (bold)
            format_set_bold(found);
    }
    return found;
}

void XlsxWriter::check(int error) {
    if (error != LXW_NO_ERROR)
        throw std::logic_error(std::string("XlsxWriter: ") + lxw_strerror(lxw_error(error)));
}

}  // namespace qe
