// The navigation bar, the data tree and the line chart.

#include "DataTree.h"
#include "LineChart.h"
#include "NavigationBar.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zkw::widgets;

// Headers open and close independently in the bar itself; the connected handler is what makes them
// exclusive, by closing the others from inside the signal.
TEST(NavigationBar, HiddenEntriesByNameAndEveryHeaderChangeReported)
{
    NavigationBar bar;
    bar.addHeader("mxHeader_DWYHGL", "用户管理");
    bar.addButton("mxHeader_DWYHGL", "btnCard", "卡权限设置");
    bar.addHeader("mxHeader_YDCL", "单位业务");
    bar.addButton("mxHeader_YDCL", "btnOpen", "个人账户设立");
    bar.addButton("mxHeader_YDCL", "btnDraw", "  提取");
    bar.addHeader("mxHeader_Agent", "代理");
    bar.setButtonVisible("btnDraw", false);
    bar.setHeaderVisible("mxHeader_Agent", false);
    bar.show();
    // The lookup goes by object name, so a button's name has to be set as its objectName as well.
    auto* hidden = bar.findChild<QToolButton*>("btnDraw");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(bar.findChild<QToolButton*>("mxHeader_Agent"), bar.header("mxHeader_Agent"));
    // Hiding a button does not take it off its header's list, which stays in the order of adding.
    EXPECT_EQ(bar.buttonNames("mxHeader_YDCL"), (QStringList{"btnOpen", "btnDraw"}));

    // The window's handler: close the others, unless the guard of "单位业务" refuses.
    bool guardPasses = false;
    QList<QPair<QString, bool>> changes;
    // The handler re-enters itself: each setHeaderOpen(other, false) that changes something emits
    // headerChanged again. Appending before the return records those closings, and the return on
    // !open ends the recursion.
    QObject::connect(&bar, &NavigationBar::headerChanged, [&](const QString& name, bool open) {
        changes.append({name, open});
        if (!open || (name == "mxHeader_YDCL" && !guardPasses))
            return;
        for (const QString& other : bar.headerNames())
            if (other != name)
                bar.setHeaderOpen(other, false);
    });
    bar.setHeaderOpen("mxHeader_DWYHGL", true);
    QTest::mouseClick(bar.header("mxHeader_YDCL"), Qt::LeftButton); // refused: both stay open
    EXPECT_TRUE(bar.isHeaderOpen("mxHeader_DWYHGL"));
    EXPECT_TRUE(bar.isHeaderOpen("mxHeader_YDCL"));
    EXPECT_TRUE(bar.button("btnOpen")->isVisible());
    // A click toggles the header, so this one closes it and the next one opens it again with the
    // guard passing.
    QTest::mouseClick(bar.header("mxHeader_YDCL"), Qt::LeftButton); // closing
    guardPasses = true;
    QTest::mouseClick(bar.header("mxHeader_YDCL"), Qt::LeftButton);
    EXPECT_FALSE(bar.isHeaderOpen("mxHeader_DWYHGL"));
    // The last click gives two entries, its own opening first and then the closing made within the
    // handler. Headers that were already closed report nothing, which is why "mxHeader_Agent" does
    // not appear.
    const QList<QPair<QString, bool>> expected = {{"mxHeader_DWYHGL", true}, {"mxHeader_YDCL", true},
                                                  {"mxHeader_YDCL", false}, {"mxHeader_YDCL", true},
                                                  {"mxHeader_DWYHGL", false}};
    EXPECT_EQ(changes, expected);

    QSignalSpy clicked(&bar, &NavigationBar::buttonClicked);
    // The click comes after the header was reopened, so the button's list is showing.
    QTest::mouseClick(bar.button("btnOpen"), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().toString(), "btnOpen");
}

