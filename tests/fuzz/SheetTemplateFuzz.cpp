// A sheet template of any bytes: the sheet it describes or a reason, never a crash or a runaway sheet.

#include "FuzzSupport.h"
#include "OfficeTemplates.h"
#include "SheetProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = zkwfuzz::inputFile(data, size, QStringLiteral("template.json"));
    QString error;
    const auto sheet = zkw::office::loadSheetTemplate(file, &error);
    zkwfuzz::check(sheet.has_value() != !error.isEmpty());
    if (sheet)
        zkwfuzz::probe(*sheet);
    return 0;
}
