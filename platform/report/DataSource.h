#pragma once

// What a report lists its rows from: a named source of rows whose fields are found by name without
// regard to case. The data module's memory tables are offered to reports through this interface.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zkw::report {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual QString name() const = 0;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    // An unknown field or row gives an invalid QVariant.
    virtual QVariant value(int row, const QString& field) const = 0;

    // Rows as maps keyed by the declared field names (for previews and tests).
    QList<QVariantMap> rows() const;
};

// Rows held in memory, in the order given.
class RowsDataSource : public DataSource {
public:
    explicit RowsDataSource(QString name, QStringList fields = {});

    QString name() const override { return name_; }
    QStringList fieldNames() const override { return fields_; }
    int rowCount() const override { return int(rows_.size()); }
    QVariant value(int row, const QString& field) const override;

    void clear() { rows_.clear(); }
    // Fields not declared yet are added in the order met.
    void append(const QVariantMap& row);
    void setRows(const QList<QVariantMap>& rows);

private:
    int column(const QString& field) const;
    int addField(const QString& field);

    QString name_;
    QStringList fields_;
    QHash<QString, int> index_; // lower-case field name -> column
    QList<QVariantList> rows_;
};

} // namespace zkw::report
