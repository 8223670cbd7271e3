#pragma once

// A select stepped row by row whose cells are read as texts, the way Field::asString reads them, without
// holding the rows: for long prints that turn each row into a report row at once.

#include "Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zkw::db {

class TextRows {
public:
    // The values are bound as texts, in order. Throws Error.
    TextRows(Connection& conn, const QString& sql, const QStringList& values = {});
    ~TextRows();
    TextRows(const TextRows&) = delete;
    TextRows& operator=(const TextRows&) = delete;

    // Without regard to case; -1 when unknown.
    int columnIndex(const QString& name) const;
    // True while there is a row.
    bool next();
    // A cell of the current row: NULL as empty, a real as numberText. A text equal to the one read last in
    // its column is handed out shared, so that values repeated down a list are not held once per row.
    QString text(int column);

private:
    struct Last {
        int type = 0;
        double real = 0;
        QString text;
    };
    Connection& conn_;
    sqlite3_stmt* stmt_ = nullptr;
    QList<Last> last_;
};

} // namespace zkw::db
