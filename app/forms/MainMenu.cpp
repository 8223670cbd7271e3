/*
 * Turns a static table of rows into the navigation bar, its actions and the steps that follow a
 * click. A button click, a triggered action and a call by name all end in runEntry, which takes
 * the row through its checks, hand-over, notice and contact form and then runs its steps, opens
 * its page or opens its form. A refusal on the way ends the row. Steps and forms pass data through
 * shared records such as SysInfo, DBFormInfo and ZY, so a row must fill them before its form
 * opens.
 */
#include "MainMenu.h"

#include "BusinessRecords.h"
#include "DataModule.h"
#include "FormBase.h"
#include "FormRegistry.h"
#include "LedgerPrints.h"
#include "MenuRules.h"
#include "Messages.h"
#include "NavigationBar.h"
#include "Records.h"
#include "RemittancePay.h"
#include "ServerIni.h"
#include "SqlHelpers.h"
#include "TfMain.h"
#include "TfNotice.h"

#include <QAction>
#include <QDialog>
#include <QLayout>
#include <QToolButton>

namespace {

const QString kNotOpenYet = QStringLiteral("该功能尚未开放。");

// What runs before the entry's own step: nothing, the network-test guard, or the whole business pattern.
enum class Gate { None, Guard, Business };

// E makes a temporary row and each chained setter changes it and returns a reference to it; the
// table element is copied from the result before the temporary ends. Members that no setter
// touches keep the defaults given here.
struct TMenuEntry {
    const char* header; // nullptr: an action with no button
    const char* caption;
    // The handler's name, also the button's object name; a name ending in "Execute" binds the button to
    // the action of ActionList1 named without it.
    const char* handler;
    Gate gate = Gate::None;
    // The business pattern: permission flag (none: no permission step), notice id (0: none), the
    // deferred-payment refusal, the hand-over records (before or after the notice), a contact form whose
    // Cancel stops.
    bool TSysInfo::*flag = nullptr;
    int notice = 0;
    bool deferral = false;
    void (*handOver)() = nullptr;
    bool handOverFirst = false;
    const char* chooser = nullptr;
    bool chooserFirst = false; // the contact form before the notice
    bool noGuard = false;      // the business steps without the network-test guard
    // Then one of: the form to open, a page of the centre's web site, or the entry's own steps.
    const char* form = nullptr;
    const char* page = nullptr;
    void (*run)(TfMain&) = nullptr;
    bool visible = true;

