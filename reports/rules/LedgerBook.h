#pragma once

// The ledger book's data: the month and year checks, the ledger file's import, the two-day cache and the
// downloads of the ledger years and the statement year.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

// The ledger request's check of the two months: the message and the edit to focus ("start", "end"), or
// nothing when they pass.
struct LedgerCheck {
    QString message;
    QString focus;
};
LedgerCheck CheckLedgerMonths(const QString& startText, const QString& endText, const QDate& today);
// The statement year's check: "年度输入错误！" or "所填年度不允许大于当前年度!".
QString CheckLedgerYear(const QString& text, const QDate& today);

// Postings of the start month's year imported within two days before `now`.
bool DayFlowIsFresh(const QString& year, const QDateTime& now);

// The ledger file of a calendar year into tb10_day_flow and TB13_PRI_MODIFY, replacing that year's rows,
// in one transaction; the file is deleted in every case. False with `error` (line and field) on failure,
// the tables as they were.
bool ImportDayFlow(const QString& fileName, const QString& year, QString* error = nullptr);

// One year's ledger file fetched (opcode 801) and imported; `status` gets the failure text.
bool DownloadDayFlow(const QString& year, const std::function<void(const QString&)>& status);
// Every year from `firstYear` to `lastYear` in turn; stops at the first failure.
bool DownloadLedgerYears(int firstYear, int lastYear, const std::function<void(const QString&)>& status);
