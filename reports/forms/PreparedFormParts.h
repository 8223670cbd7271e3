#pragma once

// Parts the managers of prepared business share: named fields, the account-type and department
// drop-downs, and the list export.

#include "PreparedChanges.h"

#include <QList>
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace zkw::widgets {
class DataGrid;
}

// "全部", then the account types by their texts, each with its code.
void FillPreparedTypes(QComboBox* combo);
// "(000)" + the unit's name, then "(id)name" of every other department, each with its id; their links.
QList<DeptLink> FillPreparedDepts(QComboBox* combo);
// "导出": `emptyText` for an empty list, else the save dialog and the workbook with its outcome.
void ExportPreparedList(zkw::widgets::DataGrid& grid, const QString& emptyText);
