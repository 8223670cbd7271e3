#pragma once

// The monthly statistics of remittances, supplementary payments and withdrawals per department and
// person. The caller adds the two data sources the templates read, RMDBDataSet_mast (departments) and
// RMDBDataSet_HJ (the persons' rows, linked by deptid), to RMReport1() and removes them afterwards; the
// month ("yyyyMM") comes in RptInfo.Date and the fund in RptInfo.IsJBZkw.

#include <QString>

void PrintDeptMonthlyRemittanceStats();
void PrintDeptMonthlySupplementaryStats();
void PrintDeptMonthlyWithdrawalStats();

// The title of a statistic: `kind` is "汇缴", "补缴" or "支取"; `month` "yyyyMM" prints as "yyyy.MM".
QString DeptMonthlyStatsTitle(const QString& kind, bool basicFund, const QString& month);
