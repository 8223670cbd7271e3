/*
 * Lists prepared staff changes in a grid over the shared query DM->aqBG and lets the user search,
 * edit, delete, re-date, reprint and export them. The current search is held as SQL without an
 * ORDER BY plus its parameters, and reopen() adds the order and runs it. The row actions pass
 * through noRows() first, then work on the current row or, for deleting and re-dating, on the
 * chosen rows. Forms opened from here get their input through the globals DBFormInfo and Out, so
 * these are set before OpenForm(). EnableButton() matches the buttons to the current row after
 * each search, click or key.
 */
#include "TfBGCG.h"

#include "BusinessRecords.h"
#include "Clock.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "ManagerLayout.h"
#include "Messages.h"
#include "PreparedFormParts.h"
#include "Records.h"
#include "ReportFormsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

namespace {

// The number of leading columns that stay in place when scrolling sideways: 帐户类型 up to and
// including 姓名. Inserting or moving a column among the first six changes which ones are frozen.
constexpr int kFrozen = 6;
const QString kNoRows = u"没有记录!不能操作!"_s;

// The field names do more than pick the cell values: the sort order is built from these columns,
// so a prefix such as "a." has to match the alias in the query, as in the default "a.workdate".
// The first footer cell is the label for the count in the second.
QList<ColumnDef> changeColumns()
{
    return {
        {.field = "zhlx_cn", .title = "帐户类型", .width = 80, .footer = {FooterKind::Text, u"总记录数"_s}},
        {.field = "workdate_cn", .title = "变更日期", .width = 80, .footer = {FooterKind::Count, {}}},
        {.field = "a.pri_account", .title = "个人帐号", .width = 100},
        {.field = "dept", .title = "部门", .width = 100},
        {.field = "e.empid", .title = "工号", .width = 70},
        {.field = "name", .title = "姓名", .width = 70},
        {.field = "alias", .title = "修正名", .width = 70},
        {.field = "id_card_num", .title = "身份证号", .width = 140},
        {.field = "yjce", .title = "月缴存额", .width = 80, .footer = {FooterKind::Sum, {}}},
        {.field = "ywlx_cn", .title = "业务类型", .width = 100},
        {.field = "zy_cn", .title = "摘要", .width = 80},
        {.field = "TJDeadline_CN", .title = "停缴期限", .width = 70},
        {.field = "DXHTJReason_CN", .title = "停缴原因", .width = 120},
    };
}

} // namespace

