// Fuzz driver for the centre's data file reader: the first byte picks the kind, the rest is the file.
// Every record the reader accepts is also turned into its table row, both from the collected fields and
// straight from the scanner's views (the import's way). A first byte of 9 (mod 10) reads the ledger file.

#include "DataFiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const DataFileKind kinds[] = {
        DataFileKind::DWZHNew,     DataFileKind::DWZHDetail, DataFileKind::ZGZH,
        DataFileKind::ZGZHDetail,  DataFileKind::ZLLogsHJ,   DataFileKind::ZLLogsBJ,
        DataFileKind::ZLLogsHJ_YQ, DataFileKind::ZLLogs,     DataFileKind::JSTZList};
    constexpr int kKinds = sizeof kinds / sizeof kinds[0];
    if (data[0] % (kKinds + 1) == kKinds) {
        QString error;
        qsizetype cells = 0;
        ScanLedgerFile(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)),
                       [&cells](int, int, const QStringList& fields) { cells += fields.size(); }, error);
        return 0;
    }
    const DataFileKind kind = kinds[data[0] % (kKinds + 1)];
    DataFileContents contents;
    QString error;
    if (!ParseDataFile(QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), kind,
                       contents, error))
        return 0;
    for (int s = 0; s < contents.sections.size(); ++s)
        for (int i = 0; i < contents.sections[s].size(); ++i)
            DataRecordRow(kind, s, i, contents.sections[s][i].fields);
    DataFileScan scan;
    DataRowValues row;
    ScanDataFile(QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), kind,
                 [&](const DataRecordView& r) { DataRecordValues(kind, r.section, r.index, r.fields, row); }, scan,
                 error);
    return 0;
}
