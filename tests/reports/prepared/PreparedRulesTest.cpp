// The rules of the prepared-business managers: the change list and its search, the buttons a change
// allows, deleting and re-dating, the records handed to the reprint dialogs, the withdrawals, the change
// roster and the sealing rosters.

#include "Amounts.h"
#include "BusinessRecords.h"
#include "PreparedChanges.h"
#include "PreparedFixture.h"
#include "PreparedRosters.h"
#include "StringGrid.h"

using namespace zkwtest;
using namespace Qt::StringLiterals;
using zkw::ui::MsgIcon;

namespace {

// Runs the manager functions against real tables: a test writes prepared rows with change() and
// exec(), calls the function, then checks the tables left behind or the shared records it filled.
// listed() and listedField() read through the list's own SQL, and rowOf() turns a listed row into
// the PreparedRow that the delete, re-date, button and reprint functions take. A row must
// therefore pass the list's conditions before rowOf() can hand it on. The records ZY, Out, FC,
// FC2, FC3, TQ and RptInfo are globals, so some tests reset them, and others leave old values in
// to see them replaced.
class PreparedRules : public PreparedFixture {
protected:
    // The listed operids for a filter, in date order.
    QStringList listed(const PreparedChangeFilter& f = {}, const QList<DeptLink>& depts = {})
    {
        // PreparedChangeConditions both returns SQL text and fills params, so the text has to be
        // built before rows() binds them. The text is appended straight after the base SQL, which
        // already ends inside a where clause.
        zkw::db::Params params;
        const QString sql = PreparedChangesBaseSql() + PreparedChangeConditions(f, depts, params) + u" order by a.workdate, a.operid"_s;
        return rows(u"select operid from ("_s + sql + u')', params);
    }
    QString listedField(const char* operid, const char* field)
    {
        // The field name is pasted into the SQL, since a column name cannot be a bound parameter;
        // the operid is bound.
        const QStringList v = rows(u"select "_s + QString::fromLatin1(field) + u" from ("_s + PreparedChangesBaseSql() +
                                       u") where operid = ?"_s,
                                   {QString::fromLatin1(operid)});
        // The fallback tells a row that is not listed from a listed row with an empty text.
        // Several cases expect "", and a row left out of the list would otherwise pass them.
        return v.value(0, u"<none>"_s);
    }
    // The first listed row of an operation, as the manager hands it on.
    PreparedRow rowOf(const char* operid)
    {
        // An operation can hold one row per fund under the same operid. Ordering by rowid makes
        // the row inserted first the one returned.
        DM->aqBG.open(PreparedChangesBaseSql() + u" and a.operid = ? order by a.rowid"_s, {QString::fromLatin1(operid)});
        // An EXPECT, because gtest's fatal ASSERT macros work only in functions returning void.
        // The operid in the message shows which call found no row.
        EXPECT_GE(DM->aqBG.recordCount(), 1) << operid;
        // The row is read while the query is open: aqBG belongs to the shared data module and is
        // closed before returning.
        PreparedRow r = PreparedRowAt(DM->aqBG, 0);
        DM->aqBG.close();
        return r;
    }
};

// Three rows must stay out of the list: d1 is direct-connect, u1 has the business code Z9 and u2
// the account type 30, neither of which the list shows.
TEST_F(PreparedRules, TheListShowsTheTextsOfEachChangeAndLeavesOutDirectAndUncodedRows)
{
    change("k1", "20240301", "10", "123456789205", "张三", "110101199003070011", 720, "1");
    change("z1", "20240302", "10", "123456788205", "李四", "110101198805050022", 650, "5", "1", "", "6");
    // x1 and s1 both store the stop reason 1 but differ in business. The list shows 离退休 for
    // business 4 and 参军 for business 6, so the reason text depends on the business.
    change("x1", "20240303", "10", "123456787205", "王五", "110101197701010033", 500, "4", "", "0", "", "1");
    change("s1", "20240304", "10", "123456786205", "赵六", "110101196612120044", 400, "6", "35", "0", "", "1");
    change("s2", "20240305", "10", "123456785205", "钱七", "110101195511110055", 300, "6", "34");
    // Summary 31 shows the same text as summary 35 of s1, so the text alone does not tell which
    // code is stored.
    change("s3", "20240306", "10", "123456784205", "孙八", "110101194410100066", 200, "6", "31");
    change("d1", "20240307", "10", "123456783205", "周九", "110101193309090077", 100, "5", "0", "1");
    change("u1", "20240308", "10", "123456782205", "吴十", "110101192208080088", 100, "Z9");
    change("u2", "20240309", "30", "123456781205", "郑一", "110101191107070099", 100, "1");
    EXPECT_EQ(listed(), (QStringList{"k1", "z1", "x1", "s1", "s2", "s3"}));
    // An empty expected text is a rule too: an opening has no summary and no deadline, and a
    // person without an employee record has an empty department.
    const struct {
        const char* operid;
        const char* field;
        const char* text;
    } cases[] = {
        {"k1", "zhlx_cn", "基本公积金"},        {"k1", "workdate_cn", "2024-03-01"},  {"k1", "isZL_cn", "非直联"},
        {"k1", "ywlx_cn", "账户设立"},          {"k1", "zy_cn", ""},                  {"k1", "TJDeadline_CN", ""},
        {"z1", "ywlx_cn", "职工转出"},          {"z1", "zy_cn", "待转出停缴"},        {"z1", "TJDeadline_CN", "6个月"},
        {"x1", "ywlx_cn", "职工待销户停缴"},    {"x1", "DXHTJReason_CN", "离退休"},   {"s1", "ywlx_cn", "职工封存"},
        {"s1", "zy_cn", "停薪停缴"},            {"s1", "DXHTJReason_CN", "参军"},     {"s2", "ywlx_cn", "职工封存"},
        {"s2", "zy_cn", "外封"},                {"s3", "zy_cn", "停薪停缴"},          {"k1", "dept", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listedField(c.operid, c.field), QString::fromUtf8(c.text)) << c.operid << " " << c.field;
}

// The four rows are built so that each filter separates them by one property; the expected lists
// are in date order, as listed() returns them.
TEST_F(PreparedRules, TheSearchKeepsEachConditionItsOwnWay)
{
    // The IDs of a and b are one number in two forms. Leaving out the century 19 and the final
    // check character turns 11010119900307002X into 110101900307002, so a search by either form
    // must find both rows.
    change("a", "20240301", "10", "123456789205", "张三", "11010119900307002X", 720, "1");
    // The name holds a real percent sign, and the next row a real underscore. Used as unescaped
    // LIKE wildcards, they would match all four rows instead of one.
    change("b", "20240302", "20", "209123456789", "张%三", "110101900307002", 300, "5");
    change("c", "20240303", "10", "123456788205", "李_四", "110101198805050022", 650, "6", "34");
    change("d", "20240304", "10", "123456787205", "王五", "110101197701010033", 500, "4");
    exec("insert into employee (empid, pri_account, alias) values ('E01', '123456789205', '小张'), "
         "('E02', '209123456789', ''), ('E03', '123456788205', '李四'), ('X04', '123456787205', '')");
    // Department 003 lies under 002, which lies under 001, so a search for 001 has to go down two
    // levels. Departments 005 and 006 name each other as parent, so a walk down the tree must
    // remember where it has been or it would never end.
    exec("insert into department (masterid, deptid, deptname) values ('000', '001', '总部'), ('001', '002', '财务'), "
         "('002', '003', '会计'), ('000', '004', '销售'), ('006', '005', '甲'), ('005', '006', '乙')");
    // Nobody belongs to 001 or 005 directly. Their matches can come only through the departments
    // below them.
    exec("insert into deptemp (deptid, empid) values ('003', 'E01'), ('002', 'E02'), ('004', 'E03'), ('006', 'X04')");
    // The search takes the department tree as plain child and parent pairs, loaded once here and
    // passed to each case.
    QList<DeptLink> depts;
    for (const PreparedDept& d : LoadPreparedDepts())
        depts.append({d.deptid, d.masterid});
    // The account case is typed with blanks around it: " 8920 " is trimmed and then found inside
    // 123456789205. The staff number case leaves out d, whose number X04 does not contain E0.
    const struct {
        const char* what;
        PreparedChangeFilter filter;
        QStringList expected;
    } cases[] = {
        {"nothing", {}, {"a", "b", "c", "d"}},
        {"account type", {.zhlx = "20"}, {"b"}},
        {"business", {.ywlx = "6"}, {"c"}},
        {"account contains", {.account = " 8920 "}, {"a"}},
        {"typed % is literal", {.name = "%"}, {"b"}},
        {"typed _ is literal", {.name = "_"}, {"c"}},
        {"name correction contains", {.alias = "小"}, {"a"}},
        {"18 digits with x: stored with X and in 15 digits", {.id = "11010119900307002x"}, {"a", "b"}},
        {"15 digits: stored so and in 18 digits", {.id = "110101900307002"}, {"a", "b"}},
        {"another ID", {.id = "110101198805050023"}, {}},
        {"staff number contains", {.empid = "E0"}, {"a", "b", "c"}},
        {"parent department at any depth", {.deptid = "001"}, {"a", "b"}},
        {"leaf department", {.deptid = "003"}, {"a"}},
        {"a cycle in the parents ends", {.deptid = "005"}, {"d"}},
        {"(000) is every department", {.deptid = "000"}, {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listed(c.filter, depts), c.expected) << c.what;
}

// Each business as the list shows it: its text comes from the database's own code table.
TEST_F(PreparedRules, ButtonsOfEachChange)
{
    // edit, delete, report, re-date
    const struct {
        const char* what;
        const char* ywlx;
        const char* zy;
        const char* workdate;
        bool direct;
        // A plain transfer out is the one case that may be edited; the same business with summary
        // 1 may not. Openings and unsealings offer no report. The opening from February keeps the
        // same buttons as the one in the current month.
        ChangeButtons buttons;
    } cases[] = {
        {"opening this month", "1", "", "20240315", false, {false, true, false, true}},
        {"opening of an earlier month", "1", "", "20240215", false, {false, true, false, true}},
        {"transfer in", "2", "", "20240315", false, {false, true, true, true}},
        {"unsealing", "3", "", "20240315", false, {false, true, false, true}},
        {"transfer out", "5", "", "20240315", false, {true, true, true, true}},
        {"pending-transfer stop", "5", "1", "20240315", false, {false, true, true, true}},
        {"central sealing", "6", "34", "20240315", false, {false, true, true, true}},
        {"salary stop", "6", "35", "20240315", false, {false, true, true, true}},
        {"pending close", "4", "", "20240315", false, {false, true, true, true}},
        {"direct connect", "5", "", "20240315", true, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        // Each case reuses the operid "c". Without emptying the table, rowOf() would keep
        // returning the row of the first case.
        exec("delete from RPT_BG");
        change("c", c.workdate, "10", "123456789205", "张三", "110101199003070011", 720, c.ywlx, c.zy);
        // The stored row is never direct-connect, because the list would leave it out and rowOf()
        // would find nothing. The direct case sets the flag on the record afterwards.
        PreparedRow row = rowOf("c");
        if (c.direct)
            row.isZL = u"1"_s; // as a row made current before the list was read again
        EXPECT_EQ(ButtonsForChange(row, u"202403"_s), c.buttons) << c.what;
    }
}

// Deleting goes by account and business, not by the chosen operid: choosing z2 also removes z1,
// while the opening k1 of the same account stays.
TEST_F(PreparedRules, DeletingATransferOutTakesEveryPreparedRowOfThatPersonAndType)
{
    change("z1", "20240301", "10", "123456789205", "张三", "110101199003070011", 720, "5");
    change("z2", "20240305", "10", "123456789205", "张三", "110101199003070011", 720, "5");
    change("k1", "20240306", "10", "123456789205", "张三", "110101199003070011", 720, "1");
    change("z3", "20240307", "10", "123456788205", "李四", "110101198805050022", 650, "5");
    change("z4", "20240308", "10", "123456788205", "李四", "110101198805050022", 650, "5", "", "1");
    exec("insert into RPT_ZY (operid, pri_account, out_unit_code) values ('z1', '123456789205', 'X'), "
         "('z3', '123456788205', 'Y')");
    // The operids b1 and b2 match no change row, so these entries can be found only through the
    // account.
    exec("insert into RPT_BJ (operid, pri_account) values ('b1', '123456789205'), ('b2', '123456788205')");
    // The result is false when no row was skipped and true when a direct-connect row was.
    EXPECT_FALSE(DeletePreparedChanges({rowOf("z2")}));
    EXPECT_EQ(col("select operid from RPT_BG order by operid"), (QStringList{"k1", "z3", "z4"}));
    EXPECT_EQ(col("select operid from RPT_ZY"), QStringList{"z3"});
    EXPECT_EQ(col("select operid from RPT_BJ"), QStringList{"b2"});
    // A direct-connect transfer out of the account keeps its transfers and entries.
    EXPECT_FALSE(DeletePreparedChanges({rowOf("z3")}));
    EXPECT_EQ(col("select operid from RPT_BG order by operid"), (QStringList{"k1", "z4"}));
    EXPECT_EQ(col("select operid from RPT_ZY"), QStringList{"z3"});
    EXPECT_EQ(col("select operid from RPT_BJ"), QStringList{"b2"});
    // A direct-connect row is skipped and told.
    PreparedRow direct = rowOf("k1");
    // The flag is set on the record because a stored direct-connect row is not listed. The delete
    // must go by the record it is given, so k1 stays in the table.
    direct.isZL = u"1"_s;
    EXPECT_TRUE(DeletePreparedChanges({direct}));
    EXPECT_EQ(col("select operid from RPT_BG order by operid"), (QStringList{"k1", "z4"}));
}

// Deleting an opening also removes its simulated account from tb_anolog, unless a direct-connect
// opening still uses that account. So 12345 goes with k1, but 12346 stays because k3 still needs
// it.
TEST_F(PreparedRules, DeletingAnOpeningKeepsTheSimulatedAccountOfADirectOpening)
{
    change("k1", "20240301", "10", "12345", "张三", "110101199003070011", 720, "1");
    change("k2", "20240302", "10", "12346", "李四", "110101198805050022", 650, "1");
    change("k3", "20240303", "10", "12346", "李四", "110101198805050022", 650, "1", "", "1");
    // The two rows of s1 share the operid but have different accounts, so a delete by account
    // would leave the second fund behind.
    change("s1", "20240304", "10", "123456787205", "王五", "110101197701010033", 500, "6", "35");
    change("s1", "20240304", "20", "209123456787", "王五", "110101197701010033", 200, "6", "35");
    exec("insert into tb_anolog (anolog_account, name) values ('12345', '张三'), ('12346', '李四')");
    EXPECT_FALSE(DeletePreparedChanges({rowOf("k1"), rowOf("k2")}));
    EXPECT_EQ(col("select anolog_account from tb_anolog"), QStringList{"12346"});
    // A stop with salary stop takes its whole operation, both funds.
    PreparedRow stop;
    // Filled by hand with just the four fields that this delete needs: operation, account,
    // business and summary.
    stop.operid = u"s1"_s;
    stop.account = u"123456787205"_s;
    stop.ywlx = u"6"_s;
    stop.zy = u"35"_s;
    EXPECT_FALSE(DeletePreparedChanges({stop}));
    EXPECT_EQ(col("select operid from RPT_BG order by operid"), QStringList{"k3"});
}

// Both calls work on several rows and tables as one transaction. The failure is placed on the
// second row, after the first has been handled, so a missing rollback would show.
TEST_F(PreparedRules, AFailedDeleteOrRedateChangesNothing)
{
    change("z1", "20240301", "10", "123456789205", "张三", "110101199003070011", 720, "5");
    change("z2", "20240305", "10", "123456788205", "李四", "110101198805050022", 650, "5");
    exec("insert into RPT_ZY (operid, pri_account, workdate) values ('z1', '123456789205', '20240301')");
    // The rows are read once and used for both calls, which works because the failed delete must
    // leave them in the table.
    const QList<PreparedRow> both{rowOf("z1"), rowOf("z2")};
    exec("create trigger fail before delete on RPT_BG when old.operid = 'z2' begin select raise(abort, 'injected'); end");
    // A failed delete throws to its caller, whereas a failed re-date catches the error and returns
    // false. Callers have to handle the two differently.
    EXPECT_THROW(DeletePreparedChanges(both), zkw::db::Error);
    EXPECT_EQ(col("select operid from RPT_BG order by operid"), (QStringList{"z1", "z2"}));
    // The transfer row of z1 must come back as well, so the rollback covers the side tables and
    // not just RPT_BG.
    EXPECT_EQ(col("select operid from RPT_ZY"), QStringList{"z1"});
    // The next trigger has the same name, so this one must be dropped first.
    exec("drop trigger fail");
    exec("create trigger fail before update on RPT_BG when old.operid = 'z2' begin select raise(abort, 'injected'); end");
    EXPECT_FALSE(RedatePreparedChanges(both, u"20240320"_s));
    EXPECT_EQ(col("select workdate from RPT_BG order by operid"), (QStringList{"20240301", "20240305"}));
    EXPECT_EQ(col("select workdate from RPT_ZY"), QStringList{"20240301"});
}

// Unlike the delete, re-dating ignores the business: choosing z1 also moves the opening k1 of the
// same account. The direct-connect row d1 and the other person's o1 keep their dates.
TEST_F(PreparedRules, RedatingARowMovesAllThePersonsPreparedRows)
{
    change("z1", "20240301", "10", "123456789205", "张三", "110101199003070011", 720, "5");
    change("k1", "20240302", "10", "123456789205", "张三", "110101199003070011", 720, "1");
    change("d1", "20240303", "10", "123456789205", "张三", "110101199003070011", 720, "5", "", "1");
    change("o1", "20240304", "10", "123456788205", "李四", "110101198805050022", 650, "5");
    exec("insert into RPT_ZY (operid, pri_account, workdate) values ('z1', '123456789205', '20240301')");
    // The entry has its own operid, b1, so its date can follow only through the account.
    exec("insert into RPT_BJ (operid, pri_account, workdate) values ('b1', '123456789205', '20240301')");
    EXPECT_TRUE(RedatePreparedChanges({rowOf("z1")}, u"20240320"_s));
    EXPECT_EQ(col("select operid || ':' || workdate from RPT_BG order by operid"),
              (QStringList{"d1:20240303", "k1:20240320", "o1:20240304", "z1:20240320"}));
    EXPECT_EQ(col("select workdate from RPT_ZY union all select workdate from RPT_BJ"),
              (QStringList{"20240320", "20240320"}));
}

// The dialogs take lists joined by semicolons, one item per row of the operation, so a change to
// the order or number of items in one list has to be matched in the others.
TEST_F(PreparedRules, TransferReprintsFillTheTransferRecord)
{
    // The unit's own account is the source of DWZHs: it is used as it stands for the basic row and
    // through SuppAccountOf for the supplementary row.
    SysInfo.Account = u"123456789205"_s;
    change("z1", "20240301", "10", "123456789205", "张三", "110101199003070011", 720, "5", "", "0", "6");
    change("z1", "20240301", "20", "209123456789", "张三", "110101199003070011", 300, "5", "", "0", "6");
    // Only the supplementary account has a transfer row. For a transfer out, the name and account
    // of the other unit are therefore single values and not lists.
    exec("insert into RPT_ZY (operid, pri_account, out_unit_name, out_unit_code) values "
         "('z1', '209123456789', '新单位', '209888777666')");
    EXPECT_EQ(ReadyChangeReprint(rowOf("z1")), u"TfRptZC"_s);
    EXPECT_EQ(ZY.Names, u"张三;张三"_s);
    EXPECT_EQ(ZY.Accounts, u"123456789205;209123456789"_s);
    EXPECT_EQ(ZY.Moneys, u"720;300"_s);
    EXPECT_EQ(ZY.ZHLX, u"10;20"_s);
    EXPECT_EQ(ZY.DWZHs, u"123456789205;"_s + SuppAccountOf(u"123456789205"_s));
    EXPECT_EQ(ZY.Num, u"2"_s);
    EXPECT_EQ(ZY.CName, u"新单位"_s);
    EXPECT_EQ(ZY.CAccount, BasicAccountOf(u"209888777666"_s)); // the last row is a transfer out
    EXPECT_EQ(ZY.zhytype, 2);
    EXPECT_TRUE(ZY.isDZC);
    EXPECT_EQ(ZY.Date, u"20240301"_s);

    // Transfer in and unsealing: the transfer-in notice; a person without a transfer row empties the lists.
    change("r1", "20240302", "10", "123456788205", "李四", "110101198805050022", 650, "2");
    change("r1", "20240302", "20", "209123456788", "李四", "110101198805050022", 200, "2");
    exec("insert into RPT_ZY (operid, pri_account, out_unit_name, out_unit_code) values "
         "('r1', '209123456788', '旧单位', '888')");
    change("q1", "20240303", "10", "123456787205", "王五", "110101197701010033", 500, "3");
    for (const char* operid : {"r1", "q1"}) {
        // Cleared so that zhytype 1 must come from this call; the transfer out above left it at 2.
        ZY = {};
        EXPECT_EQ(ReadyChangeReprint(rowOf(operid)), u"TfRptZC"_s) << operid;
        EXPECT_EQ(ZY.zhytype, 1) << operid;
    }
    EXPECT_EQ(ZY.Names, u"王五"_s);
    // Called without clearing ZY, which still holds q1. The first row of r1 has no transfer row
    // and the second has, so both texts begin with the separator.
    ReadyChangeReprint(rowOf("r1"));
    EXPECT_EQ(ZY.CName, u";旧单位"_s);
    EXPECT_EQ(ZY.CAccount, u";888"_s);
}

// A pending close fills Out instead of ZY. Names and account types are joined per row, but the
// reason is a single value taken from the last row: the rows hold 1 and 2, and 2 remains.
TEST_F(PreparedRules, OtherReprintsAndBusinessesWithout)
{
    change("x1", "20240301", "10", "123456789205", "张三", "110101199003070011", 720, "4", "", "0", "", "1");
    change("x1", "20240301", "20", "209123456789", "张三", "110101199003070011", 300, "4", "", "0", "", "2");
    EXPECT_EQ(ReadyChangeReprint(rowOf("x1")), u"TfRptDXHTJ"_s);
    EXPECT_EQ(Out.DXH_Names, u"张三;张三"_s);
    EXPECT_EQ(Out.DXH_ZHLX, u"10;20"_s);
    EXPECT_EQ(Out.DXHTJReason, u"2"_s);

    change("k1", "20240302", "10", "123456788205", "李四", "110101198805050022", 650, "1");
    ScriptedUi ui;
    // The message names the business by its list text. An empty form name tells the caller to open
    // no dialog.
    ui.expectMessage(u"\"账户设立\"信息不能出报表!"_s, zkw::ui::IDOK, MsgIcon::Information);
    EXPECT_EQ(ReadyChangeReprint(rowOf("k1")), QString());
}

// The summary picks the form: 31 and 35 lead to TfRPTNBFC, 34 to TfRptFCRG, and another code such
// as 9 to none.
TEST_F(PreparedRules, SealingReprintsByTheirSummary)
{
    // The unit code is looked up by account type, so a row of type 10 prints under 123456789205
    // and a row of type 20 under 209123456789.
    exec("insert into tb07_unit (zhlx, unit_code) values ('10', '123456789205'), ('20', '209123456789')");
    exec("insert into tb06_unit_basic (unit_code, unit_name) values ('123456789205', '示例单位')");
    change("n1", "20240301", "10", "123456780205", "张三", "110101199003070011", 720, "6", "31");
    exec("insert into RPT_FC (operid, pri_account, fcyy) values ('n1', '123456780205', '3')");
    EXPECT_EQ(ReadyChangeReprint(rowOf("n1")), u"TfRPTNBFC"_s);
    EXPECT_EQ(FC.sEmpNames, u"张三"_s);
    EXPECT_EQ(FC.CAccount, u"123456789205"_s);
    EXPECT_EQ(FC.CName, u"示例单位"_s);
    // Despite its name, sBirthdays carries the work date of the change here.
    EXPECT_EQ(FC.sBirthdays, u"20240301"_s);
    EXPECT_EQ(FC.sReasons, u"(3)被逮捕"_s);

    // A salary stop over both funds is split: the basic row fills FC and the supplementary row
    // FC2, each with the deadline from its own RPT_FC row, 6 and 3.
    change("t1", "20240302", "10", "123456781205", "李四", "110101198805050022", 650, "6", "35");
    change("t1", "20240302", "20", "209123456781", "李四", "110101198805050022", 200, "6", "35");
    exec("insert into RPT_FC (operid, pri_account, fcyy, TXTJDeadline) values ('t1', '123456781205', '1', '6'), "
         "('t1', '209123456781', '1', '3')");
    EXPECT_EQ(ReadyChangeReprint(rowOf("t1")), u"TfRPTNBFC"_s);
    EXPECT_EQ(FC.sEmpAccos, u"123456781205"_s);
    EXPECT_EQ(FC.TXTJDeadline, u"6"_s);
    EXPECT_EQ(FC2.sEmpAccos, u"209123456781"_s);
    EXPECT_EQ(FC2.CAccount, u"209123456789"_s);
    EXPECT_EQ(FC2.TXTJDeadline, u"3"_s);
    EXPECT_TRUE(FC2.TXTJ_With_bc);

    // The rows are stored in the order supplementary, basic, supplementary. CAccount keeps that
    // order over all three, while the Jb and Bc lists pick out their own fund, giving 1 and 2 of
    // the 3 records.
    change("c1", "20240303", "20", "209123456782", "王五", "110101197701010033", 300, "6", "34");
    change("c1", "20240303", "10", "123456782205", "王五", "110101197701010033", 500, "6", "34");
    change("c1", "20240303", "20", "209123456783", "赵六", "110101196612120044", 100, "6", "34");
    exec("insert into RPT_FC (operid, pri_account, fcyy) values ('c1', '209123456782', '34'), "
         "('c1', '123456782205', '34'), ('c1', '209123456783', '34')");
    // A leftover value, to show that the record is emptied before it is filled; otherwise an
    // earlier reprint would leak into this one.
    FC.sSexs = u"1"_s;
    EXPECT_EQ(ReadyChangeReprint(rowOf("c1")), u"TfRptFCRG"_s);
    EXPECT_EQ(FC.RecCount, 3);
    EXPECT_EQ(FC.JbCount, 1);
    EXPECT_EQ(FC.BcCount, 2);
    EXPECT_EQ(FC.sEmpNamesJb, u"王五"_s);
    EXPECT_EQ(FC.sEmpNamesBc, u"王五;赵六"_s);
    EXPECT_EQ(FC.MoneysBc, u"300;100"_s);
    EXPECT_EQ(FC.CAccount, u"209123456789;123456789205;209123456789"_s);
    EXPECT_EQ(FC.sReasons, u"(34)封存;(34)封存;(34)封存"_s);
    EXPECT_EQ(FC.sFCNY, u"20240303;20240303;20240303"_s);
    EXPECT_TRUE(FC.sSexs.isEmpty());

    // Another summary: nothing.
    change("o1", "20240304", "10", "123456784205", "孙八", "110101194410100066", 100, "6", "9");
    exec("insert into RPT_FC (operid, pri_account, fcyy) values ('o1', '123456784205', '34')");
    EXPECT_EQ(ReadyChangeReprint(rowOf("o1")), QString());
}

// An amount of 0 means the whole balance, and an empty target account means cash. The reason code
// is trimmed before it is put in brackets, so " 01 " becomes "(01)".
TEST_F(PreparedRules, TheWithdrawalRecordOfARow)
{
    exec("insert into RPT_TQ (operid, workdate, zhlx, pri_account, name, id_card_num, wtr_id, tqbj, tqyy, zrzh) values "
         "('t1', '20240301', '10', 'A1', '甲', 'I1', '', 0, ' 01 ', ''), "
         "('t2', '20240302', '20', 'A2', '乙', 'I2', '', 1500, '02', '62220001'), "
         "('t3', '20240303', '10', 'A3', '丙', 'I3', 'W3', 800, '03', '')");
    zkw::db::Query& q = DM->aqTQCX;
    // The order by operid ties row numbers 0, 1 and 2 to t1, t2 and t3, on which the cases and the
    // later selections rely.
    q.open(WithdrawalsBaseSql() + u" order by a.operid"_s);
    const struct {
        int row;
        bool whole;
        const char* amount;
        bool cash;
        const char* to;
        bool basic;
        const char* course;
    } cases[] = {
        {0, true, "0", true, "", true, "(01)"},
        {1, false, "0", false, "62220001", false, "(02)"},
        {2, false, "800", true, "", true, "(03)"},
    };
    for (const auto& c : cases) {
        // Reset for each row, so that a value left from the row before cannot satisfy a check.
        TQ = {};
        FillWithdrawalRecord(q, c.row);
        EXPECT_EQ(TQ.QE, c.whole) << c.row;
        EXPECT_EQ(TQ.JE, QString::fromUtf8(c.amount)) << c.row;
        EXPECT_EQ(TQ.isMoney, c.cash) << c.row;
        EXPECT_EQ(TQ.zAccount, QString::fromUtf8(c.to)) << c.row;
        EXPECT_EQ(TQ.isZkw, c.basic) << c.row;
        EXPECT_EQ(TQ.Course, QString::fromUtf8(c.course)) << c.row;
    }
    // Multi-row mode with nothing selected deletes nothing.
    EXPECT_TRUE(WithdrawalKeysToDelete(q, true).isEmpty());
    // A failure on the second deletes neither.
    exec("create trigger fail before delete on RPT_TQ when old.operid = 't2' begin select raise(abort, 'injected'); end");
    // Both bounds are included: rows 0 and 1 are t1 and t2. The trigger fails on t2, after t1 has
    // been deleted inside the transaction.
    q.selectRows(0, 1);
    EXPECT_THROW(DeleteWithdrawals(WithdrawalKeysToDelete(q, true)), zkw::db::Error);
    EXPECT_EQ(col("select count(*) from RPT_TQ"), QStringList{"3"});
    exec("drop trigger fail");
    q.clearSelection();
    q.selectRows(0, 1);
    DeleteWithdrawals(WithdrawalKeysToDelete(q, true));
    EXPECT_EQ(col("select operid from RPT_TQ"), QStringList{"t3"});
}

// The roster takes one fund and one calendar month; the day in the date does not matter. Rows are
// counted one by one, even when they share an operid as the 20 openings do.
TEST_F(PreparedRules, TheChangeRosterCountsTheMonthAndPagesByTen)
{
    TStringGrid grid;
    {
        // The scripted message lives in its own block, so it covers this one call on the empty
        // table and not the rosters built below.
        ScriptedUi ui;
        ui.expectMessage(u"没有数据!不能出报表!"_s, zkw::ui::IDOK, MsgIcon::Error);
        EXPECT_FALSE(GetChangeRoster(true, QDate(2024, 3, 1), &grid));
    }
    for (int i = 0; i < 20; ++i)
        change("k", "20240305", "10", "123456789205", "甲", "I", 100.5, "1");
    change("r", "20240306", "10", "123456788205", "乙", "I", 200, "2");
    change("q", "20240307", "10", "123456787205", "丙", "I", 300, "3");
    change("o", "20240308", "10", "123456786206", "丁", "I", 400, "4");
    // The day before the month begins, and the next row belongs to the other fund. Counting either
    // would raise the total of 23.
    change("feb", "20240229", "10", "123456785205", "戊", "I", 500, "4");
    change("bc", "20240309", "20", "209123456789", "己", "I", 600, "6");
    ASSERT_TRUE(GetChangeRoster(true, QDate(2024, 3, 1), &grid));
    EXPECT_EQ(RptInfo.Date, u"202403"_s);
    EXPECT_TRUE(RptInfo.IsJBZkw);
    EXPECT_EQ(RptInfo.TotalRecord, 23);
    // Pages hold ten records and the last may be part full: 23 records need 3 pages.
    EXPECT_EQ(RptInfo.TotalNum, 3);
    EXPECT_EQ(RptInfo.NumKH, 20);
    // Totals are kept in hundredths: 20 openings of 100.5 make 2010.00, stored as 201000.
    // Businesses 2 and 3 count together as transfers in, 200 + 300, stored as 50000.
    EXPECT_EQ(RptInfo.TotalKH, 201000);
    EXPECT_EQ(RptInfo.NumZR, 2);
    EXPECT_EQ(RptInfo.TotalZR, 50000);
    EXPECT_EQ(RptInfo.NumZC, 1);
    EXPECT_EQ(RptInfo.TotalZC, 40000);
    // Grid rows are counted from 1 for the data. The basic roster drops the ending 205, so
    // 123456789205 shows as 123456789.
    EXPECT_EQ(GridCell(&grid, u"pri_account"_s, 1), u"123456789"_s);
    EXPECT_EQ(GridCell(&grid, u"account1"_s, 1), u"123456789"_s);
    EXPECT_EQ(GridCell(&grid, u"account2"_s, 23), u"123456786206"_s); // not ending in 205: unchanged

    // Leaves exactly 20 records, the edge of the page count: they must fill 2 pages and not open
    // an empty third.
    exec("delete from RPT_BG where operid in ('r', 'q', 'o')");
    ASSERT_TRUE(GetChangeRoster(true, QDate(2024, 3, 1), &grid));
    EXPECT_EQ(RptInfo.TotalNum, 2);
    ASSERT_TRUE(GetChangeRoster(false, QDate(2024, 3, 1), &grid));
    EXPECT_FALSE(RptInfo.IsJBZkw);
    EXPECT_EQ(RptInfo.TotalRecord, 1);
    EXPECT_EQ(RptInfo.NumKH + RptInfo.NumZR, 0);
    // The sealing, business 6, counts in the same group as the pending close, business 4, did
    // above.
    EXPECT_EQ(RptInfo.NumZC, 1);
    EXPECT_EQ(GridCell(&grid, u"pri_account"_s, 1), u"123456789"_s);

    // Each fund shortens its own form of account: the basic roster removes the ending 205, the
    // supplementary one the leading 209. An account in the other fund's form is shown unchanged.
    const struct {
        const char* account;
        bool basic;
        const char* shown;
    } accounts[] = {{"123456789205", true, "123456789"}, {"209123456789", true, "209123456789"},
                    {"209123456789", false, "123456789"}, {"123456789205", false, "123456789205"}};
    for (const auto& a : accounts)
        EXPECT_EQ(RosterAccount(QString::fromUtf8(a.account), a.basic), QString::fromUtf8(a.shown)) << a.account;
}

// The operation roster is built from the record FC that a reprint has filled, while the month
// roster reads the tables into FC3.
TEST_F(PreparedRules, SealingRostersOfTheOperationAndOfTheMonth)
{
    TStringGrid grid;
    FC = {};
    // Filled by hand as for an operation with one supplementary person. JbCount stays 0, so the
    // basic roster has nothing to print and must say so.
    FC.RecCount = 1;
    FC.BcCount = 1;
    FC.sEmpNamesBc = u"乙"_s;
    {
        ScriptedUi ui;
        ui.expectMessage(u"没有基本记录！"_s, zkw::ui::IDOK, MsgIcon::Error);
        EXPECT_FALSE(ReadyOperationSealRoster(true, &grid));
    }
    FC.sEmpAccosBc = u"209123456789"_s;
    FC.sFCNY = u"20240301"_s;
    FC.sReasons = u"(34)封存"_s;
    ASSERT_TRUE(ReadyOperationSealRoster(false, &grid));
    // The two rosters mark their record differently: the operation sets PrintType of FC to 1, the
    // month sets that of FC3 to 0.
    EXPECT_EQ(FC.PrintType, u"1"_s);
    EXPECT_EQ(RptInfo.TotalRecord, 1);
    EXPECT_EQ(GridCell(&grid, u"Name"_s, 1), u"乙"_s);
    EXPECT_EQ(GridCell(&grid, u"Reason"_s, 1), u"(34)封存"_s);

    // The unit has just a basic account here, so the supplementary roster below has to derive its
    // account from it.
    exec("insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('10', '123456789205', '202402')");
    change("c1", "20240305", "10", "123456781205", "张三", "I1", 500, "6", "34");
    change("c1", "20240305", "20", "209123456781", "张三", "I1", 200, "6", "34");
    change("c2", "20240306", "10", "123456782205", "李四", "I2", 400, "6", "34");
    // c3 has another summary and another reason than the rest, and must not appear in the month
    // roster of central sealings.
    change("c3", "20240307", "10", "123456783205", "王五", "I3", 300, "6", "31");
    exec("insert into RPT_FC (operid, pri_account, fcyy) values ('c1', '123456781205', '34'), "
         "('c1', '209123456781', '34'), ('c2', '123456782205', '34'), ('c3', '123456783205', '30')");
    ASSERT_TRUE(ReadyMonthSealRoster(true, QDate(2024, 3, 20), &grid));
    EXPECT_EQ(FC3.JbCount, 2);
    EXPECT_EQ(FC3.sEmpNamesJb, u"张三;李四"_s);
    EXPECT_EQ(FC3.MoneysJb, u"500;400"_s);
    // The roster prints the date it was asked for, 20240320, for each person and not the dates of
    // the changes, 5 and 6 March.
    EXPECT_EQ(FC3.sFCNY, u"20240320;20240320"_s);
    EXPECT_EQ(FC3.PrintType, u"0"_s);
    // FC was marked by the operation roster above. The month roster clears that mark, so the two
    // records are not marked at the same time.
    EXPECT_TRUE(FC.PrintType.isEmpty());
    EXPECT_EQ(RptInfo.TotalRecord, 2);
    // Unlike the change roster, this one shows the account in full, with its ending 205.
    EXPECT_EQ(GridCell(&grid, u"Account"_s, 2), u"123456782205"_s);
    ASSERT_TRUE(ReadyMonthSealRoster(false, QDate(2024, 3, 20), &grid));
    EXPECT_EQ(FC3.CAccount, SuppAccountOf(u"123456789205"_s));
    // Of the four rows, c1's second is the one supplementary sealing.
    EXPECT_EQ(FC3.BcCount, 1);
}

} // namespace
