// The direct-connect sealing over TLS against the stand-in centre with a SoftHSM card, on both transports:
// the picker's "存入列表" with the real-name check and the dialog, "处理" with the FC files posted as upload
// type 6 and their "封存" ("/FCYQServlet" for a deferred unit), the text message after the rows, the
// result boxes; a refusal with per-person texts, "busy", garbage, a time-out and an upload answered "error".

#include "Bunzip2.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DateRules.h"
#include "DirectConnectEndToEnd.h"
#include "DirectSealing.h"
#include "Edits.h"
#include "TfTJCX.h"
#include "TfZLFCBL.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>

using namespace zkwtest;
using zkw::fake::CannedReply;

namespace {

// The months hang together: in June 2024 they are 202406, 202403 for the last month paid and
// 202404 for the sealing month, which is the month after the last one paid. They are worked out
// once at program start, so the expectations agree with each other throughout a run.
const QString kMonth = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
const QString kUnitMonth = YmSubMonths(kMonth, 3);
const QString kFCNY = YmAddMonths(kUnitMonth, 1);
const QString kQuestion = QStringLiteral("将下方列表中的人员全部封存，确定吗？");

// The uploaded file is compared byte by byte, so the expected text needs the same encoding as the
// file.
QByteArray gb(const QString& text) { return QStringEncoder("GB18030").encode(text); }

class SealingEndToEnd : public DirectConnectEndToEnd {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the lines below already use its database.
        DirectConnectEndToEnd::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        SysInfo.isFCZL = true;
        SysInfo.isYQHJSQ = false;
        // Unit and persons get the same last paid month, from which the sealing month kFCNY
        // follows. The amount 1440 comes back in the uploaded file.
        dm->Conn.exec(QStringLiteral("update tb07_unit set last_pay_month = ?"), {kUnitMonth});
        dm->Conn.exec(QStringLiteral("update tb02_private set last_pay_month = ?, month_pay = 1440"), {kUnitMonth});
        dm->Conn.exec(QStringLiteral("update tb01_private_basic set sex = '1'"));
        DBFormInfo = {};
        DBFormInfo.FormCaption = QStringLiteral("封  存");
        DBFormInfo.isZL = true;
    }
    void TearDown() override
    {
        // The picker goes before the base fixture is taken down, while the queries and connection
        // it works with still exist.
        picker.reset();
        DirectConnectEndToEnd::TearDown();
    }
    // The dialog as the user fills it: the ID again and a leaving date in the unit's month.
    static std::function<int(QDialog*)> dialog()
    {
        return [](QDialog* d) {
            auto* f = qobject_cast<TfZLFCBL*>(d);
            EXPECT_NE(f, nullptr);
            // A function with a return value cannot use ASSERT, so a wrong dialog is recorded by
            // the EXPECT above and left here before the null pointer is used.
            if (!f)
                return int(QDialog::Rejected);
            // The callback replaces the modal loop, so the show handler is called by hand before
            // any field is filled.
            f->FormShow();
            f->Edit2->setText(kId1);
            f->DateTimePicker2Click();
            f->DateTimePicker2->setDate(QDate::fromString(kUnitMonth + QStringLiteral("20"), QStringLiteral("yyyyMMdd")));
            f->Button1->click();
            return f->result();
        };
    }
    // The picker open on 张三's basic account, him entered.
    void enter(const QString& notice = {})
    {
        picker = std::make_unique<TfTJCX>();
        picker->FormShow();
        zkw::db::Query& q = DM->aqZGZH;
        // Puts the cursor on the basic account, from which the picker takes the person. Rows count
        // from 0 here and from 1 in setRecNo().
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.value(r, QStringLiteral("pri_account")).toString() == QLatin1String("123456789012"))
                q.setRecNo(r + 1);
        // This script ends with the helper, so a test sets up its own for the boxes that "处理"
        // brings.
        ScriptedUi ui;
        // The notice comes before the dialog; with an empty text no message is expected.
        if (!notice.isEmpty())
            ui.expectMessage(notice);
        ui.expectModal(dialog());
        picker->BitBtn4->click();
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on.
        ASSERT_EQ(picker->listRows().size(), 1);
    }

    std::unique_ptr<TfTJCX> picker;
};

} // namespace

// Each test runs twice, once for either transport, and has to give the same requests and rows both
// times.
INSTANTIATE_TEST_SUITE_P(Transports, SealingEndToEnd, ::testing::Values("1", "0"), TransportName);

