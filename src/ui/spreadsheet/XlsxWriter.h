#pragma once

#include "ui/spreadsheet/SpreadsheetWriter.h"

#include <QHash>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace qe {

// The Office Open XML workbook, written by libxlsxwriter in its constant-memory mode (each row
// goes to a temporary file as the next one starts, texts inline). The file is built under a
// temporary name beside the target and renamed over it only when complete.
class XlsxWriter : public SpreadsheetWriter {
public:
    static constexpr int rowLimit = 1048576;
    static constexpr int columnLimit = 16384;

    explicit XlsxWriter(const QString& path);
    ~XlsxWriter() override;

private:
    void startSheet(const QString& name) override;
    void putColumnWidth(int column, double characters) override;
    void putText(int row, int column, const QString& text, bool bold) override;
    void putUtf8Text(int row, int column, const char* utf8, qsizetype length) override;
    void putNumber(int row, int column, double value, const QString& excelFormat) override;
    void putBlank(int row, int column) override;
    void finish() override;

    lxw_format* format(const QString& excelFormat, bool bold);
    static void check(int error);

    QString path_;
    QString temporaryPath_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* plain_ = nullptr;
    QHash<QString, lxw_format*> formats_;
    QHash<QString, lxw_format*> boldFormats_;
};

}  // namespace qe
