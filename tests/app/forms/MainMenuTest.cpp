// The main menu: the bar, the business pattern of every button, the entries with steps of their own, the
// links and the clickable pictures. Business forms are recording stand-ins registered under the system's
// class names; the network test is not asked (isLJ set) unless a case makes the guard fail.

#include "BusinessRecords.h"
#include "DataModule.h"
#include "FormBase.h"
#include "FormRegistry.h"
#include "MainMenu.h"
#include "MenuRules.h"
#include "NavigationBar.h"
#include "Records.h"
#include "ScriptedUi.h"
#include "SqlHelpers.h"
#include "TemplateDb.h"
#include "TestSupport.h"
#include "TfMain.h"
#include "TfNotice.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

// Passed to expectMessage as the expected text when a form is absent from the registry or its
// factory returns null. The Chinese literals in this part are matched against what the menu says,
// so a change of wording in the menu has to be repeated here.
const QString kNotOpen = QStringLiteral("该功能尚未开放。");
const QString kNoRight = QStringLiteral("无直联权限！若贵单位住房公积金账户已注销，无法再办理公积金业务。");
const QString kDeferral = QStringLiteral("贵单位已办理缓缴，请通过“缓缴企业业务”相关业务功能操作。");

// What the stand-ins and the menu's hooks did, in order.
QStringList g_log;
// Stand-ins that behave as if their class were not registered yet.
QSet<QString> g_missing;
// What initInfo() of the stand-ins that have one gives.
bool g_initInfo = true;

// The hand-over records as the form sees them when it is created.
QString handOver()
{
    // Packs seven values into one comparable line, in the order caption, isZL, Multi, IsEdit,
    // IsRead, dataset name and isDZC. Booleans print as 0 or 1 and a null dataset prints as "-",
    // so a string like "转出|1|1|1|1|-|0" reads as isZL to IsRead all on, no dataset and isDZC off.
    // The expected strings in the tables depend on this order.
    return QStringList{DBFormInfo.FormCaption, QString::number(DBFormInfo.isZL), QString::number(DBFormInfo.Multi),
                       QString::number(DBFormInfo.IsEdit), QString::number(DBFormInfo.IsRead),
                       DBFormInfo.Data ? DBFormInfo.Data->name() : QStringLiteral("-"), QString::number(ZY.isDZC)}
        .join(u'|');
}
// The records before each case: what no handler sets.
const QString kUntouched = QStringLiteral("前|0|0|1|1|-|1");
// Sets the state that kUntouched spells out, so the two must be changed together. The values are
// deliberately mixed, with isZL and Multi off but IsEdit, IsRead and isDZC on: a handler that
// writes the opposite value shows up in handOver(), while one that writes the preset value again
// does not.
void presetHandOver()
{
    DBFormInfo.FormCaption = QStringLiteral("前");
    DBFormInfo.isZL = false;
    DBFormInfo.Multi = false;
    DBFormInfo.IsEdit = true;
    DBFormInfo.IsRead = true;
    DBFormInfo.Data = nullptr;
    ZY.isDZC = true;
}

class StandIn : public zkw::ui::TForm {
public:
    StandIn(const QString& name, QWidget* owner) : TForm(owner)
    {
        setObjectName(name);
        // The owner's object name goes into the line as well, so the expected "owner=fMain" proves
        // that the main window was handed to the factory; a null owner would read "none".
        g_log << QStringLiteral("make %1 owner=%2").arg(name, owner ? owner->objectName() : QStringLiteral("none"));
    }
    // objectName() still works here because the QObject part is destroyed after this body. The
    // line marks the moment the menu lets go of the form.
    ~StandIn() override { g_log << QStringLiteral("free ") + objectName(); }
};

// Every form the menu opens, registered as a stand-in; those marked with initInfo get one.
void registerStandIns()
{
    // The form registry outlives a single test suite run, so the flag keeps a repeated call from
    // registering the same names again.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each name has to equal, letter for letter and in the same case, the class name a menu
    // handler asks for; note "TFYHYD" beside the "Tf" names. A name left out here would make its
    // button answer with the "not open" message instead of a dialog.
    const QStringList plain = {
        "TfKHGL", "TfQFGL", "TfZRGL", "TfTJCX", "TfTJXZ", "TfDWBCZHKH", "TfDWJCWDBG", "TfDWXH", "TfZGFC",
        "TUnitYearJcd", "TfDLAll3", "TfDWZH", "TfDWJYMX", "TfJYMX", "TfDownloadQry", "TfZGXX", "TfZGJYMX",
        "TfZGZKW", "TfHJS", "TfZLHBJNotice", "TfZLHJS", "TfAdvertising", "TfJSTZ_dwxx", "TfXZJSTZ", "TfBMTJ",
        "TfZLGL", "TfZLHJGL_BG", "TfZLBJGL_BG", "TfZLDWBCKHGL", "TfZLWDBGGL", "TfZLDWZHXHGL", "TfDWXXXGGL",
        "TfBLTZGL", "TfWTCXGL", "TfBMTree", "TfGHZH", "TfYGBM", "TfLogQuery", "TfTable", "TfBackup", "TfRestore",
        "TfPLYW", "TfrmAbout", "TFYHYD"};
    const QStringList withInit = {"TfBLTZ", "TfDWJBXXXG", "TfDWLXXXXG", "TfSSWTKK", "TfWTKKXG", "TFWTKKJY", "TfWTKKCX"};
    // Builds one registry entry. The factory captures the name by value because the registry keeps
    // it long after the loop variable and the list are gone.
    auto add = [](const QString& name, bool init) {
        zkw::ui::FormEntry e{name, 1000, {}};
        // The test for g_missing comes before any logging, so a form that counts as absent leaves
        // neither a "state" nor a "make" line. It is read at each call, which lets a case switch a
        // form off and on without touching the registry.
        e.make = [name](QWidget* owner) -> std::unique_ptr<QWidget> {
            if (g_missing.contains(name))
                return nullptr;
            // Logged before the constructor runs, so the line holds the records as they stand at
            // the moment of creation. A handler that filled them in only after creating the form
            // would be caught by this line.
            g_log << QStringLiteral("state ") + handOver();
            return std::make_unique<StandIn>(name, owner);
        };
        // The member stays empty for the other forms. With it, the log gains an "initInfo" line
        // between "make" and "show", and g_initInfo decides whether the form goes on to be shown.
        if (init)
            e.initInfo = [](QWidget* f) {
                g_log << QStringLiteral("initInfo ") + f->objectName();
                return g_initInfo;
            };
        zkw::ui::registerForm(e);
    };
    for (const QString& n : plain)
        add(n, false);
    // The data-report frame: a panel, no dialog.
    zkw::ui::FormEntry frame{QStringLiteral("TfFrmShuJuBaoBiao"), 1000, {}};
    frame.make = [](QWidget* owner) -> std::unique_ptr<QWidget> {
        if (g_missing.contains(QStringLiteral("TfFrmShuJuBaoBiao")))
            return nullptr;
        auto f = std::make_unique<QWidget>(owner);
        f->setObjectName(QStringLiteral("TfFrmShuJuBaoBiao"));
        return f;
    };
    zkw::ui::registerForm(frame);
    for (const QString& n : withInit)
        add(n, true);
}

