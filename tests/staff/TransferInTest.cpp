/*
 * Tests the rules behind the transfer-in windows by calling them directly. Input passes a check
 * that names the control at fault; a list of persons is then sorted, written as a ZR file and
 * handed to the upload hook. What the hook leaves in FtpParams decides between the rows of a
 * success and one refused row per person. Further tests make the database fail after an accepted
 * upload, prepare the unsealing and edit a prepared transfer. FtpParams, ZLRetFlag and QF_INFO are
 * globals, so several tests plant old values first to show that they don't leak through.
 */
#include "TransferInFixture.h"

using namespace zkwtest;
using zkw::ui::MsgIcon;

namespace {
class TransferIn : public TransferInFixture {};
} // namespace

TEST_F(TransferIn, CheckRefusesInOrder)
{
    // The number's last character is a check digit. For 11010119900307001 the weighted sum is 154,
    // and 154 mod 11 is 0, which calls for 1, so ...012 is refused. 11010119800101103 sums to 112,
    // remainder 2, which calls for X; the small x is refused all the same. Card type 02B takes any
    // text. An empty account is accepted, one of 11 digits is not.
    const struct {
        TransferInInput in;
        const char* message; // empty: accepted
        const char* field;
    } cases[] = {
        {{"", "张三", "01A", kId1, ""}, "必须选择账户类型!", "ComboBox1"},
        {{"10", "  ", "01A", kId1, ""}, "必须输入姓名！", "Edit3"},
        {{"10", "张三1", "01A", kId1, ""}, "姓名只能包含中英文字符！", "Edit3"},
        {{"10", "张,三", "01A", kId1, ""}, "姓名只能包含中英文字符！", "Edit3"},
        {{"10", "张三", "", kId1, ""}, "必须选择证件类型!", "ComboBox4"},
        {{"10", "张三", "01A", "11010119900307001", ""}, "必须输入18位身份证号码！", "Edit4"},
        {{"10", "张三", "01A", "110101199003070012", ""}, "18位身份证号码输入不正确，若包含x，请使用X！", "Edit4"},
        {{"10", "张三", "01A", "11010119800101103x", ""}, "18位身份证号码输入不正确，若包含x，请使用X！", "Edit4"},
        {{"10", "张三", "01A", kId1, "12345678901"}, "公积金账号必须是12位！", "Edit5_12"},
        {{"10", "张<>三", "01A", kId1, ""}, "姓名只能包含中英文字符！", "Edit3"},
        {{"10", "张三", "01A", kId1, ""}, "", ""},
        {{"20", "Li Ming", "01A", kIdX, "209123456780"}, "", ""},
        {{"10", "阿依·古丽", "01A", kId1, "123456789012"}, "", ""},
        {{"10", "张三", "02B", "any text", ""}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.name.toStdString() + " " + c.in.idNumber.toStdString());
        // New for each case, so a message expected by one case can't be used up by the next.
        ScriptedUi ui;
        if (*c.message)
            ui.expectMessage(QString::fromUtf8(c.message), IDOK, MsgIcon::Error);
        const CheckResult r = CheckTransferIn(c.in);
        EXPECT_EQ(r.ok, !*c.message);
        // The field is the name of the control to go back to, and it is empty on success.
        EXPECT_EQ(r.field, QString::fromLatin1(c.field));
    }
}

// "<" and ">" would shift the centre's fields in the ZR file: the check refuses them with one message each.
TEST_F(TransferIn, CheckRefusesFieldSeparatorAndSendsNothing)
{
    ScriptedUi ui;
    ui.expectMessage("内容中有非法字符<,需改为圆括号(", IDOK, MsgIcon::Information);
    ui.expectMessage("内容中有非法字符>,需改为圆括号)", IDOK, MsgIcon::Information);
    // "1234567890<>" is 12 characters long, so it passes the length rule and reaches the character
    // check. The card type 02B keeps the rule for identity numbers out of the way.
    const CheckResult r = CheckTransferIn({"10", "张三", "02B", "AB12", "1234567890<>"});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(confirms.isEmpty());
    EXPECT_TRUE(uploads.isEmpty());
}

