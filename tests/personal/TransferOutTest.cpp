// Transfer out and the pending-transfer stop: the input check, the files with a stand-in for the upload
// that keeps each file and answers as told, and the local rows of each outcome.

#include "../staff/OpeningFixture.h"
#include "Amounts.h"
#include "CodeLists.h"
#include "SalaryStop.h"
#include "StaffPicker.h"
#include "TransferOut.h"

#include <QFile>

using namespace zkwtest;

namespace {

// Asked once per submission, after the local checks and, for a transfer, after the centre's check.
// Answering IDNO therefore still leaves one entry in confirms.
const QString kConfirm = QStringLiteral("直联业务，提交正式受理，您是否确认提交？");

// The parameters begin with the account, TZHY with the name; the last three members stay empty.
TZHY person(const char* account, const char* name, const char* id, const char* pay, const char* zhlx)
{
    return {QString::fromUtf8(name), QString::fromLatin1(account), QString::fromLatin1(id), QString::fromLatin1(pay),
            QString::fromLatin1(zhlx), {}, {}, {}};
}

// Replaces the three calls to the centre with recorders, so the submission code runs without a
// network. A test sets the answer fields before submitting and afterwards reads what was recorded
// and which rows were written.
class TransferOut : public OpeningFixture {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        SysInfo.Account = QStringLiteral("887460931205");
        SysInfo.ZGXXTime = QStringLiteral("20240614");
        ZY = {};
        // Runs before the insert below on purpose: the stored accounts get 202405 as their last
        // paid month, while the supplementary account added afterwards keeps an empty one, which
        // LastPaidMonth relies on.
        exec("update tb02_private set last_pay_month = '202405', month_pay = 1440");
        exec("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, last_pay_month) "
             "values ('20', '209123456780', '123456789012', '张三', '010', '')");
        // The hooks are shared by the whole process. The originals are kept for TearDown, because
        // the lambdas capture this fixture and would dangle once it is destroyed.
        program_ = TransferOutCentreHooks();
        TransferOutCentreHooks() = {[this] {
                                        // The target check. ExistBC is handed back through ZY and
                                        // decides whether the supplementary file may follow; the
                                        // return value decides whether anything goes at all.
                                        confirms << ZY.CAccount + u' ' + ZY.CName;
                                        ZY.ExistBC = existBC;
                                        return confirmOk;
                                    },
                                    [this] {
                                        // The bytes are read during the call, so each entry of
                                        // sent is the file exactly as it stood at the moment of
                                        // its upload.
                                        QFile f(FtpParams.LocalFile);
                                        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                                        sent << f.readAll();
                                        // ZY is recorded here because it changes between files:
                                        // during an upload it holds the nine-digit cores of that
                                        // file's fund. Of the file name just the first two parts
                                        // are kept, such as "ZC_jb", leaving out the rest.
                                        uploads << SysInfo.Op + u' ' + FtpParams.accountType + u' ' +
                                                       QString::number(FtpParams.Num) + u' ' + ZY.Num + u' ' +
                                                       ZY.iAccount + u' ' + ZY.CAccount + u' ' +
                                                       QFileInfo(FtpParams.LocalFile).fileName().section(u'_', 0, 1);
                                        FtpParams.isSuccess = isSuccess;
                                        // Taken after the append, so the first upload is answered
                                        // T1 and the second T2.
                                        FtpParams.operid = QStringLiteral("T%1").arg(uploads.size());
                                        FtpParams.ErrorMsg = errorMsg;
                                        // The answer goes back through the global FtpParams, and
                                        // the sending code reads success, number and texts from
                                        // there.
                                        FtpParams.ErrorMsgRecordInfo = recordInfo;
                                    },
                                    [this](const QString& flag, const QString& ywlx) { boxes << flag + u'/' + ywlx; }};
    }
    void TearDown() override
    {
        // Restored before the base tears down, while this fixture is still complete.
        TransferOutCentreHooks() = program_;
        OpeningFixture::TearDown();
    }
    // The transfer to 岷安示例贸易 checked as the form would.
    void target(const char* account = "887460555205")
    {
        // A passed check stores the target and date in ZY, where the submission finds them, so
        // this has to run before a transfer is submitted. A failed ASSERT here leaves this helper
        // but not the calling test.
        ScriptedUi ui;
        ASSERT_TRUE(CheckTransferOut({QStringLiteral("岷安示例贸易"), QString::fromLatin1(account), QStringLiteral("202405"),
                                      QDate(2024, 6, 15), 0},
                                     false)
                        .ok);
    }
    QStringList changes()
    {
        // In SQLite joining a NULL gives NULL for the whole row, so a column left unset would
        // blank the entire line rather than one word of it.
        return rows("select operid || ' ' || zhlx || ' ' || pri_account || ' ' || yjce || ' ' || ywlx || ' ' || zy || ' ' || "
                    "flag || ' ' || isZL from RPT_BG order by rowid");
    }
    QStringList moves()
    {
        return rows("select operid || ' ' || zhlx || ' ' || pri_account || ' ' || zylx || ' [' || out_unit_code || ' ' || "
                    "out_unit_name || ']' from RPT_ZY order by rowid");
    }
    QStringList logRows()
    {
        // A NULL term shows as "-" and an empty one as nothing. A transfer's row therefore ends in
        // two blanks after the result: empty term, then empty remark.
        return rows("select operid || ' ' || zhlx || ' ' || ywlx || ' ' || pri_account || ' ' || month_pay || ' [' || "
                    "out_unit_code || ' ' || out_unit_name || '] ' || result || ' ' || ifnull(TJDeadline, '-') || ' ' || "
                    "ifnull(remark, '') from ZLOperSerial order by rowid");
    }
    QStringList audits() { return rows("select operid || ' ' || opertype || ' ' || opermemo from OperSerial order by rowid"); }
    QStringList staff() { return rows("select pri_account from tb02_private order by pri_account"); }