// Gives each test its own window, its own copy of the database and freshly reset global records.
// The costly template database is made once for the suite and only copied per test, so rows a test
// deletes or inserts do not reach the next one.
class MainMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registerStandIns();
        templateDir_ = new zkwtest::TempDir;
        MakeTemplateDb(templateDir_->file(QStringLiteral("Zkw.mdb")));
    }
    static void TearDownTestSuite()
    {
        delete templateDir_;
        templateDir_ = nullptr;
    }

    void SetUp() override
    {
        // The reset comes first because everything after it writes into those same global records;
        // run later, it would wipe the paths and the rights. The hooks and the log variables are
        // separate globals and need their own reset.
        ResetGlobalRecords();
        MainSteps() = TMainSteps{};
        MenuHooks() = TMenuHooks{};
        g_log.clear();
        g_missing.clear();
        g_initInfo = true;
        // The path ends in a slash and Mdb is a bare file name, so the two joined together name
        // the copy made a few lines below.
        SysInfo.AppPath = tmp.path() + u'/';
        SysInfo.Mdb = QStringLiteral("Zkw.mdb");
        SysInfo.strAppYear = QStringLiteral("2023");
        // The copy has to exist before ConfigDB() opens the database. QFile::copy does not
        // overwrite, but tmp is a new directory for each test, so there is nothing in the way.
        ASSERT_TRUE(QFile::copy(templateDir_->file(QStringLiteral("Zkw.mdb")), tmp.file(QStringLiteral("Zkw.mdb"))));
        w = std::make_unique<TfMain>();
        ASSERT_TRUE(DM->ConfigDB());
        // These three come last so that nothing done while the window is built or the database
        // configured can disturb the starting state: guard passing, rights granted, hand-over
        // records equal to kUntouched.
        passGuard();
        grantAll();
        presetHandOver();
    }
    void TearDown() override
    {
        // The window goes first, while the hooks are still in place. Hooks installed by a test
        // hold references to local variables of its body, which no longer exist here, so they are
        // replaced before anything could call them again.
        w.reset();
        MenuHooks() = TMenuHooks{};
    }

    static void passGuard()
    {
        SysInfo.isLJ = true;
        SysInfo.isConn = true;
    }
    static void grantAll()
    {
        // Walks a list of pointers to members, so a single assignment serves all the flags. A
        // business with a new permission flag needs its entry here, otherwise its button is
        // refused in every case that expects it to open.
        for (bool TSysInfo::*f : {&TSysInfo::isKHZL, &TSysInfo::isQFZL, &TSysInfo::isZRZL, &TSysInfo::isZCZL,
                                  &TSysInfo::isFCZL, &TSysInfo::isDXHTJZL, &TSysInfo::isDZCTJZL, &TSysInfo::isBLTZ,
                                  &TSysInfo::isDWBCZHKH, &TSysInfo::isDWJCWDBG, &TSysInfo::isDWZHXH,
                                  &TSysInfo::isDWZHXXXG, &TSysInfo::isWTKK, &TSysInfo::isHJZL, &TSysInfo::isBJZL})
            SysInfo.*f = true;
    }
    // The network test asked again fails: no centre answers at this address, and the user is told so in
    // the link message (TfMsgUrl), which the script closes.
    static void failGuard(zkw::ui::ScriptedInteraction& ui)
    {
        ui.expectModal([](QDialog* d) {
            EXPECT_EQ(d->metaObject()->className(), std::string("TfMsgUrl"));
            return QDialog::Rejected;
        });
        // With isLJ off the menu has to run the network test itself instead of relying on an
        // earlier success. The addresses point at the local machine, so the failure does not
        // depend on any outside host.
        SysInfo.isLJ = false;
        SysInfo.IP = QStringLiteral("127.0.0.1");
        SysInfo.ZxIP = QStringLiteral("127.0.0.X");
        SysInfo.BaseURL = QStringLiteral("https://127.0.0.1:9/qolm_zhilian_2018");
    }

    zkw::widgets::NavigationBar& bar() { return *w->mxOutlookBarPro1; }
    void click(const QString& handler)
    {
        // A failed assertion leaves only this helper, not the test that called it, so the case
        // carries on without the click. click() also works on a hidden button, which the cases for
        // hidden openers rely on, but does nothing on a disabled one.
        QToolButton* b = bar().button(handler);
        ASSERT_NE(b, nullptr) << handler.toStdString();
        b->click();
    }
    // A modal answered with `result`, its class recorded.
    static std::function<int(QDialog*)> answer(int result)
    {
        // Captures the result by value, since the function is stored in the script and runs later,
        // when the menu opens its dialog. The "show" line it writes is what formsShown() collects.
        return [result](QDialog* d) {
            g_log << QStringLiteral("show ") + d->objectName();
            return result;
        };
    }
    // The business notice `id`, accepted or not.
    static std::function<int(QDialog*)> notice(int id, bool accept)
    {
        // Any dialog other than a TfNotice logs as -1, so a form that appears where the notice was
        // due makes the log comparison fail. The line starts with "notice" and not "show", which
        // keeps notices out of formsShown().
        return [id, accept](QDialog* d) {
            auto* n = qobject_cast<TfNotice*>(d);
            g_log << QStringLiteral("notice %1").arg(n ? n->NoticeID : -1);
            return accept ? QDialog::Accepted : QDialog::Rejected;
        };
    }
    static QString formsShown()
    {
        // Keeps only the "show" lines, in order, and cuts off their five leading characters: "show
        // TfTJXZ" followed by "show TfTJCX" becomes "TfTJXZ,TfTJCX". An empty string therefore
        // means that no scripted form was shown.
        QStringList shown;
        for (const QString& l : g_log)
            if (l.startsWith(QLatin1String("show ")))
                shown << l.mid(5);
        return shown.join(u',');
    }

    static zkwtest::TempDir* templateDir_;
    zkwtest::TempDir tmp;
    std::unique_ptr<TfMain> w;
};
zkwtest::TempDir* MainMenuTest::templateDir_ = nullptr;

TEST_F(MainMenuTest, BarHeadersButtonsAndActions)
{
    // Headers and buttons are listed in display order, and both comparisons are exact, so moving,
    // adding or renaming one in the menu needs the same change here. Only the captions of buttons
    // that are not hidden are expected; an empty list stands for a header without any.
    const struct {
        const char* header;
        const char* caption;
        QStringList buttons;
    } expected[] = {
        {"mxHeader_DWYHGL", "用户管理", {"卡权限设置", "卡业务管理", "查看服务协议"}},
        {"mxHeader_XXCX", "数据下载及查询",
         {"网络测试", "统一数据下载", "单位账户信息", "单位账户明细信息", "职工账户信息", "职工账户明细信息",
          "职工封存状态查询", "住房公积金单位结存单"}},
        {"mxHeader_YDCL", "单位业务",
         {"个人账户设立", "启封", "转入", "转出", "封存", "待销户停缴", "待转出停缴", "年度基数调整", "缴存比例变更",
          "单位补充公积金账户设立", "单位缴存证明", "单位缴存网点变更", "单位住房公积金账户注销"}},
        {"mxHeader_ZJYW", "资金业务", {"打印汇缴补缴书", "汇缴补缴支付"}},
        {"mxHeader_DWXXXG", "单位信息修改", {"单位基本信息修改", "单位联系信息修改"}},
        {"mxHeader_WTKK", "建行委托扣款", {"委托扣款申请", "委托扣款联系信息修改", "委托扣款终止", "委托扣款信息查询"}},
        {"mxHeader_WSYWCX", "网上业务查询",
         {"职工变更业务查询", "汇缴查询", "补缴查询", "单位补充公积金账户设立查询", "缴存网点变更结果查询",
          "单位住房公积金账户注销查询", "单位信息修改结果查询", "缴存比例变更查询", "委托扣款查询"}},
        {"mxHeader_NDCL", "账册打印", {}},
        {"mxHeader_Mode2_NDQK", "统计报表", {"数据报表"}},
        {"mxHeader_DYZC", "单位设置", {"部门设定", "工号账号对照表", "员工部门对照表", "部门统计"}},
        {"mxHeader_XTGL", "系统维护", {"操作日志查询", "数据表管理", "数据备份", "数据恢复", "批量业务导出"}},
        {"mxHeader_XTBZ", "系统帮助", {"访问公积金网", "关于系统版本", "版本更新说明", "常见问题解答", "业务指南"}},
        {"mxHeader_Exit", "退出系统", {"退出系统"}},
    };
    w->ShowDesktop(TSystemMode::tpNORMAL);
    QStringList names;
    for (const auto& h : expected)
        names << QString::fromLatin1(h.header);
    EXPECT_EQ(bar().headerNames(), names);
    for (const auto& h : expected) {
        const QString name = QString::fromLatin1(h.header);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(bar().header(name)->text(), QString::fromUtf8(h.caption));
        QStringList captions;
        // isHidden() is used rather than isVisible() because this test does not show the window:
        // isVisible() would be false for each child, while isHidden() reports only whether the
        // button itself was hidden.
        for (const QString& b : bar().buttonNames(name))
            if (!bar().button(b)->isHidden())
                captions << bar().button(b)->text();
        EXPECT_EQ(captions, h.buttons);
        // Exactly one group is expected open at the start, the download and query group. The next
        // line does the same for hiding: the only hidden header is the one whose list of buttons
        // is empty.
        EXPECT_EQ(bar().isHeaderOpen(name), name == QLatin1String("mxHeader_XXCX"));
        EXPECT_EQ(bar().header(name)->isHidden(), name == QLatin1String("mxHeader_NDCL"));
    }
    // Buttons bound to actions, and the actions without a button.
    const struct {
        const char* action;
        const char* text;
    } actions[] = {{"Open", "个人账户设立"}, {"ZCTJ", "待转出停缴"}, {"BMTJ", "部门统计"},
                   {"SysExit", "退出系统"},  {"ChangeOp", "更换用户"}, {"RptHJS", "打印汇缴补缴书"}};
    for (const auto& a : actions) {
        // Actions are found by object name among the children of the action list. Those names lack
        // the "Execute" of the handlers: the action "Open" goes with the button handler
        // "OpenExecute".
        auto* action = w->ActionList1->findChild<QAction*>(QString::fromLatin1(a.action));
        ASSERT_NE(action, nullptr) << a.action;
        EXPECT_EQ(action->text(), QString::fromUtf8(a.text));
    }
    // This handler has a button on the bar but no action of the same name, so a lookup among the
    // actions must come back null.
    EXPECT_EQ(w->ActionList1->findChild<QAction*>(QStringLiteral("mxOutlookBarPro1Headers3Buttons17Click")), nullptr);
}

