/*
 * Lists the stored back-payment entries that match a filter, and lets the user sort, delete and
 * export them. FormActivate loads the code lists, fills the three choice boxes and runs the first
 * search. GetData turns the fields into SQL, keeps that text without its ordering in baseSql_ and
 * opens DM->aqBJ with it. The sort handler starts from the same baseSql_, and a deletion ends by
 * calling GetData again.
 */
#include "TfBJGL.h"

#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "GridExport.h"
#include "ManagerLayout.h"
#include "Messages.h"
#include "OpeningForms.h"
#include "StaffSearchFields.h"
#include "SupplementaryManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

namespace {

// Counted from the left, this holds the columns from the account type to "c.empid" in place during
// sideways scrolling. The box behind cbDJ switches between 5 and 0.
constexpr int kFrozen = 5;

QList<ColumnDef> entryColumns()
{
    // Shared by the money columns. In the first two columns the footers read as one: a text label
    // under the first and the row count under the second.
    const auto sum = FooterCell{FooterKind::Sum, {}};
    return {
        {.field = "zhlx_cn", .title = "帐户类型", .width = 70, .footer = {FooterKind::Text, u"总记录数："_s}},
        {.field = "workdate_cn", .title = "变更日期", .width = 80, .footer = {FooterKind::Count, {}}},
        {.field = "a.pri_account", .title = "公积金帐号", .width = 100},
        {.field = "deptid_cn", .title = "所属部门", .width = 100},
        {.field = "c.empid", .title = "工号", .width = 70},
        {.field = "name", .title = "姓名", .width = 70},
        {.field = "bjyy_cn", .title = "补缴原因", .width = 100},
        {.field = "datefrom1", .title = "起始年月1", .width = 70},
        {.field = "dateto1", .title = "截至年月1", .width = 70},
        {.field = "jcbl1", .title = "缴存比例1", .width = 60},
        {.field = "ybje1", .title = "月补缴额1", .width = 80, .footer = sum},
        {.field = "bjhj1", .title = "补缴金额小计1", .width = 90, .footer = sum},
        {.field = "datefrom2", .title = "起始年月2", .width = 70},
        {.field = "dateto2", .title = "截至年月2", .width = 70},
        {.field = "jcbl2", .title = "缴存比例2", .width = 60},
        {.field = "ybje2", .title = "月补缴额2", .width = 80, .footer = sum},
        {.field = "bjhj2", .title = "补缴金额小计2", .width = 90, .footer = sum},
        {.field = "bjhe", .title = "补缴金额合计", .width = 90, .footer = sum},
    };
}

} // namespace

TfBJGL::TfBJGL(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fBJGL"_s);
    setWindowTitle(u"补缴管理"_s);
    GroupBox1 = MakeQueryBox(this);
    Edit1 = MakeEdit("Edit1", 12, GroupBox1);
    Edit2 = MakeEdit("Edit2", 20, GroupBox1);
    Edit3 = MakeEdit("Edit3", 20, GroupBox1);
    ComboBox1 = MakeCombo("ComboBox1", GroupBox1);
    ComboBox2 = MakeCombo("ComboBox2", GroupBox1);
    ComboBox3 = MakeCombo("ComboBox3", GroupBox1);
    auto* fields = new QGridLayout;
    AddGridFields(fields, GroupBox1,
                  {{0, 0, "Label1", "职工帐号", Edit1},
                   {0, 1, "Label2", "姓  名", Edit2},
                   {0, 2, "Label3", "帐户类型", ComboBox1},
                   {1, 0, "Label4", "工  号", Edit3},
                   {1, 1, "Label5", "部    门", ComboBox2},
                   {1, 2, "Label6", "补缴原因", ComboBox3}});
    BitBtn1 = MakeButton(u"BitBtn1"_s, u"查询"_s, GroupBox1);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"删除"_s, GroupBox1);
    BitBtn3 = MakeButton(u"BitBtn3"_s, u"导出"_s, GroupBox1);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, GroupBox1);
    // LayOutManager creates the grid and the two tick boxes itself. The members have to be taken
    // from its result before anything below uses them.
    const ManagerLayout m = LayOutManager(this, GroupBox1, fields, {BitBtn1, BitBtn2, BitBtn3, btnExit}, "ckbMSelect",
                                          "多行选择删除", entryColumns(), kFrozen);
    cbDJ = m.frozen;
    ckbMSelect = m.multi;
    DBGridEh1 = m.grid;
    DBGridEh1->setFooterColor(QColor(Qt::yellow));
    resize(1000, 600);

    on(BitBtn1, &QPushButton::clicked, this, &TfBJGL::BitBtn1Click);
    on(BitBtn2, &QPushButton::clicked, this, &TfBJGL::BitBtn2Click);
    on(BitBtn3, &QPushButton::clicked, this, &TfBJGL::BitBtn3Click);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    on(cbDJ, &QCheckBox::clicked, this, &TfBJGL::cbDJClick);
    on(ckbMSelect, &QCheckBox::clicked, this, &TfBJGL::ckbMSelectClick);
    // A sort needs an open query and a search text to build on. Before the first search baseSql_
    // is empty, and the marks simply wait: GetData picks them up when it opens the list.
    connect(DBGridEh1, &DataGrid::sortMarksChanged, this, [this] {
        zkw::ui::guarded([this] {
            if (DM && DM->aqBJ.active() && !baseSql_.isEmpty())
                SortByMarkedColumns(*DBGridEh1, DM->aqBJ, baseSql_);
        });
    });
}

// The grid is detached before the query is closed, so it is not left showing a closed result. DM
// is tested for the case where it has already gone.
TfBJGL::~TfBJGL()
{
    DBGridEh1->setQuery(nullptr);
    if (DM)
        DM->aqBJ.close();
}

