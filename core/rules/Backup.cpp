/*
 * Copies, replaces and empties the live database for the maintenance screens. New files are
 * written under a temporary name beside the target and renamed into place, so a failed copy does
 * not damage the file that was there. A restore runs in a fixed order: check the chosen file,
 * close the connection, lock, keep the present database, replace it and reopen. The Run routines
 * turn failures into messages, while BackupDatabaseTo throws.
 */
#include "Backup.h"

#include "DataModule.h"
#include "DbConnection.h"
#include "Messages.h"
#include "Records.h"
#include "Schema.h"
#include "SqlHelpers.h"

#include "Database.h"
#include "Interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>
#include <sys/stat.h>

using zkw::db::Connection;
using zkw::db::Error;

namespace {

// Moves from over to in one step: the old file stays whole until the new one takes its place.
bool replaceFile(const QString& from, const QString& to)
{
    // A rename works only within one file system, which is why callers put their temporary file in
    // the target's own directory.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

QString DefaultBackupName(const QDate& day)
{
    return SysInfo.AppName + QStringLiteral("备份") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".qodb");
}

QString KeptCopyName(const QString& databaseFile, const QDateTime& now)
{
    const QFileInfo fi(databaseFile);
    // completeBaseName() drops only the last suffix, so a.b.qodb becomes a.b_恢复前, fourteen digits
    // of time and .qodb. The time keeps copies from different seconds apart.
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_恢复前") +
                             now.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".qodb"));
}

void BackupDatabaseTo(Connection& conn, const QString& file)
{
    if (!conn.isOpen())
        throw Error(QStringLiteral("数据库未连接"));
    const QString tmp = file + QStringLiteral(".part");
    // A leftover from an interrupted run would otherwise be opened as the destination.
    QFile::remove(tmp);
    {
        // The block ends before the rename so that the destination connection is closed and the
        // file complete by then.
        Connection dest;
        dest.open(tmp);
        sqlite3_backup* b = sqlite3_backup_init(dest.handle(), "main", conn.handle(), "main");
        if (!b)
            throw Error(QString::fromUtf8(sqlite3_errmsg(dest.handle())));
        // -1 copies all pages in a single step, so anything other than SQLITE_DONE, a busy
        // database included, counts as failure.
        const int rc = sqlite3_backup_step(b, -1);
        // The backup object has to be released whatever the step returned, and before its
        // destination connection closes; rc still holds the result.
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) {
            dest.close();
            QFile::remove(tmp);
            throw Error(QString::fromUtf8(sqlite3_errstr(rc)), rc);
        }
    }
    if (!replaceFile(tmp, file)) {
        QFile::remove(tmp);
        throw Error(QStringLiteral("无法写入%1").arg(file));
    }
}

QString CheckRestoreFile(const QString& file)
{
    const QFileInfo fi(file);
    // SQLite opens a zero-length file as a valid empty database, so it is turned away here with a
    // fitting reason.
    if (!fi.isFile() || fi.size() == 0)
        return QStringLiteral("文件为空或不存在");
    try {
        Connection c;
        c.open(file, true, true); // a check changes nothing of the chosen file
        // quick_check answers with the single row "ok" for a sound file and with descriptions of
        // the damage otherwise.
        if (c.scalar(QStringLiteral("pragma quick_check")).toString() != QLatin1String("ok"))
            return QStringLiteral("文件已损坏");
        for (const QString& t : TemplateTableNames())
            if (!c.tableExists(t))
                return QStringLiteral("缺少数据表%1").arg(t);
    } catch (const std::exception&) {
        return QStringLiteral("不是数据库文件或文件已损坏");
    }
    return {};
}

