// The direct-connect supplementary payment end to end on both transports, against the stand-in centre over
// TLS with the SoftHSM card: the payment form's "补缴" opens the staff window; one person is assessed with
// the JSON of that person and paid with the signed "补缴支付"; a workbook of two persons is written whole,
// posted as upload type 9, assessed by "补缴核定" and paid. A refused, busy or timed-out assessment shows
// its message, sends no order and stores nothing.

#include "Bunzip2.h"
#include "DataGrid.h"
#include "DirectSupplementary.h"
#include "Edits.h"
#include "FileUpload.h"
#include "PaymentOnline.h"
#include "RulesFixture.h"
#include "TfZLBJBL.h"
#include "TfZLHBJMsg.h"
#include "TfZLHJS.h"
#include "Workbook.h"
#include "YJCECal.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

using zkw::fake::CannedReply;
using zkw::fake::SignCheck;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;
using namespace Qt::StringLiterals;

// Runs the supplementary payment windows against a scripted centre and then reads back what
// arrived there and what was stored locally. A test scripts the centre's replies first, queues the
// dialogs and messages it expects in order, and clicks last, because one click runs the whole
// chain of upload, assessment, confirmation, PIN and order before it returns. The windows share
// global state: the request in ZLHBJInfo, the parameters in JCJSRows and the database behind DM.
// Afterwards the recorded requests give the order of calls and their keys, and the table counts
// show whether an order was kept.
class BjblEndToEnd : public PaymentOnline {
protected:
    void SetUp() override
    {
        // The base fixture goes first, so that the settings below change what it prepared and are
        // not overwritten by it.
        PaymentOnline::SetUp();
        // With no hook set the upload goes out to the centre, which is what lets BatchOfTwo unpack
        // the posted body.
        UploadWindowHook() = nullptr;
        SysInfo.WatchCardId = kCardId;
        // One fund year, 202307 to 202406, holds the periods used here (202402 to 202404 and
        // 202403 alone), so the local checks pass and the tests reach the centre.
        JCJSRows = {{"202307", "202406", "35000", "2400", "2400", "12|8|5", "5|3", "1", "2023", ""}};
        // 张三 has an account in both funds, the supplementary one tied to the basic one by
        // pri_account1, while 李四 has a basic account alone. In the staff window for basic accounts
        // row 0 is therefore 张三 and row 1 is 李四, the rows that pick is given.
        DM->Conn.execScript("insert into tb01_private_basic (pri_account, id_card_num, name, salary) values "
                            "('123456789205', '110101199003070011', '张三', 6000), ('223456789205', '110101199003070029', '李四', 5000);"
                            "insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state) values "
                            "('10', '123456789205', '123456789205', '张三', '010'), ('10', '223456789205', '223456789205', '李四', '010'),"
                            "('20', '209123456789', '123456789205', '张三', '010');");
    }
    void TearDown() override
    {
        // JCJSRows is global and outlives the fixture; left filled, it would give later tests
        // these limits.
        JCJSRows.clear();
        PaymentOnline::TearDown();
    }
    // What the payment form hands over for a supplementary payment of basic accounts.
    static void supplementaryRequest()
    {
        // Has to run before a window is built without the payment form, since the windows take the
        // fund and the payer from the global request. The account, bank code, organisation code
        // and mobile number given here come back in the order as outbankaccount, outbankcode,
        // outorgacode and mobile.
        PaymentForm f;
        f.remittance = false;
        f.payer = {u"6222000011112222"_s, u"示例建设银行明湖分行"_s, u"明湖示例有限公司"_s, u"105391000013"_s, u"91350100X"_s,
                   u"13800000000"_s};
        FillPaymentRequest(f);
    }
    // Nothing a payment leaves behind locally.
    QStringList stored()
    {
        // Joins the counts into one text such as "1 0 0". The first count is 1 even when the
        // upload is refused, so that row does not come from an order; what tells the outcomes
        // apart is the second count, which becomes 1 when an order is kept as a timeout.
        return zkwtest::column(DM->Conn, u"select (select count(*) from EX_HBJZFZH) || ' ' || (select count(*) from ZLOperSerial_BJ) "
                                         "|| ' ' || (select count(*) from ZLOperSerial_BJ_BG)"_s);
    }
    // The staff window shown, the person of `row` picked with a period and a monthly amount.
    static void pick(TfZLBJBL& f, int row, const char* from, const char* to, qint64 monthlyFen)
    {
        f.FormShow();
        QTableView* view = f.DBGridEh1->view();
        // GridClick works on the current row, so the index is set before it; setting the index
        // alone is not relied on to fill the fields.
        view->setCurrentIndex(view->model()->index(row, 4));
        f.GridClick();
        // Period and amount come after GridClick, because picking a person empties the amount and
        // starts the period again. The amount is in fen: 60000 is 600 yuan a month.
        f.dtpFrom->setMonth(QString::fromLatin1(from));
        f.dtpTo->setMonth(QString::fromLatin1(to));
        f.edMonthly->setValue(monthlyFen);
    }
    // Writes the headers to row 0 and the data from row 1 on, as the import expects. Each call
    // writes the same file name in the test's directory, so a second call in one test would
    // replace the first workbook.
    QString workbook(std::initializer_list<QStringList> rows)
    {
        zkw::workbook::Sheet s;
        const QStringList headers{u"账户类型"_s, u"公积金账号"_s, u"姓名"_s, u"起始时间"_s, u"结束时间"_s, u"月补缴金额"_s, u"月补缴金额小计"_s};
        for (int c = 0; c < 7; ++c)
            s.setText(0, c, headers[c]);
        int r = 1;
        for (const QStringList& row : rows) {
            for (int c = 0; c < row.size(); ++c)
                s.setText(r, c, row[c]);
            ++r;
        }
        const QString file = dir.file(u"batch.xlsx"_s);
        EXPECT_TRUE(zkw::workbook::writeWorkbook(s, file));
        return file;
    }
};

