/*
 * Prepares a salary stop for one person whose basic account is in FC and supplementary account in
 * FC2. FormShow works out which of the two accounts exist and enables their edits accordingly;
 * CheckBox1 can then take the supplementary one out. The enabled state of the two account edits is
 * what btnSaveClick passes on as the choice of accounts, so it is data and not just appearance.
 * Saving disables btnSave, after which printing no longer asks about unsaved data.
 */
#include "TFrm_FCSQ.h"

#include "BusinessRecords.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "OpeningForms.h"
#include "Records.h"
#include "SalaryStop.h"
#include "StopPaymentPrints.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Grey and disabled, or white and enabled, as the form shows an account that takes part or not.
void setTakesPart(QLineEdit* edit, bool on)
{
    // btnSaveClick reads this flag to decide whether the account is stopped, so a change to it
    // alters what is saved. The edits are read-only as well, so enabling one does not make it
    // editable.
    edit->setEnabled(on);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, on ? QColor(Qt::white) : QColor(Qt::lightGray));
    edit->setPalette(p);
}

} // namespace

TFrm_FCSQ::TFrm_FCSQ(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"Frm_FCSQ"_s);
    setWindowTitle(u"停薪停缴（预处理业务）"_s);
    GroupBox1 = new QGroupBox(this);
    edtName = new QLineEdit(GroupBox1);
    edtAccount = new QLineEdit(GroupBox1);
    edtIdNo = new QLineEdit(GroupBox1);
    DateTimePicker1 = new zkw::widgets::DateEdit(GroupBox1);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox2 = new QComboBox(GroupBox1);
    CheckBox1 = new QCheckBox(u"职工补充公积金帐号："_s, GroupBox1);
    edtBcAccount = new QLineEdit(GroupBox1);
    NameWidgets({{GroupBox1, "GroupBox1"}, {edtName, "edtName"}, {edtAccount, "edtAccount"}, {edtIdNo, "edtIdNo"},
                 {DateTimePicker1, "DateTimePicker1"}, {ComboBox1, "ComboBox1"}, {ComboBox2, "ComboBox2"},
                 {CheckBox1, "CheckBox1"}, {edtBcAccount, "edtBcAccount"}});
    for (QLineEdit* e : {edtName, edtAccount, edtIdNo, edtBcAccount})
        e->setReadOnly(true);
    auto* grid = new QGridLayout(GroupBox1);
    AddGridFields(grid, GroupBox1,
                  {{0, 0, "Label1", "职工姓名：", edtName},
                   {1, 0, "Label2", "职工公积金帐号：", edtAccount},
                   {2, 0, "Label3", "职工身份证号：", edtIdNo},
                   {3, 0, "Label4", "封存日期：", DateTimePicker1},
                   {4, 0, "Label5", "停缴原因：", ComboBox1},
                   {5, 0, "Label6", "停缴期限：", ComboBox2}});
    grid->addWidget(CheckBox1, 6, 0, Qt::AlignRight);
    grid->addWidget(edtBcAccount, 6, 1);
    grid->setColumnMinimumWidth(1, 260);

    btnPrint = MakeButton(u"btnPrint"_s, u"申请表"_s, this);
    btnSave = MakeButton(u"btnSave"_s, u"保存"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    on(CheckBox1, &QCheckBox::clicked, this, &TFrm_FCSQ::CheckBox1Click);
    on(btnPrint, &QPushButton::clicked, this, &TFrm_FCSQ::btnPrintClick);
    on(btnSave, &QPushButton::clicked, this, &TFrm_FCSQ::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrm_FCSQ::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(MakeButtonRow({btnPrint, btnSave, btnExit}));
}

void TFrm_FCSQ::FormShow()
{
    ComboBox1->clear();
    ComboBox1->addItems(SalaryStopReasonItems());
    ComboBox1->setCurrentIndex(0);
    ComboBox2->clear();
    ComboBox2->addItems(SalaryStopTermItems());
    ComboBox2->setCurrentIndex(0);
    setWindowTitle(DBFormInfo.FormCaption + u"（预处理业务）"_s);
    DateTimePicker1->setDate(QDate::currentDate());
    // Without a basic account the name and ID number come from FC2. The basic account edit is
    // still filled from FC and so stays empty and grey.
    const bool basic = !FC.sEmpAccos.isEmpty();
    const TFC& person = basic ? FC : FC2;
    edtName->setText(person.sEmpNames);
    edtAccount->setText(FC.sEmpAccos);
    edtIdNo->setText(person.sIDNos);
    setTakesPart(edtAccount, basic);
    edtBcAccount->setText(FC2.sEmpAccos);
    // setChecked does not emit clicked, so CheckBox1Click does not run here; the edit's state and
    // FC2.TXTJ_With_bc are therefore set separately below.
    CheckBox1->setChecked(true);
    setTakesPart(edtBcAccount, !FC2.sEmpAccos.isEmpty());
    // The box can be cleared only when both accounts exist. With a supplementary account alone it
    // stays ticked and locked, so the user cannot deselect the one account there is to stop.
    CheckBox1->setEnabled(basic && !FC2.sEmpAccos.isEmpty());
    // At every show: a supplementary account chosen alone is stopped too.
    FC2.TXTJ_With_bc = true;
    btnSave->setEnabled(true);
}

void TFrm_FCSQ::CheckBox1Click()
{
    // The flag in FC2 and the enabled state of the edit carry the same choice and must change
    // together, because saving reads the edit.
    FC2.TXTJ_With_bc = CheckBox1->isChecked();
    setTakesPart(edtBcAccount, CheckBox1->isChecked());
}

// The reason is checked by its text but the term by its position, so the order of
// SalaryStopTermItems matters to CheckSalaryStop.
bool TFrm_FCSQ::checkInput()
{
    const CheckResult check = CheckSalaryStop(ComboBox1->currentText(), ComboBox2->currentIndex());
    if (!check.ok)
        FocusNamed(this, check.field);
    return check.ok;
}

void TFrm_FCSQ::btnSaveClick()
{
    // On a refusal or a failed save the button stays enabled, which allows another try and keeps
    // the question before printing.
    if (checkInput() && SaveSalaryStop(DateTimePicker1->date(), edtAccount->isEnabled(), edtBcAccount->isEnabled()))
        btnSave->setEnabled(false);
}

void TFrm_FCSQ::btnPrintClick()
{
    // The input is checked even after a save, since the fields can still be edited then. The
    // unsaved question comes second, so nobody is asked about a form that would be refused anyway.
    if (!checkInput())
        return;
    if (btnSave->isEnabled() && AskYesNo(u"您此次操作记录尚未保存，是否直接打印表单？"_s) != IDYES)
        return;
    PrintStopPaymentApplication(DateTimePicker1->date());
}

ZKW_REGISTER_FORM(TFrm_FCSQ, 455, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    DBFormInfo = {};
    DBFormInfo.FormCaption = u"停薪停缴（原内部封存）"_s;
    FC = {};
    FC2 = {};
    FC.sEmpNames = u"张三"_s;
    FC.sEmpAccos = u"123456789012"_s;
    FC.sIDNos = u"110101199003070011"_s;
    FC.CAccount = u"887460931205"_s;
    FC.ZkwTypes = u"10"_s;
    FC.Moneys = u"720"_s;
    // Copying FC first gives both records the same name and ID number; only the account fields,
    // type and amount are then replaced. With both accounts filled, the checkbox is shown enabled.
    FC2 = FC;
    FC2.sEmpAccos = u"209123456780"_s;
    FC2.CAccount = u"209887460931"_s;
    FC2.ZkwTypes = u"20"_s;
    FC2.Moneys = u"300"_s;
    return std::make_unique<TFrm_FCSQ>(); // filled when shown
});
