#pragma once

// A stop with salary stop prepared for the counter: one staff member's basic account (FC) and, unless
// taken out, its supplementary twin (FC2), stored under one id and printed as the stop application.

#include "OpeningRules.h"

#include <QDate>
#include <QString>
#include <QStringList>

// "(code)text" of every stop reason that has a code.
QStringList SalaryStopReasonItems();
// "请选择", "1个月" … "12个月".
QStringList SalaryStopTermItems();
// The input check before a save or a print: FC and FC2 take the reason item and the term (its place in
// the term list); "请选择" is refused with "请选择停缴期限！" naming the term list.
CheckResult CheckSalaryStop(const QString& reasonItem, int termIndex);
// "保存": refused when either account looked at (the basic one when `basic`, the supplementary one when
// `supplementary`) has any change row dated in the month of `date`; else the rows of each stopped account
// in one transaction under one id. The outcome's message is shown; false when nothing was stored.
bool SaveSalaryStop(const QDate& date, bool basic, bool supplementary);
