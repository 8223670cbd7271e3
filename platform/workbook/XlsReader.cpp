// The Excel 97 reader: one pass over the compound file's "Workbook" stream (BIFF8 records). From the
// workbook globals it takes the shared strings, number formats, cell formats, the date system and the
// first worksheet's place; from that worksheet its cells, column widths and merges.

#include "NumberFormat.h"
#include "Workbook.h"
#include "WorkbookIo.h"

#include <QHash>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace zkw::workbook::io {

namespace {

// Turns the bytes of an .xls file into a Sheet. readXlsData opens the compound file, turns away
// encrypted and older workbooks, and hands the Workbook stream to XlsParser. Its run() reads the
// globals first, since cells refer by index to the strings and formats collected there, then jumps
// to the worksheet and stores its cells through putCell. next() steps through the records and
// offers each in two ways: data_ and size_ for fixed fields in the first piece, rec_ for strings
// that may run on into CONTINUE records. One ReadBudget is charged for file, stream, strings and
// cells alike.
enum RecordType : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kColInfo = 0x007D,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kMergedCells = 0x00E5,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kBiff5 = 0x0500;
constexpr quint16 kGlobalsBof = 0x0005;
constexpr quint16 kWorksheetBof = 0x0010;

quint16 u16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char* p) { return qFromLittleEndian<quint32>(p); }

// Unpacks a number squeezed into 32 bits. Bit 1 says the upper 30 bits are a signed integer,
// otherwise they are the top bits of a double whose rest is zero; bit 0 asks for a division by
// 100. 0xC0E7 has both bits set: 0xC0E7 >> 2 is 12345, which gives 123.45. 0x3FF00000 has neither
// and gives 1.0.
double rkValue(quint32 rk)
{
    double v;
    if (rk & 2) {
        // The cast to signed comes before the shift so that the sign is kept: 0xFFFFFFFE gives -1.
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

// Codes outside the table read as #N/A too, so an error cell always has a text.
QString errorText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#N/A");
    }
}

// A record with the CONTINUE records after it, read as one: numbers and skipped bytes run across the
// pieces; characters take a new 8-bit/16-bit flag at the start of each piece they continue into.
class Pieces {
public:
    // Has to come before any read, as the other methods expect at least one piece. Only pointers
    // are kept, so the stream's bytes must outlive the pieces.
    void reset(const char* data, qsizetype size)
    {
        pieces_.clear();
        pieces_.push_back({data, size});
        piece_ = 0;
        at_ = 0;
    }
    void add(const char* data, qsizetype size) { pieces_.push_back({data, size}); }

