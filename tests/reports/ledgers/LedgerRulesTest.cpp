// The operation log query, the choosers' date check, the unit postings query and the two label prints.

#include "CodeLists.h"
#include "LedgerPrints.h"
#include "LogQuery.h"
#include "PostingQueries.h"
#include "PrintsFixture.h"

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// Fixture for the queries and checks behind the ledger windows. The tests insert rows directly,
// run a query or print function on the data module, and compare the rows or labels that come back,
// including their order.
class LedgerRules : public PrintsFixture {
protected:
    void exec(const QString& sql, const zkw::db::Params& params = {}) { dm->Conn.exec(sql, params); }
    // Walks the cursor from the first row to the end, so the query is left past its last row. The
    // texts keep the query's order, so one comparison covers both filter and sorting.
    static QStringList fieldOf(zkw::db::Query& q, const QString& field)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(field).asString();
        return out;
    }
    void log(const QString& id, const QString& at, const QString& type)
    {
        exec("insert into OperSerial (operid, operdate, opertype, opermemo) values (?, ?, ?, '')", {id, at, type});
    }
};

} // namespace

TEST_F(LedgerRules, TheLogRunsFromTheStartDayToMidnightAfterTheEndDayAndAnEndBeforeTheStartKeepsTheRows)
{
    // The five times sit on both edges of 1 March: one second before it, its first and last
    // seconds, the midnight after it, and one second past that midnight.
    log("1", "2024-02-29 23:59:59", "55");
    log("2", "2024-03-01 00:00:00", "55");
    log("3", "2024-03-01 23:59:59", "41");
    log("4", "2024-03-02 00:00:00", "55");
    log("5", "2024-03-02 00:00:01", "55");
    zkw::db::Query& q = dm->aqRZ;
    const QDate day(2024, 3, 1);
    struct Case {
        QDate start, end;
        QString type;
        QStringList ids;
    };
    // Both ends are inclusive and the upper one is midnight after the end day. For 1 March, row 4
    // at 2024-03-02 00:00:00 is therefore in and row 5 is out, and row 4 turns up again when 2
    // March is asked for. An empty type means no filter on type.
    const Case cases[] = {
        {day, day, {}, {"2", "3", "4"}},
        {day, day, "55", {"2", "4"}},
        {day.addDays(-1), day.addDays(1), "41", {"3"}},
        {day.addDays(1), day.addDays(1), {}, {"4", "5"}},
    };
    for (const Case& c : cases) {
        const LogQueryRun run = RunLogQuery(q, c.start, c.end, c.type);
        EXPECT_TRUE(run.ran);
        EXPECT_EQ(fieldOf(q, "operid"), c.ids) << c.start.toString().toStdString() << c.type.toStdString();
    }
    {
        ScriptedUi ui;
        ui.expectMessage("没有查询到符合条件的记录", IDOK, MsgIcon::Information);
        // Finding nothing still counts as having run; the user is told, and ran stays true.
        EXPECT_TRUE(RunLogQuery(q, QDate(2025, 1, 1), QDate(2025, 1, 1), {}).ran);
    }
    // The search before this left the query empty, so rows are loaded again to show that the
    // refused search below does not touch them.
    RunLogQuery(q, day, day, {});
    {
        ScriptedUi ui;
        ui.expectMessage("起始日期必须小于结束日期！", IDOK, MsgIcon::Error);
        EXPECT_FALSE(RunLogQuery(q, day, day.addDays(-1), {}).ran);
    }
    EXPECT_EQ(fieldOf(q, "operid"), (QStringList{"2", "3", "4"}));
    OpenEmptyLog(q);
    EXPECT_EQ(q.recordCount(), 0);
}

