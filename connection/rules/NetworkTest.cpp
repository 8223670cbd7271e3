/*
 * Puts the centre's network test to work: WLCSExecute fetches the answer, checks the card verdict
 * and then stores the answer in the global SysInfo, in that order, so a refused card leaves the
 * stored rights untouched. SetZLRights turns the permission string into flags by way of the
 * kPositions table, and its result becomes isConn. CheckJY lets a business through while isLJ and
 * isConn are both set and otherwise runs the whole test again. Windows are reached through the
 * hooks in NetworkTestForms, which may be empty.
 */
#include "NetworkTest.h"

#include "Amounts.h"
#include "DataModule.h"
#include "MachineUtils.h"
#include "Messages.h"
#include "OnlineOperations.h"
#include "JsonServices.h"
#include "Records.h"
#include "ServerIni.h"
#include "SqlHelpers.h"
#include "WebUtils.h"

namespace {

// The permission string: position n (from 1) grants the flags of row n.
const QList<QList<bool TSysInfo::*>> kPositions = {
    {&TSysInfo::isKHZL},
    {&TSysInfo::isZRZL, &TSysInfo::isZCZL},
    {&TSysInfo::isDXHTJZL},
    {&TSysInfo::isDZCTJZL},
    {&TSysInfo::isQFZL},
    {&TSysInfo::isPLZL},
    {&TSysInfo::isHJZL},
    {&TSysInfo::isBJZL},
    {&TSysInfo::isFCZL},
    {&TSysInfo::isDWZHXH},
    {&TSysInfo::isDWJCZM},
    {&TSysInfo::isDWJCWDBG},
    {&TSysInfo::isDWBCZHKH},
    {&TSysInfo::isDWZHXXXG},
    {&TSysInfo::isWTKK},
    {&TSysInfo::isBLTZ},
};

// Leaves isSix out, as well as isHJZL and isBJZL. SetZLRights adds isSix itself, while WLCSExecute
// does not ask for it.
bool mainFlagsGranted()
{
    const TSysInfo& s = SysInfo;
    return s.isKHZL && s.isZRZL && s.isZCZL && s.isDZCTJZL && s.isDXHTJZL && s.isQFZL && s.isFCZL;
}

// Items between "|" only (blanks stay); an empty text has none.
QStringList strictItems(const QString& text) { return text.isEmpty() ? QStringList() : text.split(u'|'); }

// Looks at the first character alone: "10" counts as set, an empty text does not.
bool startsWithOne(const QString& text) { return text.startsWith(u'1'); }

// A "|" prompt field: item 0 trimmed "1" asks for the prompt, item 1 (when there is one) is its text.
void readPrompt(const QString& field, bool& needed, QString& text)
{
    const QStringList items = strictItems(field);
    needed = !items.isEmpty() && items[0].trimmed() == QLatin1String("1");
    // Without an item 1 the old text stays: "1|abc" sets both, "1" sets the flag alone, and an
    // empty field clears the flag but not the text.
    if (items.size() > 1)
        text = items[1].trimmed();
}

QString refusalOf(const QString& verdict)
{
    if (verdict == QLatin1String("1"))
        return QStringLiteral("您的服务期限已到，请尽快登陆网站") + SysInfo.WebAddress +
               QStringLiteral("续费申请，如需帮助可直接拨打12329联系我们");
    if (verdict == QLatin1String("2"))
        return QStringLiteral("因存在安全隐患，贵卡已失效，详情可致电") + ReadServerIniValue(QStringLiteral("EnquiryTel")) +
               QStringLiteral("咨询。");
    if (verdict == QLatin1String("5"))
        return QStringLiteral("没有访问权限，无法使用直联功能!\r需要使用单位主卡设置权限。");
    if (verdict == QLatin1String("6"))
        return QStringLiteral("无效的卡类型。");
    if (verdict == QLatin1String("7"))
        return QStringLiteral("您持有的信钥卡卡用户公积金应用未开通，请咨询") +
               ReadServerIniValue(QStringLiteral("CertHotline")) + QStringLiteral("热线。");
    if (verdict == QLatin1String("8"))
        return QStringLiteral("非法卡。");
    // An empty result means "no refusal". Verdict "4", an empty verdict and any unlisted code end
    // here, and CheckInfoWLCS goes on.
    return {};
}

} // namespace

TNetworkTestForms& NetworkTestForms()
{
    // Built at the first call and kept until the program ends, so hooks may be installed at any
    // time. Callers test each hook before using it.
    static TNetworkTestForms forms;
    return forms;
}

bool GetInfoWLCS(TInfo_WLCS& info)
{
    CheckDns();
    // Emptied before the query, so that nothing from an earlier test survives in the caller's
    // record.
    info = {};
    return QueryWLCS(info);
}

bool CheckInfoWLCS(const TInfo_WLCS& info)
{
    // A test card skips the rest as well: no question about the master card and no notice about
    // the agreement.
    if (IsTestCard(KeyInfo.CardId))
        return true;
    const QString verdict = info.sFlagCardCheckInfo.left(1);
    const QString refusal = refusalOf(verdict);
    if (!refusal.isEmpty()) {
        ShowError(refusal);
        return false;
    }
    // Asked for verdict "4" alone. A user who declines carries on with the test.
    if (verdict == QLatin1String("4") &&
        AskOkCancel(QStringLiteral("贵单位尚未设置主卡，是否需要将本卡设为主卡？\r"
                                   "单位如有其他基于CA体系的身份认证卡将自动设为副卡，副卡的公积金业务权限可由主卡在卡权限管理中设置。\r"
                                   "注意：设为主卡后不能撤销！")) == IDOK) {
        WebSetMasterKey(); // it tells the user to run the test again
        return false;
    }
    // These two values only inform the user and do not fail the check. Both begin with "33", so
    // SetZLRights later denies every position of the table.
    if (info.sFlagZL == QLatin1String("331")) {
        if (NetworkTestForms().showAdvertising)
            NetworkTestForms().showAdvertising(3);
    } else if (info.sFlagZL == QLatin1String("332")) {
        ShowInfo(QStringLiteral("贵单位网上综合业务服务协议被关闭，请咨询单位所在区公积金管理部。"));
    }
    return true;
}

