#pragma once

// The unit's own department tree in `department`: the rows the window shows, its checks, and the
// changes (add, renumber carried to the staff links, sub-departments and simulated accounts, delete).

#include "Database.h"

#include <QList>
#include <QString>
#include <QStringList>

// The root: the unit itself; its row ("无部门") is never shown or edited in the tree window.
inline constexpr char16_t kRootDeptId[] = u"000";

struct TDept {
    QString deptid;
    QString masterid;
    QString deptname;
    QString dmemo;
};

// Every department but the root, in parent-number order (the order in which the window loads the first
// one), each value trimmed.
QList<TDept> LoadDepartments(zkw::db::Connection& conn);
// The parent list: "(000)" + the unit name first, then "(number)name" for each of depts.
QStringList DeptParentItems(const QList<TDept>& depts, const QString& unitName);

enum class DeptField { None, Parent, Number, Name, Note };

// A refusal: its text, whether it is an error box (else an information box), and the field to focus.
struct TDeptCheck {
    QString message;
    bool error = true;
    DeptField field = DeptField::None;
    bool ok() const { return message.isEmpty(); }
};

// The values typed in the window: the chosen parent item (empty when none is chosen), number, name, note.
struct TDeptInput {
    QString parentItem;
    QString deptid;
    QString deptname;
    QString dmemo;
};

// Checks before "新增".
TDeptCheck CheckDeptAdd(zkw::db::Connection& conn, const TDeptInput& in);
// Checks before "修改" of the loaded department (loadedId empty: nothing loaded).
TDeptCheck CheckDeptEdit(zkw::db::Connection& conn, const TDeptInput& in, const QString& loadedId);
// Checks before "删除": the number field's text and the department selected in the tree.
TDeptCheck CheckDeptDelete(zkw::db::Connection& conn, const QString& numberText, const QString& selectedId);

// Appends the department under the chosen parent, values trimmed; returns its number. Throws on a
// database error.
QString AddDept(zkw::db::Connection& conn, const TDeptInput& in);
// Gives the department oldId the typed number, name and note (its parent stays) and moves its staff
// links, its sub-departments and its simulated accounts to the new number, all in one transaction.
// False, with nothing changed and the reason in *error, when any step fails.
bool RenumberDept(zkw::db::Connection& conn, const QString& oldId, const TDeptInput& in, QString* error = nullptr);
// Removes the department's row. Throws on a database error.
void DeleteDept(zkw::db::Connection& conn, const QString& deptid);

// Rebuilds the department code list after a change of the tree.
void ReloadDeptList(zkw::db::Connection& conn);
