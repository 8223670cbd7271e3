// The dashboard panel against the stand-in centre over TLS with the SoftHSM card, on both transports: the
// request, the key figures, the chart's buttons and pickers, the help boxes, and replies it cannot use.

#include "Clock.h"
#include "Edits.h"
#include "LineChart.h"
#include "OperationsFixture.h"
#include "ScriptedUi.h"
#include "TfFrmShuJuBaoBiao.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

const QByteArray kReply =
    R"({"result":"0","result_msg":"","result_date":{"jcje":[{"date":"2024-01-31","value":"100"},)"
    R"({"date":"2024-02-29","value":250},{"date":"2024-03-31","value":""}],"jcrs":[{"date":"2024-01-31","value":"12"}],)"
    R"("bjje":[{"date":"2024-02-10","value":"40"},{"date":"2024-03-10","value":"2"}]}})";

class DashboardEndToEnd : public OperationsTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        WebConnInfo.sConnType = QString::fromLatin1(GetParam());
        SysInfo.isConn = SysInfo.isLJ = true;
        SysInfo.Account = QStringLiteral("887460931205");
        dm->Conn.exec(QStringLiteral("insert into tb06_unit_basic (unit_code, unit_name) values ('887460931205', '示例科技')"));
        // The rows for the two funds hold different counts, so the expected 25 and 23 show that
        // the basic one is read.
        dm->Conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, Total_worker_num, pay_worker_num) values "
                                     "('10', '887460931205', 25, 23), ('20', '887460931205', 9, 8)"));
        host.setLayout(new QVBoxLayout);
        host.resize(900, 560);
    }
    // The signed transport wraps its parameters, so signedKeys has to bring them back before they
    // can be compared; the other one sends them as a plain query. The bounds check turns an absent
    // request into a readable failure.
    QByteArray sent(int i)
    {
        const auto log = centre->requests();
        if (i >= log.size())
            return "(no request)";
        return QByteArray(GetParam()) == "1" ? signedKeys(i) : log[i].query;
    }
    static QStringList figures(const TfFrmShuJuBaoBiao& f)
    {
        return {f.lblJcje->text(), f.lblBjje->text(), f.lblTotal->text(), f.lblPay->text()};
    }

    // The request's year and the pickers' first range, 1 January to 31 December 2024, follow this
    // date.
    ScopedClock clock{QDate(2024, 6, 15)};
    // FrmInitial makes the panel a child of this widget, which then owns it. That is why the tests
    // create panels with new and mostly do not delete them.
    QWidget host;
};

} // namespace

TEST_P(DashboardEndToEnd, FillsTheFiguresAndDrawsEachSeries)
{
    // Has to come before FrmInitial, which sends its request at once.
    centre->script(root(QStringLiteral("/ShuJuBaoBiaoServlet")), kReply);
    auto* f = new TfFrmShuJuBaoBiao;
    ScriptedUi ui;
    f->FrmInitial(&host);
    EXPECT_EQ(f->parentWidget(), &host);
    EXPECT_TRUE(sent(0).contains("accttype=1&year=2024&code=887460931205")) << sent(0).toStdString();
    EXPECT_EQ(figures(*f), (QStringList{"350", "42", "25", "23"}));
    // Two points from three entries: the empty value of March is left out and not drawn as zero.
    EXPECT_EQ(f->Chart1->pointCount(f->basicSeries), 2);
    EXPECT_EQ(f->DateTimePicker1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f->DateTimePicker2->date(), QDate(2024, 12, 31));
    const auto year = f->Chart1->xRange();

    f->Button2->click(); // 缴存人数
    EXPECT_EQ(f->Chart1->pointCount(f->basicSeries), 1);
    // Choosing a series the reply lacks must also clear the points of the one drawn before.
    f->Button4->click(); // 业务办理笔数: no array
    EXPECT_EQ(f->Chart1->pointCount(f->basicSeries), 0);
    f->Button3->click();
    EXPECT_EQ(f->Chart1->pointCount(f->basicSeries), 2);
    EXPECT_EQ(f->Chart1->pointCount(f->suppSeries), 0);
    EXPECT_EQ(centre->requests().size(), 1); // the buttons ask nothing

    f->DateTimePicker2->setDate(QDate(2023, 12, 1)); // end before start: the axis stays
    EXPECT_EQ(f->Chart1->xRange(), year);
    // A valid end date pulls in the right edge of the axis, here from December to March.
    f->DateTimePicker2->setDate(QDate(2024, 3, 31));
    EXPECT_LT(f->Chart1->xRange().second, year.second);

    // No image/gth.png: the marks stay empty and still answer a click.
    EXPECT_TRUE(f->Image4->icon().isNull());
    // Queued before the click, because the help box is modal and is answered inside it.
    ui.expectMessage("1、缴存金额\n\r今年1月1日至操作当天0：00的缴存金额合计\n\r2、补缴金额\n\r今年1月1日至操作当天0：00的补缴"
                     "金额合计\n\r3、单位总人数\n\r用户操作时，单位名下职工人数\n\r4、实际缴存人数\n\r用户操作时，单位名下账户状态为正常的职工人数",
                     IDOK, MsgIcon::Information);
    f->Image4->click();
    ui.expectMessage("1、缴存金额\n\r时间区间范围内的缴存金额合计\n\r2、补缴金额\n\r时间区间范围内的缴存金额合计\n\r3、人员变动\n\r"
                     "时间区间范围内的单位人数增加、减少\n\r4、业务办理笔数\n\r时间区间范围内的业务办理笔数 \n\r*以上数据不包含线下业务办理数据",
                     IDOK, MsgIcon::Information);
    f->Image5->click();
    EXPECT_TRUE(ui.allConsumed());
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join(u'\n').toStdString();
}

