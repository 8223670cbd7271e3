// The ledger page, the balance statements and the unit statement download's rules.

#include "Catalogue.h"
#include "LedgerFixture.h"
#include "LedgerPrints.h"
#include "PrintsFixture.h"
#include "Statements.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// Fixture for the ledger and statement prints. A test seeds rows with flow or statement, announces
// the expected report file on a ScriptedUi, calls the print function and then reads the report's
// variables and data source rows back from that ScriptedUi. The paper choice and the two hook
// tables are globals shared with the code under test, so they are put back after each test.
class LedgerPrints : public PrintsFixture {
protected:
    void TearDown() override
    {
        // These globals outlive a test. One test switches LedgerPaper to "1", and another installs
        // a download hook whose lambda refers to that test's local variables, so a hook left in
        // place would point at objects that are gone.
        LedgerPaper = "2";
        ConnectionHooks() = TConnectionHooks{};
        StatementHooks() = TStatementHooks{};
        PrintsFixture::TearDown();
    }
    void exec(const QString& sql, const zkw::db::Params& params = {}) { dm->Conn.exec(sql, params); }
    // jf is the debit and df the credit. Amounts are passed as text so that a test can also store
    // one that does not parse, such as "abc".
    void flow(const QString& day, const QString& code, const QString& jf, const QString& df, const QString& balance,
              const QString& order = "1", const QString& zhlx = "10")
    {
        InsertDayFlow(dm->Conn, day, code, jf, df, balance, order, zhlx);
    }
    // Inserts one statement row for one person. The fixed columns are what the tests expect back:
    // 200 in unit_amount is printed as month_pay, 2550.5 is the year's balance, m2 is empty and
    // logtime is midnight on 2024-01-01, which the freshness test counts from.
    void statement(const QString& table, const QString& account, const QString& empid, const QString& m1,
                   const QString& interest = "12.345", const QString& year = "2023")
    {
        // A table name cannot be bound as a parameter, so it is joined into the text; pass a
        // literal here. The five varying values are bound in the order of the question marks.
        exec("insert into " + table + " (empid, name, pri_account, surplus2, unit_amount, m1, m2, cur_year_repaynum, "
             "cur_year_repay, cur_year_pay, cur_year_draw, cur_year_interest, this_surplus, niandu, unit_code, "
             "unit_name, logtime) values (?, '张三', ?, 100, 200, ?, '', 1, 50, 2400, 0, ?, 2550.5, ?, "
             "'123456789205', '岷安市测试有限公司', '2024-01-01 00:00:00')",
             {empid, account, m1, interest, year});
    }
    // Returns a reference into the list of captured reports, so finish with it before printing
    // again. Tests that print a second time read reports().last() afresh.
    const ScriptedUi::ShownReport& printed(ScriptedUi& ui)
    {
        EXPECT_EQ(ui.reports().size(), 1);
        return ui.reports().constLast();
    }
};

} // namespace

TEST_F(LedgerPrints, CurrencyAndDayTexts)
{
    // Amounts are integers in ten-thousandths: 12345000 is 1234.5. Trailing zeros go, and the
    // point goes with them (10000 gives "1"), while the sign survives a zero whole part (-5 gives
    // "-0.0005").
    const struct {
        qint64 v;
        const char* text;
    } amounts[] = {{0, "0"}, {12345000, "1234.5"}, {10000, "1"}, {1, "0.0001"}, {-12345000, "-1234.5"}, {-5, "-0.0005"}};
    for (const auto& a : amounts)
        EXPECT_EQ(CurrencyShortText(a.v), a.text) << a.v;
    // The stored day is MMDD. A field padded with four blanks must print as nothing, just like an
    // empty one, rather than as a month and day sign without digits.
    EXPECT_EQ(PaymentDayText("0715"), "07月15日");
    EXPECT_EQ(PaymentDayText("    "), "");
    EXPECT_EQ(PaymentDayText(""), "");
}

