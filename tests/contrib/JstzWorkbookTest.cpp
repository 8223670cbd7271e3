// The base adjustment's workbooks: good and bad import workbooks against the work table, a failure inside
// the import changing nothing, the export read back and imported again; and the salary change of one
// employee against the stand-in centre on both transports.

#include "DirectConnectEndToEnd.h"
#include "ImportSheets.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "Edits.h"
#include "Jstz.h"
#include "JstzForms.h"
#include "JstzSheet.h"
#include "JstzWorkbook.h"
#include "JstzWorkbookForms.h"
#include "Records.h"
#include "SalaryChange.h"
#include "SqlHelpers.h"
#include "TuJstzZgxzTZForm.h"
#include "YJCECal.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zkwtest;
using zkw::fake::CannedReply;
using zkw::workbook::Sheet;

namespace {

// Expected closing message of each import that succeeds. It is scripted before the call, because
// the import shows it before returning true.
const QString kDone = QStringLiteral("导入完毕！");
const QString kId3 = QStringLiteral("110101197703030033");

// Also serves as the expected header of the partial export and, in the refusal cases, as the wrong
// header for a fine-tune import. A change to these titles therefore reaches three kinds of test.
const QStringList kSalaryTitles = {"工号", "职工账号", "身份证号", "工资"};
const QStringList kRatioTitles = {"工号", "职工账号", "身份证号", "微调比例"};

// The unit after June of fund year 2024 on both funds; ratios 5 to 1 for the supplementary fund.
void seedUnit(zkw::db::Connection& conn)
{
    // SysInfo, JCJSRows and YJCECal are global state shared by the whole test program, so they are
    // filled in again for each test instead of being taken over from an earlier one.
    SysInfo.strAppYear = QStringLiteral("2024");
    SysInfo.strAppLastYear = QStringLiteral("2023");
    SysInfo.Account = QStringLiteral("887460931205");
    SysInfo.DateTime = QStringLiteral("20240703");
    // The single row carries the ratio lists as text separated by bars: "12|10|8|7|5" for the
    // basic fund and "5|3|1" for the supplementary one. The list tests later pick the 7 from the
    // first list.
    JCJSRows = {{"202001", "203012", "36549", "2590", "2590", "12|10|8|7|5", "5|3|1", "1", "2024", ""}};
    YJCECal.IniYJCECal(QStringLiteral("202406"));
    // Emptied first, so that the unit table holds exactly the two rows inserted next, whatever the
    // base fixture put there.
    conn.exec(QStringLiteral("delete from tb07_unit"));
    conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag) values "
                             "('10', '887460931205', '202406', '12', '0'), ('20', '209887460931', '202406', '5', '1')"));
    LoadCodeListsFrom(DM->aqTemp);
}

// Three basic rows (staff numbers 0001..0003) and the supplementary twin of the first.
void seedWorkTable(zkw::db::Connection& conn)
{
    // The supplementary row repeats the staff number and ID number of the first basic row and
    // points to it through pri_account1. A key that finds 0001 therefore reaches two rows:
    // 100000011205 and 209100000012.
    const struct {
        const char *zhlx, *account, *account1, *empid, *name;
        QString id;
        const char* state;
    } rows[] = {{"10", "100000011205", "100000011205", "0001", "张三", kId1, "010"},
                {"10", "100000022205", "100000022205", "0002", "李四", kId2, "010"},
                {"10", "100000033205", "100000033205", "0003", "王五", kId3, "010"},
                {"20", "209100000012", "100000011205", "0001", "张三", kId1, "010"}};
    // Rows go in one by one in array order, which is the order the expected lists use. Each starts
    // with gz 5000 and jcbl2 0, so these values in a result mark a row the import did not touch.
    for (const auto& r : rows)
        conn.exec(QStringLiteral("insert into tb02_private_tmp (zhlx, pri_account, pri_account1, empid, name, id_card_num, "
                                 "hj_state, month_pay, gz, jcjs, jcbl, jcbl2, jcjs2) values (?, ?, ?, ?, ?, ?, ?, 100, 5000, "
                                 "0, 12, 0, 0)"),
                  {r.zhlx, r.account, r.account1, r.empid, r.name, r.id, r.state});
}

// Common ground of the import and export tests: a seeded work table plus cleared global choices.
// Tests call the import directly, or through the list form in the derived fixture, and then read
// the table back by SQL.
class JstzWorkbookTest : public OperationsTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the seeding below uses its connection and its folder.
        OperationsTest::SetUp();
        // Ends with a slash since folder names are appended to it. The import's work copy is later
        // looked for in temp/ below this path.
        SysInfo.AppPath = dir.path() + u'/';
        seedUnit(dm->Conn);
        seedWorkTable(dm->Conn);
        // JSTZ and Excel are globals that hold the import choice and the list's state. Without the
        // reset, a choice made in one test would still be set in the next.
        JSTZ = {};
        Excel = {};
    }
    // The globals filled by this fixture are cleared before the base fixture takes down what it
    // set up, the reverse of the order in SetUp.
    void TearDown() override
    {
        JCJSRows.clear();
        JSTZ = {};
        Excel = {};
        OperationsTest::TearDown();
    }
    // Gives one string per row, "account value", such as "100000011205 8000.5". The field is
    // pasted into the SQL text, so it must be a column name and not data. Without ifnull a null
    // field would turn the whole concatenated string into null, account included.
    QStringList values(const char* field)
    {
        return column(dm->Conn, QStringLiteral("select pri_account || ' ' || ifnull(%1, '') from tb02_private_tmp order by rowid")
                                    .arg(QLatin1String(field)));
    }
    QString file(const QString& name) { return dir.file(name); }
};

