/*
 * Runs the dialog in which staff salaries are either confirmed as they stand or corrected, after
 * which the monthly deposits are recalculated and passed to SendRcJstzFunds. The rows live in the
 * shared query DM->aqRC_JSTZ and the mode in the shared flag RC_JSTZ.bYJTZ. FormShow attaches the
 * grid to the query, refills the table and lets applyMode fit the columns and buttons to the flag.
 * A cell edit stays pending in the query until SaveAll posts it, so mode changes, import, export,
 * search and bulk edit call that first. Submit asks for confirmation, recalculates through PLCL,
 * turns on the error shading and then sends.
 */
#include "RcJstzForm.h"

#include "BusinessRecords.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "GridExport.h"
#include "JstzForms.h"
#include "Messages.h"
#include "RcJstz.h"
#include "Records.h"
#include "Workbook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace zkw::widgets;

namespace {

// Zero-based position of "gz" in rcColumns. applyMode and the cell colours index by it, so it has
// to move whenever a column is put in before the salary.
constexpr int kSalaryColumn = 2;

QList<ColumnDef> rcColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Money columns share right alignment, a width of 110 and a summing footer, so a new amount
    // added through this helper is totalled without further work.
    const auto money = [right](const char* field, const char* title) {
        return ColumnDef{.field = QString::fromLatin1(field), .title = QString::fromUtf8(title), .width = 110,
                         .alignment = right, .display = CellDisplay::Money, .footer = {FooterKind::Sum}};
    };
    // Built apart from the list so that the width can be narrowed to 90 while the rest of the
    // money settings stay.
    ColumnDef salary = money("gz", "工资");
    salary.width = 90;
    return {
        {.field = "name", .title = "姓名", .width = 80, .footer = {FooterKind::Text, QStringLiteral("总数")}},
        {.field = "id_card_num", .title = "身份证号", .width = 150, .footer = {FooterKind::Count}},
        salary,
        {.field = "pri_account", .title = "职工账号", .width = 100},
        money("month_pay", "调整前月缴存额"),
        money("month_pay_afterJSTZ", "调整后月缴存额"),
        {.field = "pri_account_extra", .title = "职工补充账号", .width = 100},
        money("month_pay_extra", "调整前补充月缴存额"),
        money("month_pay_afterJSTZ_extra", "调整后补充月缴存额"),
    };
}

QPushButton* button(const char* name, const char* text, QWidget* parent)
{
    return MakeButton(QString::fromLatin1(name), QString::fromUtf8(text), parent);
}

// A new row counts as pending just as a changed one does; SaveAll posts in both states and leaves
// a browsing query alone.
bool editing(zkw::db::Query& q)
{
    return q.state() == zkw::db::DataSetState::Edit || q.state() == zkw::db::DataSetState::Insert;
}

} // namespace

