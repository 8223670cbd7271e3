#include "DbConnection.h"

#include "Interaction.h"
#include "Messages.h"
#include "Records.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QThread>
#include <QtEndian>

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

zkw::db::FileLock& DatabaseLock(const QString& databaseFile)
{
    static zkw::db::FileLock lock;
    lock.setPath(databaseFile + QStringLiteral(".lock"));
    return lock;
}

namespace {

QString nativeName(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// The system's reason in the user's words.
QString reasonOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("当前用户没有写入权限");
    case EROFS:
        return QStringLiteral("所在磁盘只读");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间已满");
    case EISDIR:
        return QStringLiteral("同名的是一个文件夹");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在");
    default:
        return QStringLiteral("系统错误 %1").arg(error);
    }
}

const QString kAskAdmin = QStringLiteral("请让当前用户可以读写它（或请系统管理员处理）后再启动本系统。");

QString folderFault(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    // A probe file like the ones the program makes beside the database: SQLite's journal, the copy of the
    // compaction.
    const QByteArray probe = QFile::encodeName(QFileInfo(file).absoluteFilePath() + QStringLiteral(".probe-XXXXXX"));
    QByteArray name = probe;
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        const int error = errno;
        return QStringLiteral("数据库所在的文件夹“%1”不能建立本系统的临时文件（%2）。").arg(nativeName(folder), reasonOf(error)) +
               kAskAdmin;
    }
    ::close(fd);
    ::unlink(name.constData());
    zkw::db::FileLock& lock = DatabaseLock(file);
    if (!lock.openFile())
        return QStringLiteral("数据库的锁文件“%1”不能打开（%2）。").arg(nativeName(lock.path()), reasonOf(lock.errorNumber())) +
               kAskAdmin;
    return {};
}

// Opens `conn` on the file; it is left open only when the file has no fault.
QString fileFault(const QString& file, zkw::db::Connection& conn)
{
    const QString shown = nativeName(file);
    const QString restore = QStringLiteral("请从备份恢复数据库（或重新安装本系统）后再启动。");
    if (!QFileInfo(file).isFile())
        return QStringLiteral("找不到数据库文件“%1”。").arg(shown) + restore;
    struct CloseOnFault {
        zkw::db::Connection& conn;
        bool keep = false;
        ~CloseOnFault()
        {
            if (!keep)
                conn.close();
        }
    } closeOnFault{conn};
    try {
        conn.open(file, true);
    } catch (const zkw::db::Error& e) {
        if ((e.code() & 0xff) == SQLITE_CANTOPEN || (e.code() & 0xff) == SQLITE_PERM)
            return QStringLiteral("数据库文件“%1”不能打开（当前用户没有读写权限）。").arg(shown) + kAskAdmin;
        return QStringLiteral("数据库文件“%1”已损坏或不是数据库文件。").arg(shown) + restore;
    }
    if (conn.isReadOnly())
        return QStringLiteral("数据库文件“%1”是只读的，本系统不能写入。").arg(shown) + kAskAdmin;
    try {
        if (!conn.tableExists(QStringLiteral("SysParam")))
            return QStringLiteral("数据库文件“%1”是空的或不是本系统的数据库。").arg(shown) + restore;
    } catch (const std::exception&) {
        return QStringLiteral("数据库文件“%1”已损坏或不是数据库文件。").arg(shown) + restore;
    }
    closeOnFault.keep = true;
    return {};
}

// Which file a path names: replacing the file (a compaction, a restore, here or in another copy) changes it.
// The kept connection holds the old file open, so its number cannot go to another file meanwhile.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
}

// The connection of the start's check and the file it was opened on, until the first OpenJetConnection
// takes it.
struct CheckedAhead {
    std::mutex mutex;
    std::unique_ptr<zkw::db::Connection> conn;
    std::optional<std::pair<dev_t, ino_t>> identity;

    // The connection, when it is open on `file` and the path still names the file it was opened on.
    std::unique_ptr<zkw::db::Connection> take(const QString& file)
    {
        const std::lock_guard lock(mutex);
        std::unique_ptr<zkw::db::Connection> kept = std::move(conn);
        if (!kept || !kept->isOpen() || kept->path() != file || !identity || fileIdentity(file) != identity)
            return nullptr;
        return kept;
    }
};

CheckedAhead& checkedAhead()
{
    static CheckedAhead kept;
    return kept;
}

QString checkFile(const QString& file, zkw::db::Connection& conn)
{
    const QString folder = folderFault(file);
    return folder.isEmpty() ? fileFault(file, conn) : folder;
}

} // namespace

