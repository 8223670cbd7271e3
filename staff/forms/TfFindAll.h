#pragma once

#include "FormBase.h"
#include "GridBase.h"

class QPushButton;

namespace zkw::widgets {
class DataGrid;
}

// The shape of the staff list windows: a read-only grid of the columns (below `above`, when given) over the
// buttons 导出 and 退出; 退出 rejects the form.
struct StaffListParts {
    zkw::widgets::DataGrid* grid;
    QPushButton* exportButton;
    QPushButton* exitButton;
};
StaffListParts MakeStaffListWindow(zkw::ui::TForm* form, const QList<zkw::widgets::ColumnDef>& columns,
                                   QWidget* above = nullptr);

// "查询结果": the unit-wide staff search on DM->aqFindAll.
class TfFindAll : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfFindAll(QWidget* owner = nullptr);

    zkw::widgets::DataGrid* DBGrid1;
    QPushButton* BtnExport;
    QPushButton* BtnExit;

    // The statement aqFindAll was opened with, re-run with the marked order when a title is clicked.
    QString BaseSql;

    void BtnExportClick();
};
