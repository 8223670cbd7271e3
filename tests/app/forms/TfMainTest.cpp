/*
 * Checks the main window from its construction through sign-in to the confirmed close, without a
 * real sign-in form. Each test sets SysInfo and puts lambdas into the global MainSteps(), then
 * runSignIn() lets the window's one-shot timer call them; what signIn returns decides whether the
 * window is shown and the later steps run. ScriptedUi supplies the answers to message boxes and
 * has to exist before the action that raises them. Only the last test has a database, so the
 * others also show that the window works without one.
 */
#include "DataModule.h"
#include "Records.h"
#include "ScriptedUi.h"
#include "SqlHelpers.h"
#include "TemplateDb.h"
#include "TestSupport.h"
#include "TfMain.h"
#include "TfWeb.h"
#include "NavigationBar.h"

#include <QAction>
#include <QLabel>
#include <QLocalSocket>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;

class TfMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalRecords();
        SysInfo.AppPath = tmp.path() + u'/';
        MainSteps() = TMainSteps{};
    }
    // The steps are lambdas that refer to locals of a test, so none may stay installed once that
    // test has returned.
    void TearDown() override { MainSteps() = TMainSteps{}; }

    // Runs the one-shot sign-in timer.
    void runSignIn(TfMain& w)
    {
        // The steps must be installed before this call. The condition is checked between rounds of
        // the event loop, so when it turns true the timer's slot has already finished and its
        // results can be tested.
        w.startSignIn();
        // The one-shot timer fires from the event loop; under load that can take a while.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Timer1->isActive(); }, 5000));
    }

    zkwtest::TempDir tmp;
};

TEST_F(TfMainTest, StatusBarPanels)
{
    TfMain w;
    SysInfo.CompanyName = "测试单位";
    SysInfo.Account = "100200300205";
    SysInfo.WatchCardId = "CARD01";
    w.AccountSet();
    const int widths[] = {400, 200, 250, 250, 200};
    ASSERT_EQ(w.StatusPanels.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.StatusPanels[i]->width(), widths[i]) << "panel " << i;
    EXPECT_EQ(w.StatusPanels[0]->text(), "单位名称：测试单位");
    EXPECT_EQ(w.StatusPanels[1]->text(), "单位账号：100200300205");
    EXPECT_EQ(w.StatusPanels[2]->text(), "卡号：CARD01");
    // Only the date and the blank after it are compared, since the time of day moves on.
    EXPECT_TRUE(w.StatusPanels[3]->text().startsWith("登录时间：" + QDate::currentDate().toString("yyyy-MM-dd") + " "));
    EXPECT_TRUE(w.StatusPanels[4]->text().isEmpty()); // no database: left as it was
    EXPECT_EQ(w.windowTitle(), SysInfo.AppName);
    EXPECT_NE(w.findChild<QStatusBar*>("StatusBar1"), nullptr);
}

// The start to the sign-in window does not build the menu column: it is made when the window is first
// shown, or when something uses it first, and is then the menu over the notice page in the left column.
TEST_F(TfMainTest, MenuColumnIsMadeWhenFirstShownOrUsed)
{
    for (const bool usedFirst : {false, true}) {
        SCOPED_TRACE(usedFirst ? "used first" : "shown first");
        TfMain w;
        // These look-ups go through findChild because reaching for w.mxOutlookBarPro1 would itself
        // build the column.
        EXPECT_EQ(w.findChild<QToolButton*>(), nullptr);
        EXPECT_EQ(w.findChild<QTextBrowser*>(), nullptr);
        if (usedFirst)
            EXPECT_NE(w.mxOutlookBarPro1->button(QStringLiteral("mxOutlookBarPro1Headers4Buttons0Click")), nullptr);
        w.show();
        auto* bar = w.findChild<zkw::widgets::NavigationBar*>(QStringLiteral("mxOutlookBarPro1"));
        auto* browser = w.findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(bar, w.mxOutlookBarPro1.get());
        EXPECT_EQ(browser, w.WebBrowser1.get());
        EXPECT_EQ(bar->parentWidget(), w.Pnl_Left_Menu);
        EXPECT_EQ(browser->parentWidget(), w.Pnl_Left_Menu);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(browser->isVisible());
        EXPECT_LE(bar->geometry().bottom(), browser->geometry().top());
        EXPECT_EQ(browser->height(), 160);
        EXPECT_FALSE(w.ActionList1->findChildren<QAction*>().isEmpty());
        EXPECT_EQ(w.findChildren<zkw::widgets::NavigationBar*>().size(), 1); // made once
    }
}

TEST_F(TfMainTest, PrintHostCookieGoesToTheBrowserTransport)
{
    // The address is set before the window is built, because the constructor is what hands the
    // cookie over. The host is the first tab-separated field of the entry.
    SysInfo.IP = "print.example";
    TfMain w;
    const QStringList cookies = TfWeb::client().cookies();
    EXPECT_TRUE(std::any_of(cookies.begin(), cookies.end(), [](const QString& c) {
        return c.startsWith("print.example\t") && c.contains("\tunitprint1\t" + SysInfo.PhysicalAddress);
    })) << cookies.join(" | ").toStdString();
}

