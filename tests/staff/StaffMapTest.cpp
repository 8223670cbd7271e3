/*
 * Exercises listing, searching, saving, clearing and importing staff numbers against a real
 * database that holds the small roster. A test makes one call and then compares the employee and
 * deptemp tables, read back as "a|b|c" strings, with the expected rows. Failure paths are forced
 * with database triggers or faulty workbooks, and the comparison then shows that earlier steps of
 * the same call were undone. Imports go through a workbook written to a temporary directory, and
 * the message the user would see has to be scripted before the call that raises it.
 */
#include "StaffMapFixture.h"

#include "StaffMap.h"
#include "Workbook.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;

namespace {

// Adds nothing to StaffRoster. It gives the plain tests a suite of their own, because a gtest
// suite has one fixture class and the import cases need a parameterized one.
class StaffMap : public StaffRoster {};

// Sorted, so the expected rows don't depend on the statement's order. The separator sorts after
// the digits, which puts a row without department last: "||100000003205|李娜|" follows "02|A2|...".
QStringList listRows(zkw::db::Connection& conn, const QString& sql, const zkw::db::Params& params = {})
{
    zkw::db::Query q(&conn);
    q.open(sql, params);
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName("deptid").asString() + u'|' + q.fieldByName("empid").asString() + u'|'
                + q.fieldByName("pri_account").asString() + u'|' + q.fieldByName("name").asString() + u'|'
                + q.fieldByName("alias").asString();
    out.sort();
    return out;
}

// Three rows for four employee records: the supplementary account 209100000002 gets no row of its
// own, and 李娜 is listed although she has neither number nor link.
TEST_F(StaffMap, ListShowsEveryBasicAccountWithItsLink)
{
    EXPECT_EQ(listRows(dm->Conn, StaffMapListSql()),
              (QStringList{"01|A1|100000001205|张伟|", "02|A2|100000002205|王芳|小芳", "||100000003205|李娜|"}));
}

// The added person carries % and _ as plain characters in name and number. Taken as wildcards,
// "_%" would match any non-empty name and "%1" would also find A1, so those cases fail if the
// escaping is lost. The filter values stand in the order name, account, number, department; an
// empty one does not narrow, and several must hold together, so 王 with department 01 finds nobody.
TEST_F(StaffMap, SearchNarrowsByEachField)
{
    dm->Conn.exec("insert into tb01_private_basic (pri_account, name, unit_code) values ('100000004205', '张_%', '1')");
    dm->Conn.exec("insert into employee (empid, pri_account, alias) values ('X%1', '100000004205', '')");
    const struct {
        const char* label;
        StaffMapFilter filter;
        QStringList accounts;
    } cases[] = {
        {"all", {}, {"100000001205", "100000002205", "100000003205", "100000004205"}},
        {"name contains", {"张", {}, {}, {}}, {"100000001205", "100000004205"}},
        {"wildcards are text", {"_%", {}, {}, {}}, {"100000004205"}},
        {"account contains", {{}, "0002", {}, {}}, {"100000002205"}},
        {"number contains", {{}, {}, "%1", {}}, {"100000004205"}},
        {"department", {{}, {}, {}, "02"}, {"100000002205"}},
        {"all fields", {"王", "2205", "A", "02"}, {"100000002205"}},
        {"nothing", {"王", {}, {}, "01"}, {}},
    };
    for (const auto& c : cases) {
        // StaffMapFindSql puts the values here while it builds the text, so a set left from the
        // previous case would not fit the new statement.
        zkw::db::Params params;
        const QString sql = StaffMapFindSql(c.filter, params);
        QStringList accounts;
        zkw::db::Query q(&dm->Conn);
        q.open(sql, params);
        for (q.first(); !q.eof(); q.next())
            accounts << q.fieldByName("pri_account").asString();
        accounts.sort();
        EXPECT_EQ(accounts, c.accounts) << c.label;
    }
}

// The values of a change are account, old number, department, new number and alias. Number and
// alias go to the basic account and its supplementary twin alike, so a number held by the twin
// does not count as taken. A number of blanks is stored as empty and takes the links with it. The
// first number for 李娜 adds a link with an empty department and orderid 3, following 1 and 2.
TEST_F(StaffMap, SaveOnePerson)
{
    const struct {
        const char* label;
        StaffNumberChange change;
        StaffSaveResult result;
        QStringList employees;
        QStringList links;
    } cases[] = {
        {"a new number moves the links, both rows take it",
         {"100000001205", "A1", "01", "B1", "伟"},
         StaffSaveResult::Saved,
         {"100000001205|B1|伟", "100000002205|A2|小芳", "100000003205||", "209100000002|B1|伟"},
         {"01|B1|1", "02|A2|2"}},
        {"the number its own twin holds",
         {"100000001205", "A1", "01", "A1", "x"},
         StaffSaveResult::Saved,
         {"100000001205|A1|x", "100000002205|A2|小芳", "100000003205||", "209100000002|A1|x"},
         {"01|A1|1", "02|A2|2"}},
        {"a number another account holds",
         {"100000001205", "A1", "01", "A2", ""},
         StaffSaveResult::NumberTaken,
         {"100000001205|A1|", "100000002205|A2|小芳", "100000003205||", "209100000002|A1|"},
         {"01|A1|1", "02|A2|2"}},
        {"an empty number removes the links",
         {"100000001205", "A1", "01", "  ", ""},
         StaffSaveResult::Saved,
         {"100000001205||", "100000002205|A2|小芳", "100000003205||", "209100000002||"},
         {"02|A2|2"}},
        {"a first number gets a link without department",
         {"100000003205", "", "", "C3", "娜"},
         StaffSaveResult::Saved,
         {"100000001205|A1|", "100000002205|A2|小芳", "100000003205|C3|娜", "209100000002|A1|"},
         {"01|A1|1", "02|A2|2", "|C3|3"}},
    };
    for (const auto& c : cases) {
        // The cases share one database, so each needs the roster back before it runs; otherwise B1
        // from the first case would still stand when the second one names A1 as the old number.
        fillRoster();
        EXPECT_EQ(SaveStaffNumber(dm->Conn, c.change), c.result) << c.label;
        EXPECT_EQ(employees(), c.employees) << c.label;
        EXPECT_EQ(links(), c.links) << c.label;
    }
}

// The trigger refuses the alias, so the employee update aborts. Links are compared as well,
// because link 01|A1 must not be left moved to B1 when the employee rows keep A1.
TEST_F(StaffMap, SaveThatFailsChangesNothing)
{
    dm->Conn.exec("create trigger no_alias before update on employee when new.alias = 'bad'"
                  " begin select raise(abort, 'refused'); end");
    const QStringList before = employees() + links();
    EXPECT_EQ(SaveStaffNumber(dm->Conn, {"100000001205", "A1", "01", "B1", "bad"}), StaffSaveResult::Failed);
    EXPECT_EQ(employees() + links(), before);
}

// Clearing empties the number but keeps the employee rows and their aliases, so 小芳 survives; the
// links go entirely.
TEST_F(StaffMap, ClearEmptiesNumbersAndLinks)
{
    EXPECT_TRUE(ClearStaffNumbers(dm->Conn));
    EXPECT_EQ(employees(), (QStringList{"100000001205||", "100000002205||小芳", "100000003205||", "209100000002||"}));
    EXPECT_TRUE(links().isEmpty());
}

// A workbook written from hand-given cells: the first row is the header.
void writeSheet(const QString& file, const QList<QStringList>& rows)
{
    zkw::workbook::Sheet sheet;
    // Empty strings are skipped, so the import meets a cell that was never written, not one with
    // empty text.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                sheet.setText(r, c, rows[r][c]);
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper, not the
    // calling test.
    ASSERT_TRUE(zkw::workbook::writeWorkbook(sheet, file));
}

const QStringList kHeader{"部门编号", "工号", "个人账号"};
// Passed to the import, which quotes it in the message about an empty number; the last import case
// spells it out within the expected text.
const QString kOption = QStringLiteral("基本公积金账号作为工号导入");

// Since an empty list stands for the untouched roster, a case cannot express that a table ends up
// empty.
struct ImportCase {
    const char* label;
    // Department, number and account, in the order of kHeader. A leading apostrophe is dropped, an
    // empty department becomes 000, and the 9-digit account 100000003 finds 100000003205.
    QList<QStringList> records;
    // When true, the account replaces whatever number the record holds: X9 for 100000002205 is
    // ignored and 100000002205 is stored.
    bool accountAsNumber;
    // Record numbers in the messages count from 1 without the header, so 第2条 is the third row of
    // the sheet.
    QString message;
    QStringList employees; // empty: unchanged
    QStringList links;     // empty: unchanged
    QStringList marks = {}; // column F of each record, when the file was written back
};

// SetUp runs anew for each parameter, so these cases start from the roster without calling
// fillRoster themselves.
class StaffMapImport : public StaffRoster, public ::testing::WithParamInterface<ImportCase> {};

// The roster as employees() prints it, ordered by account, which puts the twin last.
const QStringList kEmployees{"100000001205|A1|", "100000002205|A2|小芳", "100000003205||", "209100000002|A1|"};
const QStringList kLinks{"01|A1|1", "02|A2|2"};

// Runs one import and checks the message, both tables and the file itself, which may change only
// by gaining marks.
TEST_P(StaffMapImport, Import)
{
    const ImportCase& c = GetParam();
    const QString file = dir.file("map.xlsx");
    writeSheet(file, QList<QStringList>{kHeader} + c.records);
    // Read inside a lambda so that the file is closed again before the import may write to it.
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ui.expectMessage(c.message);
    const StaffMapImportOutcome outcome = ImportStaffMap(dm->Conn, file, c.accountAsNumber, kOption);
    EXPECT_EQ(employees(), c.employees.isEmpty() ? kEmployees : c.employees);
    EXPECT_EQ(links(), c.links.isEmpty() ? kLinks : c.links);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even rewriting the same cells would show.
    if (c.marks.isEmpty()) {
        EXPECT_EQ(f.readAll(), before) << "a file without marks is left as it was";
    } else {
        EXPECT_TRUE(outcome.markedFileWritten);
        auto sheet = zkw::workbook::readWorkbook(file);
        ASSERT_TRUE(sheet);
        QStringList marks;
        // Row 0 is the header, so records start at row 1; column index 5 is F.
        for (int r = 1; r <= c.records.size(); ++r)
            marks << sheet->text(r, 5);
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(sheet->text(1, 2), c.records[0].value(2)) << "the records stay as they were";
    }
}

const QString kUnknown = QStringLiteral("公积金账号不存在！");

// Records are applied in order and checked against what earlier ones left. In the third case
// record 1 moves 100000001205 from A1 to N1, so record 2 may give A1 to 100000002205. Link 1
// belongs to number A1, not to the person, so it takes department 02, while N1 gets a new link
// with orderid 3. An unknown account does not stop the import: it is marked and its link is still
// added. The other data errors roll back the records before them.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaffMapImport,
    ::testing::Values(
        ImportCase{"numbers, departments, a 9-digit account and an empty department",
                   {{"02", "N1", "100000001205"}, {"", "N3", "100000003"}, {"0201", "'N2", "'100000002205"}},
                   false,
                   "导入成功！",
                   {"100000001205|N1|", "100000002205|N2|小芳", "100000003205|N3|", "209100000002|N1|"},
                   {"01|A1|1", "02|A2|2", "02|N1|3", "000|N3|4", "0201|N2|5"}},
        ImportCase{"an existing link takes the department",
                   {{"0201", "A2", "100000002205"}},
                   false,
                   "导入成功！",
                   kEmployees,
                   {"01|A1|1", "0201|A2|2"}},
        ImportCase{"a number given up by an earlier record",
                   {{"01", "N1", "100000001205"}, {"02", "A1", "100000002205"}},
                   false,
                   "导入成功！",
                   {"100000001205|N1|", "100000002205|A1|小芳", "100000003205||", "209100000002|N1|"},
                   {"02|A1|1", "02|A2|2", "01|N1|3"}},
        ImportCase{"the account as number",
                   {{"01", "", "100000003205"}, {"", "X9", "100000002205"}},
                   true,
                   "导入成功！",
                   {"100000001205|A1|", "100000002205|100000002205|小芳", "100000003205|100000003205|",
                    "209100000002|A1|"},
                   {"01|A1|1", "02|A2|2", "01|100000003205|3", "000|100000002205|4"}},
        ImportCase{"an unknown account is marked, its link stays",
                   {{"01", "N9", "100000009205"}, {"02", "N3", "100000003205"}},
                   false,
                   "导入成功！（有1条导入数据的公积金账号不存在，详情请打开导入文件查看）",
                   {"100000001205|A1|", "100000002205|A2|小芳", "100000003205|N3|", "209100000002|A1|"},
                   {"01|A1|1", "02|A2|2", "01|N9|3", "02|N3|4"},
                   {kUnknown, ""}},
        ImportCase{"a number of 20 characters",
                   {{"", "12345678901234567890", "100000003205"}},
                   false,
                   "导入成功！",
                   {"100000001205|A1|", "100000002205|A2|小芳", "100000003205|12345678901234567890|",
                    "209100000002|A1|"},
                   {"01|A1|1", "02|A2|2", "000|12345678901234567890|3"}},
        ImportCase{"a number of 21 characters",
                   {{"", "N3", "100000003205"}, {"", "123456789012345678901", "100000002205"}},
                   false,
                   "Excel文件的第2条数据中的工号超过20位,请修改后重新导入！",
                   {},
                   {}},
        ImportCase{"a supplementary account",
                   {{"", "N3", "100000003205"}, {"", "N1", "209100000002"}},
                   false,
                   "Excel文件的第2条数据中的个人账号为补充账号,请改成相应的基本账号后再进行导入！",
                   {},
                   {}},
        ImportCase{"an unknown department in record 3 rolls back records 1 and 2",
                   {{"01", "N3", "100000003205"}, {"02", "N1", "100000001205"}, {"99", "N2", "100000002205"}},
                   false,
                   "Excel中第3条记录的部门编号不存在！\n请先到\"部门设定\"中添加编号为99的部门后再进行导入！",
                   {},
                   {}},
        ImportCase{"a number another account holds",
                   {{"01", "N3", "100000003205"}, {"01", "A2", "100000001205"}},
                   false,
                   "Excel中第2条记录的工号A2已存在，请更正后重试！",
                   {},
                   {}},
        ImportCase{"an empty number without the option stops before any change",
                   {{"01", "N3", "100000003205"}, {"01", "", "100000001205"}},
                   false,
                   "Excel文件的第2条记录中的工号为空！\n请为该员工添加工号或选择'基本公积金账号作为工号导入'选项后再进行导入！",
                   {},
                   {}}),
    [](const auto& param) { return std::to_string(param.index); });

