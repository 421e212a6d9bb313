#!/usr/bin/env python3
"""Reads a workbook with an independent reader and prints its content as JSON.

.xlsx through openpyxl, .xls through xlrd (and, for .xls, the compound file through olefile when it
is installed, with its strict defect checks). Each sheet: its name, column widths, and every
non-empty cell as [row, column, kind, value, number format, bold]; kind is number, text or date,
dates as ISO text with milliseconds.
"""
import datetime
import json
import re
import sys

# Characters that XML cannot hold travel as _xHHHH_ in .xlsx texts; Excel reads them back, openpyxl
# leaves them as written.
ESCAPED = re.compile(r"_x([0-9A-Fa-f]{4})_")


def unescape(text):
    return ESCAPED.sub(lambda m: chr(int(m.group(1), 16)), text)


def iso(value):
    value += datetime.timedelta(microseconds=500)
    return value.strftime("%Y-%m-%dT%H:%M:%S.") + "%03d" % (value.microsecond // 1000)


def read_xlsx(path):
    import openpyxl
    from openpyxl.utils import column_index_from_string

    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        cells = []
        # Only the stored cells: iterating the used range would visit every empty cell in it.
        for (row, column), cell in sorted(sheet._cells.items()):
            if cell.value is None:
                continue
            if isinstance(cell.value, datetime.datetime):
                kind, value = "date", iso(cell.value)
            elif isinstance(cell.value, (int, float)):
                kind, value = "number", float(cell.value)
            else:
                kind, value = "text", unescape(cell.value)
            cells.append([row - 1, column - 1, kind, value, cell.number_format, bool(cell.font.b)])
        widths = {}
        for letter, dimension in sheet.column_dimensions.items():
            if dimension.customWidth:
                for column in range(dimension.min or column_index_from_string(letter),
                                    (dimension.max or column_index_from_string(letter)) + 1):
                    widths[column - 1] = dimension.width
        sheets.append({"name": sheet.title, "cells": cells, "widths": widths})
    return sheets


def check_compound_file(path):
    try:
        import olefile
    except ImportError:
        return None
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    streams = ole.listdir()
    size = ole.get_size("Workbook")
    ole.close()
    return {"streams": ["/".join(s) for s in streams], "size": size}


def read_xls(path):
    import xlrd

    # Ragged rows: no padding of every row to the widest one.
    book = xlrd.open_workbook(path, formatting_info=True, ragged_rows=True)
    sheets = []
    for sheet in book.sheets():
        cells = []
        for r in range(sheet.nrows):
            for c in range(sheet.row_len(r)):
                cell = sheet.cell(r, c)
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                xf = book.xf_list[cell.xf_index]
                fmt = book.format_map[xf.format_key].format_str
                bold = bool(book.font_list[xf.font_index].bold)
                if cell.ctype == xlrd.XL_CELL_DATE:
                    kind, value = "date", iso(xlrd.xldate.xldate_as_datetime(cell.value, book.datemode))
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    kind, value = "number", cell.value
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    kind, value = "text", cell.value
                else:
                    kind, value = "other", repr(cell.value)
                cells.append([r, c, kind, value, fmt, bold])
        widths = {c: info.width / 256 for c, info in sheet.colinfo_map.items()}
        sheets.append({"name": sheet.name, "cells": cells, "widths": widths})
    return sheets


def main():
    path = sys.argv[1]
    if path.lower().endswith(".xlsx"):
        result = {"sheets": read_xlsx(path)}
    else:
        result = {"sheets": read_xls(path), "compound": check_compound_file(path)}
    json.dump(result, sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main()
