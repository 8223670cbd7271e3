#pragma once

#include "Database.h"

#include <QProcess>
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

// Another running copy of the program on FOLDER/Zkw.mdb, in a process of its own (DbHolder.cpp): it
// starts as the program does, then holds the database open until it goes.
class DbHolder {
public:
    explicit DbHolder(const QString& folder);
    ~DbHolder();
    DbHolder(const DbHolder&) = delete;
    DbHolder& operator=(const DbHolder&) = delete;

    // What its start-up compaction did: "compacted", "not-needed", "in-use" or "failed".
    QString compaction() const { return compaction_; }
    // Sends one command ("write", "bloat", "quit"); its answer, "ok" or "error ...".
    QString say(const QString& command);

private:
    QString readLine();

    QProcess process_;
    QString compaction_;
};

} // namespace zkwtest