TfBGCG::TfBGCG(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fBGCG"_s);
    setWindowTitle(u"变更管理"_s);
    GroupBox1 = MakeQueryBox(this);
    cbZHLX = MakeCombo("cbZHLX", GroupBox1);
    cbYWLX = MakeCombo("cbYWLX", GroupBox1);
    cbDept = MakeCombo("cbDept", GroupBox1);
    edtAccount = MakeEdit("edtAccount", 12, GroupBox1);
    edtName = MakeEdit("edtName", 20, GroupBox1);
    edtAlias = MakeEdit("edtAlias", 20, GroupBox1);
    edtID = MakeEdit("edtID", 18, GroupBox1);
    edtEmpid = MakeEdit("edtEmpid", 20, GroupBox1);
    auto* fields = new QGridLayout;
    AddGridFields(fields, GroupBox1,
                  {{0, 0, "Label1", "帐户类型", cbZHLX},
                   {0, 1, "Label2", "业务类型", cbYWLX},
                   {0, 2, "Label3", "职工帐号[%]", edtAccount},
                   {0, 3, "Label4", "姓 名[%]", edtName},
                   {1, 0, "Label5", "修正名[%]", edtAlias},
                   {1, 1, "Label6", "身份证号", edtID},
                   {1, 2, "Label7", "工 号[%]", edtEmpid},
                   {1, 3, "Label8", "部    门", cbDept}});
    btnQuery = MakeButton(u"btnQuery"_s, u"查询"_s, GroupBox1);
    btnEdit = MakeButton(u"btnEdit"_s, u"修改"_s, GroupBox1);
    btnDelete = MakeButton(u"btnDelete"_s, u"删除"_s, GroupBox1);
    btnReport = MakeButton(u"btnReport"_s, u"报表"_s, GroupBox1);
    btnRedate = MakeButton(u"btnRedate"_s, u"修改日期"_s, GroupBox1);
    btnExport = MakeButton(u"btnExport"_s, u"导出"_s, GroupBox1);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, GroupBox1);
    const ManagerLayout m = LayOutManager(this, GroupBox1, fields,
                                          {btnQuery, btnEdit, btnDelete, btnReport, btnRedate, btnExport, btnExit},
                                          "ckbdelselect", "多行选择删除", changeColumns(), kFrozen);
    cbDJ = m.frozen;
    ckbdelselect = m.multi;
    DBGridEh1 = m.grid;
    // The column is ignored, so a row is coloured as a whole. The colours keep their defaults
    // while the query is closed and for tones other than 1 and 2.
    DBGridEh1->setCellColors([](int row, int) {
        CellColors c;
        if (!DM || !DM->aqBG.active())
            return c;
        const int tone = ChangeRowTone(DM->aqBG.value(row, u"ywlx"_s).toString().trimmed(),
                                       DM->aqBG.value(row, u"ywlx_cn"_s).toString().trimmed());
        if (tone == 1)
            c.background = QColor(166, 202, 240);
        else if (tone == 2)
            c.background = QColor(192, 220, 192);
        return c;
    });
    // Both objects need the filter, because key events arrive at the view while mouse events
    // arrive at its viewport.
    DBGridEh1->view()->installEventFilter(this);
    DBGridEh1->view()->viewport()->installEventFilter(this);
    resize(1100, 620);

    on(btnQuery, &QPushButton::clicked, this, &TfBGCG::btnQueryClick);
    on(btnEdit, &QPushButton::clicked, this, &TfBGCG::btnEditClick);
    on(btnDelete, &QPushButton::clicked, this, &TfBGCG::btnDeleteClick);
    on(btnReport, &QPushButton::clicked, this, &TfBGCG::btnReportClick);
    on(btnRedate, &QPushButton::clicked, this, &TfBGCG::btnRedateClick);
    on(btnExport, &QPushButton::clicked, this, &TfBGCG::btnExportClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    on(cbDJ, &QCheckBox::clicked, this, &TfBGCG::cbDJClick);
    on(ckbdelselect, &QCheckBox::clicked, this, &TfBGCG::ckbdelselectClick);
    connect(DBGridEh1, &DataGrid::sortMarksChanged, this, [this] {
        zkw::ui::guarded([this] {
            // Before the first FormActivate() there is no SQL to sort, so a change of marks is
            // ignored until then.
            if (DM && DM->aqBG.active() && !currentSql_.isEmpty())
                SortByMarkedColumns(*DBGridEh1, DM->aqBG, currentSql_);
        });
    });
}

// The query belongs to the data module and outlives the form. The grid therefore lets go of it
// before it is closed, and the closing is skipped if the module is already gone.
TfBGCG::~TfBGCG()
{
    DBGridEh1->setQuery(nullptr);
    if (DM) {
        DM->aqDo.close();
        DM->aqBG.close();
    }
}

// Reacts to the release rather than the press, because the view moves its current row on the
// press. The event is then passed on, so the grid still handles it as usual.
bool TfBGCG::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)
        zkw::ui::guarded([this] { EnableButton(); });
    return zkw::ui::TForm::eventFilter(watched, event);
}

// Runs at each showing and again after an edit. It refills the lists and goes back to the base
// query, so the conditions of the last search are dropped.
void TfBGCG::FormActivate()
{
    DBGridEh1->setQuery(&DM->aqBG);
    FillPreparedTypes(cbZHLX);
    cbYWLX->clear();
    cbYWLX->addItem(u"全部"_s);
    for (const QString& item : CodeList205)
        if (!CodeOf(item).isEmpty())
            cbYWLX->addItem(u'(' + CodeOf(item) + u')' + TextOf(item), CodeOf(item));
    depts_ = FillPreparedDepts(cbDept);
    currentSql_ = PreparedChangesBaseSql();
    currentParams_ = {};
    reopen();
    EnableButton();
}

