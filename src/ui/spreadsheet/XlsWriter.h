#pragma once

#include "ui/spreadsheet/BiffBuffer.h"
#include "ui/spreadsheet/SharedStringTable.h"
#include "ui/spreadsheet/SpreadsheetWriter.h"

#include <QHash>
#include <QList>
#include <QMap>

#include <array>
#include <vector>

namespace qe {

// The legacy Excel 97-2003 workbook: a BIFF8 "Workbook" stream in a compound file. Cells are
// encoded as they arrive (a row at a time) and the file is assembled by close().
class XlsWriter : public SpreadsheetWriter {
public:
    static constexpr int rowLimit = 65536;
    static constexpr int columnLimit = 256;

    explicit XlsWriter(const QString& path);

private:
    struct Sheet {
        QString name;
        QMap<int, double> widths;
        BiffBuffer cells;
        int firstRow = -1;
        int lastRow = -1;
        int firstColumn = columnLimit;
        int lastColumn = -1;
    };
    enum class CellKind : quint8 { None, Number, Text };
    struct PendingCell {
        CellKind kind = CellKind::None;
        quint16 xf = 0;
        double number = 0;
        quint32 string = 0;
        bool listed = false;  // in pendingColumns_
    };

    void startSheet(const QString& name) override;
    void putColumnWidth(int column, double characters) override;
    void putText(int row, int column, const QString& text, bool bold) override;
    void putNumber(int row, int column, double value, const QString& excelFormat) override;
    void putBlank(int row, int column) override;
    void finish() override;

    PendingCell& pending(int row, int column);
    void flushRow();
    quint16 cellFormat(const QString& excelFormat, bool bold);
    QByteArray workbookStream() const;
    void writeGlobals(BiffBuffer& out, QList<qsizetype>& sheetOffsetFields) const;
    void writeSheet(BiffBuffer& out, const Sheet& sheet, bool first) const;

    QString path_;
    std::vector<Sheet> sheets_;
    SharedStringTable strings_;
    quint32 stringReferences_ = 0;
    QStringList numberFormats_;               // custom formats, numbered from the first custom index
    QHash<quint32, quint16> cellFormats_;     // (number format index, bold) -> XF index
    QList<QPair<quint16, quint16>> cellXfs_;  // font and number format of each XF after the fixed ones

    int pendingRow_ = -1;
    std::array<PendingCell, columnLimit> pendingCells_{};
    QList<int> pendingColumns_;
};

}  // namespace qe