TEST_F(MainMenuTest, OneHeaderOpenAtATime)
{
    bar().setHeaderOpen(QStringLiteral("mxHeader_DYZC"), true);
    EXPECT_TRUE(bar().isHeaderOpen(QStringLiteral("mxHeader_DYZC")));
    EXPECT_FALSE(bar().isHeaderOpen(QStringLiteral("mxHeader_XXCX")));
    // Closing the open one leaves all closed.
    bar().setHeaderOpen(QStringLiteral("mxHeader_DYZC"), false);
    for (const QString& h : bar().headerNames())
        EXPECT_FALSE(bar().isHeaderOpen(h)) << h.toStdString();
}

TEST_F(MainMenuTest, DataReportFreedByAHeaderChangeAndUnitBusinessGuard)
{
    // The first click runs with the frame unavailable. The failure must come before the panel
    // switch, otherwise the user would be left with an empty work area.
    g_missing.insert(QStringLiteral("TfFrmShuJuBaoBiao"));
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(kNotOpen, IDOK, MsgIcon::Information);
        click(QStringLiteral("mxOutlookBarPro1Headers9Buttons4Click")); // not registered: the body stays
    }
    EXPECT_FALSE(w->Pnl_Right_Body->isHidden());
    g_missing.clear();

    zkwtest::ScriptedUi ui;
    w->show();
    click(QStringLiteral("mxOutlookBarPro1Headers9Buttons4Click"));
    ASSERT_NE(w->fFrmShuJuBaoBiao, nullptr);
    // The frame is a child of the body panel and takes the place of Pnl_Right_Body, which is
    // hidden meanwhile. Freeing the frame has to bring that panel back, as the checks further down
    // demand.
    EXPECT_EQ(w->fFrmShuJuBaoBiao->parentWidget(), w->Pnl_Body);
    EXPECT_TRUE(w->Pnl_Right_Body->isHidden());

    // "单位业务" while the network test fails: nothing else changes.
    failGuard(ui);
    bar().setHeaderOpen(QStringLiteral("mxHeader_YDCL"), true);
    // The consumed script proves that opening this header really asked the network test. The
    // refused state is a peculiar one: the clicked header is open, but the header open before
    // stays open too and the frame survives.
    EXPECT_TRUE(ui.allConsumed());
    EXPECT_TRUE(bar().isHeaderOpen(QStringLiteral("mxHeader_YDCL")));
    EXPECT_TRUE(bar().isHeaderOpen(QStringLiteral("mxHeader_XXCX")));
    EXPECT_NE(w->fFrmShuJuBaoBiao, nullptr);
    EXPECT_TRUE(w->Pnl_Right_Body->isHidden());

    // Closing it does nothing; opening it with the guard passing closes the others and frees the frame.
    bar().setHeaderOpen(QStringLiteral("mxHeader_YDCL"), false);
    EXPECT_NE(w->fFrmShuJuBaoBiao, nullptr);
    passGuard();
    bar().setHeaderOpen(QStringLiteral("mxHeader_YDCL"), true);
    // The member must be null again after the frame is freed, since it is what tells whether a
    // frame is on display; a stale pointer would be used at the next header change.
    EXPECT_EQ(w->fFrmShuJuBaoBiao, nullptr);
    EXPECT_FALSE(w->Pnl_Right_Body->isHidden());
    EXPECT_FALSE(bar().isHeaderOpen(QStringLiteral("mxHeader_XXCX")));

    // Any other header change frees a frame shown again.
    click(QStringLiteral("mxOutlookBarPro1Headers9Buttons4Click"));
    ASSERT_NE(w->fFrmShuJuBaoBiao, nullptr);
    bar().setHeaderOpen(QStringLiteral("mxHeader_XTBZ"), true);
    EXPECT_EQ(w->fFrmShuJuBaoBiao, nullptr);
    EXPECT_FALSE(w->Pnl_Right_Body->isHidden());
}

// One row per button of the business pattern.
struct BusinessCase {
    // Doubles as the key under which the bar finds the button, so it has to match the handler's
    // registered name exactly.
    const char* handler;
    // A pointer to member, so the loop can switch off the one right a row depends on. Several rows
    // may share a flag, as the four WTKK rows do.
    bool TSysInfo::*flag;
    // Number of the notice expected before the form, where 0 means that the business opens without
    // one.
    int notice;
    bool deferral;
    // Form that must be accepted before the main one opens, or nullptr if there is none. Each row
    // with a chooser also has a notice, and the cancel step in the loop counts on that.
    const char* chooser;
    const char* form;
    bool initInfo;
    QString records;       // the hand-over records when the form is created
    bool recordsFirst;     // set before the notice
};

// Against the preset line "前|0|0|1|1|-|1", the handler has changed the caption, switched isZL and
// Multi on and isDZC off; IsEdit, IsRead and the dataset keep their preset values.
const QString kTJCXOut = QStringLiteral("转出|1|1|1|1|-|0");
const BusinessCase kBusiness[] = {
    {"OpenExecute", &TSysInfo::isKHZL, 5, false, nullptr, "TfKHGL", false, kUntouched, false},
    {"QFExecute", &TSysInfo::isQFZL, 6, false, nullptr, "TfQFGL", false, kUntouched, false},
    {"ZRExecute", &TSysInfo::isZRZL, 7, true, nullptr, "TfZRGL", false, kUntouched, false},
    {"ZCExecute", &TSysInfo::isZCZL, 8, true, nullptr, "TfTJCX", false, kTJCXOut, false},
    {"mxOutlookBarPro1Headers3Buttons17Click", &TSysInfo::isFCZL, 4, true, nullptr, "TfTJCX", false,
     QStringLiteral("封  存|1|0|1|1|-|1"), true},
    {"XHExecute", &TSysInfo::isDXHTJZL, 2, false, "TfTJXZ", "TfTJCX", false,
     QStringLiteral("待销户停缴|1|1|0|0|aqTemp|1"), true},
    {"ZCTJExecute", &TSysInfo::isDZCTJZL, 1, false, "TfTJXZ", "TfTJCX", false,
     QStringLiteral("待转出停缴|1|1|1|1|-|1"), false},
    {"mxOutlookBarPro1Headers3Buttons16Click", &TSysInfo::isBLTZ, 17, false, nullptr, "TfBLTZ", true, kUntouched,
     false},
    {"mxOutlookBarPro1Headers3Buttons23Click", &TSysInfo::isDWBCZHKH, 13, false, nullptr, "TfDWBCZHKH", false,
     QStringLiteral("单位补充住房公积金账户设立|0|0|1|1|-|1"), true},
    {"mxOutlookBarPro1Headers3Buttons15Click", &TSysInfo::isDWJCWDBG, 11, false, nullptr, "TfDWJCWDBG", false,
     kUntouched, false},
    {"mxOutlookBarPro1Headers3Buttons20Click", &TSysInfo::isDWZHXH, 12, false, nullptr, "TfDWXH", false,
     QStringLiteral("单位住房公积金账户注销|0|0|1|1|-|1"), true},
    {"mxOutlookBarPro1Headers4Buttons0Click", &TSysInfo::isDWZHXXXG, 14, false, nullptr, "TfDWJBXXXG", true,
     kUntouched, false},
    {"mxOutlookBarPro1Headers4Buttons1Click", &TSysInfo::isDWZHXXXG, 15, false, nullptr, "TfDWLXXXXG", true,
     kUntouched, false},
    {"WTKKSQ", &TSysInfo::isWTKK, 16, false, nullptr, "TfSSWTKK", true, kUntouched, false},
    {"WTKKXG", &TSysInfo::isWTKK, 18, false, nullptr, "TfWTKKXG", true, kUntouched, false},
    {"WTKKJY", &TSysInfo::isWTKK, 19, false, nullptr, "TFWTKKJY", true, kUntouched, false},
    {"WTKKCX", &TSysInfo::isWTKK, 0, false, nullptr, "TfWTKKCX", true, kUntouched, false},
};

