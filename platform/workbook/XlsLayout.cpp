// What freexl does not tell about an Excel 97 sheet, read from the workbook stream itself: the number
// format of each numeric cell (so "000000" keeps an account's leading zeros), column widths and merges.

#include "NumberFormat.h"
#include "Workbook.h"
#include "WorkbookIo.h"

#include <QHash>

namespace zkw::workbook::io {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;

// Little-endian values; 0 outside the data.
quint32 valueAt(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    if (at >= 0 && at + bytes <= b.size())
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | quint8(b.at(at + i));
    return v;
}

quint16 u16At(const QByteArray& b, qsizetype at)
{
    return quint16(valueAt(b, at, 2));
}

quint32 u32At(const QByteArray& b, qsizetype at)
{
    return valueAt(b, at, 4);
}

// `count` UTF-16 code units from `at`, as many as the data holds.
QString utf16Text(const QByteArray& b, qsizetype at, qsizetype count)
{
    QString text;
    for (qsizetype i = 0; i < count && at + 2 * i + 2 <= b.size(); ++i)
        text += QChar(u16At(b, at + 2 * i));
    return text;
}

// The compound file's sector chains and its "Workbook" stream.
class CompoundReader {
public:
    explicit CompoundReader(const QByteArray& file) : file_(file)
    {
        if (!file.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
            return;
        const int shift = u16At(file, 30);
        if (shift != 9 && shift != 12)
            return;
        sector_ = 1 << shift;
        QList<quint32> fatSectors;
        const quint32 fatCount = std::min<quint32>(u32At(file, 44), quint32(file.size() / sector_));
        for (quint32 i = 0; i < std::min<quint32>(fatCount, 109); ++i)
            fatSectors << u32At(file, 76 + i * 4);
        quint32 difat = u32At(file, 68);
        for (quint32 n = u32At(file, 72); n > 0 && difat < kEndOfChain && fatSectors.size() < qsizetype(fatCount); --n) {
            const qsizetype at = offsetOf(difat);
            if (at >= file.size())
                break;
            const int perSector = sector_ / 4 - 1;
            for (int i = 0; i < perSector && fatSectors.size() < qsizetype(fatCount); ++i)
                fatSectors << u32At(file, at + i * 4);
            difat = u32At(file, at + perSector * 4);
        }
        for (const quint32 s : fatSectors)
            fat_ += file.mid(offsetOf(s), sector_);
    }

    QByteArray workbookStream() const
    {
        if (sector_ == 0)
            return {};
        const QByteArray dir = chain(fat_, u32At(file_, 48), sector_, sector_, file_);
        for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
            const QString name = utf16Text(dir, e, std::min<int>(u16At(dir, e + 64), 64) / 2 - 1);
            if (dir.at(e + 66) != 2 ||
                (name.compare(u"Workbook", Qt::CaseInsensitive) != 0 && name.compare(u"Book", Qt::CaseInsensitive) != 0))
                continue;
            const quint32 start = u32At(dir, e + 116), size = u32At(dir, e + 120);
            if (size >= u32At(file_, 56))
                return chain(fat_, start, sector_, sector_, file_).left(size);
            // A small stream lives in the mini stream, whose container is the root entry's chain.
            const QByteArray miniFat = chain(fat_, u32At(file_, 60), sector_, sector_, file_);
            const QByteArray mini = chain(fat_, u32At(dir, 116), sector_, sector_, file_);
            return chain(miniFat, start, 64, 0, mini).left(size);
        }
        return {};
    }

private:
    qsizetype offsetOf(quint32 sector) const { return (qsizetype(sector) + 1) * sector_; }

    // The units of a chain (unit n at base + n * unit of data), joined; a loop or a link out of the table
    // ends it.
    static QByteArray chain(const QByteArray& table, quint32 start, int unit, int base, const QByteArray& data)
    {
        QByteArray out;
        const qsizetype links = table.size() / 4;
        for (qsizetype steps = 0; start < kEndOfChain && qsizetype(start) < links && steps <= links; ++steps) {
            out += data.mid(base + qsizetype(start) * unit, unit);
            start = u32At(table, qsizetype(start) * 4);
        }
        return out;
    }

