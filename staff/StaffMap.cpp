/*
 * Builds the queries behind the staff number list and writes the changes to it. A person's number
 * is stored in employee and again as the key of the deptemp link, so both writers change the two
 * tables inside one Transaction that takes effect only at commit. Exceptions end here as a result
 * value, and the caller shows the message.
 */
#include "StaffMap.h"

#include "Amounts.h"
#include "GridExport.h"
#include "SqlHelpers.h"

#include <QFileInfo>

using zkw::db::Connection;
using zkw::db::Params;
using zkw::db::Transaction;

namespace {

// The %1 takes the join type. The condition on c.empid keeps people with an empty number from
// being paired with a link whose number is empty too; they get a null deptid.
const QString kBase = QStringLiteral(
    "select c.deptid as deptid, a.empid as empid, a.pri_account as pri_account, b.name as name, a.alias as alias"
    " from employee a %1 tb01_private_basic b on a.pri_account = b.pri_account"
    " left join deptemp c on c.empid = a.empid and c.empid <> ''");

} // namespace

QString StaffMapListSql() { return kBase.arg(QStringLiteral("join")); }

QString StaffMapFindSql(const StaffMapFilter& filter, Params& params)
{
    // The left join keeps employees without a tb01_private_basic row, which the list's inner join
    // drops. The pattern takes accounts of nine characters followed by 205.
    QString sql = kBase.arg(QStringLiteral("left join")) + QStringLiteral(" where a.pri_account like '_________205'");
    const struct {
        const QString& value;
        const char* condition;
    } contains[] = {
        {filter.name, " and b.name like ? escape '\\'"},
        {filter.account, " and a.pri_account like ? escape '\\'"},
        {filter.empid, " and a.empid like ? escape '\\'"},
    };
    // Condition and value are appended in the same pass, so the positional values stay in the
    // order of the question marks.
    for (const auto& c : contains) {
        if (c.value.isEmpty())
            continue;
        sql += QLatin1String(c.condition);
        params.positional << LikeContains(c.value);
    }
    if (!filter.deptid.isEmpty()) {
        sql += QStringLiteral(" and c.deptid = ?");
        params.positional << filter.deptid;
    }
    return sql;
}

StaffSaveResult SaveStaffNumber(Connection& conn, const StaffNumberChange& change)
{
    const QString twin = SuppAccountOf(change.account);
    const QString number = change.newEmpid.trimmed();
    try {
        Transaction tx(conn);
        if (!number.isEmpty()) {
            // A null pri_account would make "not in" null and hide that holder of the number;
            // coalesce makes it count.
            const int others = conn.scalar(QStringLiteral("select count(*) from employee where empid = ?"
                                                          " and coalesce(pri_account, '') not in (?, ?)"),
                                           {number, change.account, twin})
                                   .toInt();
            if (others > 0)
                return StaffSaveResult::NumberTaken;
            // An existing link is renamed and keeps its department and order. Otherwise a new one
            // goes to the end: after a highest orderid of 7 it gets 8, in an empty table 1.
            const bool linked = !change.oldEmpid.isEmpty()
                && conn.scalar(QStringLiteral("select count(*) from deptemp where empid = ?"), {change.oldEmpid}).toInt() > 0;
            if (linked)
                conn.exec(QStringLiteral("update deptemp set empid = ? where empid = ?"), {number, change.oldEmpid});
            else
                conn.exec(QStringLiteral("insert into deptemp (deptid, empid, orderid)"
                                         " values (?, ?, (select coalesce(max(orderid), 0) + 1 from deptemp))"),
                          {change.deptid, number});
        } else if (!change.oldEmpid.isEmpty()) {
            conn.exec(QStringLiteral("delete from deptemp where empid = ?"), {change.oldEmpid});
        }
        conn.exec(QStringLiteral("update employee set empid = ?, alias = ? where pri_account in (?, ?)"),
                  {number, change.alias, change.account, twin});
        tx.commit();
        return StaffSaveResult::Saved;
    } catch (const std::exception&) {
        return StaffSaveResult::Failed;
    }
}

bool ClearStaffNumbers(Connection& conn)
{
    try {
        Transaction tx(conn);
        // Aliases stay; only the numbers and their links go.
        conn.exec(QStringLiteral("update employee set empid = ''"));
        conn.exec(QStringLiteral("delete from deptemp"));
        tx.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ExportStaffList(const zkw::workbook::GridSource& grid, bool askOverwrite)
{
    SaveGridAs(grid, false, kExcelSaveFilter, askOverwrite);
}