// From the payment form: "补缴" opens the staff window; one person assessed and paid.
TEST_P(BjblEndToEnd, OnePersonFromThePaymentForm)
{
    // The fields after the leading 0 are the number of persons, the amount and the voucher. They
    // return in the order below as paynum=1, payamount=1800 and vouchernum=V7.
    centre->script(root(u"/BJHDHxServlet"_s), QByteArray("0;1;1800;V7"));
    centre->script(root(u"/BJHxServlet"_s), QByteArray("0;T7;0000;扣款成功;明细"));
    TfZLHJS form;
    form.FormShow();
    // The choice of payment kind relabels BitBtn3, and the same button later opens the staff
    // window instead of sending anything itself.
    form.RadioButton4->click();
    EXPECT_EQ(form.BitBtn3->text(), u"补缴"_s);
    zkwtest::ScriptedUi ui;
    // Handlers are used up in the order they are queued. This one is still running while the
    // confirmation, the PIN prompt and the final message are dealt with, because btnDo's click
    // returns after them.
    ui.expectModal([this](QDialog* d) {
        auto* f = qobject_cast<TfZLBJBL*>(d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return 0;
        pick(*f, 0, "202402", "202404", 60000);
        EXPECT_EQ(f->edName->text(), u"张三"_s);
        EXPECT_EQ(f->edAccount->text(), u"123456789205"_s);
        // February to April is three months, 3 times 60000 fen, so 180000.
        EXPECT_EQ(f->edSubtotal->value(), 180000);
        f->btnDo->click();
        // Both requests are already there at this point, since the click above came back after the
        // order was answered.
        EXPECT_EQ(paths(), (QStringList{u"BJHDHxServlet"_s, u"BJHxServlet"_s}));
        return 0;
    });
    ui.expectModal([](QDialog* d) {
        auto* confirm = qobject_cast<TfZLHBJMsg*>(d);
        EXPECT_NE(confirm, nullptr);
        if (!confirm)
            return 0;
        EXPECT_EQ(confirm->windowTitle(), u"直联基本公积金补缴"_s);
        EXPECT_EQ(confirm->Label1->text(), u"    贵单位基本公积金补缴人数1人，金额1800元。"_s);
        // The click asks for the PIN, sends the order and shows the message before it returns, so
        // the result is read afterwards.
        confirm->BitBtn1->click();
        return confirm->result();
    });
    ui.expectInput(kPin);
    ui.expectMessage(kSent, IDOK, MsgIcon::Information);
    form.BitBtn3->click();

    const auto log = centre->requests();
    ASSERT_EQ(log.size(), 2);
    // The assessment's keys begin with the unit's name.
    EXPECT_EQ(QString::fromUtf8(keysFromName(0)),
              kUnitName.mid(1) + "&code=887460931205&type=1&subremitreason=50&personaccountfundnum=123456789205"
                          "&totalremitamount=1800&start=202402&end=202404&pri_account=123456789205"
                          R"(&pldata={"zlbjList":[{"end":"202404","personAccountFundNum":"123456789205","start":"202402",)"
                          R"("totalRemitAmount":"1800"}]})");
    // The signature is checked on the order, the request that moves money, and on both transports.
    EXPECT_EQ(log[1].sign, SignCheck::Valid);
    // Differing client ports show that the order went over a connection of its own and did not
    // reuse the assessment's.
    EXPECT_NE(log[1].remotePort, log[0].remotePort);
    EXPECT_EQ(keysFromName(1), kUnitName + kPayerNames +
                                   "&code=887460931205&paynum=1&payamount=1800&outbankcode=105391000013"
                                   "&outbankaccount=6222000011112222&outorgacode=91350100X&mobile=13800000000"
                                   "&payreason=50&type=1&vouchernum=V7");
    // An answered order leaves no row in the timeout tables.
    EXPECT_EQ(stored(), QStringList{u"1 0 0"_s});
}

// A workbook of two persons (and one of the other fund): the file, upload type 9, "补缴核定", the order.
TEST_P(BjblEndToEnd, BatchOfTwo)
{
    // The name in this reply must come back as the assessment's filename without the line feed
    // that ends it here.
    centre->script(root(u"/UploadNewServlet"_s), QByteArray("887460931205_ZLPLBJ_1.bz2\n"));
    centre->script(root(u"/BJHDHxServlet"_s), QByteArray("0;2;2300;V8"));
    centre->script(root(u"/BJHxServlet"_s), QByteArray("0;T8;0000;扣款成功;明细"));
    supplementaryRequest();
    TfZLBJBL staff;
    staff.FormShow();
    // The staff window hands over its list, against which the import checks the persons of the
    // workbook.
    TfZLPLBJ batch(staff.listedStaff());
    EXPECT_EQ(batch.windowTitle(), u"基本公积金批量补缴"_s);
    zkwtest::ScriptedUi ui;
    ui.expectMessage(u"导入完毕！"_s);
    // The middle row belongs to the supplementary fund and is skipped without an error, so its 900
    // must be missing from the total: 1800 + 500 = 2300.
    batch.BitBtn1Click(workbook({{u"基本"_s, u"123456789205"_s, u"张三"_s, u"2024-02"_s, u"2024-04"_s, u"600"_s, u"1800"_s},
                                 {u"补充"_s, u"209123456789"_s, u"张三"_s, u"2024-02"_s, u"2024-04"_s, u"300"_s, u"900"_s},
                                 {u"基本"_s, u"223456789205"_s, u"李四"_s, u"2024-03"_s, u"2024-03"_s, u"500"_s, u"500"_s}}));
    const PlbjRows rows = batch.rows();
    // Two persons and the totals row, which is always the last one and holds the count and the
    // amount that the submission uses.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2], (QStringList{QString(), u"总数："_s, u"2"_s, QString(), QString(), QString(), u"总缴存额： "_s, u"2300"_s}));
    ui.expectModal([](QDialog* d) {
        auto* confirm = qobject_cast<TfZLHBJMsg*>(d);
        EXPECT_NE(confirm, nullptr);
        if (!confirm)
            return 0;
        EXPECT_EQ(confirm->Label1->text(), u"    贵单位基本公积金补缴人数2人，金额2300元。"_s);
        confirm->BitBtn1->click();
        return confirm->result();
    });
    ui.expectInput(kPin);
    ui.expectMessage(kSent);
    batch.BitBtn3->click();

    // The comparison is by exact text, so the order of the keys and the absence of blanks matter.
    // Months are written as yyyymm although the workbook has them with a hyphen, and the amount is
    // the person's subtotal, not the monthly figure.
    const QString json = uR"({"zlbjList":[{"end":"202404","personAccountFundNum":"123456789205","start":"202402","totalRemitAmount":"1800"},)"
                         uR"({"end":"202403","personAccountFundNum":"223456789205","start":"202403","totalRemitAmount":"500"}]})"_s;
    EXPECT_EQ(ZLHBJInfo.PLBJJson, json);
    const QString file = dir.path() + u"/upload/ZLPLBJ_jb_887460931205_"_s + QDate::currentDate().toString(u"yyyyMMdd"_s);
    EXPECT_EQ(ZLHBJInfo.sFilename, file);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The file has a line end that the JSON kept in ZLHBJInfo does not have.
    EXPECT_EQ(kept.readAll(), json.toUtf8() + "\r\n");
    EXPECT_EQ(paths(), (QStringList{u"UploadNewServlet"_s, u"BJHDHxServlet"_s, u"BJHxServlet"_s}));
    const auto log = centre->requests();
    ASSERT_EQ(log.size(), 3);
    // num counts persons, so the totals row and the skipped row are left out.
    EXPECT_EQ(QString::fromLatin1(log[0].query), u"accountType=1&code=887460931205&num=2&cardid=ENT887460931205&type=9"_s);
    // Unpacking the body gives the kept file byte for byte, line end included.
    EXPECT_EQ(zkwtest::bunzip2(log[0].body), json.toUtf8() + "\r\n");
    // The assessment names the last person and the batch's amount.
    EXPECT_EQ(QString::fromUtf8(keysFromName(1)), kUnitName.mid(1) + "&code=887460931205&type=1&subremitreason=50&personaccountfundnum=223456789205"
                                           "&totalremitamount=2300&start=202403&end=202403&pri_account=223456789205"
                                           "&filename=887460931205_ZLPLBJ_1.bz2");
    EXPECT_EQ(log[2].sign, SignCheck::Valid);
    EXPECT_EQ(keysFromName(2), kUnitName + kPayerNames +
                                   "&code=887460931205&paynum=2&payamount=2300&outbankcode=105391000013"
                                   "&outbankaccount=6222000011112222&outorgacode=91350100X&mobile=13800000000"
                                   "&payreason=50&type=1&vouchernum=V8");
    EXPECT_EQ(stored(), QStringList{u"1 0 0"_s});
}

// A refused, busy, closed or failed assessment: its message, no confirmation, no order, nothing stored;
// both windows stay for another try.
TEST_P(BjblEndToEnd, AssessmentFaultsSendNoOrder)
{
    const QString busy = u"系统繁忙，请稍后再试，请避开业务高峰期操作。\n\r（缴存业务办理时间9:00-16:00，非工作时间请勿操作）"_s;
    // The text would be a successful assessment if it arrived; hang withholds it, so the case ends
    // by the client's time-out.
    CannedReply hang("0;1;1800;V7");
    hang.hang = true;
    const struct {
        const char* name;
        CannedReply reply;
        QString message; // empty: any
    } cases[] = {
        {"refused", CannedReply("1;有补缴在途;有补缴在途"), u"有补缴在途"_s},
        {"refused with more", CannedReply("1;核定失败;账户状态不符"), u"核定失败\n\r账户状态不符"_s},
        {"busy", CannedReply("busy"), busy},
        {"closed hours", CannedReply("nonbusinesshours"), u"补缴业务办理时间：工作日9：00~16：00，非工作时间请勿操作。"_s},
        {"HTTP 500", CannedReply("Internal Server Error", "text/plain", 500), {}},
        {"time-out", hang, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled again for each case, because submitting writes the number, the amount and the
        // JSON into the same global request.
        supplementaryRequest();
        {
            SCOPED_TRACE("one person");
            // Without this the list of paths would still hold the requests of the part before.
            centre->clearRequests();
            centre->script(root(u"/BJHDHxServlet"_s), c.reply);
            TfZLBJBL f;
            f.show();
            pick(f, 1, "202402", "202404", 60000);
            zkwtest::ScriptedUi ui;
            // No confirmation and no PIN prompt are queued, so either of them appearing fails the
            // test as well.
            ui.expectMessage(c.message);
            f.btnDo->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(paths(), QStringList{u"BJHDHxServlet"_s});
        }
        {
            SCOPED_TRACE("batch");
            centre->clearRequests();
            centre->script(root(u"/UploadNewServlet"_s), QByteArray("887460931205_ZLPLBJ_2.bz2\n"));
            centre->script(root(u"/BJHDHxServlet"_s), c.reply);
            // Takes whoever is named, because the rows are set directly and the staff list is not
            // what is tested here.
            TfZLPLBJ batch([](const QString&, const QString&) { return true; });
            batch.show();
            // The totals row has to be given too: the submission takes the number of persons and
            // the amount from it.
            batch.setRows({{QString(), u"基本"_s, u"223456789205"_s, u"李四"_s, u"202403"_s, u"202403"_s, u"500"_s, u"500"_s},
                           {QString(), u"总数："_s, u"1"_s, QString(), QString(), QString(), u"总缴存额： "_s, u"500"_s}});
            zkwtest::ScriptedUi ui;
            ui.expectMessage(c.message);
            batch.BitBtn3->click();
            EXPECT_TRUE(batch.isVisible());
            // The upload was accepted before the assessment failed, so it is the assessment that
            // stops the chain here.
            EXPECT_EQ(paths(), (QStringList{u"UploadNewServlet"_s, u"BJHDHxServlet"_s}));
        }
        // Checked after both parts, and the first count stays 1 however often the request was
        // filled.
        EXPECT_EQ(stored(), QStringList{u"1 0 0"_s});
    }
}

// The order after an assessment of one person: each fault ends in its message, the confirmation closes, at
// most one order reaches the centre, on a connection of its own, and nothing is stored but an order that
// went out without an answer, kept as a timeout to be queried.
TEST_P(BjblEndToEnd, OrderFaultsAfterTheAssessment)
{
    const QString failed = u"网络连接失败，为避免重复扣款，请向缴费银行确认是否已发生扣款！"_s;
    // Again a success text that must not take effect: the centre reads the order and then does not
    // answer.
    CannedReply hang("0;T9;0000;扣款成功;明细");
    hang.hang = true;
    CannedReply reset("0;T9;0000;扣款成功;明细");
    // Cuts the answer before its first byte, so the client learns nothing although the order was
    // read.
    reset.truncateAt = 0;
    const struct {
        const char* name;
        CannedReply reply;
        QString message;
        // Set for the cases where the outcome at the bank is unknown; an answer, even a refusal or
        // "busy", leaves nothing to query later.
        bool kept = false;
    } cases[] = {
        {"refused", CannedReply("0;T9;00ER;余额不足"), u"余额不足"_s},
        {"busy", CannedReply("busy"),
         u"系统繁忙，请稍后再试，请避开业务高峰期操作。\n\r（缴存业务办理时间9:00-16:00，非工作时间请勿操作）"_s},
        {"failed answer", CannedReply("1;未知错误"), failed},
        {"time-out after reading", hang, failed, true},
        {"reset after reading", reset, failed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        centre->clearRequests();
        supplementaryRequest();
        centre->script(root(u"/BJHDHxServlet"_s), QByteArray("0;1;1800;V7"));
        centre->script(root(u"/BJHxServlet"_s), c.reply);
        TfZLBJBL f;
        f.show();
        pick(f, 0, "202402", "202404", 60000);
        // A value that no dialog result here has, so the check below also fails if the
        // confirmation was never opened.
        int closed = -1;
        zkwtest::ScriptedUi ui;
        ui.expectModal([&closed](QDialog* d) {
            auto* confirm = qobject_cast<TfZLHBJMsg*>(d);
            EXPECT_NE(confirm, nullptr);
            if (!confirm)
                return 0;
            confirm->BitBtn1->click();
            // One PIN is queued and one order is expected in the paths below, so a second click
            // that started a payment again would fail on both.
            confirm->BitBtn1->click(); // a second click finds the confirmation done with
            closed = confirm->result();
            return closed;
        });
        ui.expectInput(kPin);
        ui.expectMessage(c.message);
        f.btnDo->click();
        // The fault's own message is matched above; this makes sure that the message of success
        // was not shown next to it.
        for (const auto& m : ui.messages())
            EXPECT_NE(m.text, kSent);
        // The confirmation closes as accepted even when the order failed, so its result does not
        // tell whether money was taken.
        EXPECT_EQ(closed, QDialog::Accepted);
        const auto log = centre->requests();
        ASSERT_EQ(paths(), (QStringList{u"BJHDHxServlet"_s, u"BJHxServlet"_s}));
        EXPECT_NE(log[1].remotePort, log[0].remotePort);
        EXPECT_TRUE(ZLHBJInfo.sOperid.isEmpty());
        EXPECT_EQ(stored(), QStringList{c.kept ? u"1 1 0"_s : u"1 0 0"_s});
        // The kept row carries the timeout mark 00CS and the assessed amount in yuan.
        if (c.kept)
            EXPECT_EQ(zkwtest::column(DM->Conn, u"select result || ' ' || zfflag || ' ' || bjje from ZLOperSerial_BJ"_s),
                      QStringList{u"00CS 1 1800"_s});
        DM->Conn.exec(u"delete from ZLOperSerial_BJ"_s); // the next case starts without a timeout kept
    }
}

// An upload the centre does not take: its message, no assessment, the file kept for another try.
TEST_P(BjblEndToEnd, RefusedUploadAssessesNothing)
{
    centre->script(root(u"/UploadNewServlet"_s), QByteArray("error\n"));
    supplementaryRequest();
    TfZLPLBJ batch([](const QString&, const QString&) { return true; });
    batch.setRows({{QString(), u"基本"_s, u"223456789205"_s, u"李四"_s, u"202403"_s, u"202403"_s, u"500"_s, u"500"_s},
                   {QString(), u"总数："_s, u"1"_s, QString(), QString(), QString(), u"总缴存额： "_s, u"500"_s}});
    zkwtest::ScriptedUi ui;
    // An empty text accepts any message, as in the tables above.
    ui.expectMessage({});
    batch.BitBtn3->click();
    EXPECT_EQ(paths(), QStringList{u"UploadNewServlet"_s});
    // The path stays in the request after the refusal, and the file behind it is still there.
    EXPECT_TRUE(QFileInfo::exists(ZLHBJInfo.sFilename));
    EXPECT_EQ(stored(), QStringList{u"1 0 0"_s});
}

// Runs each test twice, and the parameter chooses the transport.
INSTANTIATE_TEST_SUITE_P(BothTransports, BjblEndToEnd, ::testing::Values("1", "0"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The parameter is a plain char pointer, so it is wrapped to compare
                             // the text and not the address.
                             return QByteArray(info.param) == "1" ? std::string("Signed") : std::string("Browser");
                         });

} // namespace
