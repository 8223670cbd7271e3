#pragma once

// How the change manager of prepared business lists an operation a personal business has stored.

#include "DataModule.h"
#include "PreparedChanges.h"

#include <optional>

namespace zkwtest {

// The manager's first row of the operation; none when the manager does not list it.
inline std::optional<PreparedRow> ListedChange(const QString& operid)
{
    zkw::db::Query& q = DM->aqBG;
    q.open(PreparedChangesBaseSql() + QStringLiteral(" and a.operid = ? order by a.rowid"), {operid});
    std::optional<PreparedRow> row;
    if (q.recordCount() > 0)
        row = PreparedRowAt(q, 0);
    q.close();
    return row;
}

} // namespace zkwtest
