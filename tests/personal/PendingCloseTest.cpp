// The pending-close stop of the picker's list: both modes, with a stand-in for the upload that keeps each
// file and answers as told, and the stop dialog's answer set by the test.

#include "../staff/OpeningFixture.h"
#include "CodeLists.h"
#include "ListedChange.h"
#include "PendingCloseStop.h"

#include <QFile>

using namespace zkwtest;

namespace {

// The picker's list is the caller's; the test keeps its own.
bool processCopy(PickerRows list, bool direct, const std::function<void()>& askParams)
{
    // ProcessPendingClose takes the list by reference and removes the people whose file was
    // accepted, so it could not take the constant kList. The by-value parameter gives each call a
    // full list again; a test about what remains in the list has to call ProcessPendingClose
    // itself.
    return ProcessPendingClose(list, direct, askParams);
}

const QString kConfirm = QStringLiteral("直联业务，提交正式受理，您是否确认提交？");

// A list row of the picker (list layout).
QStringList row(const char* type, const char* account, const char* name, const char* id, const char* deposit)
{
    // The position is the meaning: type in cell 1, account in 3, name in 4, identity number in 5,
    // deposit in 8, the other cells empty. Type and name are Chinese and need fromUtf8; the rest
    // is plain digits.
    return {QString(), QString::fromUtf8(type), QString(), QString::fromLatin1(account), QString::fromUtf8(name),
            QString::fromLatin1(id), QString(), QString(), QString::fromLatin1(deposit)};
}

// The supplementary row sits between the two basic ones on purpose: a direct run has to regroup
// the list (rows 1 and 3, then row 2), a prepared run keeps its order, and refusals count by
// position here, so 李四 is record 3.
const PickerRows kList = {row("基本公积金", "100200300205", "张三", "110101199003070011", "1234.5"),
                          row("补充公积金", "209100200301", "张三", "110101199003070011", "600"),
                          row("基本公积金", "100200302205", "李四", "110101198512121230", "88")};

// Runs the stop against a database with the centre's two hooks replaced: the upload hook keeps
// what it was given and answers from the fixture's fields, the result-box hook only notes its
// arguments. Tests set the answer fields before a call and afterwards read the recorded lists and
// the tables.
class PendingClose : public OpeningFixture {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        SysInfo.Account = QStringLiteral("887460931205");
        SysInfo.ZGXXTime = QStringLiteral("20240614");
        // The hooks outlive a single test, so the previous pair is kept for TearDown to put back.
        program_ = PendingCloseCentreHooks();
        PendingCloseCentreHooks() = {[this] {
                                         QFile f(FtpParams.LocalFile);
                                         EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                                         // The content is read during the call, so the later
                                         // checks do not depend on the file still being on disk.
                                         sent << f.readAll();
                                         uploads << SysInfo.Op + u' ' + FtpParams.accountType + u' ' +
                                                        QString::number(FtpParams.Num) + u' ' +
                                                        QFileInfo(FtpParams.LocalFile).fileName();
                                         FtpParams.isSuccess = isSuccess;
                                         // The number is taken after this upload was appended: the
                                         // first call answers T1, the next T2. Refused and
                                         // unanswered uploads count as well.
                                         FtpParams.operid = QStringLiteral("T%1").arg(uploads.size());
                                         FtpParams.ErrorMsg = errorMsg;
                                         FtpParams.ErrorMsgRecordInfo = recordInfo;
                                     },
                                     [this](const QString& flag, const QString& ywlx) { boxes << flag + u'/' + ywlx; }};
    }
    void TearDown() override
    {
        PendingCloseCentreHooks() = program_;
        OpeningFixture::TearDown();
    }
    // The stop dialog submitted with this date and reason, or left.
    std::function<void()> params(const char* date, const char* reason = "01")
    {
        // The caption is noted when the dialog is asked for, so the code under test must have set
        // Out.FrmCap by then. Only the pointers to date and reason are captured; pass literals,
        // which live as long as the program.
        return [this, date, reason] {
            asked << Out.FrmCap;
            Out.Date = QString::fromLatin1(date);
            Out.ZY = QStringLiteral("销户");
            Out.DXHTJReason = QString::fromLatin1(reason);
        };
    }
    QStringList changes()
    {
        // Joining with NULL gives NULL in SQLite, which would lose the whole line. The reason is
        // NULL in directly sent rows, hence the ifnull that shows it as "-".
        return rows("select operid || ' ' || workdate || ' ' || zhlx || ' ' || pri_account || ' ' || name || ' ' || "
                    "id_card_num || ' ' || yjce || ' ' || ywlx || ' [' || zy || '] ' || flag || ' ' || isZL || ' ' || "
                    "ifnull(DXHTJReason, '-') from RPT_BG order by rowid");
    }
    QStringList logRows()
    {
        return rows("select operid || ' ' || zhlx || ' ' || ywlx || ' ' || pri_account || ' ' || month_pay || ' ' || workdate || "
                    "' ' || result || ' [' || ifnull(remark, '') || '] ' || DXHTJReason from ZLOperSerial order by rowid");
    }
    QStringList audits() { return rows("select operid || ' ' || opertype || ' ' || opermemo from OperSerial order by rowid"); }

