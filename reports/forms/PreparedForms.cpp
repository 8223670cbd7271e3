/*
 * Builds the dialogs through which prepared fund business is managed and printed. A menu window
 * opens the managers by their registered names; the withdrawal manager lists rows through the
 * shared query DM->aqTQCX and keeps its current SQL and parameters, so that searching, sorting and
 * deleting can reopen the same list. To print, it first fills the withdrawal record and then opens
 * a small dialog that adds only the date. The change and sealing dialogs build a roster first and
 * print only when that succeeds. Most results pass through globals such as DM and FC rather than
 * through arguments, so the order of these calls matters.
 */
#include "PreparedForms.h"

#include "BusinessRecords.h"
#include "ChangeListPrints.h"
#include "Clock.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "Edits.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "ManagerLayout.h"
#include "Messages.h"
#include "PreparedFormParts.h"
#include "PreparedRosters.h"
#include "Records.h"
#include "ReportFormsFixture.h"
#include "StopPaymentPrints.h"
#include "StringGrid.h"
#include "TransferPrints.h"
#include "WithdrawalPrints.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

namespace {

// The number of leading columns that cbDJ holds in place: in the withdrawal list these are the six
// from zhlx_cn to name. Inserting a column before name, or moving one, means this number has to be
// looked at again.
constexpr int kFrozen = 6;

// A dialog's date picker "填表日期：" set to today, in a row of its own.
DateEdit* printDatePicker(QWidget* form, QVBoxLayout* layout)
{
    // The row is appended to the layout, so the moment of the call decides where the date stands
    // in the dialog; the callers here call it before adding their buttons.
    auto* picker = new DateEdit(form);
    picker->setObjectName(u"DateTimePicker1"_s);
    picker->setDate(Today());
    auto* row = new QHBoxLayout;
    row->addWidget(MakeLabel(u"Label1"_s, u"填表日期："_s, form));
    row->addWidget(picker);
    row->addStretch();
    layout->addLayout(row);
    return picker;
}

} // namespace

// ---- TfZHGL

TfZHGL::TfZHGL(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fZHGL"_s);
    setWindowTitle(u"预处理业务管理"_s);
    BitBtn1 = MakeButton(u"BitBtn1"_s, u"变更管理"_s, this);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"补缴管理"_s, this);
    BitBtn3 = MakeButton(u"BitBtn3"_s, u"提取管理"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    auto* layout = new QVBoxLayout(this);
    const struct {
        QPushButton* button;
        const char16_t* form;
    } opens[] = {{BitBtn1, u"TfBGCG"}, {BitBtn2, u"TfBJGL"}, {BitBtn3, u"TfTQCX"}};
    // The exit button stays out of this table because it closes the window instead of opening
    // another form.
    for (const auto& o : opens) {
        o.button->setMinimumSize(160, 40);
        layout->addWidget(o.button);
        // The lambda outlives both the loop and the local table, so it captures its own copy of
        // the form name rather than a reference to o.
        const QString form = QString::fromUtf16(o.form);
        connect(o.button, &QPushButton::clicked, this, [this, form] { zkw::ui::guarded([&] { OpenForm(form, this); }); });
    }
    layout->addWidget(btnExit);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(260);
}

// The fixture runs ahead of the constructor, so DM is already set when a manager opened from this
// menu needs it.
ZKW_REGISTER_FORM(TfZHGL, 761, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfZHGL>();
});

// ---- TfTQCX

