// The data grid over a dataset: footers, frozen columns, sorting, code texts, editing through the
// dataset's hooks, selection modes, saved layouts, export and the sort step that re-opens a list.

#include "DataGrid.h"
#include "ScriptedUi.h"
#include "TestSupport.h"
#include "Workbook.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace zkw::widgets;
using zkw::db::Query;

namespace {

// Lets the view catch up with the dataset. Work that one pass schedules, such as a zero-length
// timer started in a handler, may wait for the next pass, so the loop runs three.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A grid bound to a query that is not opened yet; the tests open it themselves, some after
// changing columns or adding hooks. The members are destroyed in reverse order, so the grid goes
// before its query, the query before its connection, and the connection before the directory with
// the database file.
class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.open(tmp.file("grid.db"));
        // The rows hold the special cases the tests rely on: type 30 has no code text, one amount
        // is negative, one sex is null, and some account numbers begin with zeros that a
        // conversion to a number would lose. The amounts add up to 1009222.16.
        conn.execScript("create table staff (zhlx text, acc text, name text, amount real, sex text);"
                        "insert into staff values ('10', '000000000105', '张三', 1234.5, '1');"
                        "insert into staff values ('20', '209000000106', '李四', 0.01, '0');"
                        "insert into staff values ('10', '000000000107', '王五', -12.34, '0');"
                        "insert into staff values ('30', '000000000108', '阿六', 999999.99, '1');"
                        "insert into staff values ('20', '209000000109', '赵七', 8000, null);");
        grid.resize(640, 300);
        grid.setColumns(staffColumns());
        grid.setQuery(&q);
    }

    static QList<ColumnDef> staffColumns()
    {
        ColumnDef zhlx{.field = "zhlx", .title = "账户类型", .display = CellDisplay::Codes,
                        .codes = {{"10", "基本"}, {"20", "补充"}}, .footer = {FooterKind::Text, "总记录数："}};
        // The field carries a table prefix although the result column is plain acc; the grid finds
        // its values all the same.
        ColumnDef acc{.field = "a.acc", .title = "公积金账号", .width = 110, .footer = {FooterKind::Count, {}}};
        ColumnDef name{.field = "name", .title = "姓名"};
        ColumnDef amount{.field = "amount", .title = "月缴存额", .alignment = Qt::AlignRight | Qt::AlignVCenter,
                          .display = CellDisplay::Money, .footer = {FooterKind::Sum, {}}};
        ColumnDef sex{.field = "sex", .title = "性别", .width = 40, .display = CellDisplay::Codes,
                       .codes = {{"0", "女"}, {"1", "男"}}};
        return {zhlx, acc, name, amount, sex};
    }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < grid.dataRowCount(); ++r)
            out << grid.cellText(r, c);
        return out;
    }
    QTableView* footerView() { return grid.findChild<QTableView*>("footerView"); }

    zkwtest::TempDir tmp;
    zkw::db::Connection conn;
    Query q{&conn, "aqStaff"};
    DataGrid grid;
};

} // namespace

TEST_F(DataGridTest, FootersAreExactToTheFenOverTenThousandRows)
{
    // Eight awkward amounts in turn; their fen are written out by hand.
    const QStringList amounts = {"0.01", "999999.99", "-12.34", "1234.5", "-0.01", "0.1", "0.2", "7"};
    const qint64 fen[] = {1, 99999999, -1234, 123450, -1, 10, 20, 700};
    conn.exec("delete from staff");
    {
        zkw::db::Transaction tx(conn);
        for (int i = 0; i < 10000; ++i)
            conn.exec("insert into staff values ('10', ?, '某', ?, '1')",
                      {QString::number(i), amounts[i % 8].toDouble()});
        tx.commit();
    }
    // Eight amounts add up to 100122945 fen and go round 1250 times, giving 125153681250 fen or
    // 1251536812.50. Adding the amounts as doubles could drift from that; whole fen cannot.
    qint64 expected = 0;
    for (int i = 0; i < 10000; ++i)
        expected += fen[i % 8];

    q.open("select * from staff"); // read with the grid attached: the sums come in the same pass
    EXPECT_EQ(grid.footerText(0, 0), "总记录数：");
    EXPECT_EQ(grid.footerText(0, 1), "10000");
    EXPECT_EQ(grid.footerText(0, 3), fenText(expected));
    // The literal checks fenText too, which the line before uses to build its own expectation.
    EXPECT_EQ(grid.footerText(0, 3), "1251536812.50");

    DataGrid later; // attached to a dataset already open
    later.setColumns(staffColumns());
    later.setQuery(&q);
    EXPECT_EQ(later.footerText(0, 3), fenText(expected));
    EXPECT_EQ(later.footerText(0, 1), "10000");
}

