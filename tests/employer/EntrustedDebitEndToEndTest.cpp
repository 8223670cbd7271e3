// The entrusted debit over TLS against the stand-in centre with a SoftHSM card, on both transports, driven
// through its windows: the application with its result window, the contact change and the termination,
// each accepted, refused, "busy" and timed out, with the keys sent and the log rows; the look-up refused.

#include "CodeLists.h"
#include "DirectConnectEndToEnd.h"
#include "EntrustedDebitForms.h"
#include "FileDownload.h"
#include "FormOpening.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

using namespace zkwtest;
using zkw::fake::CannedReply;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// Fills in and submits the windows of the entrusted debit while a scripted centre answers, then
// checks three things: the request keys, what the user is shown and the rows left in WTKKCX_SHDCX.
// The change and the termination first need an agreement looked up, which openWithAgreement
// supplies from this reply; the application starts from the unit's own data. Messages and modal
// windows are queued in ScriptedUi before the click that causes them, because the click returns
// only when the whole exchange is over. One window serves all four outcomes in turn, so each round
// clears the log table and the recorded requests first.
const QString kAgreement =
    QStringLiteral("0;;;887460931205;35001880000052500123;示例科技有限公司;0591-1;张三;2;鼓楼区;350001;短信;2024-01-01");

// The expected keys are compared as they are sent, with Chinese text percent-encoded from UTF-8.
QByteArray enc(const char* text) { return QUrl::toPercentEncoding(QString::fromUtf8(text)); }

class EntrustedDebitEndToEnd : public DirectConnectEndToEnd {
protected:
    // The base class comes first because it provides dm, which the rest uses. The unit row
    // supplies the code and name that the application window shows and sends.
    void SetUp() override
    {
        DirectConnectEndToEnd::SetUp();
        SysInfo.isWTKK = true;
        LoadCodeListsFrom(dm->aqTemp);
        dm->Conn.exec(QStringLiteral("insert into tb06_unit_basic (unit_code, unit_name) values "
                                     "('887460931205', '示例科技有限公司')"));
    }
    // WTKKCX is global and would carry the agreement looked up here into the next test.
    void TearDown() override
    {
        WTKKCX = {};
        DirectConnectEndToEnd::TearDown();
    }
    // The log rows without their id and time, which are checked for shape.
    QStringList logRows()
    {
        // Joins nine columns and returns the last seven: unit, account, telephone, contact, type,
        // result and remark. In SQL a null in any part makes the whole joined text null, so the
        // split into fields relies on all nine being filled. The rowid order is the order of
        // writing.
        QStringList out;
        for (const QString& row : column(dm->Conn, "select operid || '|' || qyrq || '|' || unit_code || '|' || fkyhzh || '|' || "
                                                   "lxdh || '|' || lxr || '|' || type || '|' || result || '|' || bz "
                                                   "from WTKKCX_SHDCX order by rowid")) {
            QStringList f = row.split(u'|');
            EXPECT_EQ(f[0].size(), 20) << row.toStdString();
            EXPECT_TRUE(QDateTime::fromString(f[1], "yyyy-MM-dd hh:mm:ss").isValid()) << row.toStdString();
            out << f.mid(2).join(u'|');
        }
        return out;
    }
    QByteArray reply(const QString& text) const { return answer(text.toUtf8().constData()); }
    // A time-out: the centre never answers and a silent connection counts as stalled at once.
    CannedReply outcome(const char* label, const QString& text)
    {
        // The label decides, not the text: for "time-out" the text is ignored and the connection
        // hangs.
        if (QByteArray(label) != "time-out")
            return CannedReply(reply(text));
        CannedReply hang;
        hang.hang = true;
        return hang;
    }
    // The agreement looked up, as TfWTKKXG and TFWTKKJY open.
    template <typename Form>
    std::unique_ptr<Form> openWithAgreement()
    {
        // The look-up has to be scripted before initInfo, which sends it.
        centre->script(servlet("FL_WTKKCXServlet"), CannedReply(reply(kAgreement)));
        auto f = std::make_unique<Form>();
        {
            ScriptedUi ui;
            EXPECT_TRUE(f->initInfo());
        }
        f->show();
        QApplication::processEvents();
        // Forgets the look-up, so that request 0 is the submission in the tests that follow.
        centre->clearRequests();
        return f;
    }
};

// The reply is the centre's raw text: "0" for accepted, "1;;reason" for refused, or "busy". It
// stays empty for the time-out, where nothing is sent back.
struct Outcome {
    const char* label;
    QString reply;
    QString message; // shown beyond the form's own, empty: none
};

} // namespace

