#include "TfZLHJS_YQ.h"

#include "BusinessRecords.h"
#include "Edits.h"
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

TfZLHJS_YQ::TfZLHJS_YQ(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("TfZLHJS_YQ"));
    setWindowTitle(QStringLiteral("缓缴企业汇缴补缴（直联）"));
    RadioButton1 = new QRadioButton(QStringLiteral("基本公积金"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("补充公积金"), this);
    RadioButton3 = new QRadioButton(QStringLiteral("汇缴"), this);
    RadioButton4 = new QRadioButton(QStringLiteral("补缴"), this);
    NameWidgets({{RadioButton1, "RadioButton1"}, {RadioButton2, "RadioButton2"}, {RadioButton3, "RadioButton3"},
                 {RadioButton4, "RadioButton4"}});
    auto* types = new QButtonGroup(this);
    types->addButton(RadioButton1);
    types->addButton(RadioButton2);
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(RadioButton3);
    kinds->addButton(RadioButton4);
    RadioButton1->setChecked(true);
    RadioButton3->setChecked(true);
    RadioButton3->setVisible(false);
    RadioButton4->setVisible(false);
    EditAccount = new QLineEdit(this);
    EditUnitName = new QLineEdit(this);
    EditAccount->setEnabled(false);
    EditUnitName->setEnabled(false);
    Edit9 = new QLineEdit(this);
    Edit9->setMaxLength(20);
    Edit10 = new QLineEdit(this);
    Edit10->setReadOnly(true);
    NameWidgets({{EditAccount, "EditAccount"}, {EditUnitName, "EditUnitName"}, {Edit9, "Edit9"}, {Edit10, "Edit10"}});
    LabelDate = MakeLabel(QStringLiteral("Label3"), QStringLiteral("汇缴时间"), this);
    DateTimePicker1 = new zkw::widgets::DateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDate(QDate::currentDate());
    payer = new PayerRowWidgets(this, false);
    BitBtn3 = MakeButton(QStringLiteral("BitBtn3"), QStringLiteral("缓缴企业汇缴"), this);
    BitBtn4 = MakeButton(QStringLiteral("BitBtn4"), QStringLiteral("缓缴企业补缴"), this);
    BitBtn2 = MakeButton(QStringLiteral("BitBtn2"), QStringLiteral("退出"), this);

    auto* top = new QHBoxLayout;
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        top->addWidget(r);
    top->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("单位公积金账号"), this), 0, 0, Qt::AlignRight);
    grid->addWidget(EditAccount, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("单位名称"), this), 0, 2, Qt::AlignRight);
    grid->addWidget(EditUnitName, 0, 3);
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
    connect(BitBtn3, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { Pay(QStringLiteral("1")); }); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { Pay(QStringLiteral("2")); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfZLHJS_YQ::NameBtn()
{
    LabelDate->setText(RadioButton3->isChecked() ? QStringLiteral("汇缴时间") : QStringLiteral("补缴时间"));
}

void TfZLHJS_YQ::FormShow()
{
    DateTimePicker1->setDate(QDate::currentDate());
    RadioButton2->setEnabled(!GetHJYearMonth(QStringLiteral("20")).isEmpty());
    EditAccount->setText(SysInfo.Account);
    EditUnitName->setText(SysInfo.CompanyName);
    payer->FormShow();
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

ZKW_REGISTER_FORM(TfZLHJS_YQ, 524, []() -> std::unique_ptr<QWidget> {
    QObject* data = MakePayFormshotData();
    auto w = std::make_unique<TfZLHJS_YQ>();
    data->setParent(w.get());
    return w;
});
