// The openings over TLS against the stand-in centre with a SoftHSM card: the chooser, the single form, the
// confirmation, the result box and the offered supplementary opening; the centre's refusals and a
// time-out; a batch with a refused row.

#include "BatchList.h"
#include "CodeLists.h"
#include "ConnectionWindows.h"
#include "DirectConnectLog.h"
#include "DroppingCentre.h"
#include "Edits.h"
#include "OperationsFixture.h"
#include "OpeningFixture.h"
#include "TfConf.h"
#include "TfGRKH.h"
#include "TfKH.h"
#include "TfKHGL.h"
#include "TfMain.h"
#include "NavigationBar.h"
#include "TfNotice.h"
#include "TfZLresult.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace zkwtest;

namespace {

const QString kConfirm = QStringLiteral("/qolm_zhilian_2018/ConfirmServlet");
const QString kOpen = QStringLiteral("/qolm_zhilian_2018/KHServlet");

// Each test queues the centre's replies by servlet path, builds a ScriptedUi with the windows it
// expects, presses the real button, then checks the requests that arrived and the rows in the
// database. The forms, the transport and the result box talk through globals such as SysInfo,
// WebConnInfo, DBFormInfo and ZLRetFlag, so what a test sets there before building a form decides
// which road it takes.
class OpeningEndToEnd : public OperationsTest {
protected:
    void SetUp() override
    {
        // The base comes first because the seeding below writes through its dm.
        OperationsTest::SetUp();
        SeedOpeningUnit(dm->Conn);
        dm->Conn.exec(QStringLiteral("insert into tb06_unit_basic (unit_code, unit_name) values ('887460931205', '明湖示例有限公司')"));
        LoadCodeListsFrom(dm->aqTemp);
        WebConnInfo.sConnType = QStringLiteral("1");
        SysInfo.isConn = SysInfo.isKHZL = SysInfo.isPLZL = true;
        InstallConnectionWindows();
    }
    void TearDown() override
    {
        // The installed windows and the deposit parameters are global, not members of the fixture.
        // Left in place, they would reach the next test.
        DirectConnectWindows() = {};
        JCJSRows.clear();
        OperationsTest::TearDown();
    }

    // The index counts requests to both servlets together. One opening takes two requests, so 0 is
    // its check and 1 the opening itself; in a batch, 5 is the opening of the third row.
    QByteArray keys(int i) { return signedKeys(i); }
    static void fillBasic(TfKH& form)
    {
        // The money field counts hundredths: 600050 is 6000.50. Setting it from code is no leaving
        // of the field, so the exit handler is called by hand to work out the deposit: 24 % of
        // 6000.5 is 1440.12, sent as 1440.
        form.Edit3->setText(QStringLiteral("赵六"));
        form.Edit4->setText(kId4);
        form.CurrencyEdit1->setValue(600050);
        form.CurrencyEdit1Exit();
    }
    // The result box, looked at and closed.
    static std::function<int(QDialog*)> resultBox(const QString& flag)
    {
        // The flag is captured by value because the handler runs long after this function has
        // returned. ZLRetFlag is "1" when the opening went through and "0" for a refusal or a
        // batch with a refused row.
        return [flag](QDialog* d) {
            auto* box = qobject_cast<TfZLresult*>(d);
            EXPECT_NE(box, nullptr);
            EXPECT_EQ(ZLRetFlag, flag);
            EXPECT_EQ(ZLRetYwlx, "A05");
            if (box)
                box->btnExit->click();
            return 0;
        };
    }
    static std::function<int(QDialog*)> confirm()
    {
        return [](QDialog* d) {
            qobject_cast<TfConf*>(d)->btnSave->click();
            return 0;
        };
    }

};

// The months come from the seeded basic account: last_pay_month is 202405, so the new account
// joins from month 06.
const char* const kRemittance = "贵单位汇缴至2024年05月，该员工账户设立后将参与06月份汇缴，是否账户设立？";

} // namespace