TEST_F(DataGridTest, SeveralFooterRowsWithTheirTextsAndColours)
{
    q.open("select * from staff");
    // footerRows hands back the row made from the columns' own footers. Replacing one cell, keyed
    // by field name, leaves its count and sum in place.
    QList<FooterRow> rows = grid.footerRows();
    ASSERT_EQ(rows.size(), 1);
    rows[0].cells["zhlx"] = {FooterKind::Text, "正常状态人数："};
    // acc is given without the column's prefix and still matches; nosuch names no column and must
    // be passed over.
    rows << FooterRow{QColor(255, 128, 0), {{"zhlx", {FooterKind::Text, "异常状态人数："}}, {"acc", {FooterKind::Text, "2"}},
                                            {"amount", {FooterKind::Text, "￥1,234.50"}}, {"nosuch", {FooterKind::Text, "x"}}}}
         << FooterRow{Qt::white, {{"zhlx", {FooterKind::Text, "总人数："}}, {"acc", {FooterKind::Count, {}}}}};
    grid.setFooterRows(rows);

    QAbstractItemModel* footer = footerView()->model();
    ASSERT_EQ(footer->rowCount(), 3);
    const struct {
        int row, column;
        QString text;
    } cells[] = {{0, 0, "正常状态人数："}, {0, 1, "5"}, {0, 3, "1009222.16"}, {1, 0, "异常状态人数："},
                 {1, 1, "2"},           {1, 3, "￥1,234.50"}, {2, 0, "总人数："}, {2, 1, "5"}, {2, 3, ""}};
    for (const auto& c : cells)
        EXPECT_EQ(footer->index(c.row, c.column).data().toString(), c.text) << c.row << "," << c.column;
    EXPECT_EQ(footer->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
    EXPECT_EQ(footer->index(1, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 128, 0));
    EXPECT_EQ(footer->index(2, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(footerView()->height(), 3 * footerView()->verticalHeader()->defaultSectionSize());
}

// The sum behind a footer, for callers adding up the same rows: it follows posts and new footer rows, is
// taken afresh for a column list summing another field, and is withheld while the display is held.
TEST_F(DataGridTest, FooterSumsFollowTheRowsFooterRowsAndColumns)
{
    q.setUpdateTable("staff");
    q.open("select * from staff");
    // Sums come back in whole fen, so 1009222.16 is 100922216.
    EXPECT_EQ(grid.footerSum(3), 100922216);
    EXPECT_EQ(grid.footerSum(2), std::nullopt); // no footer sums the names

    QList<FooterRow> rows = grid.footerRows();
    // The new row puts a text under the amount; the sum of the first row must still be found.
    rows << FooterRow{Qt::white, {{"zhlx", {FooterKind::Text, "总人数："}}, {"amount", {FooterKind::Text, "1.00"}}}};
    grid.setFooterRows(rows);
    EXPECT_EQ(grid.footerSum(3), 100922216);
    // Record numbers start at 1, so this is 李四 in view row 1. Going from 0.01 to 2.01 adds 200 fen
    // to the sum.
    q.setRecNo(2);
    q.edit();
    q.fieldByName("amount").setValue(2.01);
    q.post();
    EXPECT_EQ(grid.footerSum(3), 100922416);
    EXPECT_EQ(grid.footerText(0, 3), "1009224.16");

    grid.beginUpdate();
    // This update goes past the dataset, so the query is run again to read it. Five rows of 1.00
    // give 500 fen once the hold ends.
    conn.exec("update staff set amount = 1");
    q.open();
    EXPECT_EQ(grid.footerSum(3), std::nullopt);
    grid.endUpdate();
    EXPECT_EQ(grid.footerSum(3), 500);

    // The same place in the list, another field summed: the sex codes read as amounts.
    QList<ColumnDef> columns = staffColumns();
    // Column 3 keeps its Sum footer but now reads sex: 1, 0, 0, 1 and null add up to 2, which is
    // 200 fen. A total remembered by position alone would still say 500.
    std::swap(columns[3].field, columns[4].field);
    std::swap(columns[3].display, columns[4].display);
    grid.setColumns(columns);
    EXPECT_EQ(grid.footerSum(3), 200);
}

TEST_F(DataGridTest, CodeTextsMapsMoneyAndNumbers)
{
    q.open("select * from staff");
    EXPECT_EQ(column(0), (QStringList{"基本", "补充", "基本", "30", "补充"})); // an unknown code shows itself
    // A null shows as an empty text and is not taken for the code 0.
    EXPECT_EQ(column(4), (QStringList{"男", "女", "女", "男", ""}));
    EXPECT_EQ(column(3), (QStringList{"1234.50", "0.01", "-12.34", "999999.99", "8000.00"}));
    EXPECT_EQ(column(1).first(), "000000000105"); // digit texts keep their zeros
    EXPECT_EQ(grid.view()->model()->headerData(2, Qt::Horizontal).toString(), "姓名");

    // Colours by rule: a red row for a negative amount, green type for the basic fund's code.
    grid.setCellColors([&](int row, int column) {
        CellColors c;
        if (q.value(row, "amount").toDouble() < 0)
            c.background = Qt::red;
        if (column == 0 && q.value(row, "zhlx").toString() == "10")
            c.text = QColor(66, 170, 90);
        return c;
    });
    QAbstractItemModel* m = grid.view()->model();
    // Row 2 holds -12.34. Its sex cell is red too, as the rule looks at the row's amount and not
    // at the cell asked for.
    EXPECT_EQ(m->index(2, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(m->index(1, 4).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(m->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(66, 170, 90));
    EXPECT_FALSE(m->index(0, 1).data(Qt::ForegroundRole).isValid());
}

TEST_F(DataGridTest, ComputedColumnsAndTheHint)
{
    q.addCalcField("name_cn");
    q.setOnCalcFields([](Query& d) { d.fieldByName("name_cn").setValue(d.fieldByName("name").asString() + "（在职）"); });
    QList<ColumnDef> columns = staffColumns();
    columns[2].field = "name_cn";
    grid.setColumns(columns);
    q.open("select * from staff");
    EXPECT_EQ(grid.cellText(3, 2), "阿六（在职）");
    grid.setHint("提示: \r\n通过鼠标\"单击\"选择行.");
    EXPECT_EQ(grid.view()->viewport()->toolTip(), "提示: \n通过鼠标\"单击\"选择行.");
    EXPECT_EQ(grid.hint(), "提示: \r\n通过鼠标\"单击\"选择行.");
}

TEST_F(DataGridTest, FrozenColumnsKeepSelectionAndCurrentRow)
{
    grid.show();
    q.open("select * from staff");
    grid.setSelectionMode(QAbstractItemView::MultiSelection);
    q.setRecNo(4);
    q.selectRows(1, 1);
    q.selectRows(3, 3);
    settle();
    auto* frozen = grid.view()->findChild<QTableView*>();
    ASSERT_NE(frozen, nullptr);
    // Goes from frozen to not frozen and back with another count, so that both binding and
    // unbinding must leave the selection and the current row alone.
    for (const int count : {2, 0, 3}) {
        SCOPED_TRACE(count);
        grid.setFrozenColumns(count);
        settle();
        EXPECT_EQ(frozen->isVisible(), count > 0);
        if (count > 0) {
            int width = 0;
            for (int c = 0; c < count; ++c)
                width += grid.columnWidth(c);
            // The overlay is as wide as its columns together; for two that is 80 + 110 = 190.
            EXPECT_EQ(frozen->width(), width);
            EXPECT_FALSE(frozen->isColumnHidden(count - 1));
            EXPECT_TRUE(frozen->isColumnHidden(count));
        }
        EXPECT_EQ(q.recNo(), 4);
        EXPECT_EQ(grid.view()->currentIndex().row(), 3);
        EXPECT_EQ(q.selectedBookmarks().size(), 2);
        EXPECT_EQ(grid.view()->selectionModel()->selectedRows().size(), 2);
    }
}

// The overlay holds the rows only while columns are frozen; binding and unbinding it never moves the list,
// and the frozen rows stay level with the others whichever side is scrolled.
TEST_F(DataGridTest, FreezingALongListKeepsItsPlace)
{
    {
        zkw::db::Transaction tx(conn);
        for (int i = 0; i < 300; ++i)
            conn.exec("insert into staff values ('10', ?, '某人', 1, '1')", {QString::number(100000 + i)});
        tx.commit();
    }
    grid.show();
    q.open("select * from staff");
    settle();
    auto* frozen = grid.view()->findChild<QTableView*>();
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->model(), nullptr);
    QScrollBar* bar = grid.view()->verticalScrollBar();
    q.setRecNo(200);
    settle();
    // Shows that the list has scrolled away from the top; otherwise the check after freezing could
    // not tell a kept place from a reset one.
    EXPECT_GT(bar->value(), 150);
    grid.setFrozenColumns(2);
    settle();
    EXPECT_EQ(frozen->model(), grid.view()->model());
    EXPECT_GT(bar->value(), 150);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), bar->value());
    // Scrolls from the overlay's side here and from the grid's side further down, as the link must
    // work both ways.
    frozen->verticalScrollBar()->setValue(40);
    EXPECT_EQ(bar->value(), 40);
    q.open("select * from staff order by acc desc");
    settle();
    EXPECT_EQ(frozen->verticalHeader()->count(), 305);
    bar->setValue(200);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 200);
    grid.setFrozenColumns(0);
    settle();
    EXPECT_EQ(frozen->model(), nullptr);
    EXPECT_EQ(bar->value(), 200);
    q.open("select * from staff");
    settle();
    EXPECT_EQ(frozen->verticalHeader()->count(), 0);
}

TEST_F(DataGridTest, TitleClicksSortInMemoryOnOneOrSeveralColumns)
{
    grid.setSortable(true);
    int opens = 0;
    // Counts openings of the query through a reference to the test's own number. It lives on the
    // stack and the query outlives it, so it must be removed before the test ends. It is added
    // after the first open, so a count of 0 means that sorting ran no query.
    struct Counter : zkw::db::QueryListener {
        int& n;
        explicit Counter(int& c) : n(c) {}
        void queryEvent(Query&, zkw::db::QueryEvent e, int) override { n += e == zkw::db::QueryEvent::Opening; }
    } counter(opens);
    q.open("select * from staff");
    q.addListener(&counter);
    q.setRecNo(1); // 张三
    const struct {
        int column;
        Qt::KeyboardModifiers modifiers;
        QStringList names;
    } steps[] = {
        {2, Qt::NoModifier, {"阿六", "李四", "王五", "张三", "赵七"}},      // pinyin order
        {2, Qt::NoModifier, {"赵七", "张三", "王五", "李四", "阿六"}},      // descending
        {2, Qt::NoModifier, {"张三", "李四", "王五", "阿六", "赵七"}},      // no mark: as read
        {0, Qt::NoModifier, {"张三", "王五", "李四", "赵七", "阿六"}},      // 10, 20, 30; ties as read
        {3, Qt::ControlModifier, {"王五", "张三", "李四", "赵七", "阿六"}}, // then by amount
        {3, Qt::ShiftModifier, {"张三", "王五", "赵七", "李四", "阿六"}},   // amount descending
    };
    for (const auto& s : steps) {
        // The steps build on one another. After the plain click on column 0, Ctrl adds the amount
        // as a second key: within code 10, -12.34 comes before 1234.50, so 王五 leads. The Shift
        // click on the marked column turns that key round and 张三 leads.
        grid.clickTitle(s.column, s.modifiers);
        EXPECT_EQ(column(2), s.names) << s.column;
        EXPECT_EQ(q.fieldByName("name").asString(), "张三"); // the current row stays with its person
    }
    EXPECT_EQ(grid.sortMarks(), (QList<SortMark>{{0, true}, {3, false}}));
    EXPECT_EQ(opens, 0); // no second run of the query
    q.removeListener(&counter);
}

TEST_F(DataGridTest, RefusedPostKeepsTheTextAndShowsWhyACorrectedOneIsShown)
{
    q.setUpdateTable("staff");
    // The hook either refuses a post by throwing or changes the value that is about to be saved;
    // the test takes both ways.
    q.setBeforePost([](Query& d) {
        const double amount = d.fieldByName("amount").asFloat();
        if (amount < 0)
            throw zkw::db::PostRejected("金额不能为负");
        if (amount > 999999.99)
            d.fieldByName("amount").setValue(999999.99);
    });
    QList<ColumnDef> columns = staffColumns();
    columns[3].readOnly = false;
    grid.setColumns(columns);
    grid.show();
    q.open("select * from staff");
    settle();
    QAbstractItemModel* m = grid.view()->model();
    ASSERT_TRUE(m->flags(m->index(1, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(1, 2)) & Qt::ItemIsEditable);

    zkwtest::ScriptedUi ui;
    // Two messages are due: one for the typed -5 and one when the move to another row tries the
    // post again.
    ui.expectMessage("金额不能为负").expectMessage("金额不能为负");
    grid.view()->setCurrentIndex(m->index(1, 3));
    // A false return means not saved. The row stays in Edit with the typed value, while the
    // database still holds 0.01.
    EXPECT_FALSE(m->setData(m->index(1, 3), "-5"));
    EXPECT_EQ(grid.cellText(1, 3), "-5.00"); // the typed value stays in the row
    EXPECT_EQ(q.state(), zkw::db::DataSetState::Edit);
    EXPECT_EQ(conn.scalar("select amount from staff where name = '李四'").toDouble(), 0.01);
    // Leaving the row tries the post again; refused, the grid stays on the row.
    grid.view()->setCurrentIndex(m->index(3, 3));
    settle();
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(grid.view()->currentIndex().row(), 1);

    // A value the hook corrects is saved and shown corrected, the footer follows.
    EXPECT_TRUE(m->setData(m->index(1, 3), "2000000"));
    EXPECT_EQ(q.state(), zkw::db::DataSetState::Browse);
    EXPECT_EQ(grid.cellText(1, 3), "999999.99");
    EXPECT_EQ(conn.scalar("select amount from staff where name = '李四'").toDouble(), 999999.99);
    // 1009222.16 less the old 0.01 plus the corrected 999999.99.
    EXPECT_EQ(grid.footerText(0, 3), "2009222.14");
}

TEST_F(DataGridTest, ClickAgainToUnselect)
{
    grid.show();
    q.open("select * from staff");
    grid.setSelectionMode(QAbstractItemView::MultiSelection);
    settle();
    QTableView* v = grid.view();
    auto click = [&](int row) {
        // visualRect needs a laid-out view, which is why the grid is shown and settled first. The
        // click goes to the viewport, whose coordinates the rectangle uses.
        const QRect r = v->visualRect(v->model()->index(row, 2));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    };
    click(1);
    click(3);
    EXPECT_EQ(q.selectedBookmarks(), (QList<Query::Bookmark>{q.bookmarkAt(1), q.bookmarkAt(3)}));
    click(1);
    EXPECT_EQ(q.selectedBookmarks(), (QList<Query::Bookmark>{q.bookmarkAt(3)}));
    EXPECT_EQ(q.recNo(), 2); // the clicked row is the current one
    // Back to single selection: the dataset's selection is dropped.
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    EXPECT_TRUE(q.selectedBookmarks().isEmpty());
}

TEST_F(DataGridTest, DatasetMovesAndSelectionsReachTheView)
{
    q.open("select * from staff");
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (q.first(); !q.eof(); q.next()) // a walk costs the view nothing until it is over
        if (q.fieldByName("zhlx").asString() == "20")
            q.selectCurrent();
    settle();
    // The walk ends on the last record, so row 4 is current once the events have run.
    EXPECT_EQ(grid.view()->currentIndex().row(), 4);
    QList<int> rows;
    for (const QModelIndex& i : grid.view()->selectionModel()->selectedRows())
        rows << i.row();
    // selectedRows promises no order, so the rows are sorted before comparing.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QList<int>{1, 4}));
}

TEST_F(DataGridTest, RowsAddedAndDeletedThroughTheDatasetAreFollowed)
{
    q.setUpdateTable("staff");
    q.open("select * from staff");
    grid.setSortable(true);
    grid.clickTitle(2);
    q.setRecNo(4); // 张三 in name order
    q.deleteRecord();
    q.append();
    q.fieldByName("name").setValue("钱八");
    q.fieldByName("amount").setValue(1.5);
    q.post();
    settle();
    // The appended 钱八 stays last although pinyin order would put it after 李四: a post does not sort
    // again.
    EXPECT_EQ(column(2), (QStringList{"阿六", "李四", "王五", "赵七", "钱八"}));
    EXPECT_EQ(grid.footerText(0, 1), "5");
    // 1009222.16 less 1234.50 for the deleted row plus 1.50 for the new one.
    EXPECT_EQ(grid.footerText(0, 3), "1007989.16");
    EXPECT_EQ(grid.view()->currentIndex().row(), 4);
    q.open(); // read again: unsorted, and the marks say so
    EXPECT_TRUE(grid.sortMarks().isEmpty());
    EXPECT_EQ(column(2).first(), "李四");
}

TEST_F(DataGridTest, HeldDisplayCatchesUpAtTheEnd)
{
    q.setUpdateTable("staff");
    q.open("select * from staff");
    grid.beginUpdate();
    // Five posts and a delete reach the grid while it is held; endUpdate must bring rows, footer
    // and current row up to date in one go.
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        q.fieldByName("amount").setValue(1);
        q.post();
    }
    q.first();
    q.deleteRecord();
    EXPECT_EQ(grid.view()->model()->rowCount(), 5); // not yet followed
    grid.endUpdate();
    settle();
    EXPECT_EQ(grid.view()->model()->rowCount(), 4);
    EXPECT_EQ(grid.footerText(0, 3), "4.00");
    EXPECT_EQ(grid.footerText(0, 1), "4");
    EXPECT_EQ(grid.view()->currentIndex().row(), 0);
}

TEST_F(DataGridTest, SavedLayoutRestoredAlsoFromAnotherColumnList)
{
    q.open("select * from staff");
    grid.moveColumn(3, 0); // amount first
    grid.setColumnWidth(2, 133);
    const QString saved = grid.saveLayout();
    // Items run from left to right as field:width. The fields stand as in the column list, prefix
    // included, and 80 is the width of a column that sets none.
    EXPECT_EQ(saved, "amount:80;zhlx:80;a.acc:110;name:133;sex:40");

    DataGrid same;
    same.setColumns(staffColumns());
    EXPECT_TRUE(same.restoreLayout(saved).isEmpty());
    EXPECT_EQ(same.columnOrder(), (QList<int>{3, 0, 1, 2, 4}));
    EXPECT_EQ(same.columnWidth(2), 133);

    // Another version of the list: "name" renamed, "sex" gone, "memo" new; broken items are skipped.
    QList<ColumnDef> other = staffColumns();
    other[2].field = "xm";
    other.removeLast();
    other << ColumnDef{.field = "memo", .title = "备注", .width = 70};
    DataGrid changed;
    changed.setColumns(other);
    // restoreLayout answers with one line per item it refused. A duplicate is noticed before its
    // width is read, so zhlx:wide and amount:0 count as repeated. The empty item and memo without
    // a width bring no complaint.
    EXPECT_EQ(changed.restoreLayout(saved + ";zhlx:wide;;:9;memo;amount:0"),
              (QStringList{"无此列：name:133", "无此列：sex:40", "重复的列：zhlx:wide", "无此列：:9", "重复的列：amount:0"}));
    // xm is not in the layout and stays in the third place; amount, zhlx and a.acc fill the places
    // around it in their saved order, which puts a.acc after it.
    EXPECT_EQ(changed.columnOrder(), (QList<int>{3, 0, 2, 1, 4})); // xm keeps its place
    EXPECT_EQ(changed.columnWidth(2), 80);  // xm keeps its own width
    EXPECT_EQ(changed.columnWidth(4), 70);
    EXPECT_EQ(changed.restoreLayout("garbage without any column").size(), 1);
    EXPECT_EQ(changed.restoreLayout("memo:0").size(), 1); // a width that is no width
    EXPECT_EQ(changed.columnOrder(), (QList<int>{3, 0, 2, 1, 4}));
}

TEST_F(DataGridTest, ExportShowsVisibleColumnsInViewOrderWithFooterRows)
{
    q.open("select * from staff");
    // Hidden columns are not exported and the rest follow the view's order, so name leads and the
    // fifth cell of the sheet stays empty.
    grid.setColumnVisible(4, false);
    grid.moveColumn(2, 0);
    QList<FooterRow> footers = grid.footerRows();
    footers << FooterRow{{}, {{"zhlx", {FooterKind::Text, "总人数："}}, {"a.acc", {FooterKind::Count, {}}}}};
    grid.setFooterRows(footers);
    EXPECT_TRUE(footerView()->isColumnHidden(4)); // the footer follows the grid's columns
    EXPECT_EQ(footerView()->horizontalHeader()->visualIndex(2), 0);

    const QString file = tmp.file("grid.xls");
    ASSERT_TRUE(zkw::workbook::writeWorkbook(zkw::workbook::sheetOfGrid(grid), file));
    QString error;
    const auto sheet = zkw::workbook::readWorkbook(file, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    auto row = [&](int r) {
        QStringList texts;
        for (int c = 0; c < 5; ++c)
            texts << sheet->text(r, c);
        return texts;
    };
    EXPECT_EQ(row(0), (QStringList{"姓名", "账户类型", "公积金账号", "月缴存额", ""}));
    // Amounts are written as numbers (the readers give them back without the format's zeros).
    EXPECT_EQ(row(1), (QStringList{"张三", "基本", "000000000105", "1234.5", ""}));
    EXPECT_EQ(row(3), (QStringList{"王五", "基本", "000000000107", "-12.34", ""}));
    EXPECT_EQ(row(6), (QStringList{"", "总记录数：", "5", "1009222.16", ""}));
    EXPECT_EQ(row(7), (QStringList{"", "总人数：", "5", "", ""}));
    // Row 0 has the titles, rows 1 to 5 the records and rows 6 and 7 the two footer rows.
    EXPECT_EQ(sheet->lastRow(), 7);

    // Only the selected rows, in view order.
    grid.setSelectionMode(QAbstractItemView::MultiSelection);
    grid.view()->selectRow(3);
    grid.view()->selectRow(1);
    // Selected in the order 3, 1, yet listed from top to bottom.
    EXPECT_EQ(grid.exportRows(false), (QList<int>{1, 3}));
    EXPECT_EQ(grid.exportTexts(3), (QStringList{"阿六", "30", "000000000108", "999999.99"}));
}

TEST(OrderByOfMarks, MarkedFieldsOnlyInMarkingOrder)
{
    // ywlx_cn is sorted by ywlx: the ending _cn is dropped for the clause. The last field is no
    // plain column name, so it must be kept out of the SQL.
    const QList<ColumnDef> columns = {{.field = "operid"}, {.field = "ywlx_cn"}, {.field = "name"},
                                       {.field = "a.pri_account"}, {.field = "x; drop table t"}};
    // Marks come in the order of marking, which is the order of the keys. DESC brings its own
    // trailing space, hence "ywlx DESC , name"; when no mark is usable the clause is empty and no
    // ORDER BY appears.
    const struct {
        QList<SortMark> marks;
        QString clause;
    } cases[] = {
        {{{1, false}, {2, true}}, " ORDER BY ywlx DESC , name"},
        {{{2, true}, {1, false}}, " ORDER BY name, ywlx DESC "},
        {{{3, true}}, " ORDER BY a.pri_account"},
        {{{9, true}, {-1, false}}, ""},     // columns the grid does not hold
        {{{4, true}, {0, true}}, " ORDER BY operid"}, // a field that is no name
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrderByOfMarks(columns, c.marks), c.clause);
}

TEST_F(DataGridTest, SortByMarkedColumnsReopensTheListWithItsValues)
{
    grid.setSortable(true);
    grid.setSortMode(DataGrid::SortMode::ByQuery);
    const QString base = "select * from staff where zhlx <> ?";
    // The clause is appended to base, so base must end where an ORDER BY may follow and must not
    // hold the one from the click before.
    QObject::connect(&grid, &GridBase::sortMarksChanged, [&] { SortByMarkedColumns(grid, q, base); });
    q.open(base, {"30"});
    grid.clickTitle(0);
    grid.clickTitle(3, Qt::ControlModifier);
    grid.clickTitle(3, Qt::ControlModifier);
    EXPECT_EQ(q.sql(), base + " ORDER BY zhlx, amount DESC ");
    // Code 10 gives 1234.50 and -12.34, code 20 gives 8000 and 0.01: the amounts fall within each
    // code.
    EXPECT_EQ(column(2), (QStringList{"张三", "王五", "赵七", "李四"}));
    grid.setSortMarks({});
    EXPECT_EQ(q.sql(), base);
    // Four of five records: the value 30 given at the first open is still bound after the
    // statement was changed.
    EXPECT_EQ(q.recordCount(), 4);
}