namespace {

QString databaseFile() { return SysInfo.AppPath + SysInfo.Mdb; }

// The same file under another name: a link to it, or the same inode.
bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // The canonical path of a file that does not exist is empty, so the check keeps two missing
    // files from counting as the same one.
    if (!ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath())
        return true;
    struct stat sa {}, sb {};
    // Hard links have different canonical paths but share device and inode. A backup name not yet
    // in use fails stat, and so counts as a different file.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Reopens the connection on the database file and brings it up to date.
void reopen(TDM& dm)
{
    dm.Conn.close();
    dm.Conn.open(databaseFile(), true);
    ResetOperIds();
    dm.ConnDB();
}

// After a refused or failed restore: the database in place opened again if it can be.
void reopenQuietly(TDM& dm)
{
    // The error is dropped because each caller goes on to show its own message about the restore.
    try {
        reopen(dm);
    } catch (const std::exception&) {
    }
}

bool copyOver(const QString& from, const QString& to)
{
    const QString tmp = to + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so an old temporary file would make the copy fail.
    QFile::remove(tmp);
    if (!QFile::copy(from, tmp))
        return false;
    // QFile::copy carries over the source's permissions; a write-protected backup would otherwise
    // become a database that cannot be written.
    QFile::setPermissions(tmp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!replaceFile(tmp, to)) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

} // namespace

void RunBackup(TDM& dm)
{
    zkw::ui::FileDialogRequest req;
    req.kind = zkw::ui::FileDialogKind::Save;
    req.confirmOverwrite = false; // a backup replaces a file of the same name without asking
    req.fileName = DefaultBackupName(QDate::currentDate());
    req.filter = QStringLiteral("*.qodb");
    const QStringList chosen = zkw::ui::interaction().fileDialog(req);
    if (chosen.isEmpty())
        return;
    const QString file = chosen.first().trimmed();
    if (file.isEmpty()) {
        ShowError(QStringLiteral("没有输入备份文件名！"));
        return;
    }
    // This must come before the backup starts, as the finished copy would be renamed over the file
    // the connection has open.
    if (sameFile(file, databaseFile())) {
        ShowError(QStringLiteral("不能备份到正在使用的数据库文件本身，请另选备份文件名！"));
        return;
    }
    try {
        BackupDatabaseTo(dm.Conn, file);
    } catch (const std::exception&) {
        ShowError(QStringLiteral("数据备份失败！"));
        return;
    }
    ShowInfo(QStringLiteral("备份完成！"));
}

// Up to the lock, each refusal leaves the connection as it was. From the close onwards, each way
// out tries to reopen a database, and wherever the exclusive lock was taken it goes back to shared
// before that.
bool RunRestore(TDM& dm)
{
    zkw::ui::FileDialogRequest req;
    req.kind = zkw::ui::FileDialogKind::Open;
    req.filter = QStringLiteral("*.qodb");
    const QStringList chosen = zkw::ui::interaction().fileDialog(req);
    if (chosen.isEmpty()) {
        ShowError(QStringLiteral("没有输入要恢复的文件名！"));
        return false;
    }
    const QString file = chosen.first().trimmed();
    if (file.isEmpty()) {
        ShowError(QStringLiteral("文件异常，文件名为空！"));
        return false;
    }
    // Nothing is touched unless the file is a database of this system.
    const QString why = CheckRestoreFile(file);
    if (!why.isEmpty()) {
        ShowError(QStringLiteral("所选文件不是本系统的备份文件，不能恢复！（%1）").arg(why));
        return false;
    }
    const QString db = databaseFile();
    const QString kept = KeptCopyName(db, QDateTime::currentDateTime());
    // The file is replaced only while no other running copy has it open.
    zkw::db::FileLock& lock = DatabaseLock(db);
    // Our own connection is closed first so that no handle stays on the file being replaced.
    dm.Conn.close();
    if (!lock.tryLockExclusive()) {
        reopenQuietly(dm);
        ShowError(QStringLiteral("本系统的另一个程序正在使用数据库，不能恢复！请先退出其他程序后再恢复。"));
        return false;
    }
    // The present database is kept before anything is written over it; if that fails, the database
    // is still untouched and is just reopened.
    if (!copyOver(db, kept)) {
        lock.lockShared();
        reopenQuietly(dm);
        ShowError(QStringLiteral("数据恢复失败！"));
        return false;
    }
    // The result is only remembered here. After a failed copy the former database is still in
    // place, so reopening is right in both cases.
    const bool copied = copyOver(file, db);
    lock.lockShared();
    try {
        reopen(dm);
    } catch (const std::exception&) {
        // The restored file could not be brought up to date: the database before the restore returns.
        dm.Conn.close();
        // Only a file that was really replaced needs putting back, and that again requires that no
        // other running copy has the database open.
        if (copied && lock.tryLockExclusive()) {
            copyOver(kept, db);
            lock.lockShared();
        }
        reopenQuietly(dm);
        ShowError(QStringLiteral("数据恢复失败！"));
        return false;
    }
    // Reached with the former database open again, so this reports a restore that changed nothing.
    if (!copied) {
        ShowInfo(QStringLiteral("恢复失败！"));
        return false;
    }
    ShowInfo(QStringLiteral("恢复完成！"));
    return true;
}

namespace {

struct EmptiableTable {
    QString title;
    QString table; // as the schema spells it
};

// The join with sqlite_master takes the table's real spelling, ignoring case and blanks in tabcn,
// and drops entries whose table does not exist. Screen titles and deletion both draw on this list,
// so a table left out here can be neither shown nor emptied.
QList<EmptiableTable> emptiableTables(Connection& conn)
{
    zkw::db::Query q(&conn);
    q.open(QStringLiteral("select t.tabname_cn, m.name from tabcn t join sqlite_master m on m.type = 'table' and "
                          "m.name = trim(t.tabname) collate nocase where lower(trim(t.tabname)) not in "
                          "('codetab', 'operserial') order by t.rowid"));
    QList<EmptiableTable> out;
    for (q.first(); !q.eof(); q.next())
        out.append({q.field(0).asString().trimmed(), q.field(1).asString()});
    return out;
}

} // namespace

QStringList EmptiableTableTitles(Connection& conn)
{
    QStringList titles;
    for (const EmptiableTable& t : emptiableTables(conn))
        titles << t.title;
    return titles;
}

// Returns true only after the commit; no choice, a cancelled question and a failure all return
// false.
bool EmptyTables(TDM& dm, const QStringList& checkedTitles)
{
    if (checkedTitles.isEmpty()) {
        ShowError(QStringLiteral("请选择所要删除的表!"));
        return false;
    }
    if (AskOkCancel(QStringLiteral("是否删除选中表的记录?如果删除最好先备份数据!")) != IDOK)
        return false;
    QStringList emptied;
    try {
        // The list is read again now, so a title shown earlier is matched against the tables
        // present at this moment.
        const QList<EmptiableTable> tables = emptiableTables(dm.Conn);
        zkw::db::Transaction tx(dm.Conn);
        for (const QString& title : checkedTitles) {
            auto it = std::find_if(tables.begin(), tables.end(), [&](const EmptiableTable& t) { return t.title == title; });
            // An unknown title gives up the whole run: the exception leaves before the commit, so
            // tables handled earlier in the loop keep their rows too.
            if (it == tables.end())
                throw Error(QStringLiteral("no table titled %1").arg(title));
            // A table name cannot be a bound parameter, so it is quoted into the statement, using
            // the schema's spelling and not the title.
            ExecSql(dm.aqDo, QStringLiteral("delete from ") + QuoteIdent(it->table));
            emptied << it->table;
        }
        tx.commit();
    } catch (const std::exception&) {
        ShowError(QStringLiteral("删除失败!"));
        return false;
    }
    // Logged after the commit, so a failed run leaves no record of deletions. Two tables A and B
    // are passed as "A;B".
    LogTablesDeleted(emptied.join(u';'));
    ShowInfo(QStringLiteral("删除成功!"));
    return true;
}
