#!/usr/bin/env python3
"""Compares the first sheets of two .xlsx packages as stored: the styles and workbook parts byte for byte,
the sheet's dimension and columns, and each cell's reference, style index, type and value, with shared
strings resolved and inline strings read as the same texts. Prints the differences; exit 1 when any.

Usage: same_cells.py A.xlsx B.xlsx
"""
import sys
import xml.etree.ElementTree as ET
import zipfile

NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def text_of(node):
    return "".join(t.text or "" for t in node.iter(NS + "t"))


def stored(path):
    z = zipfile.ZipFile(path)
    strings = []
    if "xl/sharedStrings.xml" in z.namelist():
        strings = [text_of(si) for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall(NS + "si")]
    root = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
    cells = []
    for c in root.iter(NS + "c"):
        kind = c.get("t", "n")
        if kind == "s":
            kind, value = "str", strings[int(c.find(NS + "v").text)]
        elif kind == "inlineStr":
            kind, value = "str", text_of(c.find(NS + "is"))
        else:
            v = c.find(NS + "v")
            value = v.text if v is not None else None
        cells.append((c.get("r"), c.get("s", "0"), kind, value))
    return {
        "styles": z.read("xl/styles.xml"),
        "workbook": z.read("xl/workbook.xml"),
        "dimension": root.find(NS + "dimension").get("ref"),
        "cols": [sorted(col.attrib.items()) for col in root.iter(NS + "col")],
        "cells": cells,
    }


def main():
    a, b = stored(sys.argv[1]), stored(sys.argv[2])
    differ = False
    for key in ("styles", "workbook", "dimension", "cols"):
        if a[key] != b[key]:
            differ = True
            print("%s: %r != %r" % (key, a[key], b[key]))
    if len(a["cells"]) != len(b["cells"]):
        differ = True
        print("cells: %d != %d" % (len(a["cells"]), len(b["cells"])))
    for x, y in zip(a["cells"], b["cells"]):
        if x != y:
            differ = True
            print("cell: %r != %r" % (x, y))
    sys.exit(1 if differ else 0)


if __name__ == "__main__":
    main()