TEST_F(LedgerPrints, TheLedgerPageTakesTheMonthsPostingsInOrderWithTheirTotals)
{
    // The page runs from 202307 to 202309, so this row of 30 June and the one of 1 October lie a
    // day outside it, while the row of 30 September still belongs to it.
    flow("20230630", "F01", "0", "999", "1"); // before
    // Inserted before the other two rows of the day but with order "2", so it has to come third;
    // insertion order must not decide.
    flow("20230701", "F01", "0", "1000.5", "1000.5", "2");
    flow("20230701", "F03", "300", "0", "700.5", "1");
    flow("20230701", "F04", "200", "0", "500.5", "1"); // same order: the larger debit first
    flow("20230815", "F08", "0", "0", "500.5");         // no summary, no amount, no total
    flow("20230816", "F04", "0", "5", "505.5");         // a credited withdrawal is left out
    flow("20230817", "A19", "0", "5", "505.5");         // left out
    flow("20230818", "F55", "0", "100", "600.5");
    flow("20230820", "F06", "50.25", "0", "550.25");
    // The row is still listed, and the interest total stays "0" instead of the print failing on
    // the text.
    flow("20230930", "F09", "0", "abc", "550.25"); // unreadable amount: counts 0
    flow("20231001", "F01", "0", "1", "551.25");   // after
    flow("20230901", "F01", "0", "7", "7", "1", "20"); // the other account type
    ScriptedUi ui;
    // The paper is not set here, and the A4 form is expected; the next test sets "1" and gets the
    // other file.
    ui.expectReport("单位公积金帐帐页A4.xml");
    PrintUnitLedgerPage("10", "202307", "202309");
    const auto& r = printed(ui);
    const QList<QVariantMap> rows = r.dataSources.value("RMDBDataSet3");
    QStringList got;
    for (const QVariantMap& row : rows)
        got << row.value("month").toString() + row.value("day").toString() + ":" + row.value("zhaiyao").toString();
    // Seven of the twelve rows remain. On 1 July the debits 300 and 200 share order "1", so the
    // larger leads, and the payment with order "2" follows.
    EXPECT_EQ(got, (QStringList{"0701:支取", "0701:支取", "0701:汇缴", "0815:", "0818:转入", "0820:转出", "0930:结息"}));
    EXPECT_EQ(rows[0].value("draw").toString(), "300");
    EXPECT_EQ(rows[0].value("year").toString(), "2023");
    EXPECT_EQ(rows[2].value("month_pay").toString(), "1000.5");
    EXPECT_EQ(rows[3].value("balance").toString(), "500.5");
    // A field may be missing from the row or present but empty; both print as a blank cell, so
    // both pass.
    for (const char* f : {"month_pay", "TurnIn", "bj", "interest", "Turnout", "draw"})
        EXPECT_FALSE(rows[3].contains(f) && !rows[3].value(f).toString().isEmpty()) << f;
    EXPECT_EQ(r.variables.value("title").toString(), "住房公积金单位账页");
    EXPECT_EQ(r.variables.value("month_pay").toString(), "1000.5");
    // 300 + 200. The credited withdrawal of 5 is neither listed nor netted against this total.
    EXPECT_EQ(r.variables.value("draw").toString(), "500");
    EXPECT_EQ(r.variables.value("turnin").toString(), "100");
    EXPECT_EQ(r.variables.value("turnout").toString(), "50.25");
    EXPECT_EQ(r.variables.value("interest").toString(), "0");
    EXPECT_EQ(r.variables.value("bj").toString(), "0");
    // This is a closing balance and not a sum: it equals the balance of the last listed row, that
    // of 30 September, and ignores the 551.25 of 1 October.
    EXPECT_EQ(r.variables.value("balance").toString(), "550.25");
}

