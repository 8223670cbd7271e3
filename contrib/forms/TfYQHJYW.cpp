/*
 * A menu of business actions for units with deferred payment, where each action passes its gates
 * before another form opens. The handlers test the staff or payment right first and then run a
 * notice or online check, and a refusal at either gate ends the action. Transfer out and sealing
 * both open TfTJCX and tell it which business to run through the shared DBFormInfo.
 */
#include "TfYQHJYW.h"

#include "BusinessNoticeHook.h"
#include "BusinessRecords.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "OnlineOperations.h"
#include "Records.h"
#include "RemittancePay.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

TfYQHJYW::TfYQHJYW(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("TfYQHJYW"));
    setWindowTitle(QStringLiteral("缓缴企业业务"));
    Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("缓缴企业转入"), this);
    Button2 = MakeButton(QStringLiteral("Button2"), QStringLiteral("缓缴企业转出"), this);
    Button3 = MakeButton(QStringLiteral("Button3"), QStringLiteral("缓缴企业封存"), this);
    Button5 = MakeButton(QStringLiteral("Button5"), QStringLiteral("缓缴企业汇缴补缴"), this);
    Button4 = MakeButton(QStringLiteral("Button4"), QStringLiteral("退出"), this);
    // Hidden but still created, laid out and connected, so Payment stays reachable from code.
    Button5->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    for (QPushButton* b : {Button1, Button2, Button3, Button5, Button4}) {
        b->setMinimumWidth(180);
        layout->addWidget(b);
    }
    on(Button1, &QPushButton::clicked, this, &TfYQHJYW::TransferIn);
    on(Button2, &QPushButton::clicked, this, &TfYQHJYW::TransferOut);
    on(Button3, &QPushButton::clicked, this, &TfYQHJYW::Sealing);
    on(Button5, &QPushButton::clicked, this, &TfYQHJYW::Payment);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
}

void TfYQHJYW::TransferIn()
{
    if (DeferredStaffRight(&TSysInfo::isZRZL) && RunBusinessNotice(7))
        OpenForm(QStringLiteral("TfZRGL"), this);
}

void TfYQHJYW::TransferOut()
{
    if (!DeferredStaffRight(&TSysInfo::isZCZL) || !RunBusinessNotice(8))
        return;
    // TfTJCX serves several businesses, so caption and flags must be set before it opens. Multi is
    // true here and false for sealing.
    DBFormInfo.FormCaption = QStringLiteral("转出");
    DBFormInfo.isZL = true;
    ZY.isDZC = false;
    DBFormInfo.Multi = true;
    OpenForm(QStringLiteral("TfTJCX"), this);
}

void TfYQHJYW::Sealing()
{
    if (!DeferredStaffRight(&TSysInfo::isFCZL))
        return;
    DBFormInfo.FormCaption = QStringLiteral("封  存");
    DBFormInfo.isZL = true;
    DBFormInfo.Multi = false;
    // DBFormInfo is already filled at this point, so a declined notice leaves the sealing values
    // in it.
    if (RunBusinessNotice(4))
        OpenForm(QStringLiteral("TfTJCX"), this);
}

// isDWWSHBJQY selects the path: when set, TfAdvertising opens with iType 4; otherwise TfZLHJS_YQ
// follows only if the notice dialog was accepted.
void TfYQHJYW::Payment()
{
    if (!DeferredPaymentRight() || !WebCheckHBJKTNew())
        return;
    if (SysInfo.isDWWSHBJQY)
        OpenForm(QStringLiteral("TfAdvertising"), this, {{QStringLiteral("iType"), 4}});
    else if (OpenForm(QStringLiteral("TfZLHBJNotice"), this) == QDialog::Accepted)
        OpenForm(QStringLiteral("TfZLHJS_YQ"), this);
}

ZKW_REGISTER_FORM(TfYQHJYW, 525, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfYQHJYW>(); });
