#include "OpeningFixture.h"
#include "Unsealing.h"
#include "UnsealingStandIn.h"

#include "DirectConnectLog.h"

#include <QStringEncoder>

using namespace zkwtest;
using zkw::ui::MsgIcon;

namespace {

// The unit of the opening tests and a stand-in centre that keeps each uploaded file and answers as told.
class Unsealing : public OpeningFixture, protected UnsealingStandIn {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        SysInfo.Account = QStringLiteral("887460931205");
        // Prepared unsealing rows: before and after the unit's last basic payment (2024-06-10), one already sent.
        exec("insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, ywlx, isZL) values "
             "('P1', '20240601', '10', '123456789012', '张三', '110101199003070011', '3', '0'),"
             "('P2', '20240612', '10', '123456789099', '张三', '110101199003070011', '3', null),"
             "('P3', '20240612', '20', '209123456780', '张三', '110101199003070011', '3', ''),"
             "('P4', '20240612', '10', '123456789012', '张三', '110101199003070011', '3', '1'),"
             "('P5', '20240612', '10', '123456789012', '张三', '110101199003070011', '8', '0')");
    }
    // Amounts are in hundredths: 600000 is written as 6000 and 72050 as 720.5, without trailing
    // zeros.
    static UnsealPerson zhang(const char* zhlx = "10", const char* account = "123456789012")
    {
        return {QString::fromLatin1(zhlx), QString::fromLatin1(account), QStringLiteral("张三"), kId1,
                QStringLiteral("12"), 600000, 72050};
    }
    // Lists which of P1 to P5 are left. P1, P2 and P3 count as unsent, their isZL being '0', null
    // and empty; P4 is sent and P5 has another ywlx, so no rule may remove those two. Rows saved
    // under OP1 do not match the pattern.
    QStringList prepared() { return column(dm->Conn, "select operid from RPT_BG where operid like 'P%' order by rowid"); }

};

// The source text is UTF-8 but the file is compared as GB18030 bytes.
QByteArray gb(const char* text) { return QStringEncoder("GB18030").encode(QString::fromUtf8(text)); }

} // namespace

// The file as the centre reads it, and the rows of an accepted answer.
TEST_F(Unsealing, AcceptedBasicFileAndRows)
{
    // A leftover from an earlier upload, so that the check of operIdsAtUpload below means
    // something.
    FtpParams.operid = QStringLiteral("OLD");
    ScriptedUi ui;
    UnsealPerson li = zhang("10", "123456789024");
    li.name = QStringLiteral("李四");
    li.id = kId2;
    li.salaryFen = 312345;
    li.depositFen = 37481;
    EXPECT_EQ(UploadUnsealing({true, {zhang(), li}, "OP1", PreparedUnsealRows::ByAccount}), UnsealOutcome::Accepted);
    ASSERT_EQ(sent.size(), 1);
    // The first line has the unit's account, the type and the number of people; each person's line
    // starts with a running number, and each line, the last included, ends in CR LF. 360 is the
    // whole part of half of 720.5, and 187 that of half of 374.81. The people's names are not
    // sent.
    EXPECT_EQ(sent[0], gb("887460931205<>1<>2<>\r\n"
                          "1<>2<><>123456789012<><>12<>12<><><>720.5<>01A<>110101199003070011<><><>360<>360<>6000<>6000<><><><><><>01<>\r\n"
                          "2<>2<><>123456789024<><>12<>12<><><>374.81<>01A<>110101198512121230<><><>187<>187<>3123.45<>3123.45<><><><><><>01<>\r\n"));
    EXPECT_EQ(uploads, QStringList{"启封 1 2"});
    EXPECT_EQ(operIdsAtUpload, QStringList{""}); // the previous trace number is gone before the upload
    EXPECT_EQ(boxes, QStringList{"1/A00"});
    // The account's prepared rows are replaced; the sent one, another business and other accounts stay.
    EXPECT_EQ(prepared(), QStringList({"P2", "P3", "P4", "P5"}));
    EXPECT_EQ(column(dm->Conn, "select operid || ' ' || workdate || ' ' || zhlx || ' ' || pri_account || ' ' || name || ' ' || "
                               "id_card_num || ' ' || yjce || ' ' || ywlx || ' ' || salary || ' ' || proportion || ' ' || "
                               "flag || ' ' || isZL from RPT_BG where operid = 'OP1' order by rowid"),
              QStringList({"OP1 20240615 10 123456789012 张三 110101199003070011 720.5 3 6000 12 1 1",
                           "OP1 20240615 10 123456789024 李四 110101198512121230 374.81 3 3123.45 12 1 1"}));
    // The log rows carry the centre's trace number, whereas the RPT_BG rows above carry the
    // caller's OP1. In SQLite, joining a null makes the whole text null, so remark needs ifnull,
    // and the two out_unit columns must hold empty text, not null.
    EXPECT_EQ(column(dm->Conn, "select operid || ' ' || zhlx || ' ' || ywlx || ' ' || pri_account || ' ' || salary || ' ' || "
                               "proportion || ' ' || month_pay || ' ' || workdate || ' [' || out_unit_code || "
                               "out_unit_name || '] ' || result || ' [' || ifnull(remark, '') || ']' from ZLOperSerial"),
              QStringList({"T20240615009 10 A00 123456789012 6000 12 720.5 20240615 [] 1 []",
                           "T20240615009 10 A00 123456789024 3123.45 12 374.81 20240615 [] 1 []"}));
}

