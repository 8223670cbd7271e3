// The batch supplementary payment's import rows on any workbook bytes (a first byte choosing .xlsx or
// .xls), read for both funds against a staff of two: each row is taken (a person in the grid's shape, or
// skipped), refused with its reason in column H, or stops the run; never a crash, never more than 180.

#include "DirectSupplementary.h"
#include "DateRules.h"
#include "SheetInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<zkw::workbook::Sheet> sheet = zkwfuzz::sheetInput(data, size, QStringLiteral("zlplbj"));
    if (!sheet)
        return 0;
    const PlbjStaffLookup staff = [](const QString& account, const QString& name) {
        return name == QStringLiteral("周一") &&
               (account == QLatin1String("100000011205") || account == QLatin1String("209100000012"));
    };
    const int last = zkwfuzz::lastImportRow(*sheet);
    for (const char* zhlx : {"10", "20"}) {
        zkw::workbook::Sheet copy = *sheet;
        PlbjRowReader reader(QString::fromLatin1(zhlx), staff);
        int failed = 0;
        for (int row = 1; row <= last; ++row) {
            const qsizetype before = reader.persons().size();
            const ImportRunnerOptions::Row r = reader.read(copy, row);
            if (r == ImportRunnerOptions::Row::Stop) {
                zkwfuzz::check(reader.illegal() || reader.full());
                break;
            }
            if (r == ImportRunnerOptions::Row::Rejected) {
                ++failed;
                zkwfuzz::check(!copy.text(row, kPlbjReasonCol).isEmpty() && reader.persons().size() == before);
                continue;
            }
            zkwfuzz::check(reader.persons().size() - before <= 1);
            if (reader.persons().size() > before) {
                const QStringList& p = reader.persons().last();
                zkwfuzz::check(p.size() == kPlColumns && p[kPlStart].size() == 6 && p[kPlEnd].size() == 6);
                const auto monthly = PlbjFenOf(p[kPlMonthly]), subtotal = PlbjFenOf(p[kPlSubtotal]);
                zkwfuzz::check(monthly && subtotal &&
                               *subtotal == *monthly * YmMonthCount(p[kPlStart], p[kPlEnd]));
            }
        }
        zkwfuzz::check(reader.failed() == failed && reader.persons().size() <= kPlbjMaxPersons);
        zkwfuzz::check(reader.withTotals().last().value(kPlAccount) == QString::number(reader.persons().size()));
    }
    return 0;
}
