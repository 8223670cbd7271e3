// The grid export, the clean-up of an exported staff list and the import limit, with their messages.

#include "GridExport.h"
#include "PythonTools.h"
#include "ScriptedUi.h"

#include <QDir>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace zkw::workbook;

namespace {

// A small grid whose columns give title, width in pixels (0 means fit to the text) and whether the
// column is numeric. The last two columns are numeric on purpose and hold texts that must not
// become numbers, such as 007x and 0123, next to 1,234.50, which must. The account columns are not
// numeric although they hold digits.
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
        // The file is read back by a separate tool into JSON: cells maps a reference to a pair of
        // kind and value, formats and widths hold the rest. Titles take row 1, so the first data
        // row is row 2 and the footer, after four data rows, is row 6.
        const QJsonObject json = zkwtest::readBack(file);
        const QJsonObject cells = json["cells"].toObject();
        // A reference that is absent gives an empty array, which is how the blank D4 is recognised
        // below.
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

// What a numeric column's displayed text becomes: a number with the format that shows it the same way, or
// the text as it stands.
TEST(GridExport, DisplayedNumbersKeepTheirLook)
{
    // value and format count only where number is true; otherwise the cell must hold shown
    // unchanged.
    struct Case {
        const char* shown;
        bool number;
        double value;
        const char* format;
    };
    // The format is derived from the text: a comma brings in #,##0 and the decimals shown set the
    // count of zeros, so 1,234,567.125 gives #,##0.000. Commas must part groups of exactly three,
    // which rules out 1234,567 and 12,34. Fifteen digits still become a number, sixteen do not.
    // Forms that a general number parser may accept, such as +1, .5 and 1e5, stay text because the
    // number would be shown differently.
    const Case cases[] = {
        {"1,234.50", true, 1234.5, "#,##0.00"},
        {"-1,000,000", true, -1000000, "#,##0"},
        {"1,234,567.125", true, 1234567.125, "#,##0.000"},
        {" 300 ", true, 300, "0"},
        {"0", true, 0, "0"},
        {"-0.5", true, -0.5, "0.0"},
        {"0.00", true, 0, "0.00"},
        {"123456789012345", true, 123456789012345.0, "0"},
        {"12.345678901", true, 12.345678901, "0.000000000"},
        {"1234567890123456", false, 0, ""}, // more digits than Excel keeps
        {"0123", false, 0, ""},
        {"00", false, 0, ""},
        {"1234,567", false, 0, ""},
        {"12,34", false, 0, ""},
        {"1,2345", false, 0, ""},
        {"1,000,", false, 0, ""},
        {"1.", false, 0, ""},
        {".5", false, 0, ""},
        {"1.2.3", false, 0, ""},
        {"+1", false, 0, ""},
        {"--1", false, 0, ""},
        {"-", false, 0, ""},
        {"1e5", false, 0, ""},
        {"１２", false, 0, ""},
        {"12元", false, 0, ""},
    };
    GridSnapshot g;
    g.columns = {{"金额", 0, true}};
    for (const Case& c : cases)
        g.rows << QStringList{QString::fromUtf8(c.shown)};
    const Sheet sheet = sheetOfGrid(g);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.shown);
        // Row 0 of the sheet holds the title, so case i sits in row i + 1.
        const Cell& cell = sheet.cell(i + 1, 0);
        if (c.number) {
            ASSERT_EQ(cell.kind, CellKind::Number);
            EXPECT_EQ(cell.number, c.value);
            EXPECT_EQ(sheet.style(i + 1, 0).numberFormat, QString::fromUtf8(c.format));
        } else {
            ASSERT_EQ(cell.kind, CellKind::Text);
            EXPECT_EQ(cell.text, QString::fromUtf8(c.shown));
        }
    }
}

// An .xlsx export is written row by row; what it stores is what the whole sheet written at once stores:
// the same styles, widths and cells (texts inline instead of in the shared table).
TEST(GridExport, RowByRowWorkbookStoresWhatTheSheetDoes)
{
    // Widens the sample by an untitled column and a numeric one, both blank in the original rows.
    // The first footer keeps its five texts against seven columns, so a row shorter than the grid
    // is compared too.
    GridSnapshot g = staffGrid();
    g.columns << GridColumn{"", 0, false} << GridColumn{"备注", 0, true};
    for (QStringList& row : g.rows)
        row << QString() << QString();
    // Harder texts for both writers: outer spaces, a negative number, plain text in a numeric
    // column, and 40000 characters, more than the 32767 an Excel cell can hold. Both paths must
    // treat them alike.
    g.rows << QStringList{" 前后有空格 ", "-0", "", "12,345.678", "-7", "", "text"}
           << QStringList{QString(40000, u'长'), "", "", "", "", "", "0.000"};
    g.footers << QStringList{"总人数：", "", "", "", "6", "", ""};
    for (const char* ext : {"xlsx", "xlsm"}) {
        SCOPED_TRACE(ext);
        zkwtest::TempDir dir;
        const QString streamed = dir.file(QStringLiteral("streamed.") + ext);
        const QString whole = dir.file(QStringLiteral("whole.") + ext);
        zkwtest::ScriptedUi ui;
        // The export takes the row-by-row path, while the next line builds the whole sheet in
        // memory from the same grid and writes it at once.
        ASSERT_TRUE(ExportGridToXls(g, streamed));
        ASSERT_TRUE(writeWorkbook(sheetOfGrid(g), whole));
        const zkwtest::PythonRun run =
            zkwtest::runPython(zkwtest::workbookTool(QStringLiteral("same_cells.py")), {streamed, whole});
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(zkwtest::readBack(streamed), zkwtest::readBack(whole));
        const auto a = readWorkbook(streamed);
        const auto b = readWorkbook(whole);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->usedRowCount(), b->usedRowCount());
        // Runs to the wider of the two rows, so a cell that only one file has is noticed as well.
        for (int r = 0; r < a->usedRowCount(); ++r)
            for (int c = 0; c < std::max(a->usedColumnCount(r), b->usedColumnCount(r)); ++c) {
                EXPECT_EQ(a->text(r, c), b->text(r, c)) << r << ',' << c;
                EXPECT_EQ(a->style(r, c), b->style(r, c)) << r << ',' << c;
            }
        // The two workbooks are the only files expected; hidden ones are listed so that a leftover
        // with a dotted name counts.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary left
    }
}