// The basic list is sent sorted by account; its rows are written in one transaction after the answer.
TEST_F(TransferIn, BasicListFileAndSuccessRows)
{
    // Leftovers of an earlier business. Neither may show up in this upload or its rows.
    FtpParams.operid = QStringLiteral("OLD");
    FtpParams.ErrorMsgRecordInfo = QStringLiteral("前次");
    ScriptedUi ui;
    UploadTransferInList({entry("孙七", "11010119800101103X", "123456789036", "10"),
                          entry("张三", "110101199003070011", "123456789012", "10")});
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], gb("604172953205<>1<>2<>\r\n"
                          "1<>123456789012<>01<>110101199003070011<>张三<>0<>01A<>\r\n"
                          "2<>123456789036<>01<>11010119800101103X<>孙七<>0<>01A<>\r\n"));
    // The previous trace number is gone before the upload; the count travels with the upload too.
    EXPECT_EQ(uploads, QStringList{"转移 1 2 604172953 887460931 2 1 "});
    // The name is built from "jb" for the basic list, the unit's account and the computer's date,
    // whereas the rows below carry the work date 20240615. The two dates need not agree.
    EXPECT_EQ(FtpParams.LocalFile, dir.path() + "/upload/ZR_jb_887460931205_" + QDate::currentDate().toString("yyyyMMdd"));
    EXPECT_EQ(FtpParams.isSuccess, 1);
    EXPECT_EQ(ZLRetFlag, "1");
    const QStringList written = transferRows();
    // The local business id is generated during the save, so it is read back from the table and
    // not written into the expectation.
    const QString op = rows("select operid from RPT_ZY").value(0);
    ASSERT_FALSE(op.isEmpty());
    const QString name = kSealingAccountName;
    // Two ids are in play: the RPT_ZY and RPT_BG rows share the local one, while the ZLOperSerial
    // rows carry the centre's trace number. Each person gets one row in each of the four tables,
    // in the sorted order.
    EXPECT_EQ(written, QStringList({
                           "ZY " + op + " 20240615 10 123456789012 1 604172953205 " + name,
                           "ZY " + op + " 20240615 10 123456789036 1 604172953205 " + name,
                           "BG " + op + " 20240615 10 123456789012 张三 110101199003070011 2 [] 0 1",
                           "BG " + op + " 20240615 10 123456789036 孙七 11010119800101103X 2 [] 0 1",
                           "ZL T20240615001 10 F55 123456789012 张三 110101199003070011 20240615 [] 1 ",
                           "ZL T20240615001 10 F55 123456789036 孙七 11010119800101103X 20240615 [] 1 ",
                           "log 42 公积金账号:123456789012转入",
                           "log 42 公积金账号:123456789036转入",
                       }));
    // The first audit row has the business's id, the second one of its own.
    const QStringList ids = rows("select operid from OperSerial order by rowid");
    // Guards the two index accesses that follow.
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[0], op);
    EXPECT_NE(ids[1], op);
}

// A supplementary file names the supplementary sealing account; its RPT_ZY rows the basic one.
TEST_F(TransferIn, SupplementaryFileAndRows)
{
    ScriptedUi ui;
    UploadTransferInList({entry("李四", "110101198512121230", "209123456780", "20")});
    ASSERT_EQ(sent.size(), 1);
    // The file carries 209604172954, but the upload line below has 604172954: the leading 209
    // belongs to the file's header and not to the request.
    EXPECT_EQ(sent[0], gb("209604172954<>2<>1<>\r\n1<>209123456780<>01<>110101198512121230<>李四<>0<>01A<>\r\n"));
    EXPECT_EQ(uploads, QStringList{"转移 2 1 604172954 887460932 1 1 "});
    // "bc" in the name keeps the supplementary file apart from the basic one of the same unit and
    // day.
    EXPECT_TRUE(FtpParams.LocalFile.contains("/upload/ZR_bc_887460931205_"));
    EXPECT_EQ(rows("select out_unit_code || ' ' || zhlx from RPT_ZY"), QStringList{"604172953205 20"});
}