TEST_F(TfMainTest, StaysHiddenWhenSignInIsLeft)
{
    TfMain w;
    // A PIN is put in so that the check at the end shows it was wiped, not just never set.
    KeyInfo.PinWord = "123456";
    int calls = 0;
    MainSteps().signIn = [&](TfMain&) {
        ++calls;
        return false;
    };
    runSignIn(w);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(KeyInfo.PinWord.isEmpty());
}

TEST_F(TfMainTest, NoSignInStepMeansNotSignedIn)
{
    TfMain w;
    // signIn is left unset here. The window has to take that as a sign-in that failed, not as one
    // that needs no step.
    runSignIn(w);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(TfMainTest, SignedInShowsTheDesktopInOrder)
{
    TfMain w;
    QStringList order;
    MainSteps().signIn = [&](TfMain&) {
        order << "signIn";
        // The name is set inside the step, so the panel text checked below proves that the status
        // bar is filled after the sign-in and not only at construction.
        SysInfo.CompanyName = "测试单位";
        return true;
    };
    MainSteps().autoDownload = [&](TfMain&) { order << "download"; };
    MainSteps().afterSignInPrompts = [&](TfMain&) { order << "prompts"; };
    MainSteps().navigateNotice = [&](TfMain&, const QString&) { order << "notice"; };
    runSignIn(w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(order, QStringList({"signIn", "download", "prompts", "notice"}));
    EXPECT_EQ(w.StatusPanels[0]->text(), "单位名称：测试单位");

    zkwtest::ScriptedUi ui;
    ui.expectMessage("确定要退出系统吗？", IDCANCEL, zkw::ui::MsgIcon::Question, zkw::ui::MsgButtons::OkCancel);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ui.expectMessage("确定要退出系统吗？", IDOK);
    EXPECT_TRUE(w.close());
}

TEST_F(TfMainTest, HiddenWindowClosesWithoutAsking)
{
    TfMain w;
    zkwtest::ScriptedUi ui; // any question fails the test
    EXPECT_TRUE(w.close());
}

TEST_F(TfMainTest, ChangeOfOperator)
{
    TfMain w;
    int signIns = 0;
    // True for the first call and false for the second: the first sign-in shows the window, the
    // one after the change of operator is left.
    MainSteps().signIn = [&](TfMain&) { return ++signIns == 1; };
    runSignIn(w);
    ASSERT_TRUE(w.isVisible());
    KeyInfo.PinWord = "123456";

    zkwtest::ScriptedUi ui;
    ui.expectMessage("确定更换操作员?", IDCANCEL);
    w.ChangeOpExecute();
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(KeyInfo.PinWord, "123456");

    // Leaving the second sign-in ends the program; the kept PIN is gone.
    ui.expectMessage("确定更换操作员?", IDOK);
    w.ChangeOpExecute();
    EXPECT_EQ(signIns, 2);
    EXPECT_TRUE(KeyInfo.PinWord.isEmpty());
}

TEST_F(TfMainTest, RestoreMessageBringsTheWindowBack)
{
    // The application's object name is also the name of the local socket the window listens on, so
    // it is set before the window is built. The process id keeps test programs running side by
    // side apart.
    qApp->setObjectName(QStringLiteral("ZkwTest-%1").arg(QCoreApplication::applicationPid()));
    TfMain w;
    w.showMinimized();
    QTest::qWait(20);
    ASSERT_TRUE(w.isMinimized());
    QLocalSocket other;
    other.connectToServer(qApp->objectName());
    ASSERT_TRUE(other.waitForConnected(1000));
    other.write("5120");
    other.flush();
    // Waits in steps of 20 ms, at most 100 of them, so about two seconds.
    for (int i = 0; i < 100 && w.isMinimized(); ++i)
        QTest::qWait(20);
    EXPECT_FALSE(w.isMinimized());
    qApp->setObjectName(QString());
}

// With a database: the sign-out row is written once, on the confirmed close only.
TEST_F(TfMainTest, ConfirmedCloseWritesOneSignOutRow)
{
    SysInfo.Mdb = "Zkw.mdb";
    MakeTemplateDb(tmp.file("Zkw.mdb"));
    TfMain w;
    ASSERT_TRUE(DM->ConfigDB());
    // The first row is the one of the lowest account type, whatever order the rows were written in.
    DM->Conn.exec("insert into tb07_unit (zhlx, last_pay_month) values ('20', '202310')");
    DM->Conn.exec("insert into tb07_unit (zhlx, last_pay_month) values ('10', '202311')");
    // Stored with blanks around the date; SysInfo.ZGXXTime is expected without them. The value and
    // the rows above must be in the database before runSignIn(), which is when they are read.
    SaveSysParam("9203TIME", "x", " 2024-01-02 ");
    MainSteps().signIn = [](TfMain&) { return true; };
    runSignIn(w);
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.StatusPanels[4]->text(), "末次汇缴月份：202311");
    EXPECT_EQ(SysInfo.ZGXXTime, "2024-01-02");
    auto signOuts = [&] { return DM->Conn.scalar("select count(*) from OperSerial where opertype = '55'").toInt(); };

    zkwtest::ScriptedUi ui;
    ui.expectMessage("确定要退出系统吗？", IDCANCEL);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(signOuts(), 0);
    ui.expectMessage("确定要退出系统吗？", IDOK);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(signOuts(), 1);
    EXPECT_EQ(DM->Conn.scalar("select opermemo from OperSerial where opertype = '55'").toString(), QString("用户退出系统"));
}

} // namespace
