// The registrations and the statistics written through the PDF painter: pdftotext gives back the title
// and the names, and pdftoppm leaves the pages in the build's test-output/unit_registration_prints/.

#include "DeptStatsPrints.h"
#include "PrintsFixture.h"
#include "RegistrationPrints.h"
#include "ReportPainter.h"
#include "StatsFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zkwtest;

namespace {

class UnitRegistrationPdf : public PrintsFixture {
protected:
    QString printToPdf(const QString& name, const std::function<void()>& print)
    {
        PreviewUi ui;
        ui.expectReport(QString());
        print();
        EXPECT_EQ(ui.docs.size(), 1) << name.toStdString();
        if (ui.docs.isEmpty())
            return {};
        const QString pdf = dir.file(name + ".pdf");
        QString error;
        EXPECT_TRUE(zkw::report::writePdf(ui.docs[0], pdf, &error)) << error.toStdString();
        const QString out = buildDir() + "/test-output/unit_registration_prints";
        QDir().mkpath(out);
        runProgram("pdftoppm", {"-r", "60", "-gray", "-png", pdf, out + "/" + name});
        return runProgram("pdftotext", {"-layout", pdf, "-"});
    }

    static void expectTexts(const QString& text, const QStringList& expected)
    {
        for (const QString& e : expected)
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
    }
};

} // namespace

TEST_F(UnitRegistrationPdf, Registrations)
{
    ZHBG = {"岷安市测试有限公司", "123456789205", "MA1234567", "工行文一支行", "建行文二支行", "310012",
            "岷安市文一路1号", "MA7654321", "刘经办", "0571-88886666"};
    expectTexts(printToPdf("branchchange", PrintBranchChangeRegistration),
                {"岷安市实行住房公积金单位缴存支行变更登记表", "岷安市测试有限公司", "工行文一支行", "建行文二支行", "刘经办"});
    XH = {"岷安市测试有限公司", "123456789205", "岷安市文一路1号", "209123456780", "MA1234567", "2024-06-30", "刘经办",
          "0571-88886666", "310012", "单位注销"};
    expectTexts(printToPdf("closing", PrintAccountClosingRegistration),
                {"岷安市住房公积金缴存户销户登记表", "岷安市测试有限公司", "209123456780", "单位注销", "2024-06-30"});
    XH = {};
    expectTexts(printToPdf("closing-empty", PrintAccountClosingRegistration), {"岷安市住房公积金缴存户销户登记表", "销户原因"});
}

TEST_F(UnitRegistrationPdf, Statistics)
{
    DeptStatsSources sources;
    RptInfo.Date = "202406";
    RptInfo.IsJBZkw = true;
    expectTexts(printToPdf("remittance", PrintDeptMonthlyRemittanceStats),
                {"部门月度基本公积金汇缴统计(2024.06)", "财务部", "张三", "1200.50", "2100.00"});
    RptInfo.IsJBZkw = false;
    expectTexts(printToPdf("supplementary", PrintDeptMonthlySupplementaryStats),
                {"部门月度补充公积金补缴统计(2024.06)", "工程部", "李四", "800.00"});
    expectTexts(printToPdf("withdrawal", PrintDeptMonthlyWithdrawalStats),
                {"部门月度补充公积金支取统计(2024.06)", "王五", "99.50", "支取金额"});
}
