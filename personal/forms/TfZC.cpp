/*
 * Collects the details of a transfer out, or only a stop-payment deadline when ZY.isDZC marks a
 * pending transfer, then submits the handed-over staff list or prints its papers. The globals ZY
 * and DBFormInfo and the list property must be set before FormShow, which reads them to choose the
 * fields and title. Submitting and printing both pass through CheckFormat_Data first. state_
 * carries the progress of a submission from one click to the next and is cleared at each showing.
 */
#include "TfZC.h"

#include "BusinessRecords.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "OpeningForms.h"
#include "PersonalReprints.h"
#include "Records.h"
#include "StaffPicker.h"
#include "StopPaymentPrints.h"
#include "TransferPrints.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfZC::TfZC(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fZC"_s);
    setWindowTitle(u"转出"_s);
    GroupBox1 = new QGroupBox(u"转移通知书："_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setMaxLength(300);
    Edit2 = new QLineEdit(GroupBox1);
    Edit2->setMaxLength(12);
    Edit3 = new QLineEdit(GroupBox1);
    Edit3->setMaxLength(6);
    SetDigitsOnly(Edit2);
    SetDigitsOnly(Edit3);
    DateTimePicker1 = new zkw::widgets::DateEdit(GroupBox1);
    // The date can't be edited: FormShow sets it to today, and the checks and printed papers take
    // it from here.
    DateTimePicker1->setEnabled(false);
    cboTJDeadline = new QComboBox(GroupBox1);
    // The position in the list is the value: input() passes currentIndex, so index 0 means nothing
    // chosen and index 3 means 3个月. Reordering the entries would change the deadlines.
    cboTJDeadline->addItems({u"请选择"_s, u"1个月"_s, u"2个月"_s, u"3个月"_s, u"4个月"_s, u"5个月"_s, u"6个月"_s});
    // These names are what FocusNamed searches for when a check reports its field, so they must
    // match the names used by the checks.
    NameWidgets({{Edit1, "Edit1"}, {Edit2, "Edit2"}, {Edit3, "Edit3"}, {DateTimePicker1, "DateTimePicker1"},
                 {cboTJDeadline, "cboTJDeadline"}});
    Label1 = MakeLabel(u"Label1"_s, u"单位名称："_s, GroupBox1);
    Label2 = MakeLabel(u"Label2"_s, u"单位账号："_s, GroupBox1);
    Label3 = MakeLabel(u"Label3"_s, u"职工转出前需汇缴到的年月："_s, GroupBox1);
    Label4 = MakeLabel(u"Label4"_s, u"例如：200902"_s, GroupBox1);
    Label5 = MakeLabel(u"Label5"_s, u"申请时间："_s, GroupBox1);
    lblHint = MakeLabel(u"lblHint"_s, u"请与职工核实转入单位的单位名称，需按单位公积金账户对应的单位名称填写。"_s, GroupBox1);
    lblHint->setWordWrap(true);
    lblHint->setStyleSheet(u"color: red"_s);
    lblTJDeadline = MakeLabel(u"lblTJDeadline"_s, u"停缴期限："_s, GroupBox1);
    lblQuestion = MakeLabel(u"lblQuestion"_s, QString(), GroupBox1);
    // Hidden until FormShow finds a pending transfer.
    lblTJDeadline->hide();
    cboTJDeadline->hide();
    lblQuestion->hide();
    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(lblQuestion, 0, 0, 1, 3);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Edit1, 1, 1, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Edit2, 2, 1, 1, 2);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(Edit3, 3, 1);
    grid->addWidget(Label4, 3, 2);
    grid->addWidget(Label5, 4, 0);
    grid->addWidget(DateTimePicker1, 4, 1);
    grid->addWidget(lblTJDeadline, 5, 0);
    grid->addWidget(cboTJDeadline, 5, 1);
    grid->addWidget(lblHint, 6, 0, 1, 3);

    btnSubmit = MakeButton(u"btnSubmit"_s, u"提交"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    btnTZD = MakeButton(u"btnTZD"_s, u"通知单"_s, this);
    btnJBQD = MakeButton(u"btnJBQD"_s, u"基本清单"_s, this);
    btnBCQD = MakeButton(u"btnBCQD"_s, u"补充清单"_s, this);
    btnJBSQ = MakeButton(u"btnJBSQ"_s, u"基本申请表"_s, this);
    btnBCSQ = MakeButton(u"btnBCSQ"_s, u"补充申请表"_s, this);
    for (QPushButton* b : {btnTZD, btnJBQD, btnBCQD, btnJBSQ, btnBCSQ})
        b->hide();
    on(btnSubmit, &QPushButton::clicked, this, &TfZC::btnSubmitClick);
    connect(btnExit, &QPushButton::clicked, this, &TfZC::reject);
    on(btnTZD, &QPushButton::clicked, this, &TfZC::btnTZDClick);
    on(btnJBQD, &QPushButton::clicked, this, &TfZC::btnJBQDClick);
    on(btnBCQD, &QPushButton::clicked, this, &TfZC::btnBCQDClick);
    on(btnJBSQ, &QPushButton::clicked, this, &TfZC::btnJBSQClick);
    on(btnBCSQ, &QPushButton::clicked, this, &TfZC::btnBCSQClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(MakeButtonRow({btnTZD, btnJBQD, btnBCQD, btnJBSQ, btnBCSQ, btnSubmit, btnExit}));
    resize(520, 300);
}

void TfZC::FormShow()
{
    setWindowTitle(DBFormInfo.FormCaption + (DBFormInfo.isZL ? u"（直联业务）"_s : u"（预处理业务）"_s));
    DateTimePicker1->setDate(QDate::currentDate());
    state_ = {};
    // The picker hands its people over as a dynamic property. If both are set, t_DZCTJList wins
    // because it is read last; if neither is, list_ stays as it was.
    for (const char* name : {"t_ZCList", "t_DZCTJList"})
        if (property(name).isValid())
            list_ = property(name).value<QList<TZHY>>();
    if (ZY.isUpdate) {
        Edit1->setText(ZY.CName);
        Edit2->setText(ZY.CAccount);
    }
    if (ZY.isDZC) {
        lblQuestion->setText(u"将下方列表中的人员全部待转出停缴，确定吗？"_s);
        lblQuestion->show();
        // The element type is spelled out because labels and line edits are different classes,
        // from which no common pointer type would be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{Label1, Edit1, Label2, Edit2, Label3, Edit3, Label4, lblHint})
            w->hide();
        lblTJDeadline->show();
        cboTJDeadline->show();
    }
}

TransferOutInput TfZC::input() const
{
    // The values are matched by position, so their order must follow the members of
    // TransferOutInput.
    return {Edit1->text(), Edit2->text(), Edit3->text(), DateTimePicker1->date(), cboTJDeadline->currentIndex()};
}

bool TfZC::CheckFormat_Data()
{
    const CheckResult check = CheckTransferOut(input(), ZY.isDZC);
    // The check names the offending field, and the cursor is put there before the caller gives up.
    if (!check.ok)
        FocusNamed(this, check.field);
    return check.ok;
}

void TfZC::btnSubmitClick()
{
    // An empty list is what separates changing a prepared transfer from submitting people. An
    // update that does carry a list goes on to doZCNew.
    if (ZY.isUpdate && !ZY.isDZC && list_.isEmpty()) {
        // A prepared transfer from the change management: its date and target only.
        if (CheckFormat_Data())
            UpdatePreparedTransferOut();
        return;
    }
    if (ZY.isDZC)
        doDZCTJNew();
    else
        doZCNew();
}

void TfZC::doZCNew() { submit(false); }

void TfZC::doDZCTJNew() { submit(true); }

void TfZC::submit(bool pendingTransfer)
{
    // Tested before the fields, so a repeated click after success gets this notice rather than a
    // format message.
    if (state_.submitDone) {
        ShowInfo(pendingTransfer ? u"待转出停缴业务已操作成功，请勿重复提交！"_s : u"转出业务已操作成功，请勿重复提交！"_s);
        return;
    }
    if (!CheckFormat_Data())
        return;
    // Declared outside the block so the result outlives the lock: the buttons are enabled again
    // before the form closes or the focus moves. Any other result leaves the form open as it is.
    TransferOutStop stop;
    {
        // One submission at a time: the buttons stay disabled until the centre has answered.
        const ButtonsLocked locked({btnSubmit, btnExit});
        stop = SubmitTransferOut(list_, Edit3->text(), pendingTransfer, state_);
    }
    if (stop == TransferOutStop::CloseForm)
        reject();
    else if (stop == TransferOutStop::FocusMonth)
        FocusNamed(this, u"Edit3"_s);
}

bool TfZC::readyPrint()
{
    if (!CheckFormat_Data())
        return false;
    // The print data is filled from the list only after the check passes, and before any of the
    // Ready functions run.
    FillTransferOutPrint(list_);
    return true;
}

void TfZC::btnTZDClick()
{
    if (!readyPrint())
        return;
    ReadyTransferNotice();
    PrintTransferNotice(DateTimePicker1->date());
}

void TfZC::btnQDClick(bool basic)
{
    // The short-circuit keeps the order: fields checked, data filled, the basic or supplementary
    // list prepared, then printed. A false at any step prints nothing.
    if (readyPrint() && ReadyPartialTransferList(basic))
        PrintPartialTransferList(DateTimePicker1->date());
}

void TfZC::btnSQClick(bool basic)
{
    if (readyPrint() && ReadyPendingTransferApplication(basic))
        PrintStopPaymentPendingTransfer(DateTimePicker1->date());
}

namespace {

// formshots: two persons handed over by the picker for either business.
std::unique_ptr<QWidget> transferShot(bool pendingTransfer)
{
    OpeningFormshotUnit();
    // Both globals are reset first, so values left by an earlier form can't change the picture.
    ZY = {};
    ZY.isDZC = pendingTransfer;
    ZY.zhytype = 2;
    DBFormInfo = {};
    DBFormInfo.FormCaption = pendingTransfer ? u"待转出停缴"_s : u"转出"_s;
    DBFormInfo.isZL = true;
    auto w = std::make_unique<TfZC>();
    // The list must be attached before FormShow, which reads it once.
    w->setProperty(pendingTransfer ? "t_DZCTJList" : "t_ZCList",
                   QVariant::fromValue(QList<TZHY>{
                       {u"张伟"_s, u"100000001205"_s, u"110101196401010011"_s, u"1248"_s, u"10"_s, {}, {}, {}}}));
    w->FormShow();
    // A pending transfer hides these fields, so only the plain transfer fills them; 202405 has the
    // six-digit year and month form of the label's example.
    if (!pendingTransfer) {
        w->Edit1->setText(u"岷安示例贸易有限公司"_s);
        w->Edit2->setText(u"887460555205"_s);
        w->Edit3->setText(u"202405"_s);
    }
    return w;
}

} // namespace

ZKW_REGISTER_FORM(TfZC, 445, [] { return transferShot(false); });
ZKW_REGISTER_FORM_VIEW(TfZC_pendingTransfer, 446, [] { return transferShot(true); });
