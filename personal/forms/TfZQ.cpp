/*
 * Takes a withdrawal reason and an application date, then prints the certificate, saves the
 * withdrawal or prints the application. The constructor only builds the controls; FormShow fills
 * them at each showing. Every one of the three actions goes through checkInput first and does
 * nothing when it refuses.
 */
#include "TfZQ.h"

#include "BusinessRecords.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "OpeningForms.h"
#include "Records.h"
#include "WithdrawalApplication.h"
#include "WithdrawalPrints.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfZQ::TfZQ(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fZQ"_s);
    setWindowTitle(u"提取（预处理业务）"_s);
    GroupBox1 = new QGroupBox(u"提取证明："_s, this);
    ComboBox1 = new QComboBox(GroupBox1);
    DateTimePicker1 = new zkw::widgets::DateEdit(GroupBox1);
    NameWidgets({{GroupBox1, "GroupBox1"}, {ComboBox1, "ComboBox1"}, {DateTimePicker1, "DateTimePicker1"}});
    auto* grid = new QGridLayout(GroupBox1);
    AddGridField(grid, 0, 0, MakeLabel(u"Label1"_s, u"提 取 原 因："_s, GroupBox1), ComboBox1);
    AddGridField(grid, 1, 0, MakeLabel(u"Label2"_s, u"申请时间："_s, GroupBox1), DateTimePicker1);
    grid->setColumnMinimumWidth(1, 220);

    btnCertificate = MakeButton(u"btnCertificate"_s, u"提取证明"_s, this);
    btnSave = MakeButton(u"btnSave"_s, u"保存"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    btnApplication = MakeButton(u"btnApplication"_s, u"申请书"_s, this);
    // The button keeps its connection and its place in the row, but a hidden widget takes no room
    // in the layout.
    btnApplication->hide();
    on(btnCertificate, &QPushButton::clicked, this, &TfZQ::btnCertificateClick);
    on(btnSave, &QPushButton::clicked, this, &TfZQ::btnSaveClick);
    on(btnApplication, &QPushButton::clicked, this, &TfZQ::btnApplicationClick);
    connect(btnExit, &QPushButton::clicked, this, &TfZQ::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(MakeButtonRow({btnApplication, btnCertificate, btnSave, btnExit}));
}

void TfZQ::FormShow()
{
    setWindowTitle(DBFormInfo.FormCaption + (DBFormInfo.isZL ? u"（直联业务）"_s : u"（预处理业务）"_s));
    DateTimePicker1->setDate(QDate::currentDate());
    // Cleared first, since a second showing would otherwise append the reasons again.
    ComboBox1->clear();
    ComboBox1->addItems(WithdrawalReasonItems());
}

bool TfZQ::checkInput()
{
    // A refusal names the control to focus by its object name, so the names set in the constructor
    // have to stay in step with CheckWithdrawal.
    const CheckResult check = CheckWithdrawal(ComboBox1->currentText(), DateTimePicker1->date());
    if (!check.ok)
        FocusNamed(this, check.field);
    return check.ok;
}

void TfZQ::btnCertificateClick()
{
    if (checkInput())
        PrintWithdrawalCertificate(DateTimePicker1->date());
}

void TfZQ::btnSaveClick()
{
    // SaveWithdrawal is handed neither reason nor date by this form; only the check has received
    // them.
    if (checkInput())
        SaveWithdrawal();
}

void TfZQ::btnApplicationClick()
{
    if (checkInput())
        PrintWithdrawalApplication(DateTimePicker1->date());
}

ZKW_REGISTER_FORM(TfZQ, 446, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    // Set before the form is shown, because FormShow builds the title from FormCaption and isZL.
    DBFormInfo = {};
    DBFormInfo.FormCaption = u"提取"_s;
    TQ = {};
    TQ.Name = u"张三"_s;
    TQ.Account = u"123456789012"_s;
    TQ.CardId = u"110101199003070011"_s;
    TQ.isZkw = true;
    return std::make_unique<TfZQ>(); // filled when shown
});
