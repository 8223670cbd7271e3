#pragma once

// The staff search shared by the staff lists and the staff queries: the filter fields, the department
// subtree and the conditions they make over the staff views.

#include "Database.h"

#include <QList>
#include <QString>
#include <QStringList>

// A staff search (the sealed accounts, the staff lists and queries); empty fields add nothing.
struct UnsealFilter {
    QString zhlx{}; // "10", "20"; empty: any type
    QString account{};
    QString name{};
    QString idNumber{}; // either form
    QString empid{};
    QString alias{};
    QString hjState{}; // empty: any state the search allows
    QString deptid{};  // empty or "000": any department
};
struct DeptLink {
    QString deptid;
    QString masterid;
};
// The department and every department below it, each once (a loop in the parents ends the walk).
QStringList GetAllDep(const QString& deptid, const QList<DeptLink>& depts);

class SqlConditions; // SqlHelpers.h

// "column in (...)" over the department and every department below it; nothing for none or "000".
void AddDeptTreeCondition(SqlConditions& where, const QString& column, const QString& deptid,
                          const QList<DeptLink>& depts);
// The conditions of a staff search over v_zhxx_new, each " and ..." for a field that holds a value (IDs in
// either form, case ignored); the values go into params. The staff picker searches with them too.
QString StaffFilterConditions(const UnsealFilter& filter, const QList<DeptLink>& depts, zkw::db::Params& params);