    // Read afresh at each upload, so a test can change the answer between two calls; the default
    // is an accepted file.
    int isSuccess = 1;
    QString errorMsg, recordInfo;
    // These grow over the whole test and are not reset between calls, so expectations after a
    // second call include the first.
    QStringList uploads, boxes, asked;
    QList<QByteArray> sent;

private:
    PendingCloseCentre program_;
};

} // namespace

TEST_F(PendingClose, TwoBasicAndOneSupplementaryMakeTwoFilesInThatOrder)
{
    ScriptedUi ui;
    ui.expectMessage(kConfirm, IDYES);
    EXPECT_TRUE(processCopy(kList, true, params("20240616")));
    // One entry for two files: the parameters are asked for once and serve both.
    EXPECT_EQ(asked, QStringList{"待销户停缴（直联业务）"});
    EXPECT_EQ(uploads, (QStringList{"待销户停缴 1 2 XH_jb_887460931205_" + QDate::currentDate().toString("yyyyMMdd"),
                                    "待销户停缴 2 1 XH_bc_887460931205_" + QDate::currentDate().toString("yyyyMMdd")}));
    ASSERT_EQ(sent.size(), 2);
    // The header holds the account, the fund type and the number of people; each person's line
    // starts with a number that restarts at 1 in every file.
    EXPECT_EQ(sent[0], QByteArray("887460931205<>1<>2<>\r\n"
                                  "1<>1<><>100200300205<><><><><><>1234.5<><><><><><><><><><><><><><>9907<>-1<>\r\n"
                                  "2<>1<><>100200302205<><><><><><>88<><><><><><><><><><><><><><>9907<>-1<>\r\n"));
    EXPECT_EQ(sent[1], QByteArray("209887460932<>2<>1<>\r\n"
                                  "1<>1<><>209100200301<><><><><><>600<><><><><><><><><><><><><><>9907<>-1<>\r\n"));
    EXPECT_EQ(boxes, (QStringList{"1/A23", "1/A23"}));
    const QString ywlx = QStringLiteral("4");
    const QStringList bg = changes();
    ASSERT_EQ(bg.size(), 3);
    const QString basicId = bg[0].section(u' ', 0, 0), suppId = bg[2].section(u' ', 0, 0);
    EXPECT_NE(basicId, suppId);
    EXPECT_EQ(bg[1].section(u' ', 0, 0), basicId);
    // A direct stop is dated 20240615, not the 20240616 entered in the dialog, and carries no
    // reason; the reason goes to ZLOperSerial instead.
    EXPECT_EQ(bg[0].section(u' ', 1), "20240615 10 100200300205 张三 110101199003070011 1234.5 " + ywlx + " [] 1 1 -");
    EXPECT_EQ(bg[2].section(u' ', 1), "20240615 20 209100200301 张三 110101199003070011 600 " + ywlx + " [] 1 1 -");
    // The log is keyed by the centre's number, T1 or T2, while RPT_BG and OperSerial use the local
    // id of the file.
    EXPECT_EQ(logRows(), (QStringList{"T1 10 A23 100200300205 1234.5 20240615 1 [] 01", "T1 10 A23 100200302205 88 20240615 1 [] 01",
                                      "T2 20 A23 209100200301 600 20240615 1 [] 01"}));
    // One audit row per person, the first of each file under the file's id, each further one its own.
    const QStringList log = audits();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], basicId + " 44 姓名:张三  汇缴－销户");
    EXPECT_NE(log[1].section(u' ', 0, 0), basicId);
    EXPECT_EQ(log[1].section(u' ', 1), "44 姓名:李四  汇缴－销户");
    EXPECT_EQ(log[2], suppId + " 44 姓名:张三  汇缴－销户");
}

