#!/usr/bin/env python3
"""Writes two damaged Word templates into the folder given as the only argument, patching zip fields by hand:
save_fails.docx, whose document part is whole but whose second part claims more packed bytes than the
file holds (so the template opens and writing the filled copy fails), and huge_declared.docx, whose document part claims to
unpack to almost 2 GB."""
import os
import struct
import sys
import zipfile

DOCUMENT = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
            '<w:p><w:r><w:t>[name]</w:t></w:r></w:p></w:body></w:document>')


def template(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("word/document.xml", DOCUMENT)
        z.writestr("word/styles.xml", "<w:styles/>" * 50)
    return bytearray(open(path, "rb").read())


def main():
    out = sys.argv[1]
    path = os.path.join(out, "save_fails.docx")
    data = template(path)
    central = data.index(b"PK\x01\x02", data.index(b"PK\x01\x02") + 4)  # the second part's directory entry
    struct.pack_into("<I", data, central + 20, 0x100000)
    open(path, "wb").write(data)

    path = os.path.join(out, "huge_declared.docx")
    data = template(path)
    central = data.index(b"PK\x01\x02")  # the document part's central directory entry
    struct.pack_into("<I", data, central + 24, 0x7FFFFFF0)
    open(path, "wb").write(data)


if __name__ == "__main__":
    main()