    bool byte(quint8* v)
    {
        // A loop, not a single step, because a CONTINUE record may be empty.
        while (at_ >= pieces_[piece_].size) {
            if (piece_ + 1 >= pieces_.size())
                return false;
            ++piece_;
            at_ = 0;
        }
        *v = quint8(pieces_[piece_].data[at_++]);
        return true;
    }
    bool u16(quint16* v)
    {
        // Built byte by byte, low byte first, so a number may be split between two pieces: 0x34
        // ending one and 0x12 starting the next give 0x1234.
        quint8 a, b;
        if (!byte(&a) || !byte(&b))
            return false;
        *v = quint16(a | b << 8);
        return true;
    }
    bool u32(quint32* v)
    {
        quint16 a, b;
        if (!u16(&a) || !u16(&b))
            return false;
        *v = a | quint32(b) << 16;
        return true;
    }
    bool skip(qint64 n)
    {
        while (n > 0) {
            // Goes no further than the end of this piece. A skip that ends exactly there succeeds
            // without needing a next piece.
            const qint64 step = std::min<qint64>(n, pieces_[piece_].size - at_);
            at_ += qsizetype(step);
            n -= step;
            if (n > 0) {
                if (piece_ + 1 >= pieces_.size())
                    return false;
                ++piece_;
                at_ = 0;
            }
        }
        return true;
    }
    // `count` characters, 16-bit ones when `wide`.
    bool chars(qsizetype count, bool wide, QString* out)
    {
        out->clear();
        for (;;) {
            const Piece& p = pieces_[piece_];
            // The whole characters left in this piece, at most `count`. With 10 wide characters to
            // read and 12 bytes left, 6 are taken here; if the next piece opens with flag 0, the
            // other 4 follow as single bytes.
            const qsizetype take = std::min(count, (p.size - at_) / (wide ? 2 : 1));
            if (take > 0) {
                const char* from = p.data + at_;
                if (wide) {
                    const qsizetype had = out->size();
                    out->resize(had + take);
                    qFromLittleEndian<char16_t>(from, take, out->data() + had);
                } else {
                    // The 8-bit form is UTF-16 with the zero high bytes left out, which is exactly
                    // Latin-1.
                    out->append(QLatin1StringView(from, take));
                }
                at_ += take * (wide ? 2 : 1);
                count -= take;
            }
            // Tested before moving on: a string that ends with its piece must not consume a byte
            // of the next one as a flag.
            if (count == 0)
                return true;
            if (piece_ + 1 >= pieces_.size())
                return false;
            ++piece_;
            at_ = 0;
            quint8 flags;
            if (!byte(&flags))
                return false;
            wide = flags & 1;
        }
    }
    // A BIFF8 string: a character count of `countBytes` bytes, flags, then the characters; rich-text runs
    // and phonetic data are skipped.
    bool string(int countBytes, QString* out)
    {
        quint16 count = 0;
        quint8 flags, low;
        quint16 runs = 0;
        quint32 extra = 0;
        if (countBytes == 1 ? !byte(&low) : !u16(&count))
            return false;
        if (countBytes == 1)
            count = low;
        // The order is fixed by the format: flags, then the run count if bit 3 is set, then the
        // size of the phonetic data if bit 2 is set. Both come before the characters, while what
        // they measure comes after them.
        if (!byte(&flags) || ((flags & 0x08) && !u16(&runs)) || ((flags & 0x04) && !u32(&extra)))
            return false;
        // Each rich-text run takes 4 bytes. Both skips are needed even though the data is unused,
        // because in the shared string table the next string starts right behind them.
        return chars(count, flags & 1, out) && skip(qint64(runs) * 4) && skip(extra);
    }
    bool atEnd() const { return piece_ + 1 >= pieces_.size() && at_ >= pieces_[piece_].size; }

private:
    struct Piece {
        const char* data;
        qsizetype size;
    };
    std::vector<Piece> pieces_;
    size_t piece_ = 0;
    qsizetype at_ = 0;
};

// Reads one stream once: run() moves the sheet out, so a parser is not used again. It refers to
// the stream and the budget, which must outlive it.
class XlsParser {
public:
    XlsParser(const QByteArray& stream, ReadBudget& budget) : s_(stream), budget_(budget) {}

    std::optional<Sheet> run(QString* error)
    {
        if (!readGlobals() || !readSheet()) {
            *error = error_;
            return std::nullopt;
        }
        // Has to come before the sheet is moved out, since the filler still sorts rows inside it.
        filler_.finish();
        return std::move(sheet_);
    }

private:
    // Keeps the first reason, so a general message from a caller further up does not cover the
    // precise one. Returns false so that callers can fail in a single return statement.
    bool fail(const QString& why)
    {
        if (error_.isEmpty())
            error_ = why;
        return false;
    }

    // The record at at_: its type, its data with the CONTINUE records after it; false at the stream's end.
    bool next(quint16* type)
    {
        // The plain end of the stream sets no error and leaves *type as it was; callers tell the
        // end from damage by error_.
        if (at_ + 4 > s_.size())
            return false;
        const char* p = s_.constData() + at_;
        const quint16 size = u16(p + 2);
        if (at_ + 4 + size > s_.size())
            return fail(QStringLiteral("工作簿数据流中的记录超出了数据流末尾"));
        *type = u16(p);
        // These two cover the record's own bytes only, not its CONTINUE data, and hold until the
        // next call.
        data_ = p + 4;
        size_ = size;
        rec_.reset(data_, size_);
        at_ += 4 + size;
        // CONTINUE records are taken in here, so at_ ends up at the next record of another type
        // and the callers' loops do not meet the pieces.
        while (at_ + 4 <= s_.size() && u16(s_.constData() + at_) == kContinue) {
            const quint16 more = u16(s_.constData() + at_ + 2);
            if (at_ + 4 + more > s_.size())
                return fail(QStringLiteral("工作簿数据流中的记录超出了数据流末尾"));
            rec_.add(s_.constData() + at_ + 4, more);
            at_ += 4 + more;
        }
        return true;
    }

