// The staff account and staff posting queries driven through their controls: filters, masks, the
// options dialog, the saved layout, exports and the menu actions that open them.

#include "Clock.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "Edits.h"
#include "IdCard.h"
#include "IniFile.h"
#include "MainMenu.h"
#include "PrintsFixture.h"
#include "ServerIni.h"
#include "StaffQueryForms.h"
#include "TfMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

const QString kIdA = QStringLiteral("11010119800101007X");
const QString kIdC18 = QStringLiteral("110101198202020039");

// Gives every test the same five accounts and seven departments, then lets it open a real form and
// compare the rows in the shared data module's query or the texts in the grid. Four accounts are
// of type 10. The fifth, 209100000012, is of type 20 and tied to 100000011205 by its basic
// account. Changing a seeded value here shifts the expected lists in most tests below.
class StaffQueries : public PrintsFixture {
protected:
    void SetUp() override
    {
        PrintsFixture::SetUp();
        SysInfo.CompanyName = QStringLiteral("示例科技");
        // 01 > 0101 > 010101 at three depths, 02 apart, and 03/04 each other's parent.
        exec("insert into department (masterid, deptid, deptname) values ('000', '000', '无部门'), ('000', '01', '一部'), "
             "('01', '0101', '一组'), ('0101', '010101', '一班'), ('000', '02', '二部'), ('04', '03', '环甲'), "
             "('03', '04', '环乙')");
        // Comes after the department insert because the lists are loaded from the database, and
        // before any form is opened, since the forms fill their boxes from code lists.
        LoadCodeListsFrom(dm->aqTemp);
        person("10", "100000011205", "100000011205", "张三", kIdA, "010", "300.50", "E1", "", "0101");
        person("20", "209100000012", "100000011205", "张三", {}, "010", "40", "", "", "");
        person("10", "100000022205", "100000022205", "李四", OtherIdForm(kIdC18), "053", "200", "E2", "", "01");
        person("10", "100000033205", "100000033205", "王_五", "110101198303030041", "9906", "100", "X3", "5%", "02");
        person("10", "100000044205", "100000044205", "赵六", "110101198404040051", "9907", "50", "E4", "", "010101");
    }
    void exec(const QString& sql, const zkw::db::Params& params = {}) { dm->Conn.exec(sql, params); }
    // Spreads one person over the tables the queries join. The ID number goes only to the basic
    // table, and the employee and posting rows are written only when an empid is given, so
    // 209100000012 has neither an ID nor a department of its own.
    void person(const char* zhlx, const char* account, const char* basic, const char* name, const QString& id,
                const char* hj, const char* monthPay, const char* empid, const char* alias, const char* dept)
    {
        exec("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, month_pay) values (?, ?, ?, ?, ?, ?)",
             {zhlx, account, basic, QString::fromUtf8(name), hj, monthPay});
        // Only type 10 gets a basic row. An ID search can therefore reach the type 20 account only
        // through its basic account number. The birth month is cut from the ID: 11010119800101007X
        // gives 198001.
        if (QLatin1String(zhlx) == "10")
            exec("insert into tb01_private_basic (pri_account, id_card_num, name, birth_month) values (?, ?, ?, ?)",
                 {account, id, QString::fromUtf8(name), id.mid(6, 6)});
        if (*empid) {
            exec("insert into employee (empid, pri_account, alias) values (?, ?, ?)", {empid, account, alias});
            exec("insert into deptemp (deptid, empid) values (?, ?)", {dept, empid});
        }
    }
    // Shows the form and lets pending events run, so the opening query is done and its rows can be
    // checked as soon as this returns. The caller owns the form, and it is destroyed at the end of
    // the caller's scope.
    template <typename Form>
    static std::unique_ptr<Form> open()
    {
        auto f = std::make_unique<Form>();
        f->show();
        QApplication::processEvents();
        return f;
    }
    // Reads the raw field from the query, not the grid, and sorts the numbers, so a comparison
    // checks which rows were found and says nothing about their order.
    static QString accounts(zkw::db::Query& q)
    {
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.value(r, "pri_account").toString();
        out.sort();
        return out.join(u' ');
    }
    // Returns the texts as displayed and in grid order, which makes it the helper for checking
    // code translation, number format and sorting.
    static QStringList shownColumn(const zkw::widgets::DataGrid& g, int column)
    {
        QStringList out;
        for (int r = 0; r < g.dataRowCount(); ++r)
            out << g.cellText(r, column);
        return out;
    }
    static QList<int> visibleColumns(const zkw::widgets::DataGrid& g, int n)
    {
        QList<int> out;
        for (int c = 0; c < n; ++c)
            if (g.isColumnVisible(c))
                out << c;
        return out;
    }
    // Opens the file anew on each call, so the tests see what has really been written and not a
    // value held by a form.
    QString ini(const QString& section, const QString& key)
    {
        return zkw::IniFile(ServerIniFile()).readString(section, key);
    }
};

} // namespace

