// SQL helpers on the data module: bound statements, settings rows, operation ids, the audit log and the
// lookups of the unit's accounts.

#include "DataModule.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "UpgradedDataModule.h"

#include "ScriptedUi.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using zkwtest::column;

namespace {

// Runs the helpers against the upgraded database behind dm. The ids handed out are counted in
// state that outlives a single test, so that state is reset for each one; otherwise the counters
// expected below would depend on which tests ran before.
class SqlHelpers : public UpgradedDataModule {
protected:
    void SetUp() override
    {
        UpgradedDataModule::SetUp();
        ResetOperIds();
    }
    zkw::db::Connection& conn() { return dm->Conn; }
    // Returns the log as "id|type|text" in id order. Ids begin with the date and have a fixed
    // length, so comparing them as text follows time: entries from before 2006 are left out and
    // the rest appear in the order they were written.
    QStringList audit()
    {
        return column(conn(), QStringLiteral("select operid || '|' || opertype || '|' || opermemo from OperSerial "
                                             "where operid > '2006' order by operid"));
    }
};

TEST_F(SqlHelpers, StatementsTakeBoundValues)
{
    // Holds a single quote, a double quote, a semicolon and a comment mark. Joined into the
    // statement it would end the literal early; bound, it must come back unchanged.
    const QString name = QStringLiteral("O'Brien\"; drop table employee; --");
    EXPECT_EQ(ExecSql(dm->aqDo, QStringLiteral("insert into employee (empid, pri_account) values (?, ?)"),
                      {name, QStringLiteral("001200000199")}),
              1);
    EXPECT_EQ(OpenSql(dm->aqTemp, QStringLiteral("select empid from employee where pri_account = :acct"),
                      QVariantMap{{QStringLiteral("acct"), QStringLiteral("001200000199")}}),
              1);
    EXPECT_EQ(dm->aqTemp.fieldByName(QStringLiteral("empid")).asString(), name);
    EXPECT_THROW(OpenSql(dm->aqTemp, QStringLiteral("select * from no_such_table")), zkw::db::Error);
    EXPECT_EQ(InPlaceholders(3), QStringLiteral("?, ?, ?"));
    // Zero values still give one placeholder, not an empty text.
    EXPECT_EQ(InPlaceholders(0), QStringLiteral("?"));
}

// SQLite keeps the count of the last insert, update or delete, so a create, drop or select that
// follows one could report that older number. The order of the cases provokes this: each such
// statement comes after a change and must return 0.
TEST_F(SqlHelpers, RowsAffectedCountOnlyWhatTheStatementChanged)
{
    struct Case {
        const char* name;
        const char* sql;
        // A text with two real statements is refused before either of them runs. Empty statements
        // and a comment after the first one are accepted.
        int rows; // -1: refused
        int employeesAfter;
    };
    // In order: each statement runs after the ones above it.
    const Case cases[] = {
        {"insert", "insert into employee (empid, pri_account) values ('e1', '001200000101')", 1, 1},
        {"create after an insert", "create table scratch (a text)", 0, 1},
        {"insert of two rows", "insert into employee (empid, pri_account) select 'e2', '001200000102' union all "
                               "select 'e3', '001200000103'", 2, 3},
        {"select after an insert", "select * from employee", 0, 3},
        {"update", "update employee set alias = 'x' where empid in ('e1', 'e2')", 2, 3},
        {"update of nothing", "update employee set alias = 'y' where empid = 'none'", 0, 3},
        {"drop after an update", "drop table scratch", 0, 3},
        {"delete", "delete from employee where empid = 'e3'", 1, 2},
        {"two statements", "delete from employee; delete from department", -1, 2},
        {"a statement after a select", "select 1; delete from employee", -1, 2},
        {"trailing semicolons and a comment", "delete from employee where empid = 'e2'; ; -- done", 1, 1},
    };
    const auto employees = [this] { return conn().scalar(QStringLiteral("select count(*) from employee")).toInt(); };
    // Starts from no employees, so the totals in the table can be followed by hand: 1 after the
    // first insert, 3 after the second, 2 after the delete and 1 at the end.
    conn().exec(QStringLiteral("delete from employee"));
    const int departments = conn().scalar(QStringLiteral("select count(*) from department")).toInt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rows < 0)
            EXPECT_THROW(ExecSql(dm->aqDo, QString::fromUtf8(c.sql)), zkw::db::Error);
        else
            EXPECT_EQ(ExecSql(dm->aqDo, QString::fromUtf8(c.sql)), c.rows);
        EXPECT_EQ(employees(), c.employeesAfter);
    }
    // If there were no departments to begin with, the unchanged count below would say nothing
    // about the refused "delete from department".
    EXPECT_GT(departments, 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from department")).toInt(), departments);
    EXPECT_THROW(OpenSql(dm->aqTemp, QStringLiteral("select 1; select 2")), zkw::db::Error);
}