// The order counts: the lists are loaded before the boxes are filled, and the boxes are filled
// before the search at the end reads them.
void TfBJGL::FormActivate()
{
    DBGridEh1->setQuery(&DM->aqBJ);
    LoadRosterLists(DM->aqTemp);
    ComboBox1->clear();
    // Stays at index 0, because GetData treats index 0 as no filter. Entries without a code are
    // left out, as they would give the filter nothing to compare.
    ComboBox1->addItem(u"全部"_s);
    for (const QString& item : CodeList103)
        if (!CodeOf(item).isEmpty())
            ComboBox1->addItem(TextOf(item), CodeOf(item));
    // Kept because GetData passes the departments to the SQL builder on each search.
    depts_ = FillDepartments(ComboBox2);
    ComboBox2->setCurrentIndex(0);
    ComboBox3->clear();
    ComboBox3->addItem(u"全部"_s);
    // This box carries the code inside its text, a code of 3 giving "(3)" and then the reason.
    // GetData takes it out again with CodeOf, whereas the account type keeps its code as item
    // data.
    for (const QString& item : CodeList204)
        if (!CodeOf(item).isEmpty())
            ComboBox3->addItem(u'(' + CodeOf(item) + u')' + TextOf(item));
    BitBtn1Click();
}

// Builds the filter, opens the query and returns what open reports, which BitBtn1Click compares
// with zero. It shows no message itself, so the reopening after a deletion stays silent even when
// no rows are left.
int TfBJGL::GetData()
{
    SupplementaryFilter f;
    // By the item's code: the list's texts differ between code tables ("基本公积金", "住房公积金").
    if (ComboBox1->currentIndex() > 0)
        f.zhlx = ComboBox1->currentData().toString();
    if (ComboBox3->currentIndex() > 0)
        f.bjyy = CodeOf(ComboBox3->currentText());
    f.account = Edit1->text();
    f.name = Edit2->text();
    f.empid = Edit3->text();
    f.deptid = CodeOf(ComboBox2->currentText());
    // SupplementaryEntriesSql fills this by reference. The SQL is built in a statement of its own,
    // so the parameters are complete before open receives them.
    zkw::db::Params params;
    baseSql_ = SupplementaryEntriesSql(f, depts_, params);
    // The user's sort marks survive a new search. With none set, the text becomes baseSql_
    // followed by " order by a.workdate".
    const QString order = OrderByOfMarks(DBGridEh1->columns(), DBGridEh1->sortMarks());
    return DM->aqBJ.open(baseSql_ + (order.isEmpty() ? u" order by a.workdate"_s : order), params);
}

void TfBJGL::BitBtn1Click()
{
    if (GetData() == 0)
        ShowInfo(u"没有查询到符合条件的记录"_s);
}

void TfBJGL::BitBtn2Click()
{
    // Whether the query is open is tested before its rows are asked about.
    if (!DM->aqBJ.active() || DM->aqBJ.isEmpty()) {
        ShowError(u"没有记录!不能操作!"_s);
        return;
    }
    if (AskOkCancel(u"是否确认删除?"_s) != IDOK)
        return;
    // The keys are copied out while the list is still open, so the deletion does not depend on the
    // query's current row or selection. The tick box tells the function whether several rows are
    // meant.
    const QList<SupplementaryKey> keys = SupplementaryKeysToDelete(DM->aqBJ, ckbMSelect->isChecked());
    // The list is opened again however the deletion ended.
    struct Reopen {
        TfBJGL* form;
        ~Reopen()
        {
            // Cleared before the query is opened again, so that no selection from the old list is
            // carried into the new one.
            DM->aqBJ.clearSelection();
            form->GetData();
        }
    } reopen{this};
    DeleteSupplementaryEntries(keys);
}

void TfBJGL::BitBtn3Click()
{
    if (!DM->aqBJ.active() || DM->aqBJ.isEmpty()) {
        ShowInfo(u"没有记录,不能导出!"_s);
        return;
    }
    // The grid is what gets handed over, so the export starts from the search now on display.
    SaveGridAs(*DBGridEh1);
}

void TfBJGL::cbDJClick() { DBGridEh1->setFrozenColumns(cbDJ->isChecked() ? kFrozen : 0); }

void TfBJGL::ckbMSelectClick() { ChooseManyRows(DBGridEh1, ckbMSelect->isChecked(), DM->aqBJ); }

ZKW_REGISTER_FORM(TfBJGL, 702, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    // The rows are inserted once per run of the program. Building the form a second time would
    // otherwise add the same operid values again.
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        // Two rows from four joined literals, with sums that agree. The first has one period: 300
        // for two months makes 600. The second has 200 for six months, 1200, and 220 for two, 440,
        // together 1640.
        const char* const rows[] = {
            "('20240301101500000001', '20240301', '10', '123456789012', '1', '202401', '202402', 12, 300, 600, "
            "'', '', 0, 0, 0, 600)",
            "('20240312090000000002', '20240312', '20', '209123456780', '3', '202307', '202312', 5, 200, 1200, "
            "'202401', '202402', 5, 220, 440, 1640)",
        };
        for (const char* values : rows)
            DM->Conn.exec(u"insert into RPT_BJ (operid, workdate, zhlx, pri_account, bjyy, datefrom1, dateto1, jcbl1, "
                          u"ybje1, bjhj1, datefrom2, dateto2, jcbl2, ybje2, bjhj2, bjhe) values "_s +
                          QString::fromUtf8(values));
    }
    return std::make_unique<TfBJGL>();
});