// An empty account ends the reading without an error: record 1 is imported and success reported,
// but record 3 is never reached, so N2 has no link.
TEST_F(StaffMap, ImportStopsAtTheFirstEmptyAccount)
{
    const QString file = dir.file("map.xlsx");
    writeSheet(file, {kHeader, {"01", "N3", "100000003205"}, {"01", "N1", ""}, {"02", "N2", "100000002205"}});
    ui.expectMessage("导入成功！");
    EXPECT_TRUE(ImportStaffMap(dm->Conn, file, false, kOption).imported);
    EXPECT_EQ(links(), (QStringList{"01|A1|1", "02|A2|2", "01|N3|3"}));
}

// The first file differs from the right header just in its first cell, 部门 for 部门编号. The second
// begins with the zip signature of a real xlsx but holds no workbook.
TEST_F(StaffMap, ImportOfAWrongHeaderOrUnreadableFileChangesNothing)
{
    const QString wrong = dir.file("wrong.xlsx");
    writeSheet(wrong, {{"部门", "工号", "个人账号"}, {"01", "N3", "100000003205"}});
    ui.expectMessage("文件格式错误！");
    EXPECT_FALSE(ImportStaffMap(dm->Conn, wrong, false, kOption).imported);
    const QString junk = dir.file("junk.xlsx");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK\x03\x04 not a workbook");
    f.close();
    // The text is left open here because its second part comes from the reader; the fixed first
    // line is checked on the recorded message below.
    ui.expectMessage({});
    EXPECT_FALSE(ImportStaffMap(dm->Conn, junk, false, kOption).imported);
    // Stops here if no message was recorded, since last() may not be called on an empty list.
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().last().text.startsWith("导入数据失败！\n")) << "with the reader's reason";
    EXPECT_EQ(employees(), kEmployees);
    EXPECT_EQ(links(), kLinks);
}

// Record 1 goes through and record 2 hits the trigger, so N3 and its link must be gone again
// afterwards.
TEST_F(StaffMap, ImportThatFailsAtTheDatabaseRollsBack)
{
    dm->Conn.exec("create trigger no_n1 before update on employee when new.empid = 'N1'"
                  " begin select raise(abort, 'refused'); end");
    const QString file = dir.file("map.xlsx");
    writeSheet(file, {kHeader, {"01", "N3", "100000003205"}, {"02", "N1", "100000001205"}});
    ui.expectMessage("导入出错！请检查文件");
    EXPECT_FALSE(ImportStaffMap(dm->Conn, file, false, kOption).imported);
    EXPECT_EQ(employees(), kEmployees);
    EXPECT_EQ(links(), kLinks);
}

} // namespace