TEST_F(LedgerRules, TheLabelMonthIsCheckedThenLookedUpLiterally)
{
    // Length is taken after trimming the ends: " 2023 " has six characters but only four remain. A
    // blank inside is kept, so "2023 1" passes this check and is left for the lookup to miss.
    const struct {
        const char* text;
        const char* message;
    } checks[] = {{"", "请输入打印年月！"}, {"20231", "请输入6位打印年月！"}, {" 2023 ", "请输入6位打印年月！"},
                  {"2023 1", ""}, {"202307", ""}};
    for (const auto& c : checks)
        EXPECT_EQ(CheckDrawMonth(QString::fromUtf8(c.text)), QString::fromUtf8(c.message)) << c.text;

    exec("insert into tb03_pri_detail (pri_account, ctime, summary) values ('1', '20230715', 'F03')");
    EXPECT_TRUE(HasLoanRepaymentMonth("202307"));
    EXPECT_FALSE(HasLoanRepaymentMonth("2023 1"));
    // The month is matched as plain text. As a pattern, "2023%7" would have found 202307.
    EXPECT_FALSE(HasLoanRepaymentMonth("2023%7"));
    EXPECT_FALSE(HasLoanRepaymentMonth("202308"));
}

TEST_F(LedgerRules, AChooserTakesAtMostSixtyWholeDaysEndingNoLaterThanThisMonth)
{
    using F = PostingsRange::Focus;
    struct Case {
        QDate start, end, today;
        bool staff;
        QString message;
        F focus;
        QString result;
    };
    const QDate aug31(2023, 8, 31);
    // The limit is a difference of 60 days: 1 July to 30 August is 60 and passes, 1 July to 31
    // August is 61 and does not. The end may lie after today but not after the current month, so
    // 20 August is accepted on the 10th and 1 September is refused on 31 August. An accepted range
    // becomes both dates run together as yyyyMMdd; a refused one leaves the result empty and names
    // the field to return to.
    const Case cases[] = {
        {QDate(2023, 7, 1), aug31, aug31, false, "一次最多下载两个月的数据!", F::Start, {}},
        {QDate(2023, 7, 1), QDate(2023, 8, 30), aug31, false, {}, F::None, "2023070120230830"},
        {QDate(2022, 12, 1), QDate(2023, 1, 31), aug31, false, "一次最多下载两个月的数据!", F::Start, {}},
        {QDate(2023, 2, 1), QDate(2023, 3, 31), aug31, true, {}, F::None, "2023020120230331"},
        {QDate(2023, 8, 5), QDate(2023, 8, 5), QDate(2023, 8, 1), false, {}, F::None, "2023080520230805"},
        {QDate(2023, 8, 1), QDate(2023, 8, 20), QDate(2023, 8, 10), false, {}, F::None, "2023080120230820"},
        {QDate(2023, 8, 1), QDate(2023, 9, 1), aug31, false, "结束时间不允许大于当前日期!", F::End, {}},
        {QDate(2023, 8, 2), QDate(2023, 8, 1), aug31, false, "开始时间不允许大于结束日期!", F::Start, {}},
        {QDate(2023, 8, 2), QDate(2023, 8, 1), aug31, true, "开始时间不允许大于结束时间!", F::Start, {}},
    };
    for (const Case& c : cases) {
        const PostingsRange r = CheckPostingsRange(c.start, c.end, c.today, c.staff);
        // Printed with a failure, since the cases share the same three checks and could not be
        // told apart otherwise.
        const std::string at = (c.start.toString("yyyyMMdd") + "-" + c.end.toString("yyyyMMdd")).toStdString();
        EXPECT_EQ(r.message, c.message) << at;
        EXPECT_EQ(r.focus, c.focus) << at;
        EXPECT_EQ(r.result, c.result) << at;
    }
}

