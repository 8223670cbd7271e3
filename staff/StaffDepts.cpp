/*
 * Builds the SQL for listing and searching staff by department and changes the links in deptemp
 * that tie a staff number to a department. Persons come from tb01_private_basic, employee gives an
 * account its staff number, and deptemp leads from that number to the department, so a person
 * without a number must get one before a link can be made. The search functions return a statement
 * and append its values to params, and the two must be used together. The functions that change
 * data catch exceptions and report failure as false.
 */
#include "StaffDepts.h"

#include "Amounts.h"
#include "CodeLists.h"
#include "Messages.h"
#include "SqlHelpers.h"

using zkw::db::Connection;
using zkw::db::Params;
using zkw::db::Transaction;

namespace {

const QString kNoDept = QStringLiteral("000");

// The staff of one department: its links with the person's number, account and name.
const QString kDeptSql = QStringLiteral(
    "select e.empid as empid, e.pri_account as pri_account, d.name as name, e.empid as emp_empid"
    " from deptemp b join employee e on e.empid = b.empid"
    " join tb01_private_basic d on d.pri_account = e.pri_account"
    " where b.deptid = ? and d.unit_code <> ''");
// The persons without a department: no link, or a link to "000" or to an empty department. The number
// shown is the link's; the person's own is kept beside it.
const QString kNoDeptSql = QStringLiteral(
    "select c.empid as empid, b.pri_account as pri_account, b.name as name, e.empid as emp_empid"
    " from tb01_private_basic b left join employee e on e.pri_account = b.pri_account"
    " left join deptemp c on c.empid = e.empid and c.empid <> ''"
    " where (c.deptid = '000' or c.deptid is null or c.deptid = '') and b.unit_code <> ''");

// The column expressions for one statement, since the same search field sits under a different
// table alias in each. They are spliced into the SQL as they are, so they must be fixed text in
// the code, while the values typed by the user are bound.
struct Narrowing {
    const char* empid;
    const char* account;
    const char* name;
};

// Appends one condition per non-empty field and its value in the same step, which keeps the
// placeholders and params in the same order. The statement passed in must already end inside a
// where clause, because each condition starts with "and". With only a name given, the result gains
// a single like on the name column and params a single value.
QString narrowed(QString sql, const Narrowing& columns, const StaffSearch& search, Params& params)
{
    const struct {
        const QString& value;
        const char* column;
    } fields[] = {{search.empid, columns.empid}, {search.account, columns.account}, {search.name, columns.name}};
    for (const auto& f : fields) {
        if (f.value.isEmpty())
            continue;
        sql += QStringLiteral(" and %1 like ? escape '\\'").arg(QLatin1String(f.column));
        params.positional << LikeContains(f.value);
    }
    return sql;
}

// The order number is taken inside the insert itself: one above the highest in the whole table,
// not in the department, and 1 when the table is empty.
void addLink(Connection& conn, const QString& deptid, const QString& empid)
{
    conn.exec(QStringLiteral("insert into deptemp (deptid, empid, orderid)"
                             " values (?, ?, (select coalesce(max(orderid), 0) + 1 from deptemp))"),
              {deptid, empid});
}

// The person's rows of employee take the basic account as number (added when missing); the supplementary
// row too when the person has that account.
void accountAsNumber(Connection& conn, const QString& account)
{
    const QString twin = SuppAccountOf(account);
    const bool hasTwin = conn.scalar(QStringLiteral("select count(*) from tb02_private where pri_account = ?"), {twin}).toInt() > 0;
    for (const QString& a : hasTwin ? QStringList{account, twin} : QStringList{account}) {
        // An update that touches no row means the account has no employee row yet, so one is
        // added. The supplementary row gets the basic account as its number too, so both accounts
        // of a person share one staff number and one link.
        if (conn.exec(QStringLiteral("update employee set empid = ? where pri_account = ?"), {account, a}) == 0)
            conn.exec(QStringLiteral("insert into employee (empid, pri_account, alias) values (?, ?, '')"), {account, a});
    }
}

} // namespace

QList<QPair<QString, QString>> DepartmentsOf(Connection& conn)
{
    QList<QPair<QString, QString>> list;
    zkw::db::Prepared q(conn, QStringLiteral("select coalesce(deptid, ''), coalesce(deptname, '') from department"
                                             " where deptid <> '000' order by rowid"));
    while (q.next())
        list.append({QString::fromUtf8(q.textColumn(0)).trimmed(), QString::fromUtf8(q.textColumn(1)).trimmed()});
    return list;
}

QStringList DepartmentItems(const QList<QPair<QString, QString>>& departments)
{
    QStringList items;
    for (const auto& [id, name] : departments)
        items << u'(' + id + u')' + name;
    return items;
}

QString NoDepartmentItem() { return QStringLiteral("(000)无部门"); }

QString DeptStaffSql(const QString& deptid) { return deptid == kNoDept ? kNoDeptSql : kDeptSql; }

QString DeptStaffFindSql(const StaffSearch& search, Params& params)
{
    if (search.deptid == kNoDept)
        return narrowed(kNoDeptSql, {"c.empid", "b.pri_account", "b.name"}, search, params);
    // The department's placeholder stands before the like conditions, so its value must go into
    // params first. The "000" statement has no such placeholder, and a value pushed for it would
    // shift all the others.
    params.positional << search.deptid;
    return narrowed(kDeptSql, {"e.empid", "e.pri_account", "d.name"}, search, params);
}