// Builds the choice the import dialog would otherwise leave behind. Exactly one of the three key
// flags is set for a known key, and exactly one of JCJS (salary) and JCBL_WT (fine-tune ratio).
TExcel choiceOf(JstzSheetKey key, bool fineTune)
{
    TExcel e;
    e.isDR = true;
    e.GNo = key == JstzSheetKey::StaffNo;
    e.Account = key == JstzSheetKey::Account;
    e.CardId = key == JstzSheetKey::IdCard;
    e.JCJS = !fineTune;
    e.JCBL_WT = fineTune;
    return e;
}

} // namespace

// Salaries by each key and both formats; the first empty key ends the data; an empty cell is 0.
TEST_F(JstzWorkbookTest, SalaryImports)
{
    // The cases fix how keys are matched. " 0003 " with blanks still finds 0003, and its empty
    // cell writes 0 instead of leaving 5000. In the case with an empty key in the second data row,
    // 0002 stays at 5000 although a later row names it. 7000.456 is stored as 7000.46, rounded to
    // two decimals.
    const struct {
        const char* label;
        JstzSheetKey key;
        QList<QStringList> rows;
        // The extension decides the workbook format, so both .xls and .xlsx go through the same
        // checks.
        const char* ext;
        // Expected gz of all four rows in insertion order, the supplementary twin last. Listing
        // the untouched rows too shows that nothing else was written.
        QStringList gz;
    } cases[] = {
        {"staff number", JstzSheetKey::StaffNo, {{"0001", "", "", "8000.5"}, {" 0003 ", "", "", ""}}, ".xlsx",
         {"100000011205 8000.5", "100000022205 5000", "100000033205 0", "209100000012 8000.5"}},
        {"account, xls", JstzSheetKey::Account, {{"", "100000022205", "", "6100"}}, ".xls",
         {"100000011205 5000", "100000022205 6100", "100000033205 5000", "209100000012 5000"}},
        {"ID number", JstzSheetKey::IdCard, {{"", "", kId1, "7000.456"}}, ".xlsx",
         {"100000011205 7000.46", "100000022205 5000", "100000033205 5000", "209100000012 7000.46"}},
        {"an empty key ends the data", JstzSheetKey::StaffNo, {{"0001", "", "", "1"}, {"", "x", "", "2"}, {"0002", "", "", "3"}},
         ".xlsx", {"100000011205 1", "100000022205 5000", "100000033205 5000", "209100000012 1"}},
        {"row 2 without a key", JstzSheetKey::Account, {{"0001", "", "", "9"}}, ".xlsx",
         {"100000011205 5000", "100000022205 5000", "100000033205 5000", "209100000012 5000"}},
        {"titles only", JstzSheetKey::StaffNo, {}, ".xls",
         {"100000011205 5000", "100000022205 5000", "100000033205 5000", "209100000012 5000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one database, so the salaries are put back to 5000 before each of them.
        dm->Conn.exec(QStringLiteral("update tb02_private_tmp set gz = 5000"));
        const QString f = WriteSheet(SheetOf(kSalaryTitles, c.rows), file(QStringLiteral("salaries") + QLatin1String(c.ext)));
        ScriptedUi ui;
        ui.expectMessage(kDone);
        QList<int> progress;
        // The callback keeps the first number it is given and ignores the second. It must be
        // called at least once even for the sheet that has titles only.
        EXPECT_TRUE(ZkwExceltoTable(f, choiceOf(c.key, false), [&](int p, int) { progress << p; }));
        EXPECT_EQ(values("gz"), c.gz);
        EXPECT_FALSE(progress.isEmpty());
        EXPECT_TRUE(QFile::exists(file(QStringLiteral("temp/salaries") + QLatin1String(c.ext))));
    }
}

// Fine-tune ratios: inside 1..5 taken, outside skipped, and by account only supplementary accounts.
TEST_F(JstzWorkbookTest, FineTuneRatios)
{
    // In the first case, 3 for staff number 0001 lands in the basic row and its twin, while 10 and
    // 0 lie outside the range and leave 0 behind without failing the import. In the second, 5 is
    // taken for 209100000012, but 2 for 100000022205 is ignored although it is in range, because
    // that account is a basic one.
    const struct {
        const char* label;
        JstzSheetKey key;
        QList<QStringList> rows;
        QStringList jcbl2;
    } cases[] = {
        {"range", JstzSheetKey::StaffNo, {{"0001", "", "", "3"}, {"0002", "", "", "10"}, {"0003", "", "", "0"}},
         {"100000011205 3", "100000022205 0", "100000033205 0", "209100000012 3"}},
        {"accounts", JstzSheetKey::Account, {{"", "209100000012", "", "5"}, {"", "100000022205", "", "2"}},
         {"100000011205 0", "100000022205 0", "100000033205 0", "209100000012 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        dm->Conn.exec(QStringLiteral("update tb02_private_tmp set jcbl2 = 0"));
        // Both cases write to the same file name, so the second also has to replace the work copy
        // left by the first.
        const QString f = WriteSheet(SheetOf(kRatioTitles, c.rows), file(QStringLiteral("ratios.xlsx")));
        ScriptedUi ui;
        ui.expectMessage(kDone);
        EXPECT_TRUE(ZkwExceltoTable(f, choiceOf(c.key, true)));
        EXPECT_EQ(values("jcbl2"), c.jcbl2);
    }
}

// Wrong titles, values that are not numbers, unreadable files: a message, the work table unchanged.
TEST_F(JstzWorkbookTest, RefusedWorkbooks)
{
    // Row numbers in the messages are those of the sheet, with the titles as row 1: "abc" in the
    // second data row is reported as row 3. "1e5" and "nan" are refused although C++ number
    // parsing would accept them.
    const struct {
        const char* label;
        QStringList titles;
        QList<QStringList> rows;
        bool fineTune;
        QString message;
    } cases[] = {
        {"column A", {"序号", "职工账号", "身份证号", "工资"}, {}, false, QStringLiteral("格式不正确！第一列必须有“工号”!")},
        {"column B", {"工号", "账号", "身份证号", "工资"}, {}, false, QStringLiteral("格式不正确！第二列必须有“职工账号”!")},
        {"column C", {"工号", "职工账号", "证件号", "工资"}, {}, false, QStringLiteral("格式不正确！第三列必须有“身份证号”!")},
        {"column D", kRatioTitles, {}, false, QStringLiteral("格式不正确！第四列必须有“工资”!")},
        {"column D, fine-tune", kSalaryTitles, {}, true, QStringLiteral("格式不正确！第四列必须有“微调比例”!")},
        {"abc after a good row", kSalaryTitles, {{"0001", "", "", "100"}, {"0002", "", "", "abc"}}, false,
         QStringLiteral("导入过程出错！\n第3行D列（工资）“abc”不是数字。")},
        {"exponent", kSalaryTitles, {{"0001", "", "", "1e5"}}, false,
         QStringLiteral("导入过程出错！\n第2行D列（工资）“1e5”不是数字。")},
        {"ratio nan", kRatioTitles, {{"0001", "", "", "nan"}}, true,
         QStringLiteral("导入过程出错！\n第2行D列（微调比例）“nan”不是数字。")},
    };
    // Taken once for all cases. Since each case must leave the tables as they were, the same
    // digest stays valid to the end. In the "abc" case it also shows that the good row before it,
    // with salary 100, was not kept.
    const QByteArray before = tablesDigest();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString f = WriteSheet(SheetOf(c.titles, c.rows), file(QStringLiteral("bad.xlsx")));
        ScriptedUi ui;
        ui.expectMessage(c.message);
        EXPECT_FALSE(ZkwExceltoTable(f, choiceOf(JstzSheetKey::StaffNo, c.fineTune)));
        EXPECT_EQ(tablesDigest(), before);
    }
    {
        SCOPED_TRACE("not a workbook");
        QFile f(file(QStringLiteral("junk.xlsx")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
        // Closed before the import opens the file, so that the buffered bytes are on disk.
        f.close();
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("数据格式不正确，不能导入！"));
        EXPECT_FALSE(ZkwExceltoTable(f.fileName(), choiceOf(JstzSheetKey::StaffNo, false)));
        EXPECT_EQ(tablesDigest(), before);
    }
}

// A statement failing on the third row: the rows before are rolled back, the reason names the row.
TEST_F(JstzWorkbookTest, FailureInsideTheImportChangesNothing)
{
    // The trigger aborts the update of 100000033205 alone, so the first two data rows succeed
    // before the third fails. That is what makes the digest comparison below a test of the
    // rollback.
    dm->Conn.exec(QStringLiteral("create trigger jstz_fail before update on tb02_private_tmp when new.pri_account = "
                                 "'100000033205' begin select raise(abort, 'disk full'); end"));
    const QString f = WriteSheet(SheetOf(kSalaryTitles, {{"0001", "", "", "1"}, {"0002", "", "", "2"}, {"0003", "", "", "3"}}),
                                 file(QStringLiteral("s.xlsx")));
    const QByteArray before = tablesDigest();
    ScriptedUi ui;
    ui.expectMessage({});
    EXPECT_FALSE(ZkwExceltoTable(f, choiceOf(JstzSheetKey::StaffNo, false)));
    EXPECT_EQ(tablesDigest(), before);
    // Fatal on purpose: the next lines index the first message, which must exist. Staff number
    // 0003 is the third data row below the titles, hence sheet row 4 in the text.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.startsWith(QStringLiteral("导入过程出错！\n第4行"))) << ui.messages()[0].text.toStdString();
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("disk full")));
}

// The work copy: the chosen file copied into temp/ over an older copy; that copy itself is read in place.
TEST_F(JstzWorkbookTest, WorkCopyInTheTempFolder)
{
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("temp"))));
    // The older copy says 1 and the chosen file says 2, so the salary read afterwards tells which
    // of the two was imported.
    WriteSheet(SheetOf(kSalaryTitles, {{"0001", "", "", "1"}}), file(QStringLiteral("temp/s.xlsx")));
    const QString chosen = WriteSheet(SheetOf(kSalaryTitles, {{"0001", "", "", "2"}}), file(QStringLiteral("s.xlsx")));
    {
        ScriptedUi ui;
        ui.expectMessage(kDone);
        EXPECT_TRUE(ZkwExceltoTable(chosen, choiceOf(JstzSheetKey::StaffNo, false)));
    }
    EXPECT_EQ(values("gz").first(), "100000011205 2");
    WriteSheet(SheetOf(kSalaryTitles, {{"0001", "", "", "3"}}), file(QStringLiteral("temp/s.xlsx")));
    {
        ScriptedUi ui;
        ui.expectMessage(kDone);
        // The roundabout path names the work copy itself in another spelling. A plain text
        // comparison of paths would not notice that source and target are one file; the 3 found
        // below shows that its content was still there to be read.
        EXPECT_TRUE(ZkwExceltoTable(file(QStringLiteral("temp/../temp/s.xlsx")), choiceOf(JstzSheetKey::StaffNo, false)));
    }
    EXPECT_EQ(values("gz").first(), "100000011205 3");
}

