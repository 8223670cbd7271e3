// The supplementary payment's staff window: what it opens with, the query's conditions (an ID in either
// form, a department with the ones below it, both funds), picking a person, the subtotal, and Enter in a
// field pressing no button. The batch window's grid and its refusal of an empty list.

#include "../core/rules/DataModuleFixture.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "Edits.h"
#include "ScriptedUi.h"
#include "TfZLBJBL.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace zkwtest;
using namespace Qt::StringLiterals;

namespace {

// Checks the staff and batch windows alone, on a seeded database and with no centre. Each test
// sets the fund in the global ZLHBJInfo before it builds a window, then shows the window, works
// its fields and reads the result from the widgets or from the shared dataset DM->aqZGZH behind
// the grid. A ScriptedUi stands by wherever a message is expected or must not appear.
class BjblForms : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        DataModuleOnTemplate::SetUp();
        SysInfo.CompanyName = u"示例单位"_s;
        // Reset as a whole first, so that no field of an earlier test's request survives; the kind
        // and the fund are then what the payment form would have passed on.
        ZLHBJInfo = {};
        ZLHBJInfo.sYWLX = u"补缴"_s;
        ZLHBJInfo.sZHLX = u"10"_s;
        // Each row serves a query case: 李四 has a 15-digit ID, 王五 another account state, and 张三 a
        // second account in the supplementary fund. Department 002 lies below 001 and holds 李四,
        // while 003 stands apart with 王五.
        const char* const seeds[] = {
            "insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('10', '887460931205', '202311')",
            "insert into tb01_private_basic (pri_account, id_card_num, name) values "
            "('123456789205', '110101199003070011', '张三'), ('223456789205', '110101800101103', '李四'),"
            "('323456789205', '110101199203070022', '王五')",
            "insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state) values "
            "('10', '123456789205', '123456789205', '张三', '010'), ('10', '223456789205', '223456789205', '李四', '010'),"
            "('10', '323456789205', '323456789205', '王五', '020'), ('20', '209123456789', '123456789205', '张三', '010')",
            "insert into employee (empid, pri_account) values ('E01', '123456789205'), ('E02', '223456789205'), "
            "('E03', '323456789205')",
            "insert into department (masterid, deptid, deptname) values ('000', '001', '财务部'), ('001', '002', '会计科'), "
            "('000', '003', '销售部')",
            "insert into deptemp (deptid, empid) values ('001', 'E01'), ('002', 'E02'), ('003', 'E03')",
        };
        for (const char* sql : seeds)
            dm->Conn.exec(QString::fromUtf8(sql));
        LoadCodeListsFrom(dm->aqTemp);
    }
    static QStringList listed()
    {
        // Keeps the dataset's own order, so the opening test also fixes the order of the rows.
        QStringList out;
        for (int r = 0; r < DM->aqZGZH.recordCount(); ++r)
            out << DM->aqZGZH.value(r, u"pri_account"_s).toString();
        return out;
    }
};

TEST_F(BjblForms, OpensWithTheFundsStaffAndTheUnitsLastMonth)
{
    TfZLBJBL f;
    f.FormShow();
    // The supplementary account 209123456789 is left out on opening, while 王五 is listed despite
    // the other state.
    EXPECT_EQ(listed(), (QStringList{u"123456789205"_s, u"223456789205"_s, u"323456789205"_s}));
    EXPECT_EQ(f.dtpFrom->month(), u"202311"_s);
    EXPECT_EQ(f.dtpTo->month(), u"202311"_s);
    // Entry 0 stands for the whole unit, which the query test uses for "no department".
    EXPECT_EQ(f.ComboBox2->itemText(0), u"(000)示例单位"_s);
    EXPECT_EQ(f.cbHjState->itemText(0), u"全部"_s);
    // Without a month of the unit the pickers start at today's month.
    dm->Conn.exec(u"update tb07_unit set last_pay_month = ''"_s);
    // Reads the unit's month anew, so the change in the table takes effect without opening the
    // window again.
    f.ResetPeriod();
    EXPECT_EQ(f.dtpFrom->month(), QDate::currentDate().toString(u"yyyyMM"_s));
}