    // The defaults describe a centre that accepts everything; a test changes just the answer it is
    // about.
    bool confirmOk = true;
    bool existBC = true;
    int isSuccess = 1;
    QString errorMsg, recordInfo;
    QStringList confirms, uploads, boxes;
    QList<QByteArray> sent;
    // Kept across the submissions of a test, as a form keeps it while open; it carries submitDone
    // and the last paid day.
    TransferOutState state;

private:
    TransferOutCentre program_;
};

} // namespace

// Each refusal in its order, with its text and the field it focuses; nothing of ZY changes on a refusal.
TEST_F(TransferOut, InputCheckInOrder)
{
    // The seventh case types this same number as the target and must be refused for it.
    SysInfo.Account = QStringLiteral("887460931205");
    // The rows show the order as well as the texts: the fifth has an empty month and still gets
    // the account's message, so the account is judged first. The sixth is the supplementary twin
    // of the fifth, 604172953205 turned into 209604172954, and is refused alike. 202400 and 202413
    // lie just outside the valid months.
    const struct {
        const char* name;
        const char* account;
        const char* month;
        const char* text;
        const char* field;
    } cases[] = {
        {" ", "887460555205", "202405", "请输入单位名称！", "Edit1"},
        {"甲", " ", "202405", "请输入单位账号！", "Edit2"},
        {"甲", "88746055520", "202405", "单位账号必须12位！", "Edit2"},
        {"甲", "887460555201", "202405", "必须输入正确的单位基本公积金账号！", "Edit2"},
        {"甲", "604172953205", "", "转入单位错误，转入封管办请操作封存业务！", "Edit2"},
        {"甲", "209604172954", "202405", "转入单位错误，转入封管办请操作封存业务！", "Edit2"},
        {"甲", "887460931205", "202405", "不能从本单位转出到本单位，请仔细核对信息", "Edit2"},
        {"甲", "887460555205", " ", "转出年月不能为空", "Edit3"},
        {"甲", "887460555205", "20245", "输入格式应为6位，例2008年2月为200802", "Edit3"},
        {"甲", "887460555205", "202413", "输入月份错误，请重新输入", "Edit3"},
        {"甲", "887460555205", "202400", "输入月份错误，请重新输入", "Edit3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A marker: a check that wrote the name before finding the error would overwrite it.
        ZY.CName = QStringLiteral("unchanged");
        ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(c.text));
        const CheckResult r = CheckTransferOut({QString::fromUtf8(c.name), QString::fromLatin1(c.account),
                                                QString::fromLatin1(c.month), QDate(2024, 6, 15), 0},
                                               false);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.field, QLatin1String(c.field));
        EXPECT_EQ(ZY.CName, "unchanged");
    }
    // A typed supplementary twin passes; the target is its basic twin.
    ScriptedUi ui;
    // The name is trimmed. The account is turned back into its basic twin by dropping 209,
    // lowering the core by one and adding 205: 209887460556 gives 887460555205.
    EXPECT_TRUE(CheckTransferOut({QStringLiteral(" 甲单位 "), QStringLiteral("209887460556"), QStringLiteral("202405"),
                                  QDate(2024, 6, 15), 3},
                                 false)
                    .ok);
    EXPECT_EQ(ZY.CName, "甲单位");
    EXPECT_EQ(ZY.CAccountJB, "887460555205");
    EXPECT_EQ(ZY.CAccount, "887460555205");
    EXPECT_EQ(ZY.Date, "20240615");
    // The term index 3 was passed in, but a transfer has no term and must not keep one.
    EXPECT_TRUE(ZY.TJDeadline.isEmpty());
    // The pending-transfer stop asks only for its term.
    ui.expectMessage(QStringLiteral("请选择停缴期限！"));
    // Index 0 counts as no choice, and any other index used here is stored as its own number, 4 as
    // "4". Name, account and month are empty in both calls and raise no message.
    const CheckResult none = CheckTransferOut({{}, {}, {}, QDate(2024, 6, 15), 0}, true);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.field, "cboTJDeadline");
    EXPECT_TRUE(CheckTransferOut({{}, {}, {}, QDate(2024, 6, 16), 4}, true).ok);
    EXPECT_EQ(ZY.TJDeadline, "4");
    EXPECT_EQ(ZY.Date, "20240616");
}