    // Asks for CheckJY alone: passBusiness is not called for such a row, so permission, deferral
    // and notice settings would have no effect on it.
    TMenuEntry& guard()
    {
        gate = Gate::Guard;
        return *this;
    }
    // A null permission lets the row through without a connection or right being checked in
    // passBusiness; CheckJY still runs first unless unguarded() is also set.
    TMenuEntry& business(bool TSysInfo::*permission, int noticeId = 0)
    {
        gate = Gate::Business;
        flag = permission;
        notice = noticeId;
        return *this;
    }
    // Read only in passBusiness, so it works only together with business().
    TMenuEntry& deferred()
    {
        deferral = true;
        return *this;
    }
    // beforeNotice matters in business rows alone. In other rows runEntry calls the function
    // itself, just before any contact form that is not marked to come first.
    TMenuEntry& handsOver(void (*records)(), bool beforeNotice = false)
    {
        handOver = records;
        handOverFirst = beforeNotice;
        return *this;
    }
    // With beforeNotice the contact form comes before the whole of passBusiness, so before the
    // permission step too and not just before the notice.
    TMenuEntry& after(const char* contactForm, bool beforeNotice = false)
    {
        chooser = contactForm;
        chooserFirst = beforeNotice;
        return *this;
    }
    // Drops CheckJY but keeps the rest of the pattern. NBFCExecute thus goes: TfTJXZ accepted,
    // notice 3 accepted, hand-over, then TfTJCX.
    TMenuEntry& unguarded()
    {
        noGuard = true;
        return *this;
    }
    TMenuEntry& opens(const char* className)
    {
        form = className;
        return *this;
    }
    TMenuEntry& links(const char* path)
    {
        page = path;
        return *this;
    }
    // Own steps take precedence in runEntry: a row that has them never reaches its page or form,
    // so they must open whatever the row needs.
    TMenuEntry& runs(void (*steps)(TfMain&))
    {
        run = steps;
        return *this;
    }
    // An entry that ships hidden: its button exists, is never shown, and stays reachable by name.
    TMenuEntry& hidden()
    {
        visible = false;
        return *this;
    }
};

TMenuEntry E(const char* header, const char* caption, const char* handler) { return {header, caption, handler}; }

struct TMenuHeader {
    const char* name;
    const char* caption;
};

// Headers are added to the bar in this order. Rows refer to them by the first string, so a renamed
// header must be renamed in its rows as well, and in kOpenAtStart or kUnitBusiness if it is one of
// those.
const TMenuHeader kHeaders[] = {
    {"mxHeader_DWYHGL", "用户管理"},       {"mxHeader_XXCX", "数据下载及查询"},  {"mxHeader_YDCL", "单位业务"},
    {"mxHeader_ZJYW", "资金业务"},         {"mxHeader_DWXXXG", "单位信息修改"}, {"mxHeader_WTKK", "建行委托扣款"},
    {"mxHeader_WSYWCX", "网上业务查询"},   {"mxHeader_NDCL", "账册打印"},       {"mxHeader_Mode2_NDQK", "统计报表"},
    {"mxHeader_DYZC", "单位设置"},         {"mxHeader_XTGL", "系统维护"},       {"mxHeader_XTBZ", "系统帮助"},
    {"mxHeader_Exit", "退出系统"},
};
const char* const kOpenAtStart = "mxHeader_XXCX";
const char* const kUnitBusiness = "mxHeader_YDCL";

bool isOk(int result) { return result == QDialog::Accepted; }

// The unit's accounts are here (downloaded); tells the user otherwise.
bool unitAccountsHere()
{
    // A result of zero or below counts as no accounts, and the caller must then stop, since the
    // message has already been shown.
    if (OpenUnitAccounts() > 0)
        return true;
    ShowInfo(QStringLiteral("请先下载单位信息!"));
    return false;
}

// A chooser, then the query form or the download step followed by it.
struct TQueryFlow {
    const char* chooser;
    // A pointer to the member, not the function itself: the flows are constants built before the
    // program installs its download hooks, and the hook is looked up only when a query runs.
    std::function<bool()> TMenuHooks::*step;
    const char* form;
    const char* failure;
    bool accountsFirst; // the unit's accounts checked before the chooser, not only before a download
};

// The chooser answers through SysInfo.Params: empty ends the flow, "query" opens the form
// directly, and any other text runs the download step first. A failed download shows the flow's
// message with the transfer error added and leaves the form closed.
void runQuery(TfMain& w, const TQueryFlow& f)
{
    if (f.accountsFirst && !unitAccountsHere())
        return;
    // Cleared first so that a chooser closed without an answer reads as empty. Without this the
    // choice of an earlier query would be taken again.
    SysInfo.Params.clear();
    OpenForm(QString::fromLatin1(f.chooser), &w);
    const QString choice = SysInfo.Params;
    if (choice.isEmpty())
        return;
    if (choice != QLatin1String("query")) {
        // Reached only when a download was chosen. For kStaffAccounts this is the one account
        // check, so its "query" choice opens TfZGXX without it; the other two flows were checked
        // before their chooser.
        if (!f.accountsFirst && !unitAccountsHere())
            return;
        if (!RunMenuHook(MenuHooks().*f.step)) {
            ShowInfo(QString::fromUtf8(f.failure) + FtpParams.ErrorMsg.trimmed());
            return;
        }
    }
    OpenForm(QString::fromLatin1(f.form), &w);
}

// An empty or blank SysInfo.DateTime is taken as a network test that has not succeeded, and the
// download window stays closed.
void unifiedDownload(TfMain& w)
{
    if (SysInfo.DateTime.trimmed().isEmpty())
        ShowError(QStringLiteral("网络测试未成功，请重新操作！"));
    else
        OpenForm(QStringLiteral("TfDLAll3"), &w);
}

// There is no chooser here: each click downloads again, and TfDWZH opens only after the hook
// reports success.
void unitAccount(TfMain& w)
{
    if (RunMenuHook(MenuHooks().downLoadUnitInfo))
        OpenForm(QStringLiteral("TfDWZH"), &w);
    else
        ShowInfo(QStringLiteral("获取单位账户信息失败！") + FtpParams.ErrorMsg.trimmed());
}

// The conditions go from general to specific, and the first that fails decides which message the
// user sees: connection, downloaded unit data, then both payment rights. A row guard alone does
// not cover these, so they are tested here.
void payment(TfMain& w)
{
    if (!SysInfo.isConn) {
        ShowInfo(QStringLiteral("请切换直联模式或检查网络是否通畅！"));
        return;
    }
    if (SysInfo.CompanyName.isEmpty()) {
        ShowInfo(QStringLiteral("请先进行统一数据下载！"));
        return;
    }
    if (!SysInfo.isHJZL || !SysInfo.isBJZL) {
        ShowInfo(QStringLiteral("请先开通单位汇补缴资金业务权限！"));
        return;
    }
    // A false result ends the payment with no further message from this function.
    if (!RunMenuHook(MenuHooks().webCheckHBJKTNew))
        return;
    // With the flag set the user gets the TfAdvertising window with iType 4. Otherwise
    // TfZLHBJNotice must be accepted before TfZLHJS opens; closing it in another way ends the
    // payment.
    if (SysInfo.isDWWSHBJQY)
        OpenForm(QStringLiteral("TfAdvertising"), &w, {{QStringLiteral("iType"), 4}});
    else if (isOk(OpenForm(QStringLiteral("TfZLHBJNotice"), &w)))
        OpenForm(QStringLiteral("TfZLHJS"), &w);
}

void cardRights(TfMain& w)
{
    // The account is tested first, so without unit data neither target opens. After that CardSn
    // decides: 6 gives the TfAdvertising window, 7 gives the web page. Text that is not a number
    // converts to 0 and so takes the window.
    if (SysInfo.Account.isEmpty())
        ShowInfo(QStringLiteral("请先下载单位信息！"));
    else if (KeyInfo.CardSn.toInt() < 7) // a card read through the first seven providers
        OpenForm(QStringLiteral("TfAdvertising"), &w, {{QStringLiteral("iType"), 2}});
    else
        OpenCentreLink(CardRightsPageUrl());
}

void dataReport(TfMain& w)
{
    const auto entry = zkw::ui::findForm(QStringLiteral("TfFrmShuJuBaoBiao"));
    // Made without a parent and held by the unique_ptr, so nothing in the main window has changed
    // yet if the form is not registered or its maker returns null.
    std::unique_ptr<QWidget> made = entry ? entry->make(nullptr) : nullptr;
    if (!made) {
        ShowInfo(kNotOpenYet);
        return;
    }
    // The previous report is dropped and the right body hidden only once the new frame exists;
    // done earlier, a missing form would leave the user with an empty window.
    w.freeDataReport();
    w.Pnl_Right_Body->hide();
    // The unique_ptr gives up the frame here because a Qt parent is to own it: in the branch
    // without FrmInitial that is Pnl_Body. The main window keeps the pointer in fFrmShuJuBaoBiao.
    QWidget* frame = made.release();
    w.fFrmShuJuBaoBiao = frame;
    // The frame places itself when it can; otherwise it takes the right body's place.
    if (frame->metaObject()->indexOfMethod("FrmInitial(QWidget*)") >= 0) {
        // The method is found by name at run time, so this file needs no knowledge of the frame's
        // class. It works only while FrmInitial is a slot or invokable with exactly this parameter
        // type.
        QMetaObject::invokeMethod(frame, "FrmInitial", Q_ARG(QWidget*, w.Pnl_Body));
    } else {
        frame->setParent(w.Pnl_Body);
        w.Pnl_Body->layout()->addWidget(frame);
    }
    frame->show();
}

void deptStats(TfMain& w)
{
    if (CanOpenDeptStats())
        OpenForm(QStringLiteral("TfBMTJ"), &w);
}

void depositCertificate(TfMain&)
{
    // An empty address means there is nothing to open, and the click ends here.
    const QString url = DepositCertificateUrl();
    if (!url.isEmpty())
        OpenCentreLink(url);
}

// The final true asks for the unit's accounts before the chooser, even if the user then only wants
// to query. kStaffAccounts has false and asks for them only before a download.
const TQueryFlow kUnitPostings{"TfDWJYMX", &TMenuHooks::downLoadUnitDetailInfo, "TfJYMX", "获取单位账户明细信息失败！",
                               true};
const TQueryFlow kStaffAccounts{"TfDownloadQry", &TMenuHooks::downLoadPriInfo, "TfZGXX", "获取职工账户信息失败！", false};
const TQueryFlow kStaffPostings{"TfZGJYMX", &TMenuHooks::downLoadPriDetailInfo, "TfZGZKW",
                                "获取职工账户明细信息失败！", true};

// Offline gives false whatever the right says, so a hand-over with this value marks isZL only when
// both hold at the moment the row runs.
bool isZLWith(bool TSysInfo::*flag) { return SysInfo.isConn && SysInfo.*flag; }

// The staff picker's business, as an opener hands it over.
void pickerFor(const char* caption, bool multi, bool isZL, bool scratchData = false)
{
    DBFormInfo.FormCaption = QString::fromUtf8(caption);
    DBFormInfo.Multi = multi;
    DBFormInfo.isZL = isZL;
    // DM is read when the row runs, not when the table is built, so it need not exist while the
    // table is initialised.
    if (scratchData)
        DBFormInfo.Data = &DM->aqTemp;
}

// Buttons appear under their header in the order of the rows. Handler names must be unique,
// because entryOf returns the first match and a second row of the same name could not be reached
// by it. The array lives as long as the program, which the connections made in BuildMainMenu
// depend on.
const TMenuEntry kEntries[] = {
    E("mxHeader_DWYHGL", "卡权限设置", "mxOutlookBarPro1Headers1Buttons0Click").runs(cardRights),
    E("mxHeader_DWYHGL", "卡业务管理", "KYWGLExecute").links("/html/dwhyn/kywgl/kayewuguanli/100048.html"),
    E("mxHeader_DWYHGL", "查看服务协议", "FWXYExecute").links("/html/dwhyn/hyfw/yhxy/202756.html"),

    E("mxHeader_XXCX", "网络测试", "TBMYExecute").runs([](TfMain& w) { w.TBMYExecute(); }),
    E("mxHeader_XXCX", "统一数据下载", "mxOutlookBarPro1Headers0Buttons6Click").guard().runs(unifiedDownload),
    E("mxHeader_XXCX", "单位账户信息", "DWZHExecute").guard().runs(unitAccount),
    E("mxHeader_XXCX", "单位账户明细信息", "JYMXExecute").guard().runs([](TfMain& w) { runQuery(w, kUnitPostings); }),
    E("mxHeader_XXCX", "职工账户信息", "ZGXXExecute").guard().runs([](TfMain& w) { runQuery(w, kStaffAccounts); }),
    E("mxHeader_XXCX", "职工账户明细信息", "ZGZKWExecute").guard().runs([](TfMain& w) { runQuery(w, kStaffPostings); }),
    E("mxHeader_XXCX", "职工封存状态查询", "ZGFCExecute").guard().opens("TfZGFC"),
    E("mxHeader_XXCX", "住房公积金单位结存单", "mxOutlookBarPro1Headers2Buttons7Click").opens("TUnitYearJcd"),

    E("mxHeader_YDCL", "个人账户设立", "OpenExecute").business(&TSysInfo::isKHZL, 5).opens("TfKHGL"),
    E("mxHeader_YDCL", "启封", "QFExecute").business(&TSysInfo::isQFZL, 6).opens("TfQFGL"),
    E("mxHeader_YDCL", "转入", "ZRExecute").business(&TSysInfo::isZRZL, 7).deferred().opens("TfZRGL"),
    E("mxHeader_YDCL", "转出", "ZCExecute")
        .business(&TSysInfo::isZCZL, 8)
        .deferred()
        .handsOver([] {
            DBFormInfo.FormCaption = QStringLiteral("转出");
            DBFormInfo.isZL = isZLWith(&TSysInfo::isZCZL);
            DBFormInfo.Multi = true;
            // ZCTJExecute opens the same TfTJCX with this set to true, so each of the two rows
            // must set its own value or the last one used would carry over.
            ZY.isDZC = false;
        })
        .opens("TfTJCX"),
    E("mxHeader_YDCL", "封存", "mxOutlookBarPro1Headers3Buttons17Click")
        .business(&TSysInfo::isFCZL, 4)
        .deferred()
        .handsOver(
            [] {
                DBFormInfo.FormCaption = QStringLiteral("封  存");
                // A plain true is enough: passBusiness has already required the connection and
                // isFCZL before it calls this hand-over.
                DBFormInfo.isZL = true;
                DBFormInfo.Multi = false;
            },
            true)
        .opens("TfTJCX"),
    E("mxHeader_YDCL", "待销户停缴", "XHExecute")
        .business(&TSysInfo::isDXHTJZL, 2)
        .handsOver(
            [] {
                DBFormInfo.FormCaption = QStringLiteral("待销户停缴");
                DBFormInfo.Multi = true;
                DBFormInfo.IsEdit = false;
                DBFormInfo.IsRead = false;
                DBFormInfo.Data = &DM->aqTemp;
                DBFormInfo.isZL = isZLWith(&TSysInfo::isDXHTJZL);
            },
            true)
        .after("TfTJXZ")
        .opens("TfTJCX"),
    E("mxHeader_YDCL", "待转出停缴", "ZCTJExecute")
        .business(&TSysInfo::isDZCTJZL, 1)
        .handsOver([] {
            // Filled after notice 1 is accepted but before TfTJXZ opens, since the contact form
            // follows passBusiness. Cancelling TfTJXZ therefore leaves these values set.
            DBFormInfo.FormCaption = QStringLiteral("待转出停缴");
            ZY.isDZC = true;
            DBFormInfo.Multi = true;
            DBFormInfo.isZL = isZLWith(&TSysInfo::isDZCTJZL);
        })
        .after("TfTJXZ")
        .opens("TfTJCX"),
    E("mxHeader_YDCL", "  提取", "ZQExecute").handsOver([] { pickerFor("提取", false, false); }).opens("TfTJCX").hidden(),
    E("mxHeader_YDCL", "  停薪停缴(原内部封存)", "NBFCExecute")
        .business(nullptr, 3)
        .unguarded()
        .after("TfTJXZ", true)
        .handsOver([] { pickerFor("停薪停缴（原内部封存）", false, false); })
        .opens("TfTJCX")
        .hidden(),
    E("mxHeader_YDCL", "  封存", "FCRGExecute").handsOver([] { pickerFor("封  存", true, false); }).opens("TfTJCX").hidden(),
    E("mxHeader_YDCL", "补缴", "BJExecute").handsOver([] { pickerFor("补缴清册", false, false, true); }).opens("TfTJCX").hidden(),
    E("mxHeader_YDCL", "年度基数调整", "mxOutlookBarPro1Headers3Buttons10Click")
        .business(nullptr, 9)
        .runs([](TfMain& w) { w.OpenJSTZ(); }),
    E("mxHeader_YDCL", "缴存比例变更", "mxOutlookBarPro1Headers3Buttons16Click")
        .business(&TSysInfo::isBLTZ, 17)
        .opens("TfBLTZ"),
    E("mxHeader_YDCL", "单位补充公积金账户设立", "mxOutlookBarPro1Headers3Buttons23Click")
        .business(&TSysInfo::isDWBCZHKH, 13)
        .handsOver([] { DBFormInfo.FormCaption = QStringLiteral("单位补充住房公积金账户设立"); }, true)
        .opens("TfDWBCZHKH"),
    E("mxHeader_YDCL", "单位缴存证明", "DWJCZMExecute").runs(depositCertificate),
    E("mxHeader_YDCL", "单位缴存网点变更", "mxOutlookBarPro1Headers3Buttons15Click")
        .business(&TSysInfo::isDWJCWDBG, 11)
        .opens("TfDWJCWDBG"),
    E("mxHeader_YDCL", "单位住房公积金账户注销", "mxOutlookBarPro1Headers3Buttons20Click")
        .business(&TSysInfo::isDWZHXH, 12)
        .handsOver([] { DBFormInfo.FormCaption = QStringLiteral("单位住房公积金账户注销"); }, true)
        .opens("TfDWXH"),

    E("mxHeader_ZJYW", "打印汇缴补缴书", "RptHJSExecute").opens("TfHJS"),
    E("mxHeader_ZJYW", "汇缴补缴支付", "mxOutlookBarPro1Headers3Buttons1Click").guard().runs(payment),

    E("mxHeader_DWXXXG", "单位基本信息修改", "mxOutlookBarPro1Headers4Buttons0Click")
        .business(&TSysInfo::isDWZHXXXG, 14)
        .opens("TfDWJBXXXG"),
    E("mxHeader_DWXXXG", "单位联系信息修改", "mxOutlookBarPro1Headers4Buttons1Click")
        .business(&TSysInfo::isDWZHXXXG, 15)
        .opens("TfDWLXXXXG"),

    E("mxHeader_WTKK", "委托扣款申请", "WTKKSQ").business(&TSysInfo::isWTKK, 16).opens("TfSSWTKK"),
    E("mxHeader_WTKK", "委托扣款联系信息修改", "WTKKXG").business(&TSysInfo::isWTKK, 18).opens("TfWTKKXG"),
    E("mxHeader_WTKK", "委托扣款终止", "WTKKJY").business(&TSysInfo::isWTKK, 19).opens("TFWTKKJY"),
    E("mxHeader_WTKK", "委托扣款信息查询", "WTKKCX").business(&TSysInfo::isWTKK).opens("TfWTKKCX"),

    E("mxHeader_WSYWCX", "职工变更业务查询", "ZLGLExecute").opens("TfZLGL"),
    E("mxHeader_WSYWCX", "汇缴查询", "ZLHJGL_BGExecute").opens("TfZLHJGL_BG"),
    E("mxHeader_WSYWCX", "补缴查询", "ZLBJGL_BGExecute").opens("TfZLBJGL_BG"),
    E("mxHeader_WSYWCX", "单位补充公积金账户设立查询", "ZLDWBCKHGLExecute").opens("TfZLDWBCKHGL"),
    E("mxHeader_WSYWCX", "缴存网点变更结果查询", "ZLWDBGGLExecute").opens("TfZLWDBGGL"),
    E("mxHeader_WSYWCX", "单位住房公积金账户注销查询", "ZLDWZHXHGLExecute").opens("TfZLDWZHXHGL"),
    E("mxHeader_WSYWCX", "单位信息修改结果查询", "DWXXXGGLExecute").opens("TfDWXXXGGL"),
    E("mxHeader_WSYWCX", "缴存比例变更查询", "BLTZGLExecute").opens("TfBLTZGL"),
    E("mxHeader_WSYWCX", "委托扣款查询", "WTCXGLExecute").opens("TfWTCXGL"),

    E("mxHeader_NDCL", "缴存网点变更登记", "ZHBGDJExecute")
        .handsOver([] { DWZHBG.isUpdate = false; })
        .opens("TfZHBGDJ")
        .hidden(),
    E("mxHeader_NDCL", "缴存网点变更查询", "ZHBGCXExecute").opens("TfZHBGCX").hidden(),
    E("mxHeader_NDCL", "单位账户销户登记", "DWXHDJExecute").opens("TfDWXHDJ").hidden(),

    E("mxHeader_Mode2_NDQK", "数据报表", "mxOutlookBarPro1Headers9Buttons4Click").runs(dataReport),

    E("mxHeader_DYZC", "部门设定", "BMTreeExecute").opens("TfBMTree"),
    E("mxHeader_DYZC", "工号账号对照表", "GHZHExecute").opens("TfGHZH"),
    E("mxHeader_DYZC", "员工部门对照表", "YGBMExecute").opens("TfYGBM"),
    E("mxHeader_DYZC", "部门统计", "BMTJExecute").runs(deptStats),

    E("mxHeader_XTGL", "操作日志查询", "LogQueryExecute").opens("TfLogQuery"),
    E("mxHeader_XTGL", "数据表管理", "TableExecute").opens("TfTable"),
    E("mxHeader_XTGL", "数据备份", "BackupExecute").opens("TfBackup"),
    E("mxHeader_XTGL", "数据恢复", "RestoreExecute").opens("TfRestore"),
    E("mxHeader_XTGL", "批量业务导出", "PLYWExecute").opens("TfPLYW"),

    E("mxHeader_XTBZ", "访问公积金网", "GJJWExecute").links(""),
    E("mxHeader_XTBZ", "关于系统版本", "AboutExecute").opens("TfrmAbout"),
    E("mxHeader_XTBZ", "版本更新说明", "BBGXSMExecute").links("/html/dwhyn/bbgxjazsy/bbgxsm/61578.html"),
    E("mxHeader_XTBZ", "常见问题解答", "CJWTExecute").links("/html/dwhyn/bzwd/cjwt/61380.html"),
    E("mxHeader_XTBZ", "业务指南", "YWZNExecute").links("/html/newxxgk/ywzn/jc/zhsl/index.html"),

    E("mxHeader_Exit", "退出系统", "SysExitExecute").runs([](TfMain& w) { w.SysExitExecute(); }),
    E(nullptr, "更换用户", "ChangeOpExecute").runs([](TfMain& w) { w.ChangeOpExecute(); }),

    // Ledgers and statements: hidden rows, and the unit postings' action without a button.
    E("mxHeader_NDCL", "对账、记帐凭证", "ZhangCeExecute").opens("TfZhangCe").hidden(),
    E("mxHeader_NDCL", "结存单", "JCDExecute").opens("TfJCD").hidden(),
    E("mxHeader_NDCL", "打印冲还贷标签", "DrawExecute").opens("TfDraw").hidden(),
    E("mxHeader_NDCL", "打印结存单标签", "BalanceLabelsExecute")
        .runs([](TfMain&) {
            if (HasBalanceLabelRows())
                PrintBalanceLabels();
            else
                ShowInfo(QStringLiteral("数据库中没有员工信息，请先下载数据！"));
        })
        .hidden(),
    E(nullptr, "单位账户明细信息", "TJ_DWJYMXExecute").opens("TfJYMX"),
    E("mxHeader_WSYWCX", "缓缴企业汇缴补缴查询", "ZLHJGL_BG_YQExecute").opens("TfZLHJGL_BG_YQ").hidden(),

    // Business prepared for the counter: its hub behind a hidden row, the change roster without a button.
    E("mxHeader_YDCL", "预处理业务管理", "BGCGExecute").opens("TfZHGL").hidden(),
    E(nullptr, "公积金汇缴变更清册", "RptBGQCExecute").opens("TfBGQC"),

    // The deferred-payment unit's chooser.
    E("mxHeader_YDCL", "  缓缴企业业务", "YQHJYWExecute")
        .guard()
        .runs([](TfMain& w) {
            if (DeferredUnitMayEnter())
                OpenForm(QStringLiteral("TfYQHJYW"), &w);
        })
        .hidden(),

    // The staff queries' actions without a button.
    E(nullptr, "职工账户信息", "TJ_ZGXXExecute").opens("TfZGXX"),
    E(nullptr, "职工账户明细信息", "TJ_ZGJYMXExecute").opens("TfZGZKW"),

    // The deposit cap adjustment ships hidden; its form checks the basic fund's last pay month.
    E("mxHeader_YDCL", "  月缴存额上限调整", "RCJSTZClick").opens("TfRC_JSTZ").hidden(),
};

// The match is exact and case-sensitive. The pointer leads into the static table, so callers may
// keep it; null means no row has that name.
const TMenuEntry* entryOf(const QString& handler)
{
    for (const TMenuEntry& e : kEntries)
        if (handler == QLatin1String(e.handler))
            return &e;
    return nullptr;
}

// The action a button is bound to: the handler's name without "Execute"; empty for a click handler.
QString actionName(const TMenuEntry& e)
{
    const QString h = QString::fromLatin1(e.handler);
    // "DWZHExecute" loses its last 7 characters and gives "DWZH". "WTKKSQ" lacks the ending and
    // gives an empty name, so its button runs the row directly, without an action.
    return h.endsWith(QLatin1String("Execute")) ? h.chopped(7) : QString();
}

// Steps 2 to 5 of the business pattern; false when one of them stops the business.
bool passBusiness(TfMain& w, const TMenuEntry& e)
{
    // Tested before the right, so that a unit with deferred payment is sent to its own functions
    // instead of being told that it lacks a right.
    if (e.deferral && SysInfo.isYQHJSQ) {
        ShowError(QStringLiteral("贵单位已办理缓缴，请通过“缓缴企业业务”相关业务功能操作。"));
        return false;
    }
    // Rows with a flag need the connection as well as the right. Rows without one, such as the one
    // with notice 9, pass this step even offline.
    if (e.flag && (!SysInfo.isConn || !(SysInfo.*e.flag))) {
        w.WarnNoZLRight();
        return false;
    }
    // Values written here remain if the notice is then declined; a hand-over placed after the
    // notice leaves the records untouched in that case.
    if (e.handOver && e.handOverFirst)
        e.handOver();
    if (e.notice && !ShowBusinessNotice(e.notice))
        return false;
    if (e.handOver && !e.handOverFirst)
        e.handOver();
    return true;
}

// The order of steps is fixed here, whatever the order of the setters in the row. XHExecute, for
// example, goes: CheckJY, the right isDXHTJZL, hand-over, notice 2, TfTJXZ, TfTJCX.
void runEntry(TfMain& w, const TMenuEntry& e)
{
    if (e.gate != Gate::None && !e.noGuard && !w.CheckJY())
        return;
    if (e.chooser && e.chooserFirst && !isOk(OpenForm(QString::fromLatin1(e.chooser), &w)))
        return;
    if (e.gate == Gate::Business && !passBusiness(w, e))
        return;
    // Rows outside the business pattern get their hand-over here, as passBusiness is not called
    // for them. ZHBGDJExecute sets DWZHBG.isUpdate to false this way before its form opens.
    if (e.gate != Gate::Business && e.handOver)
        e.handOver();
    if (e.chooser && !e.chooserFirst && !isOk(OpenForm(QString::fromLatin1(e.chooser), &w)))
        return;
    // Steps win over a page and a page over a form. A row must have one of the three, or OpenForm
    // would be given an empty class name.
    if (e.run)
        e.run(w);
    else if (e.page)
        OpenCentreLink(WebSitePage(QString::fromLatin1(e.page)));
    else
        OpenForm(QString::fromLatin1(e.form), &w);
}

} // namespace

