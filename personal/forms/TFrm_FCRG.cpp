/*
 * Shows the people held in FC, takes one sealing reason, month, remark and deposit point for all
 * of them, and then saves, prints or exports. FormShow loads FC into the widgets and enables
 * btnSave, whose enabled state serves as the "not yet saved" mark for the rest of the form. Saving
 * and both kinds of print run checkInput first, while the disk export makes its own shorter check.
 * The prints and the export may go ahead without a save once the user agrees.
 */
#include "TFrm_FCRG.h"

#include "BusinessRecords.h"
#include "CentralSealing.h"
#include "Edits.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "OpeningForms.h"
#include "Records.h"
#include "TransferPrints.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

TFrm_FCRG::TFrm_FCRG(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"Frm_FCRG"_s);
    setWindowTitle(u"封  存（预处理业务）"_s);
    GroupBox1 = new QGroupBox(u"封存信息："_s, this);
    ComboBox1 = new QComboBox(GroupBox1);
    DateTimePicker1 = new zkw::widgets::DateEdit(GroupBox1);
    DateTimePicker1->setDisplayFormat(u"yyyy-MM-dd"_s);
    cbNames = new QComboBox(GroupBox1);
    cbNames->setEnabled(false);
    edtAccount = new QLineEdit(GroupBox1);
    edtAccount->setEnabled(false);
    edtRemark = new QLineEdit(GroupBox1);
    edtRemark->setMaxLength(44);
    edtJCWD = new QLineEdit(GroupBox1);
    edtJCWD->setMaxLength(44);
    NameWidgets({{GroupBox1, "GroupBox1"}, {ComboBox1, "ComboBox1"}, {DateTimePicker1, "DateTimePicker1"},
                 {cbNames, "cbNames"}, {edtAccount, "edtAccount"}, {edtRemark, "edtRemark"}, {edtJCWD, "edtJCWD"}});
    auto* grid = new QGridLayout(GroupBox1);
    AddGridFields(grid, GroupBox1,
                  {{0, 0, "Label1", "封存原因：", ComboBox1},
                   {0, 1, "Label2", "封存年月：", DateTimePicker1},
                   {1, 0, "Label3", "职工姓名：", cbNames},
                   {1, 1, "Label4", "职工帐号：", edtAccount},
                   {2, 0, "Label5", "备注：", edtRemark},
                   {2, 1, "Label6", "缴存网点：", edtJCWD}});
    grid->setColumnMinimumWidth(1, 200);
    grid->setColumnMinimumWidth(3, 200);

    btnSave = MakeButton(u"btnSave"_s, u"全部保存"_s, this);
    btnDisk = MakeButton(u"btnDisk"_s, u"导出盘片"_s, this);
    GroupBox2 = new QGroupBox(u"打印此次操作信息："_s, this);
    GroupBox3 = new QGroupBox(u"打印当月全部封存人员信息："_s, this);
    btnJb = MakeButton(u"btnJb"_s, u"基本清册"_s, GroupBox2);
    btnBc = MakeButton(u"btnBc"_s, u"补充清册"_s, GroupBox2);
    btnJbMonth = MakeButton(u"btnJbMonth"_s, u"基本清册"_s, GroupBox3);
    btnBcMonth = MakeButton(u"btnBcMonth"_s, u"补充清册"_s, GroupBox3);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    NameWidgets({{GroupBox2, "GroupBox2"}, {GroupBox3, "GroupBox3"}});
    for (auto [box, a, b] : {std::tuple{GroupBox2, btnJb, btnBc}, std::tuple{GroupBox3, btnJbMonth, btnBcMonth}}) {
        auto* row = new QHBoxLayout(box);
        row->addWidget(a);
        row->addWidget(b);
    }
    on(btnSave, &QPushButton::clicked, this, &TFrm_FCRG::btnSaveClick);
    on(btnDisk, &QPushButton::clicked, this, &TFrm_FCRG::btnDiskClick);
    connect(btnJb, &QPushButton::clicked, this, [this] { printThis(true); });
    connect(btnBc, &QPushButton::clicked, this, [this] { printThis(false); });
    connect(btnJbMonth, &QPushButton::clicked, this, [this] { printMonth(true); });
    connect(btnBcMonth, &QPushButton::clicked, this, [this] { printMonth(false); });
    connect(btnExit, &QPushButton::clicked, this, &TFrm_FCRG::reject);
    lblHint = MakeLabel(u"lblHint"_s, kSealingHint, this);
    lblHint->setStyleSheet(u"color: red"_s);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    auto* prints = new QHBoxLayout;
    prints->addWidget(GroupBox2);
    prints->addWidget(GroupBox3);
    layout->addLayout(prints);
    layout->addWidget(lblHint);
    layout->addLayout(MakeButtonRow({btnSave, btnDisk, btnExit}));
}

