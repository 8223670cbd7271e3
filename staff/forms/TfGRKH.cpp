/*
 * Collects people for a batch account opening and submits them together. Rows reach StringGrid1
 * from the entry fields, after a check, or from an imported workbook, and the list is what gets
 * exported, completed with salaries and submitted. The account type steers the entry fields: code
 * 20 needs a basic account and takes no typed salary, and each type has its own ratio list. The
 * monthly deposit is computed from type, ratio and salary, so each change to one of them must end
 * in recomputeDeposit. A completed submission empties both the fields and the list.
 */
#include "TfGRKH.h"

#include "GridExport.h"
#include "TfJSTZ_hlp.h"

#include "Amounts.h"
#include "BatchList.h"
#include "CodeLists.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "ImportRunner.h"
#include "Messages.h"
#include "OpeningForms.h"
#include "OpeningImport.h"
#include "OpeningSubmit.h"
#include "RatioCombo.h"
#include "Records.h"
#include "WidgetHelpers.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The first and last columns have no title. The eight between them follow the order in which
// MakeBatchRow takes its values, so a change to one needs the same change to the other.
const QStringList kHeaders{"", "姓名", "身份证号", "账户类型", "基本账号", "缴存比例(%)", "工资", "月缴存额", "填表日期", ""};

} // namespace

TfGRKH::TfGRKH(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fGRKH"));
    // The title is read from DBFormInfo once, here, so FormCaption must be set before the form is
    // constructed.
    setWindowTitle(DBFormInfo.FormCaption + QStringLiteral("（直联业务）"));
    ComboBox1 = new zkw::widgets::CodeCombo(this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    CurrencyEdit1 = new zkw::widgets::CurrencyEdit(this);
    ComboBox3 = new QComboBox(this);
    CurrencyEdit2 = new zkw::widgets::CurrencyEdit(this);
    DateTimePicker1 = new zkw::widgets::DateEdit(this);
    ProgressBar1 = new QProgressBar(this);
    StringGrid1 = new BatchList(kHeaders, this);
    NameWidgets({{ComboBox1, "ComboBox1"}, {Edit1, "Edit1"}, {Edit2, "Edit2"}, {Edit3, "Edit3"},
                 {CurrencyEdit1, "CurrencyEdit1"}, {ComboBox3, "ComboBox3"}, {CurrencyEdit2, "CurrencyEdit2"},
                 {DateTimePicker1, "DateTimePicker1"}, {ProgressBar1, "ProgressBar1"}, {StringGrid1, "StringGrid1"}});
    Edit1->setMaxLength(20);
    Edit2->setMaxLength(18);
    Edit3->setMaxLength(12);
    SetDigitsOnly(Edit3);
    CurrencyEdit1->setMaximum(99999998);
    CurrencyEdit2->setMaximum(9999900);
    // The deposit is disabled because recomputeDeposit supplies it, and the date because rows are
    // stamped with the current day.
    CurrencyEdit2->setEnabled(false);
    DateTimePicker1->setEnabled(false);
    ProgressBar1->setTextVisible(false);

    Label1 = MakeLabel(QStringLiteral("Label1"),
                       QStringLiteral("账户设立后职工账户状态将为正常，单位需为职工正常缴存，如暂不需要为职工缴存，请勿操作账户设立。"), this);
    Label1->setStyleSheet(QStringLiteral("color: red"));
    lblBasic = MakeLabel(QStringLiteral("lblBasic"), QStringLiteral("基本账号："), this);
    // Each entry ties a member pointer to its object name, caption and handler. The loop below
    // creates the button, stores it in the member and connects it; the order here is the order on
    // screen.
    const struct {
        QPushButton** b;
        const char* name;
        const char* text;
        void (TfGRKH::*handler)();
    } buttons[] = {{&BitBtn1, "BitBtn1", "导入", &TfGRKH::BitBtn1Click},      {&BitBtn4, "BitBtn4", "增加", &TfGRKH::BitBtn4Click},
                   {&BitBtn5, "BitBtn5", "删除", &TfGRKH::BitBtn5Click},      {&BitBtn3, "BitBtn3", "格式说明", &TfGRKH::BitBtn3Click},
                   {&btnEmpty, "btnEmpty", "清空", &TfGRKH::btnEmptyClick},   {&btnOut, "btnOut", "导出", &TfGRKH::btnOutClick},
                   {&btnSave, "btnSave", "提交", &TfGRKH::btnSaveClick},      {&BitBtn6, "BitBtn6", "获取工资", &TfGRKH::BitBtn6Click},
                   {&BitBtn2, "BitBtn2", "退出", &TfGRKH::BitBtn2Click}};
    auto* buttonRow = new QHBoxLayout;
    for (const auto& b : buttons) {
        *b.b = MakeButton(QString::fromLatin1(b.name), QString::fromUtf8(b.text), this);
        buttonRow->addWidget(*b.b);
        on(*b.b, &QPushButton::clicked, this, b.handler);
    }

    auto* grid = new QGridLayout;
    // Each field takes two grid columns, the label and then the input: field(1, 2, ...) puts its
    // label in column 4 and its input in column 5.
    const auto field = [&](int r, int c, const char* name, const char* text, QWidget* w) {
        QLabel* l = MakeLabel(QString::fromLatin1(name), QString::fromUtf8(text), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, r, c * 2);
        grid->addWidget(w, r, c * 2 + 1);
        return l;
    };
    field(0, 0, "lblType", "账户类型：", ComboBox1);
    field(0, 1, "lblName", "姓名：", Edit1);
    field(0, 2, "lblId", "身份证号：", Edit2);
    // This label is placed by hand because it is a member: it is enabled and disabled together
    // with Edit3.
    lblBasic->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lblBasic, 1, 0);
    grid->addWidget(Edit3, 1, 1);
    field(1, 1, "lblSalary", "工资：", CurrencyEdit1);
    field(1, 2, "lblRatio", "缴存比例(%)：", ComboBox3);
    field(2, 0, "lblMoney", "月缴存额：", CurrencyEdit2);
    field(2, 1, "lblDate", "填表日期：", DateTimePicker1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(Label1);
    layout->addLayout(buttonRow);
    layout->addWidget(ProgressBar1);
    layout->addWidget(StringGrid1, 1);
    resize(900, 600);

    // activated fires for a choice by the user, not for setCurrentIndex, so EmptyData has to set
    // up the dependent fields itself.
    on(ComboBox1, &QComboBox::activated, this, &TfGRKH::ComboBox1Change);
    on(CurrencyEdit1, &QLineEdit::editingFinished, this, &TfGRKH::CurrencyEdit1Exit);
    on(ComboBox3, &QComboBox::activated, this, &TfGRKH::ComboBox3Exit);
    connect(Edit1, &QLineEdit::returnPressed, Edit2, [this] { Edit2->setFocus(); });
    // Enter moves on to the salary only while it can be typed; for type 20 it is disabled and the
    // focus stays.
    connect(Edit2, &QLineEdit::returnPressed, this, [this] {
        if (CurrencyEdit1->isEnabled())
            CurrencyEdit1->setFocus();
    });
    connect(CurrencyEdit1, &QLineEdit::returnPressed, BitBtn4, [this] { BitBtn4->setFocus(); });
}

void TfGRKH::FormActivate() { EmptyData(); }

// Resets the entry fields but not the list, which emptylist clears separately.
void TfGRKH::EmptyData()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    CurrencyEdit1->setValue(0);
    CurrencyEdit2->setValue(0);
    DateTimePicker1->setDate(QDate::currentDate());
    FillCodeCombo(ComboBox1, CodeList103);
    // The enabled states and the ratio list set below are those ComboBox1Change uses for types
    // other than 20, so they fit as long as the first code in the list is not 20.
    ComboBox1->setCurrentIndex(0);
    Edit3->setEnabled(false);
    lblBasic->setEnabled(false);
    CurrencyEdit1->setEnabled(true);
    FillRatioCombo(QStringLiteral("PrivateBL_by_UnitBL_JB"), ComboBox3);
    ComboBox1->setFocus();
}

