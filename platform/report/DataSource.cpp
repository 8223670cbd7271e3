/*
 * Holds report rows as value lists whose positions follow the field list, with an index from
 * lower-case name to column. Appending a row may add fields, so earlier rows can be shorter than
 * the field list, and reading allows for that.
 */
#include "DataSource.h"

namespace zkw::report {

QList<QVariantMap> DataSource::rows() const
{
    const QStringList fields = fieldNames();
    QList<QVariantMap> out;
    out.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r) {
        QVariantMap row;
        for (const QString& f : fields)
            row.insert(f, value(r, f));
        out.append(row);
    }
    return out;
}

RowsDataSource::RowsDataSource(QString name, QStringList fields) : name_(std::move(name))
{
    for (const QString& f : fields)
        addField(f);
}

// Returns the existing column when the name differs only in case, and the first spelling stays the
// declared one: "Name" then "NAME" both give column 0.
int RowsDataSource::addField(const QString& field)
{
    int c = column(field);
    if (c < 0) {
        c = int(fields_.size());
        fields_.append(field);
        index_.insert(field.toLower(), c);
    }
    return c;
}

int RowsDataSource::column(const QString& field) const
{
    return index_.value(field.toLower(), -1);
}

QVariant RowsDataSource::value(int row, const QString& field) const
{
    const int c = column(field);
    if (row < 0 || row >= rows_.size() || c < 0)
        return {};
    const QVariantList& r = rows_.at(row);
    // A row stored before this field was added has no slot for it and reads as invalid.
    return c < r.size() ? r.at(c) : QVariant();
}

void RowsDataSource::append(const QVariantMap& row)
{
    QVariantList values(fields_.size());
    for (auto it = row.begin(); it != row.end(); ++it) {
        const int c = addField(it.key());
        if (c >= values.size())
            values.resize(fields_.size());
        values[c] = it.value();
    }
    rows_.append(values);
}

void RowsDataSource::setRows(const QList<QVariantMap>& rows)
{
    // Rows go, but fields declared so far stay with their columns.
    rows_.clear();
    for (const QVariantMap& r : rows)
        append(r);
}

} // namespace zkw::report
