// The Excel 2007 reader on any bytes: a sheet or a reason, never a crash; a sheet read can be written again.
// An input in parts mode (FuzzSupport.h) gives the sheet, shared strings and styles of a stored package
// (an empty part is a missing one).

#include "FuzzSupport.h"
#include "SheetProbe.h"
#include "WorkbookIo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray input = zkwfuzz::bytes(data, size);
    if (const auto parts = zkwfuzz::partsOf(input)) {
        static const QByteArray workbook =
            "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
            "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
        static const QByteArray rels = "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
        QList<std::pair<const char*, QByteArray>> package = {{"xl/workbook.xml", workbook}, {"xl/_rels/workbook.xml.rels", rels},
                                                             {"xl/worksheets/sheet1.xml", parts->value(0)}};
        if (!parts->value(1).isEmpty()) // an empty part is a missing one
            package.append({"xl/sharedStrings.xml", parts->at(1)});
        if (!parts->value(2).isEmpty())
            package.append({"xl/styles.xml", parts->at(2)});
        input = zkwfuzz::storedZip(package);
    }
    QString error;
    const auto sheet = zkw::workbook::io::readXlsxData(input, &error);
    zkwfuzz::check(sheet.has_value() != !error.isEmpty());
    if (sheet)
        zkwfuzz::probe(*sheet);
    return 0;
}
