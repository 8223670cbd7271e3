/*
 * Shows an information message with a link below it. The constructor lays out an empty form,
 * SetMessage fills in the caption, both lines and the address, and a click on the link opens the
 * stored address. Callers therefore run SetMessage before showing the form.
 */
#include "TfMsgUrl.h"

#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"

#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

TfMsgUrl::TfMsgUrl(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fMsgUrl"));
    Image1 = MakeInformationIcon(this);
    Label1 = MakeLabel(QStringLiteral("Label1"), QString(), this);
    Label1->setWordWrap(true);
    Label2 = MakeLinkLabel(QStringLiteral("Label2"), QString(), this);
    Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("确定"), this);
    Button1->setDefault(true);

    auto* text = new QVBoxLayout;
    text->addWidget(Label1);
    text->addWidget(Label2);
    text->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addSpacing(12);
    top->addLayout(text, 1);
    // A derived form inserts its buttons by index, so the order here matters: the stretch is item
    // 0 and Button1 item 1.
    buttons_ = new QHBoxLayout;
    buttons_->addStretch();
    buttons_->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->addLayout(top, 1);
    layout->addSpacing(12);
    layout->addLayout(buttons_);
    setMinimumWidth(420);

    // The lambda drops the link text that linkActivated passes; the page opened comes from the url
    // member.
    connect(Label2, &QLabel::linkActivated, this, [this] { zkw::ui::guarded([this] { Label2Click(); }); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TfMsgUrl::SetMessage(const QString& caption, const QString& line1, const QString& line2, const QString& address)
{
    setWindowTitle(caption);
    Label1->setText(line1);
    SetLinkText(Label2, line2);
    // Label2 gets just the visible text, so line and address must be changed together or the link
    // opens the page of an earlier message.
    url = address;
}

void TfMsgUrl::Label2Click() { zkw::ui::interaction().openUrl(QUrl(url)); }

// formshots: the envelope's message when a reply is no JSON envelope.
ZKW_REGISTER_FORM(TfMsgUrl, 140, []() -> std::unique_ptr<QWidget> {
    auto f = std::make_unique<TfMsgUrl>();
    f->SetMessage(QStringLiteral("雇主缴存助手终端 （直联1.0版）"),
                  QStringLiteral("网络测试失败，请重新插卡，如需帮助详询12329热线。"), QStringLiteral("常见问答"),
                  QStringLiteral("https://www.qolmgjj.example.cn/html/dwhyn/bzwd/zlywwd/61366.html"));
    return f;
});
