// The department statistics through their window: the summary over department subtrees, the three monthly
// statistics with their refusals and data sources, a failure that keeps the work table, and the export.

#include "Clock.h"
#include "CodeLists.h"
#include "Edits.h"
#include "PrintsFixture.h"
#include "TfBMTJ.h"
#include "Workbook.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// Seeds a small department tree with five people, opens the TfBMTJ window and checks its grid, its
// prints and its export. The grid sums the staff's monthly pay over department subtrees and is
// filled when the window is shown. The statistics buttons instead read the postings of the picked
// month into the work table DepMonTJ and print from there. The fund comes from the radio buttons,
// so these and the month must be set before a click. Postings have to be in the database by then
// too.
class DeptStatsForm : public PrintsFixture {
protected:
    void SetUp() override
    {
        PrintsFixture::SetUp();
        // 01 > 0101 > 010101, 02 apart, 000 for staff without a department.
        exec("delete from department");
        exec("insert into department (masterid, deptid, deptname) values ('000', '000', '无部门'), ('000', '01', '一部'), "
             "('01', '0101', '一组'), ('0101', '010101', '一班'), ('000', '02', '二部')");
        staff("E1", "100000011205", "0101", "100.10", "010", "甲");
        staff("E2", "100000022205", "010101", "200.20", "010", "乙");
        staff("E3", "100000033205", "01", "300.30", "9906", "丙"); // sealed: no remittance
        staff("E4", "100000044205", "000", "50", "010", "丁");
        staff("E5", "100000055205", "02", "0.01", "010", "戊");
        // Each row tests one edge: a day inside June, one in May, a month without a day, and the
        // first of June, which counts.
        exec("insert into RPT_BJ (pri_account, workdate, bjhe) values ('100000011205', '20240605', 12.5), "
             "('100000022205', '20240530', 99), ('100000044205', '202406', 7), ('100000055205', '20240601', 0.3)");
    }
    void exec(const QString& sql, const zkw::db::Params& params = {}) { dm->Conn.exec(sql, params); }
    // A person needs a row in four tables, linked by the employee number and the account, before
    // the statistics can place the account in a department. The fund row is always the basic one.
    void staff(const char* empid, const char* account, const char* dept, const char* monthPay, const char* state,
               const char* name)
    {
        exec("insert into employee (empid, pri_account) values (?, ?)", {empid, account});
        exec("insert into deptemp (deptid, empid) values (?, ?)", {dept, empid});
        exec("insert into tb02_private (zhlx, pri_account, pri_account1, hj_state, month_pay) values ('10', ?, ?, ?, ?)",
             {account, account, state, monthPay});
        exec("insert into tb01_private_basic (pri_account, name, id_card_num, unit_code) values (?, ?, ?, '887460931205')",
             {account, QString::fromUtf8(name), QString::fromLatin1(account) + "000000"});
    }
    // The tests pair summary F01 with the remittance button and F03 with the withdrawal one. The
    // amount is a QVariant so that a test can also store NULL.
    void posting(const char* zhlx, const char* account, const char* summary, const char* ctime, const QVariant& amount)
    {
        exec("insert into tb03_pri_detail (zhlx, pri_account, pri_account1, summary, ctime, surplus_liv_hp) values "
             "(?, ?, ?, ?, ?, ?)",
             {zhlx, account, account, summary, ctime, amount});
    }
    // The events are processed so that the window has finished showing before a test reads its
    // grid.
    std::unique_ptr<TfBMTJ> open()
    {
        auto f = std::make_unique<TfBMTJ>();
        f->show();
        QApplication::processEvents();
        return f;
    }
    // Starts at column 1, where the department number stands. A cell without an item reads as
    // empty instead of crashing.
    static QStringList gridRow(const QTableWidget* g, int row)
    {
        QStringList out;
        for (int c = 1; c <= 4; ++c)
            out << (g->item(row, c) ? g->item(row, c)->text() : QString());
        return out;
    }
    // Ordered by rowid, that is in the order the rows were filled in. recNo() counts from 1 and
    // value() from 0, hence the subtraction.
    QStringList workRows()
    {
        QStringList out;
        zkw::db::Query q(&dm->Conn);
        q.open("select empid || ' ' || deptid || ' ' || MonSum from DepMonTJ order by rowid");
        for (q.first(); !q.eof(); q.next())
            out << q.value(q.recNo() - 1, 0).toString();
        return out;
    }

