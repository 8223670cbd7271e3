/*
 * Collects the unit, period, date and payer account of a direct payment and starts it.
 * PaymentFormParts supplies the shared fields and PayerRowWidgets the account row, which keeps its
 * list and the stored accounts in step. FormShow fills the fields, NameBtn adapts them to the
 * chosen radio buttons, and formData takes the snapshot that the button handlers work from. A
 * checked remittance goes on to the assessment and TfZLHBJMsg, while a supplementary payment goes
 * to TfZLBJBL. The slip and list handlers pass their choices on through RptInfo, and the slip also
 * through HJ.
 */
#include "TfZLHJS.h"

#include "BusinessRecords.h"
#include "ChangeListPrints.h"
#include "Edits.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "PayFormshotData.h"
#include "PayerAccountForms.h"
#include "OnlineOperations.h"
#include "Records.h"
#include "RemittancePrintData.h"
#include "RemittancePrints.h"
#include "StringGrid.h"
#include "TextUtils.h"
#include "TfZLHBJMsg.h"

#include <QScopeGuard>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLineEdit* readOnlyEdit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

} // namespace

// The widgets are children of the form, not of this object, and the form deletes both. Without
// withFetch, Button3 is null, so code that walks the three buttons has to test for it.
PayerRowWidgets::PayerRowWidgets(zkw::ui::TForm* form, bool withFetch) : QObject(form), form_(form)
{
    ComboBox1 = new QComboBox(form);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    // An account holds up to 32 characters; the list never cuts one short.
    ComboBox1->setMinimumContentsLength(32);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    EditBank = readOnlyEdit("Edit4", form);
    EditName = readOnlyEdit("Edit5", form);
    EditQs = readOnlyEdit("Edit6", form);
    EditOrga = readOnlyEdit("Edit7", form);
    EditMobile = new QLineEdit(form);
    EditMobile->setObjectName(QStringLiteral("Edit8"));
    // The limit also cuts text set by code, such as a stored number in showRow.
    EditMobile->setMaxLength(11);
    Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("+"), form);
    Button2 = MakeButton(QStringLiteral("Button2"), QStringLiteral("-"), form);
    Button3 = withFetch ? MakeButton(QStringLiteral("Button3"), QStringLiteral("▽"), form) : nullptr;
    for (QPushButton* b : {Button1, Button2, Button3})
        if (b)
            b->setMinimumWidth(28), b->setMaximumWidth(32);
    // activated fires for a choice by the user, not for setCurrentIndex, so code that selects an
    // entry must fill the fields itself.
    connect(ComboBox1, &QComboBox::activated, this, [this] { zkw::ui::guarded([this] { ComboBox1Select(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { Button2Click(); }); });
    if (Button3)
        connect(Button3, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { Button3Click(); }); });
}

// Takes three grid rows and columns 0 to 3: placed at row 3, it fills rows 3 to 5, so the next
// free row is row + 3.
void PayerRowWidgets::place(QGridLayout* grid, int row)
{
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(ComboBox1, 1);
    for (QPushButton* b : {Button1, Button2, Button3})
        if (b)
            accountRow->addWidget(b);
    grid->addWidget(new QLabel(QStringLiteral("付款账号"), form_), row, 0, Qt::AlignRight);
    grid->addLayout(accountRow, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("付款银行名称"), form_), row, 2, Qt::AlignRight);
    grid->addWidget(EditBank, row, 3);
    grid->addWidget(new QLabel(QStringLiteral("付款方户名"), form_), row + 1, 0, Qt::AlignRight);
    grid->addWidget(EditName, row + 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("开户行清算行号"), form_), row + 1, 2, Qt::AlignRight);
    grid->addWidget(EditQs, row + 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("组织机构代码"), form_), row + 2, 0, Qt::AlignRight);
    grid->addWidget(EditOrga, row + 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("手机号码"), form_), row + 2, 2, Qt::AlignRight);
    grid->addWidget(EditMobile, row + 2, 3);
}

void PayerRowWidgets::GetAccountList()
{
    ComboBox1->clear();
    ComboBox1->addItems(PayerAccountList());
    // Adding items to an empty list selects the first one; clearing that keeps an account from
    // being chosen without the user or FormShow.
    ComboBox1->setCurrentIndex(-1);
}

