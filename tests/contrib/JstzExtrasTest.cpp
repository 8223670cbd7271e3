// Around the base adjustment's work list: the notice link's setting, the work tables' indexes, the print
// dialog's hidden buttons and the stand-in centre's audit form of a ratio change.

#include "OperationsFixture.h"
#include "ReportFolder.h"
#include "ScriptedUi.h"
#include "TestFiles.h"

#include "BusinessPdf.h"
#include "BusinessRecords.h"
#include "JstzDialogs.h"
#include "JstzForms.h"
#include "Records.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>

using namespace zkwtest;

namespace {

class JstzExtras : public OperationsTest {
protected:
    void TearDown() override
    {
        JSTZ = {};
        OperationsTest::TearDown();
    }
};

} // namespace

// The notice of the lowered ratio opens the page of the setting, and only over https; the shipped
// settings name one.
TEST_F(JstzExtras, NoticeLinkFollowsTheSetting)
{
    const struct {
        const char* value;
        bool opened;
    } cases[] = {{"https://www.example.cn/jstz.html", true}, {"http://www.example.cn/jstz.html", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        writeSettings(QByteArray("JstzNoticePage=") + c.value + "\n");
        TfJSTZ_BLmsg2 notice;
        ScriptedUi ui;
        if (c.opened)
            ui.expectOpenUrl();
        emit notice.lblLink->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(ui.openedUrls().size(), c.opened ? 1 : 0);
        if (c.opened)
            EXPECT_EQ(ui.openedUrls().first().toString(), QString::fromLatin1(c.value));
    }
    QSettings shipped(sourceDir() + QStringLiteral("/resources/SvrInf.ini"), QSettings::IniFormat);
    EXPECT_TRUE(shipped.value(QStringLiteral("SvrInf/JstzNoticePage")).toString().startsWith(QLatin1String("https://")));
}

// The work tables carry the indexes their lookups use.
TEST_F(JstzExtras, WorkTablesAreIndexed)
{
    const QStringList expected = {"tb02_private_RC_JSTZ_id_card_num", "tb02_private_tmp_empid",
                                  "tb02_private_tmp_id_card_num", "tb02_private_tmp_pri_account",
                                  "tb02_private_tmp_zhlx_hj_state"};
    EXPECT_EQ(column(dm->Conn, "select name from sqlite_master where type = 'index' and tbl_name in "
                               "('tb02_private_tmp', 'tb02_private_RC_JSTZ') order by name"),
              expected);
}

// The print dialog's hidden buttons print the adjusted fund's documents.
TEST_F(JstzExtras, HiddenPrintButtons)
{
    SysInfo.RptPath = dir.file(QStringLiteral("Reports/"));
    FillReportFolder(SysInfo.RptPath);
    SysInfo.Account = QStringLiteral("123456789205");
    dm->Conn.exec(QStringLiteral("insert into tb02_private_tmp (zhlx, pri_account, name, id_card_num, hj_state, month_pay, "
                                 "gz, jcjs) values ('20', '209100000018', '张三', '11010519491231002X', '010', 100, 4000, 120), "
                                 "('10', '100000001205', '张三', '11010519491231002X', '010', 480.5, 4000, 500)"));
    TfJSTZ_print dialog;
    EXPECT_FALSE(dialog.btnList->isVisibleTo(&dialog));
    for (const char* fund : {"20", "10"}) {
        SCOPED_TRACE(fund);
        JSTZ.strZHLX = QString::fromLatin1(fund);
        ScriptedUi ui;
        ui.expectReport(QString(fund) == "10" ? QStringLiteral("年度基数调整清册.xml") : QStringLiteral("年度基数调整清册_补.xml"));
        dialog.btnList->click();
        EXPECT_EQ(RptInfo.IsJBZkw, QString(fund) == "10");
        EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    }
}

// The stand-in centre's folder answers opcode 759 with a PDF.
TEST_F(JstzExtras, StandInAuditFormOfARatioChange)
{
    ASSERT_TRUE(centre->loadDownloads(sourceDir() + QStringLiteral("/fakecentre/downloads")));
    const QString file = dir.file(QStringLiteral("download/0759.pdf"));
    ASSERT_TRUE(DownloadPdfFile(QStringLiteral("/DownloadServlet"), QStringLiteral("?opcode=759&date=BL1"), file));
    EXPECT_TRUE(fileBytes(file).startsWith("%PDF-"));
    EXPECT_TRUE(fileBytes(file).contains("audit form 759"));
}
