// The remittance slips: the figures prepared from the change rows and the centre's assessment, and what
// the paper and the direct-connect slip put into their templates.

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "OperationsFixture.h"
#include "RemittanceBook.h"
#include "RemittancePrints.h"
#include "StringGrid.h"
#include "ReportFolder.h"
#include "RptPub.h"

namespace {

using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

const QString kPaper = QStringLiteral("岷安市公积金汇缴书.xml");
const QString kDirect = QStringLiteral("岷安市公积金汇缴书_直联.xml");
const QString kAssessment = QStringLiteral("/HJHDHxServlet");
const QDate kDay(2024, 3, 15);

class RemittancePrints : public OperationsTest {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        LoadCodeListsFrom(dm->aqDo);
        SysInfo.RptPath = dir.path() + QStringLiteral("/Reports/");
        zkwtest::FillReportFolder(SysInfo.RptPath);
        SysInfo.CompanyName = QStringLiteral("明湖示例有限公司");
        WebConnInfo.sConnType = QStringLiteral("0");
        HJ.isHJ = true;
        HJ.Bank = QStringLiteral("示例银行");
        HJ.Account = QStringLiteral("6222000011112222");
        HJ.AccountName = QStringLiteral("明湖示例");
        HJ.aNumber = QStringLiteral("C001");
        RptInfo.IsJBZkw = true;
        RptInfo.hjyear = QStringLiteral("2024");
        RptInfo.hjmonth = QStringLiteral("03");
        // The basic account paid up to February, without a payment time: the period starts on 1 March.
        exec("insert into tb07_unit (zhlx, unit_code, last_pay_month, premon_pay_num, premon_pay_amount) "
             "values ('10', '887460931205', '202403', 10, 5000)");
    }
    void TearDown() override
    {
        ClearReport();
        RptInfo.RptGrid = nullptr;
        OperationsTest::TearDown();
    }
    void exec(const char* sql, const zkw::db::Params& params = {}) { dm->Conn.exec(QString::fromUtf8(sql), params); }
    // One change row; flag "-" leaves it NULL.
    void change(const char* zhlx, const char* day, const char* type, const char* yjce, const char* flag)
    {
        exec("insert into RPT_BG (zhlx, workdate, ywlx, yjce, flag) values (?, ?, ?, ?, ?)",
             {zhlx, day, type, yjce, QString::fromUtf8(flag) == QStringLiteral("-") ? QVariant() : QVariant(flag)});
    }
    QString code205(const char* name) { return CodeOfText(CodeList205, QString::fromUtf8(name)); }
};

} // namespace

// Increases are types 1 and 3 within the period, flag "0" never counted, an empty or missing flag counted;
// decreases are the closing, transfer-out and sealing types of list 205; this month's total is the centre's.
TEST_F(RemittancePrints, RemittanceBookCountsThePeriodsChangesAndTakesTheAssessment)
{
    ASSERT_FALSE(code205("职工销户").isEmpty());
    change("10", "20240229", "1", "100", "1");  // before the period
    change("10", "20240301", "1", "200.10", ""); // the first day counts
    change("10", "20240310", "3", "300", "-");
    change("10", "20240311", "1", "999", "0");   // withdrawn
    change("10", "20240315", "3", "0.20", "1");  // the print day counts
    change("10", "20240316", "1", "50", "1");    // after the print date
    change("20", "20240310", "1", "70", "1");    // the other fund
    change("10", "20240312", "2", "80", "1");    // neither increase nor decrease
    change("10", "20240312", code205("职工销户").toUtf8().constData(), "40", "1");
    change("10", "20240313", code205("职工封存").toUtf8().constData(), "60.5", "");
    change("10", "20240313", code205("职工转出").toUtf8().constData(), "1", "0");
    for (const char* transport : {"0", "1"}) {
        SCOPED_TRACE(transport);
        WebConnInfo.sConnType = QString::fromUtf8(transport);
        centre->script(root(kAssessment), QByteArray("0;12;8600.00;202403;V1"));
        zkwtest::ScriptedUi ui;
        ui.expectMessage(zkwtest::kCutNotice, IDOK, MsgIcon::Information).expectReport(kPaper);
        PrintRemittanceSlip(false, kDay);
        EXPECT_EQ(RptHJS.sCmpAcco, QStringLiteral("887460931205"));
        EXPECT_EQ(ZLHBJInfo.sZHLX, QStringLiteral("10"));
        ASSERT_EQ(ui.reports().size(), 1);
        const QVariantMap v = ui.reports()[0].variables;
        const QList<std::pair<const char*, const char*>> expected{
            {"sTitle", "岷安市住房公积金汇缴书"}, {"sYear", "2024"}, {"sMon", "03"},
            {"sCmpName", "明湖示例有限公司"}, {"sCmpAcco", "887460931205"}, {"sPayBank", "示例银行"},
            {"sPayAccount", "6222000011112222"}, {"sPayAccountName", "明湖示例"}, {"sChequeNO", "C001"},
            {"sIsHJ", "1"}, {"sIsBJ", "0"}, {"sLastMonCount", "10"}, {"sLastMonSum", "￥5000.00"},
            {"sMonIncCount", "3"}, {"sMonIncSum", "￥500.30"}, {"sMonDecCount", "2"}, {"sMonDecSum", "￥100.50"},
            {"sThisMonCount", "12"}, {"sThisMonSum", "￥8600.00"}, {"sHJSumInArabic", "8600.00"},
            {"sHJSumInChs", "捌仟陆佰圆整"}};
        for (const auto& [name, value] : expected)
            EXPECT_EQ(v.value(QString::fromUtf8(name)).toString(), QString::fromUtf8(value)) << name;
        EXPECT_EQ(v.value("sDate").toDate(), kDay);
        EXPECT_FALSE(v.contains("sBJCount"));
        EXPECT_EQ(centre->requests().size(), transport == QByteArray("0") ? 1 : 2);
    }
}