TEST_P(EntrustedDebitEndToEnd, TheApplicationShowsItsResultAndLogsEveryAnsweredSubmission)
{
    // Without this the time-out case would have to sit through the real waiting time.
    stallAtOnce();
    // An empty message marks the two cases in which the centre answers; these lead to the result
    // window instead of a message.
    const Outcome cases[] = {
        {"accepted", "0", {}},
        {"refused", "1;;户名不符", {}},
        {"busy", "busy", kBusyText},
        {"time-out", {}, kTimeoutText},
    };
    ASSERT_TRUE(centre->loadDownloads(zkwtest::sourceDir() + QStringLiteral("/fakecentre/downloads")));
    SysInfo.isLJ = true;    // signed in: the form's download skips the network check
    DownloadWindows() = {}; // and runs without its progress window
    const QString receipt = dir.file(QStringLiteral("委托扣款审核表.pdf"));
    // Used for all four outcomes, so each round also shows that the window can submit again after
    // the one before.
    TfSSWTKK f;
    {
        ScriptedUi ui;
        ASSERT_TRUE(f.initInfo());
    }
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.lblUnitCode->text(), "887460931205");
    EXPECT_EQ(f.lblUnitName->text(), "示例科技有限公司");
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.label);
        dm->Conn.exec(QStringLiteral("delete from WTKKCX_SHDCX"));
        centre->clearRequests();
        centre->script(servlet("FL_WTKKSQServlet"), outcome(c.label, c.reply));
        // The blanks around the account, and the one after the contact below, must be gone from
        // both the keys and the log row.
        f.edtFKZH->setText(" 35001880000052500123 ");
        f.cbbQYXX->setCurrentIndex(2); // 签本月
        f.edtLXR->setText("刘经办 ");
        f.edtLXDH->setText("13800138000");
        const bool answered = c.message.isEmpty();
        ScriptedUi ui;
        ui.expectMessage("是否确认提交？", IDOK);
        if (!answered)
            ui.expectMessage(c.message);
        else
            ui.expectModal([&c](QDialog* d) {
                auto* m = qobject_cast<TfWTKKSQ_Msg*>(d);
                EXPECT_NE(m, nullptr);
                // EXPECT does not leave the callback, so a window of another type has to be turned
                // away before m is used.
                if (!m)
                    return 0;
                m->show(); // as the modal run shows it
                QApplication::processEvents();
                const bool ok = QByteArray(c.label) == "accepted";
                EXPECT_EQ(m->lblMsg->text(), ok ? QString("办理成功。") : QString("提交失败！失败原因：户名不符"));
                // Asks whether the button is hidden within its window, whatever the state of the
                // window on screen. Only an accepted application offers the receipt.
                EXPECT_EQ(m->btnReceipt->isVisibleTo(m), ok);
                if (ok)
                    m->btnReceipt->click(); // the agreement form by the unit account, as the demo centre serves it
                m->btnExit->click();
                return 0;
            });
        // The receipt button is clicked inside the modal callback, so its file dialog and message
        // have to be queued before the submission starts.
        if (answered && QByteArray(c.label) == "accepted") {
            ui.expectFileDialog({receipt});
            ui.expectMessage("下载成功！", IDOK, MsgIcon::Information);
        }
        f.btnSubmit->click();
        // The button must be usable again after every outcome, the time-out included.
        EXPECT_TRUE(f.btnSubmit->isEnabled());
        // An accepted application makes two requests, the submission and the receipt download; the
        // others make one. ASSERT, since request 1 is read further down.
        ASSERT_EQ(centre->requests().size(), QByteArray(c.label) == "accepted" ? 2 : 1);
        // The index 2 chosen in the combo box travels as qxxx=2, and the name is the one from the
        // unit row.
        EXPECT_EQ(keys(0), "fkyhzh=35001880000052500123&fkyhzhmc=" + enc("示例科技有限公司") +
                               "&lxdh=13800138000&lxr=" + enc("刘经办") + "&qxxx=2&code=887460931205");
        // A refusal is logged too, with False and its reason. After "busy" or a time-out the list
        // stays empty, because no answer to the submission was received.
        QStringList expected;
        if (QByteArray(c.label) == "accepted")
            expected << "887460931205|35001880000052500123|13800138000|刘经办|010|True|";
        else if (QByteArray(c.label) == "refused")
            expected << "887460931205|35001880000052500123|13800138000|刘经办|010|False|户名不符";
        EXPECT_EQ(logRows(), expected);
        if (QByteArray(c.label) == "accepted") {
            const auto r = centre->requests()[1];
            // Query and body are searched together, so the check does not depend on where the
            // transport puts the parameters.
            EXPECT_TRUE((r.query + r.body).contains("opcode=760&code=887460931205")) << (r.query + r.body).data();
            QFile saved(receipt), served(zkwtest::sourceDir() + QStringLiteral("/fakecentre/downloads/760.pdf"));
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly) && served.open(QIODevice::ReadOnly));
            EXPECT_EQ(saved.readAll(), served.readAll());
        }
    }
    // Cancel at the question sends nothing.
    centre->clearRequests();
    {
        ScriptedUi ui;
        ui.expectMessage("是否确认提交？", IDCANCEL);
        f.btnSubmit->click();
        EXPECT_TRUE(centre->requests().isEmpty());
    }
    // The centre accepted but the log row cannot be written: the user is told, the result still shows,
    // and nothing is sent again.
    dm->Conn.exec(QStringLiteral("drop table WTKKCX_SHDCX"));
    centre->clearRequests();
    centre->script(servlet("FL_WTKKSQServlet"), CannedReply(reply("0")));
    ScriptedUi ui;
    ui.expectMessage("是否确认提交？", IDOK);
    // The text is left open here and checked below by its beginning, because what follows the
    // colon is the reason the saving failed.
    ui.expectMessage({}, IDOK, MsgIcon::Error);
    ui.expectModal([](QDialog* d) {
        EXPECT_NE(qobject_cast<TfWTKKSQ_Msg*>(d), nullptr);
        return 0;
    });
    f.btnSubmit->click();
    EXPECT_EQ(centre->requests().size(), 1);
    // The question and the error; the result window is not counted among the messages. The size
    // must hold before entry 1 is read.
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_TRUE(ui.messages()[1].text.startsWith("业务已提交中心，但本地记录保存失败：")) << ui.messages()[1].text.toStdString();
}

