/*
 * Enters one person's transfer in, either as a new submission to the centre or as a change to a
 * prepared row, depending on DBFormInfo.IsEdit. The opener must fill DBFormInfo before the form is
 * shown, since FormActivate reads it then. FormActivate fills the combos, resets the fields and,
 * for an edit, loads the row over them. btnSaveClick takes the input once, checks it and gives
 * that same copy to SaveData. After a successful submission offerUnsealing can lead on to the
 * unsealing form; an edit closes the form instead.
 */
#include "TfZR.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "Edits.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "OpeningForms.h"
#include "Records.h"
#include "TransferPrints.h"
#include "WidgetHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfZR::TfZR(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fZR"));
    setWindowTitle(QStringLiteral("转入"));
    ComboBox1 = new zkw::widgets::CodeCombo(this);
    DateTimePicker1 = new zkw::widgets::DateEdit(this);
    Edit3 = new QLineEdit(this);
    ComboBox4 = new zkw::widgets::CodeCombo(this);
    Edit4 = new QLineEdit(this);
    Edit5_12 = new QLineEdit(this);
    NameWidgets({{ComboBox1, "ComboBox1"}, {DateTimePicker1, "DateTimePicker1"}, {Edit3, "Edit3"},
                 {ComboBox4, "ComboBox4"}, {Edit4, "Edit4"}, {Edit5_12, "Edit5_12"}});
    Edit3->setMaxLength(40);
    Edit4->setMaxLength(18);
    Edit5_12->setMaxLength(12);
    // The account is digits only, typed or pasted.
    SetDigitsOnly(Edit5_12);
    // The date is display only: today for a new transfer, or the row's workdate in an edit.
    DateTimePicker1->setEnabled(false);

    const auto label = [this](const char* name, const char* text) {
        return MakeLabel(QString::fromLatin1(name), QString::fromUtf8(text), this);
    };
    lblAccount = label("lblAccount", "职工公积金账号：");
    btnSave = MakeButton(QStringLiteral("btnSave"), QStringLiteral("提交"), this);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    btnPrint = MakeButton(QStringLiteral("btnPrint"), QStringLiteral("转移通知单"), this);
    btnPrint->setVisible(false);

    auto* grid = new QGridLayout;
    const auto row = [grid](int r, int c, QLabel* l, QWidget* field) { AddGridField(grid, r, c, l, field); };
    row(0, 0, label("lblType", "账户类型："), ComboBox1);
    row(0, 1, label("lblDate", "转入日期："), DateTimePicker1);
    row(1, 0, label("lblName", "姓名："), Edit3);
    row(1, 1, label("lblCardType", "证件类型："), ComboBox4);
    row(2, 0, label("lblId", "证件号码："), Edit4);
    row(2, 1, lblAccount, Edit5_12);
    grid->addWidget(label("lblOptional", "（选填）"), 2, 4);
    auto* notes = new QVBoxLayout;
    for (const char* text : {"该业务只允许职工账户在市公积金管理中心住房公积金集中封存专户的情况下办理。",
                             "该业务办理成功后，可重新操作“统一数据下载”后，为职工办理启封业务。",
                             "该业务输入的信息应与员工公积金账户信息一致。"}) {
        QLabel* note = MakeLabel(QString(), QString::fromUtf8(text), this);
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: red"));
        notes->addWidget(note);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 14);
    layout->addLayout(grid);
    layout->addLayout(notes);
    layout->addLayout(MakeButtonRow({btnSave, btnExit}));

    // activated is emitted for a choice by the user and not for setCurrentIndex or setCode, so
    // code that changes the type must set the account field's state itself.
    on(ComboBox1, &QComboBox::activated, this, &TfZR::ComboBox1Click);
    on(btnSave, &QPushButton::clicked, this, &TfZR::btnSaveClick);
    on(btnExit, &QPushButton::clicked, this, &TfZR::btnExitClick);
    on(btnPrint, &QPushButton::clicked, this, &TfZR::btnPrintClick);
    connect(Edit3, &QLineEdit::returnPressed, Edit4, [this] { Edit4->setFocus(); });
}

void TfZR::FormActivate()
{
    setWindowTitle(DBFormInfo.FormCaption + (DBFormInfo.isZL ? QStringLiteral("（直联业务）") : QStringLiteral("（预处理业务）")));
    // The lists come before EmptyData and GetData, which select an entry by index or by code and
    // need the entries to be there.
    FillCodeCombo(ComboBox1, CodeList103);
    FillCodeCombo(ComboBox4, CodeList216);
    EmptyData();
    if (DBFormInfo.IsEdit)
        GetData();
}

// Used when the form is shown and again after a finished submission, so it also undoes what
// GetData locked.
void TfZR::EmptyData()
{
    Edit3->clear();
    Edit4->clear();
    Edit5_12->clear();
    DateTimePicker1->setDate(QDate::currentDate());
    ComboBox1->setEnabled(true);
    ComboBox1->setCurrentIndex(0);
    // Setting the index above does not emit activated, so the account field is brought in line
    // with the type here.
    ComboBox1Click();
    ComboBox4->setCurrentIndex(0);
}