TEST_F(SqlHelpers, SearchTextIsEscaped)
{
    // The percent sign, the underscore and the backslash each get a backslash in front. The
    // backslash needs it as well because it is the escape character itself.
    EXPECT_EQ(LikeEscape(QStringLiteral("5%_a\\b")), QStringLiteral("5\\%\\_a\\\\b"));
    EXPECT_EQ(PayModeCode(true), QStringLiteral("1"));
    EXPECT_EQ(PayModeCode(false), QStringLiteral("2"));
    EXPECT_EQ(BizTypeCodeOf(QStringLiteral("转入")), QStringLiteral("1"));
    EXPECT_EQ(BizTypeCodeOf(QStringLiteral("合并")), QStringLiteral("3"));
    // A wildcard typed by a caller matches only itself.
    EXPECT_EQ(BizTypeCodeOf(QStringLiteral("%")), QString());
    EXPECT_EQ(BizTypeCodeOf(QStringLiteral("_")), QString());
}

TEST_F(SqlHelpers, SysParamUpsert)
{
    // Starts as true so that the check below proves the function sets it for a missing row.
    bool found = true;
    EXPECT_EQ(SysParamValue(QStringLiteral("Updata_EX_info_X"), &found), QString());
    EXPECT_FALSE(found);
    SaveSysParam(QStringLiteral("LastDownLoadDate"), QStringLiteral("最后下载"), QStringLiteral("20230801"));
    // The same key in another case must update the existing row, name and value alike. The query
    // below ignores case too, so a second row would show up in its result.
    SaveSysParam(QStringLiteral("lastdownloaddate"), QStringLiteral("最后下载日期"), QStringLiteral("20230802"));
    EXPECT_EQ(column(conn(), QStringLiteral("select ParamName || '|' || ValueChar from SysParam where ParamID like "
                                            "'LastDownLoadDate'")),
              QStringList{QStringLiteral("最后下载日期|20230802")});
    EXPECT_EQ(SysParamValue(QStringLiteral("hbj_account"), &found), QStringLiteral("-1"));
    EXPECT_TRUE(found);
}

TEST_F(SqlHelpers, OperationIdsAreDistinctAndOrderedUnderRapidCalls)
{
    const QDateTime t(QDate(2023, 8, 1), QTime(9, 30, 15));
    // The id is the time to the second in 14 digits followed by a six-digit counter. The next call
    // gets 000002 although nothing was logged in between.
    EXPECT_EQ(NewOperIdAt(conn(), t), QStringLiteral("20230801093015000001"));
    EXPECT_EQ(NewOperIdAt(conn(), t), QStringLiteral("20230801093015000002"));
    // An id of the same second already in the log counts too.
    conn().exec(QStringLiteral("insert into OperSerial (operid, opertype) values ('20230801093015000040', '41')"));
    EXPECT_EQ(NewOperIdAt(conn(), t), QStringLiteral("20230801093015000041"));
    // A new second starts the counter at 1 again; the id still sorts after the earlier ones
    // because its time is later.
    EXPECT_EQ(NewOperIdAt(conn(), t.addSecs(1)), QStringLiteral("20230801093016000001"));

    QStringList ids;
    for (int i = 0; i < 300; ++i)
        ids << NewOperId();
    QStringList sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, ids);
    // The sorted comparison would accept two equal neighbours, so distinctness is checked on its
    // own.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    for (const QString& id : ids)
        EXPECT_EQ(id.size(), 20);
}