// A supplementary and two basic persons: sorted by account, the basic file first with the cores of the
// unit and the target, then the supplementary one; one operation id for both files' rows.
TEST_F(TransferOut, TwoFilesOneOperationId)
{
    target();
    QList<TZHY> list = {person("209123456780", "张三", "110101199003070011", "300", "20"),
                        person("123456789024", "李四", "110101198512121230", "1440", "10"),
                        person("123456789012", "张三", "110101199003070011", "1440", "10")};
    ScriptedUi ui;
    ui.expectMessage(kConfirm, IDYES);
    // The list is sorted in place, so the caller's copy is in the order of the files afterwards.
    // Record numbers in messages count in that order too.
    EXPECT_EQ(SubmitTransferOut(list, QStringLiteral("202405"), false, state), TransferOutStop::Done);
    EXPECT_EQ(list[0].Account, "123456789012");
    EXPECT_EQ(confirms, QStringList{"887460555205 岷安示例贸易"});
    // Read as operation, account type, two counts that must agree, the cores of unit and target,
    // and the file kind. The supplementary cores are one higher than the basic ones, 887460931 and
    // 887460932.
    EXPECT_EQ(uploads, (QStringList{"转移 1 2 2 887460931 887460555 ZC_jb", "转移 2 1 1 887460932 887460556 ZC_bc"}));
    ASSERT_EQ(sent.size(), 2);
    // The names are written as escaped GB bytes because the source itself is UTF-8. An escape
    // takes in every hex digit that follows, which is harmless here since "<" comes next.
    EXPECT_EQ(sent[0], QByteArray("887460931205<>1<>2<>\r\n"
                                  "1<>123456789012<>01<>110101199003070011<>\xd5\xc5\xc8\xfd<>1440<>01A<>\r\n"
                                  "2<>123456789024<>01<>110101198512121230<>\xc0\xee\xcb\xc4<>1440<>01A<>\r\n"));
    EXPECT_EQ(sent[1], QByteArray("209887460932<>2<>1<>\r\n"
                                  "1<>209123456780<>01<>110101199003070011<>\xd5\xc5\xc8\xfd<>300<>01A<>\r\n"));
    EXPECT_EQ(boxes, (QStringList{"1/F05", "1/F05"}));
    EXPECT_TRUE(ZY.ZCSucceed);
    EXPECT_TRUE(state.submitDone);
    EXPECT_EQ(ZY.CAccount, "209887460556"); // the full account after the last file
    const QString ywlx = QStringLiteral("5");
    const QStringList bg = changes();
    ASSERT_EQ(bg.size(), 3);
    // The id is generated at run time, so it is read from the first row and then required of the
    // other rows.
    const QString id = bg[0].section(u' ', 0, 0);
    // After the deposit come the business code 5 and zy: 0 for a transfer, 1 for the
    // pending-transfer stop, which shares the code.
    EXPECT_EQ(bg, (QStringList{id + " 10 123456789012 1440 " + ywlx + " 0 1 1", id + " 10 123456789024 1440 " + ywlx + " 0 1 1",
                               id + " 20 209123456780 300 " + ywlx + " 0 1 1"}));
    const QString zylx = BizTypeCodeOf(QStringLiteral("转出"));
    EXPECT_EQ(moves(), (QStringList{id + " 10 123456789012 " + zylx + " [887460555205 岷安示例贸易]",
                                    id + " 10 123456789024 " + zylx + " [887460555205 岷安示例贸易]",
                                    id + " 20 209123456780 " + zylx + " [209887460556 岷安示例贸易]"}));
    // This table stores the centre's numbers, T1 for the basic file and T2 for the supplementary
    // one, not the local id that joins the change and transfer rows.
    EXPECT_EQ(logRows(), (QStringList{"T1 10 F05 123456789012 1440 [887460555205 岷安示例贸易] 1  ",
                                      "T1 10 F05 123456789024 1440 [887460555205 岷安示例贸易] 1  ",
                                      "T2 20 F05 209123456780 300 [209887460556 岷安示例贸易] 1  "}));
    // Two audit rows a person: the notice's and "45"; only the first carries the business's id.
    const QStringList log = audits();
    ASSERT_EQ(log.size(), 6);
    const QString notice = QStringLiteral("58");
    EXPECT_EQ(log[0], id + " " + notice + " 公积金账号:123456789012转出");
    // The id is cut off before comparing because this second row has a generated one of its own.
    EXPECT_EQ(log[1].section(u' ', 1), "45 公积金账号:123456789012转出");
    QStringList ids;
    for (const QString& l : log)
        ids << l.section(u' ', 0, 0);
    // Six rows must still be six after duplicates are dropped, so no two audit rows share an id.
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 6);
    EXPECT_EQ(staff(), QStringList{"123456789036"});
}