// A person without an account: an empty field in the file and empty accounts in the rows.
TEST_F(TransferIn, EmptyAccountTravelsEmpty)
{
    ScriptedUi ui;
    UploadTransferInList({entry("张三", "110101199003070011", "", "10")});
    ASSERT_EQ(sent.size(), 1);
    // The empty account still has its separators, "1<><>01". Leaving the field out would move the
    // card type and everything after it one place to the left.
    EXPECT_EQ(sent[0], gb("604172953205<>1<>1<>\r\n1<><>01<>110101199003070011<>张三<>0<>01A<>\r\n"));
    EXPECT_EQ(rows("select '[' || pri_account || ']' from ZLOperSerial"), QStringList{"[]"});
}

TEST_F(TransferIn, FailureWritesOneRefusedRowPerPerson)
{
    // The first reply has a text of 300 characters, longer than the remark may be. The second has
    // neither trace number nor text, as when the upload fails before an answer.
    const struct {
        UploadReply reply;
        const char* operid;
    } cases[] = {
        {{0, "T20240615009", QString(300, u'错')}, "T20240615009"},
        // No answer: the previous upload's trace number is not carried into the rows.
        {{0, {}, {}}, ""},
    };
    for (const auto& c : cases) {
        exec("delete from ZLOperSerial");
        FtpParams.operid = QStringLiteral("OLD");
        FtpParams.ErrorMsgRecordInfo = QStringLiteral("前次");
        reply = c.reply;
        ScriptedUi ui;
        UploadTransferInList({entry("张三", "110101199003070011", "123456789012", "10"),
                              entry("孙七", "11010119800101103X", "123456789036", "10")});
        EXPECT_EQ(ZLRetFlag, "0");
        // The remark is cut to its first 250 characters, so 50 of the 300 are dropped.
        const QString remark = c.reply.recordInfo.left(250);
        // transferRows() lists four tables, so this also shows that a refusal writes no transfer,
        // no change and no audit row.
        EXPECT_EQ(transferRows(),
                  QStringList({QString("ZL %1 10 F55 123456789012 张三 110101199003070011 20240615 [] 0 ").arg(c.operid) + remark,
                               QString("ZL %1 10 F55 123456789036 孙七 11010119800101103X 20240615 [] 0 ").arg(c.operid) + remark}));
    }
}

// A database failure after the centre accepted: nothing local remains and the user hears the trace number.
TEST_F(TransferIn, FailureAfterAcceptedAnswerLeavesNothingAndNamesTrace)
{
    // RAISE(ABORT) undoes the failing statement but leaves the transaction open. The rows inserted
    // before it vanish only if the program rolls back itself.
    exec("create trigger fail_zl before insert on ZLOperSerial begin select raise(abort, 'disk full'); end");
    ScriptedUi ui;
    // The text is examined below, where it must contain the trace number: the centre has already
    // carried out the transfer, and that number is the user's one link to it.
    ui.expectMessage("", IDOK, MsgIcon::Error);
    UploadTransferInList({entry("张三", "110101199003070011", "123456789012", "10")});
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.contains("T20240615001")) << ui.messages()[0].text.toStdString();
    EXPECT_TRUE(transferRows().isEmpty());
}

// SQLite ending the whole transaction itself (a full disk, an I/O error; here a ROLLBACK trigger) on any
// table of the save, at the second person: no row of either stays, the user hears the trace number, no
// transaction is left open and the next save works.
TEST_F(TransferIn, SaveEndedBySqliteOnAnyTableLeavesNothing)
{
    const char* const tables[] = {"OperSerial", "RPT_ZY", "RPT_BG", "ZLOperSerial"};
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        // OperSerial has the account only within its memo text, so its trigger matches by pattern.
        // Both conditions pick the second person, by which time rows of the first have been
        // inserted.
        const QString column = QString::fromLatin1(table) == "OperSerial" ? "opermemo like '%123456789036%'"
                                                                           : "pri_account = '123456789036'";
        dm->Conn.exec(QStringLiteral("create trigger boom before insert on %1 when new.%2 begin "
                                     "select raise(rollback, 'disk full'); end")
                          .arg(QString::fromLatin1(table), column));
        ScriptedUi ui;
        ui.expectMessage("", IDOK, MsgIcon::Error);
        UploadTransferInList({entry("张三", "110101199003070011", "123456789012", "10"),
                              entry("孙七", "11010119800101103X", "123456789036", "10")});
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages()[0].text.contains("T20240615001")) << ui.messages()[0].text.toStdString();
        EXPECT_TRUE(transferRows().isEmpty());
        // The connection's own count has to agree that the transaction is over, or the next save
        // would start nested in one that no longer exists.
        EXPECT_EQ(dm->Conn.transactionDepth(), 0);
        // Removed before the next table gets its trigger, which uses the same name.
        exec("drop trigger boom");
    }
    ScriptedUi ui;
    UploadTransferInList({entry("张三", "110101199003070011", "123456789012", "10")});
    // One row in each of the four tables for the one person, so the connection is usable again
    // after the failures.
    EXPECT_EQ(transferRows().size(), 4);
    EXPECT_EQ(dm->Conn.transactionDepth(), 0);
}

