#pragma once

// Backup, restore and emptying of tables: the rules behind the three maintenance screens. Each Run...
// routine asks its questions and tells its outcome through the message helpers.

#include <QDate>
#include <QString>
#include <QStringList>

class TDM;
namespace zkw::db {
class Connection;
}

// SysInfo.AppName + "备份" + the day as yyyy-mm-dd + ".qodb".
QString DefaultBackupName(const QDate& day);
// A consistent copy of the open database through SQLite's online backup API, replacing file. Throws
// zkw::db::Error.
void BackupDatabaseTo(zkw::db::Connection& conn, const QString& file);
// Why file is not a database of this system (it must open, pass quick_check and have the system's
// tables); empty when it is one.
QString CheckRestoreFile(const QString& file);
// Where the database replaced by a restore is kept: beside it, named after it and the time.
QString KeptCopyName(const QString& databaseFile, const QDateTime& now);

// "备份": save dialog, copy, outcome. A target that is the live database itself (by any name or link)
// is refused and nothing is written.
void RunBackup(TDM& dm);
// "恢复": open dialog, check, keep the current database beside it, copy the chosen file over it,
// reopen and upgrade; a restored file that cannot be upgraded is replaced by the kept copy again.
// Refused, with both files untouched, while another running copy holds the database's run lock.
// True when the chosen file is now the database.
bool RunRestore(TDM& dm);

// The titles of the tables that may be emptied, in tabcn's order (never CodeTab or OperSerial).
QStringList EmptiableTableTitles(zkw::db::Connection& conn);
// "删除数据": empties the tables of the checked titles in one transaction, then logs one audit row per
// table. Table names come only from the list above, never from the titles' text.
bool EmptyTables(TDM& dm, const QStringList& checkedTitles);
