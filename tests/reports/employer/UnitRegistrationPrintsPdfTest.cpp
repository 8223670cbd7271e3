// The registrations and the statistics written through the PDF painter: pdftotext gives back the title
// and the names, and pdftoppm leaves the pages in the build's test-output/unit_registration_prints/.

#include "DeptStatsPrints.h"
#include "PdfFixture.h"
#include "RegistrationPrints.h"
#include "StatsFixture.h"

using namespace zkwtest;

namespace {

class UnitRegistrationPdf : public PdfFixture {
protected:
    UnitRegistrationPdf() : PdfFixture("unit_registration_prints") {}
};

} // namespace

TEST_F(UnitRegistrationPdf, Registrations)
{
    // The values are positional: in this record the postcode comes before the address, while in XH
    // below the address is third and the postcode ninth.
    ZHBG = {"岷安市测试有限公司", "123456789205", "MA1234567", "工行文一支行", "建行文二支行", "310012",
            "岷安市文一路1号", "MA7654321", "刘经办", "0571-88886666"};
    expectTexts(printToPdf("branchchange", PrintBranchChangeRegistration, 1),
                {"岷安市实行住房公积金单位缴存支行变更登记表", "岷安市测试有限公司", "工行文一支行", "建行文二支行", "刘经办"});
    XH = {"岷安市测试有限公司", "123456789205", "岷安市文一路1号", "209123456780", "MA1234567", "2024-06-30", "刘经办",
          "0571-88886666", "310012", "单位注销"};
    expectTexts(printToPdf("closing", PrintAccountClosingRegistration, 1),
                {"岷安市住房公积金缴存户销户登记表", "岷安市测试有限公司", "209123456780", "单位注销", "2024-06-30"});
    // XH keeps the values of the previous print until it is reset; the empty form must still carry
    // its title and its fixed label.
    XH = {};
    expectTexts(printToPdf("closing-empty", PrintAccountClosingRegistration, 1), {"岷安市住房公积金缴存户销户登记表", "销户原因"});
}

TEST_F(UnitRegistrationPdf, Statistics)
{
    // One set of rows feeds the three statistics, so their figures agree whatever the kind of
    // payment. The sources must stay registered until the last print, which the scope of this
    // object ensures.
    DeptStatsSources sources;
    RptInfo.Date = "202406";
    RptInfo.IsJBZkw = true;
    // 2100.00 is 1200.50 + 800.00 + 99.50; the 7 of the department that is not listed stays out.
    expectTexts(printToPdf("remittance", PrintDeptMonthlyRemittanceStats, 1),
                {"部门月度基本公积金汇缴统计(2024.06)", "财务部", "张三", "1200.50", "2100.00"});
    // The flag also holds for the withdrawal print below, whose title therefore names the
    // supplementary fund too.
    RptInfo.IsJBZkw = false;
    expectTexts(printToPdf("supplementary", PrintDeptMonthlySupplementaryStats, 1),
                {"部门月度补充公积金补缴统计(2024.06)", "工程部", "李四", "800.00"});
    expectTexts(printToPdf("withdrawal", PrintDeptMonthlyWithdrawalStats, 1),
                {"部门月度补充公积金支取统计(2024.06)", "王五", "99.50", "支取金额"});
}