// Runs the kept search again with its own parameters. The order comes from the grid's sort marks,
// or is a.workdate if there are none; currentSql_ must not contain an ORDER BY of its own.
void TfBGCG::reopen()
{
    const QString order = OrderByOfMarks(DBGridEh1->columns(), DBGridEh1->sortMarks());
    DM->aqBG.open(currentSql_ + (order.isEmpty() ? u" order by a.workdate"_s : order), currentParams_);
}

void TfBGCG::EnableButton()
{
    ChangeButtons b;
    // recNo() counts from 1 and PreparedRowAt() from 0, so record 3 is read as row 2. A recNo() of
    // 0 means there is no current row, and the default ChangeButtons values then apply. The
    // current month goes in as six digits, such as 202403 for March 2024.
    if (DM->aqBG.active() && DM->aqBG.recNo() > 0)
        b = ButtonsForChange(PreparedRowAt(DM->aqBG, DM->aqBG.recNo() - 1), Today().toString(u"yyyyMM"_s));
    btnEdit->setEnabled(b.edit);
    btnDelete->setEnabled(b.remove);
    btnReport->setEnabled(b.report);
    btnRedate->setEnabled(b.redate);
}

void TfBGCG::btnQueryClick()
{
    PreparedChangeFilter f;
    // Index 0 is the "全部" entry, which leaves the filter field unset.
    if (cbZHLX->currentIndex() > 0)
        f.zhlx = cbZHLX->currentData().toString();
    if (cbYWLX->currentIndex() > 0)
        f.ywlx = cbYWLX->currentData().toString();
    f.account = edtAccount->text();
    f.name = edtName->text();
    f.alias = edtAlias->text();
    f.id = edtID->text();
    f.empid = edtEmpid->text();
    f.deptid = cbDept->currentData().toString();
    zkw::db::Params params;
    // The conditions put their values into params, so the text and the parameters belong together
    // and are stored as a pair; reopen() would fail or search wrongly with only one of them
    // renewed.
    const QString sql = PreparedChangesBaseSql() + PreparedChangeConditions(f, depts_, params);
    // A new search starts without sort marks and so comes up in a.workdate order.
    DBGridEh1->setSortMarks({});
    currentSql_ = sql;
    currentParams_ = params;
    reopen();
    EnableButton();
    if (DM->aqBG.isEmpty())
        ShowInfo(u"没有查询到符合条件的记录"_s);
}

// Returns true when there is nothing to act on, and has then already told the user, so callers
// just return.
bool TfBGCG::noRows()
{
    if (DM->aqBG.active() && !DM->aqBG.isEmpty())
        return false;
    ShowError(kNoRows);
    return true;
}

void TfBGCG::btnEditClick()
{
    if (noRows())
        return;
    DBFormInfo.IsEdit = true;
    DBFormInfo.IsRead = false;
    // The input form gets the shared query itself, positioned on the row to be edited.
    DBFormInfo.Data = &DM->aqBG;
    DBFormInfo.isZL = false;
    const PreparedRow row = PreparedRowAt(DM->aqBG, DM->aqBG.recNo() - 1);
    QString form;
    // An opening is recognised by its code, the two transfers by their text. Other kinds leave the
    // form name empty, and nothing is opened.
    if (row.ywlx == u"1") {
        DBFormInfo.FormCaption = u"账户设立"_s;
        form = u"TfKH"_s;
    } else if (row.ywlxText == kChangeTransferInText) {
        DBFormInfo.FormCaption = u"转入"_s;
        form = u"TfZR"_s;
    } else if (row.ywlxText == kChangeTransferOutText) {
        // A transfer out has its own preparation from the row, in place of the caption set in the
        // other two branches.
        ReadyTransferOutEdit(row);
        form = u"TfZC"_s;
    }
    if (form.isEmpty())
        return;
    OpenForm(form, this);
    // The input form may have changed the list; it is read again as on activation.
    FormActivate();
}

