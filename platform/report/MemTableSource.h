#pragma once

// A memory table of the data layer offered to reports under its data source name.

#include "DataSource.h"

namespace zkw::db {
class MemTable;
}

namespace zkw::report {

class MemTableSource : public DataSource {
public:
    // The table must outlive this source.
    MemTableSource(QString sourceName, const db::MemTable& table) : name_(std::move(sourceName)), table_(table) {}

    QString name() const override { return name_; }
    QStringList fieldNames() const override;
    int rowCount() const override;
    QVariant value(int row, const QString& field) const override;

private:
    QString name_;
    const db::MemTable& table_;
};

} // namespace zkw::report