    bool readGlobals()
    {
        quint16 type;
        if (!next(&type) || type != kBof || size_ < 4)
            return fail(QStringLiteral("不是Excel工作簿数据流"));
        // Tested ahead of the general version check so that this older format gets a message
        // telling the user what to do.
        if (u16(data_) == kBiff5)
            return fail(QStringLiteral("这是Excel 5.0/95格式的工作簿，请另存为Excel 97-2003或更高版本格式"));
        if (u16(data_) != kBiff8 || u16(data_ + 2) != kGlobalsBof)
            return fail(QStringLiteral("不是Excel 97-2003格式的工作簿数据流"));
        while (next(&type) && type != kEof) {
            switch (type) {
            case kFilePass:
                // From this record on the contents are encrypted, so reading further would only
                // yield garbage.
                return fail(QStringLiteral("工作簿已加密（设有密码），请去掉密码后再导入"));
            case kDateMode:
                date1904_ = size_ >= 2 && u16(data_) == 1;
                break;
            case kSst:
                if (!readSharedStrings())
                    return false;
                break;
            case kFormat: {
                quint16 id;
                QString code;
                if (!rec_.u16(&id) || !rec_.string(2, &code))
                    return fail(QStringLiteral("数字格式记录已损坏"));
                formats_.insert(id, code);
                break;
            }
            case kXf:
                if (size_ < 4)
                    return fail(QStringLiteral("单元格格式记录已损坏"));
                // Cells name a format by its position among the XF records, so each one must be
                // added, in file order. Only its number format id is kept.
                xfFormats_.push_back(u16(data_ + 2));
                break;
            case kBoundSheet:
                // Byte 5 is the sheet type, 0 for a worksheet, so a chart sheet in front is passed
                // over. The visibility in byte 4 is not looked at: a hidden first worksheet is
                // read like any other.
                if (sheetAt_ < 0 && size_ >= 8 && quint8(data_[5]) == 0) {
                    QString name;
                    if (!rec_.skip(6) || !rec_.string(1, &name))
                        return fail(QStringLiteral("工作表记录已损坏"));
                    // An offset from the start of the stream. It is unsigned in the file and
                    // widened here, so -1 stays free to mean that no worksheet was found.
                    sheetAt_ = u32(data_);
                    sheet_.setName(name);
                }
                break;
            default:
                break;
            }
        }
        // The loop also ends when next() fails. A damaged record has left its reason in error_; a
        // stream that just stops has not, and shows by a last type other than EOF.
        if (!error_.isEmpty())
            return false;
        if (type != kEof)
            return fail(QStringLiteral("工作簿数据流不完整"));
        if (sheetAt_ < 0)
            return fail(QStringLiteral("工作簿中没有工作表"));
        return true;
    }

    bool readSharedStrings()
    {
        quint32 total, unique;
        if (!rec_.u32(&total) || !rec_.u32(&unique))
            return fail(QStringLiteral("共享字符串表已损坏"));
        // The count comes from the file, so it is capped by what the stream could hold: a string
        // takes at least 3 bytes, two for its length and one for its flags. A stream of 3000 bytes
        // reserves room for 1000 strings at most, whatever it claims.
        strings_.reserve(qsizetype(std::min<quint64>(unique, quint64(s_.size()) / 3)));
        QString text;
        // A table with fewer strings than announced is accepted here; a cell that refers to a
        // missing one fails in readSheetRecord.
        while (quint32(strings_.size()) < unique && !rec_.atEnd()) {
            if (!rec_.string(2, &text))
                return fail(QStringLiteral("共享字符串表不完整"));
            // A flat 32 bytes for the string plus 2 for each UTF-16 unit: 10 characters cost 52.
            if (!budget_.take(32 + 2 * text.size()))
                return fail(ReadBudget::refusal());
            strings_.append(text);
        }
        return true;
    }