TEST_F(MainMenuTest, BusinessPatternOfEveryButton)
{
    w->show();
    for (const BusinessCase& c : kBusiness) {
        const QString handler = QString::fromLatin1(c.handler);
        const QString form = QString::fromLatin1(c.form);
        SCOPED_TRACE(handler.toStdString());
        // Each stage below changes global state, so each starts from here again. isYQHJSQ is
        // cleared by name because grantAll() does not cover it; g_initInfo and g_missing are not
        // reset here, which is why the stages that change them put them back.
        auto reset = [&] {
            g_log.clear();
            presetHandOver();
            passGuard();
            grantAll();
            SysInfo.isYQHJSQ = false;
        };

        // Guard: the network test fails, nothing opens.
        reset();
        {
            zkwtest::ScriptedUi ui;
            failGuard(ui);
            click(handler);
        }
        EXPECT_EQ(formsShown(), QString());
        // Holds for the recordsFirst rows as well: the guard comes before the handler writes
        // anything, so a failed network test leaves the hand-over records alone.
        EXPECT_EQ(handOver(), kUntouched);

        // Deferred-payment unit: its own refusal for three businesses, the others go on.
        reset();
        SysInfo.isYQHJSQ = true;
        if (c.deferral) {
            zkwtest::ScriptedUi ui;
            ui.expectMessage(kDeferral, IDOK, MsgIcon::Error);
            click(handler);
            // The refusal also precedes the records. The row with the caption "封  存" shows this,
            // since it would set them even before its notice.
            EXPECT_EQ(handOver(), kUntouched);
        }

        // Permission: the business's flag off (the guard passes only in direct-connect mode).
        reset();
        // The member access in c.flag binds tighter than the pointer-to-member operator, so this
        // clears the SysInfo flag that the row names.
        SysInfo.*c.flag = false;
        {
            zkwtest::ScriptedUi ui;
            ui.expectMessage(kNoRight, IDOK, MsgIcon::Error);
            click(handler);
        }
        EXPECT_EQ(formsShown(), QString());

        // Notice declined: stops; records set before the notice are set all the same.
        if (c.notice) {
            reset();
            zkwtest::ScriptedUi ui;
            ui.expectModal(notice(c.notice, false));
            click(handler);
            // The whole log is compared, not just the forms shown, so a form created and freed
            // without being displayed would fail here too.
            EXPECT_EQ(g_log, QStringList{QStringLiteral("notice %1").arg(c.notice)});
            // Tells the two kinds of handler apart. For XHExecute the records already read
            // "待销户停缴|1|1|0|0|aqTemp|1" although the notice was declined, while ZCTJExecute leaves
            // them at kUntouched until its notice is accepted.
            EXPECT_EQ(handOver(), c.recordsFirst ? c.records : kUntouched);
        }

        // Accepted: the contact form first where there is one, then the form with the main window as owner.
        reset();
        {
            zkwtest::ScriptedUi ui;
            // The script is queued in the order the dialogs must appear: notice, contact form,
            // main form. A row without one of them queues nothing in its place.
            if (c.notice)
                ui.expectModal(notice(c.notice, true));
            if (c.chooser)
                ui.expectModal(answer(QDialog::Accepted));
            ui.expectModal(answer(QDialog::Accepted));
            click(handler);
        }
        // Builds the complete log of a successful run. For XHExecute that is "notice 2", then
        // state, make, show and free for TfTJXZ, then the same four for TfTJCX. The contact form
        // is thus gone before the picker is created, and both see the same records.
        QStringList expected;
        if (c.notice)
            expected << QStringLiteral("notice %1").arg(c.notice);
        if (c.chooser) {
            const QString chooser = QString::fromLatin1(c.chooser);
            expected << QStringLiteral("state ") + c.records << QStringLiteral("make %1 owner=fMain").arg(chooser)
                     << QStringLiteral("show ") + chooser << QStringLiteral("free ") + chooser;
        }
        expected << QStringLiteral("state ") + c.records << QStringLiteral("make %1 owner=fMain").arg(form);
        if (c.initInfo)
            expected << QStringLiteral("initInfo ") + form;
        expected << QStringLiteral("show ") + form << QStringLiteral("free ") + form;
        EXPECT_EQ(g_log, expected);

        // The contact form cancelled: the staff picker does not open.
        if (c.chooser) {
            reset();
            zkwtest::ScriptedUi ui;
            ui.expectModal(notice(c.notice, true));
            ui.expectModal(answer(QDialog::Rejected));
            click(handler);
            EXPECT_EQ(formsShown(), QString::fromLatin1(c.chooser));
        }

        // initInfo False: created and freed, never shown.
        if (c.initInfo) {
            // The form is made and asked, but its answer stops it from being shown. No dialog is
            // queued for it, and the "free" line shows that the refused form is not leaked.
            reset();
            g_initInfo = false;
            zkwtest::ScriptedUi ui;
            if (c.notice)
                ui.expectModal(notice(c.notice, true));
            click(handler);
            EXPECT_EQ(formsShown(), QString());
            EXPECT_TRUE(g_log.contains(QStringLiteral("free ") + form));
            // Put back by hand, because reset() leaves it alone and the next row would otherwise
            // have its form refused.
            g_initInfo = true;
        }

        // Not built yet: the user is told, nothing else happens.
        reset();
        // Only the main form is missing. A row with a notice or a contact form still goes through
        // both before the user is told, which is why they are queued ahead of the message.
        g_missing.insert(form);
        {
            zkwtest::ScriptedUi ui;
            if (c.notice)
                ui.expectModal(notice(c.notice, true));
            if (c.chooser)
                ui.expectModal(answer(QDialog::Accepted));
            ui.expectMessage(kNotOpen, IDOK, MsgIcon::Information);
            click(handler);
        }
        g_missing.clear();
    }
}

} // namespace

