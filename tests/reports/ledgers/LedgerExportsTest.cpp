// The ledger page and the staff balance statement written to workbooks, read back by an independent reader.

#include "../../platform/workbook/PythonTools.h"
#include "Amounts.h"
#include "LedgerFixture.h"
#include "LedgerPrints.h"
#include "OfficeTemplates.h"
#include "PrintsFixture.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::FileDialogKind;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// Runs ExportLedgerToExcel and ExportStatementToExcel against rows put in the test database and
// checks the workbooks they leave on disk. Data goes in through flow and statement, a ScriptedUi
// answers the save dialog and the message boxes, and readBack turns the file into a JSON object
// that at, kind, merges and align look into. The rows and the scripted answers have to be in place
// before the export call that uses them. SetUp puts the sheet templates under SysInfo.AppPath,
// because the exports fill a template and fail without it.
class LedgerExports : public PrintsFixture {
protected:
    void SetUp() override
    {
        PrintsFixture::SetUp();
        // QFile::copy doesn't overwrite, so AppPath must not hold these templates yet. A failed
        // copy is a fatal failure, and gtest then skips the test body.
        CopyLedgerSheetTemplates(SysInfo.AppPath);
    }
    void exec(const QString& sql, const zkw::db::Params& params = {}) { dm->Conn.exec(sql, params); }
    // Amounts are bound as text, which lets a test store an unreadable one such as "abc". jf is
    // the debit and df the credit; order ranks postings within a day, and zhlx is the account type
    // that the export filters by.
    void flow(const QString& day, const QString& code, const QString& jf, const QString& df, const QString& balance,
              const QString& order = "1", const QString& zhlx = "10")
    {
        InsertDayFlow(dm->Conn, day, code, jf, df, balance, order, zhlx);
    }
    // days holds month-and-day strings for January to December, so "0715" belongs in the seventh
    // place. The other figures are the same for each person, so tests can check them by cell.
    void statement(const QString& table, const QString& account, const QString& name, const QStringList& days)
    {
        QStringList months;
        // value() gives an empty string past the end of the list, so a short or empty list still
        // fills all twelve month parameters.
        for (int m = 1; m <= 12; ++m)
            months << days.value(m - 1);
        exec("insert into " + table + " (name, pri_account, surplus2, unit_amount, m1, m2, m3, m4, m5, m6, m7, m8, "
             "m9, m10, m11, m12, cur_year_repaynum, cur_year_repay, cur_year_pay, cur_year_draw, cur_year_interest, "
             "this_surplus, niandu, logtime) values (?, ?, 100.5, 200, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 50, "
             "2400, 0, 12.345, 2550.5, '2023', '2024-01-01 00:00:00')",
             zkw::db::Params(QVariantList{name, account} + QVariantList(months.begin(), months.end())));
    }
    // The cell as the reader gives it: numbers in their shortest form, "" for an empty cell.
    static QString at(const QJsonObject& book, const QString& ref)
    {
        const QJsonArray cell = book["cells"].toObject()[ref].toArray();
        // A reference the reader didn't report yields an empty array, so a missing cell and an
        // empty one look the same to a test.
        if (cell.isEmpty())
            return {};
        const QJsonValue v = cell.at(1);
        // Fifteen significant digits hide binary rounding noise: 12.345 comes back as "12.345".
        return cell.at(0) == "number" ? QString::number(v.toDouble(), 'g', 15) : v.toString();
    }
    // The first element of a cell is its type, "number" or "text". A cell that is absent gives an
    // empty string.
    static QString kind(const QJsonObject& book, const QString& ref)
    {
        return book["cells"].toObject()[ref].toArray().at(0).toString();
    }
    static QStringList merges(const QJsonObject& book)
    {
        QStringList out;
        for (const QJsonValue& v : book["merges"].toArray())
            out << v.toString();
        return out;
    }
    // Joins horizontal and vertical alignment. An unset part stays empty, so "/center" means that
    // only the vertical one is given.
    static QString align(const QJsonObject& book, const QString& ref)
    {
        const QJsonArray a = book["align"].toObject()[ref].toArray();
        return a.at(0).toString() + "/" + a.at(1).toString();
    }
    // A file that can't be opened gives empty bytes, so comparing with known contents fails
    // instead of crashing.
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        // This assertion leaves only the helper, not the calling test; the test is still marked as
        // failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

} // namespace