TEST_F(OpeningEndToEnd, ChooserSingleOpeningResultAndTheOfferedSupplementary)
{
    // Replies are queued per path. "0" lets the check pass; the opening's answer holds the result,
    // the trace number and the new account, separated by semicolons.
    centre->script(kConfirm, QByteArray("0"));
    centre->script(kOpen, QByteArray("0;T0001;123456789099"));
    TfKHGL chooser;
    ScriptedUi ui;
    // The save click inside this handler opens the message, the confirmation, the result box and
    // the offer while the handler is still running. They are therefore queued after it, in the
    // order they appear, and the checks below the click see the form after the offer was accepted.
    ui.expectModal([&](QDialog* d) {
        auto* form = qobject_cast<TfKH*>(d);
        EXPECT_NE(form, nullptr);
        if (!form)
            return 0;
        form->FormActivate();
        fillBasic(*form);
        form->btnSave->click();
        // The supplementary account of the same person, prefilled and locked.
        EXPECT_EQ(form->ComboBox1->code(), "20");
        EXPECT_EQ(form->Edit5_12->text(), "123456789099");
        EXPECT_EQ(form->Edit3->text(), "赵六");
        EXPECT_TRUE(form->Edit3->isReadOnly());
        return 0;
    });
    ui.expectMessage(kRemittance, IDOK);
    ui.expectModal(confirm());
    ui.expectModal(resultBox("1"));
    ui.expectMessage("是否为该员工123456789099进行补充公积金账户设立？\r如暂不操作，可在成功下载数据后进入\"补充公积金账户设立\"业务操作。",
                     IDYES);
    chooser.btn1Click();
    // The whole text is compared, so the order of the parameters and the empty ones count too. The
    // check carries the person and the account type; the opening adds the name in percent-encoded
    // UTF-8, the deposit, the salary and the rate.
    EXPECT_EQ(keys(0), "opcode=101&id_card_num=440305199202291231&pri_account=&type=1&code=887460931205");
    EXPECT_EQ(keys(1), "code=887460931205&id_card_num=440305199202291231&account=&type=1&name=%E8%B5%B5%E5%85%AD"
                       "&monthpay=1440&salary=6000.5&grade=12&permanent_residence=&acctDate=&sex=&cardType=01A");
    EXPECT_EQ(centre->requests()[0].path, kConfirm);
    EXPECT_EQ(centre->requests()[1].path, kOpen);
    // The helper lists RPT_BG, tb_anolog, ZLOperSerial and OperSerial in that order, so the
    // direct-connect row stands at index 2, behind the two rows of the first tables. The size is
    // asserted because that index is read next.
    const QStringList rows = OpeningRowsWritten(dm->Conn);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[2].startsWith("ZL T0001 10 A05 123456789099 赵六 " + kId4 + " 6000.5 12 1440 20240615")) << rows[2].toStdString();
}

