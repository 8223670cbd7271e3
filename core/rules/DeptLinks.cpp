/*
 * Walks the department tree breadth-first from its parent links; the result list doubles as the
 * queue and the set stops repeats.
 */
#include "DeptLinks.h"

#include <QSet>

QStringList GetAllDep(const QString& deptid, const QList<DeptLink>& depts)
{
    QStringList out{deptid};
    QSet<QString> seen{deptid};
    for (int i = 0; i < out.size(); ++i)
        for (const DeptLink& d : depts)
            if (d.masterid == out[i] && !seen.contains(d.deptid)) {
                seen.insert(d.deptid);
                out.append(d.deptid);
            }
    return out;
}
