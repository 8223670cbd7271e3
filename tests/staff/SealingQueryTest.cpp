// The sealing-status query: its checks, the request record, and the form against the stand-in centre
// over TLS with a signed-in card (an answer, a refusal, "busy", a time-out).

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "FormRegistry.h"
#include "OnlineFixture.h"
#include "SealingQuery.h"
#include "TemplateDb.h"
#include "TfZGFC.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "Edits.h"

namespace {

using zkw::ui::MsgIcon;
using F = TSealingCheck::Field;

// 350102198001010011 is a valid 18-digit number; 350102800101001 its 15-digit form.
TEST(SealingQuery, ChecksInTheFormsOrder)
{
    // The account is checked for length before form: 10020030020 has 11 characters and no 205 at
    // its end, and the message names the length. A basic account ends in 205 and a supplementary
    // one starts with 209; 209100200205 has both marks and is refused when supplementary is
    // chosen. A good account does not end the checks, as the ID is still examined.
    const struct {
        const char* name;
        const char* account;
        const char* id;
        const char* cardType;
        bool basic;
        const char* message; // "" passes
        F field;
    } cases[] = {
        {"nothing typed", "", "", "01A", true, "请填写职工账号或身份证号！", F::Account},
        {"blanks only", "  ", " ", "01A", true, "请填写职工账号或身份证号！", F::Account},
        {"11 characters", "10020030020", "", "01A", true, "职工账号必须输入12位！", F::Account},
        {"13 characters", "1002003002050", "", "01A", true, "职工账号必须输入12位！", F::Account},
        {"neither 209 nor 205", "100200300201", "", "01A", true, "职工账号输入不正确！", F::Account},
        {"basic account, basic chosen", " 100200300205 ", "", "01A", true, "", F::None},
        {"basic account, supplementary chosen", "100200300205", "", "01A", false, "职工账号输入错误！", F::Account},
        {"209 account, basic chosen", "209100200301", "", "01A", true, "职工账号输入错误！", F::Account},
        {"209 account, supplementary chosen", "209100200301", "", "01A", false, "", F::None},
        {"209 and 205 at once", "209100200205", "", "01A", false, "职工账号输入错误！", F::Account},
        {"ID of 16 characters", "", "3501021980010100", "01A", true, "身份证号位数错误！", F::IdNumber},
        {"15 digits, month 13", "", "350102801301001", "01A", true, "15位身份证号错误！", F::IdNumber},
        {"15 digits", "", " 350102800101001 ", "01A", true, "", F::None},
        {"18 digits, wrong check character", "", "35010219800101001X", "01A", true,
         "18位身份证号错误，若包含x，请使用X！", F::IdNumber},
        {"18 digits, small x", "", "11010519491231002x", "01A", false, "18位身份证号错误，若包含x，请使用X！",
         F::IdNumber},
        {"18 digits, capital X", "", "11010519491231002X", "01A", false, "", F::None},
        {"04M goes unexamined", "", "AB12", "04M", true, "", F::None},
        {"an account does not spare a bad ID", "100200300205", "123", "01A", true, "身份证号位数错误！", F::IdNumber},
    };
    // Under 01A an 18-digit number must end in the right check character, in capitals:
    // 35010219800101001X fails because its first 17 digits give 1. Under 04M even AB12 passes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TSealingCheck r = CheckSealingQuery({QString::fromLatin1(c.account), QString::fromLatin1(c.id),
                                                   QString::fromLatin1(c.cardType), c.basic});
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.field, c.field);
    }
}

TEST(SealingQuery, TheRequestRecordIsFilledAfreshAndA15DigitNumberSentAs18)
{
    // With both fields filled the account is used and the ID dropped, so queryType is 1. An ID of
    // 15 characters gets 19 before its year and a check character at its end: 350102800101001
    // becomes 35010219800101001, whose weighted sum 154 leaves 0 when divided by 11, which stands
    // for the check character 1. This goes by length, for 04M as well.
    const struct {
        const char* name;
        TSealingInput in;
        TZGFCQuery expected; // acctType, pri_account, queryType, cardType
    } cases[] = {
        {"by account", {" 100200300205 ", "", "01A", true}, {"1", "100200300205", "1", "01A"}},
        {"the account wins", {"209100200301", "350102198001010011", "01A", false}, {"2", "209100200301", "1", "01A"}},
        {"by 18-digit ID", {"", " 350102198001010011 ", "01A", true}, {"1", "350102198001010011", "2", "01A"}},
        {"by 15-digit ID", {"", "350102800101001", "01A", false}, {"2", "350102198001010011", "2", "01A"}},
        {"04M of 15 characters widened too", {"", "350102800101001", "04M", true}, {"1", "350102198001010011", "2", "04M"}},
        {"04M of another length as typed", {"", " AB1234567 ", "04M", true}, {"1", "AB1234567", "2", "04M"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The global record starts with stale values in all four fields, so one that
        // FillSealingQuery skipped would keep 旧 and fail.
        ZGFCQuery = {"旧", "旧", "旧", "旧"};
        FillSealingQuery(c.in);
        EXPECT_EQ(ZGFCQuery.acctType, c.expected.acctType);
        EXPECT_EQ(ZGFCQuery.pri_account, c.expected.pri_account);
        EXPECT_EQ(ZGFCQuery.queryType, c.expected.queryType);
        EXPECT_EQ(ZGFCQuery.cardType, c.expected.cardType);
    }
}

// Puts the form in a shown window on top of OnlineTest, whose centre answers the requests and
// records them. The database and the code lists come before the form and teardown runs the other
// way, so the form does not outlive what it was built on.
class SealingFormTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        db = std::make_unique<TemplateDataModule>(dir.path());
        LoadCodeListsFrom(DM->aqTemp);
        form = std::make_unique<TfZGFC>();
        form->show();
        form->activateWindow();
        // Qt gives keyboard focus only within the active window, so the hasFocus checks rest on
        // this wait. If it fails, the ASSERT keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QCoreApplication::processEvents(); // the form's "shown" hook
    }
    void TearDown() override
    {
        form.reset();
        db.reset();
        OnlineTest::TearDown();
    }

    static QString servlet() { return root(QStringLiteral("/QueryIndvlClosedServlet")); }
    // The one request the centre received, query and body together.
    QByteArray sentKeys() const
    {
        // Query and body are joined so that a key is found wherever the transport puts it. A wrong
        // count does not end the function, hence the guard before first().
        const auto r = centre->requests();
        EXPECT_EQ(r.size(), 1);
        return r.isEmpty() ? QByteArray() : r.first().query + '&' + r.first().body;
    }

    std::unique_ptr<TemplateDataModule> db;
    std::unique_ptr<TfZGFC> form;
};

