#pragma once

// The unit's department tree as parent links, and the walk down from one department.

#include <QList>
#include <QString>
#include <QStringList>

struct DeptLink {
    QString deptid;
    QString masterid;
};
// The department and every department below it, each once (a loop in the parents ends the walk).
QStringList GetAllDep(const QString& deptid, const QList<DeptLink>& depts);
