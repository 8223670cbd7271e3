// The online remittance end to end on both transports: the main window's "汇缴补缴支付", the opening
// check, the pledge, the payment form, the centre's assessment, the confirmation, the month typed again,
// the PIN and the signed order the stand-in centre verifies; then what goes wrong with an order, each
// ending in its message with at most one order at the centre.

#include "CardAccess.h"
#include "CodeLists.h"
#include "MainMenu.h"
#include "OnlineOperations.h"
#include "PaymentNotice.h"
#include "PaymentRecords.h"
#include "MenuRules.h"
#include "PaymentOnline.h"
#include "RemittancePay.h"
#include "RulesFixture.h"
#include "TemplateDb.h"
#include "TfMain.h"
#include "TfZLHBJMsg.h"
#include "TfZLHBJNotice.h"
#include "TfZLHJS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using zkw::fake::CannedReply;
using zkw::fake::SignCheck;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

const QString kOrderFailed = QStringLiteral("网络连接失败，为避免重复扣款，请向缴费银行确认是否已发生扣款！");

class PayEndToEnd : public PaymentOnline {
protected:
    // The confirmation filled by an assessment of `kind` as the centre answered it.
    static void assessed(const char* kind, const char* zhlx)
    {
        ZLHBJInfo = {};
        ZLHBJInfo.sYWLX = QString::fromUtf8(kind);
        ZLHBJInfo.sZHLX = QString::fromLatin1(zhlx);
        ZLHBJInfo.sHJDate = QStringLiteral("202405");
        ZLHBJInfo.sNumber = QStringLiteral("12");
        ZLHBJInfo.sAmount = QStringLiteral("8600.00");
        ZLHBJInfo.sVoucherNum = QStringLiteral("V1");
        ZLHBJInfo.sQs_account = QStringLiteral("105391000013");
        ZLHBJInfo.sAccount = QStringLiteral("6222000011112222");
        ZLHBJInfo.sBankName = QStringLiteral("示例建设银行明湖分行");
        ZLHBJInfo.sAccountname = QStringLiteral("明湖示例有限公司");
        ZLHBJInfo.sOrgaCode = QStringLiteral("91350100X");
        ZLHBJInfo.sMobile = QStringLiteral("13800000000");
        ZLHBJInfo.iBJReason = ZLHBJInfo.sYWLX == QStringLiteral("补缴") ? 1 : 0;
    }

    // The card read again without its messages (a missing card is told by the order).
    static void readCardQuietly()
    {
        zkw::ui::ScriptedInteraction quiet;
        zkw::ui::Interaction* previous = zkw::ui::setInteraction(&quiet);
        ReadCard();
        zkw::ui::setInteraction(previous);
    }

};

