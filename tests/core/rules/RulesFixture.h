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
    // `mode` as DbHolder.cpp reads it; `otherUser` runs it as an unprivileged user when the tests run as
    // root (for whom no file is read-only).
    explicit DbHolder(const QString& folder, const QString& mode = {}, bool otherUser = false);
    ~DbHolder();
    DbHolder(const DbHolder&) = delete;
    DbHolder& operator=(const DbHolder&) = delete;

    // What its start-up compaction did: "compacted", "not-needed", "in-use" or "failed"; in another mode
    // the rest of its first line.
    QString compaction() const { return compaction_; }
    // Sends one command ("write", "bloat", "quit"); its answer, "ok" or "error ...".
    QString say(const QString& command);

private:
    QString readLine();

    QProcess process_;
    QString compaction_;
};

// The user DbHolder's otherUser runs as, when the tests run as root; -1 otherwise.
int OtherUserId();

} // namespace zkwtest