TEST_F(BjblForms, QueryConditions)
{
    // The ID case traces as follows: 110101198001011030 without the 19 after the sixth digit and
    // without the last digit is 110101800101103, the form stored for 李四. With nothing filled the
    // query spans both funds, unlike the list on opening.
    const struct {
        const char* name;
        const char *account, *person, *id, *dept;
        int state; // index of the state list; 0 all
        QStringList found;
    } cases[] = {
        {"nothing filled: both funds", "", "", "", "", 0,
         {u"123456789205"_s, u"209123456789"_s, u"223456789205"_s, u"323456789205"_s}},
        {"part of an account", "3456789205", "", "", "", 0, {u"123456789205"_s, u"223456789205"_s, u"323456789205"_s}},
        {"part of a name", "", "三", "", "", 0, {u"123456789205"_s, u"209123456789"_s}},
        {"18-digit ID of a 15-digit one", "", "", "110101198001011030", "", 0, {u"223456789205"_s}},
        {"department and the one below", "", "", "", "(001)", 0, {u"123456789205"_s, u"223456789205"_s}},
        {"department without one below", "", "", "", "(003)", 0, {u"323456789205"_s}},
        {"name and department", "", "王", "", "(001)", 0, {}},
    };
    // One window serves all cases, so each case sets each condition again, the empty ones too.
    TfZLBJBL f;
    f.FormShow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.Edit1->setText(QString::fromLatin1(c.account));
        f.Edit2->setText(QString::fromUtf8(c.person));
        f.Edit3->setText(QString::fromLatin1(c.id));
        // Stays at the whole unit when the case names no department.
        int dept = 0;
        for (int i = 0; i < f.ComboBox2->count(); ++i)
            if (*c.dept && f.ComboBox2->itemText(i).startsWith(QLatin1String(c.dept)))
                dept = i;
        f.ComboBox2->setCurrentIndex(dept);
        f.cbHjState->setCurrentIndex(c.state);
        ScriptedUi ui;
        // An empty result is announced; in the other cases nothing is queued, so a message would
        // fail them.
        if (c.found.isEmpty())
            ui.expectMessage(u"没有查询到符合条件的记录"_s);
        f.BitBtn1->click();
        QStringList found = listed();
        // The expected lists are ascending, and the order of the query is not what is tested.
        found.sort();
        EXPECT_EQ(found, c.found);
    }
}

TEST_F(BjblForms, PickingAPersonAndTheSubtotal)
{
    TfZLBJBL f;
    f.show();
    f.FormShow();
    // Entered before the pick to show that picking a person discards it.
    f.edMonthly->setValue(20000);
    QTableView* view = f.DBGridEh1->view();
    view->setCurrentIndex(view->model()->index(1, 4));
    f.GridClick();
    EXPECT_EQ(f.edName->text(), u"李四"_s);
    EXPECT_EQ(f.edAccount->text(), u"223456789205"_s);
    EXPECT_TRUE(f.edMonthly->isEmpty()); // the period starts again
    f.dtpFrom->setMonth(u"202301"_s);
    f.dtpTo->setMonth(u"202312"_s);
    // Text is in yuan while value() is in fen: 200 yuan over the 12 months of 2023 gives 240000.
    f.edMonthly->setText(u"200"_s);
    EXPECT_EQ(f.edSubtotal->value(), 240000);
    f.dtpTo->setMonth(u"202212"_s);
    // A period that ends before it starts counts as no months, not as a negative number.
    EXPECT_EQ(f.edSubtotal->value(), 0);
    // The end month before the start is refused before the amount is looked at.
    ScriptedUi ui;
    ui.expectMessage(u"起始时间应小于结束时间！"_s);
    f.btnDo->click();
}

TEST_F(BjblForms, EnterInAFieldPressesNoButton)
{
    TfZLBJBL f;
    f.show();
    f.FormShow();
    ScriptedUi ui; // any message or dialog would fail the test
    // Both the main Enter key and the one of the keypad are tried, since a dialog's default button
    // would react to either.
    for (QWidget* w : std::initializer_list<QWidget*>{f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.dtpFrom, f.dtpTo, f.edMonthly}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Enter);
    }
    EXPECT_TRUE(f.isVisible());
    // Still 0, so no key press has closed the window with a result.
    EXPECT_EQ(f.result(), 0);
}

TEST_F(BjblForms, BatchGridAndNobodyToSubmit)
{
    // Has to be set before the window is built, because the title depends on it.
    ZLHBJInfo.sZHLX = u"20"_s;
    TfZLPLBJ batch;
    EXPECT_EQ(batch.windowTitle(), u"补充公积金批量补缴"_s);
    EXPECT_EQ(batch.StringGrid1->rowCount(), 20);
    EXPECT_EQ(batch.StringGrid1->columnCount(), 8);
    // The 20 grid rows are blank lines for display; rows() leaves them out.
    EXPECT_TRUE(batch.rows().isEmpty());
    const PlbjRows rows{{QString(), u"补充"_s, u"209123456789"_s, u"张三"_s, u"202301"_s, u"202301"_s, u"300"_s, u"300"_s},
                        {QString(), u"总数："_s, u"1"_s, QString(), QString(), QString(), u"总缴存额： "_s, u"300"_s}};
    batch.setRows(rows);
    // What was set comes back unchanged, totals row included, which matters because the submission
    // reads the grid through rows().
    EXPECT_EQ(batch.rows(), rows);
    // The totals row is yellow but for its first column.
    EXPECT_EQ(batch.StringGrid1->item(1, 1)->background().color(), QColor(Qt::yellow));
    EXPECT_NE(batch.StringGrid1->item(0, 1)->background().color(), QColor(Qt::yellow));
    // Empties the grid again, so that the button finds nobody to submit.
    batch.ResetGrid();
    ScriptedUi ui;
    ui.expectMessage(u"没有人员，请先进行批量导入！"_s);
    batch.BitBtn3->click();
}

} // namespace