TEST_P(PayEndToEnd, RemittanceFromTheMainWindow)
{
    centre->script(root(QStringLiteral("/QueryHBJKTNewServlet")), QByteArray("0;0"));
    centre->script(root(QStringLiteral("/HJHDHxServlet")), QByteArray("0;12;8600.00;202405;V1"));
    centre->script(root(QStringLiteral("/HJHxServlet")), QByteArray("0;T001;0000;扣款成功"));
    zkwtest::ScriptedUi ui;
    ui.expectModal([](QDialog* d) {
        auto* notice = qobject_cast<TfZLHBJNotice*>(d);
        EXPECT_NE(notice, nullptr);
        if (!notice)
            return 0;
        notice->RefreshLinks();
        EXPECT_TRUE(notice->Panel2->isHidden());
        EXPECT_FALSE(notice->BitBtn1->isEnabled());
        notice->CheckBox1->click();
        notice->BitBtn1->click();
        return notice->result();
    });
    ui.expectModal([this](QDialog* d) {
        auto* form = qobject_cast<TfZLHJS*>(d);
        EXPECT_NE(form, nullptr);
        if (!form)
            return 0;
        form->FormShow();
        EXPECT_EQ(form->Edit1->text(), QStringLiteral("2024"));
        EXPECT_EQ(form->Edit2->text(), QStringLiteral("05"));
        EXPECT_EQ(form->payer->ComboBox1->currentText(), QStringLiteral("6222000011112222"));
        EXPECT_EQ(form->payer->EditQs->text(), QStringLiteral("105391000013"));
        form->BitBtn3->click();
        EXPECT_EQ(paths(), (QStringList{"QueryHBJKTNewServlet", "HJHDHxServlet", "HJHxServlet"}));
        form->BitBtn2->click();
        return 0;
    });
    ui.expectModal([](QDialog* d) {
        auto* confirm = qobject_cast<TfZLHBJMsg*>(d);
        EXPECT_NE(confirm, nullptr);
        if (!confirm)
            return 0;
        EXPECT_EQ(confirm->windowTitle(), QStringLiteral("直联基本公积金汇缴"));
        EXPECT_EQ(confirm->Label1->text(), QStringLiteral("    贵单位汇缴信息为2024年05月基本公积金汇缴人数12人，金额8600.00元。"));
        confirm->BitBtn1->click();
        return confirm->result();
    });
    ui.expectInput(QStringLiteral(" 202405 "), QStringLiteral("请确认汇缴月份，例：201901") + QString(16, u' '));
    ui.expectInput(kPin);
    ui.expectMessage(kSent, IDOK, MsgIcon::Information);
    EXPECT_TRUE(main->runMenuHandler(QStringLiteral("mxOutlookBarPro1Headers3Buttons1Click")));

    const auto log = centre->requests();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[2].sign, SignCheck::Valid);
    const QByteArray keys = kUnitName + kPayerNames +
                            "&code=887460931205&paymonth=202405&paynum=12&payamount=8600.00&outbankcode=105391000013"
                            "&outbankaccount=6222000011112222&outorgacode=91350100X&mobile=13800000000&type=1&vouchernum=V1";
    EXPECT_EQ(keysFromName(2), keys);
    // Nothing is stored by a payment.
    EXPECT_EQ(zkwtest::column(DM->Conn, QStringLiteral("select count(*) from EX_HBJZFZH")), QStringList{"1"});
}

