// The single unsealing over TLS against the stand-in centre with a SoftHSM card, on both transports: the
// QF file posted as upload type 4, the business "启封", the result box and the rows; the salary query of
// "获取"; a refusal, "busy", a time-out and an upload answered "error".

#include "Bunzip2.h"
#include "DirectConnectEndToEnd.h"
#include "Edits.h"
#include "SingleUnsealing.h"
#include "TfModifyYJCE.h"
#include "TfTJCX.h"
#include "DataGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>

using namespace zkwtest;
using zkw::fake::CannedReply;

namespace {

const QString kConfirmText = QStringLiteral("直联业务，提交正式受理，您是否确认提交？");
const QString kMonths = QStringLiteral("贵单位基本账户汇缴至2024年05月，该员工启封后将参与06月份汇缴，是否启封？");

class UnsealingEndToEnd : public DirectConnectEndToEnd {
protected:
    void SetUp() override
    {
        DirectConnectEndToEnd::SetUp();
        SysInfo.isQFZL = true;
        DBFormInfo = {};
        DBFormInfo.FormCaption = QStringLiteral("启封");
        DBFormInfo.isZL = true;
    }

    QStringList bgRows()
    {
        return column(dm->Conn, "select zhlx || ' ' || pri_account || ' ' || id_card_num || ' ' || yjce || ' ' || salary || ' ' || "
                                "proportion || ' ' || isZL from RPT_BG order by rowid");
    }
    static std::function<int(QDialog*)> resultBox(const QString& flag) { return DirectConnectEndToEnd::resultBox(flag, "A00"); }
    // 张三's basic account, shown as the staff picker opens it.
    static std::unique_ptr<TfModifyYJCE> open()
    {
        QF_INFO = {};
        QF_INFO.Account = QStringLiteral("123456789012");
        QF_INFO.Name = QStringLiteral("张三");
        QF_INFO.id = kId1;
        QF_INFO.ZHLX = QStringLiteral("10");
        auto f = std::make_unique<TfModifyYJCE>();
        f->show();
        f->FormShow();
        return f;
    }
    static void fill(TfModifyYJCE& f)
    {
        f.Edit3->setText(kId1);
        f.CurrencyEdit1->setValue(600000);
    }
    // 张三's basic account unsealed through the form, the centre accepting it.
    std::unique_ptr<TfModifyYJCE> unsealedOnce()
    {
        centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_QF_1.bz2\n"));
        centre->script(servlet("UploadServlet"), answer("0;T20240615001"));
        auto f = open();
        fill(*f);
        ScriptedUi ui;
        ui.expectMessage(kMonths, IDOK);
        ui.expectMessage(kConfirmText, IDYES);
        ui.expectModal(resultBox("1"));
        f->btnSubmit->click();
        return f;
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Transports, UnsealingEndToEnd, ::testing::Values("1", "0"), TransportName);

TEST_P(UnsealingEndToEnd, UploadUnsealAndResult)
{
    auto f = unsealedOnce();

    ASSERT_EQ(paths(), QStringList({servlet("UploadNewServlet"), servlet("UploadServlet")}));
    const auto post = upload(0);
    EXPECT_EQ(QString::fromLatin1(post.query), "accountType=1&code=887460931205&num=1&cardid=ENT887460931205&type=4");
    EXPECT_EQ(bunzip2(post.body),
              QStringEncoder("GB18030").encode(QStringLiteral(
                  "887460931205<>1<>1<>\r\n"
                  "1<>2<><>123456789012<><>12<>12<><><>1440<>01A<>110101199003070011<><><>720<>720<>6000<>6000<><><><><><>01<>\r\n")));
    EXPECT_EQ(keys(1), "accountType=1&num=1&filename=887460931205_QF_1.bz2&type=4");
    EXPECT_EQ(zlRows(), QStringList{"T20240615001 1 "});
    EXPECT_EQ(bgRows(), QStringList{"10 123456789012 110101199003070011 1440 6000 12 1"});
    EXPECT_TRUE(f->isVisible()); // no sealed supplementary account to follow
}

// "获取": the basic account's salary (a supplementary account asks for its basic twin) for the typed ID
// number, trimmed; the deposit follows.
TEST_P(UnsealingEndToEnd, SalaryQueryOfTheHiddenButton)
{
    const struct {
        const char* zhlx;
        const char* account;
        const char* asked;
    } cases[] = {
        {"10", "123456789012", "123456789012"},
        {"20", "209123456780", "123456789205"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zhlx);
        centre->clearRequests();
        centre->script(servlet("QueryIndvlSalaryServlet"), QByteArray("1|张三|6500.00|01"));
        auto f = open();
        QF_INFO.ZHLX = QLatin1String(c.zhlx);
        QF_INFO.Account = QLatin1String(c.account);
        f->Edit3->setText(QStringLiteral(" ") + kId1 + QStringLiteral(" "));
        ScriptedUi ui;
        f->btnGetSalary->click();
        EXPECT_EQ(SysInfo.Op, "工资");
        EXPECT_EQ(keys(0),
                  QStringLiteral("pri_account=%1&id_card_num=110101199003070011&code=887460931205").arg(QLatin1String(c.asked)));
        EXPECT_EQ(f->CurrencyEdit1->value(), 650000);
        if (QLatin1String(c.zhlx) == "10") {
            EXPECT_EQ(f->CurrencyEdit2->value(), 156000); // 780 + 780 at the unit's 12 %
        }
    }
}

// Every failure of the upload or of "启封": the message; rows and result box only for the centre's refusal.
TEST_P(UnsealingEndToEnd, FailuresOfTheUploadAndOfTheUnsealing)
{
    const auto cases = UploadFailures(answer("1;T9;启封失败;|账户状态不符123456789012"),
                                      {"T9 0 启封失败;账户状态不符123456789012"}, {}, false);
    stallAtOnce();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial"));
        centre->clearRequests();
        FtpParams.operid = QStringLiteral("OLD");
        centre->script(servlet("UploadNewServlet"), c.post);
        if (c.operation)
            centre->script(servlet("UploadServlet"), *c.operation);
        auto f = open();
        fill(*f);
        ScriptedUi ui;
        ui.expectMessage(kMonths, IDOK);
        ui.expectMessage(kConfirmText, IDYES);
        if (!c.message.isEmpty())
            ui.expectMessage(c.message);
        if (!c.rows.isEmpty())
            ui.expectModal(resultBox("0"));
        f->btnSubmit->click();
        EXPECT_EQ(centre->requests().size(), c.operation ? 2 : 1);
        EXPECT_EQ(zlRows(), c.rows);
        EXPECT_TRUE(bgRows().isEmpty());
        EXPECT_TRUE(f->isVisible()); // the person stays for another try
        EXPECT_FALSE(f->QFSubmitDone);
    }
}

// From the staff picker: 张三's sealed basic account unsealed, then, asked, its sealed supplementary twin,
// each as its own QF file of upload type 4 and its own result box.
TEST_P(UnsealingEndToEnd, FromThePickerThroughTheSupplementaryFollowUp)
{
    dm->Conn.exec(QStringLiteral("update tb02_private set hj_state = '9906', last_pay_month = '202405', month_pay = 720 "
                                 "where pri_account = '123456789012'"));
    dm->Conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, last_pay_month, "
                                 "month_pay) values ('20', '209123456780', '123456789012', '张三', '9906', '202404', 300)"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_QF_1.bz2\n"));
    centre->script(servlet("UploadServlet"), answer("0;T20240615001"));
    centre->script(servlet("UploadNewServlet"), QByteArray("209887460931_QF_1.bz2\n"));
    centre->script(servlet("UploadServlet"), answer("0;T20240615002"));
    DBFormInfo.Multi = false;
    TfTJCX picker;
    picker.FormShow();
    zkw::db::Query& staff = *picker.DBGridEh1->query();
    for (int r = 0; r < staff.recordCount(); ++r)
        if (staff.value(r, "pri_account").toString() == QLatin1String("123456789012"))
            staff.setRecNo(r + 1);
    ScriptedUi ui;
    QString shown;
    ui.expectModal([&](QDialog* d) {
        auto* f = qobject_cast<TfModifyYJCE*>(d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return int(QDialog::Rejected);
        f->FormShow();
        fill(*f);
        ui.expectMessage(kMonths, IDOK).expectMessage(kConfirmText, IDYES).expectModal(resultBox("1"));
        ui.expectMessage(QStringLiteral("是否为该员工进行补充启封直联业务？"), IDYES);
        f->btnSubmit->click();
        shown = f->Edit1->text() + u' ' + f->Edit3->text() + u' ' + QString::number(f->CurrencyEdit1->value()) + u' ' +
                (f->CurrencyEdit1->isEnabled() ? QStringLiteral("open") : QStringLiteral("locked"));
        ui.expectMessage(QStringLiteral("贵单位基本账户汇缴至2024年04月，该员工启封后将参与05月份汇缴，是否启封？"), IDOK)
            .expectMessage(kConfirmText, IDYES)
            .expectModal(resultBox("1"));
        f->btnSubmit->click();
        return f->result();
    });
    picker.BitBtn2->click();
    EXPECT_EQ(shown, "209123456780 110101199003070011 600000 locked");
    ASSERT_EQ(paths(), QStringList({servlet("UploadNewServlet"), servlet("UploadServlet"), servlet("UploadNewServlet"),
                                    servlet("UploadServlet")}));
    EXPECT_EQ(QString::fromLatin1(upload(2).query), "accountType=2&code=887460931205&num=1&cardid=ENT887460931205&type=4");
    // Shown as text on a mismatch; the bytes are compared whole.
    EXPECT_EQ(QString::fromLatin1(bunzip2(upload(2).body)),
              QString::fromLatin1(QStringEncoder("GB18030").encode(QStringLiteral(
                  "209887460932<>2<>1<>\r\n"
                  "1<>2<><>209123456780<><>5<>5<><><>600<>01A<>110101199003070011<><><>300<>300<>6000<>6000<><><><><><>01<>\r\n"))));
    EXPECT_EQ(keys(3), "accountType=2&num=1&filename=209887460931_QF_1.bz2&type=4");
    EXPECT_EQ(zlRows(), (QStringList{"T20240615001 1 ", "T20240615002 1 "}));
    EXPECT_EQ(bgRows(), (QStringList{"10 123456789012 110101199003070011 1440 6000 12 1",
                                     "20 209123456780 110101199003070011 600 6000 5 1"}));
}


// An accepted unsealing holds off a second one of the account, from a new opening of the form, until a
// staff download shows the account's new state; nothing more is sent.
TEST_P(UnsealingEndToEnd, AnAcceptedUnsealingWaitsForTheNextDownload)
{
    SysInfo.ZGXXTime = QStringLiteral("20240614");
    unsealedOnce();
    centre->clearRequests();
    auto again = open();
    fill(*again);
    ScriptedUi ui;
    ui.expectMessage(kMonths, IDOK);
    ui.expectMessage(QStringLiteral("操作失败!账号：123456789012，已存在变更记录，请在成功下载数据后进行操作！"));
    again->btnSubmit->click();
    EXPECT_TRUE(centre->requests().isEmpty());
    EXPECT_EQ(zlRows(), QStringList{"T20240615001 1 "});
    // The download of the next day shows it: the guard lets the account through.
    SysInfo.ZGXXTime = QStringLiteral("20240616");
    EXPECT_TRUE(CheckUnsealNotChangedSinceDownload());
}