// The export sheet from a grid: titles of nine columns, column A empty, amounts as numbers, the footer
// cells of the marked columns only, the wide columns.
TEST(JstzExportSheet, Layout)
{
    zkw::workbook::GridSnapshot grid;
    // The third value marks an amount column: titles containing 额, and 工资. The grid has eight
    // columns and the sheet nine, because 部门号 is put in front, so grid column i becomes sheet
    // column i + 1; 工资 moves from 6 to 7.
    for (const char* t : {"工号", "职工账号", "姓名", "调整前月缴存额", "账户状态", "身份证号", "工资", "调整后月缴存额"})
        grid.columns.append({QString::fromUtf8(t), 0, QByteArray(t).contains("额") || QByteArray(t) == "工资"});
    grid.rows = {{"0001", "100000011205", "张三", "100.00", "正常", "110101199003070011", "10000.00", "2400.00"}};
    // The "x" stands under 账户状态, a column whose footer must be dropped; it would show up in sheet
    // column 5 if footers were copied without a choice.
    grid.footers = {{"总数：", "1", "", "100.00", "x", "", "10000.00", "2400.00"}};
    const Sheet s = JstzExportSheet(grid);
    EXPECT_EQ(s.text(0, 0), "部门号");
    EXPECT_EQ(s.text(0, 8), "调整后月缴存额");
    EXPECT_TRUE(s.isEmpty(1, 0));
    EXPECT_EQ(s.text(1, 1), "0001");
    // Staff numbers have to stay text, otherwise 0001 would lose its zeros and no longer match on
    // import. The salary in column 7 is a real number cell, yet its text still reads with two
    // decimals.
    EXPECT_EQ(s.cell(1, 1).kind, zkw::workbook::CellKind::Text);
    EXPECT_EQ(s.cell(1, 7).kind, zkw::workbook::CellKind::Number);
    EXPECT_EQ(s.text(1, 6), "110101199003070011");
    EXPECT_EQ(s.text(2, 1), "总数：");
    EXPECT_TRUE(s.isEmpty(2, 5)); // 账户状态 has no footer
    EXPECT_EQ(s.text(2, 7), "10000.00");
    // These are the account, the deposit before, the ID number and the deposit after the
    // adjustment. The staff number in column 1 is checked as the contrast, with a width of 0.
    for (int c : {2, 4, 6, 8})
        EXPECT_EQ(s.columnWidth(c), 4500);
    EXPECT_EQ(s.columnWidth(1), 0);
}