TEST_F(Unsealing, PreparedRowsReplacedByEachRule)
{
    const struct {
        PreparedUnsealRows rule;
        const char* zhlx;
        const char* account;
        QStringList kept;
    } cases[] = {
        {PreparedUnsealRows::ByAccount, "10", "123456789012", {"P2", "P3", "P4", "P5"}},
        {PreparedUnsealRows::ByIdAndType, "20", "209123456780", {"P1", "P2", "P4", "P5"}},
        {PreparedUnsealRows::ByIdAndType, "10", "123456789012", {"P3", "P4", "P5"}},
        // Only those dated on or after the last basic payment.
        {PreparedUnsealRows::ByIdAndTypeSinceLastPay, "10", "123456789012", {"P1", "P3", "P4", "P5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept.join(u',').toStdString());
        // Every case must start from the same five prepared rows. Rolling back to a savepoint
        // leaves it open, so it is released as well.
        exec("savepoint s");
        ScriptedUi ui;
        EXPECT_EQ(UploadUnsealing({QLatin1String(c.zhlx) == "10", {zhang(c.zhlx, c.account)}, "OP1", c.rule}),
                  UnsealOutcome::Accepted);
        EXPECT_EQ(prepared(), c.kept);
        exec("rollback to s");
        exec("release s");
    }
}

TEST_F(Unsealing, SupplementaryFileHeaderNamesTheUnitsTwin)
{
    ScriptedUi ui;
    UploadUnsealing({false, {zhang("20", "209123456780")}, "OP1", PreparedUnsealRows::ByIdAndType});
    ASSERT_EQ(sent.size(), 1);
    // The header has an account other than SysInfo.Account, then type 2 and one person.
    EXPECT_TRUE(sent[0].startsWith("209887460932<>2<>1<>\r\n1<>2<><>209123456780<>"));
    EXPECT_EQ(uploads, QStringList{"启封 2 1"});
    // The file name keeps the unit's own account, not the twin's, and takes the computer's date
    // rather than the 20240615 found in the saved rows.
    EXPECT_TRUE(FtpParams.LocalFile.endsWith("/upload/QF_bc_887460931205_" + QDate::currentDate().toString("yyyyMMdd")));
}

// A refusal logs one "0" row per person with the person's part of the answer; no answer logs nothing.
TEST_F(Unsealing, RefusedAndUnanswered)
{
    isSuccess = 0;
    errorMsg = QStringLiteral("部分职工启封失败");
    // One part per person, split by bars and ending in the account it concerns. For 123456789012
    // the first part is picked and put after the general message with a semicolon; the part for
    // 123456789024 must not appear in the remark.
    recordInfo = QStringLiteral("|账户状态异常123456789012|证件不符123456789024");
    const struct {
        bool withRecordInfo;
        const char* remark;
    } cases[] = {
        {true, "部分职工启封失败;账户状态异常123456789012"},
        {false, "部分职工启封失败"},
    };
    for (const auto& c : cases) {
        exec("delete from ZLOperSerial");
        boxes.clear();
        ScriptedUi ui;
        UnsealUpload u{true, {zhang()}, "OP1", PreparedUnsealRows::ByAccount, c.withRecordInfo};
        EXPECT_EQ(UploadUnsealing(u), UnsealOutcome::Refused);
        EXPECT_EQ(column(dm->Conn, "select operid || ' ' || result || ' ' || remark from ZLOperSerial"),
                  QStringList{"T20240615009 0 " + QString::fromUtf8(c.remark)});
        EXPECT_EQ(boxes, QStringList{"0/A00"});
    }
    // A refusal leaves the prepared rows alone, so they can be used for another upload.
    EXPECT_EQ(prepared().size(), 5);

    exec("delete from ZLOperSerial");
    boxes.clear();
    // isSuccess is still 0 and recordInfo is still filled, so the empty error message alone turns
    // a refusal into no answer.
    errorMsg.clear();
    ScriptedUi ui;
    EXPECT_EQ(UploadUnsealing({true, {zhang()}, "OP1", PreparedUnsealRows::ByAccount}), UnsealOutcome::NoAnswer);
    EXPECT_TRUE(column(dm->Conn, "select 1 from ZLOperSerial").isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
}

// The centre accepted but a local row cannot be written: nothing stays half written and the user hears the
// trace number.
TEST_F(Unsealing, LocalFailureAfterAcceptanceLeavesNoRowAndNamesTheTraceNumber)
{
    // Only the log insert fails, so the RPT_BG changes belonging to the same save have to be
    // undone with it.
    exec("create trigger refuse_log before insert on ZLOperSerial begin select raise(abort, 'disk full'); end");
    ScriptedUi ui;
    ui.expectMessage({}, IDOK, MsgIcon::Error);
    // The outcome gives the centre's answer, not the success of the local save: the accounts are
    // unsealed there even though nothing was stored here.
    EXPECT_EQ(UploadUnsealing({true, {zhang()}, "OP1", PreparedUnsealRows::ByAccount}), UnsealOutcome::Accepted);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.contains("T20240615009"));
    EXPECT_EQ(prepared().size(), 5);
    EXPECT_TRUE(column(dm->Conn, "select 1 from RPT_BG where operid = 'OP1'").isEmpty());
}

// SQLite ending the whole transaction itself (a full disk, an I/O error; here a ROLLBACK trigger) on any
// table of the save, at the second person: no row of either stays, the prepared rows stay, the user hears
// the trace number, no transaction is left open and the next save works.
TEST_F(Unsealing, SaveEndedBySqliteOnAnyTableLeavesNothing)
{
    UnsealPerson li = zhang("10", "123456789024");
    li.name = QStringLiteral("李四");
    li.id = kId2;
    // The first trigger fires when the old prepared row is deleted; the other two wait for the
    // second account, when the first person's row has already gone into that table.
    const char* const triggers[] = {"before delete on RPT_BG when old.operid = 'P1'",
                                    "before insert on RPT_BG when new.pri_account = '123456789024'",
                                    "before insert on ZLOperSerial when new.pri_account = '123456789024'"};
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        // Raising rollback ends the whole transaction inside SQLite, so the save finds none open
        // when it comes to clean up. The trigger is created before the upload starts and so
        // survives that rollback; it is dropped at the end of each round to free the name.
        dm->Conn.exec(QStringLiteral("create trigger boom %1 begin select raise(rollback, 'disk full'); end")
                          .arg(QString::fromLatin1(trigger)));
        ScriptedUi ui;
        ui.expectMessage({}, IDOK, MsgIcon::Error);
        UploadUnsealing({true, {zhang(), li}, "OP1", PreparedUnsealRows::ByAccount});
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages()[0].text.contains("T20240615009")) << ui.messages()[0].text.toStdString();
        EXPECT_EQ(prepared().size(), 5);
        EXPECT_TRUE(column(dm->Conn, "select 1 from RPT_BG where operid = 'OP1'").isEmpty());
        EXPECT_TRUE(column(dm->Conn, "select 1 from ZLOperSerial").isEmpty());
        // The connection's own depth count has to return to 0 even though SQLite closed the
        // transaction by itself; otherwise the next save would take itself for a nested one.
        EXPECT_EQ(dm->Conn.transactionDepth(), 0);
        exec("drop trigger boom");
    }
    ScriptedUi ui;
    EXPECT_EQ(UploadUnsealing({true, {zhang(), li}, "OP1", PreparedUnsealRows::ByAccount}), UnsealOutcome::Accepted);
    EXPECT_EQ(column(dm->Conn, "select pri_account from RPT_BG where operid = 'OP1' order by rowid"),
              QStringList({"123456789012", "123456789024"}));
    EXPECT_EQ(dm->Conn.transactionDepth(), 0);
}

TEST_F(Unsealing, FieldWithSeparatorIsNotSent)
{
    UnsealPerson p = zhang();
    // The id contains the file's field separator, which would move every later field of the line
    // along by one.
    p.id = QStringLiteral("1101<>01");
    ScriptedUi ui;
    ui.expectMessage({}, IDOK, MsgIcon::Error);
    EXPECT_EQ(UploadUnsealing({true, {p}, "OP1", PreparedUnsealRows::ByAccount}), UnsealOutcome::NotSent);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.startsWith("启封上传文件生成失败："));
    // The file is refused before the centre is called, so there is neither an upload nor a log
    // row.
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(column(dm->Conn, "select 1 from ZLOperSerial").isEmpty());
}
