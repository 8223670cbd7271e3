// The three stop-payment applications as their previews would show them.

#include "Clock.h"
#include "PrintsFixture.h"
#include "StopPaymentPrints.h"

#include <gtest/gtest.h>

using namespace zkwtest;

namespace {

// Checks the variables and rows that the three stop-payment applications hand to their previews,
// without writing any file. The salary-stop form reads the rosters FC and FC2 and fills one of
// seven reason rows, while the pending-transfer and pending-close forms read the RptInfo grid and
// ZY. These records are shared and outlive a single print, so a test sets the fields it depends on
// before it calls the routine. A PreviewUi must be alive and told which template to expect before
// the print runs, and its recorded reports are read afterwards.
const QString kSalaryStop = QStringLiteral("岷安市住房公积金账户停缴申请表(停薪停缴基本_补充).xml");
const QString kPendingTransfer = QStringLiteral("岷安市住房公积金账户停缴申请表(待转出基本_补充).xml");
const QString kPendingClose = QStringLiteral("岷安市住房公积金账户停缴申请表(待销户基本_补充).xml");

class StopPaymentPrints : public PrintsFixture {
protected:
    void SetUp() override
    {
        PrintsFixture::SetUp();
        TJJBXX = {"岷安市上级局", "岷安市文一路1号", "310000", "刘经办", "0571-88886666"};
        // This is the only unit row these tests have, of type 10, so a payment month on a form can
        // come from nowhere else.
        exec("insert into tb07_unit (zhlx, unit_code, last_pay_month, lastpaytime) values "
             "('10', '123456789205', '202402', '20240225 10:00:00')");
    }

    // Returns the variables of the one expected preview. When no preview came, the map is empty,
    // and the callers' comparisons fail instead of reading past the end of the list.
    QVariantMap printSalaryStop(const QDate& day)
    {
        PreviewUi ui;
        ui.expectReport(kSalaryStop);
        PrintStopPaymentApplication(day);
        return ui.reports().isEmpty() ? QVariantMap() : ui.reports()[0].variables;
    }
};

// Row i of the reason block as "R|BG_Y/BG_M|ED_Y/ED_M".
QString reasonRow(const QVariantMap& v, int i)
{
    // An unset variable reads as an empty string, so a row the routine never filled would give
    // "|/|/", which differs from a row filled with blanks.
    const auto t = [&](const char* family) { return v.value(QString::fromLatin1(family) + QString::number(i)).toString(); };
    return t("R") + "|" + t("BG_Y") + "/" + t("BG_M") + "|" + t("ED_Y") + "/" + t("ED_M");
}

// Unticked rows are filled with blanks of fixed width: one for the tick, four for a year and two
// for a month.
const QString kBlankRow = QStringLiteral(" |    /  |    /  ");

} // namespace

TEST_F(StopPaymentPrints, ChosenReasonRowIsTickedWithItsMonthsAndTheOthersAreBlank)
{
    // The last month is the start plus the number of months less one, because the start month
    // counts: 6 from 2024/03 gives 2024/08, 1 stays in 2024/03, and 3 from 2024/11 crosses the
    // year to 2025/01. The digit in brackets picks the row. Reason (8) has no row in the block and
    // an empty reason has no digit, so both leave all seven rows blank.
    struct Case {
        QDate day;
        const char* months;
        const char* reason;
        int row; // 0: none
        const char* ticked;
    } cases[] = {
        {QDate(2024, 3, 15), "6", "(3)被逮捕", 3, "√|2024/03|2024/08"},
        {QDate(2024, 3, 15), "1", "(1)参军", 1, "√|2024/03|2024/03"},
        {QDate(2024, 11, 2), "3", "(7)职工因其他情况中断工资收入且由本人签字确认的", 7, "√|2024/11|2025/01"},
        {QDate(2024, 3, 15), "6", "(8)其他", 0, ""},
        {QDate(2024, 3, 15), "6", "", 0, ""},
    };
    for (const Case& c : cases) {
        FC.ZkwTypes = "10";
        FC.TXTJDeadline = c.months;
        FC.sReasons = c.reason;
        const QVariantMap v = printSalaryStop(c.day);
        // All seven rows are compared, so a tick left in a wrong row fails as surely as a missing
        // one.
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(reasonRow(v, i), i == c.row ? QString(c.ticked) : kBlankRow) << c.reason << " row " << i;
        EXPECT_EQ(v.value("sYear").toString(), c.day.toString("yyyy"));
        EXPECT_EQ(v.value("sMonth").toString(), c.day.toString("MM"));
        EXPECT_EQ(v.value("sDay").toString(), c.day.toString("dd"));
    }
}