TEST_P(EntrustedDebitEndToEnd, TheContactChangeSendsTrimmedValuesAndLogsAnAcceptedChange)
{
    stallAtOnce();
    auto f = openWithAgreement<TfWTKKXG>();
    // These values come straight from the look-up reply: the fifth field is the account, the sixth
    // the name and the eleventh the postcode 350001. The account cannot be edited, since a contact
    // change must not move the debit.
    EXPECT_EQ(f->edtUnitName->text(), "示例科技有限公司");
    EXPECT_EQ(f->edtFKZH->text(), "35001880000052500123");
    EXPECT_EQ(f->edtDWYB->text(), "350001");
    EXPECT_TRUE(f->edtFKZH->isReadOnly());
    // Unlike the application, this window reports every outcome in a message, so none of the four
    // is left empty.
    const Outcome cases[] = {
        {"accepted", "0", QStringLiteral("办理成功！")},
        {"refused", "1;;联系人有误", QStringLiteral("办理失败！失败原因：联系人有误")},
        {"busy", "busy", kBusyText},
        {"time-out", {}, kTimeoutText},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.label);
        dm->Conn.exec(QStringLiteral("delete from WTKKCX_SHDCX"));
        centre->clearRequests();
        centre->script(servlet("FL_WTKKXGServlet"), outcome(c.label, c.reply));
        // Set anew in every round, so that each submission starts from the same untrimmed input.
        f->edtLXR->setText(" 李四 ");
        f->edtDWDZ->setText("台江区 ");
        f->edtDWYB->setText("   ");
        f->edtLXDH->setText("13900139000");
        ScriptedUi ui;
        ui.expectMessage("是否确认提交？", IDOK);
        ui.expectMessage(c.message);
        f->btnSubmit->click();
        ASSERT_EQ(centre->requests().size(), 1);
        // The postcode of blanks is trimmed to nothing, yet its key is still sent, with an empty
        // value.
        EXPECT_EQ(keys(0), "&code=887460931205&bgdh=13900139000&bglxr=" + enc("李四") + "&lxdz=" + enc("台江区") + "&yzbm=");
        QStringList expected;
        // The log row mixes two sources: the account is that of the agreement, while telephone and
        // contact are the newly typed ones. The type is 020 here, against 010 for the application.
        if (QByteArray(c.label) == "accepted")
            expected << "887460931205|35001880000052500123|13900139000|李四|020|True|";
        else if (QByteArray(c.label) == "refused") // its operation gives False, yet the centre answered
            expected << "887460931205|35001880000052500123|13900139000|李四|020|False|联系人有误";
        EXPECT_EQ(logRows(), expected);
    }
    // None of the four outcomes may close the window.
    EXPECT_TRUE(f->isVisible());
}