// Fills the fields beside the list. row.account is not used, since the account is whatever
// ComboBox1 has selected; callers may leave it empty.
void PayerRowWidgets::showRow(const PayerRow& row, bool withMobile)
{
    EditBank->setText(row.bankName);
    EditName->setText(row.accountName);
    EditQs->setText(row.qsAccount);
    EditOrga->setText(row.orgaCode);
    if (withMobile)
        EditMobile->setText(row.mobile);
}

void PayerRowWidgets::ComboBox1Select() { showRow(PayerAccountRow(ComboBox1->currentText()), true); }

void PayerRowWidgets::FormShow()
{
    GetAccountList();
    // findText gives -1 if the remembered account is no longer stored, which leaves nothing
    // selected; the lookup below then runs with an empty account.
    ComboBox1->setCurrentIndex(ComboBox1->findText(RememberedPayerAccount()));
    ComboBox1Select();
}

void PayerRowWidgets::appendAndSelect(const QString& account)
{
    ComboBox1->addItem(account);
    // The new entry is the last: with two accounts listed it gets index 2. The fields still show
    // the previous account until the caller runs showRow.
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
}

// Adds an account through the TfHBJZHXX dialog. With two stored the dialog opens, with three the
// user has to delete one first; leaving the dialog without accepting changes nothing here.
void PayerRowWidgets::Button1Click()
{
    if (PayerAccountCount() >= 3) {
        ShowInfo(QStringLiteral("已存在3个付款账号，如需变更，请先点击右侧“-”号进行删除。"));
        return;
    }
    TfHBJZHXX dialog(form_);
    if (form_->RunChild(dialog) != QDialog::Accepted)
        return;
    const PayerRow typed = dialog.typed();
    appendAndSelect(TrimBlanks(typed.account));
    // The dialog's row is shown without a mobile number, so false keeps the one already in
    // EditMobile.
    showRow({{}, TrimBlanks(typed.bankName), TrimBlanks(typed.accountName), TrimBlanks(typed.qsAccount),
             TrimBlanks(typed.orgaCode), {}},
            false);
}

// Deletes the selected account after a confirmation. The reload leaves nothing selected, so the
// fields are cleared too, the mobile number included, and the user picks the next account.
void PayerRowWidgets::Button2Click()
{
    const QString account = ComboBox1->currentText();
    if (account.isEmpty()) {
        ShowInfo(QStringLiteral("没有账号，无法删除！"));
        return;
    }
    if (AskOkCancel(QStringLiteral("确认删除当前的付款银行信息记录(账号：") + account + QStringLiteral(")吗？")) != IDOK)
        return;
    DeletePayerAccount(account);
    GetAccountList();
    showRow({}, true);
}

// Takes over the account that WebQueryHBJZHXX leaves in ZLHBJInfo. The record is read only after
// the call returned true, and here the mobile number is replaced as well.
void PayerRowWidgets::Button3Click()
{
    if (!WebQueryHBJZHXX())
        return;
    const TZLHBJInfo& r = ZLHBJInfo;
    appendAndSelect(r.sAccount);
    showRow({{}, TrimBlanks(r.sBankName), TrimBlanks(r.sAccountname), TrimBlanks(r.sQs_account), TrimBlanks(r.sOrgaCode),
             TrimBlanks(r.sMobile)},
            true);
}

// Returns the texts as they stand, untrimmed. The values are matched to PayerRow by position, as
// in the showRow calls above, so a change to the order of its fields must be made in all of them.
PayerRow PayerRowWidgets::current() const
{
    return {ComboBox1->currentText(), EditBank->text(), EditName->text(), EditQs->text(), EditOrga->text(),
            EditMobile->text()};
}

