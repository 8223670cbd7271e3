#pragma once

// The paper remittance book of a month, its change list since the last payment and the edited figures:
// the month checks and the local data behind them. Nothing is written to the database.

#include "FieldRefusal.h"
#include "MonthChanges.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class TStringGrid;

namespace hjs {
inline const QString kYear = QStringLiteral("edYear");
inline const QString kMonth = QStringLiteral("edMonth");
inline const QString kLastSum = QStringLiteral("edLastSum");
inline const QString kThisSum = QStringLiteral("edThisSum");
inline const QString kLastNum = QStringLiteral("edLastNum");
inline const QString kThisNum = QStringLiteral("edThisNum");
} // namespace hjs

// The only month a remittance book may be printed for ("yyyymm"): the month after the unit's last pay
// month of that account type; the current month when no row has one; the month after the current month
// without a row of that type.
QString ExpectedRemittanceMonth(const QString& zhlx, const QDate& today);

// The typed year and month (trimmed): a year, then a month 1 to 12.
std::optional<FieldRefusal> CheckYearMonth(const QString& year, const QString& month);
// "yyyymm" of a checked year and month ("2024", "3" gives "202403").
QString RemittanceMonthOf(const QString& year, const QString& month);
// The typed month must be the expected one, compared as dates.
std::optional<FieldRefusal> CheckExpectedMonth(const QString& year, const QString& month, const QString& expected);

// The local data allow the edited book of RptInfo.Date (HJ.isHJ) or the supplementary variant; false after
// its message.
bool CheckRemittanceData();


// The change list of the account type since the basic account's last pay time up to the payment date,
// laid out in grid and counted into RptInfo (which gets the grid); false after its message when there is
// no change, with RptInfo untouched.
bool BuildRemittanceChangeList(bool basic, const QDate& payDate, TStringGrid* grid);
// The nine-digit core of an account on the change list.
QString ChangeListAccount(const QString& account, bool basic);

// The edited figures: amounts in fen, head counts as typed; the four checks, each with its field.
struct EditedRemittance {
    qint64 lastSum = 0, thisAdd = 0, thisDel = 0, thisSum = 0;
    QString lastNum, addNum, delNum, thisNum;
};
std::optional<FieldRefusal> CheckEditedRemittance(const EditedRemittance& e);
// updateHJS from the checked figures: amounts as plain numbers, counts as typed.
void FillUpdateHJS(const EditedRemittance& e);
