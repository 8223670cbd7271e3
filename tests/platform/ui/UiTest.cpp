/*
 * Drives dialogs and forms with simulated key presses and records what they do. Where a call would
 * wait for a user, ScriptedUi stands in: the test first queues the expected requests with their
 * answers, then makes the calls in the same order. The last test changes the process's locale
 * settings and puts them back.
 */
#include "FormBase.h"
#include "Messages.h"
#include "QtInteraction.h"
#include "Records.h"
#include "ScriptedUi.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using namespace zkw::ui;

TEST(InputTextDialog, KeepsSixteenCharactersAndMasks)
{
    zkw::ui::InputTextDialog d({"PIN码确认", "请输入PIN码", "", QChar(u'*'), 16});
    auto* edit = d.findChild<QLineEdit*>("Edit");
    ASSERT_NE(edit, nullptr);
    // Seventeen characters go in; the limit of 16 given above drops the last one.
    QTest::keyClicks(edit, "12345678901234567");
    EXPECT_EQ(d.text(), "1234567890123456");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.windowTitle(), "PIN码确认");
}

TEST(MessageHelpers, CaptionIconsAndButtons)
{
    // The helpers take their caption from SysInfo.AppName, so it is set after the global records
    // are reset.
    ResetGlobalRecords();
    SysInfo.AppName = "标题";
    zkwtest::ScriptedUi ui;
    // The second argument is the answer handed back, so IDCANCEL for "q" is what AskOkCancel
    // returns below.
    ui.expectMessage("", IDOK, MsgIcon::Information, MsgButtons::Ok)
        .expectMessage("e", IDOK, MsgIcon::Error, MsgButtons::Ok)
        .expectMessage("q", IDCANCEL, MsgIcon::Question, MsgButtons::OkCancel)
        .expectMessage("y", IDNO, MsgIcon::Information, MsgButtons::YesNo)
        .expectMessage("i", IDOK, MsgIcon::Information, MsgButtons::OkCancel);
    ShowInfo("");
    ShowError("e");
    EXPECT_EQ(AskOkCancel("q"), IDCANCEL);
    EXPECT_EQ(AskYesNo("y"), IDNO);
    EXPECT_EQ(AskInfoOkCancel("i"), IDOK);
    for (const MessageRequest& m : ui.messages())
        EXPECT_EQ(m.caption, "标题");
}

TEST(MessageHelpers, InputTextKeepsInitialOnCancel)
{
    zkwtest::ScriptedUi ui;
    // nullopt plays a cancelled dialog. The second answer has 17 digits and a space, of which the
    // first 16 characters are kept.
    ui.expectInput(std::nullopt, "请输入PIN码").expectInput(QString("12345678901234567 "), "请输入PIN码");
    QString text = "x";
    ::InputTextDialog("PIN码确认", "请输入PIN码", "", text, u'*');
    // Cancelling leaves the initial text passed to the call, here empty, not the "x" that the
    // variable held before.
    EXPECT_EQ(text, "");
    ::InputTextDialog("PIN码确认", "请输入PIN码", "", text, u'*');
    EXPECT_EQ(text, "1234567890123456");
}

TEST(FormBase, GuardShowsTheErrorInsteadOfThrowing)
{
    QStringList shown;
    setErrorReporter([&](const QString& t) { shown << t; });
    // The exception ends inside guarded: its what() text goes to the reporter and the caller gets
    // false.
    EXPECT_FALSE(guarded([] { throw std::runtime_error("坏了"); }));
    EXPECT_TRUE(guarded([] {}));
    EXPECT_EQ(shown, QStringList{"坏了"});
}

// Records its two hooks, so that the test can tell how often the form was announced as shown and
// which results came back from children.
class ProbeForm : public TForm {
public:
    int shownCount = 0;
    QList<int> closed;

protected:
    void shown() override { ++shownCount; }
    void childClosed(TForm&, int result) override { closed << result; }
};

TEST(FormBase, ShownOnceAndChildClosedHooks)
{
    ProbeForm f;
    f.show();
    // The event loop gets time to run, in case the hook is called from a queued event.
    QTest::qWait(10);
    f.hide();
    f.show();
    QTest::qWait(10);
    EXPECT_EQ(f.shownCount, 1);

    zkwtest::ScriptedUi ui;
    ui.expectModal([](QDialog*) { return int(QDialog::Accepted); });
    ProbeForm child;
    // The scripted result reaches both the caller, as the return value, and the parent's
    // childClosed hook.
    EXPECT_EQ(f.RunChild(child), QDialog::Accepted);
    EXPECT_EQ(f.closed, QList<int>{QDialog::Accepted});
}