TEST_F(StaffQueries, AccountFiltersFindTheRowsEachFieldAsks)
{
    auto f = open<TfZGXX>();
    EXPECT_EQ(f->windowTitle(), "职工账户信息");
    // Opening leaves out 053 and 9907.
    EXPECT_EQ(accounts(dm->aqZGZH), "100000011205 100000033205 209100000012");
    // The seven entries are the seven seeded departments; there is no separate entry for all.
    // Number 000 stands first and shows the company name in place of its stored name 无部门.
    ASSERT_EQ(f->cbDept->count(), 7);
    EXPECT_EQ(f->cbDept->itemText(0), "(000)示例科技");
    EXPECT_EQ(f->cbDept->itemText(1), "(01)一部");
    EXPECT_EQ(f->cbZhlx->itemText(2), "补充公积金");
    EXPECT_EQ(f->cbState->itemText(0), "(全部)");

    // Each case names one control by its object name and gives the text to type or choose there.
    // An empty expected list also means that the form must report that nothing was found.
    const struct {
        const char* field;
        QString text;
        const char* expected;
    } cases[] = {
        {"", {}, "100000011205 100000022205 100000033205 100000044205 209100000012"}, // 053 and 9907 come back
        {"edAccount", " 0000002 ", "100000022205"},
        {"edName", "_", "100000033205"}, // a typed "_" is itself
        {"edAlias", "%", "100000033205"},
        {"edEmpid", "E", "100000011205 100000022205 100000044205"},
        {"edId", OtherIdForm(kIdA), "100000011205 209100000012"}, // 15 digits find the 18 stored
        {"edId", kIdA.toLower(), "100000011205 209100000012"},     // "x" for "X"
        {"edId", kIdC18, "100000022205"},                             // 18 digits find the 15 stored
        {"cbZhlx", "补充公积金", "209100000012"},
        {"cbZhlx", "基本公积金", "100000011205 100000022205 100000033205 100000044205"},
        {"cbDept", "(01)一部", "100000011205 100000022205 100000044205"}, // every depth below
        {"cbDept", "(0101)一组", "100000011205 100000044205"},
        {"cbDept", "(000)示例科技", "100000011205 100000022205 100000033205 100000044205 209100000012"},
        {"cbState", "(053)提取销户", "100000022205"},
        {"edName", "'; drop table tb02_private; --", ""},
        {"cbDept", "(03)环甲", ""}, // a parent loop ends the walk
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.field) + u' ' + c.text).toStdString());
        // One form serves all cases, so every field is put back first; otherwise the filter of one
        // case would narrow the next. Index 0 restricts nothing in any of the three boxes, and for
        // departments that includes people with no posting at all.
        for (QLineEdit* e : {f->edAccount, f->edName, f->edAlias, f->edEmpid, f->edId})
            e->clear();
        for (QComboBox* b : std::initializer_list<QComboBox*>{f->cbZhlx, f->cbDept, f->cbState})
            b->setCurrentIndex(0);
        if (auto* e = f->findChild<QLineEdit*>(c.field))
            e->setText(c.text);
        // The name is looked up once as a line edit and once as a combo box, and the type decides
        // which lookup succeeds. A text absent from the box gives -1, which would clear the
        // selection, so the test stops there instead.
        if (auto* b = f->findChild<QComboBox*>(c.field)) {
            ASSERT_GE(b->findText(c.text), 0);
            b->setCurrentIndex(b->findText(c.text));
        }
        ScriptedUi ui;
        // The message is scripted before the click because the query runs, and asks, inside the
        // click. The checks afterwards show that it appeared when expected and that nothing else
        // went wrong.
        if (!*c.expected)
            ui.expectMessage("没有查询到符合条件的记录", IDOK, MsgIcon::Information);
        f->btnQuery->click();
        EXPECT_EQ(accounts(dm->aqZGZH), QString::fromUtf8(c.expected));
        EXPECT_TRUE(ui.allConsumed());
        EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join(u'\n').toStdString();
    }
}

