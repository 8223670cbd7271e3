#include "TfKHGL.h"

#include "DataModule.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "OpeningForms.h"
#include "Records.h"
#include "TfGRKH.h"
#include "TfKH.h"

#include <QGridLayout>
#include <QVBoxLayout>

TfKHGL::TfKHGL(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fKHGL"));
    setWindowTitle(QStringLiteral("账户设立"));
    Label1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("直联批量账户设立业务已开通"), this);
    btn1 = MakeButton(QStringLiteral("btn1"), QStringLiteral("单个账户设立业务"), this);
    btn3 = MakeButton(QStringLiteral("btn3"), QStringLiteral("批量账户设立业务"), this);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    for (QPushButton* b : {btn1, btn3})
        b->setMinimumSize(180, 48);
    auto* choices = new QGridLayout;
    choices->addWidget(btn1, 0, 0, Qt::AlignHCenter);
    choices->addWidget(btn3, 0, 1, Qt::AlignHCenter);
    choices->addWidget(Label1, 1, 1, Qt::AlignHCenter);
    choices->setHorizontalSpacing(30);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 30, 30, 16);
    layout->addLayout(choices);
    layout->addSpacing(20);
    layout->addWidget(btnExit, 0, Qt::AlignRight);
    on(btn1, &QPushButton::clicked, this, &TfKHGL::btn1Click);
    on(btn3, &QPushButton::clicked, this, &TfKHGL::btn3Click);
    on(btnExit, &QPushButton::clicked, this, &TfKHGL::btnExitClick);
}

void TfKHGL::FormShow()
{
    if (SysInfo.isPLZL)
        return;
    Label1->setText(QStringLiteral("直联批量账户设立业务未开通"));
    if (SysInfo.isConn && SysInfo.isKHZL)
        btn3->setEnabled(false);
}

void TfKHGL::btn1Click()
{
    DBFormInfo.FormCaption = QStringLiteral("账户设立");
    DBFormInfo.Data = DM ? &DM->aqTemp : nullptr;
    DBFormInfo.IsRead = false;
    DBFormInfo.IsEdit = false;
    DBFormInfo.isZL = SysInfo.isConn && SysInfo.isKHZL;
    TfKH form(this);
    RunChild(form);
}

void TfKHGL::btn3Click()
{
    DBFormInfo.isZL = SysInfo.isConn && SysInfo.isKHZL;
    DBFormInfo.FormCaption = QStringLiteral("批量账户设立");
    TfGRKH form(this);
    RunChild(form);
}

void TfKHGL::btnExitClick() { reject(); }

ZKW_REGISTER_FORM(TfKHGL, 300, []() -> std::unique_ptr<QWidget> {
    SysInfo.isConn = SysInfo.isKHZL = true;
    SysInfo.isPLZL = false;
    return std::make_unique<TfKHGL>();
});