namespace {

// The work list open on the basic fund with ratio 7, the roster matching the work table.
class JstzListTest : public JstzWorkbookTest {
protected:
    void SetUp() override
    {
        JstzWorkbookTest::SetUp();
        // Copies account pairs and states from the work table, so the two tables agree when the
        // form compares or joins them.
        dm->Conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, hj_state) select zhlx, "
                                     "pri_account, pri_account1, hj_state from tb02_private_tmp"));
    }
    // Opens the list and, unless told otherwise, picks ratio 7. Messages that opening should raise
    // must be scripted in ui before the call, since all of them have to be used up by its end.
    // With chooseRatio false it stops early, leaving the form without a ratio.
    void open(TFrm_JSTZ& form, ScriptedUi& ui, bool chooseRatio = true)
    {
        form.FormShow();
        if (!chooseRatio)
            return;
        form.ComboBox_BL->setCurrentIndex(form.ComboBox_BL->findText(QStringLiteral("7")));
        // The index was set from code and not by a user, so the handler is called explicitly.
        form.RatioChanged();
        EXPECT_TRUE(ui.allConsumed());
    }
    // Shows the salary together with jcjs, the amount calculated from it, so that one comparison
    // covers both the import and the recalculation.
    QStringList salaries()
    {
        return column(dm->Conn, "select pri_account || ' ' || gz || ' ' || jcjs from tb02_private_tmp order by rowid");
    }
};

// Answers the import choice with the key `key` after checking the item shown.
std::function<int(QDialog*)> chooseKey(const char* key, const char* item)
{
    // The lambda keeps the two pointers and not the text, and it runs only when the dialog
    // appears. The arguments must therefore outlive this call, as string literals do.
    return [key, item](QDialog* d) {
        auto* choice = qobject_cast<TfXZExcel*>(d);
        EXPECT_NE(choice, nullptr);
        // EXPECT_NE only records the failure and goes on, and ASSERT cannot be used in a lambda
        // that returns int, so the null case needs its own way out.
        if (!choice)
            return 0;
        EXPECT_EQ(choice->windowTitle(), QStringLiteral("选择Excel导入选项"));
        EXPECT_TRUE(choice->rbGNo->isChecked());
        // The choice between salary and ratio is shown but locked; only the key can be chosen
        // here.
        EXPECT_FALSE(choice->rbSalary->parentWidget()->isEnabled());
        EXPECT_EQ((choice->rbSalary->isChecked() ? choice->rbSalary : choice->rbRatio)->text(), QString::fromUtf8(item));
        if (QByteArray(key) == "exit") {
            choice->btnExit->click();
            return 0;
        }
        // The key is found by its caption. A caption that matches none of the three would leave
        // the preset staff number checked and import by the wrong key.
        for (QRadioButton* r : {choice->rbGNo, choice->rbAccount, choice->rbCardId})
            if (r->text() == QString::fromUtf8(key))
                r->setChecked(true);
        choice->btnChoose->click();
        return 1;
    };
}

// Stands in for the dialog's event loop: the import runs inside Run, called here directly, and the
// result it leaves in the dialog is handed back.
int runProcess(QDialog* d)
{
    auto* process = qobject_cast<TfExcelProcess*>(d);
    EXPECT_NE(process, nullptr);
    if (!process)
        return 0;
    EXPECT_EQ(process->windowTitle(), QStringLiteral("导入Excel进度条"));
    EXPECT_TRUE(process->btnDone->isHidden());
    process->Run();
    return process->result();
}

} // namespace

