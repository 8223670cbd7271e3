// The compound-file container (version 3, 512-byte sectors) around one stream named "Workbook".
// The stream is padded to the 4096-byte mini-stream cut-off, so it always lives in ordinary sectors and
// no mini stream is needed.

#include "WorkbookIo.h"

#include <QtEndian>

namespace zkw::workbook::io {

namespace {

constexpr int kSector = 512;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kHeaderDifat = 109;
constexpr int kFatPerSector = kSector / 4;

void put16(QByteArray& b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e(128, '\0');
    if (type != 0) {
        for (qsizetype i = 0; i < name.size(); ++i)
            put16(e, i * 2, name.at(i).unicode());
        put16(e, 64, quint16((name.size() + 1) * 2));
    }
    e[66] = char(type);
    e[67] = 1; // black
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
    const quint32 streamSize = quint32(stream.size());
    const int streamSectors = int((stream.size() + kSector - 1) / kSector);
    stream.append(QByteArray(streamSectors * kSector - stream.size(), '\0'));

    // Sectors: the stream, one directory sector, the FAT, then the DIFAT sectors beyond the header's 109.
    int fatSectors = 1, difatSectors = 0;
    for (;;) {
        const int total = streamSectors + 1 + fatSectors + difatSectors;
        const int needFat = (total + kFatPerSector - 1) / kFatPerSector;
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
    for (int i = 0; i < streamSectors; ++i)
        put32(fat, i * 4, i + 1 < streamSectors ? quint32(i + 1) : kEndOfChain);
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
    put32(header, 60, kEndOfChain);
    put32(header, 64, 0);
    put32(header, 68, difatSectors > 0 ? firstDifat : kEndOfChain);
    put32(header, 72, quint32(difatSectors));
    for (int i = 0; i < kHeaderDifat; ++i)
        put32(header, 76 + i * 4, i < fatSectors ? firstFat + quint32(i) : kFree);

    QByteArray difat(difatSectors * kSector, '\xFF');
    for (int i = kHeaderDifat; i < fatSectors; ++i) {
        const int k = i - kHeaderDifat;
        put32(difat, (k / 127) * kSector + (k % 127) * 4, firstFat + quint32(i));
    }
    for (int s = 0; s < difatSectors; ++s)
        put32(difat, s * kSector + 127 * 4, s + 1 < difatSectors ? firstDifat + quint32(s) + 1 : kEndOfChain);

    QByteArray directory;
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directory += directoryEntry(QStringLiteral("Workbook"), 2, kNoStream, 0, streamSize);
    directory += directoryEntry({}, 0, kNoStream, 0, 0);
    directory += directoryEntry({}, 0, kNoStream, 0, 0);

    return header + stream + directory + fat + difat;
}

} // namespace zkw::workbook::io