void TfGRKH::emptylist() { StringGrid1->clearList(); }

// Adapts the fields to the chosen type. The salary and the ratio list must be settled before
// recomputeDeposit, which reads both.
void TfGRKH::ComboBox1Change()
{
    const bool supplementary = ComboBox1->code() == QLatin1String("20");
    // A basic account typed for the previous choice is dropped, so it cannot end up in a row of
    // another type.
    Edit3->clear();
    Edit3->setEnabled(supplementary);
    lblBasic->setEnabled(supplementary);
    CurrencyEdit1->setEnabled(!supplementary);
    if (supplementary) // the salary comes from the basic account ("获取工资")
        CurrencyEdit1->setValue(0);
    FillRatioCombo(supplementary ? QStringLiteral("PrivateBL_by_UnitBL_BC") : QStringLiteral("PrivateBL_by_UnitBL_JB"),
                   ComboBox3);
    recomputeDeposit();
}

// A salary of 0 gives a deposit of 0 whatever the ratio. With a salary but no ratio chosen, the
// deposit keeps its last value.
void TfGRKH::recomputeDeposit()
{
    if (CurrencyEdit1->value() == 0)
        CurrencyEdit2->setValue(0);
    else if (const std::optional<int> ratio = ChosenRatio(ComboBox3))
        CurrencyEdit2->setValue(OpeningDeposit(ComboBox1->code(), ratio, CurrencyEdit1->value()));
}

void TfGRKH::CurrencyEdit1Exit() { recomputeDeposit(); }

void TfGRKH::ComboBox3Exit() { recomputeDeposit(); }