TEST_F(LedgerPrints, AnEmptyLedgerPageOnA3HasZeroTotalsAndNoBalance)
{
    LedgerPaper = "1";
    ScriptedUi ui;
    ui.expectReport("单位公积金帐帐页.xml");
    PrintUnitLedgerPage("20", "202307", "202309");
    const auto& r = printed(ui);
    EXPECT_TRUE(r.dataSources.value("RMDBDataSet3").isEmpty());
    EXPECT_EQ(r.variables.value("title").toString(), "补充住房公积金单位账页");
    EXPECT_EQ(r.variables.value("month_pay").toString(), "0");
    // Sums over no rows are "0", but there is no last row to take a balance from, so it stays
    // empty.
    EXPECT_EQ(r.variables.value("balance").toString(), "");
}

TEST_F(LedgerPrints, TheBookkeepingStatementNamesTheFundYearAndWritesPaymentDays)
{
    statement("TB20_ZKWJCD", "000000001205", "E1", "0715");
    // Differs from the first row in its year, so it must not appear in the 2023 statement. The row
    // in the other table is kept for account type "20", printed further down.
    statement("TB20_ZKWJCD", "000000002205", "E2", "    ", "1", "2022");
    statement("TB21_ZKWJCD_EXTRA", "209000001001", "E1", "0801");
    ScriptedUi ui;
    ui.expectReport("记帐_结存单.xml");
    PrintBookkeepingStatement("10", "2023");
    const auto& r = printed(ui);
    // Fund year 2023 starts on 1 July 2023 and ends on 30 June 2024, so the heading spans two
    // calendar years.
    EXPECT_EQ(r.variables.value("report_time").toString(), "2023年7月1日-2024年6月30日");
    EXPECT_EQ(r.variables.value("title").toString(), "职工住房公积金结存单");
    EXPECT_EQ(r.variables.value("unit_code").toString(), "123456789205");
    const QList<QVariantMap> rows = r.dataSources.value("RMDBDataSet1");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("m1").toString(), "07月15日");
    EXPECT_EQ(rows[0].value("m2").toString(), "");
    EXPECT_EQ(rows[0].value("month_pay").toString(), "200");
    EXPECT_EQ(rows[0].value("total_interest").toString(), "12.345");

    ui.expectReport("记帐_结存单.xml");
    PrintBookkeepingStatement("20", "2023");
    EXPECT_EQ(ui.reports().last().variables.value("title").toString(), "职工补充住房公积金结存单");
    // value(0) gives an empty map if there are no rows, so a missing row shows up as a failed
    // comparison and not as an index out of range.
    EXPECT_EQ(ui.reports().last().dataSources.value("RMDBDataSet1").value(0).value("m1").toString(), "08月01日");
}