TEST_F(PendingClose, NothingIsSentWithoutConfirmationOrParameters)
{
    ScriptedUi ui;
    // The confirmation comes before the dialog, so a "no" leaves asked empty.
    ui.expectMessage(kConfirm, IDNO);
    EXPECT_FALSE(processCopy(kList, true, params("20240616")));
    EXPECT_TRUE(asked.isEmpty());
    ui.expectMessage(kConfirm, IDYES);
    // An empty date is how the caller learns that the dialog was left.
    EXPECT_FALSE(processCopy(kList, true, [] { Out.Date.clear(); }));
    // No message is scripted here: the prepared mode goes to the dialog without a confirmation.
    EXPECT_FALSE(processCopy(kList, false, [] { Out.Date.clear(); }));
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_TRUE(changes().isEmpty());
}

// An accepted change after the last staff download refuses the whole list; a fresh download lets it go.
TEST_F(PendingClose, StaffDownloadGuard)
{
    // X is accepted and dated after the download of 20240614, so it blocks. Y is later still but
    // was refused, so it does not; that is why the message names record 3 and not record 2.
    exec("insert into ZLOperSerial (operid, pri_account, ywlx, workdate, result) values ('X', '100200302205', 'A0T', '20240615', '1'),"
         " ('Y', '209100200301', 'A0T', '20240620', '0')");
    ScriptedUi ui;
    ui.expectMessage(kConfirm, IDYES)
        .expectMessage("操作失败！ \r下方列表中第3条记录，(账号为100200302205) 已存在变更记录，请在成功下载数据后进行操作！");
    EXPECT_FALSE(processCopy(kList, true, params("20240616")));
    EXPECT_TRUE(uploads.isEmpty());
    // The download now falls on the day of X, whose date has no time of day, and X no longer
    // blocks.
    SysInfo.ZGXXTime = QStringLiteral("20240615103000");
    ui.expectMessage(kConfirm, IDYES);
    EXPECT_TRUE(processCopy(kList, true, params("20240616")));
    EXPECT_EQ(uploads.size(), 2);
}

TEST_F(PendingClose, OutcomesOfOneFile)
{
    const QList<TDXHTJ> basic = PendingCloseList(kList, true);
    ASSERT_EQ(basic.size(), 2);
    ScriptedUi ui;
    // UploadDXHTJ is called directly, without confirmation or dialog, so the reason the dialog
    // would leave in Out is set by hand.
    Out.DXHTJReason = QStringLiteral("02");
    // Refused with per-person texts: a "0" row each, the result box.
    isSuccess = 0;
    errorMsg = QStringLiteral("账户状态不正常");
    // Each text ends in the account it concerns, and the log row of that account keeps the text
    // whole.
    recordInfo = QStringLiteral("2|账户已封存100200300205|余额不足100200302205");
    EXPECT_EQ(UploadDXHTJ(basic), PendingCloseOutcome::Refused);
    EXPECT_EQ(logRows(), (QStringList{"T1 10 A23 100200300205 1234.5 20240615 0 [账户已封存100200300205] 02",
                                      "T1 10 A23 100200302205 88 20240615 0 [余额不足100200302205] 02"}));
    EXPECT_TRUE(changes().isEmpty());
    EXPECT_TRUE(audits().isEmpty());
    // No answer: nothing written, no box.
    errorMsg.clear();
    EXPECT_EQ(UploadDXHTJ(basic), PendingCloseOutcome::NoAnswer);
    EXPECT_EQ(logRows().size(), 2);
    EXPECT_EQ(boxes, QStringList{"0/A23"});
    // Accepted, but the local rows cannot be written: the trace number is named, nothing half-written,
    // and the box still says the centre took it.
    isSuccess = 1;
    // The trigger stops the second person's row, when the first person's is already inserted; the
    // empty tables below show that one rolled back too.
    exec("create trigger fail before insert on RPT_BG when new.pri_account = '100200302205' "
         "begin select raise(abort, 'disk full'); end");
    ui.expectMessage(QStringLiteral("职工已在中心办理待销户停缴（网上业务流水号T3），但本地记录保存失败，"
                                    "请在直联业务查询中更新记录后核对：disk full"));
    EXPECT_EQ(UploadDXHTJ(basic), PendingCloseOutcome::Accepted);
    EXPECT_TRUE(changes().isEmpty());
    EXPECT_TRUE(audits().isEmpty());
    EXPECT_EQ(logRows().size(), 2);
    EXPECT_EQ(boxes, (QStringList{"0/A23", "1/A23"}));
}