// Follows the counter through one second. In the third case the business receives 000003 and never
// logs it, so the row written takes 000004 and must not pick up the unused id.
TEST_F(SqlHelpers, AuditRowsTakeOnlyTheirOwnBusinessId)
{
    const QDateTime t(QDate(2023, 8, 1), QTime(10, 0, 0));
    const QString p = QStringLiteral("20230801100000");
    struct Case {
        const char* name;
        bool handOut;       // a business is handed an id first
        bool passIt;        // and logs with it
        const char* opertype;
        const char* expectedId; // counter of the row written
    };
    // In order, all in one second.
    const Case cases[] = {
        {"business logs with its id", true, true, "41", "000001"},
        {"a row without a business", false, false, "42", "000002"},
        {"an id handed out and never logged", true, false, "55", "000004"},
        {"the next business", true, true, "46", "000005"},
        {"sign-out after it", false, false, "55", "000006"},
    };
    QStringList expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString business = c.handOut ? NewOperIdAt(conn(), t) : QString();
        // An empty id asks for a new one; a given id is used for the row as it stands if it is
        // still free.
        LogOperationOn(conn(), QString::fromLatin1(c.opertype), QString::fromUtf8(c.name), t,
                       c.passIt ? business : QString());
        expected << p + QString::fromLatin1(c.expectedId) + u'|' + QString::fromLatin1(c.opertype) + u'|' +
                        QString::fromUtf8(c.name);
        if (c.passIt) {
            EXPECT_EQ(business, p + QString::fromLatin1(c.expectedId));
        }
    }
    EXPECT_EQ(audit(), expected);
    EXPECT_EQ(conn().scalar(QStringLiteral("select operdate from OperSerial where operid = ?"), {p + "000001"}).toString(),
              QStringLiteral("2023-08-01 10:00:00"));
    // The table itself refuses a repeated id, which is why the call below must find another number
    // before it inserts.
    EXPECT_THROW(conn().exec(QStringLiteral("insert into OperSerial (operid) values (?)"), {p + "000001"}), zkw::db::Error);

    // A business id already in the log (another running copy logged it) gives the row the next free id.
    LogOperationOn(conn(), QStringLiteral("41"), QStringLiteral("again"), t, p + QStringLiteral("000001"));
    EXPECT_EQ(audit().last(), p + QStringLiteral("000007|41|again"));

    // A failing insert is rolled back and forgotten.
    conn().exec(QStringLiteral("alter table OperSerial rename to OperSerial_x"));
    EXPECT_NO_THROW(LogOperationOn(conn(), QStringLiteral("41"), QStringLiteral("x"), t));
    EXPECT_EQ(conn().transactionDepth(), 0);
    // Inside a business's transaction the failure is the business's.
    {
        // Never committed, so it is rolled back at the end of the block. The error must reach the
        // caller here, because its own changes belong together with the log row.
        zkw::db::Transaction business(conn());
        EXPECT_THROW(LogOperationOn(conn(), QStringLiteral("41"), QStringLiteral("x"), t), std::exception);
    }
    EXPECT_EQ(conn().transactionDepth(), 0);
}

