#!/usr/bin/env python3
"""Walks the records of an Excel 97 workbook stream and checks the rules that readers rely on but that
xlrd forgives: no record longer than 8224 bytes, no string header cut by a CONTINUE record, a CONTINUE
that goes on inside a string starts with its character-size byte, EXTSST buckets that point at the
strings they name, and MERGEDCELLS records of at most 1026 ranges. Prints JSON: "problems" (empty when
all is well), "strings" (the shared strings as decoded here), "continues", "merges" (ranges as
[r1, r2, c1, c2]), "mergeRecords", "colinfo" (first and last column of each COLINFO) and "rows" (the
highest row of a ROW record)."""
import json
import struct
import sys

import xlrd.compdoc

SST, CONTINUE, EXTSST, MERGEDCELLS, COLINFO, ROW = 0x00FC, 0x003C, 0x00FF, 0x00E5, 0x007D, 0x0208


def records(stream):
    pos = 0
    while pos + 4 <= len(stream):
        rtype, size = struct.unpack_from("<HH", stream, pos)
        if rtype == 0 and size == 0:
            break  # padding after the last EOF
        yield pos, rtype, stream[pos + 4:pos + 4 + size]
        pos += 4 + size


class SstReader:
    """Reads the SST payload piece by piece, across CONTINUE records, knowing where each piece lives."""

    def __init__(self, pieces, problems):
        self.pieces = pieces  # (stream position of the record, payload)
        self.i = 0
        self.off = 0
        self.problems = problems

    def here(self):
        pos, _ = self.pieces[self.i]
        return pos + 4 + self.off, 4 + self.off

    def left(self):
        return len(self.pieces[self.i][1]) - self.off

    def next_piece(self):
        self.i += 1
        self.off = 0

    def take(self, n, what):
        if self.left() < n:
            self.problems.append("%s cut by a record boundary" % what)
            raise ValueError(what)
        data = self.pieces[self.i][1][self.off:self.off + n]
        self.off += n
        return data

    def string(self):
        if self.left() == 0:
            self.next_piece()
        start = self.here()
        count, flags = struct.unpack("<HB", self.take(3, "string header"))
        rich = struct.unpack("<H", self.take(2, "rich count"))[0] if flags & 0x08 else 0
        ext = struct.unpack("<I", self.take(4, "ext size"))[0] if flags & 0x04 else 0
        chars, got = [], 0
        wide = flags & 0x01
        while got < count:
            if self.left() == 0:
                self.next_piece()
                wide = self.take(1, "continued flag")[0]
                if wide not in (0, 1):
                    self.problems.append("continued string starts with flag %d" % wide)
            size = 2 if wide else 1
            n = min(count - got, self.left() // size)
            if n == 0:
                self.problems.append("a character cut by a record boundary")
                raise ValueError("char")
            raw = self.take(n * size, "characters")
            chars.append(raw.decode("utf-16-le") if wide else raw.decode("latin-1"))
            got += n
        self.take(rich * 4, "rich runs")
        self.take(ext, "ext data")
        return "".join(chars), start


def main():
    data = open(sys.argv[1], "rb").read()
    stream = xlrd.compdoc.CompDoc(data, logfile=open("/dev/null", "w")).get_named_stream("Workbook")
    problems, pieces, merges = [], [], []
    extsst = None
    merge_records = 0
    colinfo = []
    max_row = -1
    last = None
    for pos, rtype, payload in records(stream):
        if len(payload) > 8224:
            problems.append("record 0x%04X of %d bytes" % (rtype, len(payload)))
        if rtype == SST or (rtype == CONTINUE and last == SST):
            pieces.append((pos, payload))
            last = SST
            continue
        last = rtype
        if rtype == EXTSST:
            extsst = payload
        elif rtype == MERGEDCELLS:
            merge_records += 1
            (n,) = struct.unpack_from("<H", payload)
            if n > 1026 or len(payload) != 2 + 8 * n:
                problems.append("MERGEDCELLS of %d ranges in %d bytes" % (n, len(payload)))
            merges += [list(struct.unpack_from("<HHHH", payload, 2 + 8 * k)) for k in range(n)]
        elif rtype == COLINFO:
            colinfo.append(list(struct.unpack_from("<HH", payload)))
        elif rtype == ROW:
            max_row = max(max_row, struct.unpack_from("<H", payload)[0])

    strings, starts = [], []
    if pieces:
        total, unique = struct.unpack_from("<II", pieces[0][1])
        reader = SstReader(pieces, problems)
        reader.off = 8
        try:
            for _ in range(unique):
                s, start = reader.string()
                strings.append(s)
                starts.append(start)
        except ValueError:
            pass
    if extsst is not None and strings:
        (per_bucket,) = struct.unpack_from("<H", extsst)
        buckets = (len(extsst) - 2) // 8
        for b in range(buckets):
            ib, cb = struct.unpack_from("<IH", extsst, 2 + 8 * b)
            k = b * per_bucket
            if k < len(starts) and (ib, cb) != starts[k]:
                problems.append("EXTSST bucket %d points at %s, string %d is at %s" % (b, (ib, cb), k, starts[k]))
    json.dump({"problems": problems, "strings": strings, "continues": max(0, len(pieces) - 1),
               "merges": merges, "mergeRecords": merge_records, "colinfo": colinfo, "rows": max_row},
              sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