TfTQCX::TfTQCX(QWidget* owner) : zkw::ui::TForm(owner)
{
    // The constructor only builds and wires widgets. No query is touched until FormActivate runs
    // from shown(), so the window can be constructed before any data is read.
    setObjectName(u"fTQCX"_s);
    setWindowTitle(u"提取管理"_s);
    auto* box = MakeQueryBox(this);
    Edit1 = MakeEdit("Edit1", 12, box);
    Edit2 = MakeEdit("Edit2", 20, box);
    Edit3 = MakeEdit("Edit3", 18, box);
    Edit4 = MakeEdit("Edit4", 20, box);
    Edit5 = MakeEdit("Edit5", 20, box);
    ComboBox1 = MakeCombo("ComboBox1", box);
    ComboBox2 = MakeCombo("ComboBox2", box);
    auto* fields = new QGridLayout;
    // The first two numbers are row and column: four fields stand in the first row and three in
    // the second.
    AddGridFields(fields, box,
                  {{0, 0, "Label1", "职工帐号[%]", Edit1},
                   {0, 1, "Label2", "姓 名[%]", Edit2},
                   {0, 2, "Label3", "身份证号", Edit3},
                   {0, 3, "Label4", "帐户类型", ComboBox1},
                   {1, 0, "Label5", "工 号[%]", Edit4},
                   {1, 1, "Label6", "修正名[%]", Edit5},
                   {1, 2, "Label7", "部    门", ComboBox2}});
    BitBtn4 = MakeButton(u"BitBtn4"_s, u"查询"_s, box);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"删除"_s, box);
    BtnPrint = MakeButton(u"BtnPrint"_s, u"报表"_s, box);
    BitBtn3 = MakeButton(u"BitBtn3"_s, u"导出"_s, box);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, box);
    // The column fields do more than feed the cells: reopen hands the columns to OrderByOfMarks
    // and appends the result to the withdrawals SQL. Prefixes such as a. and e. therefore have to
    // fit the aliases used in that SQL.
    const ManagerLayout m = LayOutManager(this, box, fields, {BitBtn4, BitBtn2, BtnPrint, BitBtn3, btnExit}, "ckbdelselect",
                                          "选择多行删除",
                                          {
                                              {.field = "zhlx_cn", .title = "帐户类型", .width = 100},
                                              {.field = "workdate", .title = "提取时间", .width = 80},
                                              {.field = "a.pri_account", .title = "公积金帐号", .width = 100},
                                              {.field = "deptid_cn", .title = "所属部门", .width = 100},
                                              {.field = "e.empid", .title = "工号", .width = 70},
                                              {.field = "name", .title = "姓名", .width = 70},
                                              {.field = "alias", .title = "修正名", .width = 70},
                                              {.field = "a.id_card_num", .title = "身份证号", .width = 140},
                                              {.field = "tqyy_cn", .title = "提取原因", .width = 120},
                                          },
                                          kFrozen);
    cbDJ = m.frozen;
    ckbdelselect = m.multi;
    DBGridEh1 = m.grid;
    resize(1000, 600);

    on(BitBtn4, &QPushButton::clicked, this, &TfTQCX::BitBtn4Click);
    on(BitBtn2, &QPushButton::clicked, this, &TfTQCX::BitBtn2Click);
    on(BtnPrint, &QPushButton::clicked, this, &TfTQCX::BtnPrintClick);
    on(BitBtn3, &QPushButton::clicked, this, &TfTQCX::BitBtn3Click);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    on(cbDJ, &QCheckBox::clicked, this, &TfTQCX::cbDJClick);
    on(ckbdelselect, &QCheckBox::clicked, this, &TfTQCX::ckbdelselectClick);
    // A mark can change while the query is closed or before the first activation has set
    // currentSql_. There is nothing to sort then, so both are checked first.
    connect(DBGridEh1, &DataGrid::sortMarksChanged, this, [this] {
        zkw::ui::guarded([this] {
            if (DM && DM->aqTQCX.active() && !currentSql_.isEmpty())
                SortByMarkedColumns(*DBGridEh1, DM->aqTQCX, currentSql_);
        });
    });
}

TfTQCX::~TfTQCX()
{
    // The query belongs to DM and outlives this window, so the grid lets go of it before it is
    // closed. The grid itself is still alive here, because Qt deletes child widgets only after
    // this body has finished. DM is checked because the window may be destroyed when no data
    // module is set.
    DBGridEh1->setQuery(nullptr);
    if (DM)
        DM->aqTQCX.close();
}

void TfTQCX::FormActivate()
{
    // Runs each time the window is shown. The roster lists are read through aqTemp, which leaves
    // aqTQCX free for the list itself.
    LoadRosterLists(DM->aqTemp);
    DBGridEh1->setQuery(&DM->aqTQCX);
    FillPreparedTypes(ComboBox1);
    FillPreparedDepts(ComboBox2);
    // Each activation goes back to the unfiltered SQL and drops the parameters of an earlier
    // search. The two have to change together, since the parameters belong to the conditions in
    // the SQL.
    currentSql_ = WithdrawalsBaseSql();
    currentParams_ = {};
    reopen();
}

void TfTQCX::reopen()
{
    // currentSql_ must not contain an order clause of its own, because one is appended here each
    // time. With no sort marks OrderByOfMarks gives an empty text and the list falls back to
    // a.workdate; with marks, their clause takes its place.
    const QString order = OrderByOfMarks(DBGridEh1->columns(), DBGridEh1->sortMarks());
    DM->aqTQCX.open(currentSql_ + (order.isEmpty() ? u" order by a.workdate"_s : order), currentParams_);
}

