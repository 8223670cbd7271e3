#pragma once

// The managers of the business kept locally (changes, supplementary entries, withdrawals): a "查询条件："
// box with the search fields over the "冻结列" and multi-row boxes and the buttons, above a read-only grid
// that re-opens its query to sort.

#include "DataGrid.h"

#include <initializer_list>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QPushButton;

struct ManagerLayout {
    QCheckBox* frozen;            // "冻结列" (cbDJ), checked
    QCheckBox* multi;             // the multi-row choice
    zkw::widgets::DataGrid* grid; // DBGridEh1
};

// The box (GroupBox1), made first so that the search fields and buttons made next are its children.
QGroupBox* MakeQueryBox(QWidget* form);
// Adds the check boxes and the grid and lays the form out: the box holds `fields`, then the check boxes on
// the left and `buttons` on the right; the grid below keeps `frozen` columns and shows one chosen row.
ManagerLayout LayOutManager(QWidget* form, QGroupBox* box, QGridLayout* fields,
                            std::initializer_list<QPushButton*> buttons, const char* multiName,
                            const char* multiCaption, const QList<zkw::widgets::ColumnDef>& columns,
                            int frozen);
// The multi-row box clicked: many rows may be chosen, or one again with the query's chosen rows cleared.
void ChooseManyRows(zkw::widgets::DataGrid* grid, bool many, zkw::db::Query& query);
