/*
 * Checks the path of an opening spreadsheet from the file on disk into the batch list. The fixture
 * writes a workbook with the header row on top, RunImportFile walks its rows, and
 * ReadOpeningImportRow turns each one it is given into a list row or refuses it with a message.
 * Accepted rows collect in the shared `list`, so its size afterwards shows how far a run got. A
 * ScriptedUi holding the expected messages has to exist before the import starts. The last test
 * swaps in its own reader to check the runner's options apart from the opening rules.
 */
#include "ImportRunner.h"
#include "ImportSheets.h"
#include "OpeningFixture.h"
#include "OpeningImport.h"
#include "Workbook.h"

#include <QFile>

using namespace zkwtest;
using zkw::ui::MsgIcon;
using zkw::workbook::Sheet;

namespace {

// With() takes a column index counted from 0, while the messages count from 1: the salary is index
// 5 here and 第6列 in the texts.
const QStringList kHeader{"姓名", "身份证号", "账户类型", "基本账号", "补充比例", "工资", "填表日期"};
// The two rows are mirror images: a basic row carries a salary and no account, a supplementary row
// carries an account and a ratio but must leave the salary empty. Each passes as it stands, so a
// test changes one cell to provoke one refusal.
const QStringList kBasic{"赵六", kId4, "基本", "", "", "6000", "2024-06-15"};
const QStringList kSupp{"张三", kId1, "补充", "123456789012", "5", "", "2024-06-15"};

class OpeningImport : public OpeningFixture {
protected:
    // A workbook whose first row holds the headers, then the given rows (an empty list is an empty row).
    QString book(const QList<QStringList>& data, const QString& name = "list.xls")
    {
        return WriteSheet(SheetOf(kHeader, data), dir.file(name));
    }
    // Runs the batch opening's import on the file into `list`.
    bool import(const QString& file)
    {
        // One context serves all rows of a run. The callbacks hold it by reference, which works
        // because RunImportFile has finished with them before this method returns.
        OpeningImportContext context;
        ImportRunnerOptions o;
        o.listHasRows = [this] { return !list.isEmpty(); };
        o.clearList = [this] { list.clear(); };
        // A refused row is not appended, and false stops the run; rows appended earlier are kept.
        o.readRow = [&](const Sheet& sheet, int row) {
            QStringList out;
            if (!ReadOpeningImportRow(sheet, row, context, out))
                return false;
            list << out;
            return true;
        };
        return RunImportFile(o, file);
    }
    BatchRows list;
};

} // namespace

