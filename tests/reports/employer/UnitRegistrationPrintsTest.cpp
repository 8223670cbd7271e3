// The branch change and account closing registrations and the department statistics as their previews
// would show them.

#include "DeptStatsPrints.h"
#include "PrintsFixture.h"
#include "RegistrationPrints.h"
#include "StatsFixture.h"

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

const QString kBranchChange = QStringLiteral("岷安市实行住房公积金单位缴存支行变更登记表.xml");
const QString kAccountClosing = QStringLiteral("岷安市住房公积金缴存户销户登记表.xml");

class UnitRegistrationPrints : public PrintsFixture {};

// The value boxes of a registration: each is framed all round and holds only its text.
void expectBoxes(const zkw::report::Page& page, const QMap<QString, QString>& boxes)
{
    // A failed ASSERT in this helper ends the helper alone: the remaining boxes go unchecked, but
    // the calling test runs on. Text is trimmed before comparing, so padding in a box is ignored.
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
        const zkw::report::DrawItem* item = page.find(it.key());
        ASSERT_NE(item, nullptr) << it.key().toStdString();
        EXPECT_EQ(item->style.frame, zkw::report::FrameAll) << it.key().toStdString();
        EXPECT_EQ(item->text.trimmed(), it.value()) << it.key().toStdString();
    }
}

} // namespace

