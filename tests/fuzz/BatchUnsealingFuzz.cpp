// The batch unsealing import rows on any workbook bytes (a first byte choosing .xlsx or .xls), checked
// against a fixed unit and three candidates: each row refused with a message, or taken in the list's
// shape; never a crash.

#include "Amounts.h"
#include "BatchUnsealing.h"
#include "SheetInput.h"

#include <algorithm>

namespace {

const UnsealCandidate kCandidates[] = {
    {QStringLiteral("10"), QStringLiteral("100000011205"), QStringLiteral("周一"), QStringLiteral("11010119800101103X"),
     QStringLiteral("624"), QStringLiteral("202405")},
    {QStringLiteral("20"), QStringLiteral("209100000012"), QStringLiteral("周一"), QStringLiteral("11010119800101103X"),
     QStringLiteral("260"), QStringLiteral("202403")},
    {QStringLiteral("10"), QStringLiteral("100000033205"), QStringLiteral("郑三"), QStringLiteral("320102880808088"),
     QStringLiteral("576"), QStringLiteral("202406")},
};
constexpr int kCandidateCount = int(std::size(kCandidates));

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<zkw::workbook::Sheet> sheet = zkwfuzz::sheetInput(data, size, QStringLiteral("list"));
    if (!sheet)
        return 0;
    UnsealRows list;
    UnsealImport import(
        UnsealImportUnit{[](const QString& zhlx) { return zhlx == QLatin1String("10") ? QStringLiteral("202405") : QString(); },
                         [](const QString&) { return QStringLiteral("2590"); }, [] { return 12; },
                         [] { return QStringList{QStringLiteral("5"), QStringLiteral("8")}; },
                         [](const QString&, int ratio, qint64 salary) { return salary / 100 * ratio / 100 * 2; }},
        UnsealImportCandidates{kCandidateCount, [](int r) { return kCandidates[r].account; },
                               [](int r) { return kCandidates[r]; }},
        list);
    // A row without an account type is skipped, the first refused row ends the import.
    const int last = zkwfuzz::lastImportRow(*sheet);
    for (int row = 1; row <= last; ++row) {
        if (sheet->text(row, 0).trimmed().isEmpty())
            continue;
        const qsizetype before = list.size();
        if (!import.readRow(*sheet, row, list)) {
            zkwfuzz::check(list.size() == before);
            break;
        }
        zkwfuzz::check(list.size() == before + 1);
        const QStringList& r = list.last();
        zkwfuzz::check(r.size() == kUnsealColumns && r[kUnAccount].size() == 12 && !r[kUnDate].isEmpty() &&
                       (r[kUnType] == kBasicName || r[kUnType] == kSuppName));
        zkwfuzz::check(std::count_if(list.begin(), list.end(), [&](const QStringList& x) { return x[kUnAccount] == r[kUnAccount]; }) == 1);
    }
    return 0;
}
