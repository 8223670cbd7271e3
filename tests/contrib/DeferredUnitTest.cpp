// The deferred-payment unit's chooser: the main window's hidden row and its guards, the staff buttons'
// permissions, notices and hand-over records, and the hidden payment button's opening check against the
// stand-in centre. The forms it opens are recording stand-ins; the chooser is the program's own.

#include "BusinessNoticeHook.h"
#include "BusinessRecords.h"
#include "Edits.h"
#include "FormRegistry.h"
#include "MainWindowOnline.h"
#include "RemittancePay.h"
#include "TfYQHJYW.h"
#include "TfZLHJS_YQ.h"

#include <QDialog>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

const QString kNoRight = QStringLiteral("无直联权限！若贵单位住房公积金账户已注销，无法再办理公积金业务。");

// Names of the windows opened so far, in order. It outlives a single test, so SetUp clears it, as
// do the tests before each round.
QStringList g_shown;

// Packs the hand-over records as caption|isZL|Multi|isDZC, with 1 for true, so one string
// comparison covers all four.
QString handOver()
{
    return QStringList{DBFormInfo.FormCaption, QString::number(DBFormInfo.isZL), QString::number(DBFormInfo.Multi),
                       QString::number(ZY.isDZC)}
        .join(u'|');
}

void registerStandIns()
{
    // Plain dialogs take the place of these five forms in the registry. The chooser is not among
    // them, so its real code runs.
    for (const char* name : {"TfZRGL", "TfTJCX", "TfAdvertising", "TfZLHBJNotice", "TfZLHJS_YQ"}) {
        zkw::ui::FormEntry e{QString::fromLatin1(name), 1000, {}};
        // The captured pointer refers to a string literal, so it stays valid when the form is made
        // long after this loop.
        e.make = [name](QWidget* owner) -> std::unique_ptr<QWidget> {
            auto f = std::make_unique<QDialog>(owner);
            f->setObjectName(QString::fromLatin1(name));
            return f;
        };
        zkw::ui::registerForm(e);
    }
}

// Answers a modal form with `answer`, recording its name, the kind of pop-up and the hand-over records.
std::function<int(QDialog*)> record(int answer)
{
    return [answer](QDialog* d) {
        QString entry = d->objectName();
        // The type is added just where the opener has set it, which gives entries such as
        // "TfAdvertising:4".
        if (d->property("iType").isValid())
            entry += u':' + d->property("iType").toString();
        // The hand-over records are read while the form is open, which proves they were filled in
        // before it was shown.
        if (entry == QLatin1String("TfTJCX"))
            entry += u' ' + handOver();
        g_shown << entry;
        return answer;
    };
}

// Starts from a deferred unit that is online and has every right used here. A test then takes away
// one condition at a time and gives it back.
class DeferredUnit : public MainWindowOnline {
protected:
    void SetUp() override
    {
        MainWindowOnline::SetUp();
        registerStandIns();
        SysInfo.isYQHJSQ = true;
        SysInfo.isZRZL = SysInfo.isZCZL = SysInfo.isFCZL = SysInfo.isHJZL = SysInfo.isBJZL = true;
        WebConnInfo.sConnType = QStringLiteral("1");
        g_shown.clear();
        notices.clear();
        // The hook looks up noticeAccepted when it is called, so a test can change the answer
        // between two presses.
        BusinessNoticeHook() = [this](int id) {
            notices << id;
            return noticeAccepted;
        };
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture and must be gone before the fixture is.
        BusinessNoticeHook() = {};
        MainWindowOnline::TearDown();
    }
    // Sets values that the business handlers would change, so "前|0|0|1" afterwards means that the
    // records were not touched.
    void presetHandOver()
    {
        DBFormInfo.FormCaption = QStringLiteral("前");
        DBFormInfo.isZL = false;
        DBFormInfo.Multi = false;
        ZY.isDZC = true;
    }

    QList<int> notices;
    bool noticeAccepted = true;
};

