#include "ui/spreadsheet/XlsWriter.h"

#include "data/Errors.h"
#include "ui/spreadsheet/CompoundFile.h"

#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qe {

namespace {

namespace record {
constexpr quint16 bof = 0x0809;
constexpr quint16 eof = 0x000A;
constexpr quint16 codepage = 0x0042;
constexpr quint16 window1 = 0x003D;
constexpr quint16 dateMode = 0x0022;
constexpr quint16 font = 0x0031;
constexpr quint16 format = 0x041E;
constexpr quint16 xf = 0x00E0;
constexpr quint16 style = 0x0293;
constexpr quint16 boundSheet = 0x0085;
constexpr quint16 defColWidth = 0x0055;
constexpr quint16 colInfo = 0x007D;
constexpr quint16 dimensions = 0x0200;
constexpr quint16 number = 0x0203;
constexpr quint16 rk = 0x027E;
constexpr quint16 labelSst = 0x00FD;
constexpr quint16 window2 = 0x023E;
}  // namespace record

constexpr quint16 firstCustomFormat = 164;
constexpr quint16 styleXfCount = 15;
constexpr quint16 defaultCellXf = 15;
constexpr quint16 normalFont = 0;
// Font index 4 does not exist in BIFF: the fifth FONT record is font 5.
constexpr quint16 boldFont = 5;

void bof(BiffBuffer& out, quint16 type) {
    BiffBuffer data;
    data.u16(0x0600);  // BIFF8
    data.u16(type);
    data.u16(0x0DBB);  // build and year of the writing application, as Excel 97 writes them
    data.u16(0x07CC);
    data.u32(0);
    data.u32(0x00000006);  // lowest version that reads the file: BIFF8
    out.record(record::bof, data);
}

void emptyRecord(BiffBuffer& out, quint16 id) {
    out.u16(id);
    out.u16(0);
}

void fontRecord(BiffBuffer& out, bool bold) {
    BiffBuffer data;
    data.u16(200);                // 10 points, in twips
    data.u16(bold ? 0x0001 : 0);  // older readers take bold from here, Excel from the weight below
    data.u16(0x7FFF);             // automatic colour
    data.u16(bold ? 700 : 400);
    data.u16(0);  // no super- or subscript
    data.u8(0);   // no underline
    data.u8(2);   // swiss family
    data.u8(0);   // ANSI character set
    data.u8(0);
    data.shortString(u"Arial");
    out.record(record::font, data);
}

void xfRecord(BiffBuffer& out, quint16 font, quint16 numberFormat, bool style) {
    BiffBuffer data;
    data.u16(font);
    data.u16(numberFormat);
    // Locked; a style XF has no parent (0xFFF), a cell XF has the Normal style (XF 0).
    data.u16(style ? 0xFFF5 : 0x0001);
    data.u8(0x20);  // general alignment, bottom
    data.u8(0);
    data.u8(0);
    // Which attribute groups the XF sets itself rather than take from its style.
    data.u8(style ? 0x00 : 0xFC);
    data.u32(0);       // no borders
    data.u32(0);       // border colours
    data.u16(0x20C0);  // no fill: pattern colours 64 and 65 (system window colours)
    out.record(record::xf, data);
}

// The four-byte RK form of a number when it has one (integers, cents, and doubles whose low 34
// bits are zero), which Excel itself uses for most cell values.
bool rkValue(double value, quint32& rk) {
    constexpr double rkMin = -(1 << 29);
    constexpr double rkMax = (1 << 29) - 1;
    if (value >= rkMin && value <= rkMax && value == std::floor(value)) {
        rk = (quint32(qint32(value)) << 2) | 0x2;
        return true;
    }
    const double cents = value * 100;
    if (cents >= rkMin && cents <= rkMax && cents == std::floor(cents) &&
        double(qint32(cents)) / 100 == value) {
        rk = (quint32(qint32(cents)) << 2) | 0x3;
        return true;
    }
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    if ((bits & 0x3FFFFFFFFull) == 0) {
        rk = quint32(bits >> 32);
        return true;
    }
    return false;
}

}  // namespace

XlsWriter::XlsWriter(const QString& path) : SpreadsheetWriter(rowLimit, columnLimit), path_(path) {
    pendingColumns_.reserve(columnLimit);
}

