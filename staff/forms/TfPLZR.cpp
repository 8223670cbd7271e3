/*
 * Collects people for a transfer in, has the centre check them and submits them. Rows reach
 * StringGrid1 from the entry fields or from an import; the check works on a copy of them, writes
 * that copy back and shows the failures in a TfPLZR_CK dialog. The flag verified_ ties the steps
 * together: a completed check sets it, an import or a sent submission clears it, and the
 * submission receives it along with the rows. The code lists are filled when the form is shown,
 * not in the constructor.
 */
#include "TfPLZR.h"

#include "TfJSTZ_hlp.h"
#include "TfPLZR_CK.h"

#include "BatchList.h"
#include "BatchTransferIn.h"
#include "CodeLists.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "ImportRunner.h"
#include "Messages.h"
#include "OpeningForms.h"
#include "Records.h"
#include "WidgetHelpers.h"

#include <QGridLayout>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>

TfPLZR::TfPLZR(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fPLZR"));
    setWindowTitle(QStringLiteral("批量转入"));
    ComboBox1 = new zkw::widgets::CodeCombo(this);
    DateTimePicker1 = new zkw::widgets::DateEdit(this);
    Edit3 = new QLineEdit(this);
    ComboBox4 = new zkw::widgets::CodeCombo(this);
    Edit4 = new QLineEdit(this);
    Edit5 = new QLineEdit(this);
    ProgressBar1 = new QProgressBar(this);
    StringGrid1 = new BatchList(BatchTransferInHeaders(), this);
    NameWidgets({{ComboBox1, "ComboBox1"}, {DateTimePicker1, "DateTimePicker1"}, {Edit3, "Edit3"}, {ComboBox4, "ComboBox4"},
                 {Edit4, "Edit4"}, {Edit5, "Edit5"}, {ProgressBar1, "ProgressBar1"}, {StringGrid1, "StringGrid1"}});
    Edit3->setMaxLength(40);
    Edit4->setMaxLength(18);
    Edit5->setMaxLength(12);
    SetDigitsOnly(Edit5);
    // The user cannot edit the date: EmptyData sets it to the current day, and BitBtn4Click copies
    // it from here into the new row.
    DateTimePicker1->setEnabled(false);
    ProgressBar1->setTextVisible(false);

    // The table holds the addresses of the button members, because the members have no value until
    // the loop below creates the buttons. The order of the entries is also the order in the button
    // row.
    const struct {
        QPushButton** b;
        const char* name;
        const char* text;
        void (TfPLZR::*handler)();
    } buttons[] = {{&BitBtn1, "BitBtn1", "导入", &TfPLZR::BitBtn1Click},    {&BitBtn4, "BitBtn4", "增加", &TfPLZR::BitBtn4Click},
                   {&BitBtn5, "BitBtn5", "删除", &TfPLZR::BitBtn5Click},    {&BitBtn3, "BitBtn3", "格式说明", &TfPLZR::BitBtn3Click},
                   {&BitBtn6, "BitBtn6", "校验", &TfPLZR::BitBtn6Click},    {&btnSave, "btnSave", "提交", &TfPLZR::btnSaveClick},
                   {&btnOut, "btnOut", "导出", &TfPLZR::btnOutClick},       {&btnEmpty, "btnEmpty", "清空", &TfPLZR::btnEmptyClick},
                   {&BitBtn2, "BitBtn2", "退出", &TfPLZR::BitBtn2Click}};
    auto* buttonRow = new QHBoxLayout;
    for (const auto& b : buttons) {
        *b.b = MakeButton(QString::fromLatin1(b.name), QString::fromUtf8(b.text), this);
        buttonRow->addWidget(*b.b);
        on(*b.b, &QPushButton::clicked, this, b.handler);
    }

    const auto label = [this](const char* name, const char* text) {
        return MakeLabel(QString::fromLatin1(name), QString::fromUtf8(text), this);
    };
    auto* grid = new QGridLayout;
    AddGridField(grid, 0, 0, label("lblType", "账户类型："), ComboBox1);
    AddGridField(grid, 0, 1, label("lblDate", "转入日期："), DateTimePicker1);
    AddGridField(grid, 0, 2, label("lblName", "姓名："), Edit3);
    AddGridField(grid, 1, 0, label("lblCardType", "证件类型："), ComboBox4);
    AddGridField(grid, 1, 1, label("lblId", "证件号码："), Edit4);
    AddGridField(grid, 1, 2, label("lblAccount", "公积金账号："), Edit5);
    // Columns 1, 3 and 5 share the spare width when the window grows; the even columns keep their
    // natural width.
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);
    auto* notes = new QVBoxLayout;
    for (const char* text : {"该业务只允许职工账户在市公积金管理中心住房公积金集中封存专户的情况下办理。",
                             "该业务办理成功后，可重新操作“统一数据下载”后，为职工办理启封业务。",
                             "该业务输入的信息应与职工公积金账户信息一致。"}) {
        QLabel* note = MakeLabel(QString(), QString::fromUtf8(text), this);
        note->setStyleSheet(QStringLiteral("color: red"));
        notes->addWidget(note);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(notes);
    layout->addLayout(buttonRow);
    layout->addWidget(ProgressBar1);
    layout->addWidget(StringGrid1, 1);
    resize(940, 620);

    // Enter walks from the name through the ID number and the account to the add button, so a
    // person can be typed in without the mouse.
    connect(Edit3, &QLineEdit::returnPressed, Edit4, [this] { Edit4->setFocus(); });
    connect(Edit4, &QLineEdit::returnPressed, Edit5, [this] { Edit5->setFocus(); });
    connect(Edit5, &QLineEdit::returnPressed, BitBtn4, [this] { BitBtn4->setFocus(); });
}