TEST_P(EntrustedDebitEndToEnd, TheTerminationLogsTheAgreementShown)
{
    stallAtOnce();
    auto f = openWithAgreement<TFWTKKJY>();
    // The month is not part of the look-up reply, whereas the contact checked next is.
    EXPECT_EQ(f->edtLastPayMonth->text(), "202405");
    EXPECT_EQ(f->edtLXR->text(), "张三");
    const QString question = QStringLiteral("是否确定办理委托扣款终止？\n\r终止成功后将不再发起自动扣款。");
    const Outcome cases[] = {
        {"accepted", "0", QStringLiteral("办理成功！")},
        {"refused", "1;;本月已发起扣款", QStringLiteral("办理失败！失败原因：本月已发起扣款")},
        {"busy", "busy", kBusyText},
        {"time-out", {}, kTimeoutText},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.label);
        dm->Conn.exec(QStringLiteral("delete from WTKKCX_SHDCX"));
        centre->clearRequests();
        centre->script(servlet("FL_WTKKJYServlet"), outcome(c.label, c.reply));
        ScriptedUi ui;
        ui.expectMessage(question, IDOK);
        ui.expectMessage(c.message);
        f->btnSubmit->click();
        ASSERT_EQ(centre->requests().size(), 1);
        // Only the unit code is sent; account, telephone and contact never reach the centre from
        // here.
        EXPECT_EQ(keys(0), "&code=887460931205");
        // The row is filled from the agreement on display, 0591-1 and 张三, under type 030. As
        // before, an unanswered submission leaves no row.
        QStringList expected;
        if (QByteArray(c.label) == "accepted")
            expected << "887460931205|35001880000052500123|0591-1|张三|030|True|";
        else if (QByteArray(c.label) == "refused")
            expected << "887460931205|35001880000052500123|0591-1|张三|030|False|本月已发起扣款";
        EXPECT_EQ(logRows(), expected);
    }
    // Declining the question must stop the termination before any request goes out.
    centre->clearRequests();
    ScriptedUi ui;
    ui.expectMessage(question, IDCANCEL);
    f->btnSubmit->click();
    EXPECT_TRUE(centre->requests().isEmpty());
}

TEST_P(EntrustedDebitEndToEnd, TheLookUpShowsTheOptionAsAnsweredAndARefusalKeepsEveryFormClosed)
{
    centre->script(servlet("FL_WTKKCXServlet"), CannedReply(reply(kAgreement)));
    {
        ScriptedUi ui;
        ui.expectModal([](QDialog* d) {
            auto* f = qobject_cast<TfWTKKCX*>(d);
            EXPECT_NE(f, nullptr);
            if (f) {
                f->show();
                QApplication::processEvents();
                EXPECT_EQ(f->edtUnitCode->text(), "887460931205");
                // The option is shown as the bare code 2 from the reply, not as the wording from a
                // code list.
                EXPECT_EQ(f->edtQYXX->text(), "2");
                EXPECT_EQ(f->edtHDFS->text(), "短信");
                EXPECT_EQ(f->edtQYRQ->text(), "2024-01-01");
                EXPECT_EQ(f->edtDWDZ->text(), "鼓楼区");
            }
            return 0;
        });
        // Runs the callback queued above while the window is open, so the fields are checked
        // before this returns.
        OpenForm("TfWTKKCX", nullptr);
    }
    // One and the same refusal reaches three windows; the contact change words its message
    // differently from the other two.
    const struct {
        const char* form;
        const char* message;
    } refusals[] = {
        {"TfWTKKCX", "查询失败：尚未签约"},
        {"TfWTKKXG", "查询信息失败：尚未签约"},
        {"TFWTKKJY", "查询失败：尚未签约"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.form);
        centre->script(servlet("FL_WTKKCXServlet"), CannedReply(reply("1;;尚未签约")));
        // No modal window is queued, only the error: a refused look-up must end before the form
        // opens.
        ScriptedUi ui;
        ui.expectMessage(r.message, IDOK, MsgIcon::Error);
        OpenForm(r.form, nullptr);
    }
    // Looking up an agreement, answered or refused, is not a submission and writes no log row.
    EXPECT_TRUE(logRows().isEmpty());
}

// Every test above runs twice, once with each transport value, and TransportName supplies the
// readable part of the test name.
INSTANTIATE_TEST_SUITE_P(Transports, EntrustedDebitEndToEnd, ::testing::Values("1", "0"), TransportName);
