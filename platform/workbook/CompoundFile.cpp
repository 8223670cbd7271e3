// The compound-file container. The writer makes version 3 (512-byte sectors) around one stream named
// "Workbook", padded to the 4096-byte mini-stream cut-off so that it always lives in ordinary sectors and
// no mini stream is needed. The reader takes versions 3 and 4 and both areas.

#include "WorkbookIo.h"

#include <QtEndian>

#include <cstring>

namespace zkw::workbook::io {

namespace {

constexpr int kSector = 512;
// The same value as the 0xFF bytes that fill new FAT and DIFAT sectors, so slots nobody writes
// already read as free.
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kHeaderDifat = 109;
// One FAT sector holds 128 four-byte entries and so maps 128 * 512 = 65536 bytes of the file.
constexpr int kFatPerSector = kSector / 4;
constexpr int kMiniSector = 64;
constexpr int kEntrySize = 128;
constexpr quint8 kStreamEntry = 2;
constexpr quint8 kRootEntry = 5;

// No range check here or in get32: the caller must know that the bytes from `at` on lie inside the
// array.
quint16 get16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 get32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// Overwrites in place and never grows the array, so the buffer must have its full size beforehand.
void put16(QByteArray& b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// The name may have at most 31 UTF-16 units: with its closing zero that fills the 64 bytes before
// the length field. Type 0 gives an unused entry, whose name and length stay zero.
QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e(128, '\0');
    if (type != 0) {
        for (qsizetype i = 0; i < name.size(); ++i)
            put16(e, i * 2, name.at(i).unicode());
        // The length is in bytes and counts the closing zero: "Workbook" gives (8 + 1) * 2 = 18.
        put16(e, 64, quint16((name.size() + 1) * 2));
    }
    e[66] = char(type);
    e[67] = 1; // black
    // No left or right sibling: the root has a single child, so the tree needs no further links.
    put32(e, 68, kNoStream);
    put32(e, 72, kNoStream);
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

} // namespace

QByteArray compoundFile(const QByteArray& workbookStream)
{
    QByteArray stream = workbookStream;
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // Taken after the padding to 4096 but before the padding to a whole sector: 1000 bytes are
    // recorded as 4096, while 5000 stay 5000 and merely occupy 10 sectors.
    const quint32 streamSize = quint32(stream.size());
    const int streamSectors = int((stream.size() + kSector - 1) / kSector);
    stream.append(QByteArray(streamSectors * kSector - stream.size(), '\0'));

    // Sectors: the stream, one directory sector, the FAT, then the DIFAT sectors beyond the header's 109.
    int fatSectors = 1, difatSectors = 0;
    // The FAT must also map its own sectors and the DIFAT's, so the counts are recomputed until
    // they stop changing. With 127 stream sectors the first total is 127 + 1 + 1 = 129, which
    // needs 2 FAT sectors; the next total, 130, still needs 2, and the loop ends.
    for (;;) {
        const int total = streamSectors + 1 + fatSectors + difatSectors;
        const int needFat = (total + kFatPerSector - 1) / kFatPerSector;
        // A DIFAT sector lists 127 FAT sectors, as its last slot links to the next one; adding 126
        // rounds up. 236 FAT sectors need one DIFAT sector, 237 need two.
        const int needDifat = needFat > kHeaderDifat ? (needFat - kHeaderDifat + 126) / 127 : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const quint32 dirSector = quint32(streamSectors);
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + quint32(fatSectors);

    QByteArray fat(fatSectors * kSector, '\xFF');
    // The stream starts at sector 0, so each entry's index is its sector number and its value the
    // next one; 8 sectors give 0 to 1, up to 6 to 7, then the end mark.
    for (int i = 0; i < streamSectors; ++i)
        put32(fat, i * 4, i + 1 < streamSectors ? quint32(i + 1) : kEndOfChain);
    // The directory's chain is one link long, because its four 128-byte entries fill exactly one
    // sector.
    put32(fat, dirSector * 4, kEndOfChain);
    for (int i = 0; i < fatSectors; ++i)
        put32(fat, (firstFat + quint32(i)) * 4, kFatSector);
    for (int i = 0; i < difatSectors; ++i)
        put32(fat, (firstDifat + quint32(i)) * 4, kDifatSector);

    QByteArray header(kSector, '\0');
    const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    header.replace(0, 8, QByteArray(signature, 8));
    put16(header, 24, 0x003E); // minor version
    put16(header, 26, 0x0003); // major version 3
    put16(header, 28, 0xFFFE); // little-endian
    put16(header, 30, 9);      // 512-byte sectors
    put16(header, 32, 6);      // 64-byte mini sectors
    put32(header, 44, quint32(fatSectors));
    put32(header, 48, dirSector);
    put32(header, 56, 4096); // mini stream cut-off
    // No mini FAT: an empty chain here and a count of zero in the next field.
    put32(header, 60, kEndOfChain);
    put32(header, 64, 0);
    put32(header, 68, difatSectors > 0 ? firstDifat : kEndOfChain);
    put32(header, 72, quint32(difatSectors));
    for (int i = 0; i < kHeaderDifat; ++i)
        put32(header, 76 + i * 4, i < fatSectors ? firstFat + quint32(i) : kFree);

    QByteArray difat(difatSectors * kSector, '\xFF');
    // Slot 127 of each sector is skipped, as it is kept for the link: FAT sector 235 (k = 126)
    // takes the last list slot of the first DIFAT sector, 236 (k = 127) the first slot of the
    // second.
    for (int i = kHeaderDifat; i < fatSectors; ++i) {
        const int k = i - kHeaderDifat;
        put32(difat, (k / 127) * kSector + (k % 127) * 4, firstFat + quint32(i));
    }
    for (int s = 0; s < difatSectors; ++s)
        put32(difat, s * kSector + 127 * 4, s + 1 < difatSectors ? firstDifat + quint32(s) + 1 : kEndOfChain);

    QByteArray directory;
    // Child 1 is the index of the "Workbook" entry added next, so the order of these entries
    // matters. The root's own chain would hold the mini stream and is therefore empty.
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directory += directoryEntry(QStringLiteral("Workbook"), 2, kNoStream, 0, streamSize);
    directory += directoryEntry({}, 0, kNoStream, 0, 0);
    directory += directoryEntry({}, 0, kNoStream, 0, 0);

    // This order must match the sector numbers computed above: sector n lies at (n + 1) * 512,
    // after the header.
    return header + stream + directory + fat + difat;
}

bool CompoundReader::fail(const QString& why)
{
    error_ = why;
    return false;
}

CompoundReader::CompoundReader(const QByteArray& file) : file_(file)
{
    // The lambda lets any check leave the parse early. Its result is dropped; what remains of a
    // failure is error_, and the members filled so far may be incomplete.
    [&] {
        if (file.size() < kSector || !file.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
            return fail(QStringLiteral("不是Excel 97-2003格式的文件"));
        const quint16 shift = get16(file, 30);
        if (get16(file, 28) != 0xFFFE || (shift != 9 && shift != 12) || get16(file, 32) != 6)
            return fail(QStringLiteral("文件头已损坏"));
        sectorSize_ = 1 << shift;
        miniCutoff_ = get32(file, 56);
        // The header takes up one whole sector size. A file of 1512 bytes with 512-byte sectors
        // gives 1511 / 512 = 2, the second sector holding 488 bytes.
        sectorCount_ = (file.size() - 1) / sectorSize_; // sectors after the header, the last one maybe short
        const quint32 perSector = quint32(sectorSize_ / 4);

        // The FAT sectors: 109 in the header, the rest in the DIFAT chain.
        const quint32 fatCount = get32(file, 44);
        // Checked before the count sizes any table, so a damaged header cannot ask for a FAT
        // larger than the file could hold.
        if (fatCount > sectorCount_)
            return fail(QStringLiteral("文件头记录的分配表扇区多于文件实有的扇区"));
        std::vector<quint32> fatSectors;
        for (quint32 i = 0; i < std::min<quint32>(fatCount, kHeaderDifat); ++i)
            fatSectors.push_back(get32(file, 76 + i * 4));
        quint32 difat = get32(file, 68);
        // Not entered when the header's slots suffice, whatever the DIFAT start says. Counting the
        // steps in n ends a chain that loops.
        for (qint64 n = 0; fatSectors.size() < fatCount; ++n) {
            if (difat >= sectorCount_ || n >= sectorCount_ || sectorOffset(difat) + sectorSize_ > file.size())
                return fail(QStringLiteral("分配表索引链指向文件之外"));
            const qsizetype at = sectorOffset(difat);
            for (quint32 i = 0; i + 1 < perSector && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(get32(file, at + i * 4));
            difat = get32(file, at + (perSector - 1) * 4);
        }
        fat_.resize(size_t(fatCount) * perSector);
        for (size_t i = 0; i < fatSectors.size(); ++i) {
            const quint32 s = fatSectors[i];
            // A FAT sector is read whole, so unlike a data sector it may not be the short last
            // one.
            if (s >= sectorCount_ || sectorOffset(s) + sectorSize_ > file.size())
                return fail(QStringLiteral("分配表扇区位于文件之外"));
            qFromLittleEndian<quint32>(file.constData() + sectorOffset(s), perSector, fat_.data() + i * perSector);
        }

        // The directory: a chain of 128-byte entries; the root's children are a tree of siblings.
        QString why;
        // The directory's length is not known beforehand, so the number of sectors in the file
        // serves as the link limit that stops a loop.
        const auto dir = chain(fat_, get32(file, 48), sectorCount_, sectorCount_, &why);
        if (!dir)
            return fail(QStringLiteral("目录：") + why);
        for (const quint32 s : *dir) {
            const qsizetype at = sectorOffset(s);
            // The second bound drops entries cut off by a short last sector.
            for (qsizetype e = at; e + kEntrySize <= at + sectorSize_ && e + kEntrySize <= file.size(); e += kEntrySize) {
                Entry entry;
                const int nameBytes = get16(file, e + 64);
                // Stops before the closing zero: a length of 18 reads 8 units. The cap of 64 keeps
                // a wrong length from running into the fields after the name.
                for (int i = 0; i + 2 < std::min(nameBytes, 64); i += 2)
                    entry.name += QChar(get16(file, e + i));
                entry.type = quint8(file.at(e + 66));
                entry.left = get32(file, e + 68);
                entry.right = get32(file, e + 72);
                entry.child = get32(file, e + 76);
                entry.start = get32(file, e + 116);
                entry.size = shift == 9 ? get32(file, e + 120) : qFromLittleEndian<quint64>(file.constData() + e + 120);
                entries_.push_back(entry);
            }
        }
        if (entries_.empty() || entries_[0].type != kRootEntry)
            return fail(QStringLiteral("文件没有根目录"));
        // A second visit to an entry means a loop or a shared branch, so marking visits guarantees
        // that the walk ends. Only sibling links are followed: streams inside a sub-storage do not
        // get into rootChildren_.
        std::vector<bool> seen(entries_.size());
        std::vector<quint32> todo{entries_[0].child};
        while (!todo.empty()) {
            const quint32 i = todo.back();
            todo.pop_back();
            if (i == kNoStream)
                continue;
            if (i >= entries_.size() || seen[i])
                return fail(QStringLiteral("目录树已损坏"));
            seen[i] = true;
            rootChildren_.push_back(int(i));
            todo.push_back(entries_[i].left);
            todo.push_back(entries_[i].right);
        }
        return true;
    }();
}

// Returns the unit numbers in chain order, or nothing with *error set. A start of kEndOfChain
// gives an empty list.
std::optional<std::vector<quint32>> CompoundReader::chain(const std::vector<quint32>& table, quint32 start,
                                                          qint64 maxLinks, qint64 available, QString* error) const
{
    std::vector<quint32> links;
    for (quint32 s = start; s != kEndOfChain; s = table[s]) {
        // Must come before the loop step reads table[s]. Free and other special marks are also
        // caught here, being far above any real unit number.
        if (s >= table.size() || qint64(s) >= available) {
            *error = QStringLiteral("扇区链指向文件之外");
            return std::nullopt;
        }
        if (qint64(links.size()) >= maxLinks) {
            *error = QStringLiteral("扇区链比数据流长（或成环）");
            return std::nullopt;
        }
        links.push_back(s);
    }
    return links;
}

// The pointer refers into entries_, so it holds only as long as that vector is unchanged.
const CompoundReader::Entry* CompoundReader::find(const QString& name) const
{
    for (const int i : rootChildren_)
        if (entries_[size_t(i)].type == kStreamEntry && entries_[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return &entries_[size_t(i)];
    return nullptr;
}

bool CompoundReader::hasStream(const QString& name) const
{
    // ok() comes first because a failed parse can leave part of the tree behind.
    return ok() && find(name);
}

std::optional<QByteArray> CompoundReader::stream(const QString& name, ReadBudget& budget, QString* error) const
{
    // Hides the member fail within this const method: the message goes to the caller and the
    // reader's own state stays as it is.
    auto fail = [&](const QString& why) {
        *error = why;
        return false;
    };
    // Units of `unit` bytes numbered along `table`, taken from `data` at `base` + n * unit.
    auto collect = [&](const std::vector<quint32>& table, quint32 start, qint64 bytes, int unit,
                       const QByteArray& data, qsizetype base, QByteArray* out) {
        // Rounded up: 5000 bytes in 512-byte units are 10. chain refuses more links than this and
        // the check below refuses fewer, so the count must match exactly.
        const qint64 units = (bytes + unit - 1) / unit;
        const auto links = chain(table, start, units, (data.size() - base + unit - 1) / unit, error);
        if (!links)
            return false;
        if (qint64(links->size()) < units)
            return fail(QStringLiteral("扇区链比数据流短"));
        out->resize(qsizetype(bytes));
        for (qint64 i = 0; i < units; ++i) {
            const qsizetype from = base + qsizetype((*links)[size_t(i)]) * unit;
            // The last unit gives just the rest: for 5000 bytes, 5000 - 9 * 512 = 392. A short
            // last sector will do if it still holds those bytes.
            const qsizetype n = qsizetype(std::min<qint64>(unit, bytes - i * unit));
            if (from + n > data.size())
                return fail(QStringLiteral("文件不完整"));
            std::memcpy(out->data() + i * unit, data.constData() + from, size_t(n));
        }
        return true;
    };

    // Each refusal below sets *error and falls through to the final return. The sizes are compared
    // with the file while still unsigned, ahead of the budget and of the cast to qint64.
    const Entry* entry = ok() ? find(name) : nullptr;
    if (!ok())
        fail(error_);
    else if (!entry)
        fail(QStringLiteral("文件中没有数据流“%1”").arg(name));
    else if (entry->size > quint64(file_.size()) || entries_[0].size > quint64(file_.size()))
        fail(QStringLiteral("数据流大于文件本身"));
    else if (!budget.take(qint64(entry->size)))
        fail(ReadBudget::refusal());
    else {
        const qint64 size = qint64(entry->size);
        QByteArray out;
        if (size >= miniCutoff_) {
            // The base is one sector size, as sector 0 starts right after the header.
            if (collect(fat_, entry->start, size, sectorSize_, file_, sectorSize_, &out))
                return out;
            return std::nullopt;
        }
        // A small stream lives in the mini stream: 64-byte units inside the root entry's chain, numbered
        // along the mini FAT.
        QByteArray miniFatBytes, miniStream;
        const qint64 miniFatSectors = get32(file_, 64);
        if (miniFatSectors > sectorCount_)
            fail(QStringLiteral("小扇区分配表大于文件本身"));
        else if (collect(fat_, get32(file_, 60), miniFatSectors * sectorSize_, sectorSize_, file_, sectorSize_,
                         &miniFatBytes) &&
                 collect(fat_, entries_[0].start, qint64(entries_[0].size), sectorSize_, file_, sectorSize_,
                         &miniStream)) {
            std::vector<quint32> miniFat(size_t(miniFatBytes.size() / 4));
            if (!miniFat.empty())
                qFromLittleEndian<quint32>(miniFatBytes.constData(), qsizetype(miniFat.size()), miniFat.data());
            // Here the base is 0, since the mini stream has no header: mini sector 5 starts at
            // byte 320.
            if (collect(miniFat, entry->start, size, kMiniSector, miniStream, 0, &out))
                return out;
        }
    }
    return std::nullopt;
}

} // namespace zkw::workbook::io
