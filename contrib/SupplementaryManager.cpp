/*
 * Builds the search over the local RPT_BJ entries and removes the entries picked from its result.
 * The search text and its parameters grow together, so the placeholders match their values by
 * position. The open result then yields operid and pri_account pairs, which are the keys the
 * delete runs on.
 */
#include "SupplementaryManager.h"

#include "CodeLists.h"
#include "DataModule.h"
#include "SqlHelpers.h"

using namespace Qt::StringLiterals;

QString SupplementaryEntriesSql(const SupplementaryFilter& f, const QList<DeptLink>& depts, zkw::db::Params& params)
{
    // The left joins keep entries whose account has no employee or department row. "where 1 = 1"
    // keeps the statement valid when no condition is added.
    QString sql = u"select a.*, c.empid, d.deptid from RPT_BJ a left join employee c on c.pri_account = a.pri_account "
                  u"left join deptemp d on d.empid = c.empid where 1 = 1"_s;
    SqlConditions where(params);
    if (!f.zhlx.trimmed().isEmpty())
        where.add(u"a.zhlx = ?"_s, {f.zhlx.trimmed()});
    if (!f.bjyy.trimmed().isEmpty())
        where.add(u"a.bjyy = ?"_s, {f.bjyy.trimmed()});
    if (!f.account.trimmed().isEmpty())
        where.add(u"a.pri_account like ? escape '\\'"_s, {LikeContains(f.account.trimmed())});
    if (!f.name.trimmed().isEmpty()) {
        // Bound twice, once for each subquery's placeholder: a name may belong to a person or to a
        // notional account.
        const QString like = LikeContains(f.name.trimmed());
        where.add(
            u"(a.pri_account in (select pri_account from tb02_private where name like ? escape '\\') or "
            u"a.pri_account in (select anolog_account from tb_anolog where name like ? escape '\\'))"_s,
            {like, like});
    }
    if (!f.empid.trimmed().isEmpty())
        where.add(u"c.empid like ? escape '\\'"_s, {LikeContains(f.empid.trimmed())});
    AddDeptTreeCondition(where, u"d.deptid"_s, f.deptid.trimmed(), depts);
    return sql + where.sql();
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
    // Also reached with multi on when no row is selected. recNo counts from 1 and value() from 0,
    // so record 3 is read as row 2; a recNo of 0 leaves the list empty.
    if (keys.isEmpty() && entries.recNo() > 0)
        keys << keyAt(entries.recNo() - 1);
    return keys;
}

void DeleteSupplementaryEntries(const QList<SupplementaryKey>& keys)
{
    // The commit follows the loop, so an exception from one delete leaves before it and none of
    // the deletions is kept.
    zkw::db::Transaction t(DM->Conn);
    for (const SupplementaryKey& k : keys)
        ExecSql(DM->aqTemp, u"delete from RPT_BJ where operid = ? and pri_account = ?"_s, {k.first, k.second});
    t.commit();
}
