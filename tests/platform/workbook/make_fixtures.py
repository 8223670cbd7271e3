#!/usr/bin/env python3
"""Writes the hand-made workbooks the workbook tests read, into the folder given as the only argument.

.xlsx files come from openpyxl, .xls files from xlwt, and two packages are written by hand with zipfile
(inline strings, and the 1904 date system with a hand-written styles part), so none of them depends on
the code under test.
"""
import datetime
import os
import sys
import zipfile

import openpyxl
import xlwt
from openpyxl.styles import PatternFill
from openpyxl.utils.datetime import CALENDAR_MAC_1904

ID_TEXT = "11010119900307123X"
ID_DIGITS = 110101199003071234
HEADER = ["姓名", "身份证号(文本)", "身份证号(数字)", "填表日期", "工资", "账号", "时间"]
PEOPLE = [
    ("张三", ID_TEXT, ID_DIGITS, datetime.date(2023, 5, 6), 4500.5, "000123456205",
     datetime.datetime(2023, 5, 6, 14, 30, 15)),
    ("欧阳·娜娜", "440301198511110022", 440301198511110022, datetime.date(1999, 12, 31), 12000, "209012345678",
     datetime.datetime(2000, 1, 1, 0, 0, 0)),
]
BLANK_TAIL = 3  # formatted but empty rows after the data


def people_xlsx(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "人员"
    ws.append(HEADER)
    for name, id_text, id_num, day, pay, account, moment in PEOPLE:
        ws.append([name, id_text, id_num, day, pay, account, moment])
    r = len(PEOPLE) + 1
    for row in range(2, r + 1):
        ws.cell(row=row, column=4).number_format = "yyyy-mm-dd"
        ws.cell(row=row, column=7).number_format = "yyyy-mm-dd hh:mm:ss"
    # A number kept with its leading zeros by its format, and one in the Chinese date format.
    ws.cell(row=2, column=8, value=123456205).number_format = "000000000000"
    ws.cell(row=3, column=8, value=datetime.date(2024, 2, 29)).number_format = 'yyyy"年"m"月"d"日"'
    fill = PatternFill("solid", fgColor="FFFF00")
    for row in range(r + 1, r + 1 + BLANK_TAIL):
        for col in range(1, 8):
            ws.cell(row=row, column=col).fill = fill
    ws.column_dimensions["A"].width = 20
    ws.merge_cells("I1:J2")
    wb.create_sheet("第二页")["A1"] = "not read"
    wb.save(path)


def people_xls(path):
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("人员")
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    time_style = xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm:ss")
    fill = xlwt.easyxf("pattern: pattern solid, fore_colour yellow")
    for c, title in enumerate(HEADER):
        ws.write(0, c, title)
    for i, (name, id_text, id_num, day, pay, account, moment) in enumerate(PEOPLE, start=1):
        ws.write(i, 0, name)
        ws.write(i, 1, id_text)
        ws.write(i, 2, id_num)
        ws.write(i, 3, day, date_style)
        ws.write(i, 4, pay)
        ws.write(i, 5, account)
        ws.write(i, 6, moment, time_style)
    for row in range(len(PEOPLE) + 1, len(PEOPLE) + 1 + BLANK_TAIL):
        for col in range(7):
            ws.write(row, col, None, fill)
    # As in people.xlsx: leading zeros by format, a Chinese date format, a width and a merge.
    ws.write(1, 7, 123456205, xlwt.easyxf(num_format_str="000000000000"))
    ws.write(2, 7, datetime.date(2024, 2, 29), xlwt.easyxf(num_format_str='yyyy"年"m"月"d"日"'))
    ws.col(0).width = 20 * 256
    ws.write_merge(0, 1, 8, 9, "合并")
    wb.add_sheet("第二页").write(0, 0, "not read")
    wb.save(path)


def small_xls(path):
    """A workbook stream under 4096 bytes kept in the compound file's mini stream, as some writers do (Excel
    and xlwt pad the stream instead). The records come from xlwt; the container is written here by hand."""
    import struct
    import xlrd.compdoc
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("小")
    ws.write(0, 0, 123456205, xlwt.easyxf(num_format_str="000000000000"))
    ws.write(0, 1, "账号")
    tmp = path + ".tmp"
    wb.save(tmp)
    stream = xlrd.compdoc.CompDoc(open(tmp, "rb").read(), logfile=open(os.devnull, "w")).get_named_stream("Workbook")
    os.remove(tmp)
    end = 0
    while end + 4 <= len(stream):  # up to the sheet's EOF, without the padding
        rtype, size = struct.unpack_from("<HH", stream, end)
        if rtype == 0 and size == 0:
            break
        end += 4 + size
    stream = stream[:end]
    assert len(stream) < 4096
    minis = (len(stream) + 63) // 64
    container = stream + b"\0" * (minis * 64 - len(stream))
    sectors = (len(container) + 511) // 512
    container += b"\0" * (sectors * 512 - len(container))
    end_, free, fat_sect = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD
    # Sectors: 0 FAT, 1 directory, 2 mini FAT, 3... the mini stream's container.
    fat = [fat_sect, end_, end_] + [4 + i if i + 1 < sectors else end_ for i in range(sectors)]
    fat += [free] * (128 - len(fat))
    minifat = [i + 1 if i + 1 < minis else end_ for i in range(minis)] + [free] * (128 - minis)

    def entry(name, kind, child, start, size):
        raw = name.encode("utf-16-le")
        e = raw + b"\0" * (64 - len(raw))
        e += struct.pack("<HBB", len(raw) + 2 if name else 0, kind, 1)
        e += struct.pack("<III", free, free, child) + b"\0" * 36 + struct.pack("<III", start, size, 0)
        return e

    directory = entry("Root Entry", 5, 1, 3, minis * 64) + entry("Workbook", 2, free, 0, len(stream))
    directory += entry("", 0, free, 0, 0) * 2
    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
    header += struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
    header += struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, 2, 1, end_, 0)
    header += struct.pack("<109I", 0, *([free] * 108))
    with open(path, "wb") as f:
        f.write(header + struct.pack("<128I", *fat) + directory + struct.pack("<128I", *minifat) + container)


