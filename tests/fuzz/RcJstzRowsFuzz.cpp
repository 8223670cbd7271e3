// The deposit cap adjustment's salary workbook on any bytes (a first byte choosing .xlsx or .xls): the
// titles and every row up to the first without an ID read as a salary in range of the parse or refused
// with a reason naming the row; never a crash.

#include "RcJstzRows.h"
#include "SheetInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<zkw::workbook::Sheet> sheet = zkwfuzz::sheetInput(data, size, QStringLiteral("rcjstz"));
    if (!sheet)
        return 0;
    RcJstzTitleRefusal(*sheet);
    for (int row = 1; row <= sheet->lastRow(); ++row) {
        const RcJstzSheetRow r = ReadRcJstzRow(*sheet, row);
        if (r.kind == RcJstzSheetRow::End)
            break;
        zkwfuzz::check(!r.id.isEmpty());
        if (r.kind == RcJstzSheetRow::Refused)
            zkwfuzz::check(r.refusal.contains(QStringLiteral("第") + QString::number(row + 1) + QStringLiteral("行")));
        else
            zkwfuzz::check(r.refusal.isEmpty());
    }
    return 0;
}
