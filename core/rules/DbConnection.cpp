#include "DbConnection.h"

#include "Messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>

zkw::db::FileLock& DatabaseLock(const QString& databaseFile)
{
    static zkw::db::FileLock lock;
    lock.setPath(databaseFile + QStringLiteral(".lock"));
    return lock;
}

bool OpenJetConnection(zkw::db::Connection& conn, const QString& file, const QString& /*user*/,
                       const QString& password)
{
    try {
        conn.close();
        // A folder where no lock file can be made holds no database this program could write either.
        DatabaseLock(file).lockShared();
        conn.setPassword(password);
        conn.open(file, true);
        return true;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        // Ends the program once control is back in the event loop.
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }
}

namespace {

// True when the free pages are at least a quarter of the file.
bool compactionPays(const QString& file)
{
    zkw::db::Connection conn;
    conn.open(file, true);
    const qint64 free = conn.scalar(QStringLiteral("pragma freelist_count")).toLongLong();
    const qint64 pages = conn.scalar(QStringLiteral("pragma page_count")).toLongLong();
    return free > 0 && free * 4 >= pages;
}

CompactResult compactAlone(const QString& file)
{
    if (!QFileInfo::exists(file))
        return CompactResult::Failed;
    try {
        if (!compactionPays(file))
            return CompactResult::NotNeeded;
    } catch (const std::exception&) {
        return CompactResult::Failed;
    }
    return zkw::db::compactDatabase(file) ? CompactResult::Compacted : CompactResult::Failed;
}

} // namespace

CompactResult CompactDatabase(const QString& file, const QString& /*password*/)
{
    zkw::db::FileLock& lock = DatabaseLock(file);
    if (!lock.tryLockExclusive())
        return lock.lockShared() ? CompactResult::InUse : CompactResult::Failed;
    const CompactResult result = compactAlone(file);
    lock.lockShared();
    return result;
}

ShortDateResult SetSystemShortDate()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    return format == QLatin1String("yyyy-MM-dd") ? ShortDateResult::AlreadySet : ShortDateResult::SetForProgram;
}
