#pragma once

// Staff and their departments: the department choices, the statements of the two department lists, the
// in-department and unit-wide searches, the moves between departments, the re-link of simulated accounts
// and the staff numbers linked to several departments.

#include "Database.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QString>

// The unit's departments other than "000" as (number, name), in table order.
QList<QPair<QString, QString>> DepartmentsOf(zkw::db::Connection& conn);
// "(number)name" items.
QStringList DepartmentItems(const QList<QPair<QString, QString>>& departments);
QString NoDepartmentItem();

// A list's statement for a department ("000": the staff without a department) with columns empid,
// pri_account, name (and, in the no-department list, the person's own number emp_empid).
QString DeptStaffSql(const QString& deptid);

struct StaffSearch {
    QString empid;
    QString account;
    QString name;
    QString deptid; // "000" for no department; empty: any (unit-wide search only)
};
// The department statement narrowed by each non-empty field; the values go into params.
QString DeptStaffFindSql(const StaffSearch& search, zkw::db::Params& params);
// The unit-wide search over every basic account: columns name, deptid, empid (the person's number),
// link_empid, pri_account, emp_account, orderid. A department other than "000" narrows to its links.
QString FindAllSql(const StaffSearch& search, zkw::db::Params& params);

// Rebuilds the department list DeptList and opens query on the unit-wide search; sql gets the statement
// (for sorting). The record count.
int OpenFindAll(zkw::db::Query& query, const StaffSearch& search, QString& sql);

// A row dragged out of a list.
struct DraggedStaff {
    QString empid;    // the number the list shows
    QString ownEmpid; // the person's number in employee (the no-department list), else = empid
    QString account;
    QString name;
};

// Moves the rows of the right list to the left list's department: each row's link takes that department.
// One transaction; false after a rollback.
bool MoveToLeftDept(zkw::db::Connection& conn, const QList<DraggedStaff>& rows, const QString& deptid);

// Moves the rows of the left list to the right list's department. A row with a number moves its link (a
// number without a link is linked as it is); for the first row without any number the user is asked once
// whether the account becomes the number: Cancel keeps the rows moved so far and stops, OK gives that row
// and every later one its basic account as number, linked with the next order numbers. One transaction;
// false after a rollback.
bool MoveToRightDept(zkw::db::Connection& conn, const QList<DraggedStaff>& rows, const QString& deptid);

// Simulated basic accounts whose ID number now belongs to a person of the unit give that person's basic
// account to the employee rows of their staff number (not to supplementary rows). One transaction; false
// after a rollback.
bool RelinkSimulatedAccounts(zkw::db::Connection& conn);

// The staff numbers linked to two or more departments, one row per link (columns empid, pri_account,
// deptid, name), and the removal of all their links.
QString DuplicateLinksSql();
bool HasDuplicateLinks(zkw::db::Connection& conn);
bool DeleteDuplicateLinks(zkw::db::Connection& conn);