void XlsWriter::startSheet(const QString& name) {
    flushRow();
    Sheet sheet;
    sheet.name = name;
    sheets_.push_back(std::move(sheet));
}

void XlsWriter::putColumnWidth(int column, double characters) {
    sheets_.back().widths.insert(column, std::clamp(characters, 0.0, 255.0));
}

void XlsWriter::putText(int row, int column, const QString& text, bool bold) {
    PendingCell& cell = pending(row, column);
    if (text.isEmpty()) {
        cell.kind = CellKind::None;  // as in .xlsx: an empty text is an empty cell
        return;
    }
    cell.kind = CellKind::Text;
    cell.xf = bold ? cellFormat({}, true) : defaultCellXf;
    cell.string = strings_.add(text);
}

void XlsWriter::putNumber(int row, int column, double value, const QString& excelFormat) {
    PendingCell& cell = pending(row, column);
    cell.kind = CellKind::Number;
    cell.xf = excelFormat.isEmpty() ? defaultCellXf : cellFormat(excelFormat, false);
    cell.number = value;
}

void XlsWriter::putBlank(int row, int column) {
    pending(row, column).kind = CellKind::None;
}

XlsWriter::PendingCell& XlsWriter::pending(int row, int column) {
    if (row != pendingRow_) {
        flushRow();
        pendingRow_ = row;
    }
    PendingCell& cell = pendingCells_[column];
    if (!cell.listed) {
        cell.listed = true;
        pendingColumns_.append(column);
    }
    return cell;
}

void XlsWriter::flushRow() {
    if (pendingRow_ < 0)
        return;
    std::sort(pendingColumns_.begin(), pendingColumns_.end());
    Sheet& sheet = sheets_.back();
    BiffBuffer& out = sheet.cells;
    const auto row = quint16(pendingRow_);
    for (int column : pendingColumns_) {
        PendingCell& cell = pendingCells_[column];
        if (cell.kind == CellKind::None)
            continue;
        quint32 rk = 0;
        if (cell.kind == CellKind::Text) {
            out.u16(record::labelSst);
            out.u16(10);
            out.u16(row);
            out.u16(quint16(column));
            out.u16(cell.xf);
            out.u32(cell.string);
            ++stringReferences_;
        } else if (rkValue(cell.number, rk)) {
            out.u16(record::rk);
            out.u16(10);
            out.u16(row);
            out.u16(quint16(column));
            out.u16(cell.xf);
            out.u32(rk);
        } else {
            out.u16(record::number);
            out.u16(14);
            out.u16(row);
            out.u16(quint16(column));
            out.u16(cell.xf);
            out.f64(cell.number);
        }
        if (sheet.firstRow < 0)
            sheet.firstRow = pendingRow_;
        sheet.lastRow = pendingRow_;
        sheet.firstColumn = std::min(sheet.firstColumn, column);
        sheet.lastColumn = std::max(sheet.lastColumn, column);
    }
    for (int column : pendingColumns_)
        pendingCells_[column] = PendingCell{};
    pendingColumns_.clear();
    pendingRow_ = -1;
}

quint16 XlsWriter::cellFormat(const QString& excelFormat, bool bold) {
    quint16 formatIndex = 0;
    if (!excelFormat.isEmpty()) {
        qsizetype at = numberFormats_.indexOf(excelFormat);
        if (at < 0) {
            at = numberFormats_.size();
            numberFormats_.append(excelFormat);
        }
        formatIndex = quint16(firstCustomFormat + at);
    }
    const quint32 key = (quint32(formatIndex) << 1) | (bold ? 1 : 0);
    const auto found = cellFormats_.constFind(key);
    if (found != cellFormats_.constEnd())
        return found.value();
    const auto xf = quint16(defaultCellXf + 1 + cellXfs_.size());
    cellXfs_.append({bold ? boldFont : normalFont, formatIndex});
    cellFormats_.insert(key, xf);
    return xf;
}

void XlsWriter::finish() {
    flushRow();
    const QByteArray stream = workbookStream();
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || !CompoundFile::write(file, QStringLiteral("Workbook"), stream) ||
        !file.commit())
        throw Error(cannotWriteMessage(path_));
}