TEST_F(UnitRegistrationPrints, BranchChangeFillsEachBoxFromTheRecordAndLeavesEmptyOnesEmpty)
{
    // The keys are the names of the boxes on the page, which lack the leading "s" of the report
    // variables. This part relies on ZHBG still being blank, so it has to come before the
    // assignment below.
    const QMap<QString, QString> empty = {{"CmpName", ""}, {"CmpAcco", ""}, {"OrgCode", ""}, {"FormerPayBank", ""},
                                          {"NewPayBank", ""}, {"Addr", ""}, {"ZipCode", ""}, {"Dept", ""},
                                          {"LinkMan", ""}, {"LinkTel", ""}};
    {
        // The inner scope ends this PreviewUi before the second one is created, so the reports
        // counted later belong to the filled print alone.
        PreviewUi ui;
        ui.expectReport(kBranchChange);
        PrintBranchChangeRegistration();
        ASSERT_EQ(ui.docs.size(), 1);
        ASSERT_EQ(ui.docs[0].pages.size(), 1);
        expectBoxes(ui.docs[0].pages[0], empty);
    }
    ZHBG = {"岷安市测试有限公司", "123456789205", "MA1234567", "工行文一支行", "建行文二支行", "310012",
            "岷安市文一路1号", "MA7654321", "刘经办", "0571-88886666"};
    PreviewUi ui;
    ui.expectReport(kBranchChange);
    PrintBranchChangeRegistration();
    ASSERT_EQ(ui.reports().size(), 1);
    const QVariantMap v = ui.reports()[0].variables;
    // Here the variables handed to the report are compared, ten in number; the boxes checked after
    // them prove that the template really puts such values on paper. A value can be right in the
    // first check and still be missing from the page.
    const QMap<QString, QString> expected = {
        {"sCmpName", "岷安市测试有限公司"}, {"sCmpAcco", "123456789205"}, {"sOrgCode", "MA1234567"},
        {"sFormerPayBank", "工行文一支行"}, {"sNewPayBank", "建行文二支行"}, {"sZipCode", "310012"},
        {"sAddr", "岷安市文一路1号"}, {"sDept", "MA7654321"}, {"sLinkMan", "刘经办"}, {"sLinkTel", "0571-88886666"}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(v.value(it.key()).toString(), it.value()) << it.key().toStdString();
    expectBoxes(ui.docs[0].pages[0], {{"CmpName", "岷安市测试有限公司"}, {"ZipCode", "310012"}, {"Dept", "MA7654321"},
                                      {"NewPayBank", "建行文二支行"}, {"LinkTel", "0571-88886666"}});
    // After the preview the shared report object must hold no template, since the other print
    // routines use the same object.
    EXPECT_FALSE(RMReport1().isLoaded());
}

TEST_F(UnitRegistrationPrints, AccountClosingFillsEachBoxFromTheRecordAndLeavesEmptyOnesEmpty)
{
    // Five fields are set and the others stay blank, so one print covers both sides: the boxes of
    // the set fields show their text, and the five remaining ones must be framed but empty.
    XH.Company = "岷安市测试有限公司";
    XH.Account = "123456789205";
    XH.Szqx = "209123456780";
    XH.Dwcxr = "2024-06-30";
    XH.XHYY = "单位注销";
    PreviewUi ui;
    ui.expectReport(kAccountClosing);
    PrintAccountClosingRegistration();
    ASSERT_EQ(ui.reports().size(), 1);
    const QVariantMap v = ui.reports()[0].variables;
    EXPECT_EQ(v.value("sCmpName").toString(), "岷安市测试有限公司");
    EXPECT_EQ(v.value("sCmpAcco").toString(), "123456789205");
    EXPECT_EQ(v.value("sDistrict").toString(), "209123456780");
    EXPECT_EQ(v.value("sWithdrawDay").toString(), "2024-06-30");
    EXPECT_EQ(v.value("sReason").toString(), "单位注销");
    expectBoxes(ui.docs[0].pages[0], {{"CmpName", "岷安市测试有限公司"}, {"CmpAcco", "123456789205"},
                                      {"District", "209123456780"}, {"WithdrawDay", "2024-06-30"},
                                      {"Reason", "单位注销"}, {"Addr", ""}, {"OrgCode", ""}, {"LinkMan", ""},
                                      {"CmpTel", ""}, {"ZipCode", ""}});
}

TEST_F(UnitRegistrationPrints, MissingTemplateIsNamedAndNothingShows)
{
    // The file is deleted before the print, and the same folder and file name must then appear in
    // the error message.
    ASSERT_TRUE(QFile::remove(SysInfo.RptPath + kAccountClosing));
    PreviewUi ui;
    ui.expectMessage(QStringLiteral("请确认\"%1\"下是否存在报表模板文件\"%2\"!").arg(SysInfo.RptPath, kAccountClosing), IDOK,
                     MsgIcon::Error);
    PrintAccountClosingRegistration();
    EXPECT_TRUE(ui.reports().isEmpty());
    // A second print on the same PreviewUi shows that the failure leaves nothing behind that would
    // block the next registration.
    ui.expectReport(kBranchChange);
    PrintBranchChangeRegistration();
    EXPECT_EQ(ui.reports().size(), 1);
}

// The title is built from its arguments alone, so this test needs no fixture: "202406" becomes
// "2024.06" in the brackets, and the flag chooses between the basic and the supplementary fund.
TEST(DeptMonthlyStatsTitle, KindFundAndMonth)
{
    EXPECT_EQ(DeptMonthlyStatsTitle("汇缴", true, "202406"), QStringLiteral("部门月度基本公积金汇缴统计(2024.06)"));
    EXPECT_EQ(DeptMonthlyStatsTitle("支取", false, "202412"), QStringLiteral("部门月度补充公积金支取统计(2024.12)"));
}

TEST_F(UnitRegistrationPrints, StatisticsTitleTheirKindFundAndMonthAndGroupTheCallersRowsByDepartment)
{
    // Three routines times two funds give six cases. The routine decides the template and the kind
    // named in the title, while the flag changes the fund named there and not the file.
    struct Case {
        void (*print)();
        const char* file;
        bool basic;
        const char* title;
    } cases[] = {
        {PrintDeptMonthlyRemittanceStats, "部门月度汇缴统计表.xml", true, "部门月度基本公积金汇缴统计(2024.06)"},
        {PrintDeptMonthlyRemittanceStats, "部门月度汇缴统计表.xml", false, "部门月度补充公积金汇缴统计(2024.06)"},
        {PrintDeptMonthlySupplementaryStats, "部门月度补缴统计表.xml", true, "部门月度基本公积金补缴统计(2024.06)"},
        {PrintDeptMonthlySupplementaryStats, "部门月度补缴统计表.xml", false, "部门月度补充公积金补缴统计(2024.06)"},
        {PrintDeptMonthlyWithdrawalStats, "部门月度支取统计表.xml", true, "部门月度基本公积金支取统计(2024.06)"},
        {PrintDeptMonthlyWithdrawalStats, "部门月度支取统计表.xml", false, "部门月度补充公积金支取统计(2024.06)"},
    };
    // Created once before the loop, so the six prints share the same registered sources. A routine
    // that removed or emptied them would make the next case fail.
    DeptStatsSources sources;
    RptInfo.Date = "202406";
    for (const Case& c : cases) {
        RptInfo.IsJBZkw = c.basic;
        PreviewUi ui;
        ui.expectReport(QString::fromUtf8(c.file));
        c.print();
        ASSERT_EQ(ui.reports().size(), 1) << c.title;
        EXPECT_EQ(ui.reports()[0].variables.value("sTitle").toString(), QString::fromUtf8(c.title));
        // The data source still delivers four rows, including the one of department 009. That row
        // is dropped when the page is laid out, not when the data is read.
        EXPECT_EQ(ui.reports()[0].dataSources.value("RMDBDataSet_HJ").size(), 4);
        ASSERT_EQ(ui.docs.size(), 1);
        const QStringList texts = ui.docs[0].pages[0].texts();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.title)));
        // Each department once, its own rows under it; the row of an unlisted department is left out.
        const QStringList subtotals = [&] {
            // The department lines are collected first and the sums after them, so the expected
            // list below holds three names with counts followed by three amounts in the same
            // department order.
            QStringList s;
            for (const auto* item : ui.docs[0].pages[0].findAll("subtotal"))
                s << item->text.trimmed();
            for (const auto* item : ui.docs[0].pages[0].findAll("subsum"))
                s << item->text.trimmed();
            return s;
        }();
        // Department 001 has 1200.50 + 99.50 = 1300.00 from two rows, 002 has 800.00 from one, and
        // 003 has no rows yet still prints a subtotal with 0 and 0.00.
        EXPECT_EQ(subtotals, (QStringList{"财务部　小计：2笔", "工程部　小计：1笔", "后勤部　小计：0笔", "1300.00", "800.00",
                                          "0.00"}))
            << c.title;
        // The grand total is 1300.00 + 800.00 + 0.00. If the row of the unlisted department were
        // counted, it would be 2107.00.
        EXPECT_EQ(ui.docs[0].pages[0].find("totalsum")->text.trimmed(), "2100.00");
        EXPECT_FALSE(texts.join('|').contains("赵六"));
        EXPECT_FALSE(RMReport1().isLoaded());
    }
    // The sources stay the caller's to remove.
    EXPECT_NE(RMReport1().dataSource("RMDBDataSet_mast"), nullptr);
}