TEST_F(PendingClose, PreparedForTheCounter)
{
    // A direct-connect change this month does not count against a prepared one.
    exec("insert into RPT_BG (operid, workdate, pri_account, isZL) values ('Z', '20240603', '100200300205', '1')");
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("提交成功！"));
    EXPECT_TRUE(processCopy(kList, false, params("20240616", "03")));
    EXPECT_EQ(asked, QStringList{"待销户停缴（预处理业务）"});
    EXPECT_EQ(Out.Count, 3);
    // The lists for the printed application follow the picker's order, not the fund, and each
    // entry ends in a semicolon, the last one too.
    EXPECT_EQ(Out.DXH_Names, "张三;张三;李四;");
    EXPECT_EQ(Out.DXH_Accounts, "100200300205;209100200301;100200302205;");
    EXPECT_EQ(Out.DXH_IDNos, "110101199003070011;110101199003070011;110101198512121230;");
    EXPECT_EQ(Out.DXH_ZHLX, "10;20;10;");
    EXPECT_TRUE(uploads.isEmpty());
    const QString ywlx = QStringLiteral("4");
    QStringList bg = changes();
    ASSERT_EQ(bg.size(), 4);
    // All three people share one operation here, across both funds, whereas a direct run has one
    // id per file.
    const QString operId = bg[1].section(u' ', 0, 0);
    // A prepared stop takes the dialog's date and keeps the reason in its own row, with isZL 0.
    EXPECT_EQ(bg[1].section(u' ', 1), "20240616 10 100200300205 张三 110101199003070011 1234.5 " + ywlx + " [] 1 0 03");
    EXPECT_EQ(bg[2].section(u' ', 0, 0), operId);
    EXPECT_EQ(bg[3], operId + " 20240616 10 100200302205 李四 110101198512121230 88 " + ywlx + " [] 1 0 03");
    const QStringList log = audits();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], operId + " 44 姓名:张三  汇缴－销户");
    EXPECT_NE(log[1].section(u' ', 0, 0), operId);
    EXPECT_NE(log[2].section(u' ', 0, 0), log[1].section(u' ', 0, 0));

    // Again in the same month: refused at the first person; the list stays.
    ui.expectMessage(QStringLiteral("操作失败！ \r下方列表中第1条记录，(账号为100200300205) 有重复变更记录，"
                                    "请先在预处理业务管理中做相应处理！"));
    // 20240630 is another day but the same month as 20240616, and the month decides.
    EXPECT_FALSE(processCopy(kList, false, params("20240630")));
    // The next month passes the guard; a write failure leaves nothing and keeps the list.
    exec("create trigger fail before insert on OperSerial when new.opermemo like '%李四%' "
         "begin select raise(abort, 'disk full'); end");
    ui.expectMessage(QStringLiteral("提交失败！"));
    EXPECT_FALSE(processCopy(kList, false, params("20240701")));
    EXPECT_EQ(changes().size(), 4);
    EXPECT_EQ(audits().size(), 3);
}

// The change manager lists a prepared stop as the pending close, reprints its application and deletes it.
TEST_F(PendingClose, TheChangeManagerListsReprintsAndDeletesAPreparedStop)
{
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("提交成功！"));
    ASSERT_TRUE(processCopy(kList, false, params("20240616", "3")));
    const std::optional<PreparedRow> row =
        ListedChange(rows("select operid from RPT_BG where pri_account = '100200300205'").value(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ywlxText, "职工待销户停缴");
    EXPECT_EQ(ReadyChangeReprint(*row), "TfRptDXHTJ");
    // No trailing semicolon, unlike the lists left by the submission: the reprint has built them
    // again from the stored rows.
    EXPECT_EQ(Out.DXH_Accounts, "100200300205;209100200301;100200302205");
    EXPECT_EQ(Out.DXHTJReason, "3");
    // False does not mean that nothing was deleted: the row is gone below, while the two others of
    // the same operation stay.
    EXPECT_FALSE(DeletePreparedChanges({*row}));
    EXPECT_EQ(rows("select pri_account from RPT_BG order by rowid"), (QStringList{"209100200301", "100200302205"}));
}

// A file that cannot be written sends nothing and logs nothing: the list stays as it was.
TEST_F(PendingClose, AFileThatCannotBeWrittenKeepsTheList)
{
    PickerRows list = {row("基本公积金", "100200300205", "张三", "110101199003070011", "1<>2")};
    const PickerRows before = list;
    ScriptedUi ui;
    ui.expectMessage(kConfirm, IDYES);
    ui.expectMessage(QStringLiteral("待销户停缴上传文件生成失败：第2行的内容“1<>2”含有“<>”或换行符，不能写入上传文件！"));
    EXPECT_FALSE(ProcessPendingClose(list, true, params("20240616")));
    EXPECT_EQ(list, before);
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_TRUE(logRows().isEmpty());
}