QByteArray XlsWriter::workbookStream() const {
    BiffBuffer out;
    qsizetype total = 4096;
    for (const Sheet& sheet : sheets_)
        total += sheet.cells.size() + 256;
    out.reserve(total);

    QList<qsizetype> sheetOffsetFields;
    writeGlobals(out, sheetOffsetFields);
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        out.patchU32(sheetOffsetFields.at(qsizetype(i)), quint32(out.size()));
        writeSheet(out, sheets_[i], i == 0);
    }
    return out.bytes();
}

void XlsWriter::writeGlobals(BiffBuffer& out, QList<qsizetype>& sheetOffsetFields) const {
    bof(out, 0x0005);
    BiffBuffer data;
    data.u16(1200);  // texts are UTF-16
    out.record(record::codepage, data);

    data = {};
    data.u16(0x0168);  // window position and size, in twips
    data.u16(0x001E);
    data.u16(0x3FCF);
    data.u16(0x2A4E);
    data.u16(0x0038);  // scroll bars and sheet tabs shown
    data.u16(0);       // first sheet active
    data.u16(0);       // first tab shown
    data.u16(1);       // one sheet selected
    data.u16(0x0258);  // tab bar width ratio
    out.record(record::window1, data);

    data = {};
    data.u16(0);  // dates count from 1900
    out.record(record::dateMode, data);

    for (int i = 0; i < 4; ++i)
        fontRecord(out, false);
    fontRecord(out, true);

    for (qsizetype i = 0; i < numberFormats_.size(); ++i) {
        data = {};
        data.u16(quint16(firstCustomFormat + i));
        data.string(numberFormats_.at(i));
        out.record(record::format, data);
    }

    for (quint16 i = 0; i < styleXfCount; ++i)
        xfRecord(out, normalFont, 0, true);
    xfRecord(out, normalFont, 0, false);
    for (const auto& [font, numberFormat] : cellXfs_)
        xfRecord(out, font, numberFormat, false);

    data = {};
    data.u16(0x8000);  // built-in style on XF 0
    data.u8(0);        // Normal
    data.u8(0xFF);
    out.record(record::style, data);

    for (const Sheet& sheet : sheets_) {
        data = {};
        data.u32(0);  // stream position of the sheet's BOF, filled in once known
        data.u8(0);   // visible
        data.u8(0);   // worksheet
        data.shortString(sheet.name);
        sheetOffsetFields.append(out.size() + 4);
        out.record(record::boundSheet, data);
    }

    strings_.write(out, stringReferences_);
    emptyRecord(out, record::eof);
}

void XlsWriter::writeSheet(BiffBuffer& out, const Sheet& sheet, bool first) const {
    bof(out, 0x0010);

    BiffBuffer data;
    data.u16(8);
    out.record(record::defColWidth, data);

    for (auto it = sheet.widths.cbegin(); it != sheet.widths.cend(); ++it) {
        data = {};
        data.u16(quint16(it.key()));
        data.u16(quint16(it.key()));
        data.u16(quint16(std::lround(it.value() * 256)));  // 1/256 of a character
        data.u16(defaultCellXf);
        data.u16(0);
        data.u16(0);
        out.record(record::colInfo, data);
    }

    data = {};
    const bool empty = sheet.firstRow < 0;
    data.u32(empty ? 0 : quint32(sheet.firstRow));
    data.u32(empty ? 0 : quint32(sheet.lastRow + 1));
    data.u16(empty ? 0 : quint16(sheet.firstColumn));
    data.u16(empty ? 0 : quint16(sheet.lastColumn + 1));
    data.u16(0);
    out.record(record::dimensions, data);

    out.append(sheet.cells.bytes());

    data = {};
    // Grid lines, headers, zeros, outline symbols, default grid colour; the first sheet selected.
    data.u16(first ? 0x06B6 : 0x00B6);
    data.u16(0);
    data.u16(0);
    data.u16(0x0040);
    data.u16(0);
    data.u16(0);
    data.u16(0);
    data.u32(0);
    out.record(record::window2, data);

    emptyRecord(out, record::eof);
}

}  // namespace qe
