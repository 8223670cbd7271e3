// The grid export, the clean-up of an exported staff list and the import limit, with their messages.

#include "GridExport.h"
#include "PythonTools.h"
#include "ScriptedUi.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace zkw::workbook;

namespace {

GridSnapshot staffGrid()
{
    GridSnapshot g;
    g.columns = {{"账户类型", 0, false}, {"公积金帐号", 0, false}, {"姓名", 80, false}, {"月补缴额", 0, true},
                 {"人数", 0, true}};
    g.rows = {{"基本", "000123456205", "张三", "1,234.50", "1"},
              {"补充", "209012345678", "李四", "300", "1"},
              {"基本", "110101199003071234", "王五", "", "007x"},
              {"补充", "209012345679", "赵六", "0.50", "0123"}};
    g.footers = {{"总记录数：", "4", "", "1,535.00", ""}};
    return g;
}

} // namespace

TEST(GridExport, TitlesTextsNumbersAndFooters)
{
    for (const char* ext : {"xls", "xlsx"}) {
        SCOPED_TRACE(ext);
        zkwtest::TempDir dir;
        const QString file = dir.file(QStringLiteral("grid.") + ext);
        zkwtest::ScriptedUi ui;
        ASSERT_TRUE(ExportGridToXls(staffGrid(), file));
        EXPECT_EQ(ui.busyDepth(), 0); // the hourglass came and went
        const QJsonObject json = zkwtest::readBack(file);
        const QJsonObject cells = json["cells"].toObject();
        auto cell = [&](const char* ref) { return cells[ref].toArray(); };
        EXPECT_EQ(cell("A1"), (QJsonArray{"text", "账户类型"}));
        EXPECT_EQ(cell("E1"), (QJsonArray{"text", "人数"}));
        // Accounts and IDs stay text, leading zeros included, even in a column of digits.
        EXPECT_EQ(cell("B2"), (QJsonArray{"text", "000123456205"}));
        EXPECT_EQ(cell("B4"), (QJsonArray{"text", "110101199003071234"}));
        EXPECT_EQ(cell("D2"), (QJsonArray{"number", 1234.5}));
        EXPECT_EQ(json["formats"].toObject()["D2"].toString(), "#,##0.00");
        EXPECT_EQ(cell("D3"), (QJsonArray{"number", 300}));
        EXPECT_TRUE(cell("D4").isEmpty());
        EXPECT_EQ(cell("E4"), (QJsonArray{"text", "007x"})); // not a number: written as shown
        EXPECT_EQ(cell("D5"), (QJsonArray{"number", 0.5}));
        EXPECT_EQ(cell("E5"), (QJsonArray{"text", "0123"})); // a number would lose the leading zero
        EXPECT_EQ(cell("A6"), (QJsonArray{"text", "总记录数："}));
        EXPECT_EQ(cell("D6"), (QJsonArray{"number", 1535}));
        EXPECT_NEAR(json["widths"].toObject()["C"].toDouble(), 13, 0.15); // 80 px
        EXPECT_GE(json["widths"].toObject()["B"].toDouble(), 18);      // fitted to the longest text
    }
}

TEST(GridExport, FailureIsReported)
{
    zkwtest::ScriptedUi ui;
    ui.expectMessage("数据导出过程中出错!");
    EXPECT_FALSE(ExportGridToXls(staffGrid(), "/nonexistent-folder/grid.xls"));
}

TEST_F(FixtureWorkbooks, TrimExportWorkbookLeavesTheImportColumns)
{
    for (const char* tag : {"total", "people"}) {
        for (const char* ext : {"xlsx", "xls"}) {
            const QString name = QStringLiteral("export_%1.%2").arg(tag, ext);
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(TrimExportWorkbook(file(name)));
            const zkw::workbook::Sheet s = read(name);
            const QStringList titles{s.text(0, 0), s.text(0, 1), s.text(0, 2), s.text(0, 3), s.text(0, 4)};
            EXPECT_EQ(titles, (QStringList{"工号", "职工账号", "身份证号", "工资", ""}));
            EXPECT_EQ(s.text(1, 0), "G001");
            EXPECT_EQ(s.text(1, 1), "000123456205");
            EXPECT_EQ(s.text(2, 2), "440301198511110022");
            EXPECT_EQ(s.text(2, 3), "4800");
            // The footer rows are gone; what came after them moves up (the last title column was cut away).
            EXPECT_EQ(s.lastRow(), 2);
        }
    }
}

TEST_F(FixtureWorkbooks, TrimExportWorkbookFailures)
{
    EXPECT_FALSE(TrimExportWorkbook(file("no-such.xlsx")));
    ASSERT_TRUE(QFile::copy(file("people.xlsx"), file("wrong.xls")));
    zkwtest::ScriptedUi ui;
    ui.expectMessage("数据格式不正确，不能导入！");
    EXPECT_FALSE(TrimExportWorkbook(file("wrong.xls")));
}

TEST_F(FixtureWorkbooks, TrimExportWorkbookWithoutFooterWritesTheFileUnchanged)
{
    ASSERT_TRUE(QFile::copy(file("people.xls"), file("plain.xls")));
    ASSERT_TRUE(TrimExportWorkbook(file("plain.xls")));
    const zkw::workbook::Sheet s = read("plain.xls");
    EXPECT_EQ(s.text(1, 0), "张三");
    EXPECT_EQ(s.text(1, 3), "2023-05-06");
}

TEST_F(FixtureWorkbooks, ImportLimitAtThousandRows)
{
    for (const char* ext : {"xlsx", "xls"}) {
        SCOPED_TRACE(ext);
        zkwtest::ScriptedUi ui;
        ui.expectMessage("单次批量导入数据条数不能大于1000条");
        EXPECT_TRUE(CheckImportLimit(read(QStringLiteral("rows1000.") + ext).lastRow()));
        EXPECT_FALSE(CheckImportLimit(read(QStringLiteral("rows1001.") + ext).lastRow()));
    }
}
