#pragma once

// "变更管理": the staff business prepared for the counter (RPT_BG rows that were not sent directly),
// listed with the roster, searched, deleted with what depends on them, moved to another work date, and
// handed back to the input and print dialogs.

#include "Database.h"
#include "StaffFilter.h"

#include <QList>
#include <QString>
#include <QStringList>

// The typed conditions; empty ones add nothing.
struct PreparedChangeFilter {
    QString zhlx{};    // "10", "20"; empty: any
    QString ywlx{};    // business code; empty: any
    QString account{}; // contained
    QString name{};    // contained
    QString alias{};   // contained
    QString id{};      // equal, in either form, case ignored
    QString empid{};   // contained
    QString deptid{};  // this department and those below it; empty or "000": any
};

// The list: prepared rows whose account type and business have a code text, with the roster's staff
// number, name correction and department, and the texts the grid shows. No ORDER BY.
QString PreparedChangesBaseSql();
// " and ..." for each condition that holds a value; the values go into params.
QString PreparedChangeConditions(const PreparedChangeFilter& filter, const QList<DeptLink>& depts,
                                 zkw::db::Params& params);

// The departments of the unit other than "000", in stored order.
struct PreparedDept {
    QString deptid, deptname, masterid;
};
QList<PreparedDept> LoadPreparedDepts();

// What a change row's buttons allow.
struct ChangeButtons {
    bool edit = true, remove = true, report = true, redate = true;
    bool operator==(const ChangeButtons&) const = default;
};
// The values of a listed row the manager works with.
struct PreparedRow {
    QString operid, zhlx, isZL, workdate, account, name, idNumber, yjce, ywlx, ywlxText, zy, zyText, tjDeadline;
};
PreparedRow PreparedRowAt(const zkw::db::Query& list, int row);
// The buttons for a row, with the month of today ("yyyymm").
ChangeButtons ButtonsForChange(const PreparedRow& row, const QString& thisMonth);

// The rows the delete or the re-date works on: the selected ones in multi-row mode (none selected: none),
// else the current one.
QList<PreparedRow> ChosenPreparedRows(const zkw::db::Query& list, bool multi);

// Deletes each row's business with its dependent rows, all in one transaction (a database error throws and
// deletes nothing). Direct-connect rows are skipped; true when one was.
bool DeletePreparedChanges(const QList<PreparedRow>& rows);
// Moves each row's account (its prepared changes, supplementary entries and transfers) to `workdate`, all
// or nothing; false after a rollback.
bool RedatePreparedChanges(const QList<PreparedRow>& rows, const QString& workdate);

// "修改" of a transfer out: the transfer record (ZY) readied for the transfer-out dialog.
void ReadyTransferOutEdit(const PreparedRow& row);

// "报表": the print records filled from all rows of the row's operation; the class name of the dialog to
// show, empty when there is none (a business without a reprint has been told so).
QString ReadyChangeReprint(const PreparedRow& row);

// Row colour of a business: 1 opening or transfer in, 2 transfer out or sealing, 0 none.
int ChangeRowTone(const QString& ywlx, const QString& ywlxText);
