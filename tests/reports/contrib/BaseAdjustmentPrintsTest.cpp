// The base-adjustment list, the schedule to the remittance slip and the credit declaration as their
// previews would show them.

#include "BaseAdjustmentPrints.h"
#include "Clock.h"
#include "CodeLists.h"
#include "PrintsFixture.h"

#include <gtest/gtest.h>

using namespace zkwtest;

namespace {

// Template names a preview is expected to open; the first two belong to the same list, one for
// each fund.
const QString kBasicList = QStringLiteral("年度基数调整清册.xml");
const QString kSuppList = QStringLiteral("年度基数调整清册_补.xml");
const QString kSchedule = QStringLiteral("岷安市公积金汇缴书附表.xml");
const QString kDeclaration = QStringLiteral("岷安市住房公积金诚信缴交企业申报表.xml");
const QString kNoRecord = QStringLiteral("没有记录！");

// Sample data for one unit with two funds: zhlx '10' is the basic fund and '20' the supplementary
// one, chosen in the tests by RptInfo.IsJBZkw.
class BaseAdjustmentPrints : public PrintsFixture {
protected:
    void SetUp() override
    {
        // Overriding replaces the base SetUp, so it has to be called here, before the first exec.
        PrintsFixture::SetUp();
        // The '20' row goes in first on purpose of order: reading rows as inserted would give the
        // declaration a total of 30 instead of 40.
        exec("insert into tb07_unit (zhlx, unit_code, premon_pay_num, premon_pay_amount, Total_worker_num) values "
             "('20', '209123456780', 3, 360, 30), ('10', '123456789205', 12, 8600.5, 40)");
        exec("insert into SysParam (ParamID, ValueInt) values ('JBZKW', 12), ('BCZKW', 8)");
        // The only unit row carries the basic account, so the supplementary prints take the unit's
        // name and address from it too.
        exec("insert into tb06_unit_basic (unit_code, unit_name, Address, Telephone, post_code, Connector, "
             "unit_atr_code4) values ('123456789205', '岷安市测试有限公司', '文一路1号', '88886666', '310000', '刘经办', '060')");
        // 李四 is inserted before 张三 although his account is higher, so the list has to sort. 王五 has
        // state '020' and is left off the list, but his 410 still counts in the schedule's sum.
        // Only one person has a ratio of his own, 3.
        exec("insert into tb02_private_tmp (zhlx, pri_account, name, id_card_num, hj_state, month_pay, gz, jcjs, "
             "jcbl2) values "
             "('10', '100000002205', '李四', '110105198001010035', '010', 500, 4166.67, 520, null), "
             "('10', '100000001205', '张三', '11010519491231002X', '010', 480.5, 4000, 500, null), "
             "('10', '100000003205', '王五', '110105198001010051', '020', 400, 3000, 410, null), "
             "('20', '209100000018', '张三', '11010519491231002X', '010', 100, 4000, 120, 3), "
             "('20', '209100000026', '李四', '110105198001010035', '010', 80, 4166.67, 90, null)");
    }
    // Holds today at 5 July 2024 for the whole test, as a member of the fixture; the single-digit
    // month and day show whether zeros are padded.
    ScopedClock clock{QDate(2024, 7, 5)};
};

// A field missing from the row reads as an empty string, the same as a null one.
QString cell(const QVariantMap& row, const char* name) { return row.value(QString::fromLatin1(name)).toString(); }

} // namespace