TEST_F(SealingFormTest, CardTypesAndTypingIntoOneFieldEmptiesTheOther)
{
    ASSERT_EQ(form->card_type_combobox->count(), 2);
    EXPECT_EQ(form->card_type_combobox->code(), QStringLiteral("01A"));
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_EQ(form->Edit1->maxLength(), 12);
    EXPECT_EQ(form->Edit2->maxLength(), 18);

    form->Edit1->setText(QStringLiteral("100200300205"));
    // Keys are sent here instead of calling setText, because it is typing that empties the other
    // field. One key is enough: the 1 typed into Edit1 clears the 35.
    QTest::keyClicks(form->Edit2, QStringLiteral("35"));
    EXPECT_EQ(form->Edit1->text(), QString());
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("35"));
    QTest::keyClick(form->Edit1, Qt::Key_1);
    EXPECT_EQ(form->Edit2->text(), QString());
    // Moving the cursor types nothing.
    form->Edit2->setText(QStringLiteral("35"));
    QTest::keyClick(form->Edit1, Qt::Key_Left);
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("35"));
    // Return does not start the query: it moves the focus to BitBtn1, and the centre has received
    // nothing. By then the 1 typed above is gone from Edit1.
    QTest::keyClick(form->Edit2, Qt::Key_Return);
    EXPECT_EQ(form->Edit1->text(), QString());
    EXPECT_TRUE(form->BitBtn1->hasFocus());
    EXPECT_TRUE(centre->requests().isEmpty());
    QTest::keyClick(form->BitBtn1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SealingFormTest, TheMenusClassNameMakesTheForm)
{
    const std::optional<zkw::ui::FormEntry> entry = zkw::ui::findForm(QStringLiteral("TfZGFC"));
    ASSERT_TRUE(entry && entry->make);
    // The owner returned by make is a temporary that lives to the end of the statement, so the
    // cast sees a live form.
    EXPECT_NE(qobject_cast<TfZGFC*>(entry->make(nullptr).get()), nullptr);
}

TEST_F(SealingFormTest, ARefusedCheckSendsNothingAndFocusesItsField)
{
    form->Edit2->setText(QStringLiteral("35010219800101001X"));
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("18位身份证号错误，若包含x，请使用X！"), IDOK, MsgIcon::Error);
        form->BitBtn1->click();
    }
    EXPECT_TRUE(form->Edit2->hasFocus());
    EXPECT_TRUE(centre->requests().isEmpty());
}

TEST_F(SealingFormTest, TheCentresAnswersOnBothTransports)
{
    const QString busy = QStringLiteral("系统繁忙，请稍后再试，请避开业务高峰期操作。");
    const QString timeout = QStringLiteral("网络连接超时，业务可能已经办理，请稍后查询结果，请勿重复提交。");
    // With hang set, the text of this reply must not reach the user; the time-out message is
    // expected in its place.
    auto hang = [] {
        zkw::fake::CannedReply r("0;已封存");
        r.hang = true;
        return r;
    };
    // An ordinary reply is a digit, a semicolon and a text: 0 shows the text as information, 1 as
    // an error. The word "busy" and a missing answer are each turned into a fixed message.
    const struct {
        const char* name;
        zkw::fake::CannedReply reply;
        QString message;
        MsgIcon icon;
    } cases[] = {
        {"sealed", zkw::fake::CannedReply("0;该职工补充账户已封存"), QStringLiteral("该职工补充账户已封存"), MsgIcon::Information},
        {"refused", zkw::fake::CannedReply("1;未查询到该职工"), QStringLiteral("未查询到该职工"), MsgIcon::Error},
        {"busy", zkw::fake::CannedReply("busy"), busy, MsgIcon::Error},
        {"time-out", hang(), timeout, MsgIcon::Error},
    };
    for (const char* connType : {"0", "1"}) {
        WebConnInfo.sConnType = QString::fromLatin1(connType);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " / transport " + connType);
            // sentKeys() expects exactly one request, so those of the pass before have to go.
            centre->clearRequests();
            centre->script(servlet(), c.reply);
            form->Edit2->setText(QStringLiteral("350102800101001"));
            form->RadioButton2->setChecked(true);
            {
                zkwtest::ScriptedUi ui;
                ui.expectMessage(c.message, IDOK, c.icon);
                form->BitBtn1->click();
            }
            const QByteArray keys = sentKeys();
            // Both types are 2: supplementary through RadioButton2, and by ID because Edit2 is the
            // field filled. The 15 digits entered go out as 18, and the closing "&" rules out a
            // longer account.
            EXPECT_TRUE(keys.contains("type1=2&type2=2&account=350102198001010011&")) << keys.toStdString();
            EXPECT_TRUE(keys.contains("&cardType=01A")) << keys.toStdString();
        }
    }
}

} // namespace
