/*
 * Checks that a table view is exported as it looks on screen: hidden columns left out, the others
 * in header order, rows in view order. snapshotOfView gives the titles, rows and footers to
 * compare in memory, and ExportGridToXls writes a file that a separate Python reader opens again.
 * Each test builds its own Grid, so selections do not carry over.
 */
#include "GridExportWidgets.h"
#include "PythonTools.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace zkw::workbook;

namespace {

// Columns: code (hidden), name, amount (numbers), account (digits as text); the amount column is moved first.
struct Grid {
    QStandardItemModel model{0, 4};
    QTableView view;

    Grid()
    {
        model.setHorizontalHeaderLabels({"代码", "姓名", "金额", "账号"});
        const QList<std::tuple<QString, QString, double, QString>> rows = {
            {"10", "张三", 100.5, "000123456205"}, {"20", "李四", 200, "209012345678"}, {"10", "王五", 3, "000999"}};
        for (const auto& [code, name, amount, account] : rows) {
            auto* amountItem = new QStandardItem;
            // Set as a double, not as text, so that the column counts as numeric; the account
            // stays a string and keeps its leading zeros.
            amountItem->setData(amount, Qt::EditRole);
            model.appendRow({new QStandardItem(code), new QStandardItem(name), amountItem, new QStandardItem(account)});
        }
        view.setModel(&model);
        view.setColumnHidden(0, true);
        // Works on visual positions and needs the sections that setModel created. The order
        // becomes amount, hidden code, name, account.
        view.horizontalHeader()->moveSection(2, 0);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        // With MultiSelection a second selectRow adds to the first instead of replacing it.
        view.setSelectionMode(QAbstractItemView::MultiSelection);
    }
};

} // namespace

TEST(GridExportWidgets, VisibleColumnsInHeaderOrder)
{
    Grid g;
    // The footer is given in model order with the hidden column included, and comes back as
    // "303.5", "3", "".
    const GridSnapshot all = snapshotOfView(g.view, true, {{"总数：", "3", "303.5", ""}});
    ASSERT_EQ(all.columns.size(), 3);
    EXPECT_EQ(all.columns[0].title, "金额");
    EXPECT_TRUE(all.columns[0].numeric);
    EXPECT_EQ(all.columns[1].title, "姓名");
    EXPECT_FALSE(all.columns[2].numeric);
    EXPECT_EQ(all.rows.size(), 3);
    EXPECT_EQ(all.rows[0], (QStringList{"100.5", "张三", "000123456205"}));
    EXPECT_EQ(all.footers, QList<QStringList>{(QStringList{"303.5", "3", ""})});
}

TEST(GridExportWidgets, SelectionOnlyInViewOrder)
{
    Grid g;
    // Selected in reverse, so the result shows that view order decides.
    g.view.selectRow(2);
    g.view.selectRow(0);
    const GridSnapshot sel = snapshotOfView(g.view, false);
    ASSERT_EQ(sel.rows.size(), 2);
    EXPECT_EQ(sel.rows[0].at(1), "张三");
    EXPECT_EQ(sel.rows[1].at(1), "王五");
}

TEST(GridExportWidgets, ExportsAndRestoresTheCursor)
{
    Grid g;
    zkwtest::TempDir dir;
    const QString file = dir.file("grid.xls");
    ASSERT_TRUE(ExportGridToXls(g.view, file, true));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const QJsonObject cells = zkwtest::readBack(file)["cells"].toObject();
    // Row 1 holds the titles, so A2 is the first amount and C4 the third account.
    EXPECT_EQ(cells["A2"].toArray(), (QJsonArray{"number", 100.5}));
    EXPECT_EQ(cells["C4"].toArray(), (QJsonArray{"text", "000999"}));
}