namespace {

// The staff picker's hidden openers: never shown, no guard (the network test would fail here), each
// handing its business over as the openers' table says; the salary stop asks the contact form first,
// then notice 3, and either one cancelled opens no picker.
TEST_F(MainMenuTest, HiddenPickerOpeners)
{
    w->show();
    // No row names a permission flag, and a notice of 0 means the picker opens at once. The one
    // row with a notice is also the one that asks the contact form.
    const struct {
        const char* handler;
        QString records;
        int notice;
    } cases[] = {
        {"ZQExecute", QStringLiteral("提取|0|0|1|1|-|1"), 0},
        {"NBFCExecute", QStringLiteral("停薪停缴（原内部封存）|0|0|1|1|-|1"), 3},
        {"FCRGExecute", QStringLiteral("封  存|0|1|1|1|-|1"), 0},
        {"BJExecute", QStringLiteral("补缴清册|0|0|1|1|aqTemp|1"), 0},
    };
    for (const auto& c : cases) {
        const QString handler = QString::fromLatin1(c.handler);
        SCOPED_TRACE(handler.toStdString());
        ASSERT_NE(bar().button(handler), nullptr);
        // isVisibleTo() asks whether the button would be visible with the window on screen, so
        // false means that it, or a parent below the window, was hidden on purpose.
        EXPECT_FALSE(bar().button(handler)->isVisibleTo(w.get()));
        g_log.clear();
        presetHandOver();
        // Both connection flags are off and no network message is scripted. A handler that asked
        // the guard after all would open a dialog nobody expects.
        SysInfo.isLJ = SysInfo.isConn = false;
        {
            zkwtest::ScriptedUi ui;
            // The contact form is queued before the notice, the reverse of the order in the
            // business pattern, where the notice comes first.
            if (c.notice) {
                ui.expectModal(answer(QDialog::Accepted));
                ui.expectModal(notice(c.notice, true));
            }
            ui.expectModal(answer(QDialog::Accepted));
            click(handler);
        }
        EXPECT_EQ(formsShown(), c.notice ? QStringLiteral("TfTJXZ,TfTJCX") : QStringLiteral("TfTJCX"));
        // Looks for the records in any "state" line and not at a fixed place, since the row with
        // the contact form logs one for each of its two forms. The joined log is printed on
        // failure to show what was handed over instead.
        EXPECT_TRUE(g_log.contains(QStringLiteral("state ") + c.records)) << g_log.join(u'\n').toStdString();
        if (!c.notice)
            continue;
        // The first round cancels the contact form, so no notice may follow; the second accepts it
        // and declines the notice. Both end with TfTJXZ as the only form, because notices do not
        // count in formsShown().
        for (const bool contactAccepted : {false, true}) {
            g_log.clear();
            presetHandOver();
            zkwtest::ScriptedUi ui;
            ui.expectModal(answer(contactAccepted ? QDialog::Accepted : QDialog::Rejected));
            if (contactAccepted)
                ui.expectModal(notice(c.notice, false));
            click(handler);
            EXPECT_EQ(formsShown(), QStringLiteral("TfTJXZ"));
        }
    }
}

// Buttons that open one form: without the guard (the network test would fail here), or after it.
TEST_F(MainMenuTest, ButtonsThatOnlyOpenAForm)
{
    const struct {
        const char* handler;
        const char* form;
        // True if the handler asks the network test first. Such a row is clicked twice, once with
        // the test failing and once with it passing; the others are clicked once with isLJ off, to
        // show that the guard is not consulted.
        bool guard;
    } cases[] = {
        {"ZGFCExecute", "TfZGFC", true},
        {"mxOutlookBarPro1Headers2Buttons7Click", "TUnitYearJcd", false},
        {"RptHJSExecute", "TfHJS", false},
        {"ZLGLExecute", "TfZLGL", false},
        {"ZLHJGL_BGExecute", "TfZLHJGL_BG", false},
        {"ZLBJGL_BGExecute", "TfZLBJGL_BG", false},
        {"ZLDWBCKHGLExecute", "TfZLDWBCKHGL", false},
        {"ZLWDBGGLExecute", "TfZLWDBGGL", false},
        {"ZLDWZHXHGLExecute", "TfZLDWZHXHGL", false},
        {"DWXXXGGLExecute", "TfDWXXXGGL", false},
        {"BLTZGLExecute", "TfBLTZGL", false},
        {"WTCXGLExecute", "TfWTCXGL", false},
        {"BMTreeExecute", "TfBMTree", false},
        {"GHZHExecute", "TfGHZH", false},
        {"YGBMExecute", "TfYGBM", false},
        {"LogQueryExecute", "TfLogQuery", false},
        {"TableExecute", "TfTable", false},
        {"BackupExecute", "TfBackup", false},
        {"RestoreExecute", "TfRestore", false},
        {"PLYWExecute", "TfPLYW", false},
        {"AboutExecute", "TfrmAbout", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        g_log.clear();
        {
            zkwtest::ScriptedUi ui;
            if (c.guard) {
                failGuard(ui);
            } else {
                SysInfo.isLJ = false; // would fail, were it asked
                ui.expectModal(answer(QDialog::Accepted));
            }
            click(QString::fromLatin1(c.handler));
        }
        EXPECT_EQ(formsShown(), c.guard ? QString() : QString::fromLatin1(c.form));
        // Restores the flags for the second click of a guarded row and for the next row, whichever
        // of the two branches cleared them.
        passGuard();
        if (!c.guard)
            continue;
        g_log.clear();
        zkwtest::ScriptedUi ui;
        ui.expectModal(answer(QDialog::Accepted));
        click(QString::fromLatin1(c.handler));
        EXPECT_EQ(formsShown(), QString::fromLatin1(c.form));
    }
}

TEST_F(MainMenuTest, PaymentEntry)
{
    // The counter and the two switches steer the hook below. It captures them by reference, so
    // changing them between clicks changes the centre's answer without installing the hook again.
    int checks = 0;
    bool centreSays = true;
    bool agreementDue = false;
    // Kept as a lambda so that the first click can run with the hook still empty, the state before
    // the payment operations exist.
    auto install = [&] {
        MenuHooks().webCheckHBJKTNew = [&] {
            ++checks;
            // The centre's reply about the agreement arrives through this global record,
            // separately from the return value. A true result alone therefore does not yet lead to
            // the payment form.
            SysInfo.isDWWSHBJQY = agreementDue;
            return centreSays;
        };
    };
    const QString button = QStringLiteral("mxOutlookBarPro1Headers3Buttons1Click");
    SysInfo.CompanyName = QStringLiteral("测试单位");

    // Until the payment operations are installed, step 5 gives False: nothing is sent or shown.
    {
        zkwtest::ScriptedUi ui;
        click(button);
    }
    EXPECT_EQ(g_log, QStringList());
    install();

    const struct {
        const char* name;
        // A plain function pointer is enough because these lambdas capture nothing and touch only
        // global records. Each one breaks a single condition.
        void (*prepare)();
        QString message;
    } refusals[] = {
        {"no unified download", [] { SysInfo.CompanyName.clear(); }, QStringLiteral("请先进行统一数据下载！")},
        {"no remittance right", [] { SysInfo.isHJZL = false; }, QStringLiteral("请先开通单位汇补缴资金业务权限！")},
        {"no supplementary right", [] { SysInfo.isBJZL = false; }, QStringLiteral("请先开通单位汇补缴资金业务权限！")},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        // Undoes what the row before broke, so that each refusal has exactly one cause.
        grantAll();
        SysInfo.CompanyName = QStringLiteral("测试单位");
        r.prepare();
        zkwtest::ScriptedUi ui;
        ui.expectMessage(r.message, IDOK, MsgIcon::Information);
        click(button);
    }
    // The local conditions are settled before the centre is asked, so none of the refusals may
    // have reached the hook.
    EXPECT_EQ(checks, 0);
    grantAll();
    SysInfo.CompanyName = QStringLiteral("测试单位");

    // The centre refuses: nothing further.
    centreSays = false;
    {
        zkwtest::ScriptedUi ui;
        click(button);
    }
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(formsShown(), QString());

    // The agreement is still to be accepted: the web pop-up of kind 4 only.
    centreSays = true;
    agreementDue = true;
    int iType = 0;
    {
        zkwtest::ScriptedUi ui;
        ui.expectModal([&](QDialog* d) {
            // Read while the dialog is open, because the form is freed once the handler is
            // through. That it already holds 4 here shows the property is set before the form is
            // shown.
            iType = d->property("iType").toInt();
            return answer(QDialog::Accepted)(d);
        });
        click(button);
    }
    EXPECT_EQ(formsShown(), QStringLiteral("TfAdvertising"));
    EXPECT_EQ(iType, 4);

    // The pledge: OK leads to the payment form, Cancel does not.
    agreementDue = false;
    // Cancel comes first and OK second. Only the second round queues another dialog, so a payment
    // form opened after Cancel would find no answer waiting.
    for (bool ok : {false, true}) {
        g_log.clear();
        zkwtest::ScriptedUi ui;
        ui.expectModal(answer(ok ? QDialog::Accepted : QDialog::Rejected));
        if (ok)
            ui.expectModal(answer(QDialog::Accepted));
        click(button);
        EXPECT_EQ(formsShown(), ok ? QStringLiteral("TfZLHBJNotice,TfZLHJS") : QStringLiteral("TfZLHBJNotice"));
    }
}

} // namespace

namespace {

// "年度基数调整": the guard, notice 9, then the entry checks and the three steps.
TEST_F(MainMenuTest, AnnualBaseAdjustmentEntry)
{
    // The year in both messages comes from strAppYear, which SetUp() fixes at 2023. June of that
    // year, written 202306, is the month the rows are measured against.
    const QString kNotJune = QStringLiteral("贵单位末次汇缴月份不是2023年6月份，不能进行基数调整！");
    const QString kNoStaff = QStringLiteral("请先下载2023年06月的员工基本信息！");
    // Empty means that no hook is installed at all, unlike Fails, where it runs and returns false.
    // Both stop the entry, but only the second counts as a call.
    enum Hook { Empty, Fails, Passes };
    const struct {
        const char* name;
        // Rows are separated by semicolons and fields by commas. The row with zhlx 10 decides the
        // month check, as a 20 row of 202305 passes. A single 20 row decides isAll: 3 and 1500.00
        // give true, 3 and 0 give false, and no such row gives false as well.
        const char* units;   // tb07_unit rows: zhlx,last_pay_month,premon_pay_num,premon_pay_amount;...
        // One row has to satisfy both conditions: "010,202305;020,202306" counts as no staff,
        // although 010 and June each occur. An empty month with state 010 is accepted, which the
        // row "010," covers.
        const char* staff;   // tb02_private rows: hj_state,last_pay_month;...
        // A step counts as done only if the stored year equals the working year. "2022" and a
        // missing row both make the unit form appear again, while "2023" skips it; the staff step
        // follows the same rule.
        const char* unitStep; // SysParam Updata_EX_info, nullptr: no row
        const char* staffStep; // SysParam update_tb02_tmp
        // Old rows present before the click. They vanish when the unit step is due and stay
        // otherwise. With both steps marked as done for 2023, the final form still needs at least
        // one such row.
        int exInfoRows;
        int unitForm;        // answer of TfJSTZ_dwxx
        Hook hook;
        QString message;
        QString forms;
        bool exInfoCleared;
        // The flag starts as true, so 0 proves that it was written, and -1 that it was left alone,
        // as happens after a refusal or with two supplementary rows. A 1 cannot be told from an
        // untouched flag.
        int isAll;           // -1: unchanged (was true)
        bool listStep;       // the staff list is prepared (the hook runs)
    } cases[] = {
        {"last payment not June", "10,202305,0,0", "010,202306", nullptr, nullptr, 1, 0, Passes, kNotJune, "", false, -1, false},
        {"no staff of June", "10,202306,0,0", "010,202305;020,202306", nullptr, nullptr, 1, 0, Passes, kNoStaff, "",
         false, -1, false},
        {"unit step cancelled", "10,202306,0,0", "010,", "2022", nullptr, 1, QDialog::Rejected, Passes, "",
         "TfJSTZ_dwxx", true, 0, false},
        {"unit step done, list hook missing", "10,202306,0,0", "010,202306", nullptr, "2022", 0, QDialog::Accepted, Empty,
         "", "TfJSTZ_dwxx", true, 0, false},
        {"list prepared now", "10,202306,0,0;20,202306,3,1500.00", "010,202306", nullptr, nullptr, 0, QDialog::Accepted,
         Passes, "", "TfJSTZ_dwxx,TfXZJSTZ", true, 1, true},
        {"list prepared but no unit information", "10,202306,0,0", "010,202306", "2023", nullptr, 0, 0, Passes, "",
         "", false, 0, true},
        {"both steps done this year", "10,202306,0,0;20,202306,3,0", "010,202306", "2023", "2023", 2, 0, Fails, "",
         "TfXZJSTZ", false, 0, false},
        {"two supplementary rows leave isAll", "10,202306,0,0;20,202305,0,0;20,202306,0,0", "010,202306", "2023",
         "2023", 1, 0, Fails, "", "TfXZJSTZ", false, -1, false},
        {"list hook fails", "10,202306,0,0", "010,202306", "2023", "2022", 1, 0, Fails, "", "", false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows of the table share one database, so each begins by emptying the tables and
        // removing both step markers. Without that, a nullptr in the table would not mean "no
        // row".
        for (const char* t : {"tb07_unit", "tb02_private", "EX_info"})
            DM->Conn.exec(QStringLiteral("delete from ") + QString::fromLatin1(t));
        DM->Conn.exec(QStringLiteral("delete from SysParam where ParamID in ('Updata_EX_info', 'update_tb02_tmp')"));
        for (const QString& row : QString::fromLatin1(c.units).split(u';', Qt::SkipEmptyParts)) {
            const QStringList v = row.split(u',');
            DM->Conn.exec(QStringLiteral("insert into tb07_unit (zhlx, last_pay_month, premon_pay_num, premon_pay_amount)"
                                         " values (?, ?, ?, ?)"),
                          {v[0], v[1], v[2], v[3]});
        }
        for (const QString& row : QString::fromLatin1(c.staff).split(u';', Qt::SkipEmptyParts)) {
            // split() keeps empty parts by default, so "010," yields two fields, the second of
            // them empty. With empty parts skipped, v[1] would be out of range.
            const QStringList v = row.split(u',');
            DM->Conn.exec(QStringLiteral("insert into tb02_private (hj_state, last_pay_month) values (?, ?)"), {v[0], v[1]});
        }
        if (c.unitStep)
            SaveSysParam(QStringLiteral("Updata_EX_info"), QStringLiteral("x"), QString::fromLatin1(c.unitStep));
        if (c.staffStep)
            SaveSysParam(QStringLiteral("update_tb02_tmp"), QStringLiteral("x"), QString::fromLatin1(c.staffStep));
        // The name marks these as the old rows. The scripted unit form inserts a different name,
        // which lets the later count tell cleared rows from newly entered ones.
        for (int i = 0; i < c.exInfoRows; ++i)
            DM->Conn.exec(QStringLiteral("insert into EX_info (manager) values ('张三')"));
        int hookCalls = 0;
        MenuHooks().iniJSTZList = nullptr;
        // The outcome is copied into the lambda, while the call counter is shared by reference so
        // that it can be compared after the click.
        if (c.hook != Empty)
            MenuHooks().iniJSTZList = [&, passes = c.hook == Passes] {
                ++hookCalls;
                return passes;
            };
        SysInfo.isAll = true;
        g_log.clear();
        {
            zkwtest::ScriptedUi ui;
            ui.expectModal(notice(9, true));
            if (!c.message.isEmpty())
                ui.expectMessage(c.message, IDOK, MsgIcon::Information);
            for (const QString& f : QString(c.forms).split(u',', Qt::SkipEmptyParts)) {
                if (f != QLatin1String("TfJSTZ_dwxx")) {
                    ui.expectModal(answer(QDialog::Accepted));
                    continue;
                }
                // The unit information step takes this year's information in when it ends with OK.
                ui.expectModal([&](QDialog* d) {
                    // Stands in for the user filling in the form. In the row "list prepared now"
                    // there is no information beforehand, so without this insert the final form
                    // would have nothing to work with and would not open. A cancelled form inserts
                    // nothing.
                    if (c.unitForm == QDialog::Accepted)
                        DM->Conn.exec(QStringLiteral("insert into EX_info (manager) values ('李四')"));
                    return answer(c.unitForm)(d);
                });
            }
            click(QStringLiteral("mxOutlookBarPro1Headers3Buttons10Click"));
        }
        EXPECT_EQ(formsShown(), c.forms);
        EXPECT_EQ(DM->Conn.scalar(QStringLiteral("select count(*) from EX_info where manager = '张三'")).toInt(),
                  c.exInfoCleared ? 0 : c.exInfoRows);
        EXPECT_EQ(hookCalls, c.listStep ? 1 : 0);
        // Gives true for -1, where the starting value must survive, and for 1 without a refusal;
        // the remaining case, 0, demands false.
        EXPECT_EQ(SysInfo.isAll, c.isAll == -1 || (c.message.isEmpty() && c.isAll == 1));
    }
}

// The account and staff queries: a chooser leaves its choice in SysInfo.Params.
TEST_F(MainMenuTest, QueryChoosers)
{
    // This text ends in an ASCII exclamation mark, whereas the similar message for the card rights
    // uses the full-width one. They are two different literals and must not be merged.
    const QString kNoUnit = QStringLiteral("请先下载单位信息!");
    const struct {
        const char* name;
        const char* handler;
        const char* chooser;
        const char* form;
        const char* failure;
        // If true, missing unit accounts stop the entry before the chooser appears. If false, the
        // chooser comes first and accounts are only needed for a download, so with an empty table
        // "query" still opens the staff accounts.
        bool accountsFirst;
        // Names the hook that does the query's download, so one loop body can install and check
        // all three.
        std::function<bool()> TMenuHooks::*step;
    } queries[] = {
        {"unit postings", "JYMXExecute", "TfDWJYMX", "TfJYMX", "获取单位账户明细信息失败！", true,
         &TMenuHooks::downLoadUnitDetailInfo},
        {"staff accounts", "ZGXXExecute", "TfDownloadQry", "TfZGXX", "获取职工账户信息失败！", false,
         &TMenuHooks::downLoadPriInfo},
        {"staff postings", "ZGZKWExecute", "TfZGJYMX", "TfZGZKW", "获取职工账户明细信息失败！", true,
         &TMenuHooks::downLoadPriDetailInfo},
    };
    // None says that the download must not run, not that it is uninstalled: the hook is in place
    // for these rows too, and a stray call would betray itself through stepSaw.
    enum Step { None, Ok, Fails };
    const struct {
        const char* name;
        bool accounts;
        const char* choice;
        Step step;
    } choices[] = {
        {"closed", true, "", None},       {"query", true, "query", None},
        {"download ok", true, "20240101-20240301", Ok}, {"download fails", true, "20240101-20240301", Fails},
        {"no unit accounts, query", false, "query", None},
        {"no unit accounts, download", false, "20240101-20240301", None},
    };
    for (const auto& q : queries) {
        for (const auto& c : choices) {
            SCOPED_TRACE(std::string(q.name) + ", " + c.name);
            DM->Conn.exec(QStringLiteral("delete from tb07_unit"));
            if (c.accounts)
                DM->Conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code) values ('10', '100200300205')"));
            QString stepSaw;
            // Drops the hook of the query before, so only the download belonging to this query is
            // available.
            MenuHooks() = TMenuHooks{};
            MenuHooks().*q.step = [&, ok = c.step == Ok] {
                // Keeps the parameter as the download sees it, which proves that the chosen range
                // is still in place at that point. The error text on the next line has blanks at
                // both ends because the expected message holds it trimmed.
                stepSaw = SysInfo.Params;
                FtpParams.ErrorMsg = QStringLiteral(" 下载超时 ");
                return ok;
            };
            // A left-over value from an earlier query. If the menu did not clear it, closing the
            // chooser would look like a choice.
            SysInfo.Params = QStringLiteral("earlier");
            g_log.clear();
            QString expected;
            zkwtest::ScriptedUi ui;
            if (q.accountsFirst && !c.accounts) {
                ui.expectMessage(kNoUnit, IDOK, MsgIcon::Information);
            } else {
                expected = QString::fromLatin1(q.chooser);
                ui.expectModal([&](QDialog* d) {
                    EXPECT_TRUE(SysInfo.Params.isEmpty()); // cleared before the chooser
                    SysInfo.Params = QString::fromLatin1(c.choice);
                    // The chooser ends with Accepted even in the "closed" row. What the user
                    // decided is therefore read from SysInfo.Params, empty for nothing, "query" or
                    // a date range, and not from the dialog's result.
                    return answer(QDialog::Accepted)(d);
                });
                // Anything that is neither empty nor "query" is a range to download. The first
                // test looks at the first character, which is the terminator for an empty choice.
                const bool download = *c.choice && QLatin1String(c.choice) != QLatin1String("query");
                if (download && !c.accounts)
                    ui.expectMessage(kNoUnit, IDOK, MsgIcon::Information);
                else if (c.step == Fails)
                    ui.expectMessage(QString::fromUtf8(q.failure) + QStringLiteral("下载超时"), IDOK,
                                     MsgIcon::Information);
                // The result form follows a query at once, but a download only with accounts
                // present and the hook successful. "20240101-20240301" with Fails thus ends at the
                // message.
                if (*c.choice && (!download || (c.accounts && c.step == Ok))) {
                    ui.expectModal(answer(QDialog::Accepted));
                    expected += u',' + QString::fromLatin1(q.form);
                }
            }
            click(QString::fromLatin1(q.handler));
            EXPECT_EQ(formsShown(), expected);
            EXPECT_EQ(stepSaw, c.step == None ? QString() : QString::fromLatin1(c.choice));
        }
    }
}

TEST_F(MainMenuTest, UnitAccountAndUnifiedDownload)
{
    // Shared by reference with the hook, so the same installed download fails for the first click
    // and succeeds for the second.
    bool ok = false;
    MenuHooks().downLoadUnitInfo = [&] {
        FtpParams.ErrorMsg = QStringLiteral("单位不存在 ");
        return ok;
    };
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("获取单位账户信息失败！单位不存在"), IDOK, MsgIcon::Information);
        click(QStringLiteral("DWZHExecute"));
    }
    ok = true;
    {
        zkwtest::ScriptedUi ui;
        ui.expectModal(answer(QDialog::Accepted));
        click(QStringLiteral("DWZHExecute"));
    }
    EXPECT_EQ(formsShown(), QStringLiteral("TfDWZH"));