void TfTQCX::BitBtn4Click()
{
    WithdrawalFilter f;
    // Index 0 stands for no choice of type and -1 for an empty box; in both cases zhlx keeps its
    // default. The department below is read without such a test, so the data of its first entry
    // goes into the filter as it is.
    if (ComboBox1->currentIndex() > 0)
        f.zhlx = ComboBox1->currentData().toString();
    f.account = Edit1->text();
    f.name = Edit2->text();
    f.id = Edit3->text();
    f.empid = Edit4->text();
    f.alias = Edit5->text();
    f.deptid = ComboBox2->currentData().toString();
    // SQL and parameters are built in locals first: WithdrawalConditions adds the values to params
    // while it returns the matching conditions. If it throws, the members still describe the list
    // now on screen.
    zkw::db::Params params;
    const QString sql = WithdrawalsBaseSql() + WithdrawalConditions(f, params);
    // A new search starts without sort marks, so the reopen below finds none and uses the default
    // order by a.workdate.
    DBGridEh1->setSortMarks({});
    currentSql_ = sql;
    currentParams_ = params;
    reopen();
    // An empty result is only reported. The query stays open with no rows, and deleting and
    // printing test for that themselves.
    if (DM->aqTQCX.isEmpty())
        ShowInfo(u"没有查询到符合条件的记录"_s);
}

void TfTQCX::BitBtn2Click()
{
    // A closed query is ruled out before its emptiness is asked for; either case ends here, before
    // the user is asked to confirm anything.
    if (!DM->aqTQCX.active() || DM->aqTQCX.isEmpty()) {
        ShowError(u"没有记录!不能操作!"_s);
        return;
    }
    if (AskOkCancel(u"是否确认删除?"_s) != IDOK)
        return;
    // The tick of ckbdelselect decides how WithdrawalKeysToDelete picks its rows. The keys are
    // gathered before anything is deleted, while the query still holds those rows. If the deletion
    // throws, neither the success message nor the reopen is reached.
    DeleteWithdrawals(WithdrawalKeysToDelete(DM->aqTQCX, ckbdelselect->isChecked()));
    // The selection refers to rows that are now gone, so it is cleared before reopen loads the
    // list again with the same conditions and order.
    DM->aqTQCX.clearSelection();
    ShowInfo(u"删除成功！"_s);
    reopen();
}

void TfTQCX::BtnPrintClick()
{
    if (!DM->aqTQCX.active() || DM->aqTQCX.isEmpty()) {
        ShowError(u"数据表中没有记录！"_s);
        return;
    }
    // recNo counts from 1, so 0 or less means that no row is current, even though the list has
    // rows.
    if (DM->aqTQCX.recNo() <= 0) {
        ShowError(u"请选择要处理的信息！"_s);
        return;
    }
    // FillWithdrawalRecord takes a row index counted from 0, so record 1 becomes row 0. This must
    // come before OpenForm: the dialog is given only its name and owner, and prints whatever
    // withdrawal the record holds.
    FillWithdrawalRecord(DM->aqTQCX, DM->aqTQCX.recNo() - 1);
    OpenForm(u"TfTQBB"_s, this);
}

void TfTQCX::BitBtn3Click() { ExportPreparedList(*DBGridEh1, u"没有记录,不能导出!"_s); }

void TfTQCX::cbDJClick() { DBGridEh1->setFrozenColumns(cbDJ->isChecked() ? kFrozen : 0); }

// BitBtn2Click reads the same box when it gathers keys, so the grid's way of selecting and the
// rows deleted follow one setting.
void TfTQCX::ckbdelselectClick() { ChooseManyRows(DBGridEh1, ckbdelselect->isChecked(), DM->aqTQCX); }

ZKW_REGISTER_FORM(TfTQCX, 762, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    // ReportFormsFixture keeps one database for the whole process, so the rows may be inserted
    // only once, however often this factory runs. One row leaves wtr_id and zrzh empty and the
    // other fills them, so the list and the certificate can be seen with both.
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        DM->Conn.exec(u"insert into RPT_TQ (operid, workdate, zhlx, pri_account, name, id_card_num, wtr_id, tqbj, tqyy, "
                      "tqfs, zrzh) values ('t1', '20240305', '10', '123456789205', '张三', '110101199003070011', '', 0, "
                      "'01', '1', ''), ('t2', '20240312', '20', '209123456787', '李四', '110101198805050022', "
                      "'110101196001010055', 1500, '02', '2', '6222020200001234')"_s);
    }
    return std::make_unique<TfTQCX>();
});

