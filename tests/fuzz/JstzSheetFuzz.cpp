// The base adjustment's import rows on any workbook bytes (a first byte choosing .xlsx or .xls): the
// titles checked and every row read by each key, for salaries and for fine-tune ratios. A row is taken
// with a finite value (a ratio inside the range), skipped, ends the data, or is refused with a short
// reason naming its row; never a crash.

#include "JstzSheet.h"
#include "SheetInput.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<zkw::workbook::Sheet> sheet = zkwfuzz::sheetInput(data, size, QStringLiteral("jstz"));
    if (!sheet)
        return 0;
    const int last = std::min(sheet->lastRow(), 5000);
    for (const JstzSheetKey key : {JstzSheetKey::StaffNo, JstzSheetKey::Account, JstzSheetKey::IdCard}) {
        for (const bool fineTune : {false, true}) {
            (void)JstzSheetTitleProblem(*sheet, fineTune);
            const JstzSheetChoice choice{key, fineTune, 1, 5};
            for (int row = 1; row <= last; ++row) {
                const JstzSheetRow r = ReadJstzSheetRow(*sheet, row, choice);
                if (r.kind == JstzSheetRow::Kind::End) {
                    zkwfuzz::check(r.key.isEmpty());
                    break;
                }
                zkwfuzz::check(!r.key.isEmpty() && r.key == r.key.trimmed());
                if (r.kind == JstzSheetRow::Kind::Bad)
                    zkwfuzz::check(r.reason.startsWith(QStringLiteral("第%1行D列").arg(row + 1)) && r.reason.size() < 80);
                if (r.kind == JstzSheetRow::Kind::Take) {
                    zkwfuzz::check(std::isfinite(r.value));
                    if (fineTune)
                        zkwfuzz::check(r.value >= 1 && r.value <= 5);
                }
            }
        }
    }
    return 0;
}