    const QByteArray& file_;
    int sector_ = 0;
    QByteArray fat_;
};

struct Record {
    quint16 type;
    QByteArray data;
};

// The records from `at` to the next EOF.
QList<Record> substream(const QByteArray& stream, qsizetype at)
{
    QList<Record> out;
    while (at + 4 <= stream.size()) {
        const quint16 type = u16At(stream, at), size = u16At(stream, at + 2);
        out.append({type, stream.mid(at + 4, size)});
        at += 4 + size;
        if (type == 0x000A)
            break;
    }
    return out;
}

// A BIFF8 string at `at` with a `countBytes`-byte length (rich text and extended data skipped).
QString biffString(const QByteArray& b, qsizetype at, int countBytes)
{
    if (at + countBytes + 1 > b.size())
        return {};
    const int count = countBytes == 1 ? quint8(b.at(at)) : u16At(b, at);
    at += countBytes;
    const quint8 flags = quint8(b.at(at++));
    if (flags & 0x08)
        at += 2;
    if (flags & 0x04)
        at += 4;
    if (at >= b.size())
        return {};
    if (flags & 0x01)
        return utf16Text(b, at, count);
    return QString::fromLatin1(b.constData() + at, std::min<qsizetype>(count, b.size() - at));
}

} // namespace

void readXlsLayout(const QByteArray& file, const QString& sheetName, Sheet& sheet)
{
    const QByteArray stream = CompoundReader(file).workbookStream();
    QHash<int, QString> formats;
    QList<int> xfFormats;
    qsizetype sheetAt = -1;
    bool nameFound = false;
    for (const Record& r : substream(stream, 0)) {
        if (r.type == 0x041E && r.data.size() >= 5)
            formats.insert(u16At(r.data, 0), biffString(r.data, 2, 2));
        else if (r.type == 0x00E0)
            xfFormats << u16At(r.data, 2);
        else if (r.type == 0x0085 && r.data.size() >= 8) {
            // The sheet freexl read: the one of its name, else the first.
            const bool named = biffString(r.data, 6, 1) == sheetName;
            if (sheetAt < 0 || (named && !nameFound)) {
                sheetAt = u32At(r.data, 0);
                nameFound = named;
            }
        }
    }
    if (sheetAt < 0)
        return;
    auto applyFormat = [&](int row, int col, int xf) {
        if (sheet.cell(row, col).kind != CellKind::Number || sheet.isDate(row, col) || xf >= xfFormats.size())
            return;
        const int id = xfFormats.at(xf);
        const QString code = formats.value(id, builtinFormatCode(id));
        if (code.isEmpty() || code.compare(u"General", Qt::CaseInsensitive) == 0 || isDateFormat(code))
            return;
        CellStyle style = sheet.style(row, col);
        style.numberFormat = code;
        sheet.setStyle(row, col, style);
    };
    for (const Record& r : substream(stream, sheetAt)) {
        const QByteArray& d = r.data;
        switch (r.type) {
        case 0x0203: // NUMBER
        case 0x027E: // RK
        case 0x0006: // FORMULA
            if (d.size() >= 6)
                applyFormat(u16At(d, 0), u16At(d, 2), u16At(d, 4));
            break;
        case 0x00BD: // MULRK: row, first column, (xf, value) pairs, last column
            for (qsizetype at = 4, col = u16At(d, 2); at + 6 <= d.size() - 2; at += 6, ++col)
                applyFormat(u16At(d, 0), int(col), u16At(d, at));
            break;
        case 0x007D: // COLINFO
            if (d.size() >= 6 && u16At(d, 0) < kExcel97MaxColumns)
                sheet.setColumnWidths(u16At(d, 0), std::min<int>(u16At(d, 2), kExcel97MaxColumns - 1), u16At(d, 4));
            break;
        case 0x00E5: // MERGEDCELLS
            for (qsizetype at = 2; at + 8 <= d.size(); at += 8)
                sheet.addMerge({u16At(d, at), u16At(d, at + 4), u16At(d, at + 2), u16At(d, at + 6)});
            break;
        default:
            break;
        }
    }
}

} // namespace zkw::workbook::io