    // The unified download needs the work date of a network test.
    g_log.clear();
    // Blanks must count as no date, so the handler has to trim the value or otherwise see through
    // it; a plain test for an empty string would let this case pass.
    SysInfo.DateTime = QStringLiteral("   ");
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("网络测试未成功，请重新操作！"), IDOK, MsgIcon::Error);
        click(QStringLiteral("mxOutlookBarPro1Headers0Buttons6Click"));
    }
    SysInfo.DateTime = QStringLiteral("20240315");
    {
        zkwtest::ScriptedUi ui;
        ui.expectModal(answer(QDialog::Accepted));
        click(QStringLiteral("mxOutlookBarPro1Headers0Buttons6Click"));
    }
    EXPECT_EQ(formsShown(), QStringLiteral("TfDLAll3"));
}

TEST_F(MainMenuTest, CardRightsAndDepartmentStatistics)
{
    const QString cardRights = QStringLiteral("mxOutlookBarPro1Headers1Buttons0Click");
    SysInfo.isLJ = false; // neither entry asks the network test
    {
        // The account number is still empty after the reset in SetUp(), and that alone triggers
        // this message.
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("请先下载单位信息！"), IDOK, MsgIcon::Information);
        click(cardRights);
    }
    SysInfo.Account = QStringLiteral("100200300205");
    SysInfo.IP = QStringLiteral("zl.example.cn");
    SysInfo.Port = QStringLiteral("443");
    // An empty serial, "0" and "6" lead to the web pop-up of kind 2, while "7", tested after the
    // loop, opens the browser. The values 6 and 7 pin down where the behaviour changes.
    for (const char* sn : {"", "0", "6"}) {
        SCOPED_TRACE(sn);
        KeyInfo.CardSn = QString::fromLatin1(sn);
        g_log.clear();
        int iType = 0;
        zkwtest::ScriptedUi ui;
        ui.expectModal([&](QDialog* d) {
            iType = d->property("iType").toInt();
            return answer(QDialog::Accepted)(d);
        });
        click(cardRights);
        EXPECT_EQ(formsShown(), QStringLiteral("TfAdvertising"));
        EXPECT_EQ(iType, 2);
    }
    KeyInfo.CardSn = QStringLiteral("7");
    {
        zkwtest::ScriptedUi ui;
        ui.expectOpenUrl();
        click(cardRights);
        ASSERT_EQ(ui.openedUrls().size(), 1);
        // The host and port come from the SysInfo fields set above. The port stays in the text
        // although it is the default for https, since QUrl does not drop it.
        EXPECT_EQ(ui.openedUrls()[0].toString(), QStringLiteral("https://zl.example.cn:443/qolm_px/unitCardInfo"));
    }

    const QString stats = QStringLiteral("BMTJExecute");
    // The statements build on each other, so the order matters: no department, then one department
    // without staff, then two employees of whom one has a null link, then that null turned into an
    // empty string, and finally both linked. Null and empty must count alike as unlinked.
    const struct {
        const char* name;
        const char* sql;
        QString message;
        int answer;
        bool opens;
    } steps[] = {
        {"no departments", "delete from department", QStringLiteral("没有设置部门信息，请先设置！"), IDOK, false},
        {"no staff", "insert into department (deptid, deptname) values ('01', '办公室')",
         QStringLiteral("没有相关部门人员信息，请先设置！"), IDOK, false},
        {"unlinked, cancelled", "insert into employee (pri_account, empid) values ('1', '01'), ('2', null)",
         QStringLiteral("部门人员信息没有全部关联，这样可能计算不准确，是否继续？"), IDCANCEL, false},
        {"unlinked, continued", "update employee set empid = '' where empid is null",
         QStringLiteral("部门人员信息没有全部关联，这样可能计算不准确，是否继续？"), IDOK, true},
        {"all linked", "update employee set empid = '01'", QString(), IDOK, true},
    };
    // Emptied before the loop because the second step expects no staff and its own statement only
    // adds a department.
    DM->Conn.exec(QStringLiteral("delete from employee"));
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        DM->Conn.exec(QString::fromLatin1(s.sql));
        g_log.clear();
        zkwtest::ScriptedUi ui;
        // The warning about missing links is a question, the two refusals are plain information.
        // The row tells them apart: it is a question if the answer is Cancel or if the form opens
        // afterwards.
        if (!s.message.isEmpty())
            ui.expectMessage(s.message, s.answer, s.answer == IDCANCEL || s.opens ? MsgIcon::Question : MsgIcon::Information);
        if (s.opens)
            ui.expectModal(answer(QDialog::Accepted));
        click(stats);
        EXPECT_EQ(formsShown(), s.opens ? QStringLiteral("TfBMTJ") : QString());
    }
}