TEST_F(LedgerPrints, AnnualStatementsFilterByDepartmentAndAccountAndAddSupplementaryLines)
{
    // E2 holds the smaller account and E1 the larger, so sorting by staff number and sorting by
    // account give opposite orders and the test can tell them apart.
    statement("TB20_ZKWJCD", "000000001205", "E2", "0715");
    statement("TB20_ZKWJCD", "000000002205", "E1", "0716");
    statement("TB21_ZKWJCD_EXTRA", "209000000002", "E2", "0801", "3");
    exec("insert into deptemp (deptid, empid) values ('001', 'E1')");
    exec("insert into department (deptid, deptname) values ('001', '财务部')");
    ScriptedUi ui;
    ui.expectReport("年度结存单.xml");
    PrintAnnualStatement("2023", {}, {});
    {
        // The block ends the life of this reference before the next print adds a report to the
        // list.
        const auto& r = printed(ui);
        EXPECT_EQ(r.variables.value("niandu1").toString(), "2024");
        const QList<QVariantMap> rows = r.dataSources.value("RMDBDataSet1");
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].value("pri_account").toString(), "000000002205"); // by staff number first
        // Here amounts are text of 13 characters, right aligned with two decimals: 12.345 becomes
        // 12.35 behind eight blanks. The bookkeeping and supplementary statements print the same
        // interest as "12.345".
        EXPECT_EQ(rows[0].value("total_interest").toString(), "        12.35");
        EXPECT_EQ(rows[0].value("this_balance").toString(), "      2550.50");
        EXPECT_EQ(rows[0].value("unit_code_jb").toString(), "123456789205");
    }
    ui.expectReport("年度结存单.xml");
    PrintAnnualStatement("2023", "001", {});
    // Department 001 has E1 as its one member, so E2's row drops out.
    EXPECT_EQ(ui.reports().last().dataSources.value("RMDBDataSet1").size(), 1);
    EXPECT_TRUE(ui.reports().last().variables.value("title").toString().startsWith("2023年度 - "));
    ui.expectReport("年度结存单.xml");
    // The account filter is compared as plain text. As a pattern, "%" would have matched both
    // rows.
    PrintAnnualStatement("2023", {}, "%");
    EXPECT_TRUE(ui.reports().last().dataSources.value("RMDBDataSet1").isEmpty());

    ui.expectReport("年度结存单(补).xml");
    // Nine digits are enough to find the twelve-digit account 000000001205. Its supplementary line
    // is found through staff number E2, since the supplementary account 209000000002 does not
    // share those digits.
    PrintAnnualStatementBC("2023", {}, "000000001");
    const QList<QVariantMap> rows = ui.reports().last().dataSources.value("RMDBDataSet1");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("intype").toString(), "");
    EXPECT_EQ(rows[0].value("total_interest").toString(), "12.345");
    EXPECT_EQ(rows[1].value("intype").toString(), "(补充)");
    EXPECT_EQ(rows[1].value("pri_account").toString(), "209000000002");
    EXPECT_EQ(rows[1].value("m1").toString(), "08月01日");
    EXPECT_EQ(rows[1].value("unit_name").toString(), "岷安市测试有限公司");

    ui.expectReport("年度结存单(补).xml");
    // E1 has no row in the supplementary table. The second line is printed all the same, marked
    // but with account and name blank, so a person still takes two lines.
    PrintAnnualStatementBC("2023", {}, "000000002205");
    const QList<QVariantMap> lone = ui.reports().last().dataSources.value("RMDBDataSet1");
    ASSERT_EQ(lone.size(), 2);
    EXPECT_EQ(lone[1].value("intype").toString(), "(补充)");
    EXPECT_EQ(lone[1].value("pri_account").toString(), "");
    EXPECT_EQ(lone[1].value("name").toString(), "");
}

TEST_F(LedgerPrints, StatementAccountsYearsAndTheTwoDayCache)
{
    statement("TB20_ZKWJCD", "000000001205", "E1", "0715");
    const struct {
        const char* text;
        // Format is checked before the database. Eight digits fail on length, and 000000001209 has
        // the right length but is not a valid number. 000000003205 is well formed but not seeded.
        // "99999999 " counts as nine characters because the blank is not trimmed, so it gets as
        // far as the lookup and fails there.
        const char* message;
    } accounts[] = {{"", ""},
                    {"00000000", "如果需要指定职工,请输入9位或12位基本账号"},
                    {"000000001209", "12位基本账号输入错误"},
                    {"000000001", ""},
                    {"000000001205", ""},
                    {"000000003205", "该职工不属于您单位，不能打印结存单"},
                    {"99999999 ", "该职工不属于您单位，不能打印结存单"}};
    for (const auto& a : accounts)
        EXPECT_EQ(CheckStatementAccount(a.text), QString::fromUtf8(a.message)) << a.text;
    // Today is passed in, so the result does not depend on the day the test runs. The current year
    // itself is allowed; the next one is refused.
    const QDate today(2024, 3, 1);
    EXPECT_EQ(CheckStatementYear("", today), "请输入4位结存单年度");
    EXPECT_EQ(CheckStatementYear("2025", today), "所填年度不允许大于当前年度!");
    EXPECT_EQ(CheckStatementYear("2024", today), "");

    // The seeded logtime is 2024-01-01 00:00, so this moment is 36 hours later and the rows still
    // count as fresh. One day more makes 60 hours and they do not. Year 2022 has no rows, which
    // also means not fresh.
    const QDateTime now(QDate(2024, 1, 2), QTime(12, 0));
    EXPECT_TRUE(StatementIsFresh("2023", now));
    EXPECT_FALSE(StatementIsFresh("2023", now.addDays(1)));
    EXPECT_FALSE(StatementIsFresh("2022", now));

    EXPECT_EQ(UnitStatementExtension("2017"), ".tiff");
    EXPECT_EQ(UnitStatementExtension("2018"), ".pdf");
    // The time is written without separators and with leading zeros, so 8:09:10 becomes 080910.
    // Type "2" adds the word for the supplementary fund.
    EXPECT_EQ(UnitStatementFileName("2", "2017", QDateTime(QDate(2024, 3, 1), QTime(8, 9, 10))),
              "123456789205_2017年度补充公积金单位结存单_20240301080910.tiff");
}

