/*
 * Loads, checks and changes the rows of the department table for the tree window. The check
 * functions query and return a refusal without changing data, and the change functions do not
 * repeat those checks, so a caller runs the matching check first. The root is left out when
 * loading but offered as the first parent. The code list used elsewhere is separate state, and a
 * caller refreshes it with ReloadDeptList after a change.
 */
#include "DeptTree.h"

#include "CodeLists.h"

namespace {

const QString kRoot = QString::fromUtf16(kRootDeptId);

// Expects a "select count(*)" statement, whose single value is the number of matching rows.
bool exists(zkw::db::Connection& conn, const QString& sql, const zkw::db::Params& params)
{
    return conn.scalar(sql, params).toInt() > 0;
}

// The checks "新增" and "修改" share, in the window's order.
TDeptCheck checkTyped(const TDeptInput& in)
{
    // The first missing value decides both the message and the field to focus; an empty message in
    // the result means passed.
    if (in.parentItem.isEmpty())
        return {QStringLiteral("请选择上级部门！"), true, DeptField::Parent};
    if (in.deptname.trimmed().isEmpty())
        return {QStringLiteral("请输入部门名称！"), true, DeptField::Name};
    if (in.deptid.trimmed().isEmpty())
        return {QStringLiteral("请输入部门编号"), true, DeptField::Number};
    return {};
}

} // namespace

QList<TDept> LoadDepartments(zkw::db::Connection& conn)
{
    zkw::db::Query q(&conn);
    // Siblings keep their rowid order, but a child can come before its parent. With 200 under 000,
    // 100 under 200 and 300 under 100, the rows arrive as 200, 300, 100, so code that builds the
    // tree must not expect the parent to exist already.
    q.open(QStringLiteral("select deptid, masterid, deptname, dmemo from department where deptid <> ? "
                          "order by masterid, rowid"),
           {kRoot});
    QList<TDept> depts;
    for (q.first(); !q.eof(); q.next())
        depts.append({q.fieldByName(QStringLiteral("deptid")).asString().trimmed(),
                      q.fieldByName(QStringLiteral("masterid")).asString().trimmed(),
                      q.fieldByName(QStringLiteral("deptname")).asString().trimmed(),
                      q.fieldByName(QStringLiteral("dmemo")).asString().trimmed()});
    return depts;
}

QStringList DeptParentItems(const QList<TDept>& depts, const QString& unitName)
{
    // The number in brackets has to stay in front of the name, because AddDept gets the new row's
    // masterid by passing the chosen item through CodeOf.
    QStringList items{u'(' + kRoot + u')' + unitName};
    for (const TDept& d : depts)
        items << u'(' + d.deptid + u')' + d.deptname;
    return items;
}

TDeptCheck CheckDeptAdd(zkw::db::Connection& conn, const TDeptInput& in)
{
    if (TDeptCheck c = checkTyped(in); !c.ok())
        return c;
    if (exists(conn, QStringLiteral("select count(*) from department where deptid = ?"), {in.deptid.trimmed()}))
        return {QStringLiteral("您输入的部门编号已经存在，请重新输入！"), true, DeptField::Number};
    return {};
}

TDeptCheck CheckDeptEdit(zkw::db::Connection& conn, const TDeptInput& in, const QString& loadedId)
{
    if (TDeptCheck c = checkTyped(in); !c.ok())
        return c;
    // The loaded department's own row is excluded, so saving it with an unchanged number is no
    // duplicate.
    if (exists(conn, QStringLiteral("select count(*) from department where deptid = ? and deptid <> ?"),
               {in.deptid.trimmed(), loadedId}))
        return {QStringLiteral("您输入的部门编号已经存在，请重新输入!"), true, DeptField::Number};
    // Without a loaded department a renumbering would move every unlinked row to the new number.
    if (loadedId.isEmpty())
        return {QStringLiteral("必须点击“新添”按钮才能保存该记录！"), false, DeptField::None};
    return {};
}

TDeptCheck CheckDeptDelete(zkw::db::Connection& conn, const QString& numberText, const QString& selectedId)
{
    // numberText is tested for being empty and nothing more; the queries below use selectedId, so
    // a number typed over the loaded one does not change which department is checked.
    if (numberText.trimmed().isEmpty() || selectedId.isEmpty())
        return {QStringLiteral("请选择要删除的部门！"), true, DeptField::Number};
    // Counts staff linked directly to this department. Staff of sub-departments need no count of
    // their own, as the next check refuses a department that still has any.
    if (exists(conn, QStringLiteral("select count(*) from deptemp where deptid = ?"), {selectedId}))
        return {QStringLiteral("该部门及其下属单位有员工信息,不能删除!"), true, DeptField::None};
    if (exists(conn, QStringLiteral("select count(*) from department where masterid = ?"), {selectedId}))
        return {QStringLiteral("该部门有下属部门,请删除下级部门后再删除该部门!"), true, DeptField::None};
    return {};
}

// The returned number is the trimmed one that was stored, so the caller can find the new row by
// it.
QString AddDept(zkw::db::Connection& conn, const TDeptInput& in)
{
    const QString id = in.deptid.trimmed();
    conn.exec(QStringLiteral("insert into department (masterid, deptid, deptname, dmemo) values (?, ?, ?, ?)"),
              {CodeOf(in.parentItem), id, in.deptname.trimmed(), in.dmemo.trimmed()});
    return id;
}

// Also serves a change of name or note alone: with newId equal to oldId the three link updates
// write back the same value. in.parentItem is ignored here. Database errors are turned into false;
// exceptions of other types pass through to the caller.
bool RenumberDept(zkw::db::Connection& conn, const QString& oldId, const TDeptInput& in, QString* error)
{
    const QString newId = in.deptid.trimmed();
    try {
        // The transaction must enclose all four updates, otherwise a failure halfway would leave
        // staff or sub-departments pointing at a number that no longer exists.
        zkw::db::Transaction tx(conn);
        conn.exec(QStringLiteral("update department set deptid = ?, deptname = ?, dmemo = ? where deptid = ?"),
                  {newId, in.deptname.trimmed(), in.dmemo.trimmed(), oldId});
        conn.exec(QStringLiteral("update deptemp set deptid = ? where deptid = ?"), {newId, oldId});
        conn.exec(QStringLiteral("update department set masterid = ? where masterid = ?"), {newId, oldId});
        conn.exec(QStringLiteral("update tb_anolog set deptid = ? where deptid = ?"), {newId, oldId});
        tx.commit();
        return true;
    } catch (const zkw::db::Error& e) {
        // error may be null when the caller does not need the reason.
        if (error)
            *error = e.message();
        return false;
    }
}

// Staff links and sub-departments are not touched, so CheckDeptDelete has to pass first or they
// would keep a masterid or deptid without a row.
void DeleteDept(zkw::db::Connection& conn, const QString& deptid)
{
    conn.exec(QStringLiteral("delete from department where deptid = ?"), {deptid});
}

void ReloadDeptList(zkw::db::Connection& conn)
{
    zkw::db::Query q(&conn);
    // Replaces the shared list as a whole; the add, renumber and delete functions do not do this
    // themselves.
    DeptList = LoadDeptList(q);
}
