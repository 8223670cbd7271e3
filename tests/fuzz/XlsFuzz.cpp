// The Excel 97 reader on any bytes: a sheet or a reason, never a crash; a sheet read can be written again.

#include "FuzzSupport.h"
#include "SheetProbe.h"
#include "WorkbookIo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    const auto sheet = zkw::workbook::io::readXlsData(zkwfuzz::bytes(data, size), &error);
    zkwfuzz::check(sheet.has_value() != !error.isEmpty());
    if (sheet)
        zkwfuzz::probe(*sheet);
    return 0;
}
