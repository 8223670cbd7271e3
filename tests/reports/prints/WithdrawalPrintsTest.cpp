// The withdrawal application and certificate as their previews would show them.

#include "PrintsFixture.h"
#include "TextUtils.h"
#include "WithdrawalPrints.h"

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// Each test fills the shared TQ record, queues on a PreviewUi the messages and reports it expects,
// calls a print function and then reads what the preview recorded: the variables handed to the
// form and the pages drawn from it. The queue has to be filled before the call, because the
// dialogs are answered while the print function is still running. The flag isZkw decides between
// the basic and the supplementary wording, account boxes and pictures. Pictures are files under
// SysInfo.RptPath, so some tests move or delete them there. The last test needs none of this and
// reads the proof texts directly by reason code.
const QString kApplication = QStringLiteral("岷安市公积金提取申请书.xml");
const QString kCertificate = QStringLiteral("岷安市住房公积金提取证明.xml");
const QDate kDay(2024, 3, 15);

class WithdrawalPrints : public PrintsFixture {
protected:
    // JE, isMoney and zAccount are not set here; a test whose result depends on them has to set
    // them itself.
    void SetUp() override
    {
        PrintsFixture::SetUp();
        TQ.Name = "张三";
        TQ.Account = "100000001205";
        TQ.CardId = "110105194912310021";
        // Differs from CardId only in its last digits, so a form that swapped the two IDs would
        // fail on sIDNo and sCltIDNo.
        TQ.WT_ID = "110105194912310048";
        TQ.Course = "(41)购买自住住房";
        TQ.isZkw = true;
    }
};

} // namespace

TEST_F(WithdrawalPrints, ApplicationPrintsTheAmountTheWayAndTheReason)
{
    // An amount of 0 means the whole balance and prints the same phrase in both places. Otherwise
    // the figures get two decimals, 1234.5 giving 1234.50, and the words end in 整 only when
    // nothing follows the yuan, as for 1500.
    struct Case {
        const char* amount;
        bool cash;
        const char* figures;
        const char* words;
    } cases[] = {
        {"0", true, "全额提取", "全额提取"},
        {"1500", false, "1500.00", "壹仟伍佰圆整"},
        {"1234.5", true, "1234.50", "壹仟贰佰叁拾肆圆伍角"},
    };
    for (const Case& c : cases) {
        TQ.JE = c.amount;
        TQ.isMoney = c.cash;
        // Set for the cash cases too, which shows that isMoney and not an empty account keeps
        // AccountIn off the form.
        TQ.zAccount = "6227000012345678";
        PreviewUi ui;
        ui.expectReport(kApplication);
        PrintWithdrawalApplication(kDay);
        ASSERT_EQ(ui.reports().size(), 1);
        const QVariantMap v = ui.reports()[0].variables;
        EXPECT_EQ(v.value("sSumInArabic").toString(), c.figures) << c.amount;
        EXPECT_EQ(v.value("sSumInChs").toString(), c.words) << c.amount;
        EXPECT_EQ(v.value("isCash").toString(), c.cash ? "1" : "0");
        EXPECT_EQ(v.value("isVirement").toString(), c.cash ? "0" : "1");
        // A missing variable also reads as an empty string, so contains() is what tells "not
        // passed" from "passed empty".
        EXPECT_EQ(v.contains("AccountIn"), !c.cash);
        EXPECT_EQ(v.value("AccountIn").toString(), c.cash ? "" : "6227000012345678");
        EXPECT_EQ(v.value("Chk41").toString(), "1");
        // A reason that was not chosen gets no variable at all, not a "0" as isCash and isVirement
        // do.
        EXPECT_FALSE(v.contains("Chk40"));
        EXPECT_EQ(v.value("sDate").toDate(), kDay);
        EXPECT_EQ(v.value("EmpName").toString(), "张三");
        EXPECT_EQ(v.value("EmpAccount").toString(), "100000001205");
        EXPECT_EQ(v.value("sIDNo").toString(), "110105194912310021");
        EXPECT_EQ(v.value("sCltIDNo").toString(), "110105194912310048");
        EXPECT_EQ(v.value("sTitle").toString(), "岷安市公积金提取申请书");
        // This wording differs by one character from the one expected below when Course itself is
        // reason 20, so the two cannot share a constant.
        EXPECT_EQ(v.value("sReason20").toString(), "户口至出本市");
        // An assertion, because the next lines index into docs and would run past its end if no
        // page had been drawn.
        ASSERT_EQ(ui.docs.size(), 1);
        EXPECT_TRUE(ui.docs[0].pages[0].find("Picture1"));
        EXPECT_FALSE(ui.docs[0].pages[0].find("Picture2"));
    }
}

TEST_F(WithdrawalPrints, SupplementaryApplicationHasItsTitleAndMarkAndPrintsWithoutTheMark)
{
    TQ.isZkw = false;
    TQ.JE = "0";
    TQ.Course = "(20)户口迁出本市";
    PreviewUi ui;
    ui.expectReport(kApplication);
    PrintWithdrawalApplication(kDay);
    ASSERT_EQ(ui.reports().size(), 1);
    EXPECT_EQ(ui.reports()[0].variables.value("sTitle").toString(), "岷安市补充住房公积金提取申请书");
    EXPECT_EQ(ui.reports()[0].variables.value("sReason20").toString(), "户口迁出本市");
    EXPECT_EQ(ui.reports()[0].variables.value("Chk20").toString(), "1");
    EXPECT_TRUE(ui.docs[0].pages[0].find("Picture2"));

    // Picture2 is optional: without its file the user gets an error message, and the form is still
    // printed without the mark.
    ASSERT_TRUE(QFile::remove(SysInfo.RptPath + "补.bmp"));
    ui.expectMessage(PictureMessage("补.bmp"), IDOK, MsgIcon::Error).expectReport(kApplication);
    PrintWithdrawalApplication(kDay);
    // The same PreviewUi serves both prints and keeps adding to its lists, hence two reports and
    // index 1 for the second document.
    ASSERT_EQ(ui.reports().size(), 2);
    EXPECT_FALSE(ui.docs[1].pages[0].find("Picture2"));
}