// A field that would shift the centre's fields: nothing written, nothing sent, no rows.
TEST_F(TransferIn, FieldSeparatorInListStopsBeforeUpload)
{
    ScriptedUi ui;
    ui.expectMessage("", IDOK, MsgIcon::Error);
    // Calls the upload directly, without CheckTransferIn, so the refusal has to come from the
    // writing of the file itself.
    UploadTransferInList({entry("张<>三", "110101199003070011", "123456789012", "10")});
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_TRUE(transferRows().isEmpty());
    // No half-written file may stay behind under the name that a later upload would use.
    EXPECT_FALSE(QFile::exists(dir.path() + "/upload/ZR_jb_887460931205_" + QDate::currentDate().toString("yyyyMMdd")));
    // Reads as failed although no upload took place, so a caller can rely on it here too.
    EXPECT_EQ(FtpParams.isSuccess, 0);
}

TEST_F(TransferIn, SingleSubmission)
{
    // Blanks are put round the name and after the number; the recorded check below shows both
    // trimmed before they go to the centre.
    const TransferInInput in{"10", " 张三 ", "01A", kId1 + " ", "123456789012"};
    {
        // A refusal stops the submission before the confirmation question, so no message is
        // scripted here.
        confirmAnswer = false; // the centre refused the person (its reader has shown why)
        ScriptedUi ui;
        EXPECT_EQ(SubmitSingleTransferIn(in), TransferInOutcome::Stopped);
        EXPECT_EQ(confirms, QStringList{"张三|" + kId1 + "|01A|1|123456789012"});
    }
    confirmAnswer = true;
    {
        ScriptedUi ui;
        // Saying No after a passed check gives the same outcome as a refusal: Stopped, with
        // nothing sent and nothing stored.
        ui.expectMessage(kConfirm, IDNO);
        EXPECT_EQ(SubmitSingleTransferIn(in), TransferInOutcome::Stopped);
    }
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_TRUE(transferRows().isEmpty());
    {
        ScriptedUi ui;
        ui.expectMessage(kConfirm, IDYES);
        EXPECT_EQ(SubmitSingleTransferIn(in), TransferInOutcome::Succeeded);
    }
    // From here on the upload fails, which gives Failed and not Stopped: the data did go out, and
    // the result box and a failure row follow.
    reply = {0, QStringLiteral("T2"), QStringLiteral("拒绝")};
    {
        ScriptedUi ui;
        ui.expectMessage(kConfirm, IDYES);
        EXPECT_EQ(SubmitSingleTransferIn(in), TransferInOutcome::Failed);
    }
    // Two entries for four submissions: the two that were stopped open no result box.
    EXPECT_EQ(results, QStringList({"1/F55", "0/F55"}));
}

// A supplementary account takes its salary from the same person's basic account, so without a
// basic one in normal state there is nothing to prepare and the function returns false.
TEST_F(TransferIn, UnsealingNeedsANormalBasicTwin)
{
    {
        ScriptedUi ui;
        ui.expectMessage("未查询到该公积金账户信息，请重新下载职工账户信息后，确认该职工基本公积金账户已在单位内且状态正常！", IDOK,
                         MsgIcon::Error);
        EXPECT_FALSE(PrepareTransferUnsealing(entry("张三", "110101199003070011", "209123456780", "20")));
    }
    addStaff(dm->Conn, "123456789205", "张三", kId1, "6000.5", "010");
    ScriptedUi ui;
    ASSERT_TRUE(PrepareTransferUnsealing(entry("张三", "110101199003070011", "209123456780", "20")));
    // The account and type are those of the entry, the supplementary ones; the salary 6000.5 is
    // taken from the basic staff row.
    EXPECT_EQ(QStringList({QF_INFO.Account, QF_INFO.ZHLX, QF_INFO.Name, QF_INFO.id, QF_INFO.salary}).join(u' '),
              "209123456780 20 张三 110101199003070011 6000.5");
    EXPECT_FALSE(QF_INFO.isPLQF);
    ASSERT_TRUE(PrepareTransferUnsealing(entry("张三", "110101199003070011", "123456789012", "10")));
    // A basic account gets no salary. The 6000.5 of the call before must be cleared from the
    // global record, or it would be offered for another account.
    EXPECT_EQ(QF_INFO.salary, "");
}