// True means only that the row was found and started; it is also returned when a check or a
// cancelled form stopped the business. Hidden rows and rows without a button can be run as well.
bool RunMenuHandler(TfMain& w, const QString& handler)
{
    const TMenuEntry* e = entryOf(handler);
    if (!e)
        return false;
    runEntry(w, *e);
    return true;
}

void BuildMainMenu(TfMain& w)
{
    zkw::widgets::NavigationBar* bar = w.mxOutlookBarPro1;
    bar->setIconFolder(SysInfo.AppPath + QStringLiteral("image"));
    // Headers go in before the rows, since each button names the header it belongs to.
    for (const TMenuHeader& h : kHeaders)
        bar->addHeader(QString::fromLatin1(h.name), QString::fromUtf8(h.caption));
    for (const TMenuEntry& e : kEntries) {
        const QString handler = QString::fromLatin1(e.handler);
        const QString caption = QString::fromUtf8(e.caption);
        const QString action = actionName(e);
        if (!action.isEmpty()) {
            // ActionList1 becomes the parent, so it owns the action, and the click handler below
            // can find it there by its object name.
            auto* a = new QAction(caption, w.ActionList1);
            a->setObjectName(action);
            // The row is captured by reference, which holds because the loop variable refers to
            // the table element itself; a loop over copies would leave the connection with a dead
            // reference.
            QObject::connect(a, &QAction::triggered, &w, [&w, &e] { zkw::ui::guarded([&] { runEntry(w, e); }); });
        }
        // Rows without a header, such as ChangeOpExecute, have their action by now and get no
        // button.
        if (!e.header)
            continue;
        bar->addButton(QString::fromLatin1(e.header), handler, caption, QStringLiteral("menu/") + handler + QStringLiteral(".png"));
        bar->setButtonVisible(handler, e.visible);
    }
    // Opened before headerChanged is connected, so this first opening does not call the window's
    // change handlers.
    bar->setHeaderOpen(QString::fromLatin1(kOpenAtStart), true);
    QObject::connect(bar, &zkw::widgets::NavigationBar::headerChanged, &w, [&w](const QString& name, bool open) {
        zkw::ui::guarded([&] {
            if (name == QLatin1String(kUnitBusiness))
                w.mxOutlookBarPro1Headers3Change(name, open);
            else
                w.mxOutlookBarPro1HeadersChange(name, open);
        });
    });
    QObject::connect(bar, &zkw::widgets::NavigationBar::buttonClicked, &w, [&w](const QString& name) {
        const TMenuEntry* e = entryOf(name);
        if (!e)
            return;
        const QString action = actionName(*e);
        // With an action the button only triggers it, and the connection made above runs the row,
        // so both ways in share one path. Only direct children are searched, as that is where the
        // actions were put.
        if (QAction* a = action.isEmpty() ? nullptr : w.ActionList1->findChild<QAction*>(action, Qt::FindDirectChildrenOnly))
            a->trigger();
        else
            zkw::ui::guarded([&] { runEntry(w, *e); });
    });
}

QStringList MenuFormClasses()
{
    QStringList out;
    for (const TMenuEntry& e : kEntries)
        for (const char* name : {e.chooser, e.form})
            if (name)
                out << QString::fromLatin1(name);
    // The rows of these queries hold only a function, so their chooser and form cannot be found
    // from the table. The same goes for the names listed next: a form newly opened by a row's own
    // steps must be added by hand.
    for (const TQueryFlow* f : {&kUnitPostings, &kStaffAccounts, &kStaffPostings})
        out << QString::fromLatin1(f->chooser) << QString::fromLatin1(f->form);
    // What the rows' own steps open (unifiedDownload, unitAccount, payment, cardRights, dataReport, deptStats,
    // TfMain::OpenJSTZ).
    for (const char* name : {"TfDLAll3", "TfDWZH", "TfAdvertising", "TfZLHBJNotice", "TfZLHJS", "TfFrmShuJuBaoBiao",
                             "TfBMTJ", "TfJSTZ_dwxx", "TfXZJSTZ"})
        out << QString::fromLatin1(name);
    // Several rows share a form, TfTJCX for one; the first occurrence stays, which keeps the
    // order.
    out.removeDuplicates();
    return out;
}