// "导入EXCEL": no ratio, the choice left, no file, a missing file, then an import recalculated at ratio 7.
TEST_F(JstzListTest, ImportFromTheWorkList)
{
    // Staff numbers are left empty, so these rows can be found only when the account is really the
    // chosen key. With the preset staff number the data would end at once.
    const QString f = WriteSheet(SheetOf(kSalaryTitles, {{"", "100000011205", "", "10000"}, {"", "100000022205", "", "8000"}}),
                                 file(QStringLiteral("in.xlsx")));
    TFrm_JSTZ form;
    ScriptedUi ui;
    open(form, ui, false);
    ui.expectMessage(QStringLiteral("请先选择缴存比例！"));
    form.btnImport->click();
    form.ComboBox_BL->setCurrentIndex(form.ComboBox_BL->findText(QStringLiteral("7")));
    form.RatioChanged();
    // Taken after the ratio is chosen, so that a change the ratio itself makes to jcjs is not
    // blamed on the attempts that follow.
    const QStringList before = salaries();
    // Leaving the choice must end the matter: no file dialog is scripted after it.
    ui.expectModal(chooseKey("exit", "工资"));
    form.btnImport->click();
    ui.expectModal(chooseKey("职工账号", "工资")).expectFileDialog({}, zkw::ui::FileDialogKind::Open);
    form.btnImport->click();
    ui.expectModal(chooseKey("职工账号", "工资"))
        .expectFileDialog({file(QStringLiteral("missing.xlsx"))})
        .expectMessage(QStringLiteral("文件不存在！"));
    form.btnImport->click();
    // Checked once for the three attempts that went no further: the choice left, no file chosen
    // and a file that does not exist.
    EXPECT_EQ(salaries(), before);
    ui.expectModal(chooseKey("职工账号", "工资")).expectFileDialog({f}).expectModal(runProcess).expectMessage(kDone);
    form.btnImport->click();
    // At ratio 7 the employee and the unit each pay 7%, so 10000 gives 1400 and 8000 gives 1120.
    // The third row was not in the file and shows 700 from its old 5000. The supplementary twin
    // takes over the salary of its basic account, but its jcjs stays 0.
    EXPECT_EQ(salaries(), QStringList({"100000011205 10000 1400", "100000022205 8000 1120", "100000033205 5000 700",
                                       "209100000012 10000 0"}));
    // The choice is global, so the import flag has to be off again once the import is over.
    EXPECT_FALSE(Excel.isDR);
    EXPECT_TRUE(ui.allConsumed());
    form.btnExit->click();
}

// "导出EXCEL": the whole list read back; "部分导出" leaves the four import columns, without the footer
// rows (one or three), and imports back unchanged.
TEST_F(JstzListTest, ExportReadBackAndImportedAgain)
{
    // Both cases run on one database, the second on what the first left. This works because the
    // first ends by importing the salaries it exported.
    const struct {
        const char* label;
        bool abnormal;
    } cases[] = {{"one footer", false}, {"three footers", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.abnormal) {
            // The state is changed in the work table and in the roster alike, so that the two
            // still agree.
            dm->Conn.exec(QStringLiteral("update tb02_private_tmp set hj_state = '020' where pri_account = '100000033205'"));
            dm->Conn.exec(QStringLiteral("update tb02_private set hj_state = '020' where pri_account = '100000033205'"));
        }
        // With one person not in remittance, two rows are shown above three footers instead of
        // three above one. Titles are row 0, so the last row of the whole export is 3 + 1 = 4 in
        // the first case and 2 + 3 = 5 in the second.
        const int footers = c.abnormal ? 3 : 1;
        const int shown = c.abnormal ? 2 : 3;
        TFrm_JSTZ form;
        ScriptedUi ui;
        if (c.abnormal) // the staff not in remittance: the roster question, kept as it is
            ui.expectMessage({}, IDCANCEL);
        open(form, ui);
        const QString whole = file(QStringLiteral("whole%1.xls").arg(footers));
        // The order of the script is the order on screen: file name first, then the choice between
        // whole and partial export, then the message. The handler runs during the click below,
        // while the variables it refers to still exist.
        ui.expectFileDialog({whole}, zkw::ui::FileDialogKind::Save)
            .expectModal([&](QDialog* d) {
                auto* output = qobject_cast<TfOutput*>(d);
                EXPECT_NE(output, nullptr);
                if (output)
                    output->btnAll->click();
                return 0;
            })
            .expectMessage(QStringLiteral("保存成功！"));
        form.btnExport->click();
        const std::optional<Sheet> full = zkw::workbook::readWorkbook(whole);
        // The sheet is dereferenced from here on, so an unreadable file has to end the test.
        ASSERT_TRUE(full);
        EXPECT_EQ(full->text(0, 0), "部门号");
        EXPECT_EQ(full->text(0, 7), "工资");
        EXPECT_EQ(full->lastRow(), shown + footers);
        EXPECT_TRUE(full->isEmpty(1, 0));
        EXPECT_EQ(full->text(1, 2), "100000011205");
        EXPECT_EQ(full->text(1, 6), kId1);
        EXPECT_EQ(full->text(shown + footers, 1), c.abnormal ? QStringLiteral("总人数：") : QStringLiteral("总数："));
        EXPECT_EQ(full->columnWidth(2), 4500);

        // The whole list was saved as .xls and this one goes out as .xlsx, which puts both writers
        // to use.
        const QString part = file(QStringLiteral("part%1.xlsx").arg(footers));
        ui.expectFileDialog({part}, zkw::ui::FileDialogKind::Save)
            .expectModal([&](QDialog* d) {
                auto* output = qobject_cast<TfOutput*>(d);
                EXPECT_NE(output, nullptr);
                if (output) {
                    EXPECT_EQ(output->lblFile->text(), part);
                    output->btnPart->click();
                }
                return 0;
            })
            .expectMessage(QStringLiteral("保存成功！"));
        form.btnExport->click();
        const std::optional<Sheet> cut = zkw::workbook::readWorkbook(part);
        ASSERT_TRUE(cut);
        // The titles must match exactly, in this order, because the import refuses a sheet whose
        // first four columns differ. 部门号 is gone, so the staff number has moved into column A.
        EXPECT_EQ(QStringList({cut->text(0, 0), cut->text(0, 1), cut->text(0, 2), cut->text(0, 3)}), kSalaryTitles);
        EXPECT_TRUE(cut->isEmpty(0, 4));
        // No footer may remain: its label stands in the staff number column and would be read as a
        // key.
        EXPECT_EQ(cut->lastRow(), shown);
        EXPECT_TRUE(ui.allConsumed());
        form.btnExit->click();

        // Imported again, by staff number, onto cleared salaries: the salaries as they were.
        const QStringList before = column(dm->Conn, "select pri_account || ' ' || gz from tb02_private_tmp where hj_state = '010' "
                                                    "and zhlx = '10' order by rowid");
        // Every salary is overwritten with 1, so equal lists afterwards can only come from the
        // imported file. The comparison is limited to basic accounts in state 010; a person left
        // out of the export keeps the 1.
        dm->Conn.exec(QStringLiteral("update tb02_private_tmp set gz = 1"));
        ScriptedUi again;
        again.expectMessage(kDone);
        EXPECT_TRUE(ZkwExceltoTable(part, choiceOf(JstzSheetKey::StaffNo, false)));
        EXPECT_EQ(column(dm->Conn, "select pri_account || ' ' || gz from tb02_private_tmp where hj_state = '010' and zhlx = '10' "
                                   "order by rowid"),
                  before);
    }
}

