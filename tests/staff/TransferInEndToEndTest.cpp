// Transfer in over TLS against the stand-in centre with a SoftHSM card, on both transports: the chooser,
// the single form, the centre's check "转入验证1", the ZR file posted as upload type 5, the business
// "转移", the result box and the rows; a refused check, "busy", a time-out and an upload answered "error".

#include "CodeLists.h"
#include "DirectConnectEndToEnd.h"
#include "Bunzip2.h"
#include "Edits.h"
#include "BatchList.h"
#include "BatchTransferIn.h"
#include "TfPLZR.h"
#include "TfZR.h"
#include "TfZRGL.h"
#include "TransferIn.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>

using namespace zkwtest;
using zkw::fake::CannedReply;

namespace {

const QString kConfirmText = QStringLiteral("直联业务，提交正式受理，您是否确认提交？");
const QString kUnsealQuestion = QStringLiteral("是否为该新转入员工进行启封业务？\r如暂不操作，可在成功下载数据后进入“启封”业务操作。");

// Replies are queued per servlet and used up in the order scripted. The requests are read back by
// position over all servlets: paths() gives their order, keys(n) and upload(n) the request at
// index n, counted from 0.
class TransferInEndToEnd : public DirectConnectEndToEnd {
protected:
    // The base class goes first because the code lists are loaded through its dm. The two
    // permission flags open the direct transfer and its batch form.
    void SetUp() override
    {
        DirectConnectEndToEnd::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        SysInfo.isZRZL = SysInfo.isPLZL = true;
    }

    // Counts the transfer's own two tables. ZLOperSerial is left out because a refused transfer
    // writes its failure row there, while these two must stay empty.
    int localRows()
    {
        return column(dm->Conn, "select count(*) from RPT_ZY").value(0).toInt() +
               column(dm->Conn, "select count(*) from RPT_BG").value(0).toInt();
    }
    static std::function<int(QDialog*)> resultBox(const QString& flag) { return DirectConnectEndToEnd::resultBox(flag, "F55"); }
    // Sets neither the account type nor the card type, so FormActivate must have run first to give
    // them their starting values.
    static void fill(TfZR& f)
    {
        f.Edit3->setText(QStringLiteral("张三"));
        f.Edit4->setText(kId1);
        f.Edit5_12->setText(QStringLiteral("123456789012"));
    }
};

} // namespace

// Runs each TEST_P above the list of parameters twice, once per transport flag, with the same
// expectations for both.
INSTANTIATE_TEST_SUITE_P(Transports, TransferInEndToEnd, ::testing::Values("1", "0"), TransportName);