TEST_F(StopPaymentPrints, StaffComeFromTheSecondRosterUnlessTheFirstIsBasic)
{
    // Both rosters are cleared and then given different people, months and reasons, so each
    // printed value shows which roster it came from.
    FC = {};
    FC.CAccount = "123456789205";
    FC.sEmpNames = "张三;李四";
    FC.sIDNos = "110105194912310021;110105194912310048";
    FC.sEmpAccos = "100000001205;100000002205";
    FC.TXTJDeadline = "2";
    FC.sReasons = "(2)被刑事拘留";
    FC2 = {};
    FC2.ZkwTypes = "20";
    FC2.CAccount = "209123456780";
    FC2.sEmpNames = "王五";
    FC2.sIDNos = "110105194912310056";
    FC2.sEmpAccos = "209100000003";
    FC2.TXTJDeadline = "4";
    FC2.sReasons = "(5)失踪已在公安部门登记备案";

    // An empty type counts as not basic, just like "20", and sends the print to the second roster.
    for (const char* types : {"10", "20", ""}) {
        FC.ZkwTypes = types;
        const bool first = QString(types) == "10";
        const QVariantMap v = printSalaryStop(QDate(2024, 3, 15));
        EXPECT_EQ(v.value("sEmpNames").toString(), first ? "张三;李四" : "王五") << types;
        EXPECT_EQ(v.value("sIDNo").toString(), first ? "110105194912310021;110105194912310048" : "110105194912310056");
        // The months follow the roster too: reason 2 for two months ends in 2024/04, reason 5 for
        // four months in 2024/06.
        EXPECT_EQ(reasonRow(v, first ? 2 : 5), first ? "√|2024/03|2024/04" : "√|2024/03|2024/06") << types;
        // The accounts always come from the first roster.
        EXPECT_EQ(v.value("sCmpAcco").toString(), "123456789205");
        EXPECT_EQ(v.value("sEmpAccos").toString(), "100000001205;100000002205");
        EXPECT_EQ(v.value("sParentUnit").toString(), "岷安市上级局");
        EXPECT_EQ(v.value("sAddress").toString(), "岷安市文一路1号");
        EXPECT_EQ(v.value("sPostCode").toString(), "310000");
        EXPECT_EQ(v.value("sContacter").toString(), "刘经办");
        EXPECT_EQ(v.value("sTel").toString(), "0571-88886666");
        EXPECT_EQ(v.value("sCmpName").toString(), "岷安市测试有限公司");
    }
}

TEST_F(StopPaymentPrints, SupplementaryAccountsOnlyWhenTheSupplementaryStopGoesWithIt)
{
    // Both conditions are needed. Type "20" without the flag prints nothing supplementary, and
    // neither does the flag with type "10".
    struct Case {
        const char* types;
        bool withBc;
        bool printed;
    } cases[] = {{"20", true, true}, {"20", false, false}, {"10", true, false}};
    for (const Case& c : cases) {
        FC = {};
        FC.ZkwTypes = "10";
        FC2 = {};
        FC2.ZkwTypes = c.types;
        FC2.TXTJ_With_bc = c.withBc;
        FC2.CAccount = "209123456780";
        FC2.sEmpAccos = "209100000003";
        const QVariantMap v = printSalaryStop(QDate(2024, 3, 15));
        // The following value checks would read "" for an unset variable as well as for a blank
        // one, so only this check shows that the variable was left out.
        EXPECT_EQ(v.contains("sCmpAcco_BC"), c.printed) << c.types << c.withBc;
        EXPECT_EQ(v.value("sCmpAcco_BC").toString(), c.printed ? "209123456780" : "");
        EXPECT_EQ(v.value("sEmpAccos_bc").toString(), c.printed ? "209100000003" : "");
    }
}