TfRC_JSTZ::TfRC_JSTZ(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fRC_JSTZ"));
    setWindowTitle(QStringLiteral("月缴存额上限调整"));
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(rcColumns());
    DBGridEh1->setSortable(true);
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    rbYJTZ = new QRadioButton(QStringLiteral("单位确认工资无误，无需修改"), this);
    rbYJTZ->setObjectName(QStringLiteral("rbYJTZ"));
    rbXGGZ = new QRadioButton(QStringLiteral("修改工资"), this);
    rbXGGZ->setObjectName(QStringLiteral("rbXGGZ"));
    rbYJTZ->setChecked(true);
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(30);
        return e;
    };
    edAccount = edit("edAccount");
    edName = edit("edName");
    edIdCard = edit("edIdCard");
    btnYJTZ = button("btnYJTZ", "一键调整", this);
    btnCheck = button("btnCheck", "信息校验及上传", this);
    btnImport = button("btnImport", "导入", this);
    btnExport = button("btnExport", "导出", this);
    btnFind = button("btnFind", "查询", this);
    btnSelectAll = button("btnSelectAll", "全选", this);
    btnPLXG = button("btnPLXG", "批量修改", this);
    btnExit = button("btnExit", "退出", this);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in one of the search
    // fields would then press one of them.
    for (QPushButton* b : {btnYJTZ, btnCheck, btnImport, btnExport, btnFind, btnSelectAll, btnPLXG, btnExit})
        b->setAutoDefault(false);

    auto* filter = new QHBoxLayout;
    filter->addWidget(MakeLabel(QStringLiteral("lblAccount"), QStringLiteral("账号"), this));
    filter->addWidget(edAccount);
    filter->addWidget(MakeLabel(QStringLiteral("lblName"), QStringLiteral("姓名"), this));
    filter->addWidget(edName);
    filter->addWidget(MakeLabel(QStringLiteral("lblIdCard"), QStringLiteral("身份证号"), this));
    filter->addWidget(edIdCard);
    filter->addWidget(btnFind);
    filter->addStretch();
    auto* modes = new QHBoxLayout;
    modes->addWidget(rbYJTZ);
    modes->addSpacing(24);
    modes->addWidget(rbXGGZ);
    modes->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnImport);
    buttons->addWidget(btnExport);
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnPLXG);
    buttons->addStretch();
    buttons->addWidget(btnYJTZ);
    buttons->addWidget(btnCheck);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(modes);
    layout->addLayout(buttons);
    resize(1000, 600);

    // The clicked signal comes from the user and not from setChecked. FormShow can therefore set
    // the radio button without starting ModeChanged, and code that does want the change has to
    // call ModeChanged itself.
    connect(rbYJTZ, &QRadioButton::clicked, this, [this] { zkw::ui::guarded([this] { ModeChanged(); }); });
    connect(rbXGGZ, &QRadioButton::clicked, this, [this] { zkw::ui::guarded([this] { ModeChanged(); }); });
    on(btnYJTZ, &QPushButton::clicked, this, &TfRC_JSTZ::Submit);
    on(btnCheck, &QPushButton::clicked, this, &TfRC_JSTZ::Submit);
    on(btnImport, &QPushButton::clicked, this, &TfRC_JSTZ::Import);
    on(btnExport, &QPushButton::clicked, this, &TfRC_JSTZ::Export);
    on(btnFind, &QPushButton::clicked, this, &TfRC_JSTZ::Find);
    on(btnSelectAll, &QPushButton::clicked, this, &TfRC_JSTZ::SelectAll);
    on(btnPLXG, &QPushButton::clicked, this, &TfRC_JSTZ::BulkEdit);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// The query belongs to DM and not to this form, so the grid lets go of it before the grid itself
// is destroyed.
TfRC_JSTZ::~TfRC_JSTZ() { DBGridEh1->setQuery(nullptr); }

// An empty refusal text means the adjustment may go ahead. Otherwise the text is shown and the
// caller gets false.
bool TfRC_JSTZ::initInfo()
{
    const QString refusal = RcJstzPayMonthRefusal();
    if (refusal.isEmpty())
        return true;
    ShowInfo(refusal);
    return false;
}

// Fills the table on the first showing and not again, because another refill would throw away
// corrections already entered. It also lets shotForm call FormShow by hand and put in its own rows
// before the window appears.
void TfRC_JSTZ::shown()
{
    if (!shownOnce_)
        FormShow();
}

void TfRC_JSTZ::FormShow()
{
    shownOnce_ = true;
    DBGridEh1->setQuery(&DM->aqRC_JSTZ);
    errorShading = false;
    // The first matching case wins: red for a wrong row, then grey, then green. In correction mode
    // a row with a blank pri_account_extra has columns 6, 7 and 8 grey and column 2 green, but
    // once it is shaded as wrong the whole row is red. The flags are read at the time of the call,
    // so changing one needs a repaint and no new callback.
    DBGridEh1->setCellColors([this](int row, int column) {
        CellColors c;
        zkw::db::Query& q = DM->aqRC_JSTZ;
        if (errorShading && RcJstzRowIsWrong(q, row))
            c.background = QColor(255, 0, 0);
        else if (column >= 6 && q.value(row, QStringLiteral("pri_account_extra")).toString().trimmed().isEmpty())
            c.background = QColor(223, 223, 223); // 14671839
        else if (column == kSalaryColumn && !RC_JSTZ.bYJTZ)
            c.background = QColor(204, 255, 204);
        return c;
    });
    // Set ahead of applyMode, which goes by this flag and not by the radio button.
    RC_JSTZ.bYJTZ = true;
    rbYJTZ->setChecked(true);
    DBGridEh1->beginUpdate();
    RefillRcJstz();
    DBGridEh1->endUpdate();
    applyMode();
}

