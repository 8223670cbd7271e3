// The list grid over an in-memory list: adding, deleting with renumbering, the empty typing row,
// footers and export.

#include "ListGrid.h"

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace zkw::widgets;

namespace {

// The model is declared before the grid that points at it, so it is destroyed after the grid. It
// starts as one row of four empty cells, and each test builds its own copy.
struct List {
    QStandardItemModel model{1, 4}; // the empty typing row
    ListGrid grid;

    List()
    {
        model.setHorizontalHeaderLabels({"", "姓名", "公积金账号", "月缴存额"});
        grid.setColumns({{.field = "", .title = "", .width = 30, .footer = {FooterKind::Text, "合计"}},
                         {.field = "姓名", .title = "姓名", .footer = {FooterKind::Count, {}}},
                         {.field = "公积金账号", .title = "公积金账号", .width = 110},
                         {.field = "月缴存额", .title = "月缴存额", .display = CellDisplay::Money,
                          .footer = {FooterKind::Sum, {}}}});
        grid.setNumberColumn(0);
        grid.setTrailingEmptyRow(true);
        grid.setListModel(&model);
    }
    // The typing row is read like the others, so a list of n data rows gives n + 1 strings, the
    // last one empty.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, c).data().toString();
        return out;
    }
    void select(std::initializer_list<int> rows)
    {
        // Clearing first makes the given rows the whole selection; the Rows flag widens each cell
        // of column 0 to its full row.
        grid.view()->selectionModel()->clearSelection();
        for (const int r : rows)
            grid.view()->selectionModel()->select(model.index(r, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

} // namespace

TEST(ListGrid, AddDeleteRenumberAndTheTypingRow)
{
    List l;
    // The result is the index of the new row, which goes in above the typing row: after three
    // calls the data is in rows 0 to 2 and the typing row is row 3.
    EXPECT_EQ(l.grid.addRow({"", "张三", "000000000105", "100.5"}), 0);
    EXPECT_EQ(l.grid.addRow({"", "李四", "209000000106", "0.01"}), 1);
    EXPECT_EQ(l.grid.addRow({"", "王五", "000000000107", "-12.34"}), 2);
    EXPECT_EQ(l.column(0), (QStringList{"1", "2", "3", ""}));
    EXPECT_EQ(l.column(1), (QStringList{"张三", "李四", "王五", ""}));
    EXPECT_EQ(l.grid.dataRowCount(), 3);
    EXPECT_EQ(l.grid.footerText(0, 0), "合计");
    EXPECT_EQ(l.grid.footerText(0, 1), "3");
    // 100.5 + 0.01 - 12.34 = 88.17, so the typing row's empty amount adds nothing.
    EXPECT_EQ(l.grid.footerText(0, 3), "88.17");
    EXPECT_EQ(l.grid.cellText(0, 3), "100.50");

    l.select({3}); // the typing row: nothing to delete
    EXPECT_FALSE(l.grid.canDeleteSelection());
    EXPECT_FALSE(l.grid.deleteSelectedRows());
    // One typing row in the selection refuses the whole deletion: row 1 must survive too, as the
    // next step relies on it.
    l.select({1, 3});
    EXPECT_FALSE(l.grid.deleteSelectedRows());
    // The rows are not adjacent, so removing row 0 moves the other one from 2 to 1. The row
    // between them must remain, renumbered from 2 to 1.
    l.select({0, 2});
    EXPECT_TRUE(l.grid.deleteSelectedRows());
    EXPECT_EQ(l.column(0), (QStringList{"1", ""}));
    EXPECT_EQ(l.column(1), (QStringList{"李四", ""}));
    EXPECT_EQ(l.grid.footerText(0, 3), "0.01");

    l.grid.fitColumns(); // as wide as the widest text, plus 8
    const QFontMetrics fm(l.grid.view()->font());
    EXPECT_EQ(l.grid.columnWidth(2), fm.horizontalAdvance("209000000106") + 8);

    l.grid.clearRows();
    EXPECT_EQ(l.model.rowCount(), 1);
    EXPECT_EQ(l.grid.footerText(0, 1), "0");
}

TEST(ListGrid, ExportLeavesOutTheTypingRow)
{
    List l;
    l.grid.addRow({"", "张三", "000000000105", "100.5"});
    l.grid.addRow({"", "李四", "209000000106", "1,234"});
    l.grid.setColumnVisible(2, false);
    EXPECT_EQ(l.grid.exportRows(true), (QList<int>{0, 1}));
    // The hidden account column drops out, so the amount moves from index 3 to index 2, and its
    // thousands separator is gone.
    EXPECT_EQ(l.grid.exportTexts(1), (QStringList{"2", "李四", "1234.00"}));
    // 100.5 + 1234 = 1334.50: the typed "1,234" counts in full.
    EXPECT_EQ(l.grid.exportFooters(), (QList<QStringList>{{"合计", "2", "1334.50"}}));
    const auto columns = l.grid.exportColumns();
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[1].title, "姓名");
    EXPECT_TRUE(columns[2].numeric);
    EXPECT_FALSE(columns[1].numeric);
}