// Runs from shown(). The code lists have to be filled before EmptyData, which selects their first
// entries; on an empty list that selection would leave the index at -1.
void TfPLZR::FormActivate()
{
    setWindowTitle(DBFormInfo.FormCaption + QStringLiteral("（直联业务）"));
    FillCodeCombo(ComboBox1, CodeList103);
    FillCodeCombo(ComboBox4, CodeList216);
    EmptyData();
}

void TfPLZR::EmptyData()
{
    Edit3->clear();
    Edit4->clear();
    Edit5->clear();
    DateTimePicker1->setDate(QDate::currentDate());
    ComboBox1->setCurrentIndex(0);
    ComboBox4->setCurrentIndex(0);
}

void TfPLZR::emptylist() { StringGrid1->clearList(); }

void TfPLZR::BitBtn4Click()
{
    // The initializer is positional: account type, name, ID type, ID number, account. A list
    // without a choice passes an empty code, so CheckBatchTransferInPerson sees the gap and code()
    // is not asked for a missing entry.
    const TransferInInput in{ComboBox1->currentIndex() < 0 ? QString() : ComboBox1->code(), Edit3->text(),
                             ComboBox4->currentIndex() < 0 ? QString() : ComboBox4->code(), Edit4->text(), Edit5->text()};
    const CheckResult check = CheckBatchTransferInPerson(in);
    if (!check.ok) {
        // The failed check names the widget to correct, which is why the constructor gives the
        // fields object names. Nothing is added and the typed text stays.
        FocusNamed(this, check.field);
        return;
    }
    // The check above saw the text as typed; the row gets the ID number and account without
    // surrounding blanks, while the name goes in unchanged. The ID type is stored as its displayed
    // text, the account type as its code.
    StringGrid1->appendRow(MakeBatchTransferInRow(in.name, in.idNumber.trimmed(), in.zhlx, in.account.trimmed(),
                                                  DateTimePicker1->date(), ComboBox4->currentText()));
    // Account type, ID type and date stay as they are, ready for the next person of the same kind.
    Edit3->clear();
    Edit4->clear();
    Edit5->clear();
}

void TfPLZR::BitBtn5Click() { StringGrid1->removeSelectedRows(); }

void TfPLZR::btnEmptyClick()
{
    // The entry fields are reset before the question, so Cancel keeps the list but not the typed
    // text.
    ComboBox1->setCurrentIndex(0);
    Edit3->clear();
    Edit4->clear();
    Edit5->clear();
    if (AskOkCancel(QStringLiteral("清空列表中的所有记录吗？")) == IDOK)
        emptylist();
}

