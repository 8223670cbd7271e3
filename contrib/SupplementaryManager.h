#pragma once

// "补缴管理": the supplementary entries kept locally (RPT_BJ), searched, deleted and exported.

#include "BatchUnsealing.h"
#include "Database.h"

#include <QList>
#include <QPair>
#include <QString>

// The typed conditions; empty ones add nothing.
struct SupplementaryFilter {
    QString zhlx;    // "10", "20"; empty: any
    QString bjyy;    // reason code; empty: any
    QString account; // contained in the account
    QString name;    // contained in the person's or the notional account's name
    QString empid;   // contained in the staff number
    QString deptid;  // the department and those below it; empty or "000": any
};

// The entries with their roster joins and the conditions, without ORDER BY; the values go into params.
QString SupplementaryEntriesSql(const SupplementaryFilter& filter, const QList<DeptLink>& depts, zkw::db::Params& params);

// An entry is known by its operation id and account.
using SupplementaryKey = QPair<QString, QString>;
// The keys of the selected rows, or of the current row when none is selected (or when `multi` is off).
QList<SupplementaryKey> SupplementaryKeysToDelete(const zkw::db::Query& entries, bool multi);
// Deletes the entries in one transaction: all or none.
void DeleteSupplementaryEntries(const QList<SupplementaryKey>& keys);