    bool readSheet()
    {
        // An offset beyond the stream makes next() return false, which ends in the message below.
        at_ = sheetAt_;
        quint16 type;
        if (!next(&type) || type != kBof || size_ < 4 || u16(data_ + 2) != kWorksheetBof)
            return fail(QStringLiteral("第一个工作表的位置与工作簿记录不符"));
        // A chart drawn on the sheet is a substream of its own inside the sheet's: skipped whole.
        int nested = 0;
        // Only an EOF at depth 0 ends the sheet. For a chart, BOF raises the depth to 1 and its
        // EOF enters the loop once more to bring it back to 0; the EOF after that is the sheet's
        // own.
        while (next(&type) && (type != kEof || nested > 0)) {
            if (type == kBof || type == kEof)
                nested += type == kBof ? 1 : -1;
            else if (nested == 0 && !readSheetRecord(type))
                return false;
        }
        if (!error_.isEmpty())
            return false;
        if (type != kEof)
            return fail(QStringLiteral("工作表不完整"));
        return true;
    }

    bool readSheetRecord(quint16 type)
    {
        if (type == kString)
            return readFormulaString();
        // A formula still waiting for its text is stored with an empty one before this cell takes
        // its turn, which frees the pending fields for the next formula. Other records leave it
        // waiting, because array and shared formula definitions may stand between a FORMULA and
        // its STRING.
        if (pendingRow_ >= 0 && (type == kFormula || type == kNumber || type == kRk || type == kMulRk ||
                                 type == kLabelSst || type == kLabel || type == kBoolErr))
            putPendingString({}); // the formula's string never came
        // Most cell records start with row, column and XF index. The fallbacks only keep these
        // reads inside short records; each case that uses the values checks its own length first.
        const int row = size_ >= 4 ? u16(data_) : -1;
        const int col = size_ >= 4 ? u16(data_ + 2) : -1;
        const int xf = size_ >= 6 ? u16(data_ + 4) : 0;
        switch (type) {
        case kLabelSst: {
            if (size_ < 10)
                return damaged();
            const quint32 index = u32(data_ + 6);
            // The message names the column by its letters: cellRef(0, 27) is "AB1", and without
            // the last character "AB".
            if (index >= quint32(strings_.size()))
                return fail(QStringLiteral("第%1行第%2列：引用的字符串在共享字符串表中不存在").arg(row + 1).arg(cellRef(0, col).chopped(1)));
            return putText(row, col, xf, strings_.at(index));
        }
        case kLabel:
        case kRString: {
            QString text;
            if (size_ < 6 || !rec_.skip(6) || !rec_.string(2, &text))
                return damaged();
            return putText(row, col, xf, text);
        }
        case kNumber:
            if (size_ < 14)
                return damaged();
            return putNumber(row, col, xf, qFromLittleEndian<double>(data_ + 6));
        case kRk:
            if (size_ < 10)
                return damaged();
            return putNumber(row, col, xf, rkValue(u32(data_ + 6)));
        case kMulRk: {
            // 2 bytes each for row, first and last column leave 6 per cell: 24 bytes hold 3 cells,
            // so with first column 2 the record must end in last column 4. The length tests come
            // first, so the last column is not read from a record too short to have one.
            const qsizetype n = (size_ - 6) / 6;
            if (size_ < 12 || (size_ - 6) % 6 != 0 || u16(data_ + size_ - 2) != col + n - 1)
                return damaged();
            for (qsizetype i = 0; i < n; ++i) {
                const char* p = data_ + 4 + i * 6;
                if (!putNumber(row, col + int(i), u16(p), rkValue(u32(p + 2))))
                    return false;
            }
            return true;
        }
        case kBoolErr:
            if (size_ < 8)
                return damaged();
            // Byte 7 tells whether byte 6 is an error code or a truth value.
            return data_[7] ? putError(row, col, xf, quint8(data_[6]))
                            : putCell(row, col, xf, CellKind::Boolean, data_[6] ? 1 : 0, {});
        case kFormula:
            return readFormula(row, col, xf);
        case kColInfo:
            // Widths are already in 1/256 of a character, the sheet's own unit. The last column
            // may lie past the sheet's edge, so 256 is cut to 255.
            if (size_ >= 6 && u16(data_) < kExcel97MaxColumns)
                sheet_.setColumnWidths(u16(data_), std::min<int>(u16(data_ + 2), kExcel97MaxColumns - 1), u16(data_ + 4));
            return true;
        case kMergedCells:
            // The leading count is passed over; the record's length decides how many ranges there
            // are.
            for (qsizetype at = 2; at + 8 <= size_; at += 8) {
                // The file lists both rows and then both columns, while CellRange takes a first
                // corner and a last one, hence offsets 0, 4, 2, 6.
                const CellRange r{u16(data_ + at), u16(data_ + at + 4), u16(data_ + at + 2), u16(data_ + at + 6)};
                if (r.firstRow <= r.lastRow && r.firstCol <= r.lastCol && r.lastCol < kExcel97MaxColumns)
                    sheet_.addMerge(r);
            }
            return true;
        // Blank cells that only carry a format end up here as well, so they are not stored.
        default:
            return true;
        }
    }

