// The batch transfer-in import rows on any workbook bytes (a first byte choosing .xlsx or .xls): each row
// refused with a message, or taken in the list's shape; never a crash.

#include "BatchTransferIn.h"
#include "SheetInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<zkw::workbook::Sheet> sheet = zkwfuzz::sheetInput(data, size, QStringLiteral("list"));
    if (!sheet)
        return 0;
    static const QStringList cardTypes{QStringLiteral("身份证"), QStringLiteral("外国护照")};
    const int last = zkwfuzz::lastImportRow(*sheet);
    for (int row = 1; row <= last; ++row) {
        QStringList out;
        if (!ReadTransferInImportRow(*sheet, row, cardTypes, out))
            continue;
        zkwfuzz::check(out.size() == 8 && out[kZrName].size() <= 40 && out[kZrAccount].size() == 12 &&
                       (out[kZrType] == kBasicName || out[kZrType] == kSuppName) && out[kZrDate].size() == 8 &&
                       cardTypes.contains(out[kZrCardType]));
    }
    return 0;
}
