/*
 * Builds the common layout of the staff list windows and the unit-wide search result window on top
 * of it. MakeStaffListWindow creates the grid and the two buttons and hands them back, and the
 * constructor then binds the grid to DM->aqFindAll. The constructor does not open that query:
 * OpenFindAll does, and BaseSql must hold the same statement, because a click on a column title
 * re-runs it in the new order.
 */
#include "TfFindAll.h"

#include "DataGrid.h"
#include "DataModule.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "StaffDepts.h"
#include "StaffFormsFixture.h"
#include "StaffMap.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace zkw::widgets;

// Leaves the export button unconnected, so each window has to attach its own handler; only the
// exit button is wired here. The widgets are children of the form, which deletes them.
StaffListParts MakeStaffListWindow(zkw::ui::TForm* form, const QList<ColumnDef>& columns, QWidget* above)
{
    auto* grid = new DataGrid(form);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setColumns(columns);
    grid->setReadOnly(true);
    auto* exportButton = MakeButton(QStringLiteral("BtnExport"), QStringLiteral("导出"), form);
    auto* exitButton = MakeButton(QStringLiteral("BtnExit"), QStringLiteral("退出"), form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exportButton);
    buttons->addWidget(exitButton);
    auto* layout = new QVBoxLayout(form);
    if (above)
        layout->addWidget(above);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    QObject::connect(exitButton, &QPushButton::clicked, form, &QDialog::reject);
    return {grid, exportButton, exitButton};
}

TfFindAll::TfFindAll(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fFindAll"));
    setWindowTitle(QStringLiteral("查询结果"));
    const StaffListParts parts = MakeStaffListWindow(this, {
                                                               {.field = "deptid_cn", .title = "部门", .width = 150},
                                                               {.field = "empid", .title = "工号", .width = 120},
                                                               {.field = "pri_account", .title = "个人账号", .width = 110},
                                                               {.field = "name", .title = "姓名", .width = 90},
                                                           });
    DBGrid1 = parts.grid;
    BtnExport = parts.exportButton;
    BtnExit = parts.exitButton;
    DBGrid1->setSortable(true);
    // The grid does not reorder its rows itself in this mode; the sortMarksChanged handler below
    // fetches them again in the marked order.
    DBGrid1->setSortMode(DataGrid::SortMode::ByQuery);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    resize(560, 480);

    on(BtnExport, &QPushButton::clicked, this, &TfFindAll::BtnExportClick);
    connect(DBGrid1, &DataGrid::sortMarksChanged, this, [this] {
        zkw::ui::guarded([this] {
            // With BaseSql still empty there is no statement to reorder, so a title click does
            // nothing.
            if (DM && DM->aqFindAll.active() && !BaseSql.isEmpty())
                SortByMarkedColumns(*DBGrid1, DM->aqFindAll, BaseSql);
        });
    });
    if (DM)
        DBGrid1->setQuery(&DM->aqFindAll);
}

void TfFindAll::BtnExportClick() { ExportStaffList(*DBGrid1, true); }

// formshots: the unit-wide search over the fixture's staff.
ZKW_REGISTER_FORM(TfFindAll, 304, []() -> std::unique_ptr<QWidget> {
    StaffFormsFixture();
    auto f = std::make_unique<TfFindAll>();
    OpenFindAll(DM->aqFindAll, {}, f->BaseSql);
    return f;
});
