/*
 * Lets the user replace a card PIN by typing the old one and the new one twice. Edits to the three
 * fields run through updateButton, which keeps the change button off until they are full.
 * Button1Click compares the two new entries, hands the PINs with the stored provider list to
 * changePin, clears the form and then reports the status. Clearing goes through wipe, which
 * silences the field signals, so callers must refresh the button themselves afterwards.
 */
#include "TForm1.h"

#include "FormRegistry.h"
#include "Interaction.h"
#include "Pkcs11Card.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLineEdit* pinEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    // The other methods read this limit back through maxLength() as the length of a complete PIN,
    // so changing it here also changes when focus moves on and when the button is enabled.
    e->setMaxLength(8);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // shown as "*"
    return e;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

QList<zkw::card::CardProvider> TForm1::ProvidersIn(const QString& folder)
{
    return zkw::card::loadCardProviders(QDir(folder).filePath(QStringLiteral("CardProviders.ini")));
}

TForm1::TForm1(QList<zkw::card::CardProvider> providers, QWidget* owner)
    : zkw::ui::TForm(owner), providers_(std::move(providers))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("USB Key修改口令工具"));

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = pinEdit(QStringLiteral("Edit1"), GroupBox1);
    Edit2 = pinEdit(QStringLiteral("Edit2"), GroupBox1);
    Edit3 = pinEdit(QStringLiteral("Edit3"), GroupBox1);
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("旧口令："), GroupBox1);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("新口令："), GroupBox1);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("确认新口令："), GroupBox1);
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("口令必须为8位数字，修改后请妥善保管。谢谢合作"), GroupBox1);
    Label4->setStyleSheet(QStringLiteral("color: red;"));
    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(Label1, 0, 0, Qt::AlignRight);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label2, 1, 0, Qt::AlignRight);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(Label3, 2, 0, Qt::AlignRight);
    grid->addWidget(Edit3, 2, 1);
    grid->addWidget(Label4, 3, 0, 1, 2);

    Button1 = new QPushButton(QStringLiteral("修改"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    // The fields start empty and updateButton first runs on a text change, so the initial state
    // has to be set by hand.
    Button1->setEnabled(false);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);

    on(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    on(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
    on(Edit3, &QLineEdit::textChanged, this, &TForm1::Edit3Change);
    on(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    // The size must be settled before the move, because rect().center() is half of the current
    // size and is subtracted to centre the window.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm1::shown() { Edit1->setFocus(); }

void TForm1::updateButton()
{
    // With the limit of 8, lengths 8, 8 and 7 leave the button off; the eighth character in the
    // last field turns it on.
    const auto full = [](const QLineEdit* e) { return e->text().size() == e->maxLength(); };
    Button1->setEnabled(full(Edit1) && full(Edit2) && full(Edit3));
}

void TForm1::Edit1Change()
{
    // Completing the old PIN moves the typist on to the next field, and Edit2Change does the same
    // towards Edit3.
    if (Edit1->text().size() == Edit1->maxLength())
        Edit2->setFocus();
    updateButton();
}

void TForm1::Edit2Change()
{
    if (Edit2->text().size() == Edit2->maxLength())
        Edit3->setFocus();
    updateButton();
}

void TForm1::Edit3Change() { updateButton(); }

void TForm1::say(const QString& text)
{
    zkw::ui::interaction().message({kAppTitle, text, zkw::ui::MsgIcon::Information, zkw::ui::MsgButtons::Ok});
}

void TForm1::wipe(QLineEdit* edit)
{
    // Without the blocker, clear() would emit textChanged and run the change handlers in the
    // middle of a wipe.
    const QSignalBlocker block(edit);
    edit->clear();
}

void TForm1::Button1Click()
{
    // A mismatch is settled before the card is touched. The old PIN stays in Edit1, so just the
    // new pair has to be typed again.
    if (Edit2->text() != Edit3->text()) {
        say(QStringLiteral("两次输入的新口令不一致，请重新输入！"));
        // The PINs do not stay on the form longer than needed.
        wipe(Edit2);
        wipe(Edit3);
        updateButton();
        Edit2->setFocus();
        return;
    }
    QByteArray oldPin = Edit1->text().toLocal8Bit();
    QByteArray newPin = Edit2->text().toLocal8Bit();
    const zkw::card::CardStatus status = zkw::card::changePin(providers_, oldPin, newPin);
    // fill keeps the length and overwrites the bytes of these local copies, whatever the status
    // was.
    oldPin.fill('\0');
    newPin.fill('\0');
    wipe(Edit1);
    wipe(Edit2);
    wipe(Edit3);
    // The wipes above raised no signals, so this call is what turns the button off again.
    updateButton();
    Edit1->setFocus();
    switch (status) {
    case zkw::card::CardStatus::Ok:
        say(QStringLiteral("口令更改成功，下次使用USB Key登陆网站时请输入新口令！"));
        break;
    case zkw::card::CardStatus::SeveralTokens:
        say(QStringLiteral("口令更改失败：插有多个USB Key，请只插入要修改口令的一个后重试。"));
        break;
    // Statuses other than the two above share one general failure text.
    default:
        say(QStringLiteral("口令更改失败"));
    }
}

void TForm1::Button2Click()
{
    reject();
    QApplication::quit();
}

// The registered factory passes no arguments, so a form made this way has an empty provider list,
// unlike the one built in main.
ZKW_REGISTER_FORM(TForm1, 900, []() -> std::unique_ptr<QWidget> { return std::make_unique<TForm1>(); });