PaymentFormParts::PaymentFormParts(zkw::ui::TForm* form, bool withFetch)
{
    RadioButton1 = new QRadioButton(QStringLiteral("基本公积金"), form);
    RadioButton2 = new QRadioButton(QStringLiteral("补充公积金"), form);
    RadioButton3 = new QRadioButton(QStringLiteral("汇缴"), form);
    RadioButton4 = new QRadioButton(QStringLiteral("补缴"), form);
    NameWidgets({{RadioButton1, "RadioButton1"}, {RadioButton2, "RadioButton2"}, {RadioButton3, "RadioButton3"},
                 {RadioButton4, "RadioButton4"}});
    // Two groups keep the account type and the payment kind independent; radio buttons that share
    // a parent would otherwise exclude one another, and choosing a kind would clear the type.
    auto* types = new QButtonGroup(form);
    types->addButton(RadioButton1);
    types->addButton(RadioButton2);
    auto* kinds = new QButtonGroup(form);
    kinds->addButton(RadioButton3);
    kinds->addButton(RadioButton4);
    RadioButton1->setChecked(true);
    RadioButton3->setChecked(true);
    EditAccount = readOnlyEdit("EditAccount", form);
    EditUnitName = readOnlyEdit("EditUnitName", form);
    LabelDate = MakeLabel(QStringLiteral("Label3"), QStringLiteral("汇缴时间"), form);
    DateTimePicker1 = new zkw::widgets::DateEdit(form);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDate(QDate::currentDate());
    payer = new PayerRowWidgets(form, withFetch);
}

void PaymentFormParts::placeUnit(QGridLayout* grid, int row, QWidget* parent)
{
    grid->addWidget(new QLabel(QStringLiteral("单位公积金账号"), parent), row, 0, Qt::AlignRight);
    grid->addWidget(EditAccount, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("单位名称"), parent), row, 2, Qt::AlignRight);
    grid->addWidget(EditUnitName, row, 3);
}

// Refreshes what can change between two showings: the date goes back to today, and the unit and
// payer are read again.
void PaymentFormParts::showUnitAndPayer()
{
    DateTimePicker1->setDate(QDate::currentDate());
    // An empty month for type "20" means that there is nothing to remit for it, so the choice is
    // closed.
    RadioButton2->setEnabled(!GetHJYearMonth(QStringLiteral("20")).isEmpty());
    EditAccount->setText(SysInfo.Account);
    EditUnitName->setText(SysInfo.CompanyName);
    payer->FormShow();
}

