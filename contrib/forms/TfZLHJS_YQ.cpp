/*
 * Builds the payment dialog of a deferred unit and runs its two payments, the unit's remittance
 * and one person's supplementary payment. Both buttons lead to Pay with a type code; it checks the
 * payer and date, fills the request, settles the person for "2", calls WebGetZLHJInfo_YQ and, if
 * that succeeds, opens the confirmation dialog. A step that fails ends the run, so the later ones
 * can rely on it. FormShow fills the unit and payer fields that Pay works from.
 */
#include "TfZLHJS_YQ.h"

#include "BusinessRecords.h"
#include "Edits.h"
#include "EnterChain.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "OnlineOperations.h"
#include "PayFormshotData.h"
#include "Records.h"
#include "RemittancePay.h"
#include "TfZLHBJMsg.h"
#include "TfZLHJS.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// TForm is the first base, so it is already constructed when PaymentFormParts receives this. The
// false leaves out the fetch, and with it the payer row's Button3.
TfZLHJS_YQ::TfZLHJS_YQ(QWidget* owner) : TForm(owner), PaymentFormParts(this, false)
{
    setObjectName(QStringLiteral("TfZLHJS_YQ"));
    setWindowTitle(QStringLiteral("缓缴企业汇缴补缴（直联）"));
    // The kind radios are hidden but still read: NameBtn and Pay look at RadioButton3, which has
    // to stay checked for Pay to go on.
    RadioButton3->setVisible(false);
    RadioButton4->setVisible(false);
    EditAccount->setReadOnly(false);
    EditUnitName->setReadOnly(false);
    // Disabling, not the read-only flag, is what keeps the unit fields from being typed in.
    EditAccount->setEnabled(false);
    EditUnitName->setEnabled(false);
    Edit9 = new QLineEdit(this);
    Edit9->setMaxLength(20);
    Edit10 = new QLineEdit(this);
    Edit10->setReadOnly(true);
    NameWidgets({{Edit9, "Edit9"}, {Edit10, "Edit10"}});
    BitBtn3 = MakeButton(QStringLiteral("BitBtn3"), QStringLiteral("缓缴企业汇缴"), this);
    BitBtn4 = MakeButton(QStringLiteral("BitBtn4"), QStringLiteral("缓缴企业补缴"), this);
    BitBtn2 = MakeButton(QStringLiteral("BitBtn2"), QStringLiteral("退出"), this);

    auto* top = new QHBoxLayout;
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        top->addWidget(r);
    top->addStretch();
    auto* grid = new QGridLayout;
    placeUnit(grid, 0, this);
    grid->addWidget(LabelDate, 1, 0, Qt::AlignRight);
    grid->addWidget(DateTimePicker1, 1, 1);
    payer->place(grid, 2);
    auto* notes = new QLabel(QStringLiteral("如您需增加或清除付款银行信息，可通过付款账号边的“+”或“-”按钮进行变更。\n"
                                            "为避免重复扣款，请向缴费银行确认是否已发生扣款。请在资金业务提交成功三十分钟后进行业务结果查询。"),
                             this);
    notes->setStyleSheet(QStringLiteral("color: red"));
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    auto* person = new QHBoxLayout;
    person->addWidget(new QLabel(QStringLiteral("职工账号"), this));
    person->addWidget(Edit9);
    person->addWidget(new QLabel(QStringLiteral("姓名"), this));
    person->addWidget(Edit10);
    person->addWidget(BitBtn4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addWidget(notes);
    layout->addLayout(MakeButtonRow({BitBtn3}));
    layout->addWidget(rule);
    layout->addLayout(person);
    layout->addLayout(MakeButtonRow({BitBtn2}));

    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        on(r, &QRadioButton::clicked, this, &TfZLHJS_YQ::NameBtn);
    // The clicked signal carries no payment type, so each lambda supplies it.
    connect(BitBtn3, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { Pay(QStringLiteral("1")); }); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { Pay(QStringLiteral("2")); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DateTimePicker1->installEventFilter(this);
}

bool TfZLHJS_YQ::eventFilter(QObject* watched, QEvent* event)
{
    // True ends the handling of a key already used to move from the date picker to BitBtn3; other
    // events go on to the base class.
    if (EnterMovesOn(this, watched, event, {{QStringLiteral("DateTimePicker1"), QStringLiteral("BitBtn3")}}))
        return true;
    return zkw::ui::TForm::eventFilter(watched, event);
}

void TfZLHJS_YQ::NameBtn()
{
    LabelDate->setText(RadioButton3->isChecked() ? QStringLiteral("汇缴时间") : QStringLiteral("补缴时间"));
}

void TfZLHJS_YQ::FormShow()
{
    showUnitAndPayer();
}

void TfZLHJS_YQ::Pay(const QString& yqbjType)
{
    QString field;
    if (!CheckDeferredForm(payer->current(), DateTimePicker1->date(), &field)) {
        FocusNamed(this, field);
        return;
    }
    if (!RadioButton3->isChecked())
        return;
    FillDeferredRequest(payer->current(), RadioButton1->isChecked(), yqbjType);
    if (yqbjType == QLatin1String("2")) {
        QString name;
        // The account typed in Edit9 goes in, and the name reaches Edit10 only after a successful
        // choice.
        if (!ChooseDeferredPerson(Edit9->text(), name, &field)) {
            FocusNamed(this, field);
            return;
        }
        Edit10->setText(name);
    }
    if (!WebGetZLHJInfo_YQ())
        return;
    TfZLHBJMsg_YQ confirm(this);
    RunChild(confirm);
}

// The sample data is made before the form, then becomes its child so that Qt deletes both
// together.
ZKW_REGISTER_FORM(TfZLHJS_YQ, 524, []() -> std::unique_ptr<QWidget> {
    QObject* data = MakePayFormshotData();
    auto w = std::make_unique<TfZLHJS_YQ>();
    data->setParent(w.get());
    return w;
});