// A grid that says it has more rows than a sheet holds, without holding their texts.
class TallGrid : public GridSnapshot {
public:
    explicit TallGrid(int count) : rows_(count) { columns = {{"姓名", 0, false}}; }
    // The row numbers are all 0, which is enough because exportTexts gives the same answer for any
    // row. A million rows thus cost only a list of integers.
    QList<int> exportRows(bool) const override { return QList<int>(rows_, 0); }
    QStringList exportTexts(int) const override { return {QStringLiteral("张三")}; }

private:
    int rows_;
};

TEST(GridExport, TooManyRowsForTheFormatAreRefusedBeforeWriting)
{
    // The row counts equal the format's limit, and the title row is what breaks it: 65536 rows
    // plus one title make the 65537 in the message. The .xls message points to .xlsx, while the
    // other two can only advise exporting part of the data.
    const struct {
        const char* ext;
        int rows;
        const char* message;
    } cases[] = {
        {"xls", kExcel97MaxRows, "数据共65537行，超过.xls文件最多65536行的限制，不能导出，请选择.xlsx格式！"},
        {"xlsx", kExcel2007MaxRows, "数据共1048577行，超过.xlsx文件最多1048576行的限制，不能导出，请先查询出部分数据再导出！"},
        {"xlsm", kExcel2007MaxRows, "数据共1048577行，超过.xlsx文件最多1048576行的限制，不能导出，请先查询出部分数据再导出！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        zkwtest::TempDir dir;
        const QString file = dir.file(QStringLiteral("tall.") + c.ext);
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(c.message));
        EXPECT_FALSE(ExportGridToXls(TallGrid(c.rows), file));
        EXPECT_FALSE(QFile::exists(file));
    }
}

TEST(GridExport, FailureIsReported)
{
    for (const char* ext : {"xls", "xlsx"}) {
        SCOPED_TRACE(ext);
        zkwtest::ScriptedUi ui;
        ui.expectMessage("数据导出过程中出错!");
        // The folder does not exist, so the target file cannot be created, and the user must get
        // the general message along with the false result.
        EXPECT_FALSE(ExportGridToXls(staffGrid(), QStringLiteral("/nonexistent-folder/grid.") + ext));
    }
}

TEST_F(FixtureWorkbooks, TrimExportWorkbookLeavesTheImportColumns)
{
    for (const char* tag : {"total", "people"}) {
        for (const char* ext : {"xlsx", "xls"}) {
            const QString name = QStringLiteral("export_%1.%2").arg(tag, ext);
            SCOPED_TRACE(name.toStdString());
            // The workbook is trimmed in place, so it has to be read again afterwards; the sheet
            // below shows what is on the disk.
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
    // An .xlsx workbook under an .xls name: the content contradicts the extension, and that has to
    // be reported as a wrong format. The missing file above returns false before any message is
    // scripted.
    ASSERT_TRUE(QFile::copy(file("people.xlsx"), file("wrong.xls")));
    zkwtest::ScriptedUi ui;
    ui.expectMessage("数据格式不正确，不能导入！");
    EXPECT_FALSE(TrimExportWorkbook(file("wrong.xls")));
}

TEST_F(FixtureWorkbooks, TrimExportWorkbookWithoutFooterWritesTheFileUnchanged)
{
    // Trimming writes to the file it is given, so the test works on a copy of the sample.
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
        // Scripted once per format, because only the second call may complain. lastRow counts from
        // 0, so with titles in row 0 it equals the number of data rows: 1000 passes and 1001 is
        // refused.
        ui.expectMessage("单次批量导入数据条数不能大于1000条");
        EXPECT_TRUE(CheckImportLimit(read(QStringLiteral("rows1000.") + ext).lastRow()));
        EXPECT_FALSE(CheckImportLimit(read(QStringLiteral("rows1001.") + ext).lastRow()));
    }
}
