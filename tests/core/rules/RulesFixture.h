#pragma once

#include "Database.h"

#include <QString>
#include <QStringList>

namespace zkwtest {

// Runs a hand-written SQL script from tests/core/rules/data into a new database file.
void runScript(zkw::db::Connection& conn, const QString& script);
// Every object of the schema with its SQL, one line each, sorted.
QStringList schemaDump(zkw::db::Connection& conn);
// Every row of every table, "table: values", in table and rowid order.
QStringList dataDump(zkw::db::Connection& conn);
QStringList columnsOf(zkw::db::Connection& conn, const QString& table);
QStringList column(zkw::db::Connection& conn, const QString& sql, const zkw::db::Params& params = {});

} // namespace zkwtest