// The account can be typed for the first two entries of the type list; any other entry, or none
// (-1), disables it.
void TfZR::ComboBox1Click()
{
    const bool typed = ComboBox1->currentIndex() == 0 || ComboBox1->currentIndex() == 1;
    lblAccount->setEnabled(typed);
    Edit5_12->setEnabled(typed);
}

// Without an open query that has a row it returns early, and the form keeps the empty state from
// EmptyData.
void TfZR::GetData()
{
    zkw::db::Query* rowData = DBFormInfo.Data;
    if (!rowData || !rowData->active() || rowData->isEmpty())
        return;
    // A column the query does not have reads as empty text.
    const auto text = [rowData](const char* field) {
        return rowData->hasField(QString::fromLatin1(field)) ? rowData->fieldByName(QString::fromLatin1(field)).asString().trimmed()
                                                          : QString();
    };
    ComboBox1->setCode(text("zhlx"));
    // The column holds the date without separators: "20240120" becomes 20 January 2024.
    DateTimePicker1->setDate(QDate::fromString(text("workdate"), QStringLiteral("yyyyMMdd")));
    Edit3->setText(text("name"));
    Edit4->setText(text("id_card_num"));
    Edit5_12->setText(text("pri_account"));
    // The type of a prepared transfer cannot be changed here; EmptyData enables the combo again.
    ComboBox1->setEnabled(false);
    // The field takes at most 12 characters, so more than 11 means a full account. An empty or
    // 11-character account disables it.
    const bool hasAccount = Edit5_12->text().size() > 11;
    lblAccount->setEnabled(hasAccount);
    Edit5_12->setEnabled(hasAccount);
}

// A combo without a selection gives an empty code, which leaves it to CheckTransferIn to judge.
TransferInInput TfZR::input() const
{
    return {ComboBox1->currentIndex() < 0 ? QString() : ComboBox1->code(), Edit3->text(),
            ComboBox4->currentIndex() < 0 ? QString() : ComboBox4->code(), Edit4->text(), Edit5_12->text()};
}

void TfZR::btnSaveClick()
{
    const TransferInInput in = input();
    const CheckResult check = CheckTransferIn(in);
    if (!check.ok) {
        // The field is found by its object name, so the names set in the constructor must match
        // the ones CheckTransferIn returns.
        FocusNamed(this, check.field);
        return;
    }
    SaveData(in);
    if (DBFormInfo.IsEdit)
        accept(); // whatever the outcome
}

void TfZR::SaveData(const TransferInInput& in)
{
    if (DBFormInfo.IsEdit) {
        zkw::db::Query* rowData = DBFormInfo.Data;
        const auto field = [rowData](const char* name) {
            return rowData && rowData->hasField(QString::fromLatin1(name))
                       ? rowData->fieldByName(QString::fromLatin1(name)).asString().trimmed()
                       : QString();
        };
        // operid and pri_account come from the stored row, not from the form: the account may just
        // have been retyped, and the new one is already in the entry. Without a row both are
        // empty.
        UpdatePreparedTransferIn(TransferInEntry(in), DateTimePicker1->date(), field("operid"), field("pri_account"));
        return;
    }
    // One submission at a time: the buttons stay disabled until the centre has answered.
    TransferInOutcome outcome;
    {
        // The buttons are released at the end of this block, before offerUnsealing shows its
        // messages.
        const ButtonsLocked locked({btnSave, btnExit});
        outcome = SubmitSingleTransferIn(in);
    }
    // With any other outcome the input stays, so it can be corrected and sent again.
    if (outcome == TransferInOutcome::Succeeded)
        offerUnsealing(TransferInEntry(in));
}

// Without an account the user is told how to unseal later; with one, unsealing is offered at once.
// The form is emptied afterwards, except when the preparation fails.
void TfZR::offerUnsealing(const TZHY& entry)
{
    if (entry.Account.isEmpty()) {
        ShowInfo(QStringLiteral("该职工个人账户转入成功，请在“数据下载及查询”中，点击“统一数据下载”更新数据后，再通过单位业务的“启封”功能，办理启封业务。"));
    } else if (AskYesNo(QStringLiteral("是否为该新转入员工进行启封业务？\r如暂不操作，可在成功下载数据后进入“启封”业务操作。")) == IDYES) {
        // The preparation must succeed before the unsealing form opens.
        if (!PrepareTransferUnsealing(entry))
            return; // the input stays
        OpenForm(QStringLiteral("TfModifyYJCE"), this);
    }
    EmptyData();
}

void TfZR::btnExitClick() { reject(); }

void TfZR::btnPrintClick()
{
    // The notice's data is filled from the current input first, then printed.
    FillTransferInNotice(input(), DateTimePicker1->date());
    PrintTransferNotice(DateTimePicker1->date());
}

ZKW_REGISTER_FORM(TfZR, 310, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    DBFormInfo.FormCaption = QStringLiteral("转入");
    DBFormInfo.IsEdit = false;
    DBFormInfo.isZL = true;
    return std::make_unique<TfZR>(); // reset when shown
});