void TfBGCG::btnDeleteClick()
{
    if (noRows())
        return;
    if (AskOkCancel(u"是否确认删除?"_s) != IDOK)
        return;
    const bool multi = ckbdelselect->isChecked();
    // The rows and the position are taken before the deletion, because opening the list again
    // loses both.
    const QList<PreparedRow> rows = ChosenPreparedRows(DM->aqBG, multi);
    const int at = DM->aqBG.recNo();
    // The list is opened again however the deletion ended.
    struct Reopen {
        TfBGCG* form;
        bool multi;
        int at;
        ~Reopen()
        {
            // The marks are cleared while the old rows are still loaded; the position can only be
            // set once the new ones are.
            if (multi)
                DM->aqBG.clearSelection();
            form->reopen();
            // The list may have become shorter. If the cursor stood on record 5 of 5 and two rows
            // went, 5 is beyond the new count of 3 and the position is left as reopened.
            if (multi && at > 0 && at <= DM->aqBG.recordCount())
                DM->aqBG.setRecNo(at);
        }
    } again{this, multi, at};
    // A true result means that some business was refused. The message appears before the list is
    // reopened, since the local object's destructor runs only on leaving the method.
    if (DeletePreparedChanges(rows))
        ShowError(u"直联的业务不能删除"_s);
}

void TfBGCG::btnRedateClick()
{
    if (noRows())
        return;
    // Out.Date is the only answer from the dialog. It is emptied first so that a date left from an
    // earlier use is not taken for a new one, and it being still empty afterwards means a cancel.
    Out.Date.clear();
    Out.FrmCap = u"修改时间"_s;
    Out.issjxg = u"1"_s;
    OpenForm(u"TfParams"_s, this);
    if (Out.Date.isEmpty())
        return;
    const bool done = RedatePreparedChanges(ChosenPreparedRows(DM->aqBG, ckbdelselect->isChecked()), Out.Date);
    ShowInfo(done ? u"修改成功！"_s : u"修改失败！"_s);
    // The list is read again after a failure too, and keeps its search and order.
    reopen();
}

void TfBGCG::btnReportClick()
{
    if (noRows())
        return;
    // Prepares the reprint of the current row and returns the name of the form to open, or an
    // empty string if there is none.
    const QString form = ReadyChangeReprint(PreparedRowAt(DM->aqBG, DM->aqBG.recNo() - 1));
    if (!form.isEmpty())
        OpenForm(form, this);
}

void TfBGCG::btnExportClick() { ExportPreparedList(*DBGridEh1, u"没有记录，不能导出"_s); }

void TfBGCG::cbDJClick() { DBGridEh1->setFrozenColumns(cbDJ->isChecked() ? kFrozen : 0); }

void TfBGCG::ckbdelselectClick() { ChooseManyRows(DBGridEh1, ckbdelselect->isChecked(), DM->aqBG); }

ZKW_REGISTER_FORM(TfBGCG, 760, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    static bool seeded = false;
    // The rows are inserted once per process, so opening the form again does not double them. The
    // flag is set before the insert, so a failed insert is not repeated.
    if (!seeded) {
        seeded = true;
        // The shipped business codes: opening, pending-transfer stop, central sealing, pending-close stop.
        DM->Conn.exec(
            u"insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, yjce, ywlx, zy, isZL, "
            "TJDeadline, DXHTJReason) values "
            "('op1', '20240301', '10', '123456789205', '张三', '110101199003070011', 720, '1', '', '0', '', ''), "
            "('op2', '20240305', '10', '123456788205', '李四', '110101198805050022', 650, '5', '1', '0', '6', ''), "
            "('op3', '20240308', '20', '209123456787', '王五', '110101197701010033', 300, '6', '34', '', '', ''), "
            "('op4', '20240310', '10', '123456786205', '赵六', '110101196612120044', 500, '4', '', '0', '', '1')"_s);
    }
    return std::make_unique<TfBGCG>();
});