void TFrm_FCRG::FormShow()
{
    // Replaces the constructor's title on each show, so DBFormInfo.FormCaption must be set before
    // the form is shown.
    setWindowTitle(DBFormInfo.FormCaption + u"（预处理业务）"_s);
    cbNames->clear();
    // Splitting an empty string gives one empty entry, so without this test an empty FC would put
    // a blank name in the list.
    if (FC.RecCount > 0)
        cbNames->addItems(FC.sEmpNames.split(u';'));
    cbNames->setCurrentIndex(0);
    // Only the first account is shown, matching index 0 of the disabled name list:
    // "123456789012;209123456780" shows "123456789012".
    edtAccount->setText(FC.sEmpAccos.section(u';', 0, 0));
    ComboBox1->clear();
    ComboBox1->addItems(SealingReasonItems());
    ComboBox1->setCurrentIndex(ComboBox1->findText(kChooseSealingReason));
    DateTimePicker1->setDate(QDate::currentDate());
    // A new showing counts as unsaved, even if the same form object saved before.
    btnSave->setEnabled(true);
}

// CheckSealing names the refused field and FocusNamed looks it up in this form, so the names given
// through NameWidgets in the constructor must stay in step with the names the check returns.
bool TFrm_FCRG::checkInput()
{
    const CheckResult check =
        CheckSealing(ComboBox1->currentText(), edtJCWD->text(), edtRemark->text(), DateTimePicker1->date());
    if (!check.ok)
        FocusNamed(this, check.field);
    return check.ok;
}

// Returns true without asking once btnSave is disabled; otherwise only a Yes lets the caller go
// on.
bool TFrm_FCRG::unsavedAnswered(const QString& question)
{
    return !btnSave->isEnabled() || AskYesNo(question) == IDYES;
}

// The button is disabled only when both the check and the save succeed. A refused or failed save
// leaves it enabled, so the user can try again and the later prints still ask their question.
void TFrm_FCRG::btnSaveClick()
{
    if (checkInput() && SaveSealing(edtJCWD->text()))
        btnSave->setEnabled(false);
}

// The tests run from left to right: the fund must be present, then the input must pass, and only
// then is the user asked about unsaved data. ReadySealingList has to come before the print call,
// which is given only the deposit point and the date and not the list.
void TFrm_FCRG::printThis(bool basic)
{
    if (!SealingFundPresent(basic) || !checkInput() ||
        !unsavedAnswered(u"您此次操作记录尚未保存，是否直接打印表单？"_s))
        return;
    ReadySealingList(basic);
    PrintSealedCentralList(edtJCWD->text(), DateTimePicker1->date());
}

// Unlike printThis, this makes no fund test beforehand; a false result from ReadyMonthSealingList
// ends it without printing.
void TFrm_FCRG::printMonth(bool basic)
{
    if (!checkInput() || !unsavedAnswered(u"您此次操作记录尚未保存，是否直接打印表单？"_s))
        return;
    if (ReadyMonthSealingList(basic, edtRemark->text(), ComboBox1->currentText(), DateTimePicker1->date()))
        PrintSealedCentralList(edtJCWD->text(), DateTimePicker1->date());
}

void TFrm_FCRG::btnDiskClick()
{
    if (FC.JbCount == 0 && FC.BcCount == 0) {
        ShowError(u"没有记录！"_s);
        return;
    }
    // The chosen item is compared with the prompt text itself, since checkInput is not used here
    // and an export needs neither remark nor deposit point checked.
    if (ComboBox1->currentText() == kChooseSealingReason) {
        ShowError(u"请选择封存原因！"_s);
        ComboBox1->setFocus();
        return;
    }
    if (!unsavedAnswered(u"您此次操作记录尚未保存，是否直接导出盘片？"_s))
        return;
    // One reason is repeated for the longer of the two account lists. With JbCount 3 and BcCount 2
    // the result is "r;r;r", enough entries for either list. It must be in FC before the export
    // form opens.
    QStringList reasons;
    for (int i = 0; i < std::max(FC.JbCount, FC.BcCount); ++i)
        reasons << ComboBox1->currentText();
    FC.sReasons = reasons.join(u';');
    OpenForm(u"TfOutExcel_FCRG"_s, this);
}

// The sample is one person with a basic and a supplementary account, hence RecCount 2 with JbCount
// and BcCount 1 each. The combined lists hold two entries and the Jb and Bc lists one.
ZKW_REGISTER_FORM(TFrm_FCRG, 456, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    DBFormInfo = {};
    DBFormInfo.FormCaption = u"封  存"_s;
    FC = {};
    FC.RecCount = 2;
    FC.JbCount = 1;
    FC.BcCount = 1;
    FC.sEmpNames = u"张三;张三"_s;
    FC.sEmpAccos = u"123456789012;209123456780"_s;
    FC.sIDNos = u"110101199003070011;110101199003070011"_s;
    FC.ZkwTypes = u"10;20"_s;
    FC.Moneys = u"720;300"_s;
    FC.sEmpNamesJb = u"张三"_s;
    FC.sEmpAccosJb = u"123456789012"_s;
    FC.sIDNosJb = u"110101199003070011"_s;
    FC.sEmpNamesBc = u"张三"_s;
    FC.sEmpAccosBc = u"209123456780"_s;
    FC.sIDNosBc = u"110101199003070011"_s;
    return std::make_unique<TFrm_FCRG>(); // filled when shown
});