// The last paid month of a normal account must be the month typed; an empty one is not looked at.
TEST_F(TransferOut, LastPaidMonth)
{
    target();
    // The stored month is 202405. Typing 202406 means the last contribution is not yet in, and the
    // submission ends; typing 202404 lies before it, and the result sends the user back to the
    // month field.
    const struct {
        const char* month;
        const char* text;
        TransferOutStop stop;
    } cases[] = {
        {"202406", "操作失败!第1条记录:账号为123456789012，因直联业务操作当即成功，请确认职工末次汇缴完成后再办理转出！",
         TransferOutStop::Refused},
        {"202404", "操作失败!第1条记录:账号为123456789012，转出年月不得小于职工末次汇缴月份", TransferOutStop::FocusMonth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        QList<TZHY> list = {person("123456789012", "张三", "110101199003070011", "1440", "10")};
        ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(c.text));
        EXPECT_EQ(SubmitTransferOut(list, QLatin1String(c.month), false, state), c.stop);
    }
    // Both refusals come before the centre is asked.
    EXPECT_TRUE(confirms.isEmpty());
    // The supplementary account's month is empty: only the centre's check and the question follow.
    QList<TZHY> list = {person("209123456780", "张三", "110101199003070011", "300", "20")};
    ScriptedUi ui;
    ui.expectMessage(kConfirm, IDNO);
    // 209912 is far from any stored month and would be refused for a basic account. It passes here
    // because the supplementary account's last month is empty, and the refusal comes from
    // answering IDNO.
    EXPECT_EQ(SubmitTransferOut(list, QStringLiteral("209912"), false, state), TransferOutStop::Refused);
    EXPECT_EQ(confirms.size(), 1);
    EXPECT_TRUE(uploads.isEmpty());
}

// The centre says the target has no supplementary account: the basic file goes, the supplementary one not.
TEST_F(TransferOut, NoSupplementaryAccountAtTheTarget)
{
    target();
    existBC = false;
    QList<TZHY> list = {person("209123456780", "张三", "110101199003070011", "300", "20"),
                        person("123456789012", "张三", "110101199003070011", "1440", "10")};
    ScriptedUi ui;
    // The order matters: the question covers the whole submission, and the message appears when
    // the supplementary file's turn comes.
    ui.expectMessage(kConfirm, IDYES).expectMessage(QStringLiteral("补充账户无法转出，转出单位没有补充账户！"));
    SubmitTransferOut(list, QStringLiteral("202405"), false, state);
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_TRUE(uploads[0].endsWith("ZC_jb"));
    // The centre refusing the target: nothing more.
    confirmOk = false;
    uploads.clear();
    // Another person is used, since the first one's transfer has just been accepted and recorded.
    // No message is expected when the centre refuses, as that hook gives the outcome alone.
    list = {person("123456789024", "李四", "110101198512121230", "1440", "10")};
    EXPECT_EQ(SubmitTransferOut(list, QStringLiteral("202405"), false, state), TransferOutStop::Refused);
    EXPECT_TRUE(uploads.isEmpty());
}

