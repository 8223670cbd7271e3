/*
 * Asks the operating system about the machine through the resolver, the link list and /proc, and
 * looks after the key helper's settings and process. The functions share no state but SysInfo, so
 * its AppPath and host fields must be filled before the functions that read them are called. The
 * key helper functions both take their file name from AppPath and open the INI file anew on each
 * call. Failure comes back as empty text, false or silence; only the DNS check speaks to the user.
 */
#include "MachineUtils.h"

#include "IniFile.h"
#include "Messages.h"
#include "Records.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

#ifndef ZKW_VERSION_TEXT
#define ZKW_VERSION_TEXT "0.0.0.0"
#endif

QString ResolveHostIp(const QString& host)
{
    if (host.isEmpty())
        return {};
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in and the INET_ADDRSTRLEN buffer
    // below valid. The socket type keeps the resolver from listing the same address once per type.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool ok = inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr;
    // in points into this list, so it is freed only after the address has been turned into text.
    freeaddrinfo(found);
    return ok ? QString::fromLatin1(text) : QString();
}

void CheckDns()
{
    const QString ip = ResolveHostIp(SysInfo.IP);
    if (ip.isEmpty()) {
        ShowInfo(QStringLiteral("注意，您的计算机无法获取公积金网站地址，请检查网络。"));
        return;
    }
    auto network = [](const QString& address) { return address.left(qMax<qsizetype>(0, address.lastIndexOf(u'.'))); };
    const QString net = network(ip);
    if (net != network(SysInfo.ZxIP) && net != network(SysInfo.ZxIP1))
        ShowError(QStringLiteral("注意，您的计算机所使用的DNS为您转换的公积金网站地址不正确，请联系单位网络管理员或相关人员检查DNS。"));
}

// The link-layer entries of getifaddrs, in the kernel's order of the links (the order Qt's interface list
// gives); read directly so that the start does not load the network module for it.
QString GetMacAddress(int adapterIndex)
{
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0)
        return {};
    int position = 0;
    QString found;
    for (const ifaddrs* i = all; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_PACKET || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
        const QString mac =
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(link->sll_addr), link->sll_halen).toHex())
                .toUpper();
        if (mac.size() != 12 || mac == QLatin1String("000000000000"))
            continue;
        // Only adapters that passed the tests above are counted, from 0, so a skipped link does
        // not use up an index. A negative index matches nothing.
        if (position++ == adapterIndex) {
            found = mac;
            break;
        }
    }
    freeifaddrs(all);
    return found;
}

QString GetFileVersionText()
{
    QStringList parts = QString::fromLatin1(ZKW_VERSION_TEXT).split(u'.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts[0] + u'.' + parts[1] + u'.' + parts[2] + u'.' +
           QStringLiteral("%1").arg(parts[3].toInt(), 4, 10, QLatin1Char('0'));
}

QString KeyHelperIniFile() { return QDir(SysInfo.AppPath).filePath(QStringLiteral("KeyHelper.ini")); }

void UpdateKeyHelperAddress(const QString& cardIndex, const QString& address)
{
    QString installation;
    if (cardIndex == QLatin1String("4"))
        installation = QStringLiteral("ePass2000Auto");
    else if (cardIndex == QLatin1String("5"))
        installation = QStringLiteral("ePass2000Auto_MAZKW");
    else
        return;
    zkw::IniFile ini(KeyHelperIniFile());
    if (!ini.sectionExists(installation))
        return;
    const QString key = QStringLiteral("http Address");
    // An absent key reads as empty text, so it is added unless address is empty too.
    if (ini.readString(installation, key) != address)
        ini.writeString(installation, key, address); // a file we may not write is left alone
}

namespace {

bool isRunning(const QString& program)
{
    // The exe links in /proc name the real file, so the program's own path must have its symbolic
    // links resolved before the two can compare equal.
    const QString wanted = QFileInfo(program).canonicalFilePath();
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        bool numeric = false;
        it.fileName().toInt(&numeric);
        if (!numeric)
            continue;
        // A link that cannot be read gives empty text and is passed over, which also keeps an
        // empty wanted from matching.
        const QString exe = QFileInfo(it.filePath() + QStringLiteral("/exe")).symLinkTarget();
        if (!exe.isEmpty() && exe == wanted)
            return true;
    }
    return false;
}

} // namespace

bool StartKeyHelper(const QString& installation, const QString& programFile)
{
    const zkw::IniFile ini(KeyHelperIniFile());
    const QString folder = ini.readString(installation, QStringLiteral("Path"));
    if (folder.isEmpty())
        return false;
    const QString program = QDir(folder).filePath(programFile);
    // The file test comes first because isRunning needs an existing file to resolve its path.
    if (!QFileInfo(program).isExecutable() || isRunning(program))
        return false;
    return QProcess::startDetached(program, {}, folder);
}