// The edit of a prepared transfer: the monthly rule only when the account changes, and it counts the row itself.
TEST_F(TransferIn, EditOfPreparedRow)
{
    // Empties both tables first, so each case starts from one prepared row. The paying unit is
    // left blank so that a successful edit shows it being filled in.
    const auto prepare = [this](const char* workdate) {
        exec("delete from RPT_BG");
        exec("delete from RPT_ZY");
        exec("insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, ywlx, isZL) "
             "values ('P1', ?, '10', '123456789012', '张三', ?, '2', '0')",
             {QString::fromLatin1(workdate), kId1});
        exec("insert into RPT_ZY (operid, workdate, zhlx, pri_account, zylx, out_unit_code, out_unit_name) "
             "values ('P1', ?, '10', '123456789012', '02', '', '')",
             {QString::fromLatin1(workdate)});
    };
    // The month of this day is the month the rule looks at: 20240603 falls in it, 20240530 does
    // not.
    const QDate day(2024, 6, 15);
    const struct {
        const char* workdate;
        const char* account;
        bool saved;
    } cases[] = {
        {"20240603", "123456789099", false}, // this month, account changed: the row itself refuses
        {"20240603", "123456789012", true},  // account unchanged: no rule
        {"20240530", "123456789099", true},  // last month
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.workdate) + " " + c.account);
        prepare(c.workdate);
        ScriptedUi ui;
        if (c.saved)
            ui.expectMessage("修改成功！", IDOK, MsgIcon::Information);
        else
            ui.expectMessage("操作失败!在本月已存在变更记录，请先在预处理业务管理中做处理！", IDOK, MsgIcon::Error);
        // The last two arguments identify the row as it was, by business id and old account. The
        // rule compares the old account with the new one to see whether it applies.
        EXPECT_EQ(UpdatePreparedTransferIn(entry("张 三", kId1.toLatin1().constData(), c.account, "10"), day, "P1",
                                           "123456789012"),
                  c.saved);
        // A refusal must leave account, date and name as they were in both tables. A success moves
        // the date to 20240615, keeps the blank inside "张 三" and enters the sealing account as the
        // paying unit.
        const QString expectedAccount = QString::fromLatin1(c.saved ? c.account : "123456789012");
        EXPECT_EQ(rows("select pri_account || ' ' || workdate || ' ' || name from RPT_BG"),
                  QStringList{expectedAccount + (c.saved ? " 20240615 张 三" : QString(" ") + c.workdate + " 张三")});
        EXPECT_EQ(rows("select pri_account || ' ' || out_unit_code || out_unit_name from RPT_ZY"),
                  QStringList{expectedAccount + (c.saved ? " 604172953205" + kSealingAccountName : QString(" "))});
    }
}

// A ZR file that cannot be written: its message is all, no result box and nothing sent.
TEST_F(TransferIn, UnwritableFileShowsOnlyItsMessage)
{
    ScriptedUi ui;
    // The submission does not run CheckTransferIn, so the name with "<>" gets past the centre's
    // check and the confirmation and is stopped when the file is written.
    ui.expectMessage(kConfirm, IDYES);
    ui.expectMessage("", IDOK, MsgIcon::Error);
    EXPECT_EQ(SubmitSingleTransferIn({"10", "张<>三", "02B", "AB12", "123456789012"}), TransferInOutcome::Failed);
    // The first message is the confirmation; the one about the file is the second, hence index 1
    // below.
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_TRUE(ui.messages()[1].text.startsWith(QStringLiteral("转入上传文件生成失败"))) << ui.messages()[1].text.toStdString();
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(transferRows().isEmpty());
}