// The book and the change list handed in with it count the same changes, by whole days: a change earlier on
// the day of the last payment, and one later on the pay day, belong to the month for both.
TEST_F(RemittancePrints, BookAndChangeListCountTheSameChanges)
{
    exec("update tb07_unit set lastpaytime = '20240301 10:30:00' where zhlx = '10'");
    exec("insert into RPT_BG (operid, zhlx, workdate, ywlx, yjce, flag, isZL, pri_account) values "
         "('1', '10', '20240301 09:00:00', '1', 200, '1', '1', '100000001205'), "
         "('2', '10', '20240305 11:00:00', '3', 300, '1', '1', '100000002205'), "
         "('3', '10', '20240315 16:00:00', ?, 40, '1', '1', '100000003205'), "
         "('4', '10', '20240229 23:00:00', '1', 999, '1', '1', '100000004205'), "
         "('5', '10', '20240316 08:00:00', '1', 999, '1', '1', '100000005205')",
         {code205("职工销户")});
    centre->script(root(kAssessment), QByteArray("0;12;8600.00;202403;V1"));
    zkwtest::ScriptedUi ui;
    ui.expectMessage(zkwtest::kCutNotice, IDOK, MsgIcon::Information).expectReport(kPaper);
    PrintRemittanceSlip(false, kDay);
    ASSERT_EQ(ui.reports().size(), 1);
    const QVariantMap v = ui.reports()[0].variables;
    EXPECT_EQ(v.value("sMonIncCount").toString(), QStringLiteral("2"));
    EXPECT_EQ(v.value("sMonIncSum").toString(), QStringLiteral("￥500.00"));
    EXPECT_EQ(v.value("sMonDecCount").toString(), QStringLiteral("1"));
    EXPECT_EQ(v.value("sMonDecSum").toString(), QStringLiteral("￥40.00"));

    TStringGrid grid;
    ASSERT_TRUE(BuildRemittanceChangeList(true, kDay, &grid));
    EXPECT_EQ(RptInfo.NumKH, 2);
    EXPECT_EQ(RptInfo.TotalKH, 50000);
    EXPECT_EQ(RptInfo.NumZC, 1);
    EXPECT_EQ(RptInfo.TotalZC, 4000);
}