QString DatabaseFault(const QString& file)
{
    zkw::db::Connection conn;
    return checkFile(file, conn);
}

QString CheckDatabaseAhead(const QString& file)
{
    auto conn = std::make_unique<zkw::db::Connection>();
    const QString fault = checkFile(file, *conn);
    if (fault.isEmpty()) {
        const std::lock_guard lock(checkedAhead().mutex);
        checkedAhead().conn = std::move(conn);
        checkedAhead().identity = fileIdentity(file);
    }
    return fault;
}

RunLockResult TakeRunLock(const QString& file)
{
    zkw::db::FileLock& lock = DatabaseLock(file);
    std::unique_ptr<zkw::ui::Progress> window;
    for (;;) {
        if (lock.tryLockShared())
            return RunLockResult::Held;
        if (!lock.fileOpen())
            return RunLockResult::Unavailable;
        if (!window)
            window = zkw::ui::interaction().beginProgress(
                SysInfo.AppName, QStringLiteral("本系统的另一个程序正在维护数据库（压缩或恢复），请稍候……\n"
                                                "点击“取消”可退出本程序。"),
                0);
        // Without a window to say so, no wait either.
        if (!window || window->wasCanceled())
            return RunLockResult::Cancelled;
        window->setValue(0); // lets the window paint and take the click
        QThread::msleep(100);
    }
}

bool OpenJetConnection(zkw::db::Connection& conn, const QString& file, const QString& /*user*/,
                       const QString& password)
{
    conn.close();
    const std::unique_ptr<zkw::db::Connection> checked = checkedAhead().take(file);
    QString fault;
    switch (TakeRunLock(file)) {
    case RunLockResult::Held:
        fault = folderFault(file);
        if (fault.isEmpty()) {
            conn.setPassword(password);
            // Checked at the start, on the file the path still names.
            if (checked) {
                conn.adopt(*checked);
                return true;
            }
            // The check's own connection is the one the program works on: the file is opened once.
            fault = fileFault(file, conn);
            if (fault.isEmpty())
                return true;
        }
        break;
    case RunLockResult::Cancelled:
        fault = QStringLiteral("已取消打开数据库。");
        break;
    case RunLockResult::Unavailable:
        fault = folderFault(file);
        if (fault.isEmpty()) {
            try {
                conn.setPassword(password);
                conn.open(file, true);
                return true;
            } catch (const std::exception& e) {
                conn.close();
                fault = QString::fromUtf8(e.what());
            }
        }
        break;
    }
    ShowError(fault);
    // Ends the program once control is back in the event loop.
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
}

namespace {

// True when the free pages are at least a quarter of the file. Both counts are fields of the database
// header, read as the file format defines them: the start needs no connection, and no reading of the
// schema, for this question. Throws when the file is no database.
bool compactionPays(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw zkw::db::Error(QStringLiteral("无法读取数据库文件：%1").arg(file));
    const QByteArray head = f.read(100);
    if (head.isEmpty())
        return false; // a file of no bytes is a database without pages
    if (head.size() < 100 || !head.startsWith(QByteArray("SQLite format 3\0", 16)))
        throw zkw::db::Error(QStringLiteral("不是数据库文件：%1").arg(file));
    const auto field = [&head](int at) { return qint64(qFromBigEndian<quint32>(head.constData() + at)); };
    const quint16 sizeField = qFromBigEndian<quint16>(head.constData() + 16);
    const qint64 pageSize = sizeField == 1 ? 65536 : sizeField;
    if (pageSize < 512)
        throw zkw::db::Error(QStringLiteral("不是数据库文件：%1").arg(file));
    // The page count in the header holds only when the version that wrote it also last changed the file.
    qint64 pages = field(28);
    if (pages == 0 || field(24) != field(92))
        pages = f.size() / pageSize;
    const qint64 free = field(36);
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
    auto sharedAgain = [&](CompactResult result) {
        switch (TakeRunLock(file)) {
        case RunLockResult::Held:
            return result;
        case RunLockResult::Cancelled:
            return CompactResult::Cancelled;
        case RunLockResult::Unavailable:
            break;
        }
        return CompactResult::Failed;
    };
    zkw::db::FileLock& lock = DatabaseLock(file);
    if (!lock.tryLockExclusive())
        return sharedAgain(CompactResult::InUse);
    return sharedAgain(compactAlone(file));
}

ShortDateResult SetSystemShortDate()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    return format == QLatin1String("yyyy-MM-dd") ? ShortDateResult::AlreadySet : ShortDateResult::SetForProgram;
}
