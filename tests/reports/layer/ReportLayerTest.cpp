/*
 * Runs print routines on the shared RMReport1 report and checks what reaches the preview and what
 * is left of the report afterwards. PrintSampleNotice follows the full path: template, guard, data
 * source, pictures, values, table rows, cut-line notice, preview. A scripted user interface
 * answers the messages and the preview, so it has to exist before a routine runs. SysInfo, DM and
 * the report are global; the fixture therefore gives every test a new application folder and data
 * module and clears the report at the end.
 */
#include "RptPub.h"

#include "DataModule.h"
#include "Records.h"
#include "Report.h"
#include "ScriptedUi.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

using zkw::ui::MsgIcon;

namespace {

const QString kTemplate = QStringLiteral("测试通知书.xml");

// Records, besides what ScriptedUi records, the print settings and the pages the preview would show.
class PreviewUi : public zkwtest::ScriptedUi {
public:
    // Reads the report during the preview, because the copy count is back at 1 and the report is
    // cleared once the print routine has returned. The base call then records the preview and
    // gives the scripted answer.
    bool previewReport(zkw::ui::ReportPreview& report) override
    {
        copies = RMReport1().defaultCopies();
        color = RMReport1().colorPrinting();
        doc = RMReport1().layout();
        return ScriptedUi::previewReport(report);
    }
    int copies = 0;
    bool color = true;
    zkw::report::Document doc;
};

class ReportLayer : public ::testing::Test {
protected:
    // AppPath is set before the data module is built, and RptPath is read only after both steps. A
    // failed ASSERT here ends the set-up, and the test body is then not run.
    void SetUp() override
    {
        ResetGlobalRecords();
        SysInfo.AppPath = app_.path() + QLatin1Char('/');
        dm_ = std::make_unique<TDM>();
        DM = dm_.get();
        ASSERT_TRUE(QDir().mkpath(SysInfo.RptPath));
        ASSERT_TRUE(QFile::copy(zkwtest::fixture("reports/layer/data/" + kTemplate), SysInfo.RptPath + kTemplate));
        QImage picture(40, 4, QImage::Format_RGB32);
        picture.fill(Qt::black);
        ASSERT_TRUE(picture.save(SysInfo.RptPath + "cut.bmp", "BMP"));
        ASSERT_TRUE(picture.save(SysInfo.RptPath + "seal.bmp", "BMP"));
    }
    // DM is nulled because dm_ outlives this call and is destroyed with the fixture; the global
    // pointer would otherwise be left pointing at a freed module.
    void TearDown() override
    {
        ClearReport();
        DM = nullptr;
    }

    QString pictureMessage(const QString& file) const
    {
        return QString("请确认\"%1\"下是否存在图片文件\"%2\"!").arg(SysInfo.RptPath, file);
    }

    // Declared before dm_: members are destroyed in reverse order, so the data module goes before
    // its folder.
    zkwtest::TempDir app_;
    std::unique_ptr<TDM> dm_;
};

// A print routine as the report layer's routines are written: two notices of the transfer table.
void PrintSampleNotice()
{
    // The guard comes after this check. A failed load leaves the previous report untouched, and a
    // guard made earlier would clear it on return.
    if (!LoadReportTemplate(kTemplate))
        return;
    ReportGuard guard;
    SetReportDataSource("RMDBDataSet_ZYTZ");
    // This picture is required: the early return lets the guard clear the report, and neither the
    // notice nor the preview is reached. The result for Picture2 below is ignored, so printing
    // goes on without it.
    if (!LoadReportPicture("Picture3", "cut.bmp"))
        return;
    LoadReportPicture("Picture2", "seal.bmp");
    SetReportDate("sDate", QDate(2024, 3, 15));
    SetReportText("sCmpName", "岷安市测试有限公司");
    SetReportObjectVisible("ZLbiaoji", false);
    zkw::db::MemTable& rows = DM->memTable("kbmMemTable_ZYTZ");
    // The table outlives the routine, so rows of an earlier call would be printed again without
    // this.
    rows.clear();
    rows.append({{"fEmpName", "张三"}, {"fEmpAcco", "123456789205"}, {"fTitle", "岷安市公积金转移通知书"}});
    // The first field name differs in case from the row above; the test still reads its value as
    // fEmpName.
    rows.append({{"FEMPNAME", "李四"}, {"fEmpAcco", "209123456780"}, {"fTitle", "岷安市补充住房公积金转移通知书"}});
    ShowCutLineNotice();
    ShowReportPreview(2);
}

} // namespace

TEST_F(ReportLayer, PrintRoutineShowsItsValuesAndRowsThenClearsTheReport)
{
    PreviewUi ui;
    ui.expectMessage("打印完毕后请沿剪裁线剪裁。", zkw::ui::IDOK, MsgIcon::Information).expectReport(kTemplate, true);
    PrintSampleNotice();

    ASSERT_EQ(ui.reports().size(), 1);
    const auto& shown = ui.reports()[0];
    EXPECT_EQ(shown.templateName, kTemplate);
    EXPECT_EQ(shown.variables.value("sDate").toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(shown.variables.value("sCmpName").toString(), "岷安市测试有限公司");
    const auto rows = shown.dataSources.value("RMDBDataSet_ZYTZ");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value("fEmpName").toString(), "李四");
    EXPECT_EQ(shown.pageCount, 1);

    EXPECT_EQ(ui.copies, 2);
    EXPECT_FALSE(ui.color);
    ASSERT_EQ(ui.doc.pages.size(), 1);
    const auto& page = ui.doc.pages[0];
    EXPECT_FALSE(page.find("ZLbiaoji"));
    EXPECT_TRUE(page.find("Picture2"));
    EXPECT_EQ(page.findAll("Picture3").size(), 2);
    EXPECT_EQ(page.find("date")->text, "2024年03月15日");
    EXPECT_EQ(page.findAll("emp")[1]->text, "职工姓名：李四　账号：209123456780");

    EXPECT_FALSE(RMReport1().isLoaded());
    EXPECT_EQ(RMReport1().defaultCopies(), 1);
}