TEST_F(MainMenuTest, LinksOfTheCentre)
{
    SysInfo.WebAddress = QStringLiteral("https://www.example.cn");
    // No network message is scripted in the loop, so the links have to work without asking the
    // guard.
    SysInfo.isLJ = false;
    const struct {
        const char* handler;
        const char* url;
    } links[] = {
        {"KYWGLExecute", "https://www.example.cn/html/dwhyn/kywgl/kayewuguanli/100048.html"},
        {"FWXYExecute", "https://www.example.cn/html/dwhyn/hyfw/yhxy/202756.html"},
        {"GJJWExecute", "https://www.example.cn"},
        {"BBGXSMExecute", "https://www.example.cn/html/dwhyn/bbgxjazsy/bbgxsm/61578.html"},
        {"CJWTExecute", "https://www.example.cn/html/dwhyn/bzwd/cjwt/61380.html"},
        {"YWZNExecute", "https://www.example.cn/html/newxxgk/ywzn/jc/zhsl/index.html"},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(l.handler);
        // A new script for each link keeps the list of opened addresses at one entry, so the first
        // element is the one just clicked.
        zkwtest::ScriptedUi ui;
        ui.expectOpenUrl();
        click(QString::fromLatin1(l.handler));
        ASSERT_EQ(ui.openedUrls().size(), 1);
        EXPECT_EQ(ui.openedUrls()[0].toString(), QString::fromLatin1(l.url));
        // The desktop could not open a browser: the address in a message, to be copied.
        ui.expectOpenUrl(false).expectMessage(QStringLiteral("无法打开浏览器，请复制下面的网址到浏览器中打开：\n") +
                                              QString::fromLatin1(l.url));
        // The second click repeats the same link with opening set to fail. The message must hold
        // the full address on its own line, as the user is to copy it.
        click(QString::fromLatin1(l.handler));
    }
    // A site address that is not https opens nothing.
    SysInfo.WebAddress = QStringLiteral("http://www.example.cn");
    // The check looks at the finished address: the message quotes the site address and the path
    // joined together, and nothing may have been handed to the desktop.
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("网址不是https安全地址，不能打开：http://www.example.cn/html/dwhyn/bzwd/cjwt/61380.html"),
                     IDOK, MsgIcon::Error);
    click(QStringLiteral("CJWTExecute"));
    EXPECT_TRUE(ui.openedUrls().isEmpty());
}

