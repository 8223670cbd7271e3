// The staff picker's import rows on any workbook bytes (a first byte choosing .xlsx or .xls): each of the
// four kinds reads every row of its own copy of the sheet against three staff handed in; a row is taken in
// the list's shape, skipped, or refused with its message in its cell; never a crash.

#include "PickerImport.h"
#include "SheetInput.h"

namespace {

// The callback below uses one index for this array and for the columns of kStaff, so a field added
// here needs its value at the same place in each staff row and a higher loop bound than 9.
const char* const kFields[] = {"pri_account", "name", "id_card_num", "last_pay_month", "month_pay", "surplus_def",
                               "surplus_liv", "sex", "birth_month_cn"};
// The first two rows share a name and an ID under different accounts, so those two alone do not
// tell them apart. The third has a 15-digit ID, no last pay month and a month_pay that is not a
// number.
const QVariant kStaff[][9] = {
    {QStringLiteral("100000011205"), QStringLiteral("周一"), QStringLiteral("11010119800101103X"), QStringLiteral("202405"), 624.0,
     1000.5, 20.0, QStringLiteral("1"), QStringLiteral("1980-01")},
    {QStringLiteral("209100000012"), QStringLiteral("周一"), QStringLiteral("11010119800101103X"), QStringLiteral("202404"), 260.0,
     QVariant(), QVariant(), QStringLiteral("1"), QStringLiteral("1980-01")},
    {QStringLiteral("100000033205"), QStringLiteral("郑三"), QStringLiteral("320102880808088"), QString(), QStringLiteral("x"),
     0, 0, QStringLiteral("0"), QString()},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<zkw::workbook::Sheet> sheet = zkwfuzz::sheetInput(data, size, QStringLiteral("picker"));
    if (!sheet)
        return 0;
    // The 3 has to match the rows of kStaff, since the callback does not check row. An unlisted
    // field gives an invalid QVariant.
    PickerStaff staff{3, [](int row, const QString& field) {
                          for (int f = 0; f < 9; ++f)
                              if (field == QLatin1String(kFields[f]))
                                  return kStaff[row][f];
                          return QVariant();
                      }};
    const int last = zkwfuzz::lastImportRow(*sheet);
    // columns is the width a listed row must have. With 0, nothing may be listed: a row carrying
    // its number in the first cell cannot be empty.
    const struct {
        PickerImportKind kind;
        const char* business;
        int columns;
    } kinds[] = {{PickerImportKind::Sealing, "封  存", 14}, {PickerImportKind::TransferOut, "转出", 9},
                 {PickerImportKind::List, "待销户停缴", 0}, {PickerImportKind::Supplementary, "补缴清册", 17}};
    for (const auto& k : kinds) {
        // A message written for one kind would otherwise be input for the next.
        zkw::workbook::Sheet copy = *sheet;
        PickerRows list;
        PickerImportContext c;
        c.kind = k.kind;
        c.business = QString::fromUtf8(k.business);
        c.retirementRule = true;
        c.today = QStringLiteral("20240615");
        c.unitAccount = QStringLiteral("887460931205");
        c.sealingReason = QStringLiteral("终止劳动关系");
        c.supplementaryReasons = {QStringLiteral("补缴原因"), QStringLiteral("(1)未及时缴存"), QStringLiteral("(2)少缴")};
        // Any zhlx but "10" meets the answer of no month.
        c.unitMonth = [](const QString& zhlx) { return zhlx == QLatin1String("10") ? QStringLiteral("202405") : QString(); };
        PickerRowReader reader(c, staff, list);
        int failed = 0;
        for (int row = 1; row <= last; ++row) {
            const qsizetype before = list.size();
            const ImportRunnerOptions::Row r = reader.read(copy, row);
            if (r == ImportRunnerOptions::Row::Stop)
                break;
            failed += r == ImportRunnerOptions::Row::Rejected;
            // Taken may leave the list as it was (a skipped row); no other result may add to it.
            zkwfuzz::check(list.size() == before || (r == ImportRunnerOptions::Row::Taken && list.size() == before + 1));
            // The first cell counts from 1: the second person listed carries "2".
            if (list.size() > before)
                zkwfuzz::check(list.last().size() == k.columns && list.last()[0] == QString::number(list.size()));
        }
        zkwfuzz::check(reader.failed() == failed && reader.matched().size() <= 3);
    }
    return 0;
}