QString FindAllSql(const StaffSearch& search, Params& params)
{
    QString sql = narrowed(
        QStringLiteral("select b.name as name, c.deptid as deptid, d.empid as empid, c.empid as link_empid,"
                       " b.pri_account as pri_account, d.pri_account as emp_account, c.orderid as orderid"
                       " from tb01_private_basic b left join employee d on d.pri_account = b.pri_account"
                       " left join deptemp c on c.empid = d.empid and c.empid <> ''"
                       " where b.pri_account like '_________205'"),
        {"d.empid", "b.pri_account", "b.name"}, search, params);
    // The condition comes after the narrowed ones, and so does its value. It also removes the
    // persons whom the left joins kept without a link. For "000" nothing is added, so the search
    // then covers the persons of every department.
    if (!search.deptid.isEmpty() && search.deptid != kNoDept) {
        sql += QStringLiteral(" and c.deptid = ?");
        params.positional << search.deptid;
    }
    return sql;
}

int OpenFindAll(zkw::db::Query& query, const StaffSearch& search, QString& sql)
{
    // The department list is loaded through a query of its own, so the caller's query is used only
    // for the search result.
    zkw::db::Query lists(query.connection());
    DeptList = LoadCodeList(lists, QStringLiteral("select * from department"), QStringLiteral("deptid"),
                            QStringLiteral("deptname"));
    Params params;
    sql = FindAllSql(search, params);
    return query.open(sql, params);
}

bool MoveToLeftDept(Connection& conn, const QList<DraggedStaff>& rows, const QString& deptid)
{
    try {
        Transaction tx(conn);
        // Rows without a number are passed over, since there is no link to change. An update moves
        // every link of the number, so a person linked to two departments ends with two links to
        // the same one.
        for (const DraggedStaff& row : rows)
            if (!row.empid.isEmpty())
                conn.exec(QStringLiteral("update deptemp set deptid = ? where empid = ?"), {deptid, row.empid});
        tx.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool MoveToRightDept(Connection& conn, const QList<DraggedStaff>& rows, const QString& deptid)
{
    try {
        Transaction tx(conn);
        // The question is put once per call, at the first row that has neither a link nor a
        // number, and the answer holds for the later rows. Rows that have a number never lead to
        // it.
        bool asked = false;
        bool useAccount = false;
        for (const DraggedStaff& row : rows) {
            if (!row.empid.isEmpty()) {
                conn.exec(QStringLiteral("update deptemp set deptid = ? where empid = ?"), {deptid, row.empid});
            } else if (!row.ownEmpid.isEmpty()) {
                // A number whose link went (several departments) stays the person's number.
                addLink(conn, deptid, row.ownEmpid);
            } else {
                if (!asked) {
                    asked = true;
                    useAccount = AskOkCancel(row.name + QStringLiteral("没有工号，是否把账号作为工号？")) == IDOK;
                }
                // Leaves the loop but not the transaction: the commit below still keeps the
                // earlier rows, and the result is true. If the third of five rows meets a Cancel,
                // two are moved, and the last two stay even if they have numbers.
                if (!useAccount)
                    break;
                // The number must be in employee before the link is added, because the lists reach
                // a person from deptemp through employee.
                accountAsNumber(conn, row.account);
                addLink(conn, deptid, row.account);
            }
        }
        tx.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool RelinkSimulatedAccounts(Connection& conn)
{
    const QString persons = QStringLiteral(
        "select t.empid as empid, b.pri_account as pri_account from tb_anolog t"
        " join tb01_private_basic b on upper(b.id_card_num) = upper(t.id_card_num)"
        " where t.zhlx = '10' and coalesce(t.empid, '') <> ''");
    try {
        Transaction tx(conn);
        // The list of persons is used twice: the inner select finds the account for a number, and
        // the outer test limits the update to numbers that have one, as other rows would get NULL.
        // When several persons match one number, a single account is taken. The coalesce lets rows
        // without an account through, since NULL compared with like would leave them out.
        conn.exec(QStringLiteral("update employee set pri_account = (select p.pri_account from (%1) p"
                                 " where p.empid = employee.empid limit 1)"
                                 " where coalesce(pri_account, '') not like '209_________'"
                                 " and empid in (select empid from (%1))")
                      .arg(persons));
        tx.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {
// Links without a number (NULL) are no staff number in two departments: no such link could be listed or removed.
const QString kSharedNumbers =
    QStringLiteral("select empid from deptemp where empid is not null group by empid having count(*) >= 2");
}

// Only the row of employee with the basic account is joined, so a person who also has a
// supplementary row is not listed twice for each link.
QString DuplicateLinksSql()
{
    return QStringLiteral("select c.empid as empid, d.pri_account as pri_account, c.deptid as deptid, d.name as name"
                          " from (select a.empid as empid, b.pri_account as pri_account, a.deptid as deptid"
                          " from employee b, (select * from deptemp where empid in (%1)) a"
                          " where a.empid = b.empid and b.pri_account like '_________205') c,"
                          " tb01_private_basic d where c.pri_account = d.pri_account")
        .arg(kSharedNumbers);
}

// Counts the numbers themselves, without the joins of the list, so it can be true for a number
// that the list does not show because no person matches it.
bool HasDuplicateLinks(Connection& conn)
{
    return conn.scalar(QStringLiteral("select count(*) from (%1)").arg(kSharedNumbers)).toInt() > 0;
}

bool DeleteDuplicateLinks(Connection& conn)
{
    try {
        // Every link of such a number goes, not all but one, so the person has no department
        // afterwards. The number stays in employee, and MoveToRightDept can link it again through
        // ownEmpid.
        conn.exec(QStringLiteral("delete from deptemp where empid in (%1)").arg(kSharedNumbers));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
