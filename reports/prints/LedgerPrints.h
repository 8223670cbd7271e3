#pragma once

// The unit's ledger page, the staff balance statements and the two label sheets.

#include <QString>
#include <QtGlobal>

// The ledger page's paper: "1" A3, "2" A4 (the ledger form sets it).
extern QString LedgerPaper;

// The ledger page of account type `zhlx` ("10" basic) from the first day of `beginMonth` through the last
// day of `endMonth` ("yyyyMM").
void PrintUnitLedgerPage(const QString& zhlx, const QString& beginMonth, const QString& endMonth);
// The staff balance statement of fund year `year` (1 July of it to 30 June of the next).
void PrintBookkeepingStatement(const QString& zhlx, const QString& year);
// The annual statements of fund year `year`, of one department when `deptId` is not empty and of the
// accounts containing `account`; the BC form adds each person's supplementary line.
void PrintAnnualStatement(const QString& year, const QString& deptId, const QString& account);
void PrintAnnualStatementBC(const QString& year, const QString& deptId, const QString& account);

// Ten-thousandths of a yuan in the shortest decimal text: 12345000 -> "1234.5", 0 -> "0".
QString CurrencyShortText(qint64 value);
// "0715" -> "07月15日"; a blank stored day prints nothing.
QString PaymentDayText(const QString& stored);

// One label per staff posting "F03" whose ctime begins with `month`, ordered by account.
void PrintLoanRepaymentLabels(const QString& month);

// The staff whose contribution state is "021" or "010", with staff number and department, by account.
QString BalanceLabelSql();
// Rows of BalanceLabelSql.
bool HasBalanceLabelRows();
void PrintBalanceLabels();

// The ledger page and the staff balance statement written to a workbook the user chooses (format by its
// extension), filled from the sheet templates in Interface/. False when cancelled or not written.
bool ExportLedgerToExcel(const QString& zhlx, const QString& beginMonth, const QString& endMonth);
bool ExportStatementToExcel(const QString& zhlx, const QString& year);
