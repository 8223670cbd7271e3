#pragma once

// The monthly deposit cap adjustment: the work table tb02_private_RC_JSTZ of the staff whose salary
// reached the cap, its recalculation through the data module's row rules (DM->aqRC_JSTZ), the salary
// import, the correction file and the submission of both funds. QtCore only.

#include "Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

inline constexpr qint64 kRcJstzMinSalaryFen = 2349600; // 23496.00

// The menu's check: empty when the basic fund paid August 2019 or later, else the refusal.
QString RcJstzPayMonthRefusal();

// The grid's query without conditions and order.
QString RcJstzSql();
// Opens DM->aqRC_JSTZ on a filter (the where clause with placeholders, or empty).
void OpenRcJstz(const QString& where = {}, const QVariantList& params = {});
// "查询": account contained in either account, name contained, ID equal in either form; blanks skip.
void FindRcJstz(const QString& account, const QString& name, const QString& id);

// The showing and the one-key mode: RC_JSTZ's ratios and mode set, the work table filled afresh from the
// staff whose recorded salary reached the cap, then recalculated. Throws on a database error (the table
// as before).
void RefillRcJstz();
// PLCL: every row posted unchanged through the row rules in one transaction; RC_JSTZ.iError counts the
// rejected salaries. False with the reason (the table as before, the list reopened) on a database error.
bool RcJstzRecalc(QString* error = nullptr);
// A row to shade red once checking: salary 0, below the cap or above 999999.99.
bool RcJstzRowIsWrong(const zkw::db::Query& q, int row);
// The selected rows get the salary (raised to 23496, lowered to 999999.99) in one transaction.
bool RcJstzBulkSet(double value, QString* error);

// The correction file of a fund (basic: every row; supplementary: rows with a supplementary account).
std::optional<QByteArray> RcJstzUploadBytes(bool basic, QString* error);
// Written under upload/ through a temporary name, sent as "月缴存额上限调整2". False when not written
// (the reason shown, nothing sent).
bool RcJstzUpLoadData(bool basic);

// Steps 3 to 7 of the submission after the questions and the recalculation: the error count, each fund's
// pay-month check, the basic fund sent, then the supplementary one after a basic success, each with its
// outcome. `oneKey` sends without a file. Returns the funds accepted.
int SendRcJstzFunds(bool oneKey);

// "导入": the format help, the file dialog and the workbook's salaries by ID number in one transaction,
// column F marked, the workbook written back after a commit, then the recalculation and the message.
bool ImportRcJstzWorkbook();
bool ImportRcJstzWorkbookFile(const QString& file);