// Brings the grid and buttons into line with bYJTZ. The columns are built anew from rcColumns, so
// the read-only mark on the salary follows the current mode and nothing is left over from the last
// one.
void TfRC_JSTZ::applyMode()
{
    const bool oneKey = RC_JSTZ.bYJTZ;
    QList<ColumnDef> columns = rcColumns();
    columns[kSalaryColumn].readOnly = oneKey;
    DBGridEh1->setColumns(columns);
    for (QPushButton* b : {btnImport, btnSelectAll, btnPLXG})
        b->setEnabled(!oneKey);
    btnYJTZ->setVisible(oneKey);
    btnCheck->setVisible(!oneKey);
}

// The pending edit is posted before the flag changes, so an exception from the post leaves the old
// mode in force. Going back to one-key mode refills the table, while going over to correction
// keeps the rows as they are.
void TfRC_JSTZ::ModeChanged()
{
    const bool oneKey = rbYJTZ->isChecked();
    SaveAll();
    RC_JSTZ.bYJTZ = oneKey;
    // The red marks belong to the last submission and would mislead in the new mode.
    errorShading = false;
    if (oneKey) {
        // Corrections are discarded.
        DBGridEh1->beginUpdate();
        RefillRcJstz();
        DBGridEh1->endUpdate();
    }
    applyMode();
}

void TfRC_JSTZ::SaveAll()
{
    if (editing(DM->aqRC_JSTZ))
        DM->aqRC_JSTZ.post();
}

void TfRC_JSTZ::PLCL()
{
    QString error;
    DBGridEh1->beginUpdate();
    const bool ok = RcJstzRecalc(&error);
    DBGridEh1->endUpdate();
    if (!ok)
        ShowError(QStringLiteral("重新计算月缴存额失败，数据未作修改：") + error);
}

void TfRC_JSTZ::Submit()
{
    // Holds both submit buttons for the length of the method, early returns included.
    ButtonsLocked locked({btnYJTZ, btnCheck});
    // Taken once at the start, so the questions asked and the call at the end go by the same mode.
    // One-key mode asks two questions, correction mode just the second.
    const bool oneKey = RC_JSTZ.bYJTZ;
    if (oneKey && AskYesNo(QStringLiteral("单位年度基数调整时提供的职工工资是否正确？")) != IDYES)
        return;
    if (AskYesNo(QStringLiteral("系统将重新计算原缴存金额已达上限职工的月缴存额，是否确认？")) != IDYES)
        return;
    {
        // The inner block ends the busy scope before SendRcJstzFunds starts.
        zkw::ui::BusyScope busy;
        PLCL();
        errorShading = true;
        // Setting errorShading alone repaints nothing; the viewport has to be told to draw its
        // cells again.
        DBGridEh1->view()->viewport()->update();
    }
    SendRcJstzFunds(oneKey);
}

void TfRC_JSTZ::Import()
{
    SaveAll();
    DBGridEh1->beginUpdate();
    // Ends the grid's update from a destructor, so an exception out of the import cannot leave
    // beginUpdate without its partner.
    struct Release {
        DataGrid* g;
        ~Release() { g->endUpdate(); }
    } release{DBGridEh1};
    ImportRcJstzWorkbook();
}

