// The ledger page, the statements and the two label sheets written through the PDF painter: pdftotext
// gives back titles and names, and pdftoppm leaves the pages in the build's test-output/ledger_prints/.

#include "LedgerFixture.h"
#include "LedgerPrints.h"
#include "PdfFixture.h"

using namespace zkwtest;

namespace {

// Sends each ledger report through the PDF painter and looks for expected titles, names and
// amounts in the text taken back from the file. Rows are inserted first, then printToPdf runs the
// print function passed to it and returns the text for expectTexts. LedgerPaper is a global that
// the ledger page reads, so the class resets it after each test.
class LedgerPrintsPdf : public PdfFixture {
protected:
    LedgerPrintsPdf() : PdfFixture("ledger_prints") {}
    void TearDown() override
    {
        // Back to A4, so a test that ends on A3 doesn't change the paper for those after it.
        LedgerPaper = "2";
        PdfFixture::TearDown();
    }
    void exec(const QString& sql) { dm->Conn.exec(sql); }
    // The fixed figures add up: 35210.4 + 15600 + 562.17 = 51372.57, the closing balance looked
    // for in the annual statement. Month days such as '0110' are printed as 01月10日.
    void statement(const QString& table, const QString& account, const QString& name, const QString& empid)
    {
        exec("insert into " + table + " (empid, name, pri_account, surplus2, unit_amount, m1, m7, cur_year_repaynum, "
             "cur_year_repay, cur_year_pay, cur_year_draw, cur_year_interest, this_surplus, niandu, unit_code, "
             "unit_name, logtime) values ('" + empid + "', '" + name + "', '" + account + "', 35210.4, 1300, '0110', "
             "'0710', 0, 0, 15600, 0, 562.17, 51372.57, '2023', '123456789205', '岷安市测试有限公司', "
             "'2024-01-01 00:00:00')");
    }
};

} // namespace

TEST_F(LedgerPrintsPdf, TheLedgerPageOnBothPapers)
{
    InsertDayFlow(dm->Conn, "20230710", "F01", "0", "15500", "15500");
    InsertDayFlow(dm->Conn, "20230815", "F03", "5000", "0", "10500");
    InsertDayFlow(dm->Conn, "20230930", "F09", "0", "452.3", "10952.3");
    // "2" is A4 and "1" is A3; the same postings must give the same texts on both.
    for (const char* paper : {"2", "1"}) {
        LedgerPaper = paper;
        const QString text = printToPdf(QString("ledger-") + (paper[0] == '1' ? "A3" : "A4"),
                                        [] { PrintUnitLedgerPage("10", "202307", "202309"); }, 1);
        // The last balance follows from the postings: 15500 - 5000 + 452.3 = 10952.3.
        expectTexts(text, {"住房公积金单位账页", "汇缴", "支取", "结息", "15500", "10952.3"});
    }
}

TEST_F(LedgerPrintsPdf, TheStatements)
{
    statement("TB20_ZKWJCD", "887461001205", "王小明", "E1");
    statement("TB20_ZKWJCD", "887461002205", "李华", "E2");
    // The same person's supplementary account goes in the second table, which the BC statement
    // reads.
    statement("TB21_ZKWJCD_EXTRA", "209887461002", "王小明", "E1");
    expectTexts(printToPdf("bookkeeping", [] { PrintBookkeepingStatement("10", "2023"); }, 1),
                {"职工住房公积金结存单", "岷安市测试有限公司", "2023年7月1日-2024年6月30日", "王小明", "李华", "01月10日"});
    expectTexts(printToPdf("annual", [] { PrintAnnualStatement("2023", {}, {}); }, 1),
                {"2023", "王小明", "887461002205", "51372.57"});
    expectTexts(printToPdf("annual-bc", [] { PrintAnnualStatementBC("2023", {}, {}); }, 1),
                {"2023", "王小明", "(补充)", "209887461002"});
}

TEST_F(LedgerPrintsPdf, TheLabels)
{
    // Two people with different hj_state values; the balance labels must include both.
    exec("insert into tb02_private (zhlx, pri_account, name, hj_state) values ('10', '887461001205', '王小明', '010'), "
         "('10', '887461002205', '李华', '021')");
    // Only the first account has an F03 posting in March 2024, so the repayment labels are checked
    // for that person alone.
    exec("insert into tb03_pri_detail (zhlx, pri_account, ctime, summary) values ('10', '887461001205', "
         "'20240312', 'F03')");
    exec("insert into tb01_private_basic (pri_account, name) values ('887461001205', '王小明')");
    expectTexts(printToPdf("balance-labels", PrintBalanceLabels, 1), {"王小明", "李华", "887461002205"});
    expectTexts(printToPdf("repayment-labels", [] { PrintLoanRepaymentLabels("202403"); }, 1),
                {"王小明", "887461001205"});
}