    ScopedClock clock{QDate(2024, 6, 15)};
};

} // namespace

TEST_F(DeptStatsForm, TheSummarySumsEachSubtreeAndThisMonthsSupplementaryPayments)
{
    auto f = open();
    EXPECT_EQ(f->windowTitle(), "部门统计");
    const QTableWidget* g = f->StringGrid1;
    // Five departments and the heading in row 0.
    ASSERT_EQ(g->rowCount(), 6);
    EXPECT_EQ(gridRow(g, 0), (QStringList{"部门编号", "部门名称", "汇缴金额", "补缴金额"}));
    EXPECT_EQ(gridRow(g, 1), (QStringList{"000", "无部门", "￥50.00", "￥0.00"})); // "202406" is no date
    // 100.10 from E1 and 200.20 from E2, both in departments below this one. The sealed E3 sits in
    // 01 itself and would raise the sum to 600.60 if counted.
    EXPECT_EQ(gridRow(g, 2), (QStringList{"01", "一部", "￥300.30", "￥12.50"}));   // May's 99 left out
    EXPECT_EQ(gridRow(g, 3), (QStringList{"0101", "一组", "￥300.30", "￥12.50"}));
    EXPECT_EQ(gridRow(g, 4), (QStringList{"010101", "一班", "￥200.20", "￥0.00"}));
    EXPECT_EQ(gridRow(g, 5), (QStringList{"02", "二部", "￥0.01", "￥0.30"}));

    // The picker does not move the supplementary column.
    f->DateTimePicker1->setMonth("202405");
    f->FormShow();
    EXPECT_EQ(gridRow(f->StringGrid1, 2)[3], "￥12.50");
}

TEST_F(DeptStatsForm, EachStatisticFillsTheWorkTableAndPrintsFromBothSources)
{
    // Times are stored with and without the hour; both forms must fall in June.
    posting("10", "100000011205", "F01", "20240605101010", 100.1);
    posting("10", "100000044205", "F01", "20240606", 50);
    posting("20", "100000022205", "F01", "20240606", 9);   // the other fund
    posting("10", "100000022205", "F01", "20240506", 7);   // another month
    posting("10", "100000099205", "F01", "20240606", 5);   // nobody of the unit's departments
    posting("10", "100000011205", "F03", "20240610", 0);
    posting("10", "100000022205", "F03", "20240610", QVariant());
    posting("10", "100000055205", "F03", "20240611", 30);
    auto f = open();
    f->DateTimePicker1->setMonth("202406");
    {
        PreviewUi ui;
        ui.expectReport("部门月度汇缴统计表.xml");
        f->btnHJ->click();
        EXPECT_TRUE(ui.allConsumed());
        ASSERT_EQ(ui.reports().size(), 1);
        const auto& shown = ui.reports()[0];
        // The master source lists all five departments, including those without a posting, while
        // the detail source holds only the two rows that were filled in.
        EXPECT_EQ(shown.dataSources.value("RMDBDataSet_mast").size(), 5);
        EXPECT_EQ(shown.dataSources.value("RMDBDataSet_HJ").size(), 2);
        EXPECT_EQ(shown.variables.value("sTitle").toString(), "部门月度基本公积金汇缴统计(2024.06)");
    }
    EXPECT_EQ(workRows(), (QStringList{"E1 0101 100.1", "E4 000 50"}));
    EXPECT_EQ(RptInfo.Date, "202406");
    EXPECT_TRUE(RptInfo.IsJBZkw);
    EXPECT_EQ(RMReport1().dataSource("RMDBDataSet_HJ"), nullptr); // removed after the print

    {
        // The second statistic replaces the rows of the first: of the F03 postings only E5's 30 is
        // left.
        PreviewUi ui;
        ui.expectReport("部门月度支取统计表.xml");
        f->btnZQ->click();
        EXPECT_TRUE(ui.allConsumed());
    }
    EXPECT_EQ(workRows(), (QStringList{"E5 02 30"})); // zero and empty amounts left out

    // Switches to the supplementary fund, where the single posting of 9 is enough for a report.
    f->RadioButton2->setChecked(true);
    {
        PreviewUi ui;
        ui.expectReport("部门月度汇缴统计表.xml");
        f->btnHJ->click();
        EXPECT_EQ(ui.reports().value(0).variables.value("sTitle").toString(), "部门月度补充公积金汇缴统计(2024.06)");
    }
    EXPECT_FALSE(RptInfo.IsJBZkw);
}