void TfRC_JSTZ::Export()
{
    SaveAll();
    const QString file = ChooseExportFile(true, true, QStringLiteral("Excel文件 (*.xls)"));
    // No file name means there is nothing to write, and the export stops without a message.
    if (file.isEmpty())
        return;
    zkw::workbook::Sheet sheet = zkw::workbook::sheetOfGrid(*DBGridEh1);
    // Widths go by the column order of rcColumns: 0 is the name, 1 the identity number, and 2 to 8
    // are the remaining seven.
    sheet.setColumnWidth(0, 2500);
    sheet.setColumnWidth(1, 5500);
    sheet.setColumnWidths(2, 8, 4500);
    QString error;
    if (!zkw::workbook::writeWorkbook(sheet, file, &error))
        ShowError(QStringLiteral("数据导出过程中出错!"));
}

void TfRC_JSTZ::Find()
{
    SaveAll();
    FindRcJstz(edAccount->text(), edName->text(), edIdCard->text());
}

void TfRC_JSTZ::SelectAll()
{
    zkw::db::Query& q = DM->aqRC_JSTZ;
    // The last row is given inclusively: five records select rows 0 to 4. An empty query would
    // give a last row of -1, hence the test.
    if (!q.isEmpty())
        q.selectRows(0, q.recordCount() - 1);
}

// Works on the rows selected in the query and refuses when there are none. The pending edit is
// posted first, so the bulk change does not meet a half-edited row.
void TfRC_JSTZ::BulkEdit()
{
    SaveAll();
    if (DM->aqRC_JSTZ.isEmpty() || DM->aqRC_JSTZ.selectedBookmarks().isEmpty()) {
        ShowError(QStringLiteral("请选择要批量修改的人员信息！"));
        return;
    }
    TfGZXG dialog(this);
    dialog.ShowModal();
    // The outcome of the dialog comes back through the globals BatchSalaryDone and
    // BatchSalaryValue, not through ShowModal's result.
    if (!BatchSalaryDone)
        return;
    QString error;
    DBGridEh1->beginUpdate();
    const bool ok = RcJstzBulkSet(BatchSalaryValue, &error);
    DBGridEh1->endUpdate();
    if (!ok)
        ShowError(QStringLiteral("批量修改失败，数据未作修改：") + error);
}

void TfRC_JSTZ::reject()
{
    // closed_ lets the save and the clearing of JSTZ run once, even if reject is called again. The
    // base class is called either way.
    if (!closed_) {
        closed_ = true;
        zkw::ui::guarded([this] { SaveAll(); });
        JSTZ = {};
    }
    zkw::ui::TForm::reject();
}

namespace {

// formshots: three capped staff, one without a supplementary account, one salary out of range.
std::unique_ptr<TfRC_JSTZ> shotForm(bool correction)
{
    auto f = std::make_unique<TfRC_JSTZ>();
    if (!DM)
        return f;
    // FormShow refills the table, so it has to come before the sample rows are written. Switching
    // to correction below does not refill, which is why they survive it.
    f->FormShow();
    DM->Conn.exec(QStringLiteral("delete from tb02_private_RC_JSTZ"));
    DM->Conn.exec(QStringLiteral(
        "insert into tb02_private_RC_JSTZ (name, id_card_num, gz, pri_account, month_pay, month_pay_afterJSTZ, "
        "pri_account_extra, month_pay_extra, month_pay_afterJSTZ_extra) values "
        "('张明', '350102198001011234', 30000, '100200300201', 5638.00, 0, '209100200301', 1200.00, 0), "
        "('李华', '350102198502022345', 25000, '100200300202', 5638.00, 0, null, null, null), "
        "('王芳', '350102199003033456', 23000, '100200300203', 5638.00, 0, '209100200303', 1200.00, 0)"));
    RC_JSTZ.BL = 12;
    RC_JSTZ.BL_Extra = 5;
    if (correction) {
        f->rbXGGZ->setChecked(true);
        // setChecked sends no click, so the mode change is run by hand.
        f->ModeChanged();
    }
    f->PLCL();
    f->errorShading = correction;
    return f;
}

} // namespace

ZKW_REGISTER_FORM(TfRC_JSTZ, 480, []() -> std::unique_ptr<QWidget> { return shotForm(false); });
ZKW_REGISTER_FORM_VIEW(TfRC_JSTZ_correction, 481, []() -> std::unique_ptr<QWidget> { return shotForm(true); });
