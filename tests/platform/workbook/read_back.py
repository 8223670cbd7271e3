#!/usr/bin/env python3
"""Reads the first sheet of a workbook with an independent library and prints it as JSON.

.xlsx/.xlsm through openpyxl, .xls through xlrd. Output: {"sheets": n, "cells": {"A1": [kind, value]},
"widths": {"A": characters}, "merges": ["A1:B2"], "fills": {"A1": "RRGGBB"}, "align": {"A1": [h, v]},
"formats": {"A1": code}}; kind is "text", "number", "date" or "bool", dates as ISO text.
"""
import datetime
import json
import sys


def col_letter(c):
    s = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


def iso(v):
    if isinstance(v, datetime.datetime):
        if v.time() == datetime.time(0, 0):
            return v.date().isoformat()
        return v.isoformat(sep=" ")
    if isinstance(v, datetime.date):
        return v.isoformat()
    return v.isoformat() if isinstance(v, datetime.time) else v


def read_xlsx(path):
    import openpyxl
    wb = openpyxl.load_workbook(path)
    ws = wb.worksheets[0]
    out = {"sheets": len(wb.worksheets), "cells": {}, "widths": {}, "merges": [], "fills": {}, "align": {},
           "formats": {}}
    for row in ws.iter_rows():
        for cell in row:
            ref = cell.coordinate
            if cell.value is not None:
                if cell.is_date:
                    out["cells"][ref] = ["date", iso(cell.value)]
                elif isinstance(cell.value, bool):
                    out["cells"][ref] = ["bool", cell.value]
                elif isinstance(cell.value, (int, float)):
                    out["cells"][ref] = ["number", cell.value]
                else:
                    out["cells"][ref] = ["text", str(cell.value)]
                out["formats"][ref] = cell.number_format
            if cell.fill is not None and cell.fill.fill_type == "solid":
                out["fills"][ref] = str(cell.fill.fgColor.rgb)[-6:]
            if cell.alignment is not None and (cell.alignment.horizontal or cell.alignment.vertical):
                out["align"][ref] = [cell.alignment.horizontal, cell.alignment.vertical]
    for letter, dim in ws.column_dimensions.items():
        if dim.width:
            for c in range(dim.min or 0, (dim.max or 0) + 1):
                if c > 0:
                    out["widths"][col_letter(c - 1)] = dim.width
            out["widths"].setdefault(letter, dim.width)
    out["merges"] = sorted(str(r) for r in ws.merged_cells.ranges)
    return out


XLRD_H = {0: None, 1: "left", 2: "center", 3: "right", 4: "fill", 5: "justify", 6: "centerContinuous",
          7: "distributed"}
XLRD_V = {0: "top", 1: "center", 2: None, 3: "justify", 4: "distributed"}


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sh = book.sheet_by_index(0)
    out = {"sheets": book.nsheets, "cells": {}, "widths": {}, "merges": [], "fills": {}, "align": {},
           "formats": {}}
    for r in range(sh.nrows):
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            ref = col_letter(c) + str(r + 1)
            if cell.ctype == xlrd.XL_CELL_TEXT:
                out["cells"][ref] = ["text", cell.value]
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                out["cells"][ref] = ["number", int(cell.value) if cell.value == int(cell.value) else cell.value]
            elif cell.ctype == xlrd.XL_CELL_DATE:
                out["cells"][ref] = ["date", iso(xlrd.xldate.xldate_as_datetime(cell.value, book.datemode))]
            elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                out["cells"][ref] = ["bool", bool(cell.value)]
            xf = book.xf_list[cell.xf_index]
            if cell.ctype != xlrd.XL_CELL_EMPTY:
                out["formats"][ref] = book.format_map[xf.format_key].format_str
            if xf.background.fill_pattern == 1:
                rgb = book.colour_map.get(xf.background.pattern_colour_index)
                if rgb:
                    out["fills"][ref] = "%02X%02X%02X" % rgb
            h = XLRD_H.get(xf.alignment.hor_align)
            v = XLRD_V.get(xf.alignment.vert_align)
            if h or v:
                out["align"][ref] = [h, v]
    for c, info in sh.colinfo_map.items():
        out["widths"][col_letter(c)] = info.width / 256.0
    out["merges"] = sorted("%s%d:%s%d" % (col_letter(clo), rlo + 1, col_letter(chi - 1), rhi)
                           for rlo, rhi, clo, chi in sh.merged_cells)
    return out


def main():
    path = sys.argv[1]
    data = read_xls(path) if path.lower().endswith((".xls", ".xlm")) else read_xlsx(path)
    json.dump(data, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