// Icons are decoded when their list is first shown; a file that does not decode leaves the text alone.
TEST(NavigationBar, IconsReadWhenTheirListIsShown)
{
    // The folder is declared before the bar and must last through the test, because the pictures
    // are read at show() and at later openings, not in addButton.
    QTemporaryDir dir;
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath("a.png")));
    QFile bad(dir.filePath("bad.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    NavigationBar bar;
    bar.setIconFolder(dir.path());
    bar.addHeader("h1", "一");
    bar.addButton("h1", "good", "好", "a.png");
    // Two different failures, a file that exists but is no picture and a file that does not exist,
    // must both end in a button with text only.
    bar.addButton("h1", "broken", "坏", "bad.png");
    bar.addButton("h1", "missing", "无", "none.png");
    bar.addHeader("h2", "二");
    bar.addButton("h2", "later", "后", "a.png");
    bar.setHeaderOpen("h1", true);
    EXPECT_TRUE(bar.button("good")->icon().isNull()) << "nothing decoded while the bar is hidden";
    bar.show();
    EXPECT_FALSE(bar.button("good")->icon().isNull());
    EXPECT_EQ(bar.button("good")->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(bar.button("broken")->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_EQ(bar.button("missing")->toolButtonStyle(), Qt::ToolButtonTextOnly);
    // The bar is visible now, but this button's list is still closed, so its icon waits even
    // though the same a.png was already read for "good".
    EXPECT_TRUE(bar.button("later")->icon().isNull());
    bar.setHeaderOpen("h2", true);
    EXPECT_FALSE(bar.button("later")->icon().isNull());
    // No further opening follows for this list, so addButton has to read the icon itself when the
    // list is already showing.
    bar.addButton("h2", "added", "加", "a.png");
    EXPECT_FALSE(bar.button("added")->icon().isNull()) << "a button added to a shown list";
}

TEST(DataTree, ParentLoopsAndDuplicatesNeverHang)
{
    DataTree tree;
    QSignalSpy current(&tree, &DataTree::currentIdChanged);
    // Each row is id, parent id, text. Only rows reachable from "000" enter the tree, which leaves
    // out 08, 09 and 07. The last row would put the root beneath its own child 01 and must not be
    // followed.
    tree.setRows({{"01", "000", "财务部(01)"},
                  {"0101", "01", "会计科(0101)"},
                  {"010101", "0101", "出纳组(010101)"},
                  {"02", "000", "人事部(02)"},
                  {"0102", "01", "审计科(0102)"},
                  {"08", "09", "甲(08)"}, // 08 and 09 are each other's parent
                  {"09", "08", "乙(09)"},
                  {"07", "07", "自身(07)"},
                  {"0101", "02", "重复(0101)"},
                  {"000", "01", "单位(000)"}},
                 "000", "测试单位(000)");
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 2);
    for (const char* gone : {"08", "09", "07"})
        EXPECT_EQ(tree.itemOf(gone), nullptr) << gone;
    // Of two rows with the same id the first one wins: 0101 stays under 01 and does not appear
    // again under 02.
    EXPECT_EQ(tree.itemOf("0101")->text(0), "会计科(0101)");
    EXPECT_EQ(tree.descendants("01"), (QStringList{"0101", "010101", "0102"}));
    // Depth first, with siblings in row order and without the starting id: 01 and everything below
    // it come before 02.
    EXPECT_EQ(tree.descendants("000"), (QStringList{"01", "0101", "010101", "0102", "02"}));
    EXPECT_TRUE(tree.setCurrentId("010101"));
    EXPECT_EQ(tree.currentId(), "010101");
    EXPECT_EQ(current.last().first().toString(), "010101");
    EXPECT_FALSE(tree.setCurrentId("08"));

    // The second call replaces the earlier rows. Without a root text, 01 becomes a top-level item,
    // yet "000" can still be asked for its descendants.
    tree.setRows({{"01", "000", "财务部(01)"}}, "000"); // no root item
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.descendants("000"), (QStringList{"01"}));
}

TEST(LineChart, PointsValuesOnHoverAndTheRange)
{
    LineChart chart;
    chart.resize(600, 300);
    const int basic = chart.addSeries("基本", QColor(5, 173, 239));
    const int supp = chart.addSeries("补充", Qt::red);
    chart.setSeriesActive(supp, false);
    chart.setDateAxis("yyyy-MM-dd");
    chart.setXRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    chart.addPoint(basic, QDate(2024, 3, 1), 100);
    // Added after March on purpose: index 0 must become February, whatever the order of adding.
    chart.addPoint(basic, QDate(2024, 2, 1), 250);
    // Same date as the basic point, but in the inactive series, so hovering there must name only
    // the basic value.
    chart.addPoint(supp, QDate(2024, 2, 1), 900);
    EXPECT_EQ(chart.pointCount(basic), 2);

    const QPointF feb = chart.screenPosition(basic, 0); // points are kept in date order
    const QPointF mar = chart.screenPosition(basic, 1);
    EXPECT_LT(feb.x(), mar.x());
    // Widget y coordinates grow downwards, so the larger value has the smaller y.
    EXPECT_LT(feb.y(), mar.y()); // 250 is higher up than 100
    EXPECT_EQ(chart.valueTextAt(feb.toPoint()), "基本 2024-02-01：250");
    // Some 3.6 pixels off the point still finds it, while the corner at (2, 2) finds nothing.
    EXPECT_EQ(chart.valueTextAt((feb + QPointF(3, 2)).toPoint()), "基本 2024-02-01：250");
    EXPECT_EQ(chart.valueTextAt(QPoint(2, 2)), "");

    const QImage shot = chart.grab().toImage();
    // grab() paints the chart without showing it. The exact colour is expected at the point's
    // centre, with widget and image coordinates taken as equal.
    EXPECT_EQ(shot.pixelColor(feb.toPoint()), QColor(5, 173, 239));

    chart.setXRange(QDate(2024, 2, 15), QDate(2024, 12, 31)); // February now lies outside
    // The point keeps index 0 and still has a position, but gives no hover text there. Had it been
    // dropped, index 0 would be March and its text would appear.
    EXPECT_EQ(chart.valueTextAt(chart.screenPosition(basic, 0).toPoint()), "");
    chart.clearSeries(basic);
    EXPECT_EQ(chart.pointCount(basic), 0);
}