// The main road from the menu: "个人账户设立" passes the guard, shows notice 5, opens the chooser by class
// name, and the opening runs to the centre.
TEST_F(OpeningEndToEnd, FromTheMenuThroughNoticeFiveToTheOpening)
{
    centre->script(kConfirm, QByteArray("0"));
    centre->script(kOpen, QByteArray("0;T0001;123456789099"));
    SysInfo.isLJ = true;
    SysInfo.AppPath = dir.path() + u'/';
    SysInfo.Mdb = QStringLiteral("Zkw.mdb");
    auto main = std::make_unique<TfMain>();
    ASSERT_TRUE(DM->ConfigDB());
    // The window made its own signed transport (and deletes it); the test's trusts the test authority.
    TfWeb2* windows = fWeb2;
    // The window's own transport is remembered in `windows` so that it can be put back before the
    // window goes.
    fWeb2 = web.get();
    QStringList seen;
    {
        ScriptedUi ui;
        ui.expectModal([&](QDialog* d) {
            auto* notice = qobject_cast<TfNotice*>(d);
            // A window of another class leaves "notice -1" in the list, so the comparison at the
            // end names the wrong step.
            seen << QStringLiteral("notice %1").arg(notice ? notice->NoticeID : -1);
            return int(QDialog::Accepted);
        });
        ui.expectModal([&](QDialog* d) {
            // The class name is recorded because the menu finds the chooser by that name; the cast
            // alone would not show what came up instead.
            seen << QString::fromLatin1(d->metaObject()->className());
            if (auto* chooser = qobject_cast<TfKHGL*>(d))
                chooser->btn1Click();
            return 0;
        });
        ui.expectModal([&](QDialog* d) {
            auto* form = qobject_cast<TfKH*>(d);
            EXPECT_NE(form, nullptr);
            if (!form)
                return 0;
            form->FormActivate();
            fillBasic(*form);
            form->btnSave->click();
            return 0;
        });
        ui.expectMessage(kRemittance, IDOK);
        ui.expectModal(confirm());
        ui.expectModal(resultBox("1"));
        // Declining the offer ends the road here; the centre must have seen one check and one
        // opening.
        ui.expectMessage("是否为该员工123456789099进行补充公积金账户设立？\r如暂不操作，可在成功下载数据后进入\"补充公积金账户设立\"业务操作。",
                         IDNO);
        QToolButton* entry = main->mxOutlookBarPro1->button(QStringLiteral("OpenExecute"));
        ASSERT_NE(entry, nullptr);
        entry->click();
    }
    EXPECT_EQ(seen, QStringList({"notice 5", "TfKHGL"}));
    ASSERT_EQ(centre->requests().size(), 2);
    EXPECT_EQ(centre->requests()[0].path, kConfirm);
    EXPECT_EQ(centre->requests()[1].path, kOpen);
    // The window deletes the transport it finds as its own, so it gets that one back before the
    // reset; the test's belongs to `web`. Afterwards both globals point to the fixture's objects
    // again, since the window's are gone.
    fWeb2 = windows;
    main.reset();
    DM = dm.get();
    fWeb2 = web.get();
}

TEST_F(OpeningEndToEnd, RefusalsAndATimeOutWriteNoSuccessRows)
{
    // No chooser runs here, so the test makes the hand-over itself. One form serves the three
    // attempts, which also shows that it can be used again after a refusal.
    DBFormInfo.FormCaption = QStringLiteral("账户设立");
    DBFormInfo.isZL = true;
    TfKH form;
    form.FormActivate();
    // The centre's verification "4": an earlier online opening; nothing more is sent or written.
    centre->script(kConfirm, QByteArray("4"));
    {
        fillBasic(form);
        ScriptedUi ui;
        ui.expectMessage(kRemittance, IDOK);
        ui.expectMessage(kId4 + "已操作过直联账户设立，不允许重复账户设立", IDOK);
        form.btnSave->click();
        EXPECT_EQ(centre->requests().size(), 1);
        EXPECT_TRUE(OpeningRowsWritten(dm->Conn).isEmpty());
        EXPECT_EQ(form.Edit3->text(), "赵六"); // the input stays
    }
    // The opening refused: one failure row and the result box.
    centre->script(kConfirm, QByteArray("0"));
    // A first field other than "0" refuses the opening. The trace number and the reason still
    // reach the failure row: T0002 as operid, the reason as remark, with result 0 and no account.
    centre->script(kOpen, QByteArray("1;T0002;该职工已在其他单位开户"));
    {
        ScriptedUi ui;
        ui.expectMessage(kRemittance, IDOK);
        ui.expectModal(confirm());
        ui.expectModal(resultBox("0"));
        form.btnSave->click();
        EXPECT_EQ(OpeningRowsWritten(dm->Conn),
                  QStringList{"ZL T0002 10 A05  赵六 " + kId4 + " 6000.5 12 1440 20240615 [] 0  该职工已在其他单位开户"});
    }
    // No answer in time: no row at all.
    dm->Conn.exec(QStringLiteral("delete from ZLOperSerial"));
    fillBasic(form);
    centre->script(kConfirm, QByteArray("0"));
    zkw::fake::CannedReply hang;
    // The check before it is answered normally, so the time-out hits the opening, where the client
    // cannot know whether the centre carried it out.
    hang.hang = true;
    centre->script(kOpen, hang);
    ScriptedUi ui;
    ui.expectMessage(kRemittance, IDOK);
    ui.expectModal(confirm());
    ui.expectMessage("", IDOK); // the transport's failure
    form.btnSave->click();
    EXPECT_TRUE(OpeningRowsWritten(dm->Conn).isEmpty());
}

