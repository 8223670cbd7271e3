// A Word template of any bytes: opened or refused with a reason, then filled and saved without a crash. An
// input in parts mode (FuzzSupport.h) gives the document part of a stored package.

#include "DocxTemplate.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray input = zkwfuzz::bytes(data, size);
    if (const auto parts = zkwfuzz::partsOf(input))
        input = zkwfuzz::storedZip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", parts->value(0)}});
    const QString file = zkwfuzz::inputFile(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()),
                                            QStringLiteral("template.docx"));
    QString error;
    auto doc = zkw::office::DocxDocument::open(file, &error);
    zkwfuzz::check(doc.has_value() != !error.isEmpty());
    if (!doc)
        return 0;
    doc->replaceAll(QStringLiteral("{name}"), QStringLiteral("张三"));
    doc->replaceFirst(QStringLiteral("{a}"), QStringLiteral("1"));
    doc->repeatPage(1);
    doc->setCellText(1, 1, 1, QStringLiteral("合计"), 10.5);
    (void)doc->cellText(1, 1, 1);
    (void)doc->text();
    const QString out = zkwfuzz::path(QStringLiteral("out.docx"));
    if (!doc->saveAs(out, &error))
        zkwfuzz::check(!error.isEmpty());
    QFile::remove(out);
    return 0;
}
