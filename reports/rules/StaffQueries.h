#pragma once

// The staff account and staff posting queries over the local mirror, and the column options of their grids.

#include "Database.h"
#include "StaffFilter.h"

#include <QList>
#include <QString>
#include <QStringList>

// The unit's departments but "000", in table order, with their names.
struct QueryDept {
    QString deptid, masterid, deptname;
};
QList<QueryDept> ReadQueryDepartments();
QList<DeptLink> LinksOf(const QList<QueryDept>& depts);
// "(000)" + the unit's name, then "(" + deptid + ")" + deptname of each department.
QStringList QueryDeptItems(const QList<QueryDept>& depts, const QString& unitName);

// The staff accounts (v_zhxx_new): opening shows every account but those in the states "03x", "04x", "053"
// and "9907"; a query applies only its filter.
QString StaffAccountsSql();
void OpenStaffAccounts(zkw::db::Query& query);
// Runs the filter; "没有查询到符合条件的记录" when no row comes back.
void QueryStaffAccounts(zkw::db::Query& query, const UnsealFilter& filter, const QList<DeptLink>& depts);

// The staff postings (v_zhmx_ex1). Dates and months are "yyyyMMdd" / "yyyyMM"; empty ones add nothing.
struct PostingFilter {
    UnsealFilter staff{};
    QString summary{}; // business code; empty: all
    QString ctimeFrom{}, ctimeTo{};
    QString payMonthFrom{}, payMonthTo{};
};
QString StaffPostingsSql();
// Opens every posting; the statement, or empty after "数据处理失败!".
QString OpenStaffPostings(zkw::db::Query& query);
// Runs the filter ("没有查询到符合条件的记录" when no row comes back); the statement run, without its order.
QString QueryStaffPostings(zkw::db::Query& query, const PostingFilter& filter, const QList<DeptLink>& depts);

// The column options: the account grid's 19 or the detail grid's 13 names, the key they are kept under
// and the dialog's caption.
enum class OptionGrid { Accounts, Postings };
QStringList ColumnOptionNames(OptionGrid grid);
QString ColumnMaskKey(OptionGrid grid);
QString ColumnOptionsCaption(OptionGrid grid);
// The flags of the grid's mask as they stand now (read again from the settings).
QList<bool> CurrentColumnFlags(OptionGrid grid);
// "确定": none ticked gives "请至少选择一项显示列！" and false; else the flags are written ("1-0-1"); a
// write failure shows "保存失败!" and gives false.
bool SaveColumnOptions(OptionGrid grid, const QList<bool>& ticked);