TEST_F(OpeningEndToEnd, BatchOfThreeOneRefused)
{
    DBFormInfo.FormCaption = QStringLiteral("批量账户设立");
    TfGRKH form;
    form.FormActivate();
    const QDate day(2024, 6, 15);
    // The deposits are twice the rate: 24 % of 6000 is 1440, 24 % of 5000 is 1200, and 10 % of
    // 6000 is 600 for the supplementary row, which also names its basic account.
    form.StringGrid1->setRows({MakeBatchRow("赵六", kId4, "10", "", "12", "6000", "1440", day),
                               MakeBatchRow("孙七", kIdX, "10", "", "12", "5000", "1200", day),
                               MakeBatchRow("张三", kId1, "20", "123456789012", "5", "6000", "600", day)});
    // Each row takes a check and an opening, so three pairs are queued. The refusal sits in the
    // middle to show that the third row is still sent.
    for (const char* reply : {"0;T1;123456789101", "1;T2;拒绝", "0;T3;209123456780"}) {
        centre->script(kConfirm, QByteArray("0"));
        centre->script(kOpen, QByteArray(reply));
    }
    ScriptedUi ui;
    ui.expectMessage("", IDOK); // remittance months
    ui.expectMessage("直联业务，提交正式受理，您是否确认提交？", IDYES);
    ui.expectMessage("拒绝", IDOK);
    ui.expectModal(resultBox("0"));
    form.btnSave->click();
    EXPECT_EQ(centre->requests().size(), 6);
    // For a supplementary opening the account is the person's basic one, and type 20 goes out as
    // 2.
    EXPECT_TRUE(keys(5).startsWith("code=887460931205&id_card_num=110101199003070011&account=123456789012&type=2"));
    const QStringList rows = OpeningRowsWritten(dm->Conn);
    // The refused row is logged in ZLOperSerial as well, but gets no RPT_BG row: three against
    // two. The log's count of 3 is that of the submitted rows, and the list is emptied despite the
    // refusal.
    EXPECT_EQ(rows.filter("ZL ").size(), 3);
    EXPECT_EQ(rows.filter("RPT_BG ").size(), 2);
    EXPECT_EQ(rows.last(), "log 41 账户设立数：3");
    EXPECT_TRUE(form.StringGrid1->isEmpty());
}

// The centre drops a kept-alive connection after reading the opening: a transport error with the
// reader's message, nothing written, and the opening never sent again, on either transport.
TEST_F(OpeningEndToEnd, ADroppedConnectionIsNeverSentAgain)
{
    DBFormInfo.FormCaption = QStringLiteral("账户设立");
    DBFormInfo.isZL = true;
    for (const char* transport : {"0", "1"}) {
        SCOPED_TRACE(transport);
        WebConnInfo.sConnType = QString::fromLatin1(transport);
        // The check is answered, the opening read and dropped; a resent opening would be accepted.
        DroppingCentre standIn(pki, {"0", "", "0;T0001;123456789099"}, 2);
        ASSERT_TRUE(standIn.start());
        SysInfo.UploadURL = SysInfo.BaseURL = standIn.baseUrl() + QStringLiteral("/qolm_zhilian_2018");
        TfKH form;
        form.FormActivate();
        fillBasic(form);
        // Taken after the form is filled, so a difference later can come from the submission
        // alone.
        const QByteArray before = tablesDigest();
        {
            ScriptedUi ui;
            ui.expectMessage(kRemittance, IDOK);
            ui.expectModal(confirm());
            ui.expectMessage(QStringLiteral("网络直联失败！"), IDOK, zkw::ui::MsgIcon::Error);
            form.btnSave->click();
        }
        const QStringList requests = standIn.requests();
        // Two requests are the check and the opening. A resend would be a third one, and since an
        // accepting answer waits for it, it would also show as written rows.
        ASSERT_EQ(requests.size(), 2) << requests.join(u'|').toStdString();
        EXPECT_TRUE(requests[1].contains(QStringLiteral("/KHServlet"))) << requests[1].toStdString();
        EXPECT_EQ(tablesDigest(), before);
        EXPECT_TRUE(OpeningRowsWritten(dm->Conn).isEmpty());
    }
}