namespace {

// One employee with a basic (ratios 12/12, deposit 1200) and, unless removed, a supplementary account
// (5/5, deposit 500), the deposit parameters of 2024 with a minimum salary of 2590.
class SalaryChangeTest : public DirectConnectEndToEnd {
protected:
    // The seeded deposits fit a salary of 5000: 12% twice gives 1200 and 5% twice gives 500. The
    // tests can so tell old amounts from those for a new salary.
    void SetUp() override
    {
        DirectConnectEndToEnd::SetUp();
        SysInfo.strAppYear = QStringLiteral("2024");
        SysInfo.DateTime = QStringLiteral("20240703");
        // The salary change is open only after the year's adjustment is finished. The last block
        // of the checks turns this off to see the refusal.
        SysInfo.isFinishedJSTZ = true;
        JCJSRows = {{"202001", "203012", "36549", "2590", "2590", "12|10|8|7|5", "5|3|1", "1", "2024", ""}};
        YJCECal.IniYJCECal(QStringLiteral("202406"));
        // Roster, basic data and log are emptied so that the form finds just this employee and the
        // log holds just the rows of the test.
        dm->Conn.exec(QStringLiteral("delete from tb02_private"));
        dm->Conn.exec(QStringLiteral("delete from tb01_private_basic"));
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial"));
        dm->Conn.exec(QStringLiteral("insert into tb01_private_basic (pri_account, id_card_num, name, salary) values "
                                     "('100000011205', ?, '张三', 5000)"),
                      {kId1});
        dm->Conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, month_pay, "
                                     "company_payment_ratio, person_payment_ratio) values "
                                     "('10', '100000011205', '100000011205', '张三', '010', 1200, '12', '12'), "
                                     "('20', '209100000012', '100000011205', '张三', '010', 500, '5', '5')"));
        // The form takes no argument; it reads the employee's account from this global when it is
        // shown.
        SalaryJSTZInfo = {};
        SalaryJSTZInfo.pri_account = QStringLiteral("100000011205");
    }
    void TearDown() override
    {
        // Switched off because SysInfo outlives the fixture and other tests would otherwise find
        // the adjustment finished.
        SysInfo.isFinishedJSTZ = false;
        DirectConnectEndToEnd::TearDown();
    }
    // Joins a log row into one string. Only operid and remark are guarded against null; a null in
    // another column would make the whole row null and fail the comparison. An attempt without
    // either value starts and ends with a blank.
    QStringList logRows()
    {
        return column(dm->Conn, "select ifnull(operid, '') || ' ' || zhlx || ' ' || ywlx || ' ' || pri_account || ' ' || name || ' ' "
                                "|| id_card_num || ' ' || month_pay || ' ' || workdate || ' ' || salary || ' ' || proportion "
                                "|| ' ' || result || ' ' || ifnull(remark, '') from ZLOperSerial order by rowid");
    }
};

} // namespace

// Runs each test of the fixture twice, once per transport, with the same expectations for both.
INSTANTIATE_TEST_SUITE_P(Transports, SalaryChangeTest, ::testing::Values("1", "0"), TransportName);