TEST_F(SqlHelpers, FixedAuditEntries)
{
    SysInfo.WatchCardId = QStringLiteral("WD0012");
    LogLogin();
    // The list is split at semicolons and the names are trimmed. The closing semicolon leaves an
    // empty last part, which gets a log row of its own, hence the third entry without a name.
    LogTablesDeleted(QStringLiteral("tb02_private; employee;"));
    LogLogout();
    QStringList rows;
    // Cuts off the 20 characters of the id and the separator, since the ids depend on the clock.
    for (const QString& r : audit())
        rows << r.mid(21);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("54|用户登录系统,卡号:WD0012"), QStringLiteral("56|用户删除表格:tb02_private"),
                                 QStringLiteral("56|用户删除表格:employee"), QStringLiteral("56|用户删除表格:"),
                                 QStringLiteral("55|用户退出系统")}));
}

TEST_F(SqlHelpers, UnitAccountLookups)
{
    zkwtest::ScriptedUi ui;
    // A blank lastpaytime makes the lookup fall back on the last paid month: 200502 becomes
    // 20050201 with the time 00:00:00. Once a time is stored, further below, its date part is
    // used.
    conn().exec(QStringLiteral("update tb07_unit set jcbl = '12', lastpaytime = '  '"));
    EXPECT_EQ(OpenUnitAccounts(), 1);
    EXPECT_EQ(LastPayMonthOf(QStringLiteral("10")), QStringLiteral("200502"));
    EXPECT_EQ(OpenDateOf(QStringLiteral("10")), QStringLiteral("19990101"));
    EXPECT_EQ(BasicLastPayTime(), QStringLiteral("20050201 00:00:00"));
    EXPECT_EQ(BasicLastPayDate(), QStringLiteral("20050201"));
    EXPECT_EQ(UnitRatioOf(QStringLiteral("10")), 12);
    // The unit has no account of type 20 here. The ratio then answers -1 and the opening date an
    // empty string.
    EXPECT_EQ(UnitRatioOf(QStringLiteral("20")), -1);
    EXPECT_EQ(OpenDateOf(QStringLiteral("20")), QString());
    EXPECT_EQ(DeptNameOf(QStringLiteral("001")), QStringLiteral("财务部"));
    EXPECT_EQ(DeptNameOf(QStringLiteral("999")), QString());

    // The message must be announced before the call that shows it. Of the lookups for the missing
    // account this is the one that tells the user, and it returns "none".
    ui.expectMessage(QStringLiteral("获取单位末次汇缴月份失败,请先下载单位账户信息！"), zkw::ui::IDOK, zkw::ui::MsgIcon::Information);
    EXPECT_EQ(LastPayMonthOf(QStringLiteral("20")), QStringLiteral("none"));

    conn().exec(QStringLiteral("update tb07_unit set jcbl = '8.5', lastpaytime = '20230815 10:11:12'"));
    // The ratio has to be a whole number: "8.5" raises an error and is not cut to 8.
    EXPECT_THROW(UnitRatioOf(QStringLiteral("10")), std::invalid_argument);
    EXPECT_EQ(BasicLastPayDate(), QStringLiteral("20230815"));

    TUnitInfoNew info;
    // Filled beforehand to show that loading clears the part for which no account row exists, so a
    // reused structure does not carry old values along.
    info.unit_BC.ZHLX = QStringLiteral("stale");
    EXPECT_TRUE(LoadUnitInfo(info));
    EXPECT_EQ(info.unitBasic.unit_name, QStringLiteral("岷安测试单位"));
    EXPECT_EQ(info.unitBasic.address, QStringLiteral("岷安市江北路1号"));
    EXPECT_EQ(info.unit_JB.last_pay_month, QStringLiteral("200502"));
    EXPECT_EQ(info.unit_BC.ZHLX, QString());
    conn().exec(QStringLiteral("delete from tb06_unit_basic"));
    // Without the unit row loading fails, and the account part that held 200502 is emptied as
    // well, although tb07_unit still has its row.
    EXPECT_FALSE(LoadUnitInfo(info));
    EXPECT_EQ(info.unit_JB.last_pay_month, QString());
}

} // namespace
