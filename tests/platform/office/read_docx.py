#!/usr/bin/env python3
"""Reads a .docx with python-docx and prints JSON: the paragraphs' texts, each table as rows of cell texts
(one entry per cell element, as Word numbers them), the font sizes of those cells' runs, and how many
paragraphs start a new page."""
import json
import sys

import docx
from docx.oxml.ns import qn


def cell_text(tc):
    return "".join(t.text or "" for t in tc.iter(qn("w:t")))


def cell_sizes(tc):
    sizes = []
    for sz in tc.iter(qn("w:sz")):
        sizes.append(int(sz.get(qn("w:val"))) / 2.0)
    return sizes


def main():
    d = docx.Document(sys.argv[1])
    out = {
        "paragraphs": [p.text for p in d.paragraphs],
        "tables": [[[cell_text(tc) for tc in tr.tc_lst] for tr in t._tbl.tr_lst] for t in d.tables],
        "sizes": [[[cell_sizes(tc) for tc in tr.tc_lst] for tr in t._tbl.tr_lst] for t in d.tables],
        "pageBreaks": sum(1 for p in d.paragraphs if p.paragraph_format.page_break_before),
    }
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
