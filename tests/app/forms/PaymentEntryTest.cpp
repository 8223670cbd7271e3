// The menu's "汇缴补缴支付" as the program installs it: the opening check "汇补缴开通2" goes to the
// stand-in centre on either transport, and its answer chooses what opens. The forms it opens are
// recording stand-ins.

#include "FormRegistry.h"
#include "MainMenu.h"
#include "MenuRules.h"
#include "OnlineFixture.h"
#include "PaymentHooks.h"
#include "TemplateDb.h"
#include "TfMain.h"

#include <QDialog>

namespace {

QStringList g_shown;

void registerStandIns()
{
    for (const char* name : {"TfAdvertising", "TfZLHBJNotice", "TfZLHJS"}) {
        zkw::ui::FormEntry e{QString::fromLatin1(name), 1000, {}};
        e.make = [name](QWidget* owner) -> std::unique_ptr<QWidget> {
            auto f = std::make_unique<QDialog>(owner);
            f->setObjectName(QString::fromLatin1(name));
            return f;
        };
        zkw::ui::registerForm(e);
    }
}

class PaymentEntry : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        registerStandIns();
        writeSettings("CAFile=" + pki.caFile.toUtf8() + "\nConnectTimeout=5\nLowSpeedTime=2\n");
        SysInfo.Mdb = QStringLiteral("Zkw.mdb");
        MakeTemplateDb(dir.file(SysInfo.Mdb));
        main = std::make_unique<TfMain>(); // makes the data module and the signed transport of the run
        ASSERT_TRUE(DM->ConfigDB());
        InstallPaymentHooks();
        SysInfo.isLJ = SysInfo.isConn = SysInfo.isHJZL = SysInfo.isBJZL = true;
        SysInfo.CompanyName = QStringLiteral("明湖示例有限公司");
        SysInfo.Account = kAccount;
    }
    void TearDown() override
    {
        main.reset();
        MenuHooks() = {};
        OnlineTest::TearDown();
    }

    // Presses the button with the centre answering `reply`; the forms shown, "name:iType".
    QStringList press(const QByteArray& reply, int answer)
    {
        centre->clearRequests();
        centre->script(root(QStringLiteral("/QueryHBJKTNewServlet")), reply);
        g_shown.clear();
        zkwtest::ScriptedUi ui;
        const auto record = [answer](QDialog* d) {
            g_shown << d->objectName() + u':' + d->property("iType").toString();
            return answer;
        };
        ui.expectModal(record);
        if (reply.endsWith("0") && answer == QDialog::Accepted)
            ui.expectModal(record);
        EXPECT_TRUE(main->runMenuHandler(QStringLiteral("mxOutlookBarPro1Headers3Buttons1Click")));
        return g_shown;
    }

    std::unique_ptr<TfMain> main;
};

TEST_F(PaymentEntry, OpeningCheckChoosesTheNextForm)
{
    for (const char* connType : {"1", "0"}) {
        SCOPED_TRACE(connType);
        WebConnInfo.sConnType = QString::fromLatin1(connType);
        const bool isSigned = WebConnInfo.sConnType == QLatin1String("1");

        // "2": the agreement is still to be accepted: the web pop-up of kind 4.
        EXPECT_EQ(press("0;2", QDialog::Accepted), QStringList{"TfAdvertising:4"});
        EXPECT_TRUE(SysInfo.isDWWSHBJQY);
        const auto log = centre->requests();
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0].path, root(QStringLiteral("/QueryHBJKTNewServlet")));
        EXPECT_EQ(log[0].host, isSigned ? zkw::fake::Host::Business : zkw::fake::Host::Data);
        if (isSigned) {
            EXPECT_TRUE(log[0].body.startsWith("code=887460931205&iemode=NO_IE&"));
            EXPECT_TRUE(log[0].login.ok());
        } else {
            EXPECT_EQ(log[0].query, "code=887460931205");
        }

        // "0": the payment notice, then the payment form when the notice is accepted.
        EXPECT_EQ(press("0;0", QDialog::Accepted), (QStringList{"TfZLHBJNotice:", "TfZLHJS:"}));
        EXPECT_FALSE(SysInfo.isDWWSHBJQY);
        EXPECT_EQ(press("0;0", QDialog::Rejected), QStringList{"TfZLHBJNotice:"});
    }
}

TEST_F(PaymentEntry, RefusalStopsAtTheCheck)
{
    WebConnInfo.sConnType = QStringLiteral("1");
    centre->script(root(QStringLiteral("/QueryHBJKTNewServlet")), QByteArray("1;该单位未开通网上缴存"));
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("该单位未开通网上缴存"), zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
    EXPECT_TRUE(main->runMenuHandler(QStringLiteral("mxOutlookBarPro1Headers3Buttons1Click")));
    EXPECT_EQ(centre->requests().size(), 1);
}

} // namespace
