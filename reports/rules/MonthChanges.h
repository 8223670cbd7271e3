#pragma once

// The staff changes of a remittance month, counted alike by the remittance book and its change list.

#include <QDate>
#include <QList>
#include <QString>

// One staff change (an RPT_BG row) of a remittance month.
struct MonthChange {
    QString ywlx, name, idcard, account, yjce, salary, proportion, isZL;
    qint64 yjceFen = 0;
};
struct MonthChanges {
    QList<MonthChange> increases, decreases;
};
qint64 ChangesFen(const QList<MonthChange>& changes);
// The changes of the account type that the remittance book and its change list both count: work days
// from the basic account's last payment day up to the pay day, whole days both; increases are openings and
// unsealings, decreases closings, transfers out and sealings; a row flagged "0" counts on neither side.
// Direct-connect rows first, then by operation id.
MonthChanges RemittanceMonthChanges(const QString& zhlx, const QDate& payDay);