TEST_F(MainMenuTest, DepositCertificateBySingleSignOn)
{
    SysInfo.isLJ = false; // no guard, no permission
    SysInfo.isDWJCZM = false;
    // Writes the settings file into the directory that AppPath names. Truncating removes the lines
    // of the case before, and the file is closed when the lambda ends, so the handler finds
    // complete contents at the next click.
    auto settings = [&](const QByteArray& lines) {
        QFile ini(tmp.file(QStringLiteral("SvrInf.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[SvrInf]\n" + lines);
    };
    // The two parameters are joined with "?" if the page has no query yet and with "&" if it has
    // one. The return address is percent-encoded as a whole: its "&" becomes %26, so that b stays
    // part of it, and "中" becomes its UTF-8 bytes %E4%B8%AD. If either setting is missing, nothing
    // opens.
    const struct {
        const char* name;
        QByteArray lines;
        const char* url; // nullptr: nothing opens
    } cases[] = {
        {"both set", "SsoLoginPage=https://sso.example.cn/login\nJczmRedirectUri=https://grfw.example.cn/dwjczm?a=1&b=中\n",
         "https://sso.example.cn/login?type=2&redirect_uri=https%3A%2F%2Fgrfw.example.cn%2Fdwjczm%3Fa%3D1%26b%3D%E4%B8%AD"},
        {"page with a query", "SsoLoginPage=https://sso.example.cn/login?client=gjj\nJczmRedirectUri=https://g.example.cn/\n",
         "https://sso.example.cn/login?client=gjj&type=2&redirect_uri=https%3A%2F%2Fg.example.cn%2F"},
        {"no page", "JczmRedirectUri=https://g.example.cn/\n", nullptr},
        {"no return address", "SsoLoginPage=https://sso.example.cn/login\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.lines);
        zkwtest::ScriptedUi ui;
        if (c.url)
            ui.expectOpenUrl();
        click(QStringLiteral("DWJCZMExecute"));
        ASSERT_EQ(ui.openedUrls().size(), c.url ? 1 : 0);
        if (c.url) {
            // Compared in fully encoded form, since the default text form of QUrl would turn the
            // encoded "中" back into a character and hide a wrong encoding.
            EXPECT_EQ(ui.openedUrls()[0].toString(QUrl::FullyEncoded), QString::fromLatin1(c.url));
        }
    }
}

TEST_F(MainMenuTest, ClickablePicturesNetworkTestAndExit)
{
    SysInfo.WebAddress = QStringLiteral("https://www.example.cn");
    w->show();
    {
        zkwtest::ScriptedUi ui;
        // The queue follows the clicks below: the first two pictures each open the form TFYHYD,
        // and the third goes to the browser.
        ui.expectModal(answer(QDialog::Accepted));
        ui.expectModal(answer(QDialog::Accepted));
        ui.expectOpenUrl();
        QTest::mouseClick(w->GIFAdvertising, Qt::LeftButton);
        QTest::mouseClick(w->GIFLoading, Qt::LeftButton);
        QTest::mouseClick(w->GIFAdvertising2, Qt::LeftButton);
        ASSERT_EQ(ui.openedUrls().size(), 1);
        EXPECT_EQ(ui.openedUrls()[0].toString(), QStringLiteral("https://www.example.cn/static/unittraining/index2.html"));
        QTest::mouseClick(w->Pnl_desktop, Qt::LeftButton); // does nothing
    }
    EXPECT_EQ(formsShown(), QStringLiteral("TFYHYD,TFYHYD"));

    // "网络测试" asks the centre even after a passed test.
    {
        zkwtest::ScriptedUi ui;
        // The order of these two calls matters. failGuard() queues the message and sets the
        // unreachable addresses, then passGuard() turns the flags back on, so only an entry that
        // ignores the earlier success still runs into the failure.
        failGuard(ui);
        passGuard();
        click(QStringLiteral("TBMYExecute"));
    }
    // "退出系统" closes the window after its question.
    zkwtest::ScriptedUi ui;
    // The question is answered with Cancel, so the window must still be there afterwards.
    ui.expectMessage(QStringLiteral("确定要退出系统吗？"), IDCANCEL);
    click(QStringLiteral("SysExitExecute"));
    EXPECT_TRUE(w->isVisible());
}

// The unit-information prompt after sign-in runs the menu's handler through this member.
TEST_F(MainMenuTest, UnitInformationHandlerForThePrompt)
{
    zkwtest::ScriptedUi ui;
    ui.expectModal(notice(14, true));
    ui.expectModal(answer(QDialog::Accepted));
    // Called directly instead of through the button, but it still has to go the whole way with
    // notice 14 and the form.
    w->mxOutlookBarPro1Headers4Buttons0Click();
    EXPECT_EQ(formsShown(), QStringLiteral("TfDWJBXXXG"));
    // An unknown handler name must be reported as false, with no dialog and no exception.
    EXPECT_FALSE(w->runMenuHandler(QStringLiteral("NoSuchHandler")));
}

} // namespace

// Forms registered by the program's own macro: created with their owner, their initInfo() found.
class TfProbeWithInit : public zkw::ui::TForm {
public:
    explicit TfProbeWithInit(QWidget* owner = nullptr) : TForm(owner) { setObjectName(QStringLiteral("TfProbeWithInit")); }
    ~TfProbeWithInit() override { g_log << QStringLiteral("free TfProbeWithInit"); }
    // An ordinary member, not an override, so the registration macro has to discover it from the
    // class itself. It logs the iType property to show whether properties were set before the
    // call.
    bool initInfo()
    {
        g_log << QStringLiteral("initInfo ") + property("iType").toString();
        return g_initInfo;
    }
};
class TfProbePlain : public zkw::ui::TForm {
public:
    // Has no initInfo(), so its registry entry must leave that member empty. Together with the
    // other probe it covers both outcomes of the macro's detection.
    explicit TfProbePlain(QWidget* owner = nullptr) : TForm(owner) { setObjectName(QStringLiteral("TfProbePlain")); }
    ~TfProbePlain() override { g_log << QStringLiteral("free TfProbePlain"); }
};
// The factory passes no owner, yet the test below expects the main window as the form's parent, so
// the owner has to come from the registration or the opening code.
ZKW_REGISTER_FORM(TfProbeWithInit, 2000, [] { return std::make_unique<TfProbeWithInit>(); });
ZKW_REGISTER_FORM(TfProbePlain, 2001, [] { return std::make_unique<TfProbePlain>(); });

namespace {

TEST_F(MainMenuTest, FormsOpenedByClassName)
{
    // Stops the test if the lookup fails, because the next line dereferences its result.
    ASSERT_TRUE(zkw::ui::findForm(QStringLiteral("TfProbeWithInit")));
    EXPECT_TRUE(zkw::ui::findForm(QStringLiteral("TfProbeWithInit"))->initInfo);
    EXPECT_FALSE(zkw::ui::findForm(QStringLiteral("TfProbePlain"))->initInfo);

    // Properties are set before initInfo(); False: freed, never shown, counts as Cancel.
    g_initInfo = false;
    {
        zkwtest::ScriptedUi ui;
        EXPECT_EQ(OpenForm(QStringLiteral("TfProbeWithInit"), w.get(), {{QStringLiteral("iType"), 2}}),
                  QDialog::Rejected);
    }
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments. The "2" is the iType value passed to OpenForm two steps earlier.
    EXPECT_EQ(g_log, (QStringList{"initInfo 2", "free TfProbeWithInit"}));

    // Shown modally with the main window as owner; its result comes back.
    g_log.clear();
    {
        zkwtest::ScriptedUi ui;
        ui.expectModal([&](QDialog* d) {
            EXPECT_EQ(d->parentWidget(), w.get());
            return answer(QDialog::Accepted)(d);
        });
        EXPECT_EQ(OpenForm(QStringLiteral("TfProbePlain"), w.get()), QDialog::Accepted);
    }
    EXPECT_EQ(g_log, (QStringList{"show TfProbePlain", "free TfProbePlain"}));

    // A form that raises while shown is freed all the same; the error goes on to the caller.
    g_log.clear();
    {
        zkwtest::ScriptedUi ui;
        // The return type is spelled out because a lambda that only throws would be deduced as
        // void and could not serve as a function returning int.
        ui.expectModal([](QDialog*) -> int { throw std::runtime_error("broken form"); });
        EXPECT_THROW(OpenForm(QStringLiteral("TfProbePlain"), w.get()), std::runtime_error);
    }
    // There is no "show" line because the script throws before it logs. The "free" line proves
    // that the form is released while the exception passes through OpenForm.
    EXPECT_EQ(g_log, QStringList{"free TfProbePlain"});

    // A class nobody registered.
    zkwtest::ScriptedUi ui;
    ui.expectMessage(kNotOpen, IDOK, MsgIcon::Information);
    // An unknown class gives the same result as a cancelled form, so a caller that only tests for
    // Accepted needs no special case.
    EXPECT_EQ(OpenForm(QStringLiteral("TfNoSuchForm"), w.get()), QDialog::Rejected);
}

} // namespace