// ---- TfTQBB

TfTQBB::TfTQBB(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fTQBB"_s);
    setWindowTitle(u"报表选择"_s);
    auto* layout = new QVBoxLayout(this);
    DateTimePicker1 = printDatePicker(this, layout);
    BtnPrint = MakeButton(u"BtnPrint"_s, u"提取证明"_s, this);
    BtnApply = MakeButton(u"BtnApply"_s, u"申请书"_s, this);
    BtnApply->hide();
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    layout->addLayout(MakeButtonRow({BtnPrint, BtnApply, btnExit}));
    setMinimumWidth(300);
    // Only the date comes from this dialog, and it is read at the click, so a later change of the
    // picker counts. The withdrawal was settled before the dialog opened, by
    // TfTQCX::BtnPrintClick.
    connect(BtnPrint, &QPushButton::clicked, this,
            [this] { zkw::ui::guarded([this] { PrintWithdrawalCertificate(DateTimePicker1->date()); }); });
    connect(BtnApply, &QPushButton::clicked, this,
            [this] { zkw::ui::guarded([this] { PrintWithdrawalApplication(DateTimePicker1->date()); }); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

ZKW_REGISTER_FORM(TfTQBB, 763, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfTQBB>();
});

// ---- TfBGQC

TfBGQC::TfBGQC(QWidget* owner) : zkw::ui::TForm(owner), grid_(new TStringGrid(this))
{
    setObjectName(u"fBGQC"_s);
    setWindowTitle(u"公积金汇缴变更清册"_s);
    DateTimePicker1 = new MonthEdit(this);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setDate(Today());
    BitBtn1 = MakeButton(u"BitBtn1"_s, u"基本变更清册"_s, this);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"补充变更清册"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(MakeLabel(u"Label1"_s, u"缴交年月："_s, this));
    row->addWidget(DateTimePicker1);
    row->addStretch();
    layout->addLayout(row);
    layout->addLayout(MakeButtonRow({BitBtn1, BitBtn2, btnExit}));
    // Both buttons share print: true asks for the basic roster, false for the supplementary one.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { print(true); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { print(false); }); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// grid_ is not placed in the layout; it is handed over as the table for GetChangeRoster to work
// with. The month picker decides which month is gathered.
bool TfBGQC::GetRpt(bool basic) { return GetChangeRoster(basic, DateTimePicker1->date(), grid_); }

void TfBGQC::print(bool basic)
{
    // The roster has to be gathered before printing, since the print functions receive nothing but
    // the date. When GetRpt returns false the method ends without printing and adds no message of
    // its own.
    if (!GetRpt(basic))
        return;
    if (basic)
        PrintRemittanceChangeList(DateTimePicker1->date());
    else
        PrintSupplementaryRemittanceChangeList(DateTimePicker1->date());
}

ZKW_REGISTER_FORM(TfBGQC, 764, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfBGQC>();
});

// ---- TfRptFCRG

TfRptFCRG::TfRptFCRG(QWidget* owner) : zkw::ui::TForm(owner), grid_(new TStringGrid(this))
{
    setObjectName(u"fRptFCRG"_s);
    setWindowTitle(u"封存报表"_s);
    auto* layout = new QVBoxLayout(this);
    DateTimePicker1 = printDatePicker(this, layout);
    edtJCWD = MakeEdit("edtJCWD", 44, this);
    auto* branch = new QHBoxLayout;
    branch->addWidget(MakeLabel(u"Label2"_s, u"缴存单位："_s, this));
    branch->addWidget(edtJCWD, 1);
    layout->addLayout(branch);
    auto* thisOne = new QGroupBox(u"打印此次操作信息："_s, this);
    thisOne->setObjectName(u"GroupBox1"_s);
    auto* month = new QGroupBox(u"打印当月全部封存人员信息："_s, this);
    month->setObjectName(u"GroupBox2"_s);
    BitBtn1 = MakeButton(u"BitBtn1"_s, u"基本清册"_s, thisOne);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"补充清册"_s, thisOne);
    BitBtn6 = MakeButton(u"BitBtn6"_s, u"基本清册"_s, month);
    BitBtn7 = MakeButton(u"BitBtn7"_s, u"补充清册"_s, month);
    // Both group boxes get the same row: the basic roster on the left and the supplementary one on
    // the right.
    for (auto [box, a, b] : {std::tuple{thisOne, BitBtn1, BitBtn2}, std::tuple{month, BitBtn6, BitBtn7}}) {
        auto* row = new QHBoxLayout(box);
        row->addWidget(a);
        row->addWidget(b);
    }
    auto* prints = new QHBoxLayout;
    prints->addWidget(thisOne);
    prints->addWidget(month);
    layout->addLayout(prints);
    lblHint = MakeLabel(u"lblHint"_s,
                        u"系统中预处理批量操作后请导出业务盘片，并携带业务盘片及相关表单至岷安市\n"
                        "公积金管理中心业务网点进行审核。"_s,
                        this);
    lblHint->setStyleSheet(u"color: red"_s);
    layout->addWidget(lblHint);
    BitBtn8 = MakeButton(u"BitBtn8"_s, u"导出盘片"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    layout->addLayout(MakeButtonRow({BitBtn8, btnExit}));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { printThis(true); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { printThis(false); }); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { printMonth(true); }); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { printMonth(false); }); });
    on(BitBtn8, &QPushButton::clicked, this, &TfRptFCRG::BitBtn8Click);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfRptFCRG::FormShow()
{
    // Runs at each showing. A branch found by LatestDepositBranch replaces the text in the field;
    // if there is none, the text already there stays.
    if (const QString branch = LatestDepositBranch(); !branch.isEmpty())
        edtJCWD->setText(branch);
}

