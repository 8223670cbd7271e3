// A settings file of any bytes: read in its one encoding, and a key written reads back as written.

#include "FuzzSupport.h"
#include "IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = zkwfuzz::inputFile(data, size, QStringLiteral("SvrInf.ini"));
    zkw::IniFile ini(file);
    (void)ini.readString(QStringLiteral("SvrInf"), QStringLiteral("IP"), QStringLiteral("default"));
    (void)ini.sectionExists(QStringLiteral("ZGXX1"));
    if (!ini.writeString(QStringLiteral("SvrInf"), QStringLiteral("wllj"), QStringLiteral("1")))
        return 0;
    const zkw::IniFile again(file);
    zkwfuzz::check(again.readString(QStringLiteral("SvrInf"), QStringLiteral("wllj")) == QStringLiteral("1"));
    return 0;
}