TEST_F(DeferredUnit, HiddenMenuRowGuardsTheChooser)
{
    const QString handler = QStringLiteral("YQHJYWExecute");
    // Offline the menu's guard runs the network test first, so that check is asked of the rule itself.
    const struct {
        const char* name;
        std::function<void()> spoil, mend;
        QString message;
        zkw::ui::MsgIcon icon;
        // Tells whether the case goes through the menu or asks the rule directly.
        bool viaMenu;
    } refusals[] = {
        {"not deferred", [] { SysInfo.isYQHJSQ = false; }, [] { SysInfo.isYQHJSQ = true; },
         QStringLiteral("该功能仅限缓缴企业使用。"), zkw::ui::MsgIcon::Error, true},
        {"offline", [] { SysInfo.isConn = false; }, [] { SysInfo.isConn = true; },
         QStringLiteral("请切换直联模式或检查网络是否通畅！"), zkw::ui::MsgIcon::Information, false},
        {"not downloaded", [] { SysInfo.CompanyName.clear(); },
         [] { SysInfo.CompanyName = QStringLiteral("明湖示例有限公司"); }, QStringLiteral("请先进行统一数据下载！"),
         zkw::ui::MsgIcon::Information, true},
        // The first failing check speaks alone.
        {"not deferred and offline", [] { SysInfo.isYQHJSQ = false, SysInfo.isConn = false; },
         [] { SysInfo.isYQHJSQ = true, SysInfo.isConn = true; }, QStringLiteral("该功能仅限缓缴企业使用。"),
         zkw::ui::MsgIcon::Error, false},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        r.spoil();
        {
            // The scripted dialogs live for one case, so a message left over from it cannot answer
            // the next.
            zkwtest::ScriptedUi ui;
            ui.expectMessage(r.message, zkw::ui::IDOK, r.icon);
            // True from the menu means that the handler ran, not that the chooser opened; the rule
            // itself answers false when entry is refused.
            if (r.viaMenu)
                EXPECT_TRUE(main->runMenuHandler(handler));
            else
                EXPECT_FALSE(DeferredUnitMayEnter());
        }
        // Restores the state before the next case, so each refusal has its own cause.
        r.mend();
    }
    // Every check passed: the chooser opens, and its hidden button stays hidden.
    QString chooser;
    bool paymentHidden = false;
    {
        zkwtest::ScriptedUi ui;
        ui.expectModal([&](QDialog* d) {
            chooser = d->windowTitle();
            // isHidden is true when the button was hidden explicitly. A mere check for not visible
            // would also pass if the dialog had not been shown yet.
            paymentHidden = d->findChild<QPushButton*>(QStringLiteral("Button5"))->isHidden();
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(main->runMenuHandler(handler));
    }
    EXPECT_EQ(chooser, QStringLiteral("缓缴企业业务"));
    EXPECT_TRUE(paymentHidden);
    EXPECT_TRUE(centre->requests().isEmpty());
}

// Each button checks in a fixed order: permission and connection, then the notice, then the form.
// The table names the method, the right it needs, the notice number and the records expected at
// both ends.
TEST_F(DeferredUnit, StaffButtonsCheckTheirRightAndNotice)
{
    const struct {
        const char* name;
        void (TfYQHJYW::*press)();
        bool TSysInfo::*right;
        int notice;
        QString opened; // what opens after an accepted notice
        QString afterDecline;
    } cases[] = {
        {"转入", &TfYQHJYW::TransferIn, &TSysInfo::isZRZL, 7, QStringLiteral("TfZRGL"), QStringLiteral("前|0|0|1")},
        {"转出", &TfYQHJYW::TransferOut, &TSysInfo::isZCZL, 8, QStringLiteral("TfTJCX 转出|1|1|0"),
         QStringLiteral("前|0|0|1")},
        // Sealing hands its records over before the notice.
        {"封存", &TfYQHJYW::Sealing, &TSysInfo::isFCZL, 4, QStringLiteral("TfTJCX 封  存|1|0|1"),
         QStringLiteral("封  存|1|0|1")},
    };
    TfYQHJYW chooser;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the permission, or outside direct-connect mode: the no-permission message only.
        for (bool TSysInfo::*flag : {c.right, &TSysInfo::isConn}) {
            // Takes away either the button's own right or the connection; both give the same
            // message.
            SysInfo.*flag = false;
            g_shown.clear();
            notices.clear();
            {
                zkwtest::ScriptedUi ui;
                ui.expectMessage(kNoRight, zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
                (chooser.*c.press)();
            }
            // The notice must not appear to a user who may not go on.
            EXPECT_TRUE(notices.isEmpty());
            EXPECT_TRUE(g_shown.isEmpty());
            SysInfo.*flag = true;
        }
        // The notice declined: nothing opens.
        presetHandOver();
        noticeAccepted = false;
        notices.clear();
        {
            // Nothing is scripted, because a declined notice leads to no further window.
            zkwtest::ScriptedUi ui;
            (chooser.*c.press)();
        }
        EXPECT_EQ(notices, QList<int>{c.notice});
        // For the two transfers the preset values are still there. Sealing has already written its
        // caption and set isZL, so it leaves "封  存|1|0|1" behind.
        EXPECT_EQ(handOver(), c.afterDecline);
        // Accepted: the business form with its records.
        presetHandOver();
        noticeAccepted = true;
        g_shown.clear();
        {
            zkwtest::ScriptedUi ui;
            // The form is closed at once; what counts is the entry made while it was open.
            ui.expectModal(record(QDialog::Rejected));
            (chooser.*c.press)();
        }
        // For a transfer out, the preset 0|0|1 becomes 1|1|0. Sealing sets isZL and leaves the
        // other two flags as they were. The transfer-in form is recorded by name alone.
        EXPECT_EQ(g_shown, QStringList{c.opened});
    }
    EXPECT_TRUE(centre->requests().isEmpty());
}

TEST_F(DeferredUnit, PaymentButtonAsksTheCentreFirst)
{
    TfYQHJYW chooser;
    // Payment needs both rights, so losing either one stops it before the centre is asked.
    for (bool TSysInfo::*flag : {&TSysInfo::isHJZL, &TSysInfo::isBJZL}) {
        SysInfo.*flag = false;
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("请先开通单位汇补缴资金业务权限！"), zkw::ui::IDOK,
                         zkw::ui::MsgIcon::Information);
        chooser.Payment();
        SysInfo.*flag = true;
    }
    EXPECT_TRUE(centre->requests().isEmpty());

    // The second field of the centre's answer decides the path: "2" leads to the information
    // window, "0" to the notice and, if that is accepted, to the payment form.
    const struct {
        QByteArray reply;
        int noticeAnswer;
        QStringList shown;
    } cases[] = {
        {"0;2", QDialog::Accepted, {"TfAdvertising:4"}},
        {"0;0", QDialog::Accepted, {"TfZLHBJNotice", "TfZLHJS_YQ"}},
        {"0;0", QDialog::Rejected, {"TfZLHBJNotice"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString() + " " + std::to_string(c.noticeAnswer));
        // Empties the log so that the count below is for this round alone.
        centre->clearRequests();
        centre->script(root(QStringLiteral("/QueryHBJKTNewServlet")), c.reply);
        g_shown.clear();
        {
            zkwtest::ScriptedUi ui;
            ui.expectModal(record(c.noticeAnswer));
            // A second window follows in just one case, the accepted notice, where two names are
            // listed.
            if (c.shown.size() > 1)
                ui.expectModal(record(QDialog::Rejected));
            chooser.Payment();
        }
        EXPECT_EQ(g_shown, c.shown);
        EXPECT_EQ(centre->requests().size(), 1);
    }
    // A refusal stops at the check.
    centre->script(root(QStringLiteral("/QueryHBJKTNewServlet")), QByteArray("1;该单位未开通网上缴存"));
    g_shown.clear();
    {
        zkwtest::ScriptedUi ui;
        // The text behind "1;" is shown to the user as it came.
        ui.expectMessage(QStringLiteral("该单位未开通网上缴存"), zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
        chooser.Payment();
    }
    EXPECT_TRUE(g_shown.isEmpty());
}

// Enter in the date picker moves on to "缓缴企业汇缴" and presses nothing.
TEST_F(DeferredUnit, EnterInTheDatePickerPressesNoButton)
{
    TfZLHJS_YQ form;
    form.show();
    // Qt reports a focus widget for the active window, so the form must be active before the focus
    // is set and read.
    QApplication::setActiveWindow(&form);
    form.DateTimePicker1->setFocus();
    {
        // No window is scripted, since the key should do no more than move the focus.
        zkwtest::ScriptedUi ui;
        QTest::keyClick(form.DateTimePicker1, Qt::Key_Return);
    }
    EXPECT_EQ(QApplication::focusWidget(), form.BitBtn3);
    // Still open, so Enter did not reach a button that closes the form either.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(centre->requests().isEmpty());
}

} // namespace
