// The Excel 97 (BIFF8) workbook stream of one sheet: fonts, number formats, cell formats (alignment, wrap,
// borders, fill), the shared string table with its CONTINUE records, column widths, row heights, cells and
// merges.

#include "Workbook.h"
#include "WorkbookIo.h"

#include <QHash>
#include <QtEndian>

#include <cstring>

namespace zkw::workbook::io {

namespace {

// Largest record body in BIFF8; longer data has to go on in CONTINUE records, which appendSst does
// for the strings.
constexpr int kMaxRecordData = 8224;

enum Rec : quint16 {
    BOF = 0x0809, EOF_ = 0x000A, CODEPAGE = 0x0042, WINDOW1 = 0x003D, DATEMODE = 0x0022, FONT = 0x0031,
    FORMAT = 0x041E, XF = 0x00E0, STYLE = 0x0293, BOUNDSHEET = 0x0085, SST = 0x00FC, CONTINUE = 0x003C,
    EXTSST = 0x00FF, DEFCOLWIDTH = 0x0055, COLINFO = 0x007D, DIMENSIONS = 0x0200, ROW = 0x0208,
    LABELSST = 0x00FD, NUMBER = 0x0203, BLANK = 0x0201, BOOLERR = 0x0205, WINDOW2 = 0x023E,
    MERGEDCELLS = 0x00E5,
};

// Collects one record body; numbers go in little-endian, as the format wants on any machine.
class Bytes {
public:
    QByteArray data;
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        data.append(b, 8);
    }
};

// Writes the four-byte header (type, body length), then the body. Nothing is split here, so the
// caller keeps the body within kMaxRecordData; the assertion checks this in debug builds.
void record(QByteArray& out, quint16 type, const QByteArray& payload)
{
    Q_ASSERT(payload.size() <= kMaxRecordData);
    Bytes h;
    h.u16(type);
    h.u16(quint16(payload.size()));
    out += h.data;
    out += payload;
}

bool fitsLatin1(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Characters of a string, one byte each when all fit in Latin-1, else UTF-16LE; the flag byte to match.
QByteArray stringChars(const QString& s, bool compressed)
{
    QByteArray out;
    out.reserve(s.size() * (compressed ? 1 : 2));
    for (const QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        if (!compressed)
            out.append(char(c.unicode() >> 8));
    }
    return out;
}

// A string with its character count in one byte (short) or two, then the character-size flag.
void unicodeString(Bytes& b, const QString& s, bool shortCount)
{
    // Cut before the size test, so a wide character past the cut does not force two-byte storage;
    // 255 is the most a one-byte count holds.
    const QString t = s.left(shortCount ? 255 : 32767);
    const bool compressed = fitsLatin1(t);
    if (shortCount)
        b.u8(quint8(t.size()));
    else
        b.u16(quint16(t.size()));
    b.u8(compressed ? 0 : 1);
    b.data += stringChars(t, compressed);
}

// kind 0x0005 = workbook globals, 0x0010 = worksheet.
QByteArray bof(quint16 kind)
{
    Bytes b;
    b.u16(0x0600);
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(6);
    return b.data;
}

// Returns the palette colour with the smallest squared RGB distance; on a tie the earlier entry
// stays. Palette entry 0 has colour index 8 in the file, so entry 2 returns 10.
int nearestPaletteIndex(quint32 rgb)
{
    const auto& palette = biffDefaultPalette();
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const long dr = long((palette[i] >> 16) & 0xFF) - long((rgb >> 16) & 0xFF);
        const long dg = long((palette[i] >> 8) & 0xFF) - long((rgb >> 8) & 0xFF);
        const long db = long(palette[i] & 0xFF) - long(rgb & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best + 8;
}

// -1 tells formatIndex to give the code a number of its own. No code at all means General.
int builtinFormatIndex(const QString& code)
{
    static const QHash<QString, int> builtins = {
        {QString(), 0}, {QStringLiteral("General"), 0}, {QStringLiteral("0"), 1}, {QStringLiteral("0.00"), 2},
        {QStringLiteral("#,##0"), 3}, {QStringLiteral("#,##0.00"), 4}, {QStringLiteral("0%"), 9},
        {QStringLiteral("0.00%"), 10}, {QStringLiteral("@"), 49},
    };
    return builtins.value(code, -1);
}

// Writes the first part of the stream, valid for the whole workbook. collectStyles must run before
// build, which writes the collected fonts, formats and XFs, and the numbers handed out while
// collecting depend on how many fixed records build puts before them.
class GlobalsBuilder {
public:
    explicit GlobalsBuilder(const Sheet& sheet) : sheet_(sheet) {}

    // XF index of each model style; fonts and formats collected on the way.
    void collectStyles()
    {
        for (const CellStyle& s : sheet_.styles()) {
            const int font = fontIndex(s);
            const int format = formatIndex(s.numberFormat);
            xfs_.append(xfRecord(s, font, format));
        }
    }

    // build writes 15 style XFs first, so cell formats start at 15: style 0 is XF 15 and style 3
    // is XF 18. This needs one xfs_ entry per model style, in order.
    int xfOfStyle(int style) const { return style == 0 ? 15 : 15 + style; }

    // strings are the distinct texts, totalRefs the number of cells using them. sheetOffsetField
    // returns where the sheet's start position must be filled in later.
    QByteArray build(const QStringList& strings, quint32 totalRefs, qsizetype* sheetOffsetField)
    {
        QByteArray out;
        record(out, BOF, bof(0x0005));
        record(out, CODEPAGE, u16(1200));
        record(out, WINDOW1, window1());
        record(out, DATEMODE, u16(0));
        // Fonts 0 to 3; index 4 is skipped by the format, so the first font of fonts_ is number 5,
        // as fontIndex returns.
        for (int i = 0; i < 4; ++i)
            record(out, FONT, fontRecord(false, 0));
        for (const auto& f : fonts_)
            record(out, FONT, fontRecord(f.first, f.second));
        for (int i = 0; i < formats_.size(); ++i) {
            Bytes b;
            b.u16(quint16(164 + i));
            unicodeString(b, formats_.at(i), false);
            record(out, FORMAT, b.data);
        }
        for (int i = 0; i < 15; ++i)
            record(out, XF, styleXf(i));
        for (const QByteArray& xf : xfs_)
            record(out, XF, xf);
        record(out, STYLE, QByteArray("\x00\x80\x00\xFF", 4)); // built-in "Normal" on XF 0
        {
            // The sheet's offset comes first in the body, so its position is the record start plus
            // the 4 header bytes.
            Bytes b;
            *sheetOffsetField = out.size() + 4;
            // Placeholder; biffWorkbookStream writes the real offset once the length of the
            // globals is known.
            b.u32(0);
            b.u8(0);
            b.u8(0);
            unicodeString(b, storedSheetName(sheet_), true);
            record(out, BOUNDSHEET, b.data);
        }
        appendSst(out, strings, totalRefs);
        record(out, EOF_, {});
        return out;
    }

private:
    static QByteArray u16(quint16 v)
    {
        Bytes b;
        b.u16(v);
        return b.data;
    }

    static QByteArray window1()
    {
        Bytes b;
        b.u16(0);
        b.u16(0);
        b.u16(0x3A98);
        b.u16(0x2328);
        b.u16(0x0038);
        b.u16(0);
        b.u16(0);
        b.u16(1);
        b.u16(0x0258);
        return b.data;
    }

    static QByteArray fontRecord(bool bold, int points)
    {
        Bytes b;
        // Height is in twentieths of a point: 11 points, the default for 0, is 220.
        b.u16(quint16((points > 0 ? points : 11) * 20));
        b.u16(0);
        b.u16(0x7FFF);
        b.u16(bold ? 700 : 400);
        b.u16(0);
        b.u8(0);
        b.u8(0);
        b.u8(0x86); // GB2312 character set
        b.u8(0);
        unicodeString(b, QStringLiteral("宋体"), true);
        return b.data;
    }

    static QByteArray styleXf(int index)
    {
        Bytes b;
        b.u16(0);
        b.u16(0);
        b.u16(0xFFF5); // locked, style XF, no parent
        b.u8(0x20);    // general, bottom
        b.u8(0);
        b.u8(0);
        b.u8(index == 0 ? 0 : 0xF4);
        b.u32(0);
        b.u32(0);
        b.u16(0x20C0);
        return b.data;
    }

    // Equal bold and size pairs share one font. The first pair gets 5, the next new one 6; a plain
    // style uses font 0.
    int fontIndex(const CellStyle& s)
    {
        if (!s.bold && s.fontSize == 0)
            return 0;
        const auto key = std::make_pair(s.bold, s.fontSize);
        qsizetype i = fonts_.indexOf(key);
        if (i < 0) {
            fonts_.append(key);
            i = fonts_.size() - 1;
        }
        return 5 + int(i); // font index 4 does not exist in this format
    }

    int formatIndex(const QString& code)
    {
        const int builtin = builtinFormatIndex(code);
        if (builtin >= 0)
            return builtin;
        qsizetype i = formats_.indexOf(code);
        if (i < 0) {
            formats_.append(code);
            i = formats_.size() - 1;
        }
        return 164 + int(i);
    }

    static QByteArray xfRecord(const CellStyle& s, int font, int format)
    {
        Bytes b;
        b.u16(quint16(font));
        b.u16(quint16(format));
        b.u16(0x0001); // locked, cell XF, parent style XF 0
        // Horizontal alignment in the low bits, wrap in bit 3, vertical alignment from bit 4; the
        // enum values go in as they are, so they must equal the format's codes. Horizontal 2 with
        // wrap and vertical 1 gives 0x1A.
        b.u8(quint8(quint8(s.hAlign) | (s.wrap ? 0x08 : 0) | (quint8(s.vAlign) << 4)));
        b.u8(0);
        b.u8(0);
        b.u8(s == CellStyle{} ? 0 : 0xFC);
        quint32 border1 = 0, border2 = 0;
        if (s.border) {
            // Thin lines: 4 bits for each of the four sides, then the left and right colours at
            // bits 16 and 23. border2 takes the top and bottom colours; 8 is the first palette
            // colour.
            border1 = 0x1111u | (8u << 16) | (8u << 23);
            border2 = 8u | (8u << 7);
        }
        // Two 7-bit colours, pattern foreground low and background above it; 0x20C0 is 0x40 and
        // 0x41, the system colours.
        quint16 colours = 0x20C0;
        if (s.fill) {
            border2 |= 1u << 26; // solid pattern
            colours = quint16(nearestPaletteIndex(*s.fill) | (0x40 << 7));
        }
        b.u32(border1);
        b.u32(border2);
        b.u16(colours);
        return b.data;
    }

    // The shared strings; a string that does not fit the record goes on in a CONTINUE record, whose first
    // byte repeats the string's character-size flag.
    void appendSst(QByteArray& out, const QStringList& strings, quint32 totalRefs)
    {
        // At most 128 buckets, so EXTSST stays at 1026 bytes or less: 1000 strings give 8 per
        // bucket and 125 buckets, 2560 give 21 and 122.
        const int perBucket = std::max(8, int(strings.size() / 128) + 1);
        QList<std::pair<quint32, quint16>> buckets;
        Bytes payload;
        payload.u32(totalRefs);
        payload.u32(quint32(strings.size()));
        quint16 type = SST;
        auto flush = [&]() {
            record(out, type, payload.data);
            payload.data.clear();
            type = CONTINUE;
        };
        for (int i = 0; i < strings.size(); ++i) {
            const QString s = strings.at(i).left(32767);
            const bool compressed = fitsLatin1(s);
            const int charSize = compressed ? 1 : 2;
            // The 3 bytes of length and flag must stay together with at least one character. At
            // 8221 bytes a string of one-byte characters would need 8225, so it starts a new
            // record; an empty one still fits.
            if (payload.data.size() + 3 + (s.isEmpty() ? 0 : charSize) > kMaxRecordData)
                flush();
            if (i % perBucket == 0) {
                // Taken after the possible flush, so it refers to the record that holds the
                // string. out ends where that record will start, and 4 is its header: the first
                // string sits at 4 + 8 = 12.
                const quint16 inRecord = quint16(4 + payload.data.size());
                buckets.append({quint32(out.size() + inRecord), inRecord});
            }
            payload.u16(quint16(s.size()));
            payload.u8(compressed ? 0 : 1);
            const QByteArray chars = stringChars(s, compressed);
            qsizetype done = 0;
            while (done < chars.size()) {
                // Rounded down to whole characters: 7 free bytes take 3 two-byte characters, so
                // none is split across records.
                const qsizetype room = (kMaxRecordData - payload.data.size()) / charSize * charSize;
                const qsizetype take = std::min(room, chars.size() - done);
                payload.data += chars.mid(done, take);
                done += take;
                if (done < chars.size()) {
                    flush();
                    payload.u8(compressed ? 0 : 1);
                }
            }
        }
        flush();
        Bytes ext;
        ext.u16(quint16(perBucket));
        for (const auto& [position, offset] : buckets) {
            ext.u32(position);
            ext.u16(offset);
            ext.u16(0);
        }
        record(out, EXTSST, ext.data);
    }

    const Sheet& sheet_;
    QList<std::pair<bool, int>> fonts_;
    QStringList formats_;
    QList<QByteArray> xfs_;
};

// Writes the worksheet part. collectStrings must run before GlobalsBuilder::build and before build
// here, since both use the table it fills.
class SheetStreamBuilder {
public:
    SheetStreamBuilder(const Sheet& sheet, const GlobalsBuilder& globals) : sheet_(sheet), globals_(globals) {}

    // Collects the shared strings in cell order.
    void collectStrings()
    {
        for (int r = 0; r < sheet_.usedRowCount(); ++r)
            for (int c = 0; c < sheet_.usedColumnCount(r); ++c) {
                const Cell& cell = sheet_.cell(r, c);
                if ((cell.kind == CellKind::Text || cell.kind == CellKind::Error) && !cell.text.isEmpty()) {
                    // Counts each use while a text is stored once: A, B, A gives 3 references and
                    // 2 strings.
                    ++refs_;
                    const QString s = cell.text.left(32767);
                    if (!stringIndex_.contains(s)) {
                        stringIndex_.insert(s, quint32(strings_.size()));
                        strings_ << s;
                    }
                }
            }
    }

    const QStringList& strings() const { return strings_; }
    quint32 refs() const { return refs_; }

    QByteArray build() const
    {
        QByteArray out;
        record(out, BOF, bof(0x0010));
        {
            Bytes b;
            b.u16(8);
            record(out, DEFCOLWIDTH, b.data);
        }
        // Widths and heights beyond the format's columns and rows (a whole-sheet format read from an
        // Excel 2007 file) are left out; the cells themselves were checked to fit.
        for (int c = 0; c < std::min(sheet_.columnWidthCount(), kExcel97MaxColumns); ++c) {
            if (sheet_.columnWidth(c) <= 0)
                continue;
            Bytes b;
            b.u16(quint16(c));
            b.u16(quint16(c));
            b.u16(quint16(std::min(sheet_.columnWidth(c), 0xFFFF)));
            b.u16(15);
            b.u16(0);
            b.u16(0);
            record(out, COLINFO, b.data);
        }
        // Includes rows past the last cell that have a height set, so their ROW records are
        // written.
        const int rows = std::min(std::max(sheet_.usedRowCount(), sheet_.rowHeightCount()), kExcel97MaxRows);
        int cols = 0;
        for (int r = 0; r < sheet_.usedRowCount(); ++r)
            cols = std::max(cols, sheet_.usedColumnCount(r));
        {
            Bytes b;
            b.u32(0);
            b.u32(quint32(rows));
            b.u16(0);
            b.u16(quint16(cols));
            b.u16(0);
            record(out, DIMENSIONS, b.data);
        }
        // Rows in blocks of 32: the block's ROW records, then its cells, as Excel lays them out.
        for (int block = 0; block < rows; block += 32) {
            const int end = std::min(rows, block + 32);
            for (int r = block; r < end; ++r)
                if (sheet_.usedColumnCount(r) > 0 || sheet_.rowHeight(r) > 0)
                    record(out, ROW, rowRecord(r));
            for (int r = block; r < end; ++r)
                for (int c = 0; c < sheet_.usedColumnCount(r); ++c)
                    appendCell(out, r, c);
        }
        {
            Bytes b;
            b.u16(0x06B6);
            b.u16(0);
            b.u16(0);
            b.u16(0x40);
            b.u16(0);
            b.u16(0);
            b.u16(0);
            b.u32(0);
            record(out, WINDOW2, b.data);
        }
        // A merge reaching past the format's limits is dropped whole, not clipped.
        QList<CellRange> merges;
        for (const CellRange& m : sheet_.merges())
            if (m.lastRow < kExcel97MaxRows && m.lastCol < kExcel97MaxColumns)
                merges << m;
        // 1026 ranges of 8 bytes plus the count make 8210 bytes, which fits one record; further
        // ranges go into another MERGEDCELLS record.
        for (qsizetype i = 0; i < merges.size(); i += 1026) {
            Bytes b;
            const qsizetype n = std::min<qsizetype>(1026, merges.size() - i);
            b.u16(quint16(n));
            for (qsizetype k = i; k < i + n; ++k) {
                b.u16(quint16(merges[k].firstRow));
                b.u16(quint16(merges[k].lastRow));
                b.u16(quint16(merges[k].firstCol));
                b.u16(quint16(merges[k].lastCol));
            }
            record(out, MERGEDCELLS, b.data);
        }
        record(out, EOF_, {});
        return out;
    }

private:
    QByteArray rowRecord(int r) const
    {
        Bytes b;
        b.u16(quint16(r));
        b.u16(0);
        b.u16(quint16(sheet_.usedColumnCount(r)));
        const double height = sheet_.rowHeight(r);
        // Twentieths of a point, at most 8192: a height of 20 gives 400. Without a height, 285 is
        // written.
        b.u16(height > 0 ? quint16(std::min(height * 20, 8192.0)) : 285);
        b.u16(0);
        b.u16(0);
        b.u16(height > 0 ? 0x0140 : 0x0100); // custom height flag when set
        b.u16(15);
        return b.data;
    }

    // The cell records share a start of row, column and XF; the kind of cell decides what follows.
    // An error cell is stored as its text.
    void appendCell(QByteArray& out, int r, int c) const
    {
        const Cell& cell = sheet_.cell(r, c);
        const int xf = globals_.xfOfStyle(cell.style);
        Bytes b;
        b.u16(quint16(r));
        b.u16(quint16(c));
        b.u16(quint16(xf));
        switch (cell.kind) {
        case CellKind::Text:
        case CellKind::Error:
            // collectStrings skips empty texts, so a lookup would return 0 and show the first
            // string instead.
            if (cell.text.isEmpty()) {
                record(out, BLANK, b.data);
            } else {
                b.u32(stringIndex_.value(cell.text.left(32767)));
                record(out, LABELSST, b.data);
            }
            return;
        case CellKind::Number:
            b.f64(cell.number);
            record(out, NUMBER, b.data);
            return;
        case CellKind::Boolean:
            b.u8(cell.number != 0 ? 1 : 0);
            // 0 marks the value as a boolean and not an error code.
            b.u8(0);
            record(out, BOOLERR, b.data);
            return;
        case CellKind::Empty:
            // A styled empty cell needs a record to show its border or fill; an unstyled one is
            // left out.
            if (cell.style != 0)
                record(out, BLANK, b.data);
            return;
        }
    }

    const Sheet& sheet_;
    const GlobalsBuilder& globals_;
    QStringList strings_;
    QHash<QString, quint32> stringIndex_;
    quint32 refs_ = 0;
};

} // namespace

// Returns the globals followed by the sheet, or an empty array when there are too many styles,
// with the reason in error if given. The order is fixed: strings must be collected before the
// globals are built, and the globals must be complete before the sheet's offset is known.
QByteArray biffWorkbookStream(const Sheet& sheet, QString* error)
{
    if (sheet.styles().size() > 4000) {
        if (error)
            *error = QStringLiteral("单元格格式过多，超出Excel 97-2003格式的限制");
        return {};
    }
    GlobalsBuilder globals(sheet);
    globals.collectStyles();
    SheetStreamBuilder sheetStream(sheet, globals);
    sheetStream.collectStrings();
    qsizetype offsetField = 0;
    QByteArray stream = globals.build(sheetStream.strings(), sheetStream.refs(), &offsetField);
    // The sheet begins where the globals end, so this must come before the append.
    qToLittleEndian(quint32(stream.size()), stream.data() + offsetField);
    stream += sheetStream.build();
    return stream;
}

} // namespace zkw::workbook::io