TEST_F(LedgerRules, UnitPostingsAreFilteredByAccountAndBusinessTypeInPayDateOrder)
{
    // The rows are inserted out of date order, so the ascending dates expected below have to come
    // from the query's own sorting.
    const char* const rows[][4] = {{"10", "20240316", "F01", "100"},
                                   {"20", "20240301", "F01", "20"},
                                   {"10", "20240101", "F02", "3.5"},
                                   {"10", "20240201", "F01", "7"}};
    for (const auto& r : rows)
        exec("insert into tb09_unit_detail0 (zhlx, unit_code, pay_date, ywlx, pay_amount, abstract) values (?, "
             "'123456789205', ?, ?, ?, 'x')",
             {r[0], r[1], r[2], r[3]});
    zkw::db::Query& q = dm->aqDWMX;
    OpenUnitPostings(q);
    EXPECT_EQ(fieldOf(q, "pay_date_cn"), (QStringList{"2024-01-01", "2024-02-01", "2024-03-01", "2024-03-16"}));
    OpenUnitPostings(q, "10", {});
    EXPECT_EQ(fieldOf(q, "pay_date"), (QStringList{"20240101", "20240201", "20240316"}));
    OpenUnitPostings(q, "20", "F01");
    EXPECT_EQ(fieldOf(q, "pay_date"), (QStringList{"20240301"}));
    OpenUnitPostings(q, {}, "F01");
    EXPECT_EQ(fieldOf(q, "pay_date"), (QStringList{"20240201", "20240301", "20240316"}));
    // The quote belongs to the value being looked for. No business type has that text, so nothing
    // is found; were it joined into the statement, the added condition would let rows through.
    OpenUnitPostings(q, {}, "F01' or '1'='1");
    EXPECT_EQ(q.recordCount(), 0);
}

TEST_F(LedgerRules, LoanRepaymentLabelsTakeTheMonthsWithdrawalsWithNameNumberAndDepartment)
{
    // Two of the four rows qualify: the third account has another summary code and the fourth a
    // date in August. The qualifying accounts are inserted in reverse, so the label order must
    // come from sorting by account.
    exec("insert into tb03_pri_detail (pri_account, ctime, summary) values ('000000000002', '20230720', 'F03'), "
         "('000000000001', '20230701', 'F03'), ('000000000003', '20230702', 'F01'), ('000000000004', '20230801', 'F03')");
    exec("insert into tb01_private_basic (pri_account, name) values ('000000000001', '张三'), ('000000000002', '李四')");
    // Only the first account gets a staff record and a department. The second must still produce a
    // label, with its department left empty, so the joins may not drop people without one.
    exec("insert into employee (empid, pri_account, alias) values ('E01', '000000000001', 'A01')");
    exec("insert into deptemp (deptid, empid) values ('001', 'E01')");
    exec("insert into department (deptid, deptname) values ('001', '财务部')");
    ScriptedUi ui;
    ui.expectReport("冲还贷标签.xml");
    PrintLoanRepaymentLabels("202307");
    ASSERT_EQ(ui.reports().size(), 1);
    const QList<QVariantMap> labels = ui.reports()[0].dataSources.value("RMDBD_draw");
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0].value("account").toString(), "000000000001");
    EXPECT_EQ(labels[0].value("name").toString(), "张三");
    EXPECT_EQ(labels[0].value("deptname").toString(), "财务部");
    EXPECT_EQ(labels[0].value("alias").toString(), "A01");
    EXPECT_EQ(labels[1].value("account").toString(), "000000000002");
    EXPECT_EQ(labels[1].value("deptname").toString(), "");
}

TEST_F(LedgerRules, BalanceLabelsTakeTheContributingStaffByAccount)
{
    EXPECT_FALSE(HasBalanceLabelRows());
    // States 010 and 021 are taken and 030 is left out, so two labels remain, sorted by account
    // although inserted the other way round.
    exec("insert into tb02_private (zhlx, pri_account, name, hj_state) values ('10', '000000000002', '李四', '010'), "
         "('10', '000000000001', '张三', '021'), ('10', '000000000003', '王五', '030')");
    // Only the second account has a staff record; the first still gets its label.
    exec("insert into employee (empid, pri_account, alias) values ('E02', '000000000002', 'A02')");
    exec("insert into deptemp (deptid, empid) values ('002', 'E02')");
    exec("insert into department (deptid, deptname) values ('002', '人事部')");
    EXPECT_TRUE(HasBalanceLabelRows());
    ScriptedUi ui;
    ui.expectReport("结存单标签.xml");
    PrintBalanceLabels();
    ASSERT_EQ(ui.reports().size(), 1);
    const QList<QVariantMap> labels = ui.reports()[0].dataSources.value("RMDBDataSet_label");
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0].value("sAccount").toString(), "000000000001");
    EXPECT_EQ(labels[1].value("sName").toString(), "李四");
    EXPECT_EQ(labels[1].value("sDeptName").toString(), "人事部");
    EXPECT_EQ(labels[1].value("sAlias").toString(), "A02");
}