TEST_F(DeptStatsForm, RefusalsLeaveTheWorkTableEmpty)
{
    posting("20", "100000011205", "F02", "20240605", 10);  // only the other fund
    posting("10", "100000099205", "F03", "20240605", 10);  // only somebody without a department
    posting("10", "100000011205", "F03", "20240606", 0);
    // The button numbers index the array in the loop: 0 remittance, 1 supplementary payment, 2
    // withdrawal. The two withdrawal texts differ: for the basic fund there are postings but none
    // that can be used, for the other fund there are none at all.
    const struct {
        bool basic;
        int button;
        const char* message;
    } cases[] = {
        {true, 1, "数据库中没有202406的补缴数据，不能出报表！"},
        {true, 0, "数据库中没有202406的汇缴数据，不能出报表！"},
        {true, 2, "数据库中没有202406的支取明细数据，不能出报表！"},
        {false, 2, "数据库中没有202406的支取数据，不能出报表！"},
    };
    auto f = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Put in again for each case, so the empty table at the end shows that a refusal also
        // clears what an earlier run left.
        exec("insert into DepMonTJ (empid, deptid, MonSum) values ('OLD', '01', 1)");
        (c.basic ? f->RadioButton1 : f->RadioButton2)->setChecked(true);
        PreviewUi ui;
        ui.expectMessage(c.message, IDOK, MsgIcon::Error);
        QPushButton* buttons[] = {f->btnHJ, f->btnBJ, f->btnZQ};
        buttons[c.button]->click();
        EXPECT_TRUE(ui.allConsumed());
        EXPECT_TRUE(ui.reports().isEmpty());
        EXPECT_TRUE(workRows().isEmpty());
    }
}

TEST_F(DeptStatsForm, AFailureWhileFillingLeavesTheWorkTableAsItWas)
{
    // A usable posting, so the run gets past the refusals and on to the filling.
    posting("10", "100000011205", "F01", "20240605", 10);
    exec("insert into DepMonTJ (empid, deptid, MonSum) values ('OLD', '01', 1)");
    // Created after the old row, which it would otherwise block as well. The insert then fails
    // after the table has been cleared, and the old row can only survive if the clearing is undone
    // with it.
    exec("create trigger fail_fill before insert on DepMonTJ begin select raise(abort, 'disk full'); end");
    auto f = open();
    PreviewUi ui;
    // The user sees the database's own message, here the text raised by the trigger.
    ui.expectMessage("disk full", IDOK, MsgIcon::Error);
    f->btnHJ->click();
    EXPECT_TRUE(ui.reports().isEmpty());
    exec("drop trigger fail_fill");
    EXPECT_EQ(workRows(), (QStringList{"OLD 01 1"}));
}

TEST_F(DeptStatsForm, TheExportWritesTheSummaryAsShown)
{
    auto f = open();
    const QString file = dir.file("部门统计.xls");
    PreviewUi ui;
    // The order matters: the file is chosen first, and success is reported after it has been
    // written.
    ui.expectFileDialog({file});
    ui.expectMessage("保存成功!", IDOK, MsgIcon::Information);
    f->BitBtn1->click();
    EXPECT_TRUE(ui.allConsumed());
    const auto sheet = zkw::workbook::readWorkbook(file);
    ASSERT_TRUE(sheet);
    // Sheet rows match the grid's, headings in row 0, but columns start one earlier, so sheet
    // column 2 is grid column 3. Amounts are written as the text shown, with the currency sign,
    // and not as numbers.
    EXPECT_EQ(sheet->text(0, 0), "部门编号");
    EXPECT_EQ(sheet->text(0, 3), "补缴金额");
    EXPECT_EQ(sheet->text(2, 0), "01");
    EXPECT_EQ(sheet->text(2, 2), "￥300.30");
    EXPECT_EQ(sheet->text(5, 3), "￥0.30");
}
