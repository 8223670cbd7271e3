#!/usr/bin/env python3
"""Writes the damaged, hostile and unusual workbooks of the reader cases into the folder given as the only
argument.

The .xls files are built here from the formats themselves (the compound file and BIFF8 records), because no
writer makes most of these cases: shared strings over several CONTINUE records with a switch between 8-bit
and 16-bit characters, formulas with cached results, RK and MULRK cells, broken sector chains. The .xlsx
files are zip packages written by hand; 65,536 rows come from xlwt.
"""
import os
import struct
import sys
import zipfile

import xlwt

END, FREE, FATSECT = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD
SECTOR = 512
LONG_TEXT = "".join(chr(0x4E00 + (i * 7) % 20000) for i in range(10000))  # 10,000 Chinese characters
MIXED_TEXT = "A" * 3000 + "汉" * 3000  # compressed, then 16-bit from a new CONTINUE record


# ---- the compound file ----------------------------------------------------------------------------------

def compound(streams):
    """A version 3 compound file holding the given streams (name -> bytes) in the root storage. Streams of
    4096 bytes or more take regular sectors, smaller ones the mini stream. Returns (bytes, layout) with the
    sector chain of every stream and the file offsets of the FAT and of each directory entry."""
    regular = {n: d for n, d in streams.items() if len(d) >= 4096}
    small = {n: d for n, d in streams.items() if len(d) < 4096}
    sectors = []  # sector contents
    fat = []
    chains = {}

    def add_chain(data):
        count = max(1, (len(data) + SECTOR - 1) // SECTOR)
        first = len(sectors)
        for i in range(count):
            sectors.append(data[i * SECTOR:(i + 1) * SECTOR].ljust(SECTOR, b"\0"))
            fat.append(first + i + 1 if i + 1 < count else END)
        return list(range(first, first + count))

    entries = [("Root Entry", 5, 0, 0)]  # name, type, start, size
    for name, data in regular.items():
        chains[name] = add_chain(data)
        entries.append((name, 2, chains[name][0], len(data)))
    mini = b""
    minifat = []
    for name, data in small.items():
        start = len(mini) // 64
        count = max(1, (len(data) + 63) // 64)
        mini += data.ljust(count * 64, b"\0")
        minifat += [start + i + 1 if i + 1 < count else END for i in range(count)]
        entries.append((name, 2, start, len(data)))
    minifat_start, minifat_count = END, 0
    if small:
        minifat_sectors = add_chain(b"".join(struct.pack("<I", v) for v in minifat))
        minifat_start, minifat_count = minifat_sectors[0], len(minifat_sectors)
        root_chain = add_chain(mini)
        entries[0] = ("Root Entry", 5, root_chain[0], len(mini))
    else:
        entries[0] = ("Root Entry", 5, END, 0)

    directory = b""
    for i, (name, kind, start, size) in enumerate(entries):
        raw = name.encode("utf-16-le")
        e = raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw) + 2, kind, 1)
        child = 1 if i == 0 and len(entries) > 1 else FREE
        right = i + 1 if 0 < i < len(entries) - 1 else FREE
        e += struct.pack("<III", FREE, right, child) + b"\0" * 36 + struct.pack("<III", start, size, 0)
        directory += e
    dir_sectors = add_chain(directory)
    fat_start = len(sectors)
    fat_count = 1
    while (len(sectors) + fat_count) * 4 > fat_count * SECTOR:
        fat_count += 1
    for i in range(fat_count):
        fat.append(FATSECT)
        sectors.append(b"")
    fat += [FREE] * (fat_count * SECTOR // 4 - len(fat))
    fat_bytes = b"".join(struct.pack("<I", v) for v in fat)
    for i in range(fat_count):
        sectors[fat_start + i] = fat_bytes[i * SECTOR:(i + 1) * SECTOR]
    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
    header += struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
    header += struct.pack("<IIIIIIIII", 0, fat_count, dir_sectors[0], 0, 4096, minifat_start, minifat_count, END, 0)
    difat = [fat_start + i for i in range(fat_count)] + [FREE] * (109 - fat_count)
    header += struct.pack("<109I", *difat)
    data = bytearray(header + b"".join(sectors))
    layout = {
        "chains": chains,
        "fat_offset": (fat_start + 1) * SECTOR,
        "entry_offset": {name: (dir_sectors[0] + 1) * SECTOR + 128 * i for i, (name, _, _, _) in enumerate(entries)},
    }
    return data, layout


def set_fat(data, layout, sector, value):
    struct.pack_into("<I", data, layout["fat_offset"] + 4 * sector, value)


# ---- BIFF8 records ------------------------------------------------------------------------------------

def rec(kind, body):
    return struct.pack("<HH", kind, len(body)) + body


def bof(dt):
    return rec(0x0809, struct.pack("<HHHHII", 0x0600, dt, 0x0DBB, 0x07CC, 0, 6))


def short_string(text):
    return struct.pack("<BB", len(text), 1) + text.encode("utf-16-le")


def unicode_string(text):
    return struct.pack("<HB", len(text), 1) + text.encode("utf-16-le")


def sst(strings):
    """The SST record and its CONTINUE records, each at most 8224 bytes. Characters are written 8-bit where
    they can be; a 16-bit character after 8-bit ones, or the end of a record, starts a new record whose first
    byte says how its characters are stored, as Excel does."""
    limit = 8224
    pieces = [bytearray(struct.pack("<II", len(strings), len(strings)))]
    for text in strings:
        if limit - len(pieces[-1]) < 4:
            pieces.append(bytearray())
        i = 0
        first = True
        while first or i < len(text):
            narrow = i < len(text) and ord(text[i]) < 256
            room = limit - len(pieces[-1]) - (3 if first else 1)
            n = 0
            width = 1 if narrow else 2
            while i + n < len(text) and (n + 1) * width <= room and (ord(text[i + n]) < 256) == narrow:
                n += 1
            if first:
                pieces[-1] += struct.pack("<HB", len(text), 0 if narrow else 1)
            else:
                pieces[-1] += struct.pack("<B", 0 if narrow else 1)
            chunk = text[i:i + n]
            pieces[-1] += chunk.encode("latin-1") if narrow else chunk.encode("utf-16-le")
            i += n
            first = False
            if i < len(text):
                pieces.append(bytearray())
    out = rec(0x00FC, bytes(pieces[0]))
    for p in pieces[1:]:
        out += rec(0x003C, bytes(p))
    return out


def cell(row, col, xf):
    return struct.pack("<HHH", row, col, xf)


def rk_int(value):
    return struct.pack("<i", (value << 2) | 2)


def rk_hundredths(value):
    return struct.pack("<i", (value << 2) | 3)


def workbook_stream(sheet_records, strings=(), formats=(), xf_formats=(0,), date1904=False, extra_globals=b"",
                    version=0x0600):
    """Globals (date system, formats, cell formats, one sheet, shared strings) and the sheet's records."""
    globals_ = rec(0x0809, struct.pack("<HHHHII", version, 5, 0x0DBB, 0x07CC, 0, 6)) + extra_globals
    globals_ += rec(0x0022, struct.pack("<H", 1 if date1904 else 0))
    for fid, code in formats:
        globals_ += rec(0x041E, struct.pack("<H", fid) + unicode_string(code))
    for f in xf_formats:
        globals_ += rec(0x00E0, struct.pack("<HH", 0, f) + b"\0" * 16)
    boundsheet_at = len(globals_)
    globals_ += rec(0x0085, struct.pack("<IBB", 0, 0, 0) + short_string("数据"))
    if strings:
        globals_ += sst(list(strings))
    globals_ += rec(0x000A, b"")
    sheet = bof(0x0010) + b"".join(sheet_records) + rec(0x000A, b"")
    stream = bytearray(globals_ + sheet)
    struct.pack_into("<I", stream, boundsheet_at + 4, len(globals_))
    return bytes(stream)


def save(out, name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


def xls_cases(out):
    labels = [rec(0x00FD, cell(r, 0, 0) + struct.pack("<I", r)) for r in range(3)]
    save(out, "long_text.xls", compound({"Workbook": workbook_stream(
        labels, strings=["B" * 6000, LONG_TEXT, MIXED_TEXT])})[0])

    formula = lambda row, result: rec(0x0006, cell(row, 0, 0) + result + struct.pack("<HI", 0, 0) + b"\x03\x00\x1e\x01\x00")
    special = lambda kind, value: struct.pack("<BBBBHH", kind, 0, value, 0, 0, 0xFFFF)
    records = [
        formula(0, struct.pack("<d", 3.5)),
        formula(1, special(0, 0)), rec(0x0207, unicode_string("公式文字")),
        formula(2, special(1, 1)),
        formula(3, special(2, 0x07)),
        formula(4, special(3, 0)),
        rec(0x027E, cell(5, 0, 0) + rk_int(-42)),
        rec(0x027E, cell(5, 1, 0) + rk_hundredths(123456)),
        rec(0x00BD, struct.pack("<HH", 6, 1) + struct.pack("<H", 0) + rk_int(7) + struct.pack("<H", 0) + rk_int(8)
            + struct.pack("<H", 0) + rk_hundredths(950) + struct.pack("<H", 3)),
        rec(0x0203, cell(7, 0, 1) + struct.pack("<d", 45052)),    # 2023-05-06 in the 1900 system
        rec(0x0203, cell(7, 1, 2) + struct.pack("<d", 123456205)),  # kept as 000123456205
        rec(0x0205, cell(8, 0, 0) + struct.pack("<BB", 1, 0)),
        rec(0x0205, cell(8, 1, 0) + struct.pack("<BB", 0x2A, 1)),
        rec(0x0204, cell(9, 0, 0) + unicode_string("旧式文字")),
        rec(0x0200, b"\0" * 14),  # DIMENSIONS claiming nothing: not trusted
        bof(0x0020) + rec(0x0203, cell(20, 0, 0) + struct.pack("<d", 1)) + rec(0x000A, b""),  # a chart on the sheet
        rec(0x00E5, struct.pack("<HHHHH", 1, 10, 11, 0, 2)),  # merged A11:C12, after the chart
    ]
    stream = workbook_stream(records, formats=[(164, "yyyy-mm-dd"), (165, "000000000000")], xf_formats=(0, 164, 165))
    save(out, "cells.xls", compound({"Workbook": stream})[0])
    date1904 = workbook_stream([rec(0x0203, cell(0, 0, 1) + struct.pack("<d", 43590))],  # 2023-05-06 from 1904
                               formats=[(164, "yyyy-mm-dd")], xf_formats=(0, 164), date1904=True)
    save(out, "date1904.xls", compound({"Workbook": date1904})[0])

    # Damaged containers around a good stream of several sectors.
    good = workbook_stream(labels, strings=["x" * 3000, "y" * 3000, "z" * 3000])
    data, layout = compound({"Workbook": good})
    chain = layout["chains"]["Workbook"]
    looped = bytearray(data)
    set_fat(looped, layout, chain[3], chain[1])
    save(out, "chain_loop.xls", looped)
    self_loop = bytearray(data)
    set_fat(self_loop, layout, chain[-1], chain[-1])
    save(out, "chain_self.xls", self_loop)
    beyond = bytearray(data)
    struct.pack_into("<I", beyond, layout["entry_offset"]["Workbook"] + 116, 0x00FFFFF0)
    save(out, "entry_start_beyond.xls", beyond)
    too_big = bytearray(data)
    struct.pack_into("<I", too_big, layout["entry_offset"]["Workbook"] + 120, 0x7FFFFFF0)
    save(out, "entry_size_beyond.xls", too_big)
    save(out, "truncated.xls", data[:len(data) // 2])

    biff5 = rec(0x0809, struct.pack("<HHHH", 0x0500, 5, 0x0DBB, 0x07CC)) + rec(0x000A, b"")
    save(out, "excel95.xls", compound({"Book": biff5.ljust(4096, b"\0")})[0])
    save(out, "excel95_named_workbook.xls", compound({"Workbook": biff5.ljust(4096, b"\0")})[0])
    filepass = rec(0x002F, struct.pack("<HHH", 1, 1, 1) + b"\0" * 48)
    save(out, "encrypted.xls", compound({"Workbook": workbook_stream(labels, extra_globals=filepass)})[0])
    save(out, "encrypted_package.xlsx", compound({"EncryptionInfo": b"\x04\x00" * 100, "EncryptedPackage": b"\0" * 5000})[0])
    save(out, "word.xls", compound({"WordDocument": b"\xEC\xA5" * 3000})[0])
    missing_string = workbook_stream([rec(0x00FD, cell(0, 0, 0) + struct.pack("<I", 5))], strings=["只有一个"])
    save(out, "sst_index.xls", compound({"Workbook": missing_string})[0])

    wb = xlwt.Workbook()
    ws = wb.add_sheet("Sheet1")
    for r in range(65536):
        ws.write(r, 0, r)
    ws.write(65535, 1, "末行")
    wb.save(os.path.join(out, "rows65536.xls"))


# ---- .xlsx packages by hand ----------------------------------------------------------------------------

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
</Types>"""
WORKBOOK = """<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>"""
RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
</Relationships>"""
SHARED = """<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2"><si><t>甲</t></si><si><t>乙</t></si></sst>"""
STYLES = """<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>"""
NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'


def package(path, sheet, shared=SHARED, styles=STYLES):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", RELS)
        if shared is not None:
            z.writestr("xl/sharedStrings.xml", shared)
        if styles is not None:
            z.writestr("xl/styles.xml", styles)
        if isinstance(sheet, str):
            z.writestr("xl/worksheets/sheet1.xml", sheet)
        else:
            with z.open("xl/worksheets/sheet1.xml", "w") as f:
                sheet(f)


def worksheet(inner, cols=""):
    return '<?xml version="1.0" encoding="UTF-8"?><worksheet %s>%s<sheetData>%s</sheetData></worksheet>' % (NS, cols, inner)


def xlsx_cases(out):
    ok_row = '<row r="1"><c r="A1" t="s"><v>1</v></c></row>'
    for name, value in (("row0", "0"), ("row_negative", "-5"), ("row_huge", "2147483647"), ("row_text", "x")):
        package(os.path.join(out, name + ".xlsx"), worksheet('<row r="%s"><c t="s"><v>0</v></c></row>' % value))
    package(os.path.join(out, "col_min0.xlsx"), worksheet(ok_row, '<cols><col min="0" max="2" width="9"/></cols>'))
    package(os.path.join(out, "col_nomin.xlsx"), worksheet(ok_row, '<cols><col max="2" width="9"/></cols>'))
    package(os.path.join(out, "cell_far.xlsx"), worksheet('<row r="1"><c r="ZZZ9999999"><v>1</v></c></row>'))
    far = "".join('<row r="%d"><c r="XFD%d"><v>%d</v></c></row>' % (r, r, r) for r in range(1, 3001))
    package(os.path.join(out, "far_column.xlsx"), worksheet(far))
    rows_without_numbers = '<row><c t="s"><v>0</v></c><c t="s"><v>1</v></c></row><row><c r="C2" s="1"><v>45052</v></c></row>'
    package(os.path.join(out, "implicit.xlsx"), worksheet(rows_without_numbers))

    def big(f):
        f.write(('<?xml version="1.0" encoding="UTF-8"?><worksheet %s><sheetData>' % NS).encode())
        f.write(b'<row r="1"><c r="A1"><v>1</v></c></row>')
        pad = b" " * (1 << 20)
        for _ in range(100):
            f.write(pad)
        f.write(b"</sheetData></worksheet>")
    package(os.path.join(out, "sheet100mb.xlsx"), big)
    package(os.path.join(out, "sst_missing.xlsx"), worksheet(ok_row), shared=None)
    package(os.path.join(out, "sst_truncated.xlsx"), worksheet(ok_row), shared=SHARED[:len(SHARED) // 2])
    package(os.path.join(out, "sst_index.xlsx"), worksheet('<row r="1"><c r="A1" t="s"><v>9</v></c></row>'))
    package(os.path.join(out, "styles_truncated.xlsx"), worksheet(ok_row), styles=STYLES[:60])
    package(os.path.join(out, "style_index.xlsx"), worksheet('<row r="1"><c r="A1" s="7"><v>1</v></c></row>'))
    spellings_xlsx(out)


# Column A holds the spelling as text, column B the same spelling as a number cell's value: B must read as
# QString::toDouble reads A (a number, or the text itself when it is no number).
NUMBER_SPELLINGS = [
    "0", "-0", "7", "007", "-12.5", "0.1", "4500.50", "3.14159265358979", "0.30000000000000004",
    "9007199254740993", "123456789012345678", "1234567890123456789012", "0.0000000000000000000001",
    "1.7976931348623157", "2.5e3", "1E+20", "-1.5E-7", "1e400", "-1e400", "4.9e-324", "1e-400",
    "1.", ".5", "-", ".", "+5", " 5", "5 ", "1,000", "0x10", "inf", "-inf", "nan", "1.5.2", "--1", "1e", "abc",
    "１２", "99999999999999999999999999999999999999",
]
# Row numbers, shared-string and style indexes spelled in the ways an index is still read.
INDEX_SPELLINGS = ["1", "01", " 1", "1 ", "+1", "0001"]


def spellings_xlsx(out):
    rows = "".join('<row r="%d"><c r="A%d" t="inlineStr"><is><t>%s</t></is></c><c r="B%d"><v>%s</v></c></row>'
                   % (i, i, s, i, s) for i, s in enumerate(NUMBER_SPELLINGS, 1))
    package(os.path.join(out, "number_spellings.xlsx"), worksheet(rows))
    rows = "".join('<row r="%s"><c r="A%d" t="inlineStr"><is><t>%s</t></is></c><c r="B%d" t="s"><v>%s</v></c>'
                   '<c r="C%d" s="%s"><v>45052</v></c></row>'
                   % (s.replace("1", str(i)), i, s, i, s, i, s)
                   for i, s in enumerate(INDEX_SPELLINGS, 1))
    package(os.path.join(out, "index_spellings.xlsx"), worksheet(rows))


def main():
    out = sys.argv[1]
    xls_cases(out)
    xlsx_cases(out)


if __name__ == "__main__":
    main()
