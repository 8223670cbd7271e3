/*
 * Answers the main menu's questions before a form opens, mostly by looking for rows in the local
 * database and telling the user what is missing. The base adjustment's checks compare stored
 * months and step marks with SysInfo.strAppYear, and TableToTemp leaves its finding on the
 * supplementary account in SysInfo.isAll. Work belonging to other parts is reached through one
 * shared set of hooks. The database checks need DM to be set.
 */
#include "MenuRules.h"

#include "DataModule.h"
#include "Messages.h"
#include "Records.h"
#include "ServerIni.h"
#include "SqlHelpers.h"
#include "WebUtils.h"

#include <QUrl>

namespace {

QVariant scalar(const QString& sql, const zkw::db::Params& params = {}) { return DM->Conn.scalar(sql, params); }

// Callers select the constant 1, so validity speaks of the row and not of a column's value.
bool hasRow(const QString& sql, const zkw::db::Params& params = {}) { return scalar(sql, params).isValid(); }

} // namespace

TMenuHooks& MenuHooks()
{
    static TMenuHooks hooks;
    return hooks;
}

// Testing first matters: calling an empty std::function throws.
bool RunMenuHook(const std::function<bool()>& hook) { return hook && hook(); }

bool TableToTemp()
{
    const QString year = SysInfo.strAppYear;
    // For the year 2024 this is "202406", the form in which last_pay_month is compared.
    const QString june = year + QStringLiteral("06");
    if (!hasRow(QStringLiteral("select 1 from tb07_unit where last_pay_month = ? limit 1"), {june})) {
        ShowInfo(QStringLiteral("贵单位末次汇缴月份不是") + year + QStringLiteral("年6月份，不能进行基数调整！"));
        return false;
    }
    // One matching person in state 010 is enough; a blank last month counts too.
    if (!hasRow(QStringLiteral("select 1 from tb02_private where hj_state = '010'"
                               " and (last_pay_month = ? or last_pay_month is null or last_pay_month = '') limit 1"),
                {june})) {
        ShowInfo(QStringLiteral("请先下载") + year + QStringLiteral("年06月的员工基本信息！"));
        return false;
    }
    const QString supp = QStringLiteral(" from tb07_unit where zhlx = '20'");
    const int rows = scalar(QStringLiteral("select count(*)") + supp).toInt();
    // No supplementary account clears the flag. A single one sets it when both its headcount and
    // amount are above zero, compared as numbers through the casts. Several rows leave the flag as
    // it was.
    if (rows == 0)
        SysInfo.isAll = false;
    else if (rows == 1)
        SysInfo.isAll = hasRow(QStringLiteral("select 1") + supp +
                               QStringLiteral(" and cast(premon_pay_num as real) > 0 and cast(premon_pay_amount as real) > 0"));
    return true;
}

// Comparing with the year makes last year's mark count as not done, without a reset.
bool JstzUnitStepDone() { return SysParamValue(QStringLiteral("Updata_EX_info")) == SysInfo.strAppYear; }

bool JstzStaffListReady() { return SysParamValue(QStringLiteral("update_tb02_tmp")) == SysInfo.strAppYear; }

void ClearJstzUnitInfo() { DM->Conn.exec(QStringLiteral("delete from EX_info")); }

bool HasJstzUnitInfo() { return hasRow(QStringLiteral("select 1 from EX_info limit 1")); }

bool CanOpenDeptStats()
{
    if (!hasRow(QStringLiteral("select 1 from department limit 1"))) {
        ShowInfo(QStringLiteral("没有设置部门信息，请先设置！"));
        return false;
    }
    if (!hasRow(QStringLiteral("select 1 from employee limit 1"))) {
        ShowInfo(QStringLiteral("没有相关部门人员信息，请先设置！"));
        return false;
    }
    // The question comes last and is put when some employee has no empid; anything but OK refuses.
    return !hasRow(QStringLiteral("select 1 from employee where empid is null or empid = '' limit 1")) ||
           AskOkCancel(QStringLiteral("部门人员信息没有全部关联，这样可能计算不准确，是否继续？")) == IDOK;
}

QString CardRightsPageUrl()
{
    return QStringLiteral("https://") + SysInfo.IP + u':' + SysInfo.Port + QStringLiteral("/qolm_px/unitCardInfo");
}

QString DepositCertificateUrl()
{
    const QString page = ReadServerIniValue(QStringLiteral("SsoLoginPage"));
    const QString back = ReadServerIniValue(QStringLiteral("JczmRedirectUri"));
    if (page.isEmpty() || back.isEmpty())
        return {};
    // A page that already has a query is continued with "&". Encoding the return address keeps its
    // own "?" and "&" from being read as parameters of the page: "&" becomes "%26".
    return page + (page.contains(u'?') ? u'&' : u'?') + QStringLiteral("type=2&redirect_uri=") +
           QString::fromLatin1(QUrl::toPercentEncoding(back));
}