TEST_P(DashboardEndToEnd, AReplyItCannotUseFillsNothingAndSaysNothing)
{
    // All three report success in "result", so it is the content that makes them unusable: a
    // fraction, a plain text and an empty text.
    const QByteArray unusable[] = {
        R"({"result":"0","result_msg":"","result_date":{"jcje":[{"date":"2024-01-31","value":"12.5"}]}})",
        R"({"result":"0","result_msg":"","result_date":"not an object"})",
        R"({"result":"0","result_msg":"","result_date":""})",
    };
    for (const QByteArray& reply : unusable) {
        SCOPED_TRACE(reply.toStdString());
        centre->script(root(QStringLiteral("/ShuJuBaoBiaoServlet")), reply);
        auto* f = new TfFrmShuJuBaoBiao;
        ScriptedUi ui;
        f->FrmInitial(&host);
        // The head counts stay empty too, although the local table has them: the labels are filled
        // together or not at all.
        EXPECT_EQ(figures(*f), (QStringList{"", "", "", ""}));
        EXPECT_EQ(f->Chart1->pointCount(f->basicSeries), 0);
        // A series button must cope with there being no reply to draw from.
        f->Button1->click();
        EXPECT_EQ(f->Chart1->pointCount(f->basicSeries), 0);
        EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join(u'\n').toStdString();
        // Removes the panel from the shared host, so the next round starts with an empty one. Qt
        // takes a deleted child off its parent's list, so it is not freed twice.
        delete f;
    }
}

TEST_P(DashboardEndToEnd, ARefusalShowsTheServicesMessageAndFillsNothing)
{
    centre->script(root(QStringLiteral("/ShuJuBaoBiaoServlet")),
                   QByteArray(R"({"result":"1","result_msg":"查询失败","result_date":""})"));
    auto* f = new TfFrmShuJuBaoBiao;
    ScriptedUi ui;
    // The service's own text is set between the brackets of a fixed sentence.
    ui.expectMessage("系统异常【查询失败】，请稍后再试", IDOK, MsgIcon::Error);
    f->FrmInitial(&host);
    EXPECT_TRUE(ui.allConsumed());
    EXPECT_EQ(figures(*f), (QStringList{"", "", "", ""}));
}

// The parameter is a C string, so it is made a std::string to compare the text and not the
// pointer. The suffixes tell the two runs apart in the test names.
INSTANTIATE_TEST_SUITE_P(Transports, DashboardEndToEnd, ::testing::Values("1", "0"),
                         [](const auto& info) { return std::string(info.param) == "1" ? "Signed" : "Browser"; });