// Enter in a field presses a button only when the form named it; Enter on a focused button presses it.
TEST(FormBase, EnterPressesOnlyANamedDefaultButton)
{
    // In a plain QDialog push buttons are auto-default, so Enter in the field could press the
    // first one. The round without a named button shows that this does not happen here; the other
    // shows that the named one wins although it comes second.
    for (const bool nameOne : {false, true}) {
        SCOPED_TRACE(nameOne);
        TForm f;
        auto* edit = new QLineEdit(&f);
        auto* first = new QPushButton(QStringLiteral("提交"), &f);
        auto* second = new QPushButton(QStringLiteral("确定"), &f);
        auto* layout = new QVBoxLayout(&f);
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(first), static_cast<QWidget*>(second)})
            layout->addWidget(w);
        if (nameOne)
            second->setDefault(true);
        QStringList pressed;
        QObject::connect(first, &QPushButton::clicked, [&] { pressed << "first"; });
        QObject::connect(second, &QPushButton::clicked, [&] { pressed << "second"; });
        f.show();
        QApplication::processEvents();
        EXPECT_FALSE(first->isDefault());
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(pressed, nameOne ? QStringList{"second"} : QStringList{});
        pressed.clear();
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        EXPECT_EQ(pressed, QStringList{"first"});
        EXPECT_TRUE(f.isVisible());
    }
}

// A field's Enter that moves the focus onto a button does not press it (a second Enter does); a button the
// form made not auto-default passes Enter on to the named default, as the sign-in form's focus holder does.
TEST(FormBase, EnterMovingOntoAButtonOrOnAFocusHolderPressesOnlyWhatItShould)
{
    QStringList pressed;
    {
        TForm f;
        auto* edit = new QLineEdit(&f);
        auto* add = new QPushButton(QStringLiteral("增加"), &f);
        auto* layout = new QVBoxLayout(&f);
        layout->addWidget(edit);
        layout->addWidget(add);
        // The focus moves while the Enter is still being handled; were the same key press passed
        // on, it would find the button focused and press it.
        QObject::connect(edit, &QLineEdit::returnPressed, add, [add] { add->setFocus(); });
        QObject::connect(add, &QPushButton::clicked, [&] { pressed << "add"; });
        f.show();
        QApplication::processEvents();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), add);
        EXPECT_EQ(pressed, QStringList{});
        QTest::keyClick(add, Qt::Key_Return);
        EXPECT_EQ(pressed, QStringList{"add"});
    }
    pressed.clear();
    TForm f;
    auto* holder = new QPushButton(&f);
    auto* ok = new QPushButton(QStringLiteral("确定"), &f);
    // Without auto-default the focused button leaves Enter to the default one, so ok is clicked
    // and holder is not.
    holder->setAutoDefault(false);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(&f);
    layout->addWidget(holder);
    layout->addWidget(ok);
    QObject::connect(holder, &QPushButton::clicked, [&] { pressed << "holder"; });
    QObject::connect(ok, &QPushButton::clicked, [&] { pressed << "ok"; });
    f.show();
    QApplication::processEvents();
    holder->setFocus();
    QTest::keyClick(holder, Qt::Key_Return);
    EXPECT_EQ(pressed, QStringList{"ok"});
}

} // namespace

// Threads may start before the QApplication only when the environment's locale is UTF-8: the
// QApplication would move any other to UTF-8 while they run.
TEST(FormBase, LocaleIsSettledBeforeTheApplicationOnlyWhenUtf8)
{
    const QByteArray kept = qgetenv("LC_ALL");
    // A copy is needed: the buffer setlocale returns may be overwritten by a later call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const struct {
        const char* lcAll;
        bool settled;
    } cases[] = {{"C.UTF-8", true}, {"C", false}, {"POSIX", false}};
    for (const auto& c : cases) {
        qputenv("LC_ALL", c.lcAll);
        EXPECT_EQ(zkw::ui::localeSettledBeforeApplication(), c.settled) << c.lcAll;
    }
    // A null QByteArray means the variable was not set at all; it is removed again rather than
    // left as an empty one.
    if (kept.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", kept);
    std::setlocale(LC_ALL, before.c_str());
}
