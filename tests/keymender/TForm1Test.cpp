/*
 * Drives the PIN-change form against SoftHSM tokens and checks both the message shown and the PIN
 * the token then accepts. A test adds its tokens, builds the form on a provider list, scripts the
 * expected message, fills the three edits and presses the button or calls its handler. The message
 * has to be scripted before the click, because the form shows it while handling the click. The
 * result is read back through the card functions, so a success message without a changed PIN fails
 * the test.
 */
#include "FormRegistry.h"
#include "Pkcs11Card.h"
#include "ScriptedUi.h"
#include "SoftHsm.h"
#include "TForm1.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Both PINs have eight characters, the full length of an edit; with a shorter one the button stays
// disabled.
const QString kOld = QStringLiteral("12345678");
const QString kNew = QStringLiteral("87654321");
const QString kSuccess = QStringLiteral("口令更改成功，下次使用USB Key登陆网站时请输入新口令！");
const QString kFailed = QStringLiteral("口令更改失败");
const QString kSeveral = QStringLiteral("口令更改失败：插有多个USB Key，请只插入要修改口令的一个后重试。");

// The SoftHSM module as one provider, answering for a token label or for any token.
QList<zkw::card::CardProvider> softHsm(const QString& token = {})
{
    return {{0, QStringLiteral("test"), zkwtest::SoftHsm::module(), zkw::card::CardKind::CryptoApi, token}};
}

class KeymenderTest : public ::testing::Test {
protected:
    // Focus can only be asked of an active window, so the form is activated and the pending events
    // are run before a test looks at hasFocus.
    void show(TForm1& form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        form.activateWindow();
        QApplication::processEvents();
    }
    void fill(TForm1& form, const QString& a, const QString& b, const QString& c)
    {
        form.Edit1->setText(a);
        form.Edit2->setText(b);
        form.Edit3->setText(c);
    }
    // False means any status but Ok, so a missing token or several candidates also count as not
    // working. With two tokens present the label has to be given.
    static bool pinWorks(const QString& pin, const QString& token = {})
    {
        // A PIN change with the same PIN on both sides proves the PIN without altering it.
        return zkw::card::changePin(softHsm(token), pin.toLatin1(), pin.toLatin1()) == zkw::card::CardStatus::Ok;
    }

    // Made anew for each test, as the fixture is; it starts without the tokens of other tests.
    zkwtest::SoftHsm hsm;
};

} // namespace

TEST_F(KeymenderTest, FormAsLaidOut)
{
    TForm1 form(softHsm());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("USB Key修改口令工具"));
    for (QLineEdit* e : {form.Edit1, form.Edit2, form.Edit3}) {
        EXPECT_EQ(e->maxLength(), 8);
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    }
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Edit3")), form.Edit3);
    EXPECT_EQ(form.Button1->text(), QStringLiteral("修改"));
    EXPECT_TRUE(form.Button1->isDefault());
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_EQ(form.Button2->text(), QStringLiteral("取消"));

    // The form must also be found by its class name in the registry, not just be constructible.
    bool registered = false;
    for (const auto& entry : zkw::ui::registeredForms())
        registered |= entry.className == QLatin1String("TForm1");
    EXPECT_TRUE(registered);
}

TEST_F(KeymenderTest, FocusMovesOnFullEditsAndTheButtonFollowsTheLengths)
{
    TForm1 form(softHsm());
    show(form);
    EXPECT_TRUE(form.Edit1->hasFocus());
    // Seven characters leave the focus where it is; the eighth moves it on.
    QTest::keyClicks(form.Edit1, QStringLiteral("1234567"));
    EXPECT_TRUE(form.Edit1->hasFocus());
    QTest::keyClicks(form.Edit1, QStringLiteral("8"));
    EXPECT_TRUE(form.Edit2->hasFocus());
    QTest::keyClicks(form.Edit2, QStringLiteral("abcdefgh"));
    EXPECT_TRUE(form.Edit3->hasFocus());
    QTest::keyClicks(form.Edit3, QStringLiteral("abcdefg"));
    EXPECT_FALSE(form.Button1->isEnabled());
    QTest::keyClicks(form.Edit3, QStringLiteral("h"));
    EXPECT_TRUE(form.Edit3->hasFocus()); // the last edit moves nothing
    EXPECT_TRUE(form.Button1->isEnabled());
    // The key goes straight to Edit1 although Edit3 has the focus. Edit1 is left with seven
    // characters, which is enough to disable the button again.
    QTest::keyClick(form.Edit1, Qt::Key_Backspace);
    EXPECT_FALSE(form.Button1->isEnabled());
}

