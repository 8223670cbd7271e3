/*
 * Shows the payment assessment held in ZLHBJInfo and, once confirmed, sends the order for it. The
 * constructor already renders the texts through FormShow, so a caller must fill ZLHBJInfo before
 * creating the window. ZLHBJInfo.sYWLX decides both which texts appear and which order
 * BitBtn1Click sends. The window closes as accepted as soon as an order was attempted, so that
 * result does not mean that the payment succeeded.
 */
#include "TfZLHBJMsg.h"

#include "BusinessRecords.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "RemittancePay.h"
#include "Interaction.h"

#include <QScopeGuard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfZLHBJMsg::TfZLHBJMsg(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("TfZLHBJMsg"));
    Panel1 = new QGroupBox(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = MakeLabel(QStringLiteral("Label1"), {}, Panel1);
    Label1->setWordWrap(true);
    Label2 = MakeLabel(QStringLiteral("Label2"),
                       QStringLiteral("请单位确认缴存月份、缴存人数和金额。如单位是首次汇缴，对缴存月份有异议的，请单位至公积金账户"
                                      "对应的建行柜面办理缴存。"),
                       this);
    Label2->setWordWrap(true);
    Label2->setStyleSheet(QStringLiteral("color: red"));
    auto* pl = new QVBoxLayout(Panel1);
    pl->addWidget(Label1);
    BitBtn1 = MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("确认支付"), this);
    BitBtn3 = MakeButton(QStringLiteral("BitBtn3"), QStringLiteral("确定"), this);
    BitBtn2 = MakeButton(QStringLiteral("BitBtn2"), QStringLiteral("返回"), this);
    BitBtn3->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(Label2);
    layout->addLayout(MakeButtonRow({BitBtn1, BitBtn3, BitBtn2}));
    resize(520, 200);
    on(BitBtn1, &QPushButton::clicked, this, &TfZLHBJMsg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormShow();
}

void TfZLHBJMsg::FormShow()
{
    setWindowTitle(PaymentConfirmCaption());
    Panel1->setTitle(PaymentConfirmTitle());
    Label1->setText(PaymentConfirmText());
    // The note speaks of the remittance month, so it shows for the two remittance kinds and is
    // hidden for "补缴".
    Label2->setVisible(ZLHBJInfo.sYWLX == QStringLiteral("汇缴") || ZLHBJInfo.sYWLX == kDeferredBusiness);
}

void TfZLHBJMsg::BitBtn1Click()
{
    // A click queued behind the PIN dialog arrives after the order: it must not send a second one.
    if (paying_)
        return;
    paying_ = true;
    bool attempted = false;
    {
        // This block ends before the outcome is handled: a lock released later could undo the
        // disabling of BitBtn1 below.
        const ButtonsLocked locked({BitBtn1, BitBtn2});
        const zkw::ui::BusyScope busy;
        BitBtn1->setText(QStringLiteral("处理中..."));
        // The guard also puts the caption back when an order call throws.
        const auto restore = qScopeGuard([this] { BitBtn1->setText(QStringLiteral("确认支付")); });
        if (ZLHBJInfo.sYWLX == QStringLiteral("补缴")) {
            // This call reports nothing back, so it counts as attempted; the other two may return
            // false, which leaves the window open for another try.
            PaySupplementary();
            attempted = true;
        } else if (ZLHBJInfo.sYWLX == kDeferredBusiness) {
            attempted = PayDeferred();
        } else {
            attempted = PayRemittance();
        }
    }
    if (attempted) {
        // One order at most: the confirmation goes, whatever came of it.
        BitBtn1->setEnabled(false);
        accept();
        return;
    }
    paying_ = false;
}

// Only the object name differs: the order still follows ZLHBJInfo.sYWLX, so the caller must set
// kDeferredBusiness there to get PayDeferred.
TfZLHBJMsg_YQ::TfZLHBJMsg_YQ(QWidget* owner) : TfZLHBJMsg(owner) { setObjectName(QStringLiteral("TfZLHBJMsg_YQ")); }

ZKW_REGISTER_FORM(TfZLHBJMsg, 521, []() -> std::unique_ptr<QWidget> {
    // Reset first, so that no field of an earlier view shows through.
    ZLHBJInfo = {};
    ZLHBJInfo.sYWLX = QStringLiteral("汇缴");
    ZLHBJInfo.sZHLX = QStringLiteral("10");
    ZLHBJInfo.sHJDate = QStringLiteral("202405");
    ZLHBJInfo.sNumber = QStringLiteral("12");
    ZLHBJInfo.sAmount = QStringLiteral("8600.00");
    return std::make_unique<TfZLHBJMsg>();
});
ZKW_REGISTER_FORM(TfZLHBJMsg_YQ, 521, []() -> std::unique_ptr<QWidget> {
    ZLHBJInfo = {};
    ZLHBJInfo.sYWLX = kDeferredBusiness;
    ZLHBJInfo.sYQBJType = QStringLiteral("2");
    ZLHBJInfo.sZHLX = QStringLiteral("10");
    ZLHBJInfo.sHJDate = QStringLiteral("202405");
    ZLHBJInfo.sNumber = QStringLiteral("1");
    ZLHBJInfo.sAmount = QStringLiteral("600");
    return std::make_unique<TfZLHBJMsg_YQ>();
});
