// The paper remittance book end to end on both transports: the main window's "打印汇缴补缴书", the book's
// "汇缴书" and the edited book's "打印汇缴书", each slip holding the centre's assessment of the month; a refusal
// and a busy centre show their message and the slip goes out without the centre's figures.

#include "MainWindowOnline.h"
#include "ReportFolder.h"
#include "RulesFixture.h"
#include "TFmodihjs.h"
#include "TfHJS.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using zkwtest::FillReportFolder;
using zkwtest::kCutNotice;

class RemittanceBookEndToEnd : public MainWindowOnline, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        MainWindowOnline::SetUp();
        FillReportFolder(SysInfo.RptPath);
        WebConnInfo.sConnType = QString::fromLatin1(GetParam());
        DM->Conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, open_date, premon_pay_num, "
                                     "premon_pay_amount) values ('10', ?, '202404', '20150301', 12, 8600)"),
                      {kAccount});
    }
    bool browser() const { return QByteArray(GetParam()) != "1"; }
    QByteArray keys(const zkw::fake::RecordedRequest& r) const { return browser() ? r.query : r.body; }
};

TEST_P(RemittanceBookEndToEnd, SlipsHoldTheCentresAssessment)
{
    const struct {
        const char* name;
        QByteArray reply;
        QString message; // what the transport tells before the slip
        QString sum;     // this month's amount on the slip
    } cases[] = {
        {"assessed", "0;13;9100.50;202405;V1", {}, QStringLiteral("￥9100.50")},
        {"refused", "1;该单位本月已汇缴", QStringLiteral("该单位本月已汇缴"), QStringLiteral("￥0.00")},
        {"busy", "busy", QStringLiteral("系统繁忙，请稍后再试，请避开业务高峰期操作。\n\r（缴存业务办理时间9:00-16:00，非工作时间请勿操作）"),
         QStringLiteral("￥0.00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        centre->clearRequests();
        // One answer for the book, one for the edited book.
        for (int i = 0; i < 2; ++i)
            centre->script(root(QStringLiteral("/HJHDHxServlet")), c.reply);
        zkwtest::ScriptedUi ui;
        QVariantMap slip;
        QString editedBefore;
        ui.expectModal([&](QDialog* d) {
            auto* book = qobject_cast<TfHJS*>(d);
            EXPECT_NE(book, nullptr);
            if (!book)
                return 0;
            book->FormShow();
            EXPECT_EQ(book->edYear->text() + book->edMonth->text(), QStringLiteral("202405"));
            book->edBank->setText(QStringLiteral("示例建设银行明湖分行"));
            book->btnHJS->click();
            if (!ui.reports().isEmpty())
                slip = ui.reports().last().variables;
            // The edited book: the figures before come from the same assessment.
            book->btnModify->click();
            return 0;
        });
        if (!c.message.isEmpty())
            ui.expectMessage(c.message);
        ui.expectMessage(kCutNotice).expectReport(QStringLiteral("岷安市公积金汇缴书.xml"));
        ui.expectModal([&](QDialog* d) {
            auto* edit = qobject_cast<TFmodihjs*>(d);
            EXPECT_NE(edit, nullptr);
            if (!edit)
                return 0;
            edit->FormActivate();
            editedBefore = edit->edThisSumOld->text();
            return 0;
        });
        if (!c.message.isEmpty())
            ui.expectMessage(c.message);
        EXPECT_TRUE(main->runMenuHandler(QStringLiteral("RptHJSExecute")));
        EXPECT_EQ(slip.value(QStringLiteral("sThisMonSum")).toString(), c.sum);
        EXPECT_EQ(editedBefore, c.sum);

        // Each assessment is one request of the month's type-1 state, never resent.
        const auto log = centre->requests();
        ASSERT_EQ(log.size(), 2);
        for (const auto& r : log) {
            EXPECT_EQ(r.path, root(QStringLiteral("/HJHDHxServlet")));
            EXPECT_TRUE(keys(r).contains("type=1")) << keys(r).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, RemittanceBookEndToEnd, ::testing::Values("1", "0"));

} // namespace