TEST_F(LedgerExports, TheLedgerSheetPutsEachKindInItsColumnAndTotalsTheMonthsInBothFormats)
{
    flow("20230630", "F01", "0", "999", "1"); // before
    flow("20230701", "F01", "0", "1000.5", "1000.5", "2");
    flow("20230701", "F03", "300", "0", "700.5", "1");
    flow("20230701", "F04", "200", "0", "500.5", "1"); // same order: the larger debit first
    flow("20230815", "F08", "0", "0", "500.5");         // no kind: date and balance only
    flow("20230816", "F04", "0", "5", "505.5");         // a credited withdrawal is left out
    flow("20230817", "A22", "0", "5", "505.5");         // left out
    flow("20230818", "F56", "0", "100", "600.5");
    flow("20230819", "F02", "0", "30.25", "630.75");
    flow("20230820", "F07", "50.25", "0", "580.5");
    flow("20230930", "F09", "0", "abc", "580.5"); // unreadable amount: text in the cell, 0 in the total
    flow("20231001", "F01", "0", "1", "581.5");   // after
    flow("20230901", "F01", "0", "7", "7", "1", "20"); // the other account type
    // The extension chosen in the dialog decides the format, and both formats must give the same
    // cells.
    for (const char* name : {"ledger.xls", "ledger.xlsx"}) {
        SCOPED_TRACE(name);
        const QString file = dir.file(name);
        {
            ScriptedUi ui;
            ui.expectFileDialog({file}, FileDialogKind::Save);
            EXPECT_TRUE(ExportLedgerToExcel("10", "202307", "202309"));
            // The busy state raised during the export must be released again by the time it
            // returns.
            EXPECT_EQ(ui.busyDepth(), 0);
        }
        const QJsonObject book = readBack(file);
        EXPECT_EQ(at(book, "A1"), "住房公积金单位帐页");
        EXPECT_EQ(at(book, "E3"), "汇缴"); // the template's heading stays
        // Within 1 July the flow order comes first, so the two debits of order 1 (300, then 200)
        // precede the 1000.5 of order 2 although that was inserted earlier. F01 lands in E, F56 in
        // F, F02 in G, F09 in J, F07 in K, and F03 and F04 share L; O is the balance.
        const struct {
            int row;
            const char* cells; // A|B|C|E|F|G|J|K|L|O
        } rows[] = {{4, "2023|07|01||||||300|700.5"},      {5, "2023|07|01||||||200|500.5"},
                    {6, "2023|07|01|1000.5||||||1000.5"},  {7, "2023|08|15|||||||500.5"},
                    {8, "2023|08|18||100|||||600.5"},      {9, "2023|08|19|||30.25||||630.75"},
                    {10, "2023|08|20|||||50.25||580.5"},  {11, "2023|09|30||||abc|||580.5"}};
        for (const auto& r : rows) {
            QStringList got;
            for (const char* c : {"A", "B", "C", "E", "F", "G", "J", "K", "L", "O"})
                got << at(book, c + QString::number(r.row));
            EXPECT_EQ(got.join('|'), r.cells) << r.row;
        }
        EXPECT_EQ(kind(book, "E6"), "number");
        // Date parts are text, so the leading zero of "07" survives.
        EXPECT_EQ(kind(book, "A4"), "text");
        QStringList total;
        for (const char* c : {"A", "E", "F", "G", "J", "K", "L", "O"})
            total << at(book, c + QString("12"));
        // L adds 300 and 200 to 500, and J is 0 because its one entry is unreadable. O isn't a sum
        // but the balance of the last posting, 580.5.
        EXPECT_EQ(total.join('|'), "总计:|1000.5|100|30.25|0|50.25|500|580.5");
        EXPECT_EQ(kind(book, "J12"), "number");
        EXPECT_EQ(kind(book, "O12"), "number");
        EXPECT_TRUE(at(book, "A13").isEmpty());
        EXPECT_TRUE(merges(book).contains("A12:D12"));
        // (the independent reader gives no fill for the merge's covered cells)
        for (const char* c : {"A", "E", "H", "O"})
            EXPECT_EQ(book["fills"].toObject()[c + QString("12")].toString(), "C0C0C0") << c;
        // The row above the total must stay unfilled, so the grey doesn't spill into the postings.
        EXPECT_FALSE(book["fills"].toObject().contains("A11"));
    }
}

