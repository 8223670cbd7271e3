/*
 * Moves the installation settings between one section of an INI file and the global records the
 * rest of the program reads. At start-up a single IniFile object serves all the keys, after which
 * the column masks are unpacked into flag arrays and the two service addresses are put together.
 * Later single reads and writes open the file again and do not refresh those records. The file
 * name depends on SysInfo.AppPath, which must therefore be set before anything here is called.
 */
#include "ServerIni.h"

#include "BusinessRecords.h"
#include "IniFile.h"
#include "Records.h"
#include "TextUtils.h"

#include <QDir>

// Element i belongs to item i + 1 of the mask text. All flags are false until ParseColumnMask
// fills them.
std::array<bool, 19> ZGXXColumnFlags{};
std::array<bool, 14> ZGZKWColumnFlags{};

namespace {

const QString kSection = QStringLiteral("SvrInf");
const QString kUrlRoot = QStringLiteral("/qolm_zhilian_2018");

// Builds n flags joined by hyphens, so ones(3) is "1-1-1"; 0 gives empty text.
QString ones(int n)
{
    QStringList flags;
    for (int i = 0; i < n; ++i)
        flags << QStringLiteral("1");
    return flags.join(u'-');
}

} // namespace

QString ServerIniFile() { return QDir(SysInfo.AppPath).filePath(QStringLiteral("SvrInf.ini")); }

QString ReadServerIniValue(const QString& key, const QString& def)
{
    return zkw::IniFile(ServerIniFile()).readString(kSection, key, def);
}

bool WriteServerIniValue(const QString& key, const QString& value) { return WriteServerIniValues({{key, value}}); }

bool WriteServerIniValues(const QList<QPair<QString, QString>>& values)
{
    // All values are checked before the first write, because writeString saves the file key by key
    // and a later refusal could not take back earlier keys.
    for (const auto& kv : values)
        if (kv.second.contains(u'\r') || kv.second.contains(u'\n'))
            return false;
    zkw::IniFile ini(ServerIniFile());
    // Stops at the first key that fails; the keys before it are already in the file.
    for (const auto& [key, value] : values)
        if (!ini.writeString(kSection, key, value))
            return false;
    return true;
}

QString ZLHelpPage()
{
    return ReadServerIniValue(QStringLiteral("ZLHelpPage"), WebSitePage(QStringLiteral("/html/dwhyn/bzwd/zlywwd/61366.html")));
}

QString WebSitePage(const QString& path) { return SysInfo.WebAddress + path; }

QString DefaultColumnMask(const QString& key)
{
    if (key == QLatin1String("ZGXX"))
        return ones(19);
    if (key == QLatin1String("ZGZKW"))
        return ones(13);
    return {};
}

void ParseColumnMask(const QString& maskText, int n)
{
    // The array is chosen by its length alone, so the two arrays must keep different sizes for
    // this to tell them apart.
    bool* flags = nullptr;
    if (n == int(ZGXXColumnFlags.size()))
        flags = ZGXXColumnFlags.data();
    else if (n == int(ZGZKWColumnFlags.size()))
        flags = ZGZKWColumnFlags.data();
    if (!flags)
        return;
    // NthItem counts from 1, hence i + 1. An item beyond the end of the mask is empty and so
    // hidden: "1-0" sets the first flag and clears the rest.
    for (int i = 0; i < n; ++i)
        flags[i] = NthItem(maskText, i + 1, QStringLiteral("-")) == QLatin1String("1");
}

void ReadServerIni()
{
    const zkw::IniFile ini(ServerIniFile());
    // A key that is present but empty yields empty text, not def, so a blank "Port=" line does not
    // bring back the default port.
    auto read = [&](const char* key, const QString& def = {}) {
        return ini.readString(kSection, QString::fromLatin1(key), def);
    };
    // Host names, public addresses and expected networks are installation values: they come with the
    // shipped SvrInf.ini and are empty when it is missing.
    SysInfo.Mdb = read("Mdb", QStringLiteral("Zkw.mdb"));
    SysInfo.UserID = read("UserID", QStringLiteral("admin"));
    SysInfo.Password = read("Password", QStringLiteral("413597"));
    SysInfo.WebAddress = read("WebAddress");
    SysInfo.UserAccount = read("UserAccount", QStringLiteral("000000000000"));
    SysInfo.Affiche = read("Affiche");
    SysInfo.IP = read("IP");
    SysInfo.IP1 = read("IP1");
    SysInfo.Port = read("Port", QStringLiteral("443"));
    SysInfo.Port1 = read("Port1", QStringLiteral("8443"));
    SysInfo.ZxIP = read("ZXIP");
    SysInfo.ZxIP1 = read("ZXIP1");
    TJJBXX.ParentUnit = read("ParentUnit");
    TJJBXX.address = read("Address");
    TJJBXX.PostCode = read("PostCode");
    TJJBXX.Contacter = read("Contacter");
    TJJBXX.Tel = read("Tel");
    WebConnInfo.sConnType = read("wllj", QStringLiteral("0"));
    ParseColumnMask(read("ZGXX", DefaultColumnMask(QStringLiteral("ZGXX"))), int(ZGXXColumnFlags.size()));
    ParseColumnMask(read("ZGZKW", DefaultColumnMask(QStringLiteral("ZGZKW"))), int(ZGZKWColumnFlags.size()));

    // These are built once from the values just read, so a later change to a host or port in
    // SysInfo does not reach them. With the default port the first one ends in ":443" followed by
    // kUrlRoot.
    SysInfo.BaseURL = QStringLiteral("https://") + SysInfo.IP + u':' + SysInfo.Port + kUrlRoot;
    SysInfo.UploadURL = QStringLiteral("https://") + SysInfo.IP1 + u':' + SysInfo.Port1 + kUrlRoot;
}

void SaveWllj(const QString& value)
{
    // Memory changes first and stays changed whatever the write gives, so the running program
    // follows the new switch at once.
    WebConnInfo.sConnType = value;
    WriteServerIniValue(QStringLiteral("wllj"), value);
}