def rows_xlsx(path, n):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.append(["序号", "姓名"])
    for i in range(1, n + 1):
        ws.append([i, "职工%d" % i])
    wb.save(path)


def rows_xls(path, n):
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Sheet1")
    ws.write(0, 0, "序号")
    ws.write(0, 1, "姓名")
    for i in range(1, n + 1):
        ws.write(i, 0, i)
        ws.write(i, 1, "职工%d" % i)
    wb.save(path)


def date1904_xlsx(path):
    wb = openpyxl.Workbook()
    wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws["A1"] = datetime.date(2023, 5, 6)
    ws["A1"].number_format = "yyyy-mm-dd"
    ws["B1"] = 42
    wb.save(path)


# A package written from the format by hand: inline strings, a shared string with a phonetic run, a cell
# without an "r" attribute, a built-in date format id (14) and a relationship target given absolutely.
HAND_SHEET = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<cols><col min="2" max="3" width="15.5" customWidth="1"/></cols>
<sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>内联文字</t></is></c><c r="B1" t="s"><v>0</v></c><c t="inlineStr"><is><r><t>分</t></r><r><t>段</t></r></is></c></row>
<row r="3"><c r="A3" s="1"><v>45052</v></c><c r="B3" t="b"><v>1</v></c><c r="C3"><v>1.5E+17</v></c></row>
</sheetData>
<mergeCells count="1"><mergeCell ref="A5:C6"/></mergeCells>
</worksheet>"""

HAND_FILES = {
    "[Content_Types].xml": """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/data/first.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
</Types>""",
    "_rels/.rels": """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>""",
    "xl/workbook.xml": """<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="手工" sheetId="1" r:id="rId7"/></sheets>
</workbook>""",
    "xl/_rels/workbook.xml.rels": """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/data/first.xml"/>
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>""",
    "xl/sharedStrings.xml": """<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" uniqueCount="1">
<si><t>汉字</t><rPh sb="0" eb="2"><t>かんじ</t></rPh></si>
</sst>""",
    "xl/styles.xml": """<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/></cellXfs>
</styleSheet>""",
    "xl/data/first.xml": HAND_SHEET,
}


def hand_xlsx(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in HAND_FILES.items():
            z.writestr(name, text)


# A base-adjustment export as the work list writes it: column A empty in the data rows, nine titles,
# footer rows with "总数：" (one row) or "总人数：" (the last of three rows) in column B.
EXPORT_TITLES = ["部门号", "工号", "职工账号", "姓名", "调整前月缴存额", "账户状态", "身份证号", "工资", "调整后月缴存额"]
EXPORT_ROWS = [
    ["", "G001", "000123456205", "张三", 300, "正常", "11010119900307123X", 5000, 1200],
    ["", "G002", "000123457205", "李四", 280, "正常", "440301198511110022", 4800, 1152],
]


def export_rows(footer):
    rows = [EXPORT_TITLES] + EXPORT_ROWS
    if footer == "总数：":
        rows.append(["", "总数：", 2, "", 580, "", "", 9800, 2352])
    else:
        rows.append(["", "正常人数：", 2, "", "", "", "", "", ""])
        rows.append(["", "异常人数：", 0, "", "", "", "", "", ""])
        rows.append(["", "总人数：", 2, "", 580, "", "", 9800, 2352])
    rows.append(["", "", "", "", "", "", "", "", "备注在表尾之后"])
    return rows


def export_xlsx(path, footer):
    wb = openpyxl.Workbook()
    ws = wb.active
    for row in export_rows(footer):
        ws.append([None if v == "" else v for v in row])
    wb.save(path)


def export_xls(path, footer):
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Sheet1")
    for r, row in enumerate(export_rows(footer)):
        for c, v in enumerate(row):
            if v != "":
                ws.write(r, c, v)
    wb.save(path)


def main():
    out = sys.argv[1]
    people_xlsx(os.path.join(out, "people.xlsx"))
    people_xls(os.path.join(out, "people.xls"))
    for n in (1000, 1001):
        rows_xlsx(os.path.join(out, "rows%d.xlsx" % n), n)
        rows_xls(os.path.join(out, "rows%d.xls" % n), n)
    date1904_xlsx(os.path.join(out, "date1904.xlsx"))
    small_xls(os.path.join(out, "small.xls"))
    hand_xlsx(os.path.join(out, "hand.xlsx"))
    for tag, footer in (("total", "总数："), ("people", "总人数：")):
        export_xlsx(os.path.join(out, "export_%s.xlsx" % tag), footer)
        export_xls(os.path.join(out, "export_%s.xls" % tag), footer)


if __name__ == "__main__":
    main()