TEST_F(LedgerExports, ALedgerWithoutPostingsHasOnlyTheTotalRow)
{
    // This posting has account type 10 while the export asks for 20, so it must not show up.
    flow("20230701", "F01", "0", "5", "5", "1", "10");
    const QString file = dir.file("empty.xlsx");
    {
        ScriptedUi ui;
        ui.expectFileDialog({file}, FileDialogKind::Save);
        EXPECT_TRUE(ExportLedgerToExcel("20", "202307", "202309"));
    }
    const QJsonObject book = readBack(file);
    EXPECT_EQ(at(book, "A1"), "补充住房公积金单位帐页");
    // With no postings the total moves up to row 4, where the first posting would otherwise stand.
    EXPECT_EQ(at(book, "A4"), "总计:");
    for (const char* c : {"E", "F", "G", "J", "K", "L"})
        EXPECT_EQ(at(book, c + QString("4")), "0") << c;
    // The sums are 0 but the balance stays blank, since there is no last posting to take it from.
    EXPECT_TRUE(at(book, "O4").isEmpty());
    EXPECT_TRUE(at(book, "A5").isEmpty());
}

TEST_F(LedgerExports, TheStatementSheetTakesTwoRowsAPersonWithMergesAndAlignment)
{
    // July..December in the upper row, January..June in the lower.
    statement("TB20_ZKWJCD", "000000002205", "李四", {"0115", "", "", "", "", "0615", "0715", "", "", "", "", "1215"});
    // No days given: the month cells stay blank, as F6 shows below.
    statement("TB20_ZKWJCD", "000000001205", "张三", {});
    // Goes to the table read for account type 20. The second entry is February, which ends up in G
    // of the lower row.
    statement("TB21_ZKWJCD_EXTRA", "209000000001", "张三", {"", "0201"});
    const QString file = dir.file("statement.xls");
    {
        ScriptedUi ui;
        ui.expectFileDialog({file}, FileDialogKind::Save);
        EXPECT_TRUE(ExportStatementToExcel("10", "2023"));
    }
    const QJsonObject book = readBack(file);
    EXPECT_EQ(at(book, "A1"), "职工住房公积金结存单");
    EXPECT_EQ(at(book, "C2"), "123456789205");
    EXPECT_EQ(at(book, "F2"), "岷安市测试有限公司");
    // Year 2023 runs from July 2023 to June 2024, which is why the upper row begins with July.
    EXPECT_EQ(at(book, "P2"), "2023年7月1日-2024年6月30日");
    // By account: 张三 in rows 6 and 7, 李四 in 8 and 9.
    EXPECT_EQ(at(book, "A6"), "000000001205");
    // As a number the account would lose its leading zeros.
    EXPECT_EQ(kind(book, "A6"), "text");
    EXPECT_EQ(at(book, "A7"), "张三");
    EXPECT_EQ(at(book, "A8"), "000000002205");
    EXPECT_EQ(at(book, "A9"), "李四");
    EXPECT_TRUE(at(book, "A10").isEmpty());
    // Months run from F to K in both rows, so July and January share F, and December and June
    // share K. C9 and Q9 are blank because they are covered by merges whose value sits in the
    // upper cell.
    const struct {
        const char* ref;
        const char* value;
    } cells[] = {{"C8", "100.5"},    {"D8", "200"},       {"F9", "01月15日"}, {"K9", "06月15日"}, {"F8", "07月15日"},
                 {"K8", "12月15日"}, {"G8", ""},          {"G9", ""},         {"F6", ""},         {"L8", "1"},
                 {"M8", "50"},       {"N8", "2400"},      {"O8", "0"},        {"P8", "12.345"},   {"Q8", "2550.5"},
                 {"C9", ""},         {"Q9", ""}};
    for (const auto& c : cells)
        EXPECT_EQ(at(book, c.ref), c.value) << c.ref;
    const QStringList m = merges(book);
    // Account and name are merged separately across A and B, while the amounts are merged down
    // both rows of a person. A3:B5 lies in the heading above the people.
    for (const char* r : {"A8:B8", "A9:B9", "C8:C9", "D8:E9", "L8:L9", "M8:M9", "N8:N9", "O8:O9", "P8:P9", "Q8:Q9",
                          "A6:B6", "D6:E7", "Q6:Q7", "A3:B5"})
        EXPECT_TRUE(m.contains(r)) << r;
    for (const char* r : {"C8", "D8", "L8", "Q8", "C6"})
        EXPECT_EQ(align(book, r), "right/center") << r;
    EXPECT_EQ(align(book, "A8"), "/center");
    EXPECT_EQ(align(book, "A9"), "/center");

    const QString supp = dir.file("statement-supp.xlsx");
    {
        ScriptedUi ui;
        ui.expectFileDialog({supp}, FileDialogKind::Save);
        EXPECT_TRUE(ExportStatementToExcel("20", "2023"));
    }
    const QJsonObject extra = readBack(supp);
    EXPECT_EQ(at(extra, "A1"), "职工补充住房公积金结存单");
    // The supplementary statement shows the unit's derived supplementary account, not the basic
    // one.
    EXPECT_EQ(at(extra, "C2"), SuppAccountOf("123456789205"));
    EXPECT_EQ(at(extra, "A6"), "209000000001");
    EXPECT_EQ(at(extra, "G7"), "02月01日");
    EXPECT_EQ(align(extra, "C6"), "right/center");
    // One person is in the supplementary table, so nothing follows rows 6 and 7; the basic
    // accounts must not leak in.
    EXPECT_TRUE(at(extra, "A8").isEmpty());
}

