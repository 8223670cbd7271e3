#include "StaffFilter.h"

#include "IdCard.h"
#include "SqlHelpers.h"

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

QString StaffFilterConditions(const UnsealFilter& f, const QList<DeptLink>& depts, zkw::db::Params& params)
{
    QString sql;
    const auto add = [&](const QString& condition, const QVariantList& values) {
        sql += QStringLiteral(" and ") + condition;
        for (const QVariant& v : values)
            params.positional.append(v);
    };
    if (!f.zhlx.isEmpty())
        add(QStringLiteral("zhlx = ?"), {f.zhlx});
    const struct {
        const QString& text;
        const char* field;
    } contains[] = {{f.account, "pri_account"}, {f.name, "name"}, {f.empid, "empid"}, {f.alias, "alias"}};
    for (const auto& c : contains)
        if (!c.text.trimmed().isEmpty())
            add(QLatin1String(c.field) + QStringLiteral(" like ? escape '\\'"), {LikeContains(c.text.trimmed())});
    if (const QString id = f.idNumber.trimmed(); !id.isEmpty())
        add(QStringLiteral("upper(id_card_num) in (upper(?), upper(?))"), {id, OtherIdForm(id)});
    if (!f.hjState.isEmpty())
        add(QStringLiteral("hj_state = ?"), {f.hjState});
    if (!f.deptid.isEmpty() && f.deptid != QLatin1String("000")) {
        const QStringList all = GetAllDep(f.deptid, depts);
        QVariantList values;
        for (const QString& d : all)
            values.append(d);
        add(QStringLiteral("deptid in (") + InPlaceholders(int(all.size())) + u')', values);
    }
    return sql;
}