TEST_P(SealingEndToEnd, EntryUploadSealingAndText)
{
    // The number after the semicolon is the mobile. It travels from this reply into column 5 of
    // the list, then into the text message request and the RPT_FC row.
    centre->script(servlet("CheckVerifyServlet"), answer("0;13800000000"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_FC_1.bz2\n"));
    centre->script(servlet("FCServlet"), answer("0;T20240615001"));
    centre->script(servlet("MobileMsgServlet"), answer("0;0"));
    enter();
    // The check is sent when the person is entered, so it is request 0 and the upload that follows
    // is request 1.
    EXPECT_EQ(keys(0), "priaccount=123456789012");
    EXPECT_EQ(picker->listRows().value(0).value(5), "13800000000");
    ScriptedUi ui;
    ui.expectMessage(kQuestion, IDOK);
    ui.expectModal(resultBox("1", "A0T"));
    picker->BitBtn5->click();

    ASSERT_EQ(paths(), QStringList({servlet("CheckVerifyServlet"), servlet("UploadNewServlet"), servlet("FCServlet"),
                                    servlet("MobileMsgServlet")}));
    // The accountType is 1 for the basic fund, and num counts the persons in the file.
    EXPECT_EQ(QString::fromLatin1(upload(1).query), "accountType=1&code=887460931205&num=1&cardid=ENT887460931205&type=6");
    EXPECT_EQ(bunzip2(upload(1).body),
              gb(QStringLiteral("887460931205<>1<>1<>\r\n1<>123456789012<>11<>110101199003070011<>张三<>1440<>01A<>\r\n")));
    // The sealing request names the file as the upload reply did, without the line break at its
    // end. The out value is the first nine digits of the unit's account 887460931205, and fcreason
    // repeats the 11 found in the file.
    EXPECT_EQ(keys(2), "acct_type=1&out=887460931&in=604172953&num=1&filename=887460931205_FC_1.bz2&fcreason=11&fcdate=" +
                           kFCNY.toLatin1());
    EXPECT_EQ(keys(3), "opcode=send_private_fc_msg&mobile=13800000000&yzm=&content=123456789012");
    EXPECT_EQ(zlRows(), QStringList{"T20240615001 1 "});
    EXPECT_EQ(column(dm->Conn, "select pri_account || ' ' || mobile || ' ' || fcny from RPT_FC"),
              QStringList{"123456789012 13800000000 " + kFCNY});
    EXPECT_TRUE(picker->listRows().isEmpty());
    // The grid asked again: the sealed account is gone from it.
    QStringList shown;
    for (int r = 0; r < DM->aqZGZH.recordCount(); ++r)
        shown << DM->aqZGZH.value(r, QStringLiteral("pri_account")).toString();
    EXPECT_EQ(shown, QStringList{"123456789024"});
}

// A deferred unit seals through "/FCYQServlet"; no mobile known: no text message.
TEST_P(SealingEndToEnd, DeferredUnit)
{
    // Has to be set before enter(), because the notice for a deferred unit already appears on
    // entry.
    SysInfo.isYQHJSQ = true;
    centre->script(servlet("CheckVerifyServlet"), answer("1;"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_FC_1.bz2\n"));
    centre->script(servlet("FCYQServlet"), answer("0;T20240615009"));
    const QString notice = QStringLiteral("贵单位已办理住房公积金缓缴，请确认该职工公积金缴存情况。如存在欠缴少缴等情况的，"
                                          "请先为该职工办理补缴，待补缴金额到账后，再为其办理个人账户封存。");
    enter(notice);
    ScriptedUi ui;
    // The same notice comes a second time, after the question and before anything is uploaded.
    ui.expectMessage(kQuestion, IDOK).expectMessage(notice);
    ui.expectModal(resultBox("1", "A0T"));
    picker->BitBtn5->click();
    EXPECT_EQ(paths(), QStringList({servlet("CheckVerifyServlet"), servlet("UploadNewServlet"), servlet("FCYQServlet")}));
    EXPECT_EQ(zlRows(), QStringList{"T20240615009 1 "});
}

// Each failure of the upload or of "封存": its message where the transport shows one, a "0" row and the
// result box; the list kept; never a second request.
TEST_P(SealingEndToEnd, FailuresOfTheUploadAndOfTheSealing)
{
    // The second argument is the row expected for a refusal: trace number, result 0 and the text
    // for this person, not the general text before it. The third is the row when no trace number
    // came back, with both outer fields empty.
    const auto cases = UploadFailures(answer("1;T9;封存失败;|账户冻结123456789012"), {"T9 0 账户冻结123456789012"}, {" 0 "});
    stallAtOnce();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Rows and requests of the previous case are removed, so that the checks below see this
        // case alone.
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial"));
        centre->clearRequests();
        centre->script(servlet("CheckVerifyServlet"), answer("1;"));
        centre->script(servlet("UploadNewServlet"), c.post);
        // Without an operation reply the upload itself fails and the sealing must not be asked
        // for.
        if (c.operation)
            centre->script(servlet("FCServlet"), *c.operation);
        enter();
        ScriptedUi ui;
        ui.expectMessage(kQuestion, IDOK);
        if (!c.message.isEmpty())
            ui.expectMessage(c.message);
        else if (QByteArray(c.label) == "page")
            ui.expectMessage({});
        ui.expectModal(resultBox("0", "A0T"));
        picker->BitBtn5->click();
        // The check on entry and the upload make two requests, and the sealing is the third. A
        // repeated request would raise the count.
        EXPECT_EQ(centre->requests().size(), c.operation ? 3 : 2);
        EXPECT_EQ(zlRows(), c.rows);
        EXPECT_EQ(column(dm->Conn, "select count(*) from RPT_FC"), QStringList{"0"});
        EXPECT_EQ(picker->listRows().size(), 1);
    }
}

// The basic file accepted, the supplementary one refused: the box names both funds, only the refused
// person stays in the list, and the next "处理" seals that person alone; nobody is sealed twice.
TEST_P(SealingEndToEnd, AnAcceptedFileLeavesTheListARefusedOneStays)
{
    // A second account of the same person in fund 20, tied to the basic one through pri_account1.
    // SetUp has already run its updates, so the month and amount are given here.
    dm->Conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, last_pay_month, "
                                 "month_pay) values ('20', '209123456780', '123456789012', '张三', '010', ?, 300)"),
                  {kUnitMonth});
    picker = std::make_unique<TfTJCX>();
    picker->FormShow();
    // The entries are built by hand and bypass enter(), so no check request is sent and none is
    // scripted.
    TFC_One one;
    one.sZHLX = QStringLiteral("10");
    one.sName = QStringLiteral("张三");
    one.sAcct = QStringLiteral("123456789012");
    one.sIDNo = kId1;
    one.sReason = QStringLiteral("11");
    one.sLastPayMonth = kUnitMonth;
    one.sFCNY = kFCNY;
    one.sRetireDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    one.sYJCE = QStringLiteral("1440");
    one.sSex = QStringLiteral("男");
    // The copy keeps person, reason and months; only fund, account and amount differ.
    TFC_One twin = one;
    twin.sZHLX = QStringLiteral("20");
    twin.sAcct = QStringLiteral("209123456780");
    twin.sYJCE = QStringLiteral("300");
    picker->setListRows({SealingListRow(1, one), SealingListRow(2, twin)});
    // Replies for the same path are used up in the order they were scripted: the first pair
    // answers the basic file, the second the supplementary one.
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_FC_1.bz2\n"));
    centre->script(servlet("FCServlet"), answer("0;T20240615001"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_FC_2.bz2\n"));
    centre->script(servlet("FCServlet"), answer("1;T20240615002;封存失败;|账户冻结209123456780"));
    {
        // The inner block ends this script before the second click gets its own.
        ScriptedUi ui;
        ui.expectMessage(kQuestion, IDOK);
        ui.expectModal(resultBox("1", "A0T")).expectModal(resultBox("0", "A0T"));
        ui.expectMessage(QStringLiteral("基本公积金已受理，补充公积金未受理。已受理的人员已从列表中移除，其余人员仍在列表中。"));
        picker->BitBtn5->click();
    }
    ASSERT_EQ(picker->listRows().size(), 1);
    EXPECT_EQ(picker->listRows()[0].value(2), "209123456780");
    // The remaining entry was number 2 and is renumbered to 1.
    EXPECT_EQ(picker->listRows()[0].value(0), "1");

    // From here on the requests count from 0 again, so paths() and upload(0) describe the second
    // click only.
    centre->clearRequests();
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_FC_2.bz2\n"));
    centre->script(servlet("FCServlet"), answer("0;T20240615003"));
    {
        ScriptedUi ui;
        ui.expectMessage(kQuestion, IDOK);
        ui.expectModal(resultBox("1", "A0T"));
        picker->BitBtn5->click();
    }
    EXPECT_TRUE(picker->listRows().isEmpty());
    ASSERT_EQ(paths(), QStringList({servlet("UploadNewServlet"), servlet("FCServlet")}));
    // Type 2 is the supplementary fund; the accepted basic file is not sent again.
    EXPECT_TRUE(upload(0).query.startsWith("accountType=2&")) << upload(0).query.toStdString();
    // Only accepted rows are counted, so the earlier refusal with result 0 stays out. One per
    // account shows that neither was sealed twice.
    EXPECT_EQ(column(dm->Conn, "select pri_account || ' ' || count(*) from ZLOperSerial where result = '1' "
                               "group by pri_account order by pri_account"),
              (QStringList{"123456789012 1", "209123456780 1"}));
}