TEST_F(LedgerExports, TheOldFileStaysUntilANewOneIsWritten)
{
    flow("20230701", "F01", "0", "5", "5");
    const QString file = dir.file("old.xls");
    writeFile(file, "old contents");
    {
        ScriptedUi ui; // cancelled at the dialog
        // An empty list stands for closing the dialog without choosing a file.
        ui.expectFileDialog({}, FileDialogKind::Save);
        EXPECT_FALSE(ExportLedgerToExcel("10", "202307", "202307"));
    }
    {
        ScriptedUi ui; // cancelled at the overwrite question
        ui.expectFileDialog({file}, FileDialogKind::Save);
        ui.expectMessage("文件已存在,要覆盖吗?", IDCANCEL);
        EXPECT_FALSE(ExportStatementToExcel("10", "2023"));
    }
    EXPECT_EQ(contents(file), "old contents");
    // Without its template the ledger export can't build a book, even after the user has agreed to
    // overwrite.
    QFile::remove(zkw::office::templatePath(SysInfo.AppPath, zkw::office::kLedgerTemplate));
    {
        ScriptedUi ui;
        ui.expectFileDialog({file}, FileDialogKind::Save);
        ui.expectMessage("文件已存在,要覆盖吗?", IDOK);
        ui.expectMessage("请确保您电脑已安装EXCEL,并且模版文件存在", IDOK, MsgIcon::Error);
        EXPECT_FALSE(ExportLedgerToExcel("10", "202307", "202307"));
    }
    // Agreeing to overwrite must not delete or empty the old file before the new book is ready.
    EXPECT_EQ(contents(file), "old contents");
    {
        ScriptedUi ui; // a name without an extension is written as .xls
        ui.expectFileDialog({dir.file("book")}, FileDialogKind::Save);
        // Succeeds although no statement rows exist, and although the ledger template is gone: the
        // statement has a template of its own.
        EXPECT_TRUE(ExportStatementToExcel("10", "2023"));
    }
    // Checks the leading bytes as well as the name, so a book in the other format under this name
    // would fail.
    EXPECT_TRUE(contents(dir.file("book.xls")).startsWith("\xD0\xCF\x11\xE0"));
    {
        ScriptedUi ui;
        ui.expectFileDialog({file}, FileDialogKind::Save);
        ui.expectMessage("文件已存在,要覆盖吗?", IDOK);
        EXPECT_TRUE(ExportStatementToExcel("10", "2023"));
    }
    EXPECT_TRUE(contents(file).startsWith("\xD0\xCF\x11\xE0"));
}
