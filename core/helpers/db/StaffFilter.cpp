/*
 * Builds the SQL conditions of a staff search from the filled filter fields. Each condition adds
 * its text and its bound values together, because the ? marks are matched by position. The
 * department condition first expands the chosen department into its whole subtree.
 */
#include "StaffFilter.h"

#include "IdCard.h"
#include "SqlHelpers.h"

#include <QSet>

QStringList GetAllDep(const QString& deptid, const QList<DeptLink>& depts)
{
    QStringList out{deptid};
    QSet<QString> seen{deptid};
    // The list is also the queue: departments appended here are visited later in the same loop.
    // With B under A and C under B, starting from A gives A, B, C. The index stays valid while the
    // list grows, where an iterator might not.
    for (int i = 0; i < out.size(); ++i)
        for (const DeptLink& d : depts)
            if (d.masterid == out[i] && !seen.contains(d.deptid)) {
                seen.insert(d.deptid);
                out.append(d.deptid);
            }
    return out;
}

void AddDeptTreeCondition(SqlConditions& where, const QString& column, const QString& deptid,
                          const QList<DeptLink>& depts)
{
    if (deptid.isEmpty() || deptid == QLatin1String("000"))
        return;
    const QStringList all = GetAllDep(deptid, depts);
    QVariantList values;
    for (const QString& d : all)
        values.append(d);
    where.add(column + QStringLiteral(" in (") + InPlaceholders(int(all.size())) + u')', values);
}

QString StaffFilterConditions(const UnsealFilter& f, const QList<DeptLink>& depts, zkw::db::Params& params)
{
    SqlConditions where(params);
    if (!f.zhlx.isEmpty())
        where.add(QStringLiteral("zhlx = ?"), {f.zhlx});
    // Column names come from this fixed table and go into the SQL text; what the user typed is
    // only bound as a value.
    const struct {
        const QString& text;
        const char* field;
    } contains[] = {{f.account, "pri_account"}, {f.name, "name"}, {f.empid, "empid"}, {f.alias, "alias"}};
    for (const auto& c : contains)
        if (!c.text.trimmed().isEmpty())
            where.add(QLatin1String(c.field) + QStringLiteral(" like ? escape '\\'"),
                      {LikeContains(c.text.trimmed())});
    // Both sides are upper-cased, so a final x matches X.
    if (const QString id = f.idNumber.trimmed(); !id.isEmpty())
        where.add(QStringLiteral("upper(id_card_num) in (upper(?), upper(?))"), {id, OtherIdForm(id)});
    if (!f.hjState.isEmpty())
        where.add(QStringLiteral("hj_state = ?"), {f.hjState});
    AddDeptTreeCondition(where, QStringLiteral("deptid"), f.deptid, depts);
    return where.sql();
}