// A refused, busy or closed assessment shows its message; this month's total then prints as zero.
TEST_F(RemittancePrints, FailedAssessmentPrintsAZeroTotal)
{
    const struct {
        const char* reply;
        QString message;
    } cases[] = {
        {"1;本月汇缴尚未核定", QStringLiteral("本月汇缴尚未核定")},
        {"busy", QStringLiteral("系统繁忙，请稍后再试，请避开业务高峰期操作。\n\r（缴存业务办理时间9:00-16:00，非工作时间请勿操作）")},
        {"nonbusinesshours", QStringLiteral("汇缴业务办理时间：工作日9：00~16：00，非工作时间请勿操作。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        centre->script(root(kAssessment), QByteArray(c.reply));
        zkwtest::ScriptedUi ui;
        ui.expectMessage(c.message, IDOK, MsgIcon::Error).expectMessage(zkwtest::kCutNotice).expectReport(kPaper);
        PrintRemittanceSlip(false, kDay);
        ASSERT_EQ(ui.reports().size(), 1);
        const QVariantMap v = ui.reports()[0].variables;
        EXPECT_EQ(v.value("sThisMonSum").toString(), QStringLiteral("￥0.00"));
        EXPECT_EQ(v.value("sThisMonCount").toString(), QString());
        EXPECT_EQ(v.value("sHJSumInArabic").toString(), QStringLiteral("0.00"));
        EXPECT_EQ(v.value("sHJSumInChs").toString(), QStringLiteral("零圆整"));
        EXPECT_EQ(v.value("sLastMonSum").toString(), QStringLiteral("￥5000.00"));
    }
}

// Without an account row of its type (the supplementary fund here) the slip counts the period's increases
// as this month's figures and asks the centre nothing; the supplementary marks are loaded.
TEST_F(RemittancePrints, UnitWithoutAccountRowCountsIncreasesOnly)
{
    RptInfo.IsJBZkw = false;
    change("20", "20240305", "1", "10", "1");
    change("20", "20240306", "3", "20.5", "-");
    change("20", "20240307", code205("职工销户").toUtf8().constData(), "40", "1");
    zkwtest::ScriptedUi ui;
    ui.expectMessage(zkwtest::kCutNotice).expectReport(kPaper);
    PrintRemittanceSlip(false, kDay);
    EXPECT_TRUE(centre->requests().isEmpty());
    EXPECT_EQ(ZLHBJInfo.sZHLX, QStringLiteral("20"));
    ASSERT_EQ(ui.reports().size(), 1);
    const QVariantMap v = ui.reports()[0].variables;
    EXPECT_EQ(v.value("sCmpAcco").toString(), QString());
    EXPECT_EQ(v.value("sThisMonCount").toString(), QStringLiteral("2"));
    EXPECT_EQ(v.value("sThisMonSum").toString(), QStringLiteral("￥30.50"));
    EXPECT_EQ(v.value("sHJSumInChs").toString(), QStringLiteral("叁拾圆伍角"));
    EXPECT_EQ(v.value("sLastMonCount").toString(), QString());
    EXPECT_EQ(v.value("sMonDecSum").toString(), QStringLiteral("￥0.00"));
}

// The supplementary-payment book: its entries of the period, no remittance month; without entries "0".
TEST_F(RemittancePrints, SupplementaryPaymentBookPrintsItsEntriesWithoutAMonth)
{
    HJ.isHJ = false;
    exec("insert into RPT_BJ (zhlx, workdate, bjhe) values ('10', '20240229', 5), ('10', '20240301', 1234.5), "
         "('10', '20240315', 0.5), ('10', '20240320', 7), ('20', '20240310', 9)");
    for (const bool withEntries : {true, false}) {
        SCOPED_TRACE(withEntries);
        if (!withEntries)
            exec("delete from RPT_BJ");
        zkwtest::ScriptedUi ui;
        ui.expectMessage(zkwtest::kCutNotice).expectReport(kPaper);
        PrintRemittanceSlip(false, kDay);
        EXPECT_TRUE(centre->requests().isEmpty());
        ASSERT_EQ(ui.reports().size(), 1);
        const QVariantMap v = ui.reports()[0].variables;
        EXPECT_EQ(v.value("sIsHJ").toString(), QStringLiteral("0"));
        EXPECT_EQ(v.value("sIsBJ").toString(), QStringLiteral("1"));
        EXPECT_EQ(v.value("sBJCount").toString(), withEntries ? QStringLiteral("2") : QStringLiteral("0"));
        EXPECT_EQ(v.value("sHJSumInArabic").toString(), withEntries ? QStringLiteral("1235.00") : QStringLiteral("0.00"));
        EXPECT_EQ(RptHJS.sThisMonSum, withEntries ? QStringLiteral("1235") : QStringLiteral("0"));
        EXPECT_TRUE(v.contains("sYear"));
        EXPECT_EQ(v.value("sYear").toString(), QString());
        EXPECT_EQ(v.value("sMon").toString(), QString());
        EXPECT_FALSE(v.contains("sLastMonSum"));
    }
}

// The edited slip prints the hand-edited figures; the total in figures as it was typed.
TEST_F(RemittancePrints, EditedSlipPrintsTheEditedFigures)
{
    centre->script(root(kAssessment), QByteArray("0;12;8600.00;202403;V1"));
    updateHJS = {"5000", "300", "100", "1234.5", "10", "3", "1", "12"};
    zkwtest::ScriptedUi ui;
    ui.expectMessage(zkwtest::kCutNotice).expectReport(kPaper);
    TStringGrid* const someGrid = reinterpret_cast<TStringGrid*>(&ui); // never read, only cleared
    RptInfo.RptGrid = someGrid;
    PrintRemittanceSlip(true, kDay);
    EXPECT_EQ(RptInfo.RptGrid, nullptr);
    ASSERT_EQ(ui.reports().size(), 1);
    const QVariantMap v = ui.reports()[0].variables;
    EXPECT_EQ(v.value("sHJSumInArabic").toString(), QStringLiteral("1234.5"));
    EXPECT_EQ(v.value("sHJSumInChs").toString(), QStringLiteral("壹仟贰佰叁拾肆圆伍角"));
    EXPECT_EQ(v.value("sThisMonSum").toString(), QStringLiteral("￥1234.50"));
    EXPECT_EQ(v.value("sLastMonSum").toString(), QStringLiteral("￥5000.00"));
    EXPECT_EQ(v.value("sMonIncSum").toString(), QStringLiteral("￥300.00"));
    EXPECT_EQ(v.value("sMonDecSum").toString(), QStringLiteral("￥100.00"));
    EXPECT_EQ(v.value("sThisMonCount").toString(), QStringLiteral("12"));
    EXPECT_EQ(v.value("sMonDecCount").toString(), QStringLiteral("1"));
}

// The direct slip prints RptHJS as the remittance form left it, the figures as digits only.
TEST_F(RemittancePrints, DirectSlipPrintsTheFormsFiguresDigitsOnly)
{
    const struct {
        bool isHJ;
        const char* sum;
        const char* digits;
        const char* words;
    } cases[] = {{true, "1234.5", "123450", "壹仟贰佰叁拾肆圆伍角"}, {false, "", "000", "零圆整"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sum);
        HJ.isHJ = c.isHJ;
        RptHJS = {};
        RptHJS.sTitle = QStringLiteral("岷安市住房公积金汇缴书");
        RptHJS.sCmpAcco = QStringLiteral("887460931205");
        RptHJS.sThisMonSum = QString::fromUtf8(c.sum);
        RptHJS.sThisMonCount = QStringLiteral("12");
        RptHJS.sBJCount = QStringLiteral("4");
        zkwtest::ScriptedUi ui;
        ui.expectMessage(zkwtest::kCutNotice).expectReport(kDirect);
        PrintRemittanceSlipDirect(kDay);
        EXPECT_TRUE(centre->requests().isEmpty());
        ASSERT_EQ(ui.reports().size(), 1);
        const QVariantMap v = ui.reports()[0].variables;
        EXPECT_EQ(v.value("sHJSumInArabic").toString(), QString::fromUtf8(c.digits));
        EXPECT_EQ(v.value("sHJSumInChs").toString(), QString::fromUtf8(c.words));
        EXPECT_FALSE(v.contains("sPayAccountName"));
        EXPECT_EQ(v.value("sYear").toString(), c.isHJ ? QStringLiteral("2024") : QString());
        EXPECT_EQ(v.contains("sThisMonCount"), c.isHJ);
        EXPECT_EQ(v.contains("sBJCount"), !c.isHJ);
    }
}

// A missing supplementary mark stops the supplementary slips with its message and no preview; a missing
// template names the folder and the file, and the next slip prints.
TEST_F(RemittancePrints, MissingMarkOrTemplateStopsThatSlipOnly)
{
    RptInfo.IsJBZkw = false;
    ASSERT_TRUE(QFile::remove(SysInfo.RptPath + QStringLiteral("补.bmp")));
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(zkwtest::PictureMessage(QStringLiteral("补.bmp")), IDOK, MsgIcon::Error);
        PrintRemittanceSlipDirect(kDay);
        ui.expectMessage(zkwtest::PictureMessage(QStringLiteral("补.bmp")), IDOK, MsgIcon::Error);
        PrintRemittanceSlip(false, kDay);
        EXPECT_TRUE(ui.reports().isEmpty());
    }
    RptInfo.IsJBZkw = true;
    ASSERT_TRUE(QFile::remove(SysInfo.RptPath + kDirect));
    centre->script(root(kAssessment), QByteArray("0;12;8600.00;202403;V1"));
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("请确认\"%1\"下是否存在报表模板文件\"%2\"!").arg(SysInfo.RptPath, kDirect), IDOK,
                     MsgIcon::Error)
        .expectMessage(zkwtest::kCutNotice)
        .expectReport(kPaper);
    PrintRemittanceSlipDirect(kDay);
    PrintRemittanceSlip(false, kDay);
    EXPECT_EQ(ui.reports().size(), 1);
}
