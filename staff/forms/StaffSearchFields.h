#pragma once

// The search fields of the staff lists (the batch unsealing's candidates, the staff picker): the drop-downs
// filled and the filter the fields make.

#include "BatchUnsealing.h"

class QComboBox;
class QLineEdit;

// A panel without the account type or the name correction leaves those null.
struct StaffSearchFields {
    QComboBox* type;
    QLineEdit* account;
    QLineEdit* name;
    QLineEdit* id;
    QLineEdit* empid;
    QLineEdit* alias;
    QComboBox* state;
    QComboBox* dept;

    UnsealFilter filter() const;
};
// "全部", then the account types by their texts, each with its code.
void FillAccountTypes(QComboBox* combo);
// "全部", then the states of the year that have a code.
void FillHjStates(QComboBox* combo);
// "(000)" + the unit's name, then the departments; their links for the search.
QList<DeptLink> FillDepartments(QComboBox* combo);