void TfGRKH::BitBtn4Click()
{
    // The values are read once into this structure; the check and the new row both work from it.
    BatchPersonInput in{ComboBox1->code(), Edit1->text(), Edit2->text(), Edit3->text(), ChosenRatio(ComboBox3),
                        CurrencyEdit1->value(), CurrencyEdit2->value()};
    const CheckResult check = CheckBatchPerson(in);
    if (!check.ok) {
        // A refused entry stays in the fields, and the focus goes to the one the check names.
        FocusNamed(this, check.field);
        return;
    }
    // The row gets the current day at the moment of adding, not the date shown in DateTimePicker1.
    StringGrid1->appendRow(MakeBatchRow(in.name, in.idNumber, in.zhlx, in.basicAccount, ComboBox3->currentText(),
                                        FenShortText(in.salaryFen), FenShortText(in.depositFen), QDate::currentDate()));
    // The type and the ratio are kept, so several people of the same kind can be entered one after
    // another.
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    CurrencyEdit1->setValue(0);
    CurrencyEdit2->setValue(0);
}

void TfGRKH::BitBtn5Click() { StringGrid1->removeSelectedRows(); }

void TfGRKH::btnEmptyClick()
{
    if (AskOkCancel(QStringLiteral("清空列表中的所有记录吗？")) != IDOK)
        return;
    EmptyData();
    emptylist();
}

void TfGRKH::BitBtn3Click() { ShowFormatHelp(this, QStringLiteral("批量账户设立")); }

// Describes the import to RunImport through callbacks: whether the list has rows, how to clear it,
// and how to read one row.
void TfGRKH::BitBtn1Click()
{
    // One context serves all rows of a run. The readRow callback holds a reference to it, so it
    // must outlive RunImport.
    OpeningImportContext context;
    ImportRunnerOptions o;
    o.picKind = QStringLiteral("批量账户设立");
    o.picName = QStringLiteral("image/plkh.png");
    o.listHasRows = [this] { return !StringGrid1->isEmpty(); };
    o.clearList = [this] { emptylist(); };
    o.readRow = [this, &context](const zkw::workbook::Sheet& sheet, int row) {
        QStringList out;
        // A row that cannot be read adds nothing to the list, and the false result tells the
        // runner so.
        if (!ReadOpeningImportRow(sheet, row, context, out))
            return false;
        StringGrid1->appendRow(out);
        return true;
    };
    o.progress = ProgressTo(ProgressBar1);
    // A refused or failed run leaves no half-filled bar behind.
    bool completed = false;
    const auto reset = qScopeGuard([&] {
        if (!completed)
            ProgressBar1->setValue(0);
    });
    completed = RunImport(o);
}

void TfGRKH::BitBtn6Click()
{
    // The salaries are filled in on a copy, which then replaces the whole list.
    BatchRows rows = StringGrid1->rows();
    FetchSupplementarySalaries(rows);
    StringGrid1->setRows(rows);
}

void TfGRKH::btnOutClick()
{
    if (StringGrid1->isEmpty()) {
        ShowInfo(QStringLiteral("没有记录，不能导出!"));
        return;
    }
    const QString file = ChooseExportFile(true, true, QStringLiteral("*.xls (*.xls)"));
    // An empty name means no file was chosen, so the export ends without a message.
    if (file.isEmpty())
        return;
    QString error;
    if (!ExportOpeningList(StringGrid1->rows(), file, &error)) {
        ShowError(QStringLiteral("保存失败!") + error);
        return;
    }
    ShowInfo(QStringLiteral("保存成功!"));
}

void TfGRKH::btnSaveClick()
{
    // The check and the submission work on a copy; the grid itself changes only after the
    // submission returns.
    BatchRows rows = StringGrid1->rows();
    if (!CheckBatchList(rows))
        return;
    // One submission at a time: the buttons stay disabled until the batch has ended.
    const ButtonsLocked locked({btnSave, BitBtn1, BitBtn2, btnEmpty});
    const bool completed = SubmitBatchOpening(rows, ProgressTo(ProgressBar1));
    if (!completed) {
        StringGrid1->setRows(rows); // rows dropped at the duplicate prompts stay dropped
        return;
    }
    ProgressBar1->setValue(0);
    // The list is emptied after a completed batch, so a second click cannot submit the same people
    // again.
    EmptyData();
    emptylist();
}

void TfGRKH::BitBtn2Click() { reject(); }

ZKW_REGISTER_FORM(TfGRKH, 315, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    // Set before the form is made, because the constructor builds the window title from it.
    DBFormInfo.FormCaption = QStringLiteral("批量账户设立");
    auto w = std::make_unique<TfGRKH>();
    const QDate day(2024, 6, 15);
    // In both sample rows the deposit is twice the salary times the ratio: 6000 × 12% × 2 = 1440
    // and 6000 × 5% × 2 = 600. Only the row of type 20 carries a basic account.
    w->StringGrid1->setRows({MakeBatchRow(QStringLiteral("赵六"), QStringLiteral("440305199202291231"), QStringLiteral("10"), {},
                                          QStringLiteral("12"), QStringLiteral("6000"), QStringLiteral("1440"), day),
                             MakeBatchRow(QStringLiteral("张三"), QStringLiteral("110101199003070011"), QStringLiteral("20"),
                                          QStringLiteral("123456789012"), QStringLiteral("5"), QStringLiteral("6000"),
                                          QStringLiteral("600"), day)});
    return w;
});