// Normal-state staff of the fund in account order; the basic list the first nine characters, the
// supplementary one the nine after "209" and the person's own ratio; the header before and after.
TEST_F(BaseAdjustmentPrints, ListShowsTheFundsAdjustedStaff)
{
    // The updated contact data sits in its own table and fills the names ending in _U, while those
    // ending in _B come from tb06_unit_basic.
    exec("insert into tb06_unit_basic_tmp (Address, Telephone, post_code) values ('文二路2号', '88887777', '310012')");
    for (const bool basic : {true, false}) {
        SCOPED_TRACE(basic);
        RptInfo.IsJBZkw = basic;
        // A new PreviewUi each round starts with no recorded reports, so the size check below
        // counts this print alone.
        PreviewUi ui;
        ui.expectReport(basic ? kBasicList : kSuppList);
        PrintBaseAdjustmentList();
        ASSERT_EQ(ui.reports().size(), 1);
        const QList<QVariantMap> rows = ui.reports()[0].dataSources.value("RMDBDataSet_JSTZQC");
        ASSERT_EQ(rows.size(), 2);
        const QVariantMap& first = rows[0];
        EXPECT_EQ(cell(first, "fOid"), "1");
        EXPECT_EQ(cell(rows[1], "fOid"), "2");
        // 100000001205 is cut to 100000001, and 209100000018 loses its leading 209 to give
        // 100000018.
        EXPECT_EQ(cell(first, "fpri_Acco"), basic ? "100000001" : "100000018");
        EXPECT_EQ(cell(first, "fName"), "张三");
        EXPECT_EQ(cell(first, "fIDNo"), "11010519491231002X");
        // A null ratio prints as nothing at all, without a lone percent sign.
        EXPECT_EQ(cell(first, "fblwt"), basic ? "" : "3%");
        EXPECT_EQ(cell(rows[1], "fblwt"), "");
        // Amounts in the rows get two decimals, 480.5 as 480.50, whereas the header's sum below
        // keeps its plain form, 8600.5.
        EXPECT_EQ(cell(first, "fyjce_o"), basic ? "480.50" : "100.00");
        EXPECT_EQ(cell(first, "fAveSalary"), "4000.00");
        EXPECT_EQ(cell(first, "fyjce_n"), basic ? "500.00" : "120.00");
        EXPECT_EQ(cell(rows[1], "fAveSalary"), "4166.67");
        EXPECT_EQ(cell(first, "fyjce_os"), "");
        const QVariantMap v = ui.reports()[0].variables;
        // Account, head count and sum come from the fund's own tb07_unit row, and sBL from JBZKW
        // or BCZKW in SysParam.
        const QList<std::pair<const char*, const char*>> expected{
            {"sCmpAcco", basic ? "123456789205" : "209123456780"}, {"sCmpName", "岷安市测试有限公司"},
            {"sNum", basic ? "12" : "3"}, {"sSum", basic ? "8600.5" : "360"}, {"sBL", basic ? "12" : "8"},
            {"sAddr_B", "文一路1号"}, {"sTel_B", "88886666"}, {"sZip_B", "310000"},
            {"sAddr_U", "文二路2号"}, {"sTel_U", "88887777"}, {"sZip_U", "310012"}};
        for (const auto& [name, value] : expected)
            EXPECT_EQ(v.value(name).toString(), QString::fromUtf8(value)) << name;
        EXPECT_EQ(v.value("sDate").toDate(), QDate(2024, 7, 5));
        // The header stays in the global RptJSTZQC after the print, so the next fund has to
        // overwrite it.
        EXPECT_EQ(RptJSTZQC.sDWZH, basic ? "123456789205" : "209123456780");
    }
}

// Without the adjustment's unit data the "after" values print empty; without a unit row or ratio the
// header's figures are empty.
TEST_F(BaseAdjustmentPrints, HeaderWithoutUpdatedUnitDataLeavesItEmpty)
{
    exec("delete from tb07_unit");
    exec("delete from SysParam where ParamID = 'JBZKW'");
    RptInfo.IsJBZkw = true;
    // A value left from an earlier print: filling the header must clear it even though
    // tb06_unit_basic_tmp has no row to replace it with.
    RptJSTZQC.sAddr_U = "留下的";
    FillBaseAdjustmentListHeader();
    EXPECT_EQ(RptJSTZQC.sAddr_B, "文一路1号");
    EXPECT_EQ(RptJSTZQC.sAddr_U, "");
    EXPECT_EQ(RptJSTZQC.sTel_U, "");
    EXPECT_EQ(RptJSTZQC.sZip_U, "");
    EXPECT_EQ(RptJSTZQC.sNum, "");
    EXPECT_EQ(RptJSTZQC.sBL, "");
}

// No staff of the fund in the normal state: nothing is shown and nothing said.
TEST_F(BaseAdjustmentPrints, ListWithoutNormalStaffShowsNothing)
{
    // The basic fund keeps its staff in the normal state, so the list also has to stay empty when
    // only the other fund has people to show.
    exec("update tb02_private_tmp set hj_state = '020' where zhlx = '20'");
    RptInfo.IsJBZkw = false;
    PreviewUi ui;
    PrintBaseAdjustmentList();
    EXPECT_TRUE(ui.reports().isEmpty());
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_FALSE(RMReport1().isLoaded());
}