// An accepted change after the last staff download closes the form with nothing sent.
TEST_F(TransferOut, ChangedSinceTheLastDownload)
{
    target();
    // Dated 20240615, one day after the staff download of 20240614 set in SetUp, and with result
    // 1, so it counts as an accepted change the local staff table does not yet reflect.
    exec("insert into ZLOperSerial (operid, pri_account, ywlx, workdate, result) values ('X', '123456789024', 'A0T', '20240615', '1')");
    // Set beforehand to show that this way out clears both flags instead of leaving an earlier
    // success standing.
    ZY.ZCSucceed = ZY.DZCTJSucceed = true;
    QList<TZHY> list = {person("123456789024", "李四", "110101198512121230", "1440", "10"),
                        person("123456789012", "张三", "110101199003070011", "1440", "10")};
    ScriptedUi ui;
    // The person stands first in the list but is reported as record 2, because the check runs
    // after the sorting.
    ui.expectMessage(QStringLiteral("操作失败!第2条记录:账号为123456789024已存在变更记录，请在成功下载数据后进行操作！"));
    EXPECT_EQ(SubmitTransferOut(list, QStringLiteral("202405"), false, state), TransferOutStop::CloseForm);
    EXPECT_FALSE(ZY.ZCSucceed);
    EXPECT_FALSE(ZY.DZCTJSucceed);
    EXPECT_TRUE(confirms.isEmpty());
}

// Prepared rows from the last paid day on go, stop rows and older rows stay.
TEST_F(TransferOut, PreparedRowsClearedButStopRows)
{
    target();
    // The cut-off is 20240610. P1 lies after it and is an ordinary prepared row, so it goes; P2 is
    // kept for its code 6, P3 for its older date, and P4 because isZL is 1, although it is dated
    // 20240613.
    exec("insert into RPT_BG (operid, workdate, pri_account, ywlx, zy, isZL) values "
         "('P1', '20240612', '123456789012', '2', '', '0'), ('P2', '20240612', '123456789012', '6', '35', ''),"
         "('P3', '20240601', '123456789012', '2', '', '0'), ('P4', '20240613', '123456789012', '2', '', '1')");
    exec("insert into RPT_ZY (operid, workdate, pri_account, zylx) values ('P1', '20240612', '123456789012', '20'),"
         "('P3', '20240601', '123456789012', '20')");
    QList<TZHY> list = {person("123456789012", "张三", "110101199003070011", "1440", "10")};
    ScriptedUi ui;
    ui.expectMessage(kConfirm, IDYES);
    SubmitTransferOut(list, QStringLiteral("202405"), false, state);
    EXPECT_EQ(state.lastPayDate, "20240610");
    // The filter on P leaves out the row the accepted transfer itself has just written under a
    // generated id.
    EXPECT_EQ(rows("select operid from RPT_BG where operid like 'P%' order by operid"), (QStringList{"P2", "P3", "P4"}));
    EXPECT_EQ(rows("select operid from RPT_ZY where operid like 'P%'"), QStringList{"P3"});
}

// A stop stored by the stop business stays when a later transfer out of the person is accepted.
TEST_F(TransferOut, AnAcceptedTransferKeepsAStoredSalaryStop)
{
    PrepareSalaryStop({QStringLiteral("10"), QStringLiteral("123456789012"), QStringLiteral("张三"), kId1, {}, {},
                       QStringLiteral("1440"), {}, {}});
    FC2.TXTJ_With_bc = false;
    ScriptedUi ui;
    ASSERT_TRUE(CheckSalaryStop(QStringLiteral("(1)参军"), 3).ok);
    ui.expectMessage(QStringLiteral("保存成功！"));
    // Saved for 20240612, after the last paid day, so by its date alone the row would be cleared
    // with the prepared ones.
    ASSERT_TRUE(SaveSalaryStop(QDate(2024, 6, 12), true, false));
    target();
    QList<TZHY> list = {person("123456789012", "张三", "110101199003070011", "1440", "10")};
    ui.expectMessage(kConfirm, IDYES);
    EXPECT_EQ(SubmitTransferOut(list, QStringLiteral("202405"), false, state), TransferOutStop::Done);
    // isZL tells the two rows apart: the stop was stored locally with 0, the transfer's own row
    // has 1.
    EXPECT_EQ(rows("select ywlx || ' ' || zy from RPT_BG where isZL = '0'"), QStringList{"6 35"});
}

