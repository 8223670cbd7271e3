/*
 * Shows the centre's request to update the unit's information and records whether the user wants
 * to do so now. The text comes from SysInfo.newUnitInfo at the moment of showing, and the answer
 * is left in doInfoUpdate for the caller to read after the dialog has closed.
 */
#include "TunitInfoNeedChangeTipsForm.h"

#include "FormParts.h"
#include "FormRegistry.h"
#include "Records.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TunitInfoNeedChangeTipsForm::TunitInfoNeedChangeTipsForm(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("unitInfoNeedChangeTipsForm"));
    setWindowTitle(QStringLiteral("提示"));
    tipContent = MakeLabel(QStringLiteral("tipContent"), QString(), this);
    // Wrapping at a fixed width of 440 lets a longer text grow downwards only; the minimum height
    // keeps a short one from shrinking the form.
    tipContent->setWordWrap(true);
    tipContent->setFixedWidth(440);
    tipContent->setMinimumHeight(72);
    tipContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("【办理单位信息修改】"), this);
    Button2 = MakeButton(QStringLiteral("Button2"), QStringLiteral("【暂不修改】"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addWidget(tipContent, 1);
    layout->addSpacing(16);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, [this] {
        // Set before accept, so the value is there when the dialog returns. Closing the form
        // without either button leaves the field as it was, which is 0 on a new form.
        doInfoUpdate = 1;
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        doInfoUpdate = 0;
        reject();
    });
}

void TunitInfoNeedChangeTipsForm::showEvent(QShowEvent* event)
{
    zkw::ui::TForm::showEvent(event);
    // Read here and not in the constructor, so newUnitInfo may still change until the form is
    // shown. adjustSize has to follow, since the height depends on the wrapped text.
    tipContent->setText(QStringLiteral("      ") + SysInfo.newUnitInfo);
    adjustSize();
    Button1->setFocus();
}

// formshots: the centre's prompt as the network test passed it on.
ZKW_REGISTER_FORM(TunitInfoNeedChangeTipsForm, 146, []() -> std::unique_ptr<QWidget> {
    // The global text is filled first because showEvent reads it from there.
    SysInfo.newUnitInfo = QStringLiteral("贵单位登记的联系人手机号码已超过一年未核实，请及时办理单位联系信息修改，以免影响业务办理。");
    return std::make_unique<TunitInfoNeedChangeTipsForm>();
});
