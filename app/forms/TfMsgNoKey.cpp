/*
 * Tells the user that the card's certificate carries no fund information and offers a link for
 * opening an account. The constructor builds the whole form; the link opens a page whose address
 * comes from the server settings, and 确定 closes the form as accepted.
 */
#include "TfMsgNoKey.h"

#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "ServerIni.h"

#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

TfMsgNoKey::TfMsgNoKey(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fMsgNoKey"));
    setWindowTitle(QStringLiteral("提示"));
    auto* icon = MakeInformationIcon(this);
    Label1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("卡内证书没有公积金信息！无法登录本系统！"), this);
    Label2 = MakeLabel(QStringLiteral("Label2"), QStringLiteral("若单位尚未设立单位住房公积金账号，"), this);
    Label3 = MakeLinkLabel(QStringLiteral("Label3"), QStringLiteral("可点击此处办理。"), this);
    Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("确定"), this);
    Button1->setDefault(true);

    // Label2 ends in a comma and the link finishes its sentence, so the two sit in one row without
    // spacing and the stretch keeps them together on the left.
    auto* second = new QHBoxLayout;
    second->setSpacing(0);
    second->addWidget(Label2);
    second->addWidget(Label3);
    second->addStretch();
    auto* text = new QVBoxLayout;
    text->addWidget(Label1);
    text->addLayout(second);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    connect(Label3, &QLabel::linkActivated, this, [this] { zkw::ui::guarded([this] { Label3Click(); }); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TfMsgNoKey::Label3Click()
{
    // The address is looked up at the click, not in the constructor, so building the form needs no
    // server setting.
    zkw::ui::interaction().openUrl(QUrl(ReadServerIniValue(QStringLiteral("UnitAccountOpenPage"))));
}

ZKW_REGISTER_FORM(TfMsgNoKey, 142, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfMsgNoKey>(); });