// The mark shows only in direct-connect mode with the business's permission; the date is today's.
TEST_F(StopPaymentPrints, PendingApplicationsMarkDirectConnectAndDateToday)
{
    // Today is fixed to 18 June while the transfer is given 1 July, so the dates checked below can
    // only come from the clock and not from the argument.
    const ScopedClock clock(QDate(2024, 6, 18));
    // Each permission acts on its own form alone: the transfer right never marks the close
    // application, nor the reverse. Without the connection both rights have no effect.
    struct Case {
        bool conn, transferRight, closeRight;
        bool transferMark, closeMark;
    } cases[] = {
        {false, true, true, false, false},
        {true, false, false, false, false},
        {true, true, false, true, false},
        {true, false, true, false, true},
    };
    setGrid({"pri_account", "name", "idno", "TJReason"}, {{"100000001205", "张三", "110105194912310021", "1"}});
    RptInfo.IsJBZkw = true;
    ZY.TJDeadline = "3";
    for (const Case& c : cases) {
        SysInfo.isConn = c.conn;
        SysInfo.isDZCTJZL = c.transferRight;
        SysInfo.isDXHTJZL = c.closeRight;
        PreviewUi ui;
        // The order matters, because docs[0] is then the transfer application and docs[1] the
        // close application.
        ui.expectReport(kPendingTransfer).expectReport(kPendingClose);
        PrintStopPaymentPendingTransfer(QDate(2024, 7, 1));
        PrintStopPaymentPendingClose();
        // Stops the test before docs is indexed when one of the previews did not appear.
        ASSERT_EQ(ui.docs.size(), 2);
        EXPECT_EQ(ui.docs[0].pages[0].find("ZLbiaoji") != nullptr, c.transferMark) << c.conn << c.transferRight;
        EXPECT_EQ(ui.docs[1].pages[0].find("ZLbiaoji") != nullptr, c.closeMark) << c.conn << c.closeRight;
        for (const auto& shown : ui.reports()) {
            EXPECT_EQ(shown.variables.value("sYear").toString(), "2024");
            EXPECT_EQ(shown.variables.value("sMonth").toString(), "06");
            EXPECT_EQ(shown.variables.value("sDay").toString(), "18");
        }
    }
}