// The orders as the centre reads them: the type of the account and the supplementary reason.
TEST_P(PayEndToEnd, OrdersByteForByte)
{
    const struct {
        const char* kind;
        const char* zhlx;
        int reason;
        const char* path;
        QByteArray keys;
        const char* monthPrompt = nullptr; // the month asked again, for the remittances only
    } cases[] = {
        {"汇缴", "20", 0, "/HJHxServlet",
         "&code=887460931205&paymonth=202405&paynum=12&payamount=8600.00&outbankcode=105391000013"
         "&outbankaccount=6222000011112222&outorgacode=91350100X&mobile=13800000000&type=2&vouchernum=V1",
         "请确认汇缴月份，例：201901"},
        // The deferred unit's order carries the remittance's keys to a servlet of its own.
        {"缓缴企业汇缴补缴", "10", 0, "/HJHxYQServlet",
         "&code=887460931205&paymonth=202405&paynum=12&payamount=8600.00&outbankcode=105391000013"
         "&outbankaccount=6222000011112222&outorgacode=91350100X&mobile=13800000000&type=1&vouchernum=V1",
         "请确认缓缴企业汇缴补缴月份，例：201901"},
        {"补缴", "10", 1, "/BJHxServlet",
         "&code=887460931205&paynum=12&payamount=8600.00&outbankcode=105391000013&outbankaccount=6222000011112222"
         "&outorgacode=91350100X&mobile=13800000000&payreason=50&type=1&vouchernum=V1"},
        {"补缴", "20", 0, "/BJHxServlet",
         "&code=887460931205&paynum=12&payamount=8600.00&outbankcode=105391000013&outbankaccount=6222000011112222"
         "&outorgacode=91350100X&mobile=13800000000&payreason=&type=2&vouchernum=V1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + c.zhlx);
        centre->clearRequests();
        assessed(c.kind, c.zhlx);
        ZLHBJInfo.iBJReason = c.reason;
        centre->script(root(QString::fromLatin1(c.path)), QByteArray("0;T002;0000;扣款成功;明细"));
        TfZLHBJMsg confirm;
        zkwtest::ScriptedUi ui;
        if (c.monthPrompt)
            ui.expectInput(QStringLiteral("202405"), QString::fromUtf8(c.monthPrompt) + QString(16, u' '));
        ui.expectInput(kPin);
        ui.expectMessage(kSent);
        confirm.BitBtn1->click();
        EXPECT_EQ(confirm.result(), QDialog::Accepted);
        ASSERT_EQ(centre->requests().size(), 1);
        EXPECT_EQ(centre->requests()[0].sign, SignCheck::Valid);
        EXPECT_EQ(keysFromName(0), kUnitName + kPayerNames + c.keys);
    }
}

// Every way an order can fail: its message, the confirmation closed once an order was tried, at most one
// order at the centre, and nothing said of success.
TEST_P(PayEndToEnd, OrderFaults)
{
    const QString busy = QStringLiteral("系统繁忙，请稍后再试，请避开业务高峰期操作。\n\r（缴存业务办理时间9:00-16:00，非工作时间请勿操作）");
    enum class Pin { Right, Cancelled, Wrong, NoCard };
    const struct {
        const char* name;
        Pin pin;
        std::optional<CannedReply> reply; // none: nothing may reach the centre
        QString message;                  // empty: any message
        bool closes;
    } cases[] = {
        {"PIN cancelled", Pin::Cancelled, {}, {}, true},
        {"wrong PIN", Pin::Wrong, {}, QStringLiteral("PIN码错误"), true},
        {"card removed", Pin::NoCard, {}, {}, true},
        // The agreement's form comes in the message window with its link.
        {"no debit agreement", Pin::Right, CannedReply("0;T003;NOXY;未签约;https://www.example.cn/xy.doc"),
         QStringLiteral("link"), true},
        {"refused", Pin::Right, CannedReply("0;T003;00ER;余额不足"), QStringLiteral("余额不足"), true},
        {"busy", Pin::Right, CannedReply("busy"), busy, true},
        {"closed hours", Pin::Right, CannedReply("nonbusinesshours"),
         QStringLiteral("汇缴业务办理时间：工作日9：00~16：00，非工作时间请勿操作。"), true},
        {"failed answer", Pin::Right, CannedReply("1;未知错误"), kOrderFailed, true},
        {"HTTP 500", Pin::Right, CannedReply("Internal Server Error", "text/plain", 500), kOrderFailed, true},
        {"HTML page", Pin::Right,
         CannedReply("<html><body><h1>500</h1><p>java.lang.NullPointerException</p></body></html>", "text/html"),
         kOrderFailed, true},
        {"truncated", Pin::Right, [] { CannedReply r("0;T001;0000;扣款成功"); r.truncateAt = 4; return r; }(), kOrderFailed, true},
        {"time-out after reading", Pin::Right, [] { CannedReply r("0;T001;0000;扣款成功"); r.hang = true; return r; }(),
         kOrderFailed, true},
        {"reset after reading", Pin::Right, [] { CannedReply r("0;T001;0000;扣款成功"); r.truncateAt = 0; return r; }(),
         kOrderFailed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        centre->clearRequests();
        DM->Conn.exec(QStringLiteral("delete from ZLOperSerial_HJ")); // the timeout a case before kept
        KeyInfo.PinWord = kPin; // a wrong PIN before wiped it
        // The assessment first, on a connection the order must not reuse.
        assessed("汇缴", "10");
        ZLHBJInfo.sZHLX = QStringLiteral("10");
        centre->script(root(QStringLiteral("/HJHDHxServlet")), QByteArray("0;12;8600.00;202405;V1"));
        ASSERT_TRUE(WebGetZLHJInfo());
        assessed("汇缴", "10");
        if (c.reply)
            centre->script(root(QStringLiteral("/HJHxServlet")), *c.reply);
        QList<zkw::card::CardProvider> saved;
        if (c.pin == Pin::NoCard) {
            // The card is pulled between the assessment and the order.
            saved = CardProviders();
            auto none = saved;
            for (auto& p : none)
                p.module = dir.file(QStringLiteral("no-such-module.so"));
            SetCardProviders(none);
            readCardQuietly();
        }
        TfZLHBJMsg confirm;
        {
            zkwtest::ScriptedUi ui;
            ui.expectInput(QStringLiteral("202405"));
            if (c.pin == Pin::Cancelled)
                ui.expectInput(std::nullopt);
            else if (c.pin == Pin::Wrong)
                ui.expectInput(QStringLiteral("87654321"));
            else
                ui.expectInput(kPin);
            if (c.message == QLatin1String("link"))
                ui.expectModal([](QDialog*) { return 0; });
            else if (c.pin != Pin::Cancelled)
                ui.expectMessage(c.message);
            confirm.BitBtn1->click();
            // A second click queued behind the dialogs finds the confirmation done with.
            confirm.BitBtn1->click();
            for (const auto& m : ui.messages())
                EXPECT_NE(m.text, kSent);
        }
        if (c.pin == Pin::NoCard) {
            SetCardProviders(saved);
            readCardQuietly();
            KeyInfo.PinWord = kPin;
        }
        EXPECT_EQ(confirm.result(), c.closes ? QDialog::Accepted : QDialog::Rejected);
        const auto log = centre->requests();
        ASSERT_EQ(log.size(), c.reply ? 2 : 1);
        if (c.reply) {
            EXPECT_NE(log[1].remotePort, log[0].remotePort);
            EXPECT_EQ(log[1].sign, SignCheck::Valid);
        }
        EXPECT_TRUE(ZLHBJInfo.sOperid.isEmpty());
    }
}

// The month typed again: a wrong one is refused and the confirmation stays for another try; an empty
// answer does nothing; nothing reaches the centre until the expected month is typed.
TEST_P(PayEndToEnd, MonthTypedAgainGuardsTheOrder)
{
    assessed("汇缴", "10");
    centre->script(root(QStringLiteral("/HJHxServlet")), QByteArray("0;T001;0000;扣款成功"));
    TfZLHBJMsg confirm;
    zkwtest::ScriptedUi ui;
    ui.expectInput(std::nullopt);
    ui.expectInput(QStringLiteral("202404"));
    ui.expectMessage(QStringLiteral("输入不正确，请重新确认汇缴月份！\r\r汇缴月份2024年04月已完成汇缴，为避免重复扣款，请向缴费银行确认"
                                    "是否已发生扣款。"),
                     IDOK, MsgIcon::Error);
    ui.expectInput(QStringLiteral("2024-5"));
    ui.expectMessage(QStringLiteral("输入不正确，请重新输入汇缴月份！"), IDOK, MsgIcon::Error);
    for (int i = 0; i < 3; ++i) {
        confirm.BitBtn1->click();
        EXPECT_EQ(confirm.result(), 0);
        EXPECT_TRUE(confirm.BitBtn1->isEnabled());
        EXPECT_EQ(confirm.BitBtn1->text(), QStringLiteral("确认支付"));
    }
    EXPECT_TRUE(centre->requests().isEmpty());
    ui.expectInput(QStringLiteral("202405"));
    ui.expectInput(kPin);
    ui.expectMessage(kSent);
    confirm.BitBtn1->click();
    EXPECT_EQ(confirm.result(), QDialog::Accepted);
    EXPECT_EQ(centre->requests().size(), 1);
    EXPECT_EQ(ui.busyDepth(), 0);
}

// The centre reads the order and drops the connection: the order is kept as a timeout to be queried, the
// pledge warns of it and its link opens a list with the result query, and the month is not ordered again
// until the centre's record of it has a result.
TEST_P(PayEndToEnd, UnknownOutcomeKeptAndTheMonthNotOrderedAgain)
{
    CannedReply dropped;
    dropped.drop = true;
    centre->script(root(QStringLiteral("/HJHxServlet")), dropped);
    assessed("汇缴", "10");
    {
        TfZLHBJMsg confirm;
        zkwtest::ScriptedUi ui;
        ui.expectInput(QStringLiteral("202405"));
        ui.expectInput(kPin);
        ui.expectMessage(kOrderFailed, IDOK, MsgIcon::Error);
        confirm.BitBtn1->click();
        EXPECT_EQ(confirm.result(), QDialog::Accepted);
    }
    ASSERT_EQ(paths(), QStringList{"HJHxServlet"});
    EXPECT_EQ(zkwtest::column(DM->Conn, QStringLiteral("select zhlx || '|' || hjyf || '|' || hjje || '|' || hjrs || '|' || "
                                                       "result || '|' || zfflag || '|' || account from ZLOperSerial_HJ")),
              QStringList{"10|202405|8600|12|00CS|1|6222000011112222"});

    {
        TfZLHBJNotice notice;
        notice.RefreshLinks();
        EXPECT_FALSE(notice.Panel2->isHidden());
        EXPECT_TRUE(notice.LinkHJ->isEnabled());
        EXPECT_FALSE(notice.LinkBJ->isEnabled());
        zkwtest::ScriptedUi ui;
        ui.expectModal([](QDialog* d) {
            bool hasResultQuery = false;
            for (QPushButton* b : d->findChildren<QPushButton*>())
                hasResultQuery = hasResultQuery || b->text() == QStringLiteral("业务结果查询");
            EXPECT_TRUE(hasResultQuery) << d->metaObject()->className();
            return 0;
        });
        emit notice.LinkHJ->linkActivated(QString());
    }

    // Ordered again for the same month: refused before the PIN, nothing sent.
    assessed("汇缴", "10");
    {
        TfZLHBJMsg confirm;
        zkwtest::ScriptedUi ui;
        ui.expectInput(QStringLiteral("202405"));
        ui.expectMessage(kPendingTimeoutText, IDOK, MsgIcon::Error);
        confirm.BitBtn1->click();
    }
    EXPECT_EQ(centre->requests().size(), 1);

    // The centre's record of the month comes back failed: the month may be ordered again.
    DM->Conn.exec(QStringLiteral("insert into ZLOperSerial_HJ_BG (operid, zhlx, hjyf, result, zfflag) values "
                                 "('T009', '10', '202405', '0001', '1')"));
    centre->script(root(QStringLiteral("/QueryHJHxServlet")), QByteArray("0;0002;扣款失败"));
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage({});
        EXPECT_EQ(QueryPaymentResult(PaymentList::Remittance, QStringLiteral("T009"), QStringLiteral("10")),
                  ResultOutcome::Failed);
    }
    EXPECT_TRUE(NoPendingRemittance());
    centre->script(root(QStringLiteral("/HJHxServlet")), QByteArray("0;T010;0000;扣款成功"));
    assessed("汇缴", "10");
    {
        TfZLHBJMsg confirm;
        zkwtest::ScriptedUi ui;
        ui.expectInput(QStringLiteral("202405"));
        ui.expectInput(kPin);
        ui.expectMessage(kSent);
        confirm.BitBtn1->click();
    }
    EXPECT_EQ(paths(), (QStringList{"HJHxServlet", "QueryHJHxServlet", "HJHxServlet"}));
}

INSTANTIATE_TEST_SUITE_P(BothTransports, PayEndToEnd, ::testing::Values("1", "0"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return QByteArray(info.param) == "1" ? std::string("Signed") : std::string("Browser");
                         });

} // namespace
