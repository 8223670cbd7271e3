/*
 * Asks for the operation date and, for some captions, a stop reason, and hands the answer back
 * through the shared record Out. The caption in Out.FrmCap steers everything: the constructor
 * takes it as window title, and FormShow and btnSubmitClick pass that title on to the rules in
 * StopParams. Out.FrmCap must therefore be set before the dialog is built. The code also installs
 * two hooks, through which other forms print the pending-close application and run the
 * pending-close process with this dialog.
 */
#include "TfParams.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "FormOpening.h"
#include "OpeningForms.h"
#include "PendingCloseStop.h"
#include "Records.h"
#include "StopParams.h"
#include "StopPaymentPrints.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfParams::TfParams(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fParams"));
    // From here on the title is the key to the business: OpenStopParams and SubmitStopParams
    // receive it, so changing it for display alone would change what the dialog does.
    setWindowTitle(Out.FrmCap);
    GroupBox1 = new QGroupBox(QStringLiteral("设置："), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    DateTimePicker1 = new zkw::widgets::DateEdit(GroupBox1);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDate(QDate::currentDate());
    // The user can't edit the date; it is today's, set here and again on every FormShow.
    DateTimePicker1->setEnabled(false);
    lblQuestion = MakeLabel(QStringLiteral("lblQuestion"), QString(), GroupBox1);
    Label2 = MakeLabel(QStringLiteral("Label2"), QStringLiteral("停缴原因"), GroupBox1);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(MakeLabel(QStringLiteral("Label1"), QStringLiteral("操作时间"), GroupBox1), 0, 0);
    grid->addWidget(DateTimePicker1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(lblQuestion, 2, 0, 1, 2);
    // Decided once from the caption. Without a reason the label and the box are hidden, yet
    // btnSubmitClick still passes the box's text along.
    const bool reason = AsksStopReason(Out.FrmCap);
    Label2->setVisible(reason);
    ComboBox1->setVisible(reason);

    btnSubmit = MakeButton(QStringLiteral("btnSubmit"), QStringLiteral("提交"), this);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    btnJB = MakeButton(QStringLiteral("btnJB"), QStringLiteral("基本申请表"), this);
    btnBC = MakeButton(QStringLiteral("btnBC"), QStringLiteral("补充申请表"), this);
    // With auto-default off, pressing Enter does not trigger one of these buttons by accident.
    for (QPushButton* b : {btnSubmit, btnExit, btnJB, btnBC})
        b->setAutoDefault(false);
    btnJB->hide();
    btnBC->hide();
    on(btnSubmit, &QPushButton::clicked, this, &TfParams::btnSubmitClick);
    on(btnExit, &QPushButton::clicked, this, &TfParams::btnExitClick);
    on(btnJB, &QPushButton::clicked, this, &TfParams::btnJBClick);
    on(btnBC, &QPushButton::clicked, this, &TfParams::btnBCClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(MakeButtonRow({btnJB, btnBC, btnSubmit, btnExit}));
    // The two captions "修改时间" and "启封" get a taller window, 267 instead of 220.
    resize(420, Out.FrmCap == QStringLiteral("修改时间") || Out.FrmCap == QStringLiteral("启封") ? 267 : 220);
}

void TfParams::FormShow()
{
    // The question, the reasons, the preselected one and whether it may be changed all come from
    // this one call.
    const StopParamsShown s = OpenStopParams(windowTitle());
    lblQuestion->setVisible(s.questionVisible);
    lblQuestion->setText(s.question);
    DateTimePicker1->setDate(QDate::currentDate());
    // Emptied first, because FormShow can run more than once on the same dialog and would
    // otherwise append the reasons again.
    ComboBox1->clear();
    ComboBox1->addItems(s.reasons);
    ComboBox1->setCurrentIndex(s.reasonIndex);
    ComboBox1->setEnabled(!s.reasonLocked);
}

void TfParams::btnSubmitClick()
{
    // The dialog closes only when the submission succeeds; after a refusal it stays open with the
    // input kept.
    if (SubmitStopParams(windowTitle(), DateTimePicker1->date(), ComboBox1->currentText()))
        accept();
}

void TfParams::btnExitClick() { reject(); }

void TfParams::btnJBClick() { PrintPendingCloseApplication(true, DateTimePicker1->date()); }

void TfParams::btnBCClick() { PrintPendingCloseApplication(false, DateTimePicker1->date()); }

void TfParams::done(int result)
{
    // Out.Date is how the caller learns the outcome, so an exit or a closed window must not leave
    // a date behind from this or an earlier run.
    if (result != QDialog::Accepted)
        Out.Date.clear();
    zkw::ui::TForm::done(result);
}

namespace {

// The application always carries today's date, whatever the dialog was given.
[[maybe_unused]] const bool kPendingClosePrintInstalled = [] {
    // Assigned during static initialisation, so no start-up code has to call this file; the bool
    // exists only to carry the lambda's run.
    PersonalPrintHooks().printStopPaymentPendingClose = [](const QDate&) { PrintStopPaymentPendingClose(); };
    return true;
}();

// The picker's "处理" of "待销户停缴" asks this dialog for the date and the reason.
[[maybe_unused]] const bool kPendingCloseInstalled = [] {
    PickerHooks().pendingCloseProcess = [](PickerRows& list) {
        // DBFormInfo.isZL is read when the hook is called, not when it is installed, so it
        // reflects the business then open. The inner lambda lets ProcessPendingClose decide
        // whether and when the dialog appears, on top of the active modal window.
        return ProcessPendingClose(list, DBFormInfo.isZL,
                                   [] { OpenForm(QStringLiteral("TfParams"), QApplication::activeModalWidget()); });
    };
    return true;
}();

std::unique_ptr<QWidget> paramsShot(const char* caption, const char* issjxg)
{
    OpeningFormshotUnit();
    LoadCodeListsFrom(DM->aqTemp);
    // Both fields precede the construction, since the constructor already reads the caption for
    // title, reason and height.
    Out.FrmCap = QString::fromUtf8(caption);
    Out.issjxg = QString::fromLatin1(issjxg);
    auto w = std::make_unique<TfParams>();
    w->FormShow();
    return w;
}

} // namespace

ZKW_REGISTER_FORM(TfParams, 430, [] { return paramsShot("待销户停缴（预处理业务）", "0"); });
ZKW_REGISTER_FORM_VIEW(TfParams_modifyDate, 431, [] { return paramsShot("修改时间", "1"); });
