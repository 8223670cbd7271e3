/*
 * Forwards a report's reads straight to the memory table without copying rows, so changes to the
 * table show at the next read.
 */
#include "MemTableSource.h"

#include "Database.h"

namespace zkw::report {

QStringList MemTableSource::fieldNames() const
{
    QStringList names;
    for (const db::MemTable::FieldDef& f : table_.fields())
        names.append(f.name);
    return names;
}

int MemTableSource::rowCount() const
{
    return table_.recordCount();
}

QVariant MemTableSource::value(int row, const QString& field) const
{
    return table_.value(row, field);
}

} // namespace zkw::report