void SetSystemByWLCS(const TInfo_WLCS& info)
{
    TSysInfo& s = SysInfo;
    s.DateTime = s.DataTime = info.sFlagTime.left(8);
    // The date is in SysInfo whether or not the database is open; the stored parameter is updated
    // only on an open connection.
    if (DM && DM->Conn.isOpen())
        ExecSql(DM->aqTemp, QStringLiteral("update SysParam set ValueChar = ? where ParamID = 'DATATIME'"), {s.DataTime});
    s.isConn = SetZLRights(info.sFlagZL);
    s.isJSTZ = startsWithOne(info.sFlagIsJSTZ);
    s.isNewUnits = startsWithOne(info.sFlagIsNewUnit);
    // The "|" items are a flag and two time texts: "1|A|B" sets isYQHJSQ, otherProcessingtime "A"
    // and HBJProcessingtime "B". value() gives an empty text for a missing item.
    const QStringList hours = strictItems(info.sFlagBusinessTime);
    s.isYQHJSQ = startsWithOne(hours.value(0));
    s.isFinishedJSTZ = startsWithOne(info.sFlagFinishedJSTZ);
    // Here the whole text must be "1", unlike the startsWithOne fields around it.
    s.isYQHJUnit = info.sFlagYQHJNew == QLatin1String("1");
    s.HBJProcessingtime = hours.value(2);
    s.otherProcessingtime = hours.value(1);
    readPrompt(info.updateUnitClick, s.isNeedUpdateUnitInfo, s.newUnitInfo);
    readPrompt(info.unitFifteenClick, s.isNeedUpdateUnitFifteen, s.fifthUnitInfo);
    UpdateKeyHelperAddress(KeyInfo.CardSn, info.sFlagURL.mid(1));
}

bool SetZLRights(const QString& rights)
{
    TSysInfo& s = SysInfo;
    const QString head = rights.left(2);
    // Prefix "22" clears isSix and, like "33", denies everything, so those leading digits are not
    // read as permissions.
    s.isSix = head != QLatin1String("22");
    const bool denyAll = head == QLatin1String("22") || head == QLatin1String("33");
    for (int i = 0; i < kPositions.size(); ++i) {
        // Example: "101" grants isKHZL and isDXHTJZL but neither flag of position 2. Positions
        // past the end of the string read as empty and are denied.
        const bool granted = !denyAll && rights.mid(i, 1) == QLatin1String("1");
        for (bool TSysInfo::*flag : kPositions[i])
            s.*flag = granted;
    }
    // Must follow the loop, which overwrites every flag of the table, and precede the return,
    // which reads the flags again.
    ApplySpzljRights();
    if (!s.isSix)
        ShowInfo(QStringLiteral("请先操作公积金基数调整，再办理人员变更业务。"));
    return mainFlagsGranted() && s.isSix;
}

bool WLCSExecute()
{
    TInfo_WLCS info;
    if (!GetInfoWLCS(info) || !CheckInfoWLCS(info))
        return false;
    SetSystemByWLCS(info);
    // Reads the flags rather than isConn, so the test can pass while isSix is off. CheckJY then
    // still repeats it, because isConn stays false.
    if (mainFlagsGranted()) {
        SysInfo.isLJ = true;
        return true;
    }
    if (NetworkTestForms().showStatus)
        NetworkTestForms().showStatus();
    return false;
}

bool CheckJY() { return (SysInfo.isLJ && SysInfo.isConn) || WLCSExecute(); }

void WarnNoZLRight() { ShowError(QStringLiteral("无直联权限！若贵单位住房公积金账户已注销，无法再办理公积金业务。")); }

void TBMYExecute() { WLCSExecute(); }

void SwitchToDirectMode()
{
    ApplySpzljRights();
    // No request is sent: isSix comes from the last stored answer, and the main flags are not
    // consulted here as they are in SetZLRights.
    SysInfo.isConn = SysInfo.isSix;
    ShowInfo(SysInfo.isSix ? QStringLiteral("直联模式切换成功！") : QStringLiteral("请先操作公积金基数调整，再办理人员变更业务。"));
}

QString UnitKeyPageUrl()
{
    // Each value is encoded on its own, so a "&" or a space inside it cannot split the query.
    return QStringLiteral("https://") + ReadServerIniValue(QStringLiteral("PersonServiceHost")) +
           QStringLiteral("/unit/UnitKeyInfo?unit_code=") + UrlEncodeUtf8(SysInfo.Account) +
           QStringLiteral("&sn_type=") + UrlEncodeUtf8(SysInfo.sCertType) + QStringLiteral("&card_type=") +
           UrlEncodeUtf8(KeyInfo.CardSn) + QStringLiteral("&card_id=") + UrlEncodeUtf8(SysInfo.WatchCardId);
}
