#pragma once

// One person's supplementary payment as the counter's list takes it: one period, or two split at the start
// of a fund year, checked and handed back in BJ. Nothing is stored here.

#include "FieldRefusal.h"

#include <QString>
#include <QStringList>

#include <optional>

// The entry as the dialog holds it; months "yyyymm", money in fen.
struct SupplementaryPeriod {
    QString from, to;
    QString ratio;
    qint64 monthly = 0;
    qint64 subtotal = 0; // as shown (the field caps what it shows)
};
struct SupplementaryEntry {
    int reason = -1; // index into SupplementaryReasons(), -1 when none is chosen
    bool twoPeriods = false;
    SupplementaryPeriod p1, p2;
};

// Names of the entry's fields, as the dialog names its controls.
namespace bjcs {
inline const QString kReason = QStringLiteral("cbReason");
inline const QString kFrom1 = QStringLiteral("dtpFrom1");
inline const QString kTo1 = QStringLiteral("dtpTo1");
inline const QString kRatio1 = QStringLiteral("edRatio1");
inline const QString kMonthly1 = QStringLiteral("edMonthly1");
inline const QString kFrom2 = QStringLiteral("dtpFrom2");
inline const QString kTo2 = QStringLiteral("dtpTo2");
inline const QString kRatio2 = QStringLiteral("edRatio2");
inline const QString kMonthly2 = QStringLiteral("edMonthly2");
} // namespace bjcs

// The reasons offered: the items of the reason code list that have a code, whole, in list order.
QStringList SupplementaryReasons();
// The month the pickers start at: the unit's last pay month of the account type; today's month when there is
// no such row or it is not "yyyymm".
QString SupplementaryStartMonth(const QString& zhlx);

// True when `to` is not before `from`.
bool VerifyDate(const QString& from, const QString& to);
// Monthly amount times the months of the period (both ends counted).
qint64 SupplementaryMoney(const SupplementaryPeriod& p);
// The subtotals brought up to date (period 2 only while two periods are used); the total, their sum uncapped.
void RecalcSubtotals(SupplementaryEntry& e);
qint64 SupplementaryTotal(const SupplementaryEntry& e);

// The two periods must not share a month (only with two periods); the first overlap found, shown as
// information.
std::optional<FieldRefusal> CheckPeriodOverlap(const SupplementaryEntry& e);
// The checks of "保存" in their order; the first refusal, shown as an error.
std::optional<FieldRefusal> VerifyInput(const SupplementaryEntry& e);
// BJ's returned fields from a checked entry; the caller's other fields stay.
void WriteSupplementaryEntry(const SupplementaryEntry& e);

// "历年上下限查询": the centre's page of yearly bases, ratios and limits (setting YearlyLimitsPage), opened in
// the browser; only an https address is opened.
void OpenYearlyLimitsPage();