void TfPLZR::BitBtn3Click() { ShowFormatHelp(this, QStringLiteral("批量转入")); }

void TfPLZR::BitBtn1Click()
{
    // The guard runs on every way out of the function, an exception included, so an import that
    // was given up also clears verified_ and calls for a new check.
    const auto end = qScopeGuard([this] {
        ProgressBar1->setValue(0);
        verified_ = false;
    });
    // The import reaches the list through these callbacks: one adds a row, the others tell whether
    // rows exist and empty the list.
    ImportRunnerOptions o = BatchTransferInImport([this](const QStringList& row) { StringGrid1->appendRow(row); });
    o.listHasRows = [this] { return !StringGrid1->isEmpty(); };
    o.clearList = [this] { emptylist(); };
    o.progress = ProgressTo(ProgressBar1);
    RunImport(o);
}

// One run at a time: the centre is asked row after row, then the files are sent.
ButtonsLocked TfPLZR::runLock() { return ButtonsLocked({BitBtn6, btnSave, BitBtn1, BitBtn2, btnEmpty}); }

void TfPLZR::btnOutClick() { ExportBatchTransferInList(StringGrid1->rows()); }

void TfPLZR::BitBtn6Click()
{
    // The lock object lives until the function returns, so it is still held while the failures
    // dialog is open.
    const ButtonsLocked locked = runLock();
    const auto resetProgress = qScopeGuard([this] { ProgressBar1->setValue(0); });
    // The check gets a local copy that it can change; setRows puts it back whatever the outcome,
    // before the outcome is looked at.
    BatchRows rows = StringGrid1->rows();
    const TransferInVerification v =
        VerifyBatchTransferIn(rows, ProgressTo(ProgressBar1));
    StringGrid1->setRows(rows);
    // A check that did not complete leaves verified_ at its earlier value.
    if (v.outcome != TransferInVerifyOutcome::Checked)
        return;
    if (v.failures.isEmpty()) {
        ShowInfo(QStringLiteral("校验全部通过，可以进行提交。"));
    } else if (AskYesNo(QStringLiteral("校验完成,有") + QString::number(v.failures.size()) +
                        QStringLiteral("条记录未通过校验，是否查看？")) == IDYES) {
        TfPLZR_CK failures(v.failures, this);
        RunChild(failures);
    }
    // Set even when there were failures, and whether or not the user looked at them: the rows that
    // passed can still be submitted.
    verified_ = true;
}

void TfPLZR::btnSaveClick()
{
    const ButtonsLocked locked = runLock();
    const BatchTransferInSubmit outcome = SubmitBatchTransferIn(StringGrid1->rows(), verified_);
    // When nothing was sent, both the list and verified_ stay, so the user can submit again.
    if (outcome == BatchTransferInSubmit::NotSent)
        return;
    // Any other outcome uses up the check. The list is emptied only after Submitted; otherwise the
    // rows remain for another check.
    verified_ = false;
    if (outcome == BatchTransferInSubmit::Submitted) {
        ProgressBar1->setValue(0);
        EmptyData();
        emptylist();
    }
}

void TfPLZR::BitBtn2Click() { reject(); }

ZKW_REGISTER_FORM(TfPLZR, 311, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    // The caption has to be set before the form is shown, because FormActivate builds the window
    // title from it. The sample rows go straight into the list, without the checks of
    // BitBtn4Click.
    DBFormInfo.FormCaption = QStringLiteral("批量转入");
    DBFormInfo.isZL = true;
    auto w = std::make_unique<TfPLZR>();
    const QDate day(2024, 6, 15);
    w->StringGrid1->setRows({MakeBatchTransferInRow(QStringLiteral("张晓明"), QStringLiteral("110105198805123016"),
                                                    QStringLiteral("10"), QStringLiteral("604172955205"), day,
                                                    QStringLiteral("身份证")),
                             MakeBatchTransferInRow(QStringLiteral("李红"), QStringLiteral("110108199208174521"),
                                                    QStringLiteral("20"), QStringLiteral("209604172956"), day,
                                                    QStringLiteral("身份证"))});
    return w;
});