TEST_F(ReportLayer, MissingTemplateIsReportedAndLeavesTheReportAsItWas)
{
    zkwtest::ScriptedUi ui;
    ASSERT_TRUE(LoadReportTemplate(kTemplate));
    ui.expectMessage(QString("请确认\"%1\"下是否存在报表模板文件\"%2\"!").arg(SysInfo.RptPath, "缺少的模板.xml"),
                     zkw::ui::IDOK, MsgIcon::Error);
    EXPECT_FALSE(LoadReportTemplate("缺少的模板.xml"));
    EXPECT_EQ(RMReport1().templateName(), kTemplate);
}

TEST_F(ReportLayer, DeletedTemplatePrintsNothingAndTheNextRoutineWorks)
{
    zkwtest::ScriptedUi ui;
    ASSERT_TRUE(QFile::rename(SysInfo.RptPath + kTemplate, SysInfo.RptPath + "moved.xml"));
    ui.expectMessage(QString("请确认\"%1\"下是否存在报表模板文件\"%2\"!").arg(SysInfo.RptPath, kTemplate));
    PrintSampleNotice();
    EXPECT_TRUE(ui.reports().isEmpty());

    ASSERT_TRUE(QFile::rename(SysInfo.RptPath + "moved.xml", SysInfo.RptPath + kTemplate));
    ui.expectMessage("打印完毕后请沿剪裁线剪裁。").expectReport(kTemplate);
    PrintSampleNotice();
    EXPECT_EQ(ui.reports().size(), 1);
}

TEST_F(ReportLayer, MissingRequiredPictureStopsBeforeThePreview)
{
    zkwtest::ScriptedUi ui;
    ASSERT_TRUE(QFile::remove(SysInfo.RptPath + "cut.bmp"));
    ui.expectMessage(pictureMessage("cut.bmp"), zkw::ui::IDOK, MsgIcon::Error);
    PrintSampleNotice();
    EXPECT_TRUE(ui.reports().isEmpty());
    EXPECT_FALSE(RMReport1().isLoaded());
}

TEST_F(ReportLayer, MissingOptionalPicturePrintsWithoutIt)
{
    PreviewUi ui;
    ASSERT_TRUE(QFile::remove(SysInfo.RptPath + "seal.bmp"));
    ui.expectMessage(pictureMessage("seal.bmp"), zkw::ui::IDOK, MsgIcon::Error)
        .expectMessage("打印完毕后请沿剪裁线剪裁。")
        .expectReport(kTemplate);
    PrintSampleNotice();
    ASSERT_EQ(ui.doc.pages.size(), 1);
    EXPECT_FALSE(ui.doc.pages[0].find("Picture2"));
    EXPECT_EQ(ui.doc.pages[0].findAll("Picture3").size(), 2);
}

TEST_F(ReportLayer, GuardClearsTheReportWhenAnErrorLeavesTheRoutine)
{
    zkwtest::ScriptedUi ui;
    auto failing = [] {
        if (!LoadReportTemplate(kTemplate))
            return;
        ReportGuard guard;
        SetReportText("sCmpName", "x");
        // The table has no such field, so append throws; the guard's destructor then clears the
        // report while the stack unwinds.
        DM->memTable("kbmMemTable_ZYTZ").append({{"noSuchField", "x"}});
    };
    EXPECT_THROW(failing(), std::exception);
    EXPECT_FALSE(RMReport1().isLoaded());
    EXPECT_TRUE(RMReport1().variables().isEmpty());
}

TEST_F(ReportLayer, ErrorInThePreviewStillResetsTheCopiesAndClearsTheReport)
{
    struct FailingPreviewUi : zkwtest::ScriptedUi {
        bool previewReport(zkw::ui::ReportPreview&) override
        {
            copiesSeen = RMReport1().defaultCopies();
            // Thrown without calling the base preview, so no report is scripted. The 2 seen above
            // and the 1 afterwards show that the copy count is restored on the error path too.
            throw std::runtime_error("printer gone");
        }
        int copiesSeen = 0;
    } ui;
    ui.expectMessage("打印完毕后请沿剪裁线剪裁。");
    EXPECT_THROW(PrintSampleNotice(), std::runtime_error);
    EXPECT_EQ(ui.copiesSeen, 2);
    EXPECT_EQ(RMReport1().defaultCopies(), 1);
    EXPECT_FALSE(RMReport1().isLoaded());
}

TEST_F(ReportLayer, UnreadableTemplateIsReported)
{
    zkwtest::ScriptedUi ui;
    QFile f(SysInfo.RptPath + "坏模板.xml");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The XML itself is well formed; what is broken is the bracket before sDate, which is never
    // closed.
    f.write("<report><title height=\"10\"><text>[sDate</text></title></report>");
    f.close();
    ui.expectMessage({}, zkw::ui::IDOK, MsgIcon::Error);
    EXPECT_FALSE(LoadReportTemplate("坏模板.xml"));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.startsWith("报表模板文件\"坏模板.xml\"无法读取"));
}