TEST_F(KeymenderTest, ChangesThePinOnTheCard)
{
    hsm.addToken(QStringLiteral("KEY"), kOld);
    TForm1 form(softHsm());
    show(form);
    zkwtest::ScriptedUi ui;
    ui.expectMessage(kSuccess);
    fill(form, kOld, kNew, kNew);
    ASSERT_TRUE(form.Button1->isEnabled());
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // Stops here when no message came, since the next line reads the first one.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].caption, QStringLiteral("修改会员密码"));
    // The new PIN working and the old one refused together show that the token itself was changed.
    EXPECT_TRUE(pinWorks(kNew));
    EXPECT_FALSE(pinWorks(kOld));
    // Success empties the edits, which disables the button, and the form stays open.
    for (QLineEdit* e : {form.Edit1, form.Edit2, form.Edit3})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(KeymenderTest, RefusedChanges)
{
    struct Case {
        const char* name;
        bool token;
        QString old, fresh, confirm;
        QString message;
    };
    const Case cases[] = {
        {"wrong old PIN", true, QStringLiteral("00000000"), kNew, kNew, kFailed},
        {"confirmation differs in case only", true, kOld, QStringLiteral("abcdefgh"), QStringLiteral("ABCDEFGH"),
         QStringLiteral("两次输入的新口令不一致，请重新输入！")},
        {"no card", false, kOld, kNew, kNew, kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A SoftHsm for each case, so the token of an earlier case is not there when "no card"
        // runs.
        zkwtest::SoftHsm local;
        if (c.token)
            local.addToken(QStringLiteral("KEY"), kOld);
        TForm1 form(softHsm());
        show(form);
        zkwtest::ScriptedUi ui;
        ui.expectMessage(c.message);
        fill(form, c.old, c.fresh, c.confirm);
        // The handler is called directly, so the case does not depend on the button being enabled.
        form.Button1Click();
        // Without a token there is no PIN to ask about.
        if (c.token) {
            EXPECT_TRUE(pinWorks(kOld));
        }
        // Differing new PINs keep the old one typed and put the focus on Edit2, so only the new
        // PIN has to be typed again.
        if (c.message != kFailed) {
            EXPECT_TRUE(form.Edit2->hasFocus());
            EXPECT_EQ(form.Edit1->text(), c.old);
        }
        EXPECT_TRUE(form.Edit2->text().isEmpty());
    }
}

TEST_F(KeymenderTest, ChangesOnlyTheOneCardOfTheProviderList)
{
    hsm.addToken(QStringLiteral("KEY1"), kOld);
    hsm.addToken(QStringLiteral("KEY2"), kOld);
    struct Case {
        const char* name;
        QList<zkw::card::CardProvider> providers;
        QString message;
        bool key1Changed;
    };
    // The tokens are shared by all cases and not reset, so the case that changes KEY1 has to stay
    // last: after it the old PIN no longer works there and an earlier case's checks would fail.
    const Case cases[] = {
        // Two cards could be meant: neither is touched, and the message says why.
        {"two candidate tokens", softHsm(), kSeveral, false},
        {"not in the provider list", {}, kFailed, false},
        {"built-in list, no module installed", zkw::card::defaultCardProviders(), kFailed, false},
        {"one token named by the list", softHsm(QStringLiteral("KEY1")), kSuccess, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 form(c.providers);
        zkwtest::ScriptedUi ui;
        ui.expectMessage(c.message);
        fill(form, kOld, kNew, kNew);
        form.Button1Click();
        // Each token is asked by its label, because an unnamed request would be ambiguous with two
        // present. KEY2 must keep its old PIN in every case, even when KEY1 is changed.
        EXPECT_EQ(pinWorks(kNew, QStringLiteral("KEY1")), c.key1Changed);
        EXPECT_EQ(pinWorks(kOld, QStringLiteral("KEY1")), !c.key1Changed);
        EXPECT_TRUE(pinWorks(kOld, QStringLiteral("KEY2")));
    }
}

TEST_F(KeymenderTest, ProviderListBesideTheProgram)
{
    zkwtest::TempDir dir;
    // A directory without CardProviders.ini gives the built-in entries, none with a module.
    EXPECT_EQ(TForm1::ProvidersIn(dir.path()).size(), 10); // the built-in list, no module
    for (const auto& p : TForm1::ProvidersIn(dir.path()))
        EXPECT_TRUE(p.module.isEmpty());
    QFile ini(dir.file(QStringLiteral("CardProviders.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Provider3]\nModule=" + zkwtest::SoftHsm::module().toUtf8() + "\nToken=KEY\n");
    // Closed before the list is read, so that the buffered text is in the file.
    ini.close();
    hsm.addToken(QStringLiteral("KEY"), kOld);
    // The module and token label now come from the file alone; the change succeeding shows that
    // both reached the card.
    TForm1 form(TForm1::ProvidersIn(dir.path()));
    zkwtest::ScriptedUi ui;
    ui.expectMessage(kSuccess);
    fill(form, kOld, kNew, kNew);
    form.Button1Click();
    EXPECT_TRUE(pinWorks(kNew));
}