// A refusal with per-person texts: "0" rows; no message: nothing; rows that cannot be written after an
// accepted file: the trace number named, nothing half-written, the box still says success.
TEST_F(TransferOut, OutcomesOfOneFile)
{
    target();
    // Already in account order, because the sending is called directly and the sorting done by
    // SubmitTransferOut does not take place. The month check and the question are skipped in the
    // same way.
    const QList<TZHY> list = {person("123456789012", "张三", "110101199003070011", "1440", "10"),
                              person("123456789024", "李四", "110101198512121230", "1440", "10")};
    const QString id = NewOperId();
    // Builds the send afresh on each call, so the answer fields changed in between take effect,
    // while all three sends use the same local id.
    const auto send = [&] { return SendRecordFile(TransferOutSend(list, true, false, state, id), TransferOutRecordCentre()); };
    ScriptedUi ui;
    isSuccess = 0;
    errorMsg = QStringLiteral("转移失败");
    // The piece before the first bar is not a person's text. Each later piece is matched by the
    // account it ends with and stored as that person's remark.
    recordInfo = QStringLiteral("1|账户冻结123456789012|单位有欠缴123456789024");
    EXPECT_EQ(send(), RecordSendOutcome::Refused);
    EXPECT_EQ(logRows(), (QStringList{"T1 10 F05 123456789012 1440 [887460555205 岷安示例贸易] 0  账户冻结123456789012",
                                      "T1 10 F05 123456789024 1440 [887460555205 岷安示例贸易] 0  单位有欠缴123456789024"}));
    // Failure with an empty message is treated as no answer: the outcome at the centre is unknown,
    // so neither a row nor a box may claim a refusal. The counts stay at those of the first send.
    errorMsg.clear();
    EXPECT_EQ(send(), RecordSendOutcome::NoAnswer);
    EXPECT_EQ(logRows().size(), 2);
    EXPECT_EQ(boxes, QStringList{"0/F05"});
    EXPECT_TRUE(changes().isEmpty());

    isSuccess = 1;
    // Fails on the second person, after the first one's row has been inserted. An empty table
    // afterwards therefore proves that the first insert was rolled back.
    exec("create trigger fail before insert on RPT_BG when new.pri_account = '123456789024' "
         "begin select raise(abort, 'disk full'); end");
    ui.expectMessage(QStringLiteral("职工已在中心转出（网上业务流水号T3），但本地记录保存失败，"
                                    "请在直联业务查询中更新记录后核对：disk full"));
    // The outcome stays Accepted because the centre has already moved the people; reporting a
    // failure would invite a second transfer. T3 is this third upload's number, the user's means
    // of tracing it.
    EXPECT_EQ(send(), RecordSendOutcome::Accepted);
    EXPECT_TRUE(changes().isEmpty());
    EXPECT_TRUE(moves().isEmpty());
    EXPECT_TRUE(audits().isEmpty());
    // The two rows are still those of the refusal, so the log entries of the accepted file were
    // rolled back with the rest.
    EXPECT_EQ(logRows().size(), 2);
    EXPECT_EQ(staff().size(), 4);
    EXPECT_EQ(boxes, (QStringList{"0/F05", "1/F05"}));
}