    bool damaged() { return fail(QStringLiteral("单元格记录已损坏")); }

    // The cached result: a number, or (marked by 0xFFFF in its last two bytes) a text in the STRING record
    // that follows, a Boolean, an error or an empty text.
    bool readFormula(int row, int col, int xf)
    {
        if (size_ < 20)
            return damaged();
        // These are the top two bytes of the double. 0xFFFF there would be a NaN, so no ordinary
        // result is mistaken for the marker.
        if (u16(data_ + 12) != 0xFFFF)
            return putNumber(row, col, xf, qFromLittleEndian<double>(data_ + 6));
        switch (quint8(data_[6])) {
        // The text is not here yet, so the place is remembered until readFormulaString or the next
        // cell record completes it.
        case 0:
            pendingRow_ = row;
            pendingCol_ = col;
            pendingXf_ = xf;
            return true;
        case 1:
            return putCell(row, col, xf, CellKind::Boolean, data_[8] ? 1 : 0, {});
        case 2:
            return putError(row, col, xf, quint8(data_[8]));
        default:
            return putText(row, col, xf, {});
        }
    }

    bool readFormulaString()
    {
        QString text;
        if (!rec_.string(2, &text))
            return fail(QStringLiteral("公式的文字结果已损坏"));
        // A STRING record without a waiting formula is read and dropped, not treated as damage.
        return pendingRow_ < 0 || putPendingString(text);
    }

    bool putPendingString(const QString& text)
    {
        const int row = pendingRow_;
        // Back to "nothing pending" before storing, so the same formula cannot be stored twice.
        pendingRow_ = -1;
        return putText(row, pendingCol_, pendingXf_, text);
    }

    bool putText(int row, int col, int xf, const QString& text)
    {
        if (!budget_.take(2 * text.size()))
            return fail(ReadBudget::refusal());
        return putCell(row, col, xf, CellKind::Text, 0, text);
    }

    bool putError(int row, int col, int xf, quint8 code)
    {
        return putCell(row, col, xf, CellKind::Error, 0, errorText(code));
    }

    bool putNumber(int row, int col, int xf, double value)
    {
        // In a workbook with the 1904 date system only cells with a date format are shifted; a
        // plain number such as an amount keeps its value.
        if (date1904_ && styleOf(xf).second)
            value += kDate1904Offset;
        return putCell(row, col, xf, CellKind::Number, value, {});
    }

    bool putCell(int row, int col, int xf, CellKind kind, double number, const QString& text)
    {
        // Rows need no such check: they are 16-bit in the file, at most 65535, and the sheet holds
        // more. Column 255 is the last one accepted.
        if (col >= kExcel97MaxColumns)
            return fail(QStringLiteral("第%1行：单元格超出工作表的256列").arg(row + 1));
        // Cells of every kind pass through here, so this is the one place that charges for them.
        // Text was charged before, in putText: a text of 10 characters costs 20 + 96 bytes in all.
        if (!budget_.take(ReadBudget::kCellBytes))
            return fail(ReadBudget::refusal());
        Cell c;
        c.kind = kind;
        c.number = number;
        c.text = text;
        c.style = styleOf(xf).first;
        filler_.put(row, col, std::move(c));
        return true;
    }