TEST_F(OpeningImport, EachCellMessageWithItsRow)
{
    struct Case {
        QStringList row;
        const char* message;
        MsgIcon icon = MsgIcon::Information;
    };
    // The headers are sheet row 1 and the first good row is row 2, so the changed row is reported
    // as row 3.
    const QString head = "导入失败!第3行";
    const Case cases[] = {
        {With(kBasic, 0, "赵六六六六六六六六六六六六六六六六六六六六"), "第1列的姓名超过了20位或者没有输入！"},
        {With(kBasic, 0, " "), "第1列的姓名超过了20位或者没有输入！"},
        {With(kBasic, 0, "Zhao"), "第1列的姓名只能包含中文字符！"},
        {With(kBasic, 1, kId4.left(17)), "第2列的身份证号码位数错误！"},
        {With(kBasic, 1, kIdX.toLower()), "第2列的身份证号码不是合法的18位号码，若包含x，请使用X！"},
        {With(kBasic, 2, "基本户"), "第3列的账户类型格式错误!"},
        {With(kBasic, 3, "123456789012"), "第4列的基本公积金账号不为空！"},
        {With(kSupp, 3, "12345678901"), "第4列的基本公积金账号不是12位！"},
        {With(kSupp, 3, "12345678901A"), "第4列的基本公积金账号不是数字！"},
        {With(kSupp, 3, "123456789036"),
         "未查询到公积金账户123456789036信息，请重新下载职工账户信息后，确认该职工基本公积金账户已在单位内且状态正常！",
         MsgIcon::Error},
        {With(kSupp, 1, kId2), "职工基本公积金账号123456789012与身份证号110101198512121230不匹配！", MsgIcon::Error},
        {With(kSupp, 4, "12"), "缴存比例不合法！"},
        {With(kSupp, 5, "6000"), "第6列的补充工资由系统自动获取！"},
        {With(kBasic, 5, ""), "第6列的工资是空的！"},
        {With(kBasic, 5, "六千"), "第6列的工资不是合法的数字！"},
        {With(kBasic, 5, "0"), "第6列的工资必须大于0！"},
        {With(kBasic, 5, "1000000"), "第6列的工资超过最大上限！"},
        // Beyond the money type: still the limit's message, never a fault's text.
        {With(kBasic, 5, "1e20"), "第6列的工资超过最大上限！"},
        {With(kBasic, 5, "440305199202291231"), "第6列的工资超过最大上限！"},
        {With(kBasic, 5, "-1e20"), "第6列的工资必须大于0！"},
        {With(kBasic, 5, "2589.99"), "第6列的工资低于2590元，请剔除后重新导入，若职工实际收入确实低于下限，请至柜面办理。"},
        {With(kBasic, 6, "15/06/2024"), "第7列不是正确的日期格式！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        list.clear();
        // The bad row stands between two good ones. A list of one row then shows both that the row
        // before was kept and that the row after was not read.
        const QString file = book({kBasic, c.row, kBasic});
        ScriptedUi ui;
        ui.expectMessage(head + QString::fromUtf8(c.message), IDOK, c.icon);
        EXPECT_FALSE(import(file));
        ASSERT_EQ(list.size(), 1); // the row before stays
    }
}

TEST_F(OpeningImport, RowsAsTheListTakesThem)
{
    // A basic row's ratio cell is ignored; the salary at the minimum passes; a date cell is read as a date.
    Sheet sheet = SheetOf(kHeader, {With(With(kBasic, 4, "7"), 5, "2590").mid(0, 6), kSupp.mid(0, 6)});
    // Sheet rows count from 0 with the headers at 0, so this is the first data row. The rows above
    // were cut to six cells to let the date column be filled here with a real date and below with
    // text.
    sheet.setDate(1, 6, QDate(2024, 6, 14));
    sheet.setText(2, 6, "2024-6-15 8:30");
    const QString file = dir.file("dated.xlsx");
    ASSERT_TRUE(zkw::workbook::writeWorkbook(sheet, file));
    ScriptedUi ui;
    ui.expectMessage("导入完毕！", IDOK, MsgIcon::Information);
    EXPECT_TRUE(import(file));
    ASSERT_EQ(list.size(), 2);
    // The ratio is 12 although the cell said 7. The deposit follows from it: 12 % of 2590 is
    // 310.8, taken as 311 for each half, 622 together.
    EXPECT_EQ(list[0], QStringList({"", "赵六", kId4, "基本", "", "12", "2590", "622", "20240614", ""}));
    // Salary and deposit stay empty for a supplementary row, and the time of day is dropped from
    // the date.
    EXPECT_EQ(list[1], QStringList({"", "张三", kId1, "补充", "123456789012", "5", "", "", "20240615", ""}));
}

TEST_F(OpeningImport, EmptyRowEndsTheRun)
{
    // The row after the gap has a Latin name and would be refused, so the normal closing message
    // shows that it was not reached.
    const QString file = book({kBasic, {}, With(kBasic, 0, "Zhao")});
    ScriptedUi ui;
    ui.expectMessage("导入完毕！", IDOK, MsgIcon::Information);
    EXPECT_TRUE(import(file));
    EXPECT_EQ(list.size(), 1);
}

TEST_F(OpeningImport, NoSupplementaryUnitAccountRefusesEverySupplementaryRow)
{
    // Without a type 20 unit account no ratio is allowed, so even the 5 that passes elsewhere is
    // refused.
    exec("delete from tb07_unit where zhlx = '20'");
    const QString file = book({kSupp});
    ScriptedUi ui;
    // Loading the calculator for a type the unit lacks says so first.
    ui.expectMessage("获取单位末次汇缴月份失败,请先下载单位账户信息！", IDOK);
    ui.expectMessage("导入失败!第2行缴存比例不合法！", IDOK);
    EXPECT_FALSE(import(file));
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(OpeningImport, CalculatorRatiosWhenTheUnitMayChoose)
{
    // With the flag at 1 the choice is the fixed list, largest first; with 0 it is just the unit's
    // own ratio. The blanks around the stored values must not matter.
    exec("update tb07_unit set wt_flag = '1' where zhlx = '20'");
    EXPECT_EQ(AllowedSupplementaryRatios(), QStringList({"5", "3", "1"}));
    exec("update tb07_unit set wt_flag = ' 0 ', jcbl = ' 4 ' where zhlx = '20'");
    EXPECT_EQ(AllowedSupplementaryRatios(), QStringList({"4"}));
}

TEST_F(OpeningImport, WorkbookProblemsAndTheRowLimit)
{
    QFile bad(dir.file("bad.xls"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a workbook");
    bad.close();
    {
        ScriptedUi ui;
        ui.expectMessage("数据格式不正确，不能导入！", IDOK, MsgIcon::Information);
        EXPECT_FALSE(import(bad.fileName()));
    }
    {
        ScriptedUi ui;
        ui.expectMessage("您选择的EXCEL文件是空的,请重新选择！", IDOK, MsgIcon::Information);
        EXPECT_FALSE(import(book({})));
    }
    // The limit counts data rows without the header: 1001 are refused as a whole, and 1000, after
    // removeLast below, still pass.
    QList<QStringList> many(1001, kBasic);
    {
        ScriptedUi ui;
        ui.expectMessage("单次批量导入数据条数不能大于1000条", IDOK);
        EXPECT_FALSE(import(book(many, "1001.xlsx")));
        EXPECT_TRUE(list.isEmpty());
    }
    many.removeLast();
    ScriptedUi ui;
    ui.expectMessage("导入完毕！", IDOK);
    EXPECT_TRUE(import(book(many, "1000.xlsx")));
    EXPECT_EQ(list.size(), 1000);
}

TEST_F(OpeningImport, RunnerOptions)
{
    // Skipped empty rows and one transaction: a refused row leaves nothing the reader wrote.
    const QString file = book({kBasic, {}, kBasic, With(kBasic, 0, "Zhao")});
    ImportRunnerOptions o;
    // The gap at sheet row 2 is now stepped over, so the reader sees rows 1, 3 and 4. Rows 1 and 3
    // are inserted, row 4 is refused, and the shared transaction takes both inserts back.
    o.emptyRowEndsRun = false;
    o.oneTransaction = true;
    int taken = 0;
    o.readRow = [&](const Sheet& sheet, int row) {
        if (sheet.text(row, 0) == "Zhao") {
            ShowInfo("refused");
            return false;
        }
        exec("insert into tb_anolog (anolog_account) values (?)", {QString::number(row)});
        // Counts the row and accepts it in one expression, as the result is above 0 from the first
        // row on.
        return ++taken > 0;
    };
    {
        ScriptedUi ui;
        ui.expectMessage("refused", IDOK);
        EXPECT_FALSE(RunImportFile(o, file));
    }
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(rows("select count(*) from tb_anolog"), QStringList{"0"});
    // The help and the notice go through the program's hooks; a cancelled open dialog ends quietly.
    QStringList seen;
    // The kind arrives as an argument but the picture name through the global openinfo, so
    // RunImport has to set that before it calls the hook.
    ImportRunnerHooks().showHelp = [&](const QString& kind) { seen << kind + openinfo.Pic_Name; };
    o.picKind = "批量账户设立";
    o.picName = "image/plkh.png";
    ScriptedUi ui;
    ui.expectFileDialog({});
    EXPECT_FALSE(RunImport(o));
    EXPECT_EQ(seen, QStringList{"批量账户设立image/plkh.png"});
    // The hooks outlive the test while the lambda refers to the local `seen`, so they must be
    // reset before it goes out of scope.
    ImportRunnerHooks() = {};
}
