// Transfer out and the pending-transfer stop over TLS against the stand-in centre with a SoftHSM card, on
// both transports: the form, the centre's check "转出验证", the ZC files posted as upload type 6 with their
// "转移", the DZCTJ files as type 3 with "待转出停缴", the result boxes and the rows; a refusal with
// per-person texts, "busy", garbage, a time-out and an upload answered "error".

#include "Bunzip2.h"
#include "CodeLists.h"
#include "DirectConnectEndToEnd.h"
#include "DataGrid.h"
#include "ReportFolder.h"
#include "TfRptZC.h"
#include "TfTJCX.h"
#include "TfZC.h"
#include "TfZLGL.h"
#include "TfZLresult.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>

using namespace zkwtest;
using zkw::fake::CannedReply;

namespace {

// The forms ask this after the centre's check has let the target through and before the first
// upload, so a refused check is scripted without it.
const QString kConfirmText = QStringLiteral("直联业务，提交正式受理，您是否确认提交？");

// Uploaded files are compared as GB18030 bytes while the literals here are UTF-8, so expected
// bodies have to pass through this before the comparison.
QByteArray gb(const char* text) { return QStringEncoder("GB18030").encode(QString::fromUtf8(text)); }

// The argument order differs from the struct's: TZHY starts with the name, the parameters with the
// account. The three trailing members stay empty.
TZHY person(const char* account, const char* name, const char* id, const char* pay, const char* zhlx)
{
    return {QString::fromUtf8(name), QString::fromLatin1(account), QString::fromLatin1(id), QString::fromLatin1(pay),
            QString::fromLatin1(zhlx), {}, {}, {}};
}

// Deliberately unsorted: the supplementary account ("20") comes first and the two basic ones
// ("10") run backwards, so an upload in account order proves the sorting. The first and last
// entries share an identity number, one person with two accounts. Tests pick entries by index, so
// keep the order.
const QList<TZHY> kList = {person("209123456780", "张三", "110101199003070011", "300", "20"),
                           person("123456789024", "李四", "110101198512121230", "1440", "10"),
                           person("123456789012", "张三", "110101199003070011", "1440", "10")};

class TransferOutEndToEnd : public DirectConnectEndToEnd {
protected:
    // The base goes first because the code lists are loaded through its dm. ZY is global;
    // resetting it keeps the success flags set by one test out of the next.
    void SetUp() override
    {
        DirectConnectEndToEnd::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        SysInfo.isZCZL = SysInfo.isDZCTJZL = true;
        SysInfo.ZGXXTime = QStringLiteral("20240614");
        ZY = {};
        // Must follow the reset, which would wipe it. The value comes back as "zhytype=2" in the
        // transfer request.
        ZY.zhytype = 2;
    }
    // The form as the picker opens it for either business, the target typed.
    std::unique_ptr<TfZC> open(bool pendingTransfer, const QList<TZHY>& list = kList)
    {
        // The business and the form's settings are globals, set before the form is constructed;
        // the list is attached before FormShow. The two businesses use different property names,
        // so a new caller has to pick the matching one.
        ZY.isDZC = pendingTransfer;
        DBFormInfo = {};
        DBFormInfo.FormCaption = pendingTransfer ? QStringLiteral("待转出停缴") : QStringLiteral("转出");
        DBFormInfo.isZL = true;
        auto f = std::make_unique<TfZC>();
        f->setProperty(pendingTransfer ? "t_DZCTJList" : "t_ZCList", QVariant::fromValue(list));
        f->FormShow();
        if (pendingTransfer) {
            // The index itself is the term: 3 ends up as the last field of the uploaded record and
            // as TJDeadline in the log.
            f->cboTJDeadline->setCurrentIndex(3);
        } else {
            f->Edit1->setText(QStringLiteral("岷安示例贸易"));
            f->Edit2->setText(QStringLiteral("887460555205"));
            f->Edit3->setText(QStringLiteral("202405"));
        }
        return f;
    }
    // The fixture's table holds 123456789012, 123456789024 and 123456789036. The supplementary
    // account of kList is not in it, so it cannot show up here before or after a transfer.
    QStringList staff() { return column(dm->Conn, "select pri_account from tb02_private order by pri_account"); }
    // The staff picker opened for a direct-connect transfer out of several people.
    static std::unique_ptr<TfTJCX> transferPicker()
    {
        DBFormInfo = {};
        DBFormInfo.FormCaption = QStringLiteral("转出");
        DBFormInfo.isZL = true;
        DBFormInfo.Multi = true;
        ZY.isDZC = false;
        auto picker = std::make_unique<TfTJCX>();
        picker->FormShow();
        return picker;
    }
    // The transfer form the picker opened, shown and its target typed; null when it is another.
    static TfZC* typedForm(QDialog* d)
    {
        // EXPECT is used because gtest's ASSERT macros need a function returning void; the null
        // result lets the caller reject the dialog instead. FormShow is called by hand before
        // typing, as in open().
        auto* f = qobject_cast<TfZC*>(d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        f->FormShow();
        f->Edit1->setText(QStringLiteral("岷安示例贸易"));
        f->Edit2->setText(QStringLiteral("887460555205"));
        f->Edit3->setText(QStringLiteral("202405"));
        return f;
    }
};

} // namespace

// Every TEST_P below runs twice, once for each of "1" and "0", with TransportName supplying the
// test name's suffix.
INSTANTIATE_TEST_SUITE_P(Transports, TransferOutEndToEnd, ::testing::Values("1", "0"), TransportName);

TEST_P(TransferOutEndToEnd, CheckTwoFilesTheirTransfersAndResults)
{
    // "2" lets both files go. Replies queued for the same servlet are used in order, so the first
    // upload and transfer answers belong to the basic file and the second pair to the
    // supplementary one.
    centre->script(servlet("ConfirmServlet"), QByteArray("2"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_ZC_1.bz2\n"));
    centre->script(servlet("ZHYNewServlet"), answer("0;T20240615001"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_ZC_2.bz2\n"));
    centre->script(servlet("ZHYNewServlet"), answer("0;T20240615002"));
    auto f = open(false);
    ScriptedUi ui;
    ui.expectMessage(kConfirmText, IDYES);
    // One box for each accepted file: "1" is the success flag, "F05" the business code also stored
    // in the log.
    ui.expectModal(resultBox("1", "F05")).expectModal(resultBox("1", "F05"));
    f->btnSubmit->click();

    // Strictly alternating: the supplementary file is not uploaded until the basic file's transfer
    // has been answered. ASSERT, because the indexes used below need all five requests.
    ASSERT_EQ(paths(), QStringList({servlet("ConfirmServlet"), servlet("UploadNewServlet"), servlet("ZHYNewServlet"),
                                    servlet("UploadNewServlet"), servlet("ZHYNewServlet")}));
    // The name travels percent-encoded as UTF-8, unlike the file bodies: the first character
    // becomes %E5%B2%B7.
    EXPECT_TRUE(keys(0).contains("unit_code=887460555205&unit_name=%E5%B2%B7%E5%AE%89%E7%A4%BA%E4%BE%8B%E8%B4%B8%E6%98%93"))
        << keys(0).toStdString();
    EXPECT_EQ(QString::fromLatin1(upload(1).query), "accountType=1&code=887460931205&num=2&cardid=ENT887460931205&type=6");
    // The header holds the unit's account, the fund type and the number of people; the records
    // follow, numbered from 1 in account order. Each field, the last included, ends with "<>".
    EXPECT_EQ(bunzip2(upload(1).body), gb("887460931205<>1<>2<>\r\n"
                                          "1<>123456789012<>01<>110101199003070011<>张三<>1440<>01A<>\r\n"
                                          "2<>123456789024<>01<>110101198512121230<>李四<>1440<>01A<>\r\n"));
    // The units go out as nine-digit cores: 887460931205 without its closing 205 is 887460931. The
    // file name is the one the upload answered, without its line break.
    EXPECT_EQ(keys(2), "accountType=1&out=887460931&in=887460555&num=2&filename=887460931205_ZC_1.bz2&zhytype=2");
    EXPECT_EQ(QString::fromLatin1(upload(3).query), "accountType=2&code=887460931205&num=1&cardid=ENT887460931205&type=6");
    // The supplementary twin of a unit account is 209 followed by the core plus one: 887460931205
    // gives 209887460932. The query of this upload still carries the basic account as its code.
    EXPECT_EQ(bunzip2(upload(3).body), gb("209887460932<>2<>1<>\r\n"
                                          "1<>209123456780<>01<>110101199003070011<>张三<>300<>01A<>\r\n"));
    EXPECT_EQ(keys(4), "accountType=2&out=887460932&in=887460556&num=1&filename=887460931205_ZC_2.bz2&zhytype=2");
    // The centre's number belongs to a file, not a person, so the two basic rows share the first
    // and the supplementary row has the second.
    EXPECT_EQ(zlRows(), (QStringList{"T20240615001 1 ", "T20240615001 1 ", "T20240615002 1 "}));
    // Each row stores the full target account of its own fund, although the form was given the
    // basic one alone: 887460555205 becomes 209887460556 for the last row.
    EXPECT_EQ(column(dm->Conn, "select out_unit_code from RPT_ZY order by rowid"),
              (QStringList{"887460555205", "887460555205", "209887460556"}));
    EXPECT_EQ(staff(), QStringList{"123456789036"});
    EXPECT_TRUE(ZY.ZCSucceed);

    // A second submission from the same opening is refused; nothing goes out.
    centre->clearRequests();
    ui.expectMessage(QStringLiteral("转出业务已操作成功，请勿重复提交！"));
    f->btnSubmit->click();
    EXPECT_TRUE(centre->requests().isEmpty());
}

// The centre's answers to "转出验证": 0 and 1 stop with their texts, 4 sends the basic file only.
TEST_P(TransferOutEndToEnd, AnswersOfTheCheck)
{
    // Neither an upload reply nor the confirmation question is scripted: after these answers the
    // path list must end at the check.
    const struct {
        const char* answer;
        const char* text;
    } refusals[] = {{"0", "转入单位错误，请核对"}, {"1", "请与职工核实转入单位信息或拨打12329核对"}};
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.answer);
        centre->clearRequests();
        centre->script(servlet("ConfirmServlet"), QByteArray(c.answer));
        auto f = open(false);
        ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(c.text));
        f->btnSubmit->click();
        EXPECT_EQ(paths(), QStringList{servlet("ConfirmServlet")});
    }
    centre->clearRequests();
    // With "4" the two basic people are sent as usual. The message about the supplementary account
    // comes after their result box, not before the question.
    centre->script(servlet("ConfirmServlet"), QByteArray("4"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_ZC_1.bz2\n"));
    centre->script(servlet("ZHYNewServlet"), answer("0;T20240615001"));
    auto f = open(false);
    ScriptedUi ui;
    ui.expectMessage(kConfirmText, IDYES);
    ui.expectModal(resultBox("1", "F05"));
    ui.expectMessage(QStringLiteral("补充账户无法转出，转出单位没有补充账户！"));
    f->btnSubmit->click();
    EXPECT_EQ(paths(), QStringList({servlet("ConfirmServlet"), servlet("UploadNewServlet"), servlet("ZHYNewServlet")}));
    EXPECT_EQ(zlRows().size(), 2);
    // Both basic accounts have left. This says nothing about the supplementary one, which the
    // fixture does not store.
    EXPECT_EQ(staff(), QStringList{"123456789036"});
}

TEST_P(TransferOutEndToEnd, PendingTransferStopGoesAsTypeThree)
{
    // This business has no target, so no check is scripted, and its second step goes to
    // UploadServlet instead of ZHYNewServlet.
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_DZCTJ_1.bz2\n"));
    centre->script(servlet("UploadServlet"), answer("0;T20240615001"));
    auto f = open(true, {kList[2]});
    ScriptedUi ui;
    ui.expectMessage(kConfirmText, IDYES);
    ui.expectModal(resultBox("1", "A21"));
    f->btnSubmit->click();
    ASSERT_EQ(paths(), QStringList({servlet("UploadNewServlet"), servlet("UploadServlet")}));
    EXPECT_EQ(QString::fromLatin1(upload(0).query), "accountType=1&code=887460931205&num=1&cardid=ENT887460931205&type=3");
    // The header has the same form as a transfer's, but the record is much wider and mostly empty.
    // The count of empty fields matters, since a missing "<>" would shift the deposit and the
    // closing term.
    EXPECT_EQ(bunzip2(upload(0).body),
              gb("887460931205<>1<>1<>\r\n"
                 "1<>1<><>123456789012<><><><><><>1440<><><><><><><><><><><><><><>9906<>3<>\r\n"));
    // Type 3 is repeated in the second request, while the "out" and "in" cores of a transfer are
    // absent.
    EXPECT_EQ(keys(1), "accountType=1&num=1&filename=887460931205_DZCTJ_1.bz2&type=3");
    EXPECT_EQ(zlRows(), QStringList{"T20240615001 1 "});
    EXPECT_EQ(column(dm->Conn, "select ywlx || ' ' || TJDeadline from ZLOperSerial"), QStringList{"A21 3"});
    EXPECT_TRUE(ZY.DZCTJSucceed);
    ui.expectMessage(QStringLiteral("待转出停缴业务已操作成功，请勿重复提交！"));
    f->btnSubmit->click();
    // The requests were not cleared after the first submission, so two means that the repeated
    // click added none.
    EXPECT_EQ(centre->requests().size(), 2);
}

// Each failure of the upload or of "转移": its message; "0" rows and the result box only for the centre's
// refusal; never a second request; the accounts stay.
TEST_P(TransferOutEndToEnd, FailuresOfTheUploadAndOfTheTransfer)
{
    // The per-person texts end with the account they concern, which is how each row gets its own.
    // The expected rows are in account order although the list below is handed over reversed.
    const auto cases = UploadFailures(answer("1;T9;转移失败;|账户冻结123456789012|单位有欠缴123456789024"),
                                      {"T9 0 账户冻结123456789012", "T9 0 单位有欠缴123456789024"});
    stallAtOnce();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The database outlives a loop step, so rows from a refusal would otherwise be counted in
        // the next case.
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial"));
        centre->clearRequests();
        centre->script(servlet("ConfirmServlet"), QByteArray("2"));
        centre->script(servlet("UploadNewServlet"), c.post);
        // A case without an operation reply has already failed at the upload. The transfer must
        // then not be requested, which makes two requests instead of three.
        if (c.operation)
            centre->script(servlet("ZHYNewServlet"), *c.operation);
        auto f = open(false, {kList[1], kList[2]});
        ScriptedUi ui;
        ui.expectMessage(kConfirmText, IDYES);
        if (!c.message.isEmpty())
            ui.expectMessage(c.message);
        else if (c.rows.isEmpty())
            ui.expectMessage({});
        if (!c.rows.isEmpty())
            ui.expectModal(resultBox("0", "F05"));
        f->btnSubmit->click();
        // The check and the upload make two; the transfer, where reached, is the third. A retry
        // would show up as a higher count.
        EXPECT_EQ(centre->requests().size(), c.operation ? 3 : 2);
        EXPECT_EQ(zlRows(), c.rows);
        EXPECT_EQ(column(dm->Conn, "select count(*) from RPT_BG"), QStringList{"0"});
        EXPECT_EQ(staff().size(), 3);
        EXPECT_FALSE(ZY.ZCSucceed);
    }
}

// The whole road: the picker's list handed to the form, the centre, the result box's "回执单", the log's
// "转移通知书" and the notice printed from the dialog it opens.
TEST_P(TransferOutEndToEnd, FromThePickerToThePrintedNotice)
{
    SysInfo.DateTime = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    if (SysInfo.RptPath.isEmpty())
        SysInfo.RptPath = SysInfo.AppPath + QStringLiteral("Reports/");
    FillReportFolder(SysInfo.RptPath);
    centre->script(servlet("ConfirmServlet"), QByteArray("2"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_ZC_1.bz2\n"));
    centre->script(servlet("ZHYNewServlet"), answer("0;T20240615001"));
    const std::unique_ptr<TfTJCX> shown = transferPicker();
    TfTJCX& picker = *shown;
    zkw::db::Query& q = DM->aqZGZH;
    // The row is looked up by account so that the test does not depend on the order in which the
    // query returns the staff.
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.value(r, QStringLiteral("pri_account")).toString() == QLatin1String("123456789012"))
            q.selectRows(r, r);
    picker.BitBtn4->click();
    ASSERT_EQ(picker.listRows().size(), 1);

    ScriptedUi ui;
    // The dialogs nest: the question and the result box appear while this handler's submit click
    // is still running, and all of it happens inside the BitBtn5 click at the end. The
    // expectations are therefore queued in order of appearance.
    ui.expectModal([](QDialog* d) {
        TfZC* f = typedForm(d);
        if (!f)
            return int(QDialog::Rejected);
        EXPECT_EQ(f->windowTitle(), "转出（直联业务）");
        f->btnSubmit->click();
        return int(QDialog::Accepted);
    });
    ui.expectMessage(kConfirmText, IDYES);
    // The receipt button is pressed from inside the box and leads to the log, which the next
    // handler receives.
    ui.expectModal([](QDialog* d) {
        auto* box = qobject_cast<TfZLresult*>(d);
        EXPECT_NE(box, nullptr);
        if (box)
            box->btnReceipt->click();
        return 0;
    });
    ui.expectModal([](QDialog* d) {
        auto* log = qobject_cast<TfZLGL*>(d);
        EXPECT_NE(log, nullptr);
        if (!log)
            return 0;
        // Activation is called by hand before the records are counted. One person was sent, so one
        // record is expected, and the notice button acts on the record made current here.
        log->FormActivate();
        EXPECT_EQ(DM->aqZL.recordCount(), 1);
        DM->aqZL.setRecNo(1);
        log->btnZYTZS->click();
        return 0;
    });
    ui.expectModal([](QDialog* d) {
        auto* dialog = qobject_cast<TfRptZC*>(d);
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_EQ(dialog->windowTitle(), "转出报表");
            dialog->btnTZD->click();
        }
        return 0;
    });
    ui.expectMessage(kCutNotice).expectReport(QStringLiteral("岷安市公积金转移通知书.xml"));
    picker.BitBtn5->click();
    // Checked after the whole chain has returned. CAccount is the full basic account because no
    // supplementary file was sent.
    EXPECT_EQ(ZY.Names, "张三");
    EXPECT_EQ(ZY.CAccount, "887460555205");
    EXPECT_TRUE(picker.listRows().isEmpty());
}

// The basic file accepted, the supplementary one refused: the box names both funds, the picker keeps only
// the refused person, and the form opened again sends that person alone; no account is transferred twice.
TEST_P(TransferOutEndToEnd, AnAcceptedFileLeavesThePickerARefusedOneStays)
{
    const std::unique_ptr<TfTJCX> shown = transferPicker();
    TfTJCX& picker = *shown;
    // The cells follow the picker's column order. The account must stay the fourth cell, since it
    // is read back through kPkAccount below.
    const auto row = [](const char* type, const char* account, const char* deposit) {
        return QStringList{QStringLiteral("1"), QString::fromUtf8(type), QString(), QString::fromLatin1(account),
                           QStringLiteral("张三"), QStringLiteral("110101199003070011"), QString(), QString(),
                           QString::fromLatin1(deposit)};
    };
    // The rows are set directly instead of being picked, because the supplementary account is not
    // in the fixture's staff table.
    picker.setListRows({row("基本公积金", "123456789012", "1440"), row("补充公积金", "209123456780", "300")});
    const auto submitted = [](QDialog* d) {
        TfZC* f = typedForm(d);
        if (!f)
            return int(QDialog::Rejected);
        f->btnSubmit->click();
        return int(QDialog::Accepted);
    };
    centre->script(servlet("ConfirmServlet"), QByteArray("2"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_ZC_1.bz2\n"));
    centre->script(servlet("ZHYNewServlet"), answer("0;T20240615001"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_ZC_2.bz2\n"));
    // The leading "1" marks a refusal where "0" marks acceptance; the text after the bar ends with
    // the account it belongs to.
    centre->script(servlet("ZHYNewServlet"), answer("1;T20240615002;转移失败;|账户冻结209123456780"));
    {
        ScriptedUi ui;
        ui.expectModal(submitted);
        ui.expectMessage(kConfirmText, IDYES);
        // The refusal of the second file does not undo the first: its box says "1" and the next
        // "0". The combined message comes after both.
        ui.expectModal(resultBox("1", "F05")).expectModal(resultBox("0", "F05"));
        ui.expectMessage(QStringLiteral("基本公积金已受理，补充公积金未受理。已受理的人员已从列表中移除，其余人员仍在列表中。"));
        picker.BitBtn5->click();
    }
    ASSERT_EQ(picker.listRows().size(), 1);
    EXPECT_EQ(picker.listRows()[0].value(kPkAccount), "209123456780");

    centre->clearRequests();
    centre->script(servlet("ConfirmServlet"), QByteArray("2"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_ZC_2.bz2\n"));
    // The second round repeats the check, then goes straight to the supplementary file, as no
    // basic person is left in the picker.
    centre->script(servlet("ZHYNewServlet"), answer("0;T20240615003"));
    {
        ScriptedUi ui;
        ui.expectModal(submitted);
        ui.expectMessage(kConfirmText, IDYES);
        ui.expectModal(resultBox("1", "F05"));
        picker.BitBtn5->click();
    }
    EXPECT_TRUE(picker.listRows().isEmpty());
    ASSERT_EQ(paths(), QStringList({servlet("ConfirmServlet"), servlet("UploadNewServlet"), servlet("ZHYNewServlet")}));
    EXPECT_TRUE(upload(1).query.startsWith("accountType=2&")) << upload(1).query.toStdString();
    // The refused attempt also left a row for 209123456780, but with result 0. Filtering on 1
    // counts accepted transfers, and a resent basic account would show as 2.
    EXPECT_EQ(column(dm->Conn, "select pri_account || ' ' || count(*) from ZLOperSerial where result = '1' "
                               "group by pri_account order by pri_account"),
              (QStringList{"123456789012 1", "209123456780 1"}));
}