TEST_F(LedgerPrints, TheUnitStatementReplacesTheChosenFileOnlyWithAFileOfItsKind)
{
    // body and success are what the fake server will answer; servlet, params and local record what
    // the last download asked for.
    struct Served {
        QByteArray body;
        bool success = true;
        QString servlet, params, local;
    } served;
    // Takes the place of the transfer. It leaves the file at the local path and reports the
    // outcome through the global FtpParams, which is where the download's caller finds the success
    // flag and the error text.
    ConnectionHooks().ftpDownloadFile = [&](const QString& servlet, const QString& params, const QString& local) {
        served.servlet = servlet;
        served.params = params;
        served.local = local;
        QFile f(local);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(served.body);
        FtpParams.LocalFile = local;
        FtpParams.isSuccess = served.success ? 1 : 0;
        FtpParams.ErrorMsg = served.success ? QString() : QString("年度无数据");
    };
    const QString chosen = dir.file("statement.pdf");
    auto chosenText = [&] {
        QFile f(chosen);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        ScriptedUi ui;
        served.body = "%PDF-1.4 statement";
        ui.expectMessage("下载成功！", IDOK, MsgIcon::Information);
        EXPECT_TRUE(DownloadUnitStatement("1", "2018", chosen));
    }
    EXPECT_EQ(served.servlet, "/UNITJCDDOWNLOAD");
    EXPECT_EQ(served.params, "?acctType=1&year=2018");
    EXPECT_TRUE(served.local.endsWith("download/123456789205_unit_jcd.pdf"));
    // The download goes to a working file first and is carried over to the chosen path once
    // accepted; the working file must not stay behind.
    EXPECT_FALSE(QFile::exists(served.local));
    EXPECT_EQ(chosenText(), "%PDF-1.4 statement");
    {
        ScriptedUi ui;
        // The transfer itself still reports success here, but the content does not start like a
        // PDF, so it is refused by its bytes.
        served.body = "<html>error</html>";
        ui.expectMessage("下载失败！", IDOK, MsgIcon::Error);
        EXPECT_FALSE(DownloadUnitStatement("1", "2018", chosen));
    }
    // The refused download must leave the file from the first download untouched, which is why the
    // content is checked before the chosen file is replaced.
    EXPECT_EQ(chosenText(), "%PDF-1.4 statement");
    {
        ScriptedUi ui;
        served.success = false;
        // The server's error text is appended to the fixed message, so the user sees the reason.
        ui.expectMessage("下载失败！年度无数据", IDOK, MsgIcon::Error);
        EXPECT_FALSE(DownloadUnitStatement("2", "2017", dir.file("s.tiff")));
    }
    EXPECT_TRUE(served.local.endsWith("unit_jcd.tiff"));
    {
        ScriptedUi ui;
        served.success = true;
        // The length is given because the TIFF signature contains a zero byte; without it the
        // array would end after the three characters before it.
        served.body = QByteArray("II*\0tiff", 8);
        ui.expectMessage("下载成功！", IDOK, MsgIcon::Information);
        EXPECT_TRUE(DownloadUnitStatement("2", "2017", dir.file("s.tiff")));
    }
}