TEST_F(StaffQueries, AccountGridShowsCodesSortsInChineseOrderAndSumsInFen)
{
    auto f = open<TfZGXX>();
    // The opening query leaves out two of the five accounts. Pressing the button brings them back,
    // and the row positions and the total below rely on all five.
    f->btnQuery->click();
    auto& g = *f->DBGridEh1;
    EXPECT_EQ(g.columns().size(), 20);
    // The expected order follows the pronunciation: Li, Wang, Zhang, Zhang, Zhao. Sorting by
    // character code would put 张 (5F20) before 李 (674E), so a plain string sort fails here.
    f->DBGridEh1->clickTitle(4); // 姓名
    EXPECT_EQ(shownColumn(g, 4), (QStringList{"李四", "王_五", "张三", "张三", "赵六"}));
    // Row 0 is now 李四, stored with department 01 and state 053, and the grid must show the texts
    // for both codes.
    EXPECT_EQ(shownColumn(g, 2)[0], "(01)一部");
    EXPECT_EQ(shownColumn(g, 7)[0], "提取销户");
    // Ctrl adds a second sort key and keeps the first, so only the two 张三 rows can change places.
    // Their amounts must compare as numbers: as text, 300.50 would come before 40.
    f->DBGridEh1->clickTitle(9, Qt::ControlModifier); // then 月缴存额
    EXPECT_EQ(shownColumn(g, 9)[2], "40.00");
    EXPECT_EQ(shownColumn(g, 9)[3], "300.50");
    EXPECT_EQ(g.footerText(0, 0), "总记录数:");
    EXPECT_EQ(g.footerText(0, 1), "5");
    // 300.50 + 40 + 200 + 100 + 50 = 690.50, taken over all five rows.
    EXPECT_EQ(g.footerText(0, 9), "690.50");
}

