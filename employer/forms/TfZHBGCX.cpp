/*
 * Lists the stored branch changes in a grid and lets the user print, edit or delete the current
 * row. Grid and handlers work on one query of the data module, DM->aqZHBGCX, so the query's
 * current row is the row acted on. FormActivate opens that query, and it runs again after a child
 * form closes or a delete is tried, so the grid follows the stored data.
 */
#include "TfZHBGCX.h"

#include "DataGrid.h"
#include "DataModule.h"
#include "EmployerFormsFixture.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "RegistrationPrints.h"
#include "TfZHBGDJ.h"
#include "UnitRegistrations.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

TfZHBGCX::TfZHBGCX(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fZHBGCX"_s);
    setWindowTitle(u"缴存网点变更查询"_s);
    GroupBox1 = new QGroupBox(u"查询条件："_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    btnReport = MakeButton(u"btnReport"_s, u"报表"_s, GroupBox1);
    btnModify = MakeButton(u"btnModify"_s, u"修改"_s, GroupBox1);
    btnDelete = MakeButton(u"btnDelete"_s, u"删除"_s, GroupBox1);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, GroupBox1);
    auto* buttons = new QHBoxLayout(GroupBox1);
    buttons->addStretch();
    for (QPushButton* b : {btnReport, btnModify, btnDelete, btnExit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    // The first two columns make up one footer, with the caption under the date and the record
    // count under the account type; they need to stay side by side.
    DBGridEh1->setColumns({
        {.field = "workdate", .title = "变更日期", .width = 80, .footer = {FooterKind::Text, u"总记录数："_s}},
        {.field = "zhlx_cn", .title = "帐户类型", .width = 70, .footer = {FooterKind::Count, {}}},
        {.field = "unit_code", .title = "单位帐号", .width = 100},
        {.field = "unit_name", .title = "单位名称", .width = 160},
        {.field = "Address", .title = "单位地址", .width = 160},
        {.field = "post_code", .title = "邮政编码", .width = 70},
        {.field = "Connector", .title = "联系人", .width = 70},
        {.field = "Telephone", .title = "联系人电话", .width = 110},
        {.field = "branch_code", .title = "变更前开户银行", .width = 110},
        {.field = "branch_code_new", .title = "变更后开户银行", .width = 110},
        {.field = "org_code", .title = "组织机构代码", .width = 100},
        {.field = "deptname", .title = "经办部门", .width = 100},
    });
    DBGridEh1->setFooterColor(QColor(Qt::yellow));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSortable(true);
    // Sorting is done on the query, by the sortMarksChanged handler below.
    DBGridEh1->setSortMode(DataGrid::SortMode::ByQuery);
    if (DM)
        DBGridEh1->setQuery(&DM->aqZHBGCX);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(DBGridEh1, 1);
    resize(900, 480);

    on(btnReport, &QPushButton::clicked, this, &TfZHBGCX::btnReportClick);
    on(btnModify, &QPushButton::clicked, this, &TfZHBGCX::btnModifyClick);
    on(btnDelete, &QPushButton::clicked, this, &TfZHBGCX::btnDeleteClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &DataGrid::sortMarksChanged, this, [this] {
        zkw::ui::guarded([this] {
            // A sort mark can be set while the list is closed; there is nothing to sort then.
            if (DM && DM->aqZHBGCX.active())
                SortByMarkedColumns(*DBGridEh1, DM->aqZHBGCX, BranchChangeListSql());
        });
    });
}

void TfZHBGCX::FormActivate()
{
    OpenBranchChangeList(DM->aqZHBGCX);
}

void TfZHBGCX::btnReportClick()
{
    // The print call is given no row, so the current one has to be taken up first; a false result
    // prints nothing.
    if (BranchChangeOfCurrentRow(DM->aqZHBGCX))
        PrintBranchChangeRegistration();
}

void TfZHBGCX::btnModifyClick()
{
    // TfZHBGDJ is not told which row to edit. It looks at the global DWZHBG when shown, so this
    // call has to succeed before the form is created.
    if (!EditCurrentBranchChange(DM->aqZHBGCX))
        return;
    TfZHBGDJ registration(this);
    RunChild(registration);
}

void TfZHBGCX::btnDeleteClick()
{
    // The list is opened again whatever the answer.
    struct Reopen {
        TfZHBGCX* form;
        // A destructor runs on each way out of the handler, early return or exception included,
        // and only after the delete call has ended.
        ~Reopen() { form->FormActivate(); }
    } reopen{this};
    DeleteCurrentBranchChange(DM->aqZHBGCX);
}

ZKW_REGISTER_FORM(TfZHBGCX, 612, []() -> std::unique_ptr<QWidget> {
    EmployerFormsFixture();
    return std::make_unique<TfZHBGCX>(); // the list opens when shown
});