TEST_P(TransferInEndToEnd, ChooserCheckUploadTransferAndResult)
{
    centre->script(servlet("ConfirmServlet"), QByteArray("0;张三"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_ZR_1.bz2\n"));
    centre->script(servlet("ZHYNewServlet"), answer("0;T20240615001"));
    TfZRGL chooser;
    ScriptedUi ui;
    // The form opens from inside btn1Click and saves within this handler. The confirmation, the
    // result box and the unsealing question therefore come up while the handler is still running,
    // and they have to be scripted before the click below.
    ui.expectModal([&](QDialog* d) {
        auto* form = qobject_cast<TfZR*>(d);
        // EXPECT with an early return, because an ASSERT can't be used in a lambda that returns a
        // value.
        EXPECT_NE(form, nullptr);
        if (!form)
            return 0;
        form->FormActivate();
        fill(*form);
        form->btnSave->click();
        EXPECT_TRUE(form->Edit3->text().isEmpty()); // ready for the next person
        return 0;
    });
    ui.expectMessage(kConfirmText, IDYES);
    ui.expectModal(resultBox("1"));
    ui.expectMessage(kUnsealQuestion, IDNO);
    chooser.btn1Click();

    // An ASSERT, since the checks below pick requests by index.
    ASSERT_EQ(paths(), QStringList({servlet("ConfirmServlet"), servlet("UploadNewServlet"), servlet("ZHYNewServlet")}));
    // The query carries the name as percent-encoded UTF-8, whereas the uploaded file is in
    // GB18030. The form's account type "10" becomes type=1.
    EXPECT_EQ(keys(0), "opcode=102&id_card_num=110101199003070011&pri_account=123456789012&name=%E5%BC%A0%E4%B8%89"
                       "&type=1&zjlx=01A&code=887460931205");
    const auto post = upload(1);
    EXPECT_EQ(QString::fromLatin1(post.query), "accountType=1&code=887460931205&num=1&cardid=ENT887460931205&type=5");
    // The first line gives the sealing account, the account type and the number of persons; the
    // person's line follows with its running number. The body is unpacked with bunzip2 before it
    // is compared.
    EXPECT_EQ(bunzip2(post.body), QStringEncoder("GB18030").encode(QStringLiteral(
                                      "604172953205<>1<>1<>\r\n1<>123456789012<>01<>110101199003070011<>张三<>0<>01A<>\r\n")));
    // out and in are the first nine digits of the accounts: 604172953205 gives 604172953,
    // 887460931205 gives 887460931. The file name is the one the upload was answered with, less
    // its line break.
    EXPECT_EQ(keys(2), "accountType=1&out=604172953&in=887460931&num=1&filename=887460931205_ZR_1.bz2&zhytype=1");
    EXPECT_EQ(zlRows(), QStringList{"T20240615001 1 "});
    EXPECT_EQ(column(dm->Conn, "select zhlx || ' ' || pri_account || ' ' || out_unit_code || ' ' || out_unit_name from RPT_ZY"),
              QStringList{"10 123456789012 604172953205 " + kSealingAccountName});
    EXPECT_EQ(column(dm->Conn, "select opertype || ' ' || opermemo from OperSerial"),
              QStringList{"42 公积金账号:123456789012转入"});
}

// The centre refuses the person at the check: its words shown, nothing uploaded, nothing written, input kept.
TEST_P(TransferInEndToEnd, RefusedCheckSendsNothingMore)
{
    // The part before the semicolon decides: "0" lets the person through, "1" refuses and the text
    // after it is shown.
    centre->script(servlet("ConfirmServlet"), QByteArray("1;该职工账户不在集中封存专户"));
    // No chooser opens the form here, so the test sets the caption and the direct-business flag
    // before FormActivate.
    DBFormInfo.FormCaption = QStringLiteral("转入");
    DBFormInfo.isZL = true;
    TfZR form;
    form.FormActivate();
    fill(form);
    ScriptedUi ui;
    ui.expectMessage("该职工账户不在集中封存专户");
    form.btnSave->click();
    EXPECT_EQ(paths(), QStringList{servlet("ConfirmServlet")});
    EXPECT_TRUE(zlRows().isEmpty());
    EXPECT_EQ(localRows(), 0);
    EXPECT_EQ(form.Edit3->text(), "张三");
}

// Every failure after the check: the message, the result box "0", one failure row, no transfer rows.
TEST_P(TransferInEndToEnd, FailuresOfTheUploadAndOfTheTransfer)
{
    // The scripted refusal carries a trace number, a general reason and a record text. The failure
    // row keeps T9 and the record text, not the general reason; where no trace number was
    // received, the row has an empty number and an empty remark.
    const auto cases = UploadFailures(answer("1;T9;不在封存专户;第1条记录：账户状态不符"), {"T9 0 第1条记录：账户状态不符"},
                                      {" 0 "}, false);
    stallAtOnce();
    DBFormInfo.FormCaption = QStringLiteral("转入");
    DBFormInfo.isZL = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial"));
        // Clears the requests of the previous case, so that the count at the end belongs to this
        // case alone.
        centre->clearRequests();
        // The previous business's trace number must not reach this one's rows.
        FtpParams.operid = QStringLiteral("OLD");
        centre->script(servlet("ConfirmServlet"), QByteArray("0;张三"));
        centre->script(servlet("UploadNewServlet"), c.post);
        // A case without an operation fails at the upload itself. Such a case leaves two requests,
        // check and upload; the others add the transfer and leave three.
        if (c.operation)
            centre->script(servlet("ZHYNewServlet"), *c.operation);
        TfZR form;
        form.FormActivate();
        fill(form);
        ScriptedUi ui;
        ui.expectMessage(kConfirmText, IDYES);
        // An empty message means that the result box is the first thing the user sees after
        // confirming.
        if (!c.message.isEmpty())
            ui.expectMessage(c.message);
        ui.expectModal(resultBox("0"));
        form.btnSave->click();
        EXPECT_EQ(centre->requests().size(), c.operation ? 3 : 2);
        EXPECT_EQ(zlRows(), c.rows);
        EXPECT_EQ(localRows(), 0);
        EXPECT_EQ(form.Edit5_12->text(), "123456789012"); // the input stays
    }
}

// A batch of a basic and a supplementary person: each checked, then two files, the basic one first, each
// posted as upload type 5 and followed by its "转移"; one result box.
TEST_P(TransferInEndToEnd, BatchOfTwoFilesOneResultBox)
{
    // The checks follow the grid, where the supplementary person 李四 stands first, while the
    // uploads start with the basic file. The replies are queued in those two different orders.
    centre->script(servlet("ConfirmServlet"), QByteArray("0;李四"));
    centre->script(servlet("ConfirmServlet"), QByteArray("0;张三"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_ZR_1.bz2\n"));
    centre->script(servlet("ZHYNewServlet"), answer("0;T20240615001"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_ZR_2.bz2\n"));
    centre->script(servlet("ZHYNewServlet"), answer("0;T20240615002"));
    DBFormInfo.FormCaption = QStringLiteral("批量转入");
    DBFormInfo.isZL = true;
    TfPLZR form;
    form.FormActivate();
    // The grid holds the account type and the card type as words; the requests below show them
    // turned into codes, "基本公积金" into type=1 and "身份证" into 01A.
    form.StringGrid1->setRows({{"", "李四", kId2, "补充公积金", "209123456780", "20240615", "身份证", ""},
                               {"", "张三", kId1, "基本公积金", "123456789012", "20240615", "身份证", ""}});
    ScriptedUi ui;
    ui.expectMessage("校验全部通过，可以进行提交。");
    form.BitBtn6->click();
    ui.expectMessage(kConfirmText, IDYES);
    // Scripted once for the two uploads, so the box has to wait until both files are done.
    ui.expectModal(resultBox("1"));
    form.btnSave->click();

    ASSERT_EQ(paths(), QStringList({servlet("ConfirmServlet"), servlet("ConfirmServlet"), servlet("UploadNewServlet"),
                                    servlet("ZHYNewServlet"), servlet("UploadNewServlet"), servlet("ZHYNewServlet")}));
    EXPECT_EQ(keys(1), "opcode=102&id_card_num=110101199003070011&pri_account=123456789012&name=%E5%BC%A0%E4%B8%89"
                       "&type=1&zjlx=01A&code=887460931205");
    EXPECT_EQ(QString::fromLatin1(upload(2).query), "accountType=1&code=887460931205&num=1&cardid=ENT887460931205&type=5");
    EXPECT_EQ(QString::fromLatin1(upload(4).query), "accountType=2&code=887460931205&num=1&cardid=ENT887460931205&type=5");
    // The supplementary file names the sealing account by twelve digits that start with 209, and
    // its type is 2. The person's line is numbered from 1 again.
    EXPECT_EQ(bunzip2(upload(4).body),
              QStringEncoder("GB18030").encode(QStringLiteral(
                  "209604172954<>2<>1<>\r\n1<>209123456780<>01<>110101198512121230<>李四<>0<>01A<>\r\n")));
    EXPECT_EQ(keys(3), "accountType=1&out=604172953&in=887460931&num=1&filename=887460931205_ZR_1.bz2&zhytype=1");
    // The 209 is gone in the request: 209604172954 in the file becomes out=604172954. The
    // supplementary codes also differ from the basic ones in the last digit, 604172953 and
    // 887460931.
    EXPECT_EQ(keys(5), "accountType=2&out=604172954&in=887460932&num=1&filename=887460931205_ZR_2.bz2&zhytype=1");
    // One row per file, each under its own trace number, since each file held one person.
    EXPECT_EQ(zlRows(), QStringList({"T20240615001 1 ", "T20240615002 1 "}));
    EXPECT_TRUE(form.StringGrid1->isEmpty());
}