TEST_F(StaffQueries, PostingFiltersTakeTheTickedDatesAndEveryTitleSorts)
{
    // Fixes today before the form is opened, because the date and month controls start from the
    // current day; the checks below expect 10 April 2024 and 202404.
    ScopedClock clock(QDate(2024, 4, 10));
    // Payment month and booking date are deliberately out of step: 209100000012 has the earliest
    // month, 202402, but a later date than 100000011205. A filter applied to the wrong column
    // would then return a different set.
    exec("insert into tb03_pri_detail (zhlx, pri_account, pri_account1, pay_month, ctime, surplus_liv_hp, "
         "surplus_def_hp, summary) values ('10', '100000011205', '100000011205', '202403', '20240315', 100, 0, 'F01'), "
         "('20', '209100000012', '100000011205', '202402', '20240320', 50, 0, 'F02'), "
         "('10', '100000022205', '100000022205', '202404', '20240410', 70, 0, 'F01')");
    auto f = open<TfZGZKW>();
    EXPECT_EQ(f->windowTitle(), "职工账户明细信息");
    EXPECT_EQ(accounts(dm->aqZGMX), "100000011205 100000022205 209100000012");
    EXPECT_EQ(f->dtCtimeFrom->date(), QDate(2024, 4, 10));
    EXPECT_EQ(f->dtMonthTo->month(), "202404");
    QStringList types = shownColumn(*f->DBGridEh1, 0);
    types.sort();
    EXPECT_EQ(types, (QStringList{"基本", "基本", "补充"}));

    // Both ends of a range are included: a booking of 20 March is found with that day as the upper
    // limit, and month 202403 with itself as the lower. Filters combine with AND, so from 16 March
    // and up to 202403 together leave only 209100000012.
    const struct {
        QDate ctimeFrom, ctimeTo;
        const char *monthFrom, *monthTo;
        const char* summary;
        const char* expected;
    } cases[] = {
        {{}, {}, "", "", "", "100000011205 100000022205 209100000012"}, // unticked dates add nothing
        {QDate(2024, 3, 16), {}, "", "", "", "100000022205 209100000012"},
        {{}, QDate(2024, 3, 20), "", "", "", "100000011205 209100000012"},
        {{}, {}, "202403", "", "", "100000011205 100000022205"},
        {QDate(2024, 3, 16), {}, "", "202403", "", "209100000012"},
        {{}, {}, "", "", "(F01)单位汇缴", "100000011205 100000022205"},
        {{}, {}, "202405", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Only the tick decides whether a date counts, as the pickers keep their values between
        // cases. In the third case the lower picker still holds 16 March, yet the booking of 15
        // March must come back because its box is no longer ticked.
        f->cbCtimeFrom->setChecked(c.ctimeFrom.isValid());
        f->cbCtimeTo->setChecked(c.ctimeTo.isValid());
        f->cbMonthFrom->setChecked(*c.monthFrom);
        f->cbMonthTo->setChecked(*c.monthTo);
        if (c.ctimeFrom.isValid())
            f->dtCtimeFrom->setDate(c.ctimeFrom);
        if (c.ctimeTo.isValid())
            f->dtCtimeTo->setDate(c.ctimeTo);
        if (*c.monthFrom)
            f->dtMonthFrom->setMonth(c.monthFrom);
        if (*c.monthTo)
            f->dtMonthTo->setMonth(c.monthTo);
        f->cbSummary->setCurrentIndex(*c.summary ? f->cbSummary->findText(c.summary) : 0);
        ScriptedUi ui;
        if (!*c.expected)
            ui.expectMessage("没有查询到符合条件的记录", IDOK, MsgIcon::Information);
        f->btnQuery->click();
        EXPECT_EQ(accounts(dm->aqZGMX), QString::fromUtf8(c.expected));
        EXPECT_TRUE(ui.allConsumed());
    }

    // Sorting runs the current query again with the marked order: every title sorts without losing rows.
    for (QCheckBox* b : {f->cbCtimeFrom, f->cbCtimeTo, f->cbMonthFrom, f->cbMonthTo})
        b->setChecked(false);
    f->cbSummary->setCurrentIndex(0);
    // The last case asked for months from 202405 and found nothing, so the unfiltered query is run
    // again to give the sorting checks their three rows.
    f->btnQuery->click();
    for (int c = 0; c < 13; ++c) {
        SCOPED_TRACE(c);
        f->DBGridEh1->clickTitle(c);
        EXPECT_EQ(dm->aqZGMX.recordCount(), 3);
    }
    f->DBGridEh1->clickTitle(12); // 业务金额, then descending
    f->DBGridEh1->clickTitle(12);
    EXPECT_EQ(dm->aqZGMX.value(0, "surplus_liv_hp").toInt(), 100);
    f->edName->setText("李");
    f->btnQuery->click();
    f->DBGridEh1->clickTitle(12);
    EXPECT_EQ(accounts(dm->aqZGMX), "100000022205"); // the sort keeps the query's conditions
}

TEST_F(StaffQueries, MasksShowTheirColumnsAndShowAllOverridesThem)
{
    {
        // This form is closed before the masks are written, so that the next one starts from the
        // new values.
        auto f = open<TfZGZKW>();
        EXPECT_EQ(visibleColumns(*f->DBGridEh1, 13).size(), 13); // no ZGZKW key: all shown
    }
    // The flags apply by position, and columns beyond the end of a short mask are hidden: 1-0-1
    // leaves columns 0 and 2 of the 13.
    ASSERT_TRUE(WriteServerIniValue("ZGZKW", "1-0-1"));
    ASSERT_TRUE(WriteServerIniValue("ZGXX", "0-1"));
    auto f = open<TfZGZKW>();
    EXPECT_EQ(visibleColumns(*f->DBGridEh1, 13), (QList<int>{0, 2}));
    // The first click shows every column, and the second returns to the mask, so showing all must
    // not alter the stored choice.
    f->cbDJ->click();
    EXPECT_EQ(visibleColumns(*f->DBGridEh1, 13).size(), 13);
    f->cbDJ->click();
    EXPECT_EQ(visibleColumns(*f->DBGridEh1, 13), (QList<int>{0, 2}));

    // The account grid has 20 columns but its mask covers 19. With 0-1, column 1 is shown by its
    // flag, and column 19 is shown because no flag governs it.
    auto a = open<TfZGXX>();
    EXPECT_EQ(visibleColumns(*a->DBGridEh1, 20), (QList<int>{1, 19})); // 户籍 is no part of the mask
}

TEST_F(StaffQueries, OptionsRefuseNoColumnAndWriteTheTickedFlags)
{
    ASSERT_TRUE(WriteServerIniValue("ZGZKW", "1-0-1"));
    auto f = open<TfZGZKW>();
    QString caption;
    QList<bool> shown;
    ScriptedUi ui;
    ui.expectModal([&](QDialog* d) {
        auto* o = qobject_cast<TfOption*>(d);
        caption = o->windowTitle();
        // Fills the boxes from the stored mask, so it has to run before the ticks are read or
        // changed.
        o->FormShow();
        for (QCheckBox* b : o->CheckListBox1)
            shown << b->isChecked();
        o->BitBtn4->click(); // 全部取消
        o->BitBtn1->click(); // refused, stays open
        EXPECT_EQ(o->result(), 0);
        o->BitBtn3->click(); // 全选
        o->CheckListBox1[1]->setChecked(false);
        o->BitBtn1->click();
        return o->result();
    });
    // Queued after the window because it is raised while the window's callback is still running,
    // by the attempt to confirm with nothing ticked.
    ui.expectMessage("请至少选择一项显示列！", IDOK, MsgIcon::Error);
    f->btnOption->click();
    EXPECT_TRUE(ui.allConsumed());
    EXPECT_EQ(caption, "职工账户明细信息选项");
    // The three stored flags come first, and the ten boxes the mask does not reach are unticked.
    EXPECT_EQ(shown, (QList<bool>{true, false, true, false, false, false, false, false, false, false, false, false, false}));
    // Confirming writes one flag for each of the 13 boxes, so a short mask grows to full length.
    // The open form takes it over at once, without being reopened.
    EXPECT_EQ(ini("SvrInf", "ZGZKW"), "1-0-1-1-1-1-1-1-1-1-1-1-1");
    EXPECT_EQ(visibleColumns(*f->DBGridEh1, 13), (QList<int>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // 退出 writes nothing.
    ScriptedUi ui2;
    // Leaves only the first box ticked before 退出, a state unlike the stored mask, so an unwanted
    // write would show up in the file.
    ui2.expectModal([&](QDialog* d) {
        auto* o = qobject_cast<TfOption*>(d);
        o->FormShow();
        o->BitBtn4->click();
        o->CheckListBox1[0]->setChecked(true);
        o->BitBtn2->click();
        return o->result();
    });
    f->btnOption->click();
    EXPECT_EQ(ini("SvrInf", "ZGZKW"), "1-0-1-1-1-1-1-1-1-1-1-1-1");

    TfOption accounts(OptionGrid::Accounts);
    EXPECT_EQ(accounts.windowTitle(), "职工账户信息选项");
    ASSERT_EQ(accounts.CheckListBox1.size(), 19);
    EXPECT_EQ(accounts.CheckListBox1[6]->text(), "身份证号");
    // No ZGXX key has been written in this test, so every box starts ticked and confirming stores
    // 19 ones.
    accounts.FormShow();
    accounts.BitBtn1->click();
    EXPECT_EQ(ini("SvrInf", "ZGXX"), "1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1");
}

TEST_F(StaffQueries, TheAccountLayoutIsSavedOnAMoveAndRestoredAndAnUnreadableOneIsIgnored)
{
    {
        auto f = open<TfZGXX>();
        // The file is read while the form is still open, which shows that the move itself saves
        // the layout and not the closing.
        f->DBGridEh1->moveColumn(4, 0); // 姓名 first
        EXPECT_TRUE(ini("ZGXX1", "Columns").startsWith("name:"));
    }
    {
        auto f = open<TfZGXX>();
        // The order lists columns by their original numbers, so the moved name column is still 4
        // although it now stands first.
        EXPECT_EQ(f->DBGridEh1->columnOrder().first(), 4);
    }
    // Covers separators without content, an unknown field, a width that is not a number, an entry
    // with no colon, stray characters and a number too large for a 64-bit integer. In each case
    // the form must still open with all its columns and the three rows of its opening query.
    const char* const unreadable[] = {"", ";;;", "nosuch:10;name:abc;zhlx", "\xff\xfe::::", "name:99999999999999999999"};
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(zkw::IniFile(ServerIniFile()).writeString("ZGXX1", "Columns", QString::fromLatin1(text)));
        auto f = open<TfZGXX>();
        EXPECT_EQ(f->DBGridEh1->columns().size(), 20);
        EXPECT_EQ(dm->aqZGZH.recordCount(), 3);
    }
}

TEST_F(StaffQueries, ExportSaysItsEmptyTextBeforeAnyDialogAndCancelWritesNothing)
{
    exec("delete from tb02_private");
    for (int which = 0; which < 2; ++which) {
        // Export is reached through the base class, so the same steps check both forms.
        std::unique_ptr<TStaffQueryForm> f;
        if (which == 0)
            f = open<TfZGXX>();
        else
            f = open<TfZGZKW>();
        ScriptedUi ui;
        // No file dialog is scripted here, so the empty result has to be noticed before a file
        // name is asked for.
        ui.expectMessage("没有记录，不能导出!", IDOK, MsgIcon::Information);
        f->BitBtn3->click();
        EXPECT_TRUE(ui.allConsumed());
        EXPECT_TRUE(ui.failures().isEmpty());
    }
    // The table was emptied above, so one account is needed to get past that message. State 010 is
    // one that the opening query keeps.
    person("10", "100000099205", "100000099205", "钱九", "110101198909090091", "010", "10", "", "", "");
    auto f = open<TfZGXX>();
    const QString file = dir.file("zgxx.xls");
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Known content makes the overwrite question appear and later shows whether the refused export
    // touched the file.
    existing.write("old");
    existing.close();
    {
        ScriptedUi ui;
        ui.expectFileDialog({file});
        ui.expectMessage("是否覆盖该文件？", IDCANCEL);
        f->BitBtn3->click();
        EXPECT_TRUE(ui.allConsumed());
    }
    QFile back(file);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "old");
    // Closed before the second export, because on Windows an open handle can keep the file from
    // being replaced.
    back.close();
    {
        ScriptedUi ui;
        ui.expectFileDialog({file});
        ui.expectMessage("是否覆盖该文件？", IDOK);
        ui.expectMessage("保存成功!", IDOK, MsgIcon::Information);
        f->BitBtn3->click();
        EXPECT_TRUE(ui.allConsumed());
    }
}

TEST_F(StaffQueries, TheActionsWithoutAButtonOpenBothQueries)
{
    TfMain w;
    for (const auto& [action, form] : {std::pair{"TJ_ZGXX", "TfZGXX"}, std::pair{"TJ_ZGJYMX", "TfZGZKW"}}) {
        SCOPED_TRACE(action);
        // The action is looked up by object name among the direct children of the action list,
        // since no button leads to it.
        QAction* a = w.ActionList1->findChild<QAction*>(action, Qt::FindDirectChildrenOnly);
        ASSERT_NE(a, nullptr);
        QString opened;
        ScriptedUi ui;
        // The callback notes the class of the window and dismisses it at once. If the action opens
        // nothing, the name stays empty and the comparison fails.
        ui.expectModal([&](QDialog* d) {
            opened = QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        a->trigger();
        EXPECT_EQ(opened, form);
    }
}