TEST_F(StopPaymentPrints, PendingTransferListsThePersonsOfTheGridWithTheirIdNumbersInBoxes)
{
    // The grid's own header "IDNo" is read as idno; the row below TotalRecord is not printed.
    setGrid({"id", "pri_account", "name", "IDNo"},
            {{"1", "209100000001", "　张三 ", "11010519491231002X"},
             {"2", "209100000002", "李四", "110105491231004"},
             {"3", "209100000003", "王五", "110105194912310056"}});
    // This must follow setGrid, which has just set the count to all three rows.
    RptInfo.TotalRecord = 2;
    RptInfo.IsJBZkw = false;
    ZY.TJDeadline = "6";
    PreviewUi ui;
    ui.expectReport(kPendingTransfer);
    PrintStopPaymentPendingTransfer(QDate(2024, 11, 20));
    ASSERT_EQ(ui.reports().size(), 1);
    const QVariantMap v = ui.reports()[0].variables;
    EXPECT_EQ(v.value("isBC").toString(), "补充");
    // A supplementary form leaves the basic account unset rather than blank; the account it does
    // print is the 209 form of the company's 123456789205.
    EXPECT_FALSE(v.contains("sCmpAcco"));
    EXPECT_EQ(v.value("sCmpAcco_BC").toString(), "209123456780");
    // The form is supplementary, yet the month comes from the type 10 unit row, the only one in
    // the database.
    EXPECT_EQ(v.value("sHJDate").toString(), "202402");
    EXPECT_EQ(v.value("sEmpNum").toString(), "2");
    EXPECT_EQ(v.value("BG_Y").toString() + v.value("BG_M").toString(), "202411");
    // Six months from November 2024, counting November, end in April 2025.
    EXPECT_EQ(v.value("ED_Y").toString() + v.value("ED_M").toString(), "202504");
    EXPECT_EQ(v.value("id").toInt(), 0);
    const auto rows = ui.reports()[0].dataSources.value("RMDBDataSet_DZCTJSQB");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("id").toString(), "1");
    // The full-width blank before the name and the plain one after it are both gone.
    EXPECT_EQ(rows[0].value("fEmpName").toString(), "张三");
    EXPECT_EQ(rows[1].value("fEmpAcco").toString(), "209100000002");
    // Each character of the number has its own box, counted from 1. An old number of fifteen
    // digits fills I1 to I15 and leaves the boxes from I16 on empty.
    EXPECT_EQ(rows[0].value("I18").toString(), "X");
    EXPECT_EQ(rows[0].value("I1").toString(), "1");
    EXPECT_EQ(rows[1].value("I15").toString(), "4");
    EXPECT_EQ(rows[1].value("I16").toString(), "");
}

TEST_F(StopPaymentPrints, PendingCloseListsReasonsAndAnEmptyGridGivesAnEmptyList)
{
    // The full-width blank inside the first name and the plain blanks around the first ID number
    // are there to be removed.
    setGrid({"pri_account", "name", "idno", "TJReason"},
            {{"100000001205", "张　三", " 110105194912310021 ", "1"}, {"100000002205", "李四", "110105194912310048", "3"}});
    RptInfo.IsJBZkw = true;
    PreviewUi ui;
    ui.expectReport(kPendingClose);
    PrintStopPaymentPendingClose();
    ASSERT_EQ(ui.reports().size(), 1);
    const QVariantMap v = ui.reports()[0].variables;
    EXPECT_EQ(v.value("sCmpAcco").toString(), "123456789205");
    EXPECT_FALSE(v.contains("sCmpAcco_BC"));
    EXPECT_FALSE(v.contains("isBC"));
    QStringList rows;
    // Here the ID number is one field and not split into boxes, and the reason stays the bare code
    // from the grid.
    for (const QVariantMap& r : ui.reports()[0].dataSources.value("RMDBDataSet_DXHTJSQB"))
        rows << QStringList({r.value("id").toString(), r.value("fEmpName").toString(), r.value("fEmpAcco").toString(),
                             r.value("fIDNO").toString(), r.value("fReason").toString()})
                    .join(u'|');
    EXPECT_EQ(rows, QStringList({"1|张三|100000001205|110105194912310021|1", "2|李四|100000002205|110105194912310048|3"}));

    setGrid({"pri_account", "name", "idno", "TJReason"}, {});
    // The same ui goes on collecting, so the empty print is found at index 1. An empty list is no
    // reason to refuse: one page still appears, with a head count of 0 and none of the earlier
    // rows.
    ui.expectReport(kPendingClose);
    PrintStopPaymentPendingClose();
    ASSERT_EQ(ui.reports().size(), 2);
    EXPECT_TRUE(ui.reports()[1].dataSources.value("RMDBDataSet_DXHTJSQB").isEmpty());
    EXPECT_EQ(ui.reports()[1].variables.value("sEmpNum").toString(), "0");
    EXPECT_EQ(ui.reports()[1].pageCount, 1);
}