TEST_F(WithdrawalPrints, RequiredPicturesStopTheirForm)
{
    struct Case {
        const char* picture;
        void (*print)(const QDate&);
    } cases[] = {{"Money.bmp", PrintWithdrawalApplication}, {"hand.bmp", PrintWithdrawalCertificate}};
    for (const Case& c : cases) {
        const QString file = QString::fromUtf8(c.picture);
        // The file is put back at the end of the round. Besides restoring the shared folder, this
        // frees the name away.bmp, since QFile::rename refuses a target that exists.
        ASSERT_TRUE(QFile::rename(SysInfo.RptPath + file, SysInfo.RptPath + "away.bmp"));
        PreviewUi ui;
        ui.expectMessage(PictureMessage(file), IDOK, MsgIcon::Error);
        c.print(kDay);
        EXPECT_TRUE(ui.reports().isEmpty()) << c.picture;
        // Stopping halfway must not leave the form loaded in the shared report object, where the
        // next print would meet it.
        EXPECT_FALSE(RMReport1().isLoaded());
        ASSERT_TRUE(QFile::rename(SysInfo.RptPath + "away.bmp", SysInfo.RptPath + file));
    }
}

TEST_F(WithdrawalPrints, CertificateListsTheProofsOfTheReasonAfterTheCutNotice)
{
    // One unit code per fund, so sCmpAcco shows which row was read: zhlx 10 for the basic fund, 20
    // for the supplementary one.
    exec("insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('10', '123456789205', '202402')");
    exec("insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('20', '209123456780', '202402')");
    struct Case {
        const char* course;
        bool basic;
        QStringList paragraphs; // sStuff split at carriage returns
    } cases[] = {
        {"(91)其他", true,
         {"二、提取原因证明材料", "", "● 动拆迁安置产权住房 ",
          "   房屋动拆迁安置协议书、房地产权证、安置住房超安置费用部分的发票或收据、提取人与产权人的关系证明；",
          "● 购买拍卖产权房 ", "   房屋拍卖确认书、房地产权证、购买拍卖房的发票或收据、提取人与产权人的关系证明；",
          "● 外省市户籍职工与本市单位终止劳动关系 ", "   外省市户籍证明、职工与本市单位终止劳动关系的证明。"}},
        {"(93)重复建立个人账户", false, {"二、提取原因证明材料", "", "单位出具的重复建立个人账户证明。"}},
        {"(99)其它", true, {""}},
    };
    for (const Case& c : cases) {
        TQ.Course = c.course;
        TQ.isZkw = c.basic;
        PreviewUi ui;
        // The notice comes first and has to be answered before the certificate appears, whatever
        // the reason.
        ui.expectMessage(kCutNotice, IDOK, MsgIcon::Information).expectReport(kCertificate);
        PrintWithdrawalCertificate(kDay);
        ASSERT_EQ(ui.reports().size(), 1) << c.course;
        const QVariantMap v = ui.reports()[0].variables;
        // The header is followed by two returns, which gives the empty second entry. Reason 99 has
        // no proofs, and splitting an empty text yields one empty entry, not none.
        EXPECT_EQ(v.value("sStuff").toString().split(u'\r'), c.paragraphs) << c.course;
        // The code between the parentheses names the box: "(91)其他" ticks Chk91. Reason 99 ticks
        // its box even though it has no proofs.
        EXPECT_EQ(v.value("Chk" + ParenText(c.course)).toString(), "1");
        EXPECT_EQ(v.value("sEmpName").toString(), "张三");
        EXPECT_EQ(v.value("sIDNo").toString(), "110105194912310021");
        EXPECT_EQ(v.value("sCmpName").toString(), "岷安市测试有限公司");
        EXPECT_EQ(v.value("sDate").toDate(), kDay);
        EXPECT_EQ(v.value("sBaseAcco").toString(), c.basic ? "100000001205" : "");
        EXPECT_EQ(v.value("sCompAcco").toString(), c.basic ? "" : "100000001205");
        EXPECT_EQ(v.value("sCmpAcco").toString(), c.basic ? "123456789205" : "209123456780");
    }
}

TEST(WithdrawalProofs, EveryReasonOfTheListHasItsProofsUnderTheHeader)
{
    for (const char* code : {"41", "40", "42", "43", "10", "50", "20", "30", "92", "61", "93", "91"}) {
        const QString text = WithdrawalProofText(code);
        EXPECT_TRUE(text.startsWith(QStringLiteral("二、提取原因证明材料\r\r"))) << code;
        // The header with its two returns is 12 characters long, so more than 20 means that real
        // text follows it.
        EXPECT_GT(text.size(), 20) << code;
    }
    EXPECT_EQ(WithdrawalProofText("42").split(u'\r').size(), 4);
    EXPECT_TRUE(WithdrawalProofText("").isEmpty());
    // "4" is the beginning of 40 to 43 and must not match any of them; codes are compared whole.
    EXPECT_TRUE(WithdrawalProofText("4").isEmpty());
}
