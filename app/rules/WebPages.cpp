/*
 * Supplies the window data for the centre's pages, joining relative paths to the base address, and
 * formats the version and contact texts of the about box.
 */
#include "WebPages.h"

#include "NetworkTest.h"
#include "Records.h"
#include "ServerIni.h"

#include <QStringList>

namespace {

// A page beside the centre's base address: SysInfo.BaseURL up to and including its last "/".
QString besideBase(const QString& path) { return SysInfo.BaseURL.left(SysInfo.BaseURL.lastIndexOf(u'/') + 1) + path; }

} // namespace

TAdvertisingPage AdvertisingPage(int iType)
{
    switch (iType) {
    case 2:
        return {QStringLiteral("网上业务开通"), QSize(816, 705), UnitKeyPageUrl(), false};
    // The agreement's address keeps the base up to its last "/", so a base ending in "app/index"
    // yields "app/" plus this path.
    case 3:
        return {QStringLiteral("单位网上综合业务服务协议"), QSize(850, 690),
                besideBase(QStringLiteral("qolm_px/static/xieyi2018/xieyi.html")), true};
    case 4:
        return {QStringLiteral("住房公积金网上缴存跨行支付业务协议"), QSize(850, 690),
                besideBase(QStringLiteral("qolm_px/static/xieyi2018/xieyihbj.html")), true};
    // Any other kind returns an empty url, which callers have to expect.
    default:
        return {};
    }
}

QString AboutVersionText(const QString& fileVersion)
{
    const QStringList parts = fileVersion.split(u'.');
    auto part = [&parts](int i) { return parts.value(i).toInt(); };
    return QStringLiteral("%1.%2.%3  Build %4").arg(part(0)).arg(part(1)).arg(part(2)).arg(part(3), 4, 10, QLatin1Char('0'));
}

TAboutContacts AboutContacts()
{
    return {ReadServerIniValue(QStringLiteral("WebSiteName"), QStringLiteral("住房公积金网")),
            ReadServerIniValue(QStringLiteral("Developer"), QStringLiteral("住房公积金管理中心")),
            ReadServerIniValue(QStringLiteral("SupportEmail"))};
}
