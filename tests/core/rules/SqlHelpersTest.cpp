// SQL helpers on the data module: bound statements, settings rows, operation ids, the audit log and the
// lookups of the unit's accounts.

#include "DataModule.h"
#include "Records.h"
#include "RulesFixture.h"
#include "SqlHelpers.h"
#include "Upgrades.h"

#include "ScriptedUi.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using zkwtest::column;

namespace {

class SqlHelpers : public ::testing::Test {
protected:
    zkwtest::TempDir dir;
    std::unique_ptr<TDM> dm;

    void SetUp() override
    {
        SysInfo.AppPath = dir.path() + u'/';
        dm = std::make_unique<TDM>();
        DM = dm.get();
        dm->Conn.open(dir.file(QStringLiteral("Zkw.mdb")));
        zkwtest::runScript(dm->Conn, QStringLiteral("stage2005.sql"));
        RunUpgradeSteps(dm->aqDo);
        ResetOperIds();
    }
    void TearDown() override
    {
        DM = nullptr;
        dm.reset();
    }
    zkw::db::Connection& conn() { return dm->Conn; }
    QStringList audit()
    {
        return column(conn(), QStringLiteral("select operid || '|' || opertype || '|' || opermemo from OperSerial "
                                             "where operid > '2006' order by operid"));
    }
};

TEST_F(SqlHelpers, StatementsTakeBoundValues)
{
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
    EXPECT_EQ(InPlaceholders(0), QStringLiteral("?"));
}

TEST_F(SqlHelpers, SearchTextIsEscaped)
{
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
    bool found = true;
    EXPECT_EQ(SysParamValue(QStringLiteral("Updata_EX_info_X"), &found), QString());
    EXPECT_FALSE(found);
    SaveSysParam(QStringLiteral("LastDownLoadDate"), QStringLiteral("最后下载"), QStringLiteral("20230801"));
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
    EXPECT_EQ(NewOperIdAt(conn(), t), QStringLiteral("20230801093015000001"));
    EXPECT_EQ(NewOperIdAt(conn(), t), QStringLiteral("20230801093015000002"));
    // An id of the same second already in the log counts too.
    conn().exec(QStringLiteral("insert into OperSerial (operid, opertype) values ('20230801093015000040', '41')"));
    EXPECT_EQ(NewOperIdAt(conn(), t), QStringLiteral("20230801093015000041"));
    EXPECT_EQ(NewOperIdAt(conn(), t.addSecs(1)), QStringLiteral("20230801093016000001"));

    QStringList ids;
    for (int i = 0; i < 300; ++i)
        ids << NewOperId();
    QStringList sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, ids);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    for (const QString& id : ids)
        EXPECT_EQ(id.size(), 20);
}

TEST_F(SqlHelpers, AuditRowsShareTheBusinessIdAndNeverRepeat)
{
    const QDateTime t(QDate(2023, 8, 1), QTime(10, 0, 0));
    const QString business = NewOperIdAt(conn(), t);
    LogOperationOn(conn(), QStringLiteral("41"), QStringLiteral("姓名:张三  账户设立"), t);
    LogOperationOn(conn(), QStringLiteral("42"), QStringLiteral("公积金账号:001200000105转入"), t);
    EXPECT_EQ(audit(), (QStringList{business + QStringLiteral("|41|姓名:张三  账户设立"),
                                    QStringLiteral("20230801100000000002|42|公积金账号:001200000105转入")}));
    EXPECT_EQ(NewOperIdAt(conn(), t), QStringLiteral("20230801100000000003"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select operdate from OperSerial where operid = ?"), {business}).toString(),
              QStringLiteral("2023-08-01 10:00:00"));
    EXPECT_THROW(conn().exec(QStringLiteral("insert into OperSerial (operid) values (?)"), {business}), zkw::db::Error);

    // A failing insert is rolled back and forgotten.
    conn().exec(QStringLiteral("alter table OperSerial rename to OperSerial_x"));
    EXPECT_NO_THROW(LogOperationOn(conn(), QStringLiteral("41"), QStringLiteral("x"), t));
    EXPECT_EQ(conn().transactionDepth(), 0);
}

TEST_F(SqlHelpers, FixedAuditEntries)
{
    SysInfo.WatchCardId = QStringLiteral("WD0012");
    LogLogin();
    LogTablesDeleted(QStringLiteral("tb02_private; employee;"));
    LogLogout();
    QStringList rows;
    for (const QString& r : audit())
        rows << r.mid(21);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("54|用户登录系统,卡号:WD0012"), QStringLiteral("56|用户删除表格:tb02_private"),
                                 QStringLiteral("56|用户删除表格:employee"), QStringLiteral("56|用户删除表格:"),
                                 QStringLiteral("55|用户退出系统")}));
}

TEST_F(SqlHelpers, UnitAccountLookups)
{
    zkwtest::ScriptedUi ui;
    conn().exec(QStringLiteral("update tb07_unit set jcbl = '12', lastpaytime = '  '"));
    EXPECT_EQ(OpenUnitAccounts(), 1);
    EXPECT_EQ(LastPayMonthOf(QStringLiteral("10")), QStringLiteral("200502"));
    EXPECT_EQ(OpenDateOf(QStringLiteral("10")), QStringLiteral("19990101"));
    EXPECT_EQ(BasicLastPayTime(), QStringLiteral("20050201 00:00:00"));
    EXPECT_EQ(BasicLastPayDate(), QStringLiteral("20050201"));
    EXPECT_EQ(UnitRatioOf(QStringLiteral("10")), 12);
    EXPECT_EQ(UnitRatioOf(QStringLiteral("20")), -1);
    EXPECT_EQ(OpenDateOf(QStringLiteral("20")), QString());
    EXPECT_EQ(DeptNameOf(QStringLiteral("001")), QStringLiteral("财务部"));
    EXPECT_EQ(DeptNameOf(QStringLiteral("999")), QString());

    ui.expectMessage(QStringLiteral("获取单位末次汇缴月份失败,请先下载单位账户信息！"), zkw::ui::IDOK, zkw::ui::MsgIcon::Information);
    EXPECT_EQ(LastPayMonthOf(QStringLiteral("20")), QStringLiteral("none"));

    conn().exec(QStringLiteral("update tb07_unit set jcbl = '8.5', lastpaytime = '20230815 10:11:12'"));
    EXPECT_THROW(UnitRatioOf(QStringLiteral("10")), std::invalid_argument);
    EXPECT_EQ(BasicLastPayDate(), QStringLiteral("20230815"));

    TUnitInfoNew info;
    info.unit_BC.ZHLX = QStringLiteral("stale");
    EXPECT_TRUE(LoadUnitInfo(info));
    EXPECT_EQ(info.unitBasic.unit_name, QStringLiteral("岷安测试单位"));
    EXPECT_EQ(info.unitBasic.address, QStringLiteral("岷安市江北路1号"));
    EXPECT_EQ(info.unit_JB.last_pay_month, QStringLiteral("200502"));
    EXPECT_EQ(info.unit_BC.ZHLX, QString());
    conn().exec(QStringLiteral("delete from tb06_unit_basic"));
    EXPECT_FALSE(LoadUnitInfo(info));
    EXPECT_EQ(info.unit_JB.last_pay_month, QString());
}

} // namespace