// The pending-transfer stop: no last-paid check, no centre check; DZCTJ files with the term; the accounts stay.
TEST_F(TransferOut, PendingTransferStop)
{
    ScriptedUi ui;
    // No target() here: this check fills in just the date and the term, and the target in ZY stays
    // empty.
    ASSERT_TRUE(CheckTransferOut({{}, {}, {}, QDate(2024, 6, 15), 3}, true).ok);
    QList<TZHY> list = {person("209123456780", "张三", "110101199003070011", "300", "20"),
                        person("123456789012", "张三", "110101199003070011", "1440", "10")};
    ui.expectMessage(kConfirm, IDYES);
    // The month is passed empty, which would not match the stored 202405 if the last-paid check
    // were made.
    EXPECT_EQ(SubmitTransferOut(list, QString(), true, state), TransferOutStop::Done);
    EXPECT_TRUE(confirms.isEmpty());
    ASSERT_EQ(uploads.size(), 2);
    EXPECT_TRUE(uploads[0].startsWith("待转出停缴 1 1 ")) << uploads[0].toStdString();
    EXPECT_TRUE(uploads[0].endsWith("DZCTJ_jb"));
    EXPECT_TRUE(uploads[1].endsWith("DZCTJ_bc"));
    // The closing 3 is the term from the check above. The deposit keeps its place among the empty
    // fields, so their number is part of the format.
    EXPECT_EQ(sent[0], QByteArray("887460931205<>1<>1<>\r\n"
                                  "1<>1<><>123456789012<><><><><><>1440<><><><><><><><><><><><><><>9906<>3<>\r\n"));
    EXPECT_EQ(boxes, (QStringList{"1/A21", "1/A21"}));
    EXPECT_TRUE(ZY.DZCTJSucceed);
    const QString ywlx = QStringLiteral("5");
    const QString id = changes().value(0).section(u' ', 0, 0);
    EXPECT_EQ(changes(), (QStringList{id + " 10 123456789012 1440 " + ywlx + " 1 1 1", id + " 20 209123456780 300 " + ywlx + " 1 1 1"}));
    // Empty brackets stand for the missing target. The 3 after the result is the term, and the
    // trailing blank is the empty remark.
    EXPECT_EQ(logRows(), (QStringList{"T1 10 A21 123456789012 1440 [ ] 1 3 ", "T2 20 A21 209123456780 300 [ ] 1 3 "}));
    // The fifth word onwards is the bracketed target, so the code before it is not compared here.
    EXPECT_EQ(moves().value(0).section(u' ', 4), "[ ]");
    EXPECT_EQ(staff().size(), 4);
}

// The change management's prepared transfer: date and target changed in one go, stop rows left.
TEST_F(TransferOut, UpdateOfAPreparedTransfer)
{
    // Two rows of one person on the same day, differing in code: P1 is the prepared transfer and
    // P2 a stop, so matching by account alone would change both.
    exec("insert into RPT_BG (operid, workdate, pri_account, ywlx, zy) values ('P1', '20240601', '123456789012', '2', '0'),"
         "('P2', '20240601', '123456789012', '6', '30')");
    exec("insert into RPT_ZY (operid, workdate, zhlx, pri_account, zylx) values ('P1', '20240601', '10', '123456789012', '20')");
    target("887460777205");
    // Names the account whose prepared rows are changed; the new date and target come from the
    // check made by target().
    ZY.Accounts = QStringLiteral("123456789012");
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("修改成功！"));
    EXPECT_TRUE(UpdatePreparedTransferOut());
    EXPECT_EQ(rows("select operid || ' ' || workdate from RPT_BG order by operid"), (QStringList{"P1 20240615", "P2 20240601"}));
    EXPECT_EQ(moves(), QStringList{"P1 10 123456789012 20 [887460777205 岷安示例贸易]"});
    // Makes the transfer table's update fail while the change table's could succeed. The date must
    // still be 20240615 and not 20240701, so both tables change together or not at all.
    exec("create trigger fail before update on RPT_ZY begin select raise(abort, 'disk full'); end");
    ZY.Date = QStringLiteral("20240701");
    ui.expectMessage(QStringLiteral("修改失败！"));
    EXPECT_FALSE(UpdatePreparedTransferOut());
    EXPECT_EQ(rows("select workdate from RPT_BG where operid = 'P1'"), QStringList{"20240615"});
}

// A per-person failure text read from an answer holding a NUL: the text ends there (it used to hang).
TEST(InTransitTextTest, ANulEndsTheAnswer)
{
    // A global that earlier tests may have filled, emptied so that the answer passed in is the
    // sole source of texts.
    FtpParams.ErrorMsgRecordInfo.clear();
    QString text;
    // The NUL sits between the two people's texts: the account after it is not found and gives an
    // empty result, while the one before it is still read in full.
    const QString answer = QStringLiteral("1|账户冻结123456789012|x") + QChar(0) + QStringLiteral("|有贷款123456789024");
    InTransitText(answer, QStringLiteral("123456789024"), text);
    EXPECT_TRUE(text.isEmpty());
    InTransitText(answer, QStringLiteral("123456789012"), text);
    EXPECT_EQ(text, "账户冻结123456789012");
}