    // The sheet style of a cell format and whether it shows a date; worked out once per format.
    std::pair<int, bool> styleOf(int xf)
    {
        // An index without an XF record is not an error: the cell gets style 0 and counts as no
        // date.
        if (xf >= int(xfFormats_.size()))
            return {0, false};
        // Sized at the first cell, when the globals have been read and the number of formats is
        // final. A style of -1 marks an entry not worked out yet.
        if (xfStyles_.empty())
            xfStyles_.assign(xfFormats_.size(), {-1, false});
        auto& known = xfStyles_[size_t(xf)];
        if (known.first < 0) {
            const int id = xfFormats_[size_t(xf)];
            // A format defined in the file wins over the built-in one with the same id.
            QString code = formats_.value(id, builtinFormatCode(id));
            // CellStyle writes General as an empty code, so the spelled-out name is turned into
            // that.
            if (code.compare(u"General", Qt::CaseInsensitive) == 0)
                code.clear();
            CellStyle style;
            style.numberFormat = code;
            known = {sheet_.styleIndex(style), isDateFormat(code)};
        }
        return known;
    }

    const QByteArray& s_;
    ReadBudget& budget_;
    QString error_;
    qsizetype at_ = 0;
    const char* data_ = nullptr;
    qsizetype size_ = 0;
    Pieces rec_;

    bool date1904_ = false;
    QStringList strings_;
    QHash<int, QString> formats_;
    std::vector<quint16> xfFormats_;
    std::vector<std::pair<int, bool>> xfStyles_;
    qint64 sheetAt_ = -1;
    // A row of -1 means that no formula is waiting for its text; the other two count only while
    // one is.
    int pendingRow_ = -1, pendingCol_ = 0, pendingXf_ = 0;

    Sheet sheet_;
    // Refers to this object's own sheet_, so a copied parser would go on filling the first one's
    // sheet.
    SheetFiller filler_{sheet_};
};

} // namespace

std::optional<Sheet> readXlsData(const QByteArray& file, QString* error)
{
    ReadBudget budget;
    QString why;
    auto fail = [&](const QString& text) -> std::optional<Sheet> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // The file's bytes stay in memory during the whole read, so they count first. After a file of
    // 80 MB and a stream of 70 MB, 50 MB are left for strings and cells.
    if (!budget.take(file.size()))
        return fail(ReadBudget::refusal());
    const CompoundReader container(file);
    if (!container.ok())
        return fail(container.error());
    // A password-protected .xlsx is a compound file too, with this stream in it. Tested first, it
    // gets the message about the password instead of one about a missing workbook.
    if (container.hasStream(QStringLiteral("EncryptedPackage")))
        return fail(QStringLiteral("工作簿已加密（设有密码），请去掉密码后再导入"));
    // A file that holds both streams passes and is read from "Workbook".
    if (!container.hasStream(QStringLiteral("Workbook")) && container.hasStream(QStringLiteral("Book")))
        return fail(QStringLiteral("这是Excel 5.0/95格式的工作簿，请另存为Excel 97-2003或更高版本格式"));
    if (!container.hasStream(QStringLiteral("Workbook")))
        return fail(QStringLiteral("不是Excel工作簿：文件中没有工作簿数据流"));
    const auto stream = container.stream(QStringLiteral("Workbook"), budget, &why);
    if (!stream)
        return fail(why);
    // run() writes its reason without testing the pointer, so it gets the local string; the
    // caller's may be null.
    auto sheet = XlsParser(*stream, budget).run(&why);
    if (!sheet)
        return fail(why);
    return sheet;
}

std::optional<Sheet> readXls(const QString& fileName, QString* error)
{
    const auto bytes = readFileWithin(fileName, error);
    return bytes ? readXlsData(*bytes, error) : std::nullopt;
}

} // namespace zkw::workbook::io
