#pragma once

// The rest of the business prepared for the counter: the withdrawals kept locally (searched, deleted,
// handed to the certificate), the month's remittance change roster, and the sealing rosters of one
// operation or of the month.

#include "Database.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class TStringGrid;

// ---- withdrawals (RPT_TQ)

// The typed conditions; empty ones add nothing.
struct WithdrawalFilter {
    QString zhlx{};    // "10", "20"; empty: any
    QString account{}; // contained
    QString name{};    // contained
    QString id{};      // equal, case ignored
    QString empid{};   // contained in the person's staff number
    QString alias{};   // equal as typed
    QString deptid{};  // this department only; empty or "000": any
};
// The withdrawals with the person's name and the roster's staff number, name correction and department;
// no ORDER BY.
QString WithdrawalsBaseSql();
QString WithdrawalConditions(const WithdrawalFilter& filter, zkw::db::Params& params);
// A withdrawal is known by its operation id and account.
using WithdrawalKey = QPair<QString, QString>;
// The selected rows in multi-row mode (none selected: none), else the current row.
QList<WithdrawalKey> WithdrawalKeysToDelete(const zkw::db::Query& list, bool multi);
// Deletes them in one transaction: all or none (a database error throws).
void DeleteWithdrawals(const QList<WithdrawalKey>& keys);
// The withdrawal record (TQ) of a listed row, for the certificate.
void FillWithdrawalRecord(const zkw::db::Query& list, int row);

// ---- the remittance change roster

// The month's prepared changes of one fund counted into RptInfo and laid out in grid for the paper change
// list (RptInfo gets the grid); false after "没有数据!不能出报表!" when the month has none.
bool GetChangeRoster(bool basic, const QDate& month, TStringGrid* grid);
// The account as the paper change list shows it.
QString RosterAccount(const QString& account, bool basic);

// ---- the sealing rosters

// The first day the month's sealing roster takes in, set by the month's print.
extern QString SealRosterFromDate;
// The deposit branch of the latest stored sealing; empty when there is none.
QString LatestDepositBranch();
// This operation's roster of one fund (FC) readied for the sealing list; false after "没有基本记录！" or
// "没有补充记录！" when the operation has nobody of that fund.
bool ReadyOperationSealRoster(bool basic, TStringGrid* grid);
// The month's roster of one fund (FC3, since the unit's last basic payment) readied for the sealing list,
// dated `printDate`; false after the same messages when there is nobody.
bool ReadyMonthSealRoster(bool basic, const QDate& printDate, TStringGrid* grid);