// The form as opened: note, both accounts, the deposits following the typed salary; 0 keeps "0".
TEST_P(SalaryChangeTest, ShownAndComputed)
{
    TuJstzZgxzTZForm form;
    form.FormShow();
    EXPECT_TRUE(form.lblNote->text().startsWith(QStringLiteral("已完成2024年度基数调整")));
    EXPECT_TRUE(form.lblNote->text().contains(QStringLiteral("且未汇缴2024年7月公积金的单位")));
    EXPECT_EQ(form.edName->text(), QStringLiteral("张三"));
    EXPECT_EQ(form.edIdCard->text(), kId1);
    EXPECT_EQ(form.edMonthPay->text(), QStringLiteral("1200.00"));
    EXPECT_EQ(form.edRatio->text(), QStringLiteral("12%"));
    EXPECT_FALSE(form.gbSupp->isHidden());
    EXPECT_EQ(form.edSuppAccount->text(), QStringLiteral("209100000012"));
    EXPECT_EQ(form.edSuppRatio->text(), QStringLiteral("5%"));
    // The ratios are also kept without the percent sign shown in the boxes; the requests carry
    // them in this bare form, as in unitgrade=12.
    EXPECT_EQ(form.unitRateStr, QStringLiteral("12"));
    EXPECT_EQ(form.bcUnitRateStr, QStringLiteral("5"));
    form.edSalary->setFocus();
    // Real key events, so the box's own input handling and signals are tested, which setText would
    // partly bypass. At 8000 the basic deposit is 24%, or 1920, and the supplementary one 10%, or
    // 800.
    QTest::keyClicks(form.edSalary, QStringLiteral("8000"));
    EXPECT_EQ(form.edNewPay->text(), QStringLiteral("1920.00"));
    EXPECT_EQ(form.edSuppNewPay->text(), QStringLiteral("800.00"));
    form.edSalary->clear();
    QTest::keyClicks(form.edSalary, QStringLiteral("0"));
    EXPECT_EQ(form.edSalary->text(), QStringLiteral("0"));
    // A zero salary leads to no new amount: the box still shows the 1920 calculated for 8000.
    EXPECT_EQ(form.edNewPay->text(), QStringLiteral("1920.00"));
    form.edSalary->clear();
    QTest::keyClicks(form.edSalary, QStringLiteral("123456"));
    EXPECT_LE(form.edSalary->value(), 9999999);
    // Enter in the salary box presses no button: nothing asked, nothing sent.
    ScriptedUi ui;
    QTest::keyClick(form.edSalary, Qt::Key_Return);
    EXPECT_TRUE(centre->requests().isEmpty());
    EXPECT_TRUE(form.isVisible() || form.result() == 0);
}