bool TfRptFCRG::branchGiven()
{
    // Blanks alone count as no branch. Trimming serves only this test: the print functions get the
    // text as it was typed.
    if (!edtJCWD->text().trimmed().isEmpty())
        return true;
    ShowInfo(u"请输入缴存网点!"_s);
    edtJCWD->setFocus();
    return false;
}

void TfRptFCRG::printThis(bool basic)
{
    // The order of the conditions matters: without a branch no roster is prepared, and without a
    // roster nothing is printed. The roster of the operation needs no date; the date goes only to
    // the printed list.
    if (branchGiven() && ReadyOperationSealRoster(basic, grid_))
        PrintSealedCentralList(edtJCWD->text(), DateTimePicker1->date());
}

void TfRptFCRG::printMonth(bool basic)
{
    // Here the date has two uses: it is passed on to choose the month's roster and also stands as
    // the date of the printed list.
    if (branchGiven() && ReadyMonthSealRoster(basic, DateTimePicker1->date(), grid_))
        PrintSealedCentralList(edtJCWD->text(), DateTimePicker1->date());
}

void TfRptFCRG::BitBtn8Click()
{
    // One kind of entry is enough to go on. With JbCount 1 and BcCount 0, as the factory below
    // sets them, the export window opens; only when both are 0 is the export refused.
    if (FC.JbCount == 0 && FC.BcCount == 0) {
        ShowError(u"没有记录！"_s);
        return;
    }
    OpenForm(u"TfOutExcel_FCRG"_s, this);
}

ZKW_REGISTER_FORM(TfRptFCRG, 765, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    // FC is global and may still hold an earlier operation, so it is reset before one person is
    // entered. The overall fields and the Jb fields get the same values, which keeps them in step
    // while the supplementary side stays at its defaults.
    FC = {};
    FC.RecCount = 1;
    FC.JbCount = 1;
    FC.sEmpNames = FC.sEmpNamesJb = u"张三"_s;
    FC.sEmpAccos = FC.sEmpAccosJb = u"123456789205"_s;
    return std::make_unique<TfRptFCRG>();
});

// ---- TfRPTNBFC

TfRPTNBFC::TfRPTNBFC(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fRPTNBFC"_s);
    setWindowTitle(u"内部封存报表"_s);
    auto* layout = new QVBoxLayout(this);
    DateTimePicker1 = printDatePicker(this, layout);
    BitBtn1 = MakeButton(u"BitBtn1"_s, u"申请表"_s, this);
    btnCancel = MakeButton(u"btnCancel"_s, u"退出"_s, this);
    layout->addLayout(MakeButtonRow({BitBtn1, btnCancel}));
    setMinimumWidth(300);
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { zkw::ui::guarded([this] { PrintStopPaymentApplication(DateTimePicker1->date()); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The constructor reads nothing from FC; the record matters only when the application is printed.
// The factory therefore sets up no operation.
ZKW_REGISTER_FORM(TfRPTNBFC, 766, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfRPTNBFC>();
});