// Today's date in three parts, the unit's figures of the fund and the sum after the adjustment.
TEST_F(BaseAdjustmentPrints, ScheduleSumsTheMonthlyDepositsAfterTheAdjustment)
{
    const struct {
        bool basic;
        const char* account;
        const char* num;
        // All staff of the fund count here, whatever their state: 520 + 500 + 410 = 1430 for the
        // basic fund and 120 + 90 = 210 for the supplementary one.
        const char* after;
    } cases[] = {{true, "123456789205", "12", "1430"}, {false, "209123456780", "3", "210"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basic);
        RptInfo.IsJBZkw = c.basic;
        PreviewUi ui;
        ui.expectMessage(kCutNotice).expectReport(kSchedule);
        PrintRemittanceSlipSchedule();
        ASSERT_EQ(ui.reports().size(), 1);
        const QVariantMap v = ui.reports()[0].variables;
        EXPECT_EQ(v.value("sYear").toString(), "2024");
        EXPECT_EQ(v.value("sMon").toString(), "07");
        EXPECT_EQ(v.value("sDay").toString(), "05");
        EXPECT_EQ(v.value("unit_name").toString(), "岷安市测试有限公司");
        EXPECT_EQ(v.value("unit_account").toString(), QString::fromUtf8(c.account));
        EXPECT_EQ(v.value("6num").toString(), QString::fromUtf8(c.num));
        EXPECT_EQ(v.value("6amount_afterJSTZ").toString(), QString::fromUtf8(c.after));
    }
    // An SQL sum over no rows is null, but the schedule has to print 0. The fund is still the
    // supplementary one from the last round.
    exec("delete from tb02_private_tmp");
    PreviewUi ui;
    ui.expectMessage(kCutNotice).expectReport(kSchedule);
    PrintRemittanceSlipSchedule();
    ASSERT_EQ(ui.reports().size(), 1);
    EXPECT_EQ(ui.reports()[0].variables.value("6amount_afterJSTZ").toString(), "0");
}

// The declaration stops at its first empty table; "none" and "0" print empty boxes.
TEST_F(BaseAdjustmentPrints, DeclarationStopsAtItsFirstEmptyTable)
{
    // The code lists must be loaded first: the unit's type is stored as '060' and printed as its
    // name.
    LoadCodeListsFrom(dm->aqDo);
    for (const auto& [gonghui, pqnum] : {std::pair{"none", "0"}, std::pair{"测试工会", "5"}}) {
        // Leaves a single row each round, so the second round cannot pick up the first one's
        // values.
        exec("delete from EX_info");
        exec("insert into EX_info (gonghui, mobile, manager, pqnum) values (?, '13800000000', '王经理', ?)",
             {gonghui, pqnum});
        PreviewUi ui;
        ui.expectMessage(kCutNotice).expectReport(kDeclaration);
        // Set again in each round, because the print resets the pointer to null, as checked right
        // after it.
        RptInfo.RptGrid = &grid_;
        PrintCreditDepositDeclaration();
        EXPECT_EQ(RptInfo.RptGrid, nullptr);
        ASSERT_EQ(ui.reports().size(), 1);
        const QVariantMap v = ui.reports()[0].variables;
        // Made a QString so that the texts are compared; == on two char pointers would compare
        // addresses.
        const bool none = QString(gonghui) == "none";
        EXPECT_EQ(v.value("sgonghui").toString(), none ? "" : "测试工会");
        EXPECT_EQ(v.value("spqnum").toString(), none ? "" : "5");
        EXPECT_EQ(v.value("sTotalNum").toString(), "40"); // the basic row comes first
        EXPECT_EQ(v.value("sqy").toString(), "城镇私营企业");
        EXPECT_EQ(v.value("sName").toString(), "岷安市测试有限公司");
        EXPECT_EQ(v.value("sAcc").toString(), "123456789205");
        EXPECT_EQ(v.value("smanager").toString(), "王经理");
        EXPECT_EQ(v.value("smobile").toString(), "13800000000");
        EXPECT_EQ(v.value("sTel").toString(), "88886666");
        EXPECT_EQ(v.value("sPostCode").toString(), "310000");
        EXPECT_EQ(v.value("sConnector").toString(), "刘经办");
        EXPECT_EQ(v.value("sAddress").toString(), "文一路1号");
    }
    // The deletions add up: the later rounds run with two and then three empty tables and still
    // expect one message, since the print ends at the first table without a row.
    for (const char* table : {"EX_info", "tb06_unit_basic", "tb07_unit"}) {
        SCOPED_TRACE(table);
        exec(QString("delete from %1").arg(table));
        PreviewUi ui;
        ui.expectMessage(kNoRecord, zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
        PrintCreditDepositDeclaration();
        EXPECT_TRUE(ui.reports().isEmpty());
        EXPECT_FALSE(RMReport1().isLoaded());
    }
}