// PaymentFormParts gives its widgets this form as parent, so the TForm base has to be constructed
// before it.
TfZLHJS::TfZLHJS(QWidget* owner) : TForm(owner), PaymentFormParts(this, true)
{
    setObjectName(QStringLiteral("TfZLHJS"));
    setWindowTitle(QStringLiteral("汇缴（直联）"));
    Edit1 = readOnlyEdit("Edit1", this);
    // Four characters fit a year and also "漏缴补缴", which NameBtn puts here; a longer text would be
    // cut.
    Edit1->setMaxLength(4);
    Edit2 = readOnlyEdit("Edit2", this);
    Edit2->setMaxLength(2);
    LabelYear = MakeLabel(QStringLiteral("Label1"), QStringLiteral("缴交期（年）"), this);
    LabelMonth = MakeLabel(QStringLiteral("Label2"), QStringLiteral("缴交期（月）"), this);
    BitBtn3 = MakeButton(QStringLiteral("BitBtn3"), QStringLiteral("汇缴"), this);
    BitBtn2 = MakeButton(QStringLiteral("BitBtn2"), QStringLiteral("退出"), this);
    BitBtn1 = MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("汇缴书"), this);
    BitBtn4 = MakeButton(QStringLiteral("BitBtn4"), QStringLiteral("变更清册"), this);
    BitBtn1->setVisible(false);
    BitBtn4->setVisible(false);

    auto* top = new QHBoxLayout;
    auto* typeBox = new QGroupBox(QStringLiteral("账户类型"), this);
    auto* tl = new QHBoxLayout(typeBox);
    tl->addWidget(RadioButton1);
    tl->addWidget(RadioButton2);
    auto* kindBox = new QGroupBox(QStringLiteral("缴存类型"), this);
    auto* kl = new QHBoxLayout(kindBox);
    kl->addWidget(RadioButton3);
    kl->addWidget(RadioButton4);
    top->addWidget(typeBox);
    top->addWidget(kindBox);

    auto* grid = new QGridLayout;
    // The unit takes row 0, the period row 1, the date row 2 and the payer rows 3 to 5.
    placeUnit(grid, 0, this);
    grid->addWidget(LabelYear, 1, 0, Qt::AlignRight);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(LabelMonth, 1, 2, Qt::AlignRight);
    grid->addWidget(Edit2, 1, 3);
    grid->addWidget(LabelDate, 2, 0, Qt::AlignRight);
    grid->addWidget(DateTimePicker1, 2, 1);
    payer->place(grid, 3);

    auto* notes = new QLabel(
        QStringLiteral("1、如您需增加或清除付款银行信息，可通过付款账号边的“+”或“-”按钮进行变更。\n"
                       "2、如单位曾在网上成功办理过跨行缴存，页面未能显示付款账户等信息，可尝试点击“▽”。\n"
                       "3、为避免重复扣款，请向缴费银行确认是否已发生扣款。请在资金业务提交成功三十分钟后进行业务结果查询。\n"
                       "4、如果业务结果查询为失败，单位可在本系统中重新发起缴存，切勿通过网银等直接向公积金中心汇款。\n"
                       "5、如单位缴存方式为柜面提交支票，请勿在提交支票当天点击此页面中的“汇缴”或“补缴”按钮，否则将造\n"
                       "成单位账户核定，影响单位缴存"),
        this);
    notes->setObjectName(QStringLiteral("LabelNotes"));
    notes->setStyleSheet(QStringLiteral("color: red"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addWidget(notes);
    layout->addLayout(MakeButtonRow({BitBtn1, BitBtn4, BitBtn3, BitBtn2}));

    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        on(r, &QRadioButton::clicked, this, &TfZLHJS::NameBtn);
    on(BitBtn3, &QPushButton::clicked, this, &TfZLHJS::BitBtn3Click);
    on(BitBtn1, &QPushButton::clicked, this, &TfZLHJS::BitBtn1Click);
    on(BitBtn4, &QPushButton::clicked, this, &TfZLHJS::BitBtn4Click);
    // A working grid that the list preparations in BitBtn4Click get; it is in no layout, and the
    // form owns it.
    printGrid_ = new TStringGrid(this);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs for all four radio buttons and derives every caption from their present state, so the order
// of the clicks does not matter. Edit1 has two uses: the year of a remittance, or the reason of a
// supplementary payment.
void TfZLHJS::NameBtn()
{
    const bool remit = RadioButton3->isChecked();
    setWindowTitle(remit ? QStringLiteral("汇缴（直联）") : QStringLiteral("补缴（直联）"));
    BitBtn3->setText(remit ? QStringLiteral("汇缴") : QStringLiteral("补缴"));
    BitBtn1->setText(remit ? QStringLiteral("汇缴书") : QStringLiteral("补缴书"));
    BitBtn4->setText(remit ? QStringLiteral("变更清册") : QStringLiteral("补缴清册"));
    LabelDate->setText(remit ? QStringLiteral("汇缴时间") : QStringLiteral("补缴时间"));
    LabelYear->setText(remit ? QStringLiteral("缴交期（年）") : QStringLiteral("补缴原因"));
    LabelMonth->setVisible(remit);
    Edit2->setVisible(remit);
    if (remit) {
        // The month comes as year and month in one text: "202405" gives "2024" and "05". An empty
        // text leaves both fields empty.
        const QString expected = GetHJYearMonth(RadioButton1->isChecked() ? QStringLiteral("10") : QStringLiteral("20"));
        Edit1->setText(expected.left(4));
        Edit2->setText(expected.mid(4, 2));
    } else {
        Edit1->setText(QStringLiteral("漏缴补缴"));
    }
}

// Starts with the basic type and its month. setChecked does not emit clicked, so NameBtn does not
// run and the period is filled here; the payment kind is left as it was.
void TfZLHJS::FormShow()
{
    // Declared first, so it runs last: formShown comes after the unit and payer are filled, and on
    // an early exit too.
    const auto done = qScopeGuard([this] { emit formShown(); });
    RadioButton1->setChecked(true);
    const QString expected = GetHJYearMonth(QStringLiteral("10"));
    Edit1->setText(expected.left(4));
    Edit2->setText(expected.mid(4, 2));
    showUnitAndPayer();
}

// The meaning of year and month depends on remittance. For a supplementary payment, year holds the
// reason text and month whatever the hidden Edit2 still contains, so test remittance before using
// them.
PaymentForm TfZLHJS::formData() const
{
    PaymentForm f;
    f.remittance = RadioButton3->isChecked();
    f.basic = RadioButton1->isChecked();
    f.year = Edit1->text();
    f.month = Edit2->text();
    f.payDate = DateTimePicker1->date();
    f.payer = payer->current();
    return f;
}

// Checks the form, records the request and hands over to the next window. Each step that fails or
// is declined ends the click and leaves this form open with its entries.
void TfZLHJS::BitBtn3Click()
{
    const PaymentForm f = formData();
    QString field;
    // On failure the check names the widget at fault in field, which then gets the focus.
    if (!CheckData1(f, &field)) {
        FocusNamed(this, field);
        return;
    }
    // Comes before the branch, so both kinds continue from the same recorded request.
    FillPaymentRequest(f);
    if (!f.remittance) {
        OpenForm(QStringLiteral("TfZLBJBL"), this);
        return;
    }
    if (!ConfirmDeferredUnitRemittance())
        return;
    if (!WebGetZLHJInfo())
        return;
    // Created only now, because its constructor reads ZLHBJInfo. The result is not used: accepted
    // says only that an order was attempted.
    TfZLHBJMsg confirm(this);
    RunChild(confirm);
}

// Prints the slip for the chosen type and kind. The shared records are filled before the figures
// are prepared, and nothing is printed if that preparation returns false.
void TfZLHJS::BitBtn1Click()
{
    const PaymentForm f = formData();
    RptInfo.hjyear = TrimBlanks(f.year);
    RptInfo.hjmonth = TrimBlanks(f.month);
    RptInfo.czTime = f.payDate;
    RptInfo.IsJBZkw = f.basic;
    HJ.isHJ = f.remittance;
    // The month is padded to two digits so that the period keeps six: "2024" and "5" give
    // "202405", while "05" stays as it is.
    if (PrepareSlipFigures(f.basic, f.remittance, RptInfo.hjyear + RptInfo.hjmonth.rightJustified(2, u'0'), f.payDate))
        PrintRemittanceSlipDirect(f.payDate);
}

// Prints the list behind a payment: the persons' list for a supplementary payment, the change list
// for a remittance. Both prepare their data with printGrid_ first and print only if that succeeds.
void TfZLHJS::BitBtn4Click()
{
    const PaymentForm f = formData();
    RptInfo.IsJBZkw = f.basic;
    if (!CheckData(f))
        return;
    if (!f.remittance) {
        if (PrepareSupplementaryList(f.basic, f.payDate, printGrid_))
            PrintSupplementaryPaymentListDirect(f.payDate);
        return;
    }
    if (!PrepareChangeList(f.basic, RptInfo.Date, printGrid_))
        return;
    // The type picks the change list's print; "Supplementary" in the second name means the account
    // type here, not the payment kind.
    if (f.basic)
        PrintRemittanceChangeListDirect(f.payDate);
    else
        PrintSupplementaryRemittanceChangeListDirect(f.payDate);
}

// formshots: the remittance with the stored payer account, and the supplementary kind.
ZKW_REGISTER_FORM(TfZLHJS, 520, []() -> std::unique_ptr<QWidget> {
    QObject* data = MakePayFormshotData();
    auto w = std::make_unique<TfZLHJS>();
    data->setParent(w.get());
    return w;
});
ZKW_REGISTER_FORM_VIEW(TfZLHJS_supplementary, 520, []() -> std::unique_ptr<QWidget> {
    QObject* data = MakePayFormshotData();
    auto w = std::make_unique<TfZLHJS>();
    data->setParent(w.get());
    w->RadioButton4->setChecked(true);
    // FormShow writes a year into Edit1, and setChecked above runs no handler. Hooking NameBtn to
    // formShown applies the supplementary captions after that filling.
    QObject::connect(w.get(), &TfZLHJS::formShown, w.get(), &TfZLHJS::NameBtn);
    return w;
});
