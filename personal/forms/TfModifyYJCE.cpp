/*
 * Unseals one account described by QF_INFO: the user enters the ID number, salary and ratio, the
 * deposit is worked out from them, and btnSubmitClick takes one of three routes. A batch run only
 * hands the values back to the caller, a direct run sends them to the centre, and any other run
 * saves them as prepared business. After a direct success on a basic account the same form can be
 * refilled for the person's supplementary account. QFSubmitDone blocks a second submission and is
 * cleared on show and before that follow-up.
 */
#include "TfModifyYJCE.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "Edits.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "OpeningForms.h"
#include "OpeningRules.h"
#include "RatioCombo.h"
#include "Records.h"
#include "SingleUnsealing.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// FillRatioCombo receives the first key for accounts of ZHLX "10" and the second from
// lockSalaryForSupplementary.
const QString kRatioJB = u"PrivateBL_by_UnitBL_JB"_s;
const QString kRatioBC = u"PrivateBL_by_UnitBL_BC"_s;

} // namespace

TfModifyYJCE::TfModifyYJCE(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fModifyYJCE"_s);
    setWindowTitle(u"启封"_s);
    GroupBox1 = new QGroupBox(u"修改基数："_s, this);
    Edit1 = new QLineEdit(GroupBox1);
    Edit2 = new QLineEdit(GroupBox1);
    Edit3 = new QLineEdit(GroupBox1);
    CurrencyEdit1 = new zkw::widgets::CurrencyEdit(GroupBox1);
    ComboBox1 = new QComboBox(GroupBox1);
    CurrencyEdit2 = new zkw::widgets::CurrencyEdit(GroupBox1);
    DateTimePicker1 = new zkw::widgets::DateEdit(GroupBox1);
    NameWidgets({{GroupBox1, "GroupBox1"}, {Edit1, "Edit1"}, {Edit2, "Edit2"}, {Edit3, "Edit3"},
                 {CurrencyEdit1, "CurrencyEdit1"}, {ComboBox1, "ComboBox1"}, {CurrencyEdit2, "CurrencyEdit2"},
                 {DateTimePicker1, "DateTimePicker1"}});
    Edit1->setReadOnly(true);
    Edit2->setReadOnly(true);
    CurrencyEdit1->setMaximum(99999999);
    CurrencyEdit2->setEnabled(false);
    DateTimePicker1->setEnabled(false);
    // FormShow does not call FillRatioCombo for an account other than "10" outside direct
    // unsealing, so these items are the ones offered there.
    ComboBox1->addItem(u"请选择"_s);
    for (int ratio = 1; ratio <= 8; ++ratio)
        ComboBox1->addItem(QString::number(ratio));

    const auto label = [this](const char* name, const char* text) {
        return MakeLabel(QString::fromLatin1(name), QString::fromUtf8(text), GroupBox1);
    };
    lblDeposit = label("lblDeposit", "月缴存额：");
    btnSave = MakeButton(u"btnSave"_s, u"保存并提交"_s, this);
    btnSubmit = MakeButton(u"btnSubmit"_s, u"提交"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    btnExit2 = MakeButton(u"btnExit2"_s, u"退出"_s, this);
    btnGetSalary = MakeButton(u"btnGetSalary"_s, u"获取"_s, GroupBox1);
    btnModify = MakeButton(u"btnModify"_s, u"修改职工信息"_s, this);
    btnGetSalary->hide();
    btnModify->hide();
    // Enter moves to the next field; a dialog would otherwise press its first button and submit.
    for (QPushButton* b : {btnSave, btnSubmit, btnExit, btnExit2, btnGetSalary, btnModify})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout(GroupBox1);
    const auto row = [grid](int r, QLabel* l, QWidget* field) { AddGridField(grid, r, 0, l, field); };
    row(0, label("lblAccount", "个人账号："), Edit1);
    row(1, label("lblName", "姓    名："), Edit2);
    row(2, label("lblId", "证件号码："), Edit3);
    grid->addWidget(btnGetSalary, 2, 2);
    row(3, label("lblSalary", "工资收入："), CurrencyEdit1);
    row(4, label("lblRatio", "缴存比例："), ComboBox1);
    grid->addWidget(label("lblPercent", "%"), 4, 2);
    row(5, lblDeposit, CurrencyEdit2);
    row(6, label("lblDate", "操作时间："), DateTimePicker1);
    grid->setColumnMinimumWidth(1, 200);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->addWidget(GroupBox1);
    layout->addLayout(MakeButtonRow({btnModify, btnSave, btnSubmit, btnExit, btnExit2}));

    on(CurrencyEdit1, &QLineEdit::editingFinished, this, &TfModifyYJCE::CurrencyEdit1Exit);
    // activated fires only on a user's choice, so filling the list from code does not recalculate
    // the deposit.
    on(ComboBox1, &QComboBox::activated, this, &TfModifyYJCE::ComboBox1Exit);
    // Both buttons share one handler; the route depends on QF_INFO and UnsealingIsDirect, not on
    // which button was pressed.
    on(btnSave, &QPushButton::clicked, this, &TfModifyYJCE::btnSubmitClick);
    on(btnSubmit, &QPushButton::clicked, this, &TfModifyYJCE::btnSubmitClick);
    on(btnGetSalary, &QPushButton::clicked, this, &TfModifyYJCE::btnGetSalaryClick);
    on(btnModify, &QPushButton::clicked, this, &TfModifyYJCE::btnModifyClick);
    on(btnExit, &QPushButton::clicked, this, &TfModifyYJCE::btnExitClick);
    on(btnExit2, &QPushButton::clicked, this, &TfModifyYJCE::btnExitClick);
    connect(Edit3, &QLineEdit::returnPressed, CurrencyEdit1, [this] { CurrencyEdit1->setFocus(); });
    connect(CurrencyEdit1, &QLineEdit::returnPressed, ComboBox1, [this] { ComboBox1->setFocus(); });
}

void TfModifyYJCE::FormShow()
{
    QFSubmitDone = false;
    DateTimePicker1->setDate(QDate::currentDate());
    Edit1->setText(QF_INFO.Account);
    Edit2->setText(QF_INFO.Name);
    Edit3->clear();
    Edit3->setFocus(); // the user confirms the ID number first
    // Cleared on show and set only in the batch branch of btnSubmitClick, so leaving by an exit
    // button keeps it false for the caller.
    QF_INFO.isPLSubmit = false;
    btnSubmit->setText(QF_INFO.isPLQF ? u"确定"_s : u"提交"_s);
    setWindowTitle(u"启封"_s + (DBFormInfo.isZL ? u"（直联业务）"_s : u"（预处理业务）"_s));
    if (QF_INFO.ZHLX == QLatin1String("10")) {
        FillRatioCombo(kRatioJB, ComboBox1);
    } else if (UnsealingIsDirect()) {
        // The salary is the basic account's; without one there is nothing to unseal.
        CurrencyEdit1->setValue(FenOfText(QF_INFO.salary));
        lockSalaryForSupplementary();
        if (CurrencyEdit1->value() == 0)
            reject();
    }
}

// Also used when the form is refilled after a basic unsealing, where the salary already entered
// stays in place. The deposit row is shown only if the ratio list is enabled, which is read after
// FillRatioCombo has run.
void TfModifyYJCE::lockSalaryForSupplementary()
{
    CurrencyEdit1->setEnabled(false);
    FillRatioCombo(kRatioBC, ComboBox1);
    lblDeposit->setVisible(ComboBox1->isEnabled());
    CurrencyEdit2->setVisible(ComboBox1->isEnabled());
}

// The flag settles what happens when no ratio is chosen. Leaving the salary field passes false and
// keeps the deposit shown, while picking an item without a ratio passes true and sets it to 0.
void TfModifyYJCE::setDeposit(bool zeroWithoutRatio)
{
    const std::optional<int> ratio = ChosenRatio(ComboBox1);
    if (ratio)
        CurrencyEdit2->setValue(OpeningDeposit(QF_INFO.ZHLX, ratio, CurrencyEdit1->value()));
    else if (zeroWithoutRatio)
        CurrencyEdit2->setValue(0);
}

void TfModifyYJCE::CurrencyEdit1Exit()
{
    // A zero salary gives a zero deposit whatever the ratio, so OpeningDeposit is not called from
    // here for it.
    if (CurrencyEdit1->value() == 0)
        CurrencyEdit2->setValue(0);
    else
        setDeposit(false);
}

void TfModifyYJCE::ComboBox1Exit() { setDeposit(true); }

SingleUnsealInput TfModifyYJCE::input() const
{
    return {Edit3->text(), CurrencyEdit1->value(), ChosenRatio(ComboBox1), DateTimePicker1->date()};
}

void TfModifyYJCE::btnSubmitClick()
{
    if (QFSubmitDone) {
        ShowInfo(u"启封业务已操作成功，请勿重复提交！"_s);
        return;
    }
    // A modifiable copy, because the check may fill in depositFen. A positive result is shown even
    // when the check then refuses, so the user sees the figure that was worked out.
    SingleUnsealInput in = input();
    const CheckResult check = CheckSingleUnsealing(in);
    if (in.depositFen > 0)
        CurrencyEdit2->setValue(in.depositFen);
    if (!check.ok) {
        FocusNamed(this, check.field);
        return;
    }
    // Called only after the check has passed and before the routes part; the direct and the
    // prepared route both go on with this operId.
    const QString operId = TakeUnsealValues(in);
    // In a batch nothing is sent or stored here. The caller learns from isPLSubmit and the
    // accepted dialog that the values were confirmed.
    if (QF_INFO.isPLQF) {
        QF_INFO.isPLSubmit = true;
        accept();
        return;
    }
    const bool direct = UnsealingIsDirect();
    // Tested before the confirmation, so the user is not asked to confirm an unsealing that cannot
    // go ahead. Both this and a declined confirmation leave the form open with its input.
    if (direct && !CheckUnsealNotChangedSinceDownload())
        return;
    if (!ConfirmUnsealing(direct))
        return;
    if (direct) {
        submitDirect(operId, in);
    } else if (SavePreparedUnsealing(operId, in)) {
        // A prepared save that succeeds leaves the form open, and another press then gets only the
        // "already done" message. A failed save closes the form as rejected.
        QFSubmitDone = true;
    } else {
        reject();
    }
}

void TfModifyYJCE::submitDirect(const QString& operId, const SingleUnsealInput& in)
{
    // One submission at a time: the buttons stay disabled until the centre has answered.
    UnsealOutcome outcome;
    {
        // The inner block ends the lock as soon as the answer is in, before the question or the
        // closing of the form below.
        const ButtonsLocked locked({btnSave, btnSubmit, btnExit, btnExit2});
        outcome = SubmitSingleUnsealing(operId, in);
    }
    if (outcome != UnsealOutcome::Accepted)
        return; // the form stays open
    // Set before the branches below, so if the form stays open because there is no twin account, a
    // repeated press is refused.
    QFSubmitDone = true;
    // Only a "10" account can lead on to a supplementary one; any other type ends here.
    if (QF_INFO.ZHLX != QLatin1String("10")) {
        accept();
        return;
    }
    const QString twin = SealedSupplementaryTwin(QF_INFO.Account);
    if (twin.isEmpty())
        return;
    if (AskYesNo(u"是否为该员工进行补充启封直联业务？"_s) != IDYES) {
        accept();
        return;
    }
    prepareFollowUp(twin);
}

void TfModifyYJCE::prepareFollowUp(const QString& suppAccount)
{
    // The follow-up is a new submission, and with the flag still set btnSubmitClick would turn it
    // away as a repeat. The ID number is filled in from QF_INFO, so the user need not type it
    // again.
    QFSubmitDone = false;
    Edit1->setText(suppAccount);
    Edit3->setText(QF_INFO.id);
    PrepareSupplementaryFollowUp(suppAccount);
    lockSalaryForSupplementary();
}

void TfModifyYJCE::btnGetSalaryClick()
{
    // No salary leaves the fields untouched. A fetched one is always shown, but the deposit is
    // recalculated only with a ratio chosen and a salary above 0.
    const std::optional<qint64> salary = FetchUnsealSalary(Edit3->text());
    if (!salary)
        return;
    CurrencyEdit1->setValue(*salary);
    if (ChosenRatio(ComboBox1) && *salary > 0)
        setDeposit(false);
}

void TfModifyYJCE::btnModifyClick() { OpenForm(u"TfXGSFZ"_s, this); }

void TfModifyYJCE::btnExitClick() { reject(); }

namespace {

// Formshots: one sealed person of the opening unit.
void unsealFixture(const char* zhlx, const char* account, bool direct, bool batch)
{
    // zhlx and direct together pick the branch FormShow takes. The salary is not zero because a
    // direct supplementary form closes itself when it is.
    OpeningFormshotUnit();
    QF_INFO = {};
    QF_INFO.Account = QString::fromLatin1(account);
    QF_INFO.Name = u"张三"_s;
    QF_INFO.id = u"110101199003070011"_s;
    QF_INFO.ZHLX = QString::fromLatin1(zhlx);
    QF_INFO.salary = u"6000"_s;
    QF_INFO.isPLQF = batch;
    SysInfo.isConn = true;
    SysInfo.isQFZL = direct;
    DBFormInfo.FormCaption = u"启封"_s;
    DBFormInfo.isZL = direct;
}

} // namespace

ZKW_REGISTER_FORM(TfModifyYJCE, 410, []() -> std::unique_ptr<QWidget> {
    unsealFixture("10", "123456789012", true, false);
    return std::make_unique<TfModifyYJCE>(); // filled when shown
});
// Shows the locked salary field with the supplementary ratio list.
ZKW_REGISTER_FORM_VIEW(TfModifyYJCE_supplementary, 411, []() -> std::unique_ptr<QWidget> {
    unsealFixture("20", "209123456780", true, false);
    return std::make_unique<TfModifyYJCE>();
});
// The same account without the direct route: the salary field stays open for input and the title
// names prepared business.
ZKW_REGISTER_FORM_VIEW(TfModifyYJCE_prepared, 412, []() -> std::unique_ptr<QWidget> {
    unsealFixture("20", "209123456780", false, false);
    return std::make_unique<TfModifyYJCE>();
});
// The batch flag changes the submit button to "确定".
ZKW_REGISTER_FORM_VIEW(TfModifyYJCE_batch, 413, []() -> std::unique_ptr<QWidget> {
    unsealFixture("10", "123456789012", true, true);
    return std::make_unique<TfModifyYJCE>();
});
