#pragma once

// The department statistics: each department's monthly remittance and this month's supplementary payments
// over itself and the departments below it, and the monthly statistics per department and person that fill
// the work table DepMonTJ for their prints.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct DeptSummaryRow {
    QString deptid, deptname;
    QString remittance, supplementary; // "￥" and two decimals
};
// Every department in table order; "000" counts only the staff linked to it directly. The supplementary
// payments are those dated in the month of `today`.
QList<DeptSummaryRow> DeptSummary(const QDate& today);
QStringList DeptSummaryTitles();

enum class DeptStatKind { Remittance, Supplementary, Withdrawal };
// Empties DepMonTJ and fills it with the month's ("yyyyMM") transactions of the kind and account type
// ("10"/"20") of staff linked to a department, in one transaction. With no such transaction, or none of a
// linked person, the error box and false (DepMonTJ left empty); a database failure leaves it as it was and
// goes to the caller.
bool FillDeptMonthStats(DeptStatKind kind, const QString& month, const QString& zhlx);

// "导出": the titles in row 0 and the rows below, through the save dialog; "保存成功!".
bool ExportDeptSummary(const QList<DeptSummaryRow>& rows);