// Submissions against the centre: both accepted, the basic refused (nothing more sent), the supplementary
// refused, no supplementary account, a busy centre; one log row per attempt.
TEST_P(SalaryChangeTest, Submissions)
{
    // Expected request fields for the two funds. The typed 8000 is sent with two decimals, and the
    // ratios are those of the account concerned.
    const QByteArray keys1 = "accttype=1&priaccount=100000011205&unitgrade=12&prigrade=12&salary=8000.00&code=887460931205";
    const QByteArray keys2 = "accttype=2&priaccount=209100000012&unitgrade=5&prigrade=5&salary=8000.00&code=887460931205";
    // A reply has three parts: "0;T1;成功" is accepted and logged as result 1 with T1 as operid and
    // the rest as remark, while a leading 1, as in "1;T3;比例不符", is logged as 0. "busy" has no such
    // parts, so its row has result 0 and neither number nor remark. The logged deposit is the new
    // one, 1920 or 800.
    const struct {
        const char* label;
        bool supp;
        QList<CannedReply> replies;
        // The basic fund goes first and decides about the second: unless it is accepted, only
        // keys1 appears.
        QList<QByteArray> sent;
        QString status;
        QStringList log;
    } cases[] = {
        {"both accepted", true, {CannedReply("0;T1;成功"), CannedReply("0;T2;成功")}, {keys1, keys2},
         QStringLiteral("补充变更成功，请至“网上业务查询”-“职工变更业务查询”中打印回单。"),
         {"T1 10 10304 100000011205 张三 110101199003070011 1920 20240703 8000 12 1 成功",
          "T2 20 10304 209100000012 张三 110101199003070011 800 20240703 8000 5 1 成功"}},
        {"basic refused", true, {CannedReply("1;T3;比例不符")}, {keys1},
         QStringLiteral("基本变更失败！请单位重新操作一下该员工的工资变更。\n\r比例不符"),
         {"T3 10 10304 100000011205 张三 110101199003070011 1920 20240703 8000 12 0 比例不符"}},
        {"supplementary refused", true, {CannedReply("0;T4;成功"), CannedReply("1;T5;已缴存")}, {keys1, keys2},
         QStringLiteral("补充变更失败！单位补充账户如已缴存至6月份的，请重新操作该员工的工资变更。\n\r已缴存"),
         {"T4 10 10304 100000011205 张三 110101199003070011 1920 20240703 8000 12 1 成功",
          "T5 20 10304 209100000012 张三 110101199003070011 800 20240703 8000 5 0 已缴存"}},
        {"no supplementary account", false, {CannedReply("0;T6;成功")}, {keys1},
         QStringLiteral("基本变更成功，请至“网上业务查询”-“职工变更业务查询”中打印回单。"),
         {"T6 10 10304 100000011205 张三 110101199003070011 1920 20240703 8000 12 1 成功"}},
        {"busy", true, {CannedReply("busy")}, {keys1},
         QStringLiteral("基本变更失败！请单位重新操作一下该员工的工资变更。\n\r"),
         {" 10 10304 100000011205 张三 110101199003070011 1920 20240703 8000 12 0 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Requests of the earlier case are dropped, so that index 0 is the first request of this
        // one.
        centre->clearRequests();
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial"));
        // The account is not deleted but put in state 020, which is enough for the form to hide
        // the supplementary part. The end of the loop sets 010 again, since the next case needs
        // both accounts.
        if (!c.supp)
            dm->Conn.exec(QStringLiteral("update tb02_private set hj_state = '020' where zhlx = '20'"));
        // Both submissions go to the same servlet, so the queued replies must stand in sending
        // order, basic before supplementary.
        for (const CannedReply& r : c.replies)
            centre->script(servlet("FL_GBRYGZBGServlet"), r);
        const QByteArray tables = tablesDigest();
        SalaryJSTZInfo.pri_account = QStringLiteral("100000011205"); // as the list sets it
        TuJstzZgxzTZForm form;
        form.FormShow();
        EXPECT_EQ(form.gbSupp->isHidden(), !c.supp);
        form.edSalary->setText(QStringLiteral("8000"));
        // Text set from code does not count as edited by the user, so the recalculation is called
        // here to have 1920 and 800 ready before the button is pressed.
        form.SalaryChanged();
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("请确认是否调整该职工工资。"), IDOK);
        form.btnSubmit->click();
        // After a refusal as well as a success the user must be able to submit again.
        EXPECT_TRUE(form.btnSubmit->isEnabled());
        EXPECT_EQ(form.StatusBar1->text(), c.status);
        // Fatal, because the loop below reads a request for each expected entry.
        ASSERT_EQ(centre->requests().size(), c.sent.size());
        for (int i = 0; i < c.sent.size(); ++i)
            EXPECT_EQ(keys(i), c.sent[i]);
        EXPECT_EQ(logRows(), c.log);
        // Only the log rows changed.
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial"));
        // With the log emptied again the digest must equal the earlier one, even after an accepted
        // change: the deposits and the salary stored locally stay as they were.
        EXPECT_EQ(tablesDigest(), tables);
        if (!c.supp)
            dm->Conn.exec(QStringLiteral("update tb02_private set hj_state = '010' where zhlx = '20'"));
    }
}

// The checks before anything is sent: a missing basic account, no salary, below the minimum (the box set
// to it), Cancel; the minimum itself goes out. Not yet adjusted: the form does not open.
TEST_P(SalaryChangeTest, ChecksBeforeSending)
{
    // Each case meets exactly one message and stops there. For 2589.99, a cent below the limit,
    // the box is corrected to 2590.00 but nothing is sent; the user has to submit again.
    const struct {
        const char* label;
        const char* account;
        const char* salary;
        QString message;
        int answer;
        const char* salaryAfter;
    } cases[] = {
        {"no basic account", "", "8000", QStringLiteral("该用户不是正常汇缴状态"), IDOK, "8000"},
        {"no salary", "100000011205", "", QStringLiteral("请输入工资。"), IDOK, ""},
        {"below the minimum", "100000011205", "2589.99",
         QStringLiteral("工资不得小于2590元，若职工实际收入确实低于下限，请至柜面办理。"), IDOK, "2590.00"},
        {"cancelled", "100000011205", "8000", QStringLiteral("请确认是否调整该职工工资。"), IDCANCEL, "8000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SalaryJSTZInfo.pri_account = QStringLiteral("100000011205"); // as the list sets it
        TuJstzZgxzTZForm form;
        form.FormShow();
        // Set after FormShow, which fills the box from the global account and would overwrite the
        // empty value of the first case.
        form.edAccount->setText(QString::fromLatin1(c.account));
        form.edSalary->setText(QString::fromLatin1(c.salary));
        ScriptedUi ui;
        ui.expectMessage(c.message, c.answer);
        form.btnSubmit->click();
        EXPECT_EQ(form.edSalary->text(), QString::fromLatin1(c.salaryAfter));
        EXPECT_TRUE(centre->requests().isEmpty());
        EXPECT_TRUE(logRows().isEmpty());
    }
    {
        SCOPED_TRACE("the minimum");
        // Two replies, because the employee has both accounts and each acceptance leads to one
        // request and one log row.
        centre->script(servlet("FL_GBRYGZBGServlet"), QByteArray("0;T7;成功"));
        centre->script(servlet("FL_GBRYGZBGServlet"), QByteArray("0;T8;成功"));
        SalaryJSTZInfo.pri_account = QStringLiteral("100000011205"); // as the list sets it
        TuJstzZgxzTZForm form;
        form.FormShow();
        form.edSalary->setText(QStringLiteral("2590"));
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("请确认是否调整该职工工资。"), IDOK);
        form.btnSubmit->click();
        EXPECT_EQ(centre->requests().size(), 2);
        EXPECT_EQ(logRows().size(), 2);
    }
    {
        SCOPED_TRACE("opened on the list's current row");
        // The wanted employee is the second row and has blanks around the account. Taking the
        // first row, or not trimming, would each show up in the checks below.
        dm->Conn.exec(QStringLiteral("insert into tb02_private_tmp (zhlx, pri_account, pri_account1, name, id_card_num, hj_state, "
                                     "month_pay) values ('10', '100000022205', '100000022205', '李四', ?, '010', 300), "
                                     "('10', ' 100000011205 ', '100000011205', '张三', ?, '010', 1200)"),
                      {kId2, kId1});
        SelectJstzFund(QStringLiteral("10"));
        OpenJstzFund(QStringLiteral("10"));
        // The position is set after the fund is opened, because a record number means something
        // only once the rows are loaded.
        DM->aqJSTZ.setRecNo(2);
        TFrm_JSTZ list;
        ScriptedUi ui;
        ui.expectModal([](QDialog* d) {
            auto* form = qobject_cast<TuJstzZgxzTZForm*>(d);
            EXPECT_NE(form, nullptr);
            if (form) {
                EXPECT_EQ(form->windowTitle(), QStringLiteral("个别员工工资变更"));
                EXPECT_EQ(form->edAccount->text(), QStringLiteral("100000011205"));
                EXPECT_EQ(form->edSuppAccount->text(), QStringLiteral("209100000012"));
            }
            return 0;
        });
        JstzOpenSalaryChange(list);
        // The values remain in the global after the form has closed; they come from the list's
        // current row, with the account trimmed.
        EXPECT_EQ(SalaryJSTZInfo.pri_account, QStringLiteral("100000011205"));
        EXPECT_EQ(SalaryJSTZInfo.idcardnum, kId1);
        EXPECT_EQ(SalaryJSTZInfo.Name, QStringLiteral("张三"));
    }
    {
        SCOPED_TRACE("not adjusted yet");
        // The flag is not set back here, so this block has to stay the last one in the test.
        SysInfo.isFinishedJSTZ = false;
        TFrm_JSTZ list;
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("单位需先完成本年度基数调整，方可使用本功能。"));
        // Only the message is scripted. A form opening in spite of it would be a dialog nobody
        // expects.
        JstzOpenSalaryChange(list);
    }
}
