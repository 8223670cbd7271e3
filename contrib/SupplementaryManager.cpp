#include "SupplementaryManager.h"

#include "CodeLists.h"
#include "DataModule.h"
#include "SqlHelpers.h"

using namespace Qt::StringLiterals;

QString SupplementaryEntriesSql(const SupplementaryFilter& f, const QList<DeptLink>& depts, zkw::db::Params& params)
{
    QString sql = u"select a.*, c.empid, d.deptid from RPT_BJ a left join employee c on c.pri_account = a.pri_account "
                  u"left join deptemp d on d.empid = c.empid where 1 = 1"_s;
    const auto add = [&](const QString& condition, const QVariantList& values) {
        sql += u" and "_s + condition;
        for (const QVariant& v : values)
            params.positional.append(v);
    };
    if (!f.zhlx.trimmed().isEmpty())
        add(u"a.zhlx = ?"_s, {f.zhlx.trimmed()});
    if (!f.bjyy.trimmed().isEmpty())
        add(u"a.bjyy = ?"_s, {f.bjyy.trimmed()});
    if (!f.account.trimmed().isEmpty())
        add(u"a.pri_account like ? escape '\\'"_s, {LikeContains(f.account.trimmed())});
    if (!f.name.trimmed().isEmpty()) {
        const QString like = LikeContains(f.name.trimmed());
        add(u"(a.pri_account in (select pri_account from tb02_private where name like ? escape '\\') or "
            u"a.pri_account in (select anolog_account from tb_anolog where name like ? escape '\\'))"_s,
            {like, like});
    }
    if (!f.empid.trimmed().isEmpty())
        add(u"c.empid like ? escape '\\'"_s, {LikeContains(f.empid.trimmed())});
    const QString dept = f.deptid.trimmed();
    if (!dept.isEmpty() && dept != QLatin1String("000")) {
        const QStringList all = GetAllDep(dept, depts);
        QVariantList values;
        for (const QString& d : all)
            values.append(d);
        add(u"d.deptid in ("_s + InPlaceholders(int(all.size())) + u')', values);
    }
    return sql;
}

QList<SupplementaryKey> SupplementaryKeysToDelete(const zkw::db::Query& entries, bool multi)
{
    QList<SupplementaryKey> keys;
    const auto keyAt = [&](int row) {
        return SupplementaryKey{entries.value(row, u"operid"_s).toString(), entries.value(row, u"pri_account"_s).toString()};
    };
    if (multi)
        for (int r = 0; r < entries.recordCount(); ++r)
            if (entries.isRowSelected(r))
                keys << keyAt(r);
    if (keys.isEmpty() && entries.recNo() > 0)
        keys << keyAt(entries.recNo() - 1);
    return keys;
}

void DeleteSupplementaryEntries(const QList<SupplementaryKey>& keys)
{
    zkw::db::Transaction t(DM->Conn);
    for (const SupplementaryKey& k : keys)
        ExecSql(DM->aqTemp, u"delete from RPT_BJ where operid = ? and pri_account = ?"_s, {k.first, k.second});
    t.commit();
}
