// The start on a database the program cannot use: each case with real files, judged by another process
// (as an unprivileged user when the tests run as root, for whom no file is read-only); the file stays as
// it was. And the wait for a copy that holds the run lock alone.

#include "DbConnection.h"
#include "RulesFixture.h"
#include "ScriptedUi.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets up a small database in a temporary folder, spoils it in one way per case, and lets a helper
// process attempt the start while the test compares the file before and after. freshFolder
// rebuilds folder and database, so no case inherits the damage or permissions of the one before.
// Whatever the helper must be able to use is handed to the other user through own, because file
// modes do not stop root. The lock tests reuse the same folder but take the lock in the test
// process itself, against a helper that already holds it.
class StartCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (zkwtest::OtherUserId() >= 0)
            ::chmod(QFile::encodeName(dir.path()).constData(), 0711); // the other user passes through
    }
    QString folder() const { return dir.file(QStringLiteral("app")); }
    QString db() const { return folder() + QStringLiteral("/Zkw.mdb"); }
    // Does nothing when there is no other user to hand the path to (a negative id). The ASSERT
    // leaves only this function: a failed chown marks the test as failed, but the caller runs on.
    static void own(const QString& path)
    {
        const int id = zkwtest::OtherUserId();
        if (id >= 0) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), id, id), 0);
        }
    }
    // Makes the folder writable before emptying it, because the read-only folder case leaves it at
    // 0555 and nothing can be deleted from it then. On the first call the folder does not exist
    // yet and the chmod simply has no effect.
    void freshFolder()
    {
        ::chmod(QFile::encodeName(folder()).constData(), 0755);
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder()));
        own(folder());
        zkw::db::Connection c;
        c.open(db());
        c.exec(QStringLiteral("create table SysParam (ParamID text, ParamName text, ValueChar text)"));
        c.exec(QStringLiteral("insert into SysParam values ('DATATIME', 'x', '20240615')"));
        // Closed before the file changes owner, so nothing is still being written under the
        // running user.
        c.close();
        own(db());
    }
    // A file that cannot be opened gives the word "missing" instead of a digest. The missing-file
    // case thus compares "missing" with "missing", and would fail if the start had created a
    // database there.
    QByteArray sha() const
    {
        QFile f(db());
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray("missing");
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    zkwtest::TempDir dir;
};

TEST_F(StartCheck, RefusesWhatItCannotUseAndTouchesNothing)
{
    auto chmodOf = [](const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); };
    // Each expected text is a fragment of the refusal. namesFolder picks the path the refusal must
    // contain: the folder where the folder is at fault, otherwise the database file. The lock case
    // puts a directory at the lock file's path, which cannot be opened for writing as a file.
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* expected; // empty: the start goes on
        bool namesFolder;
    } cases[] = {
        {"sound database", [] {}, "", false},
        {"read-only file", [&] { chmodOf(db(), 0444); }, "是只读的", false},
        {"read-only folder", [&] { chmodOf(folder(), 0555); }, "不能建立本系统的临时文件", true},
        {"lock file that cannot be opened", [&] { QDir().mkdir(db() + ".lock"); }, "锁文件", false},
        {"file of no bytes", [&] { write(db(), {}); }, "是空的或不是本系统的数据库", false},
        {"not a database", [&] { write(db(), QByteArray(4096, 'x')); }, "已损坏或不是数据库文件", false},
        {"other database", [&] { QFile::remove(db()); zkw::db::Connection c; c.open(db()); c.exec("create table t (a)"); c.close(); own(db()); },
         "是空的或不是本系统的数据库", false},
        {"missing file", [&] { QFile::remove(db()); }, "找不到数据库文件", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        c.arrange();
        // Taken after arrange, so the comparison is with the spoiled file and not with the sound
        // one.
        const QByteArray before = sha();
        QString fault;
        {
            // The inner block ends the helper before the file is hashed again. In this mode
            // compaction() carries the text of the refusal, empty when the start goes on.
            zkwtest::DbHolder start(folder(), QStringLiteral("check"), true);
            fault = start.compaction();
        }
        if (*c.expected) {
            EXPECT_TRUE(fault.contains(QString::fromUtf8(c.expected))) << fault.toStdString();
            // It names what is wrong and says what to do.
            EXPECT_TRUE(fault.contains(QDir::toNativeSeparators(c.namesFolder ? folder() : db()))) << fault.toStdString();
            EXPECT_TRUE(fault.contains(QStringLiteral("后再启动"))) << fault.toStdString();
        } else {
            EXPECT_EQ(fault, QString());
        }
        EXPECT_EQ(sha(), before);
        const QStringList left = QDir(folder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        // Only names containing "probe" count as leftovers; other files beside the database are
        // not judged here.
        EXPECT_TRUE(left.filter(QStringLiteral("probe")).isEmpty()) << left.join(u' ').toStdString();
        chmodOf(folder(), 0755);
    }
}

// A read-only file whose free pages would pay for a compaction stays the file it was: same bytes, mode
// and owner (the copy would have been the running user's and writable).
TEST_F(StartCheck, CompactionLeavesAFileItCouldNotWriteInPlace)
{
    freshFolder();
    {
        zkw::db::Connection c;
        c.open(db(), true);
        c.exec(QStringLiteral("create table filler (b blob)"));
        // Counts n from 1 to 400 and stores 3000 random bytes for each, about 1.2 MB. The delete
        // that follows leaves those pages free inside the file, which is what makes a compaction
        // worthwhile.
        c.exec(QStringLiteral("insert into filler with recursive n(i) as (select 1 union all select i + 1 from n "
                              "where i < 400) select randomblob(3000) from n"));
        c.exec(QStringLiteral("delete from filler"));
    }
    ::chmod(QFile::encodeName(db()).constData(), 0444);
    // Read after the chmod, so the mode to be kept is the read-only one.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(db()).constData(), &before), 0);
    const QByteArray bytes = sha();
    {
        zkwtest::DbHolder start(folder(), {}, true);
        EXPECT_EQ(start.compaction(), QStringLiteral("failed"));
    }
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(db()).constData(), &after), 0);
    EXPECT_EQ(sha(), bytes);
    // Equal bytes alone would not show that the file was left in place: a copy renamed over it
    // would have another inode.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
}

// Adds nothing to the fixture; it only gives the lock test a suite name of its own.
class RunLockWait : public StartCheck {};

TEST_F(RunLockWait, ACopyHoldingTheLockAloneGivesAWindowThatCanBeCancelled)
{
    freshFolder();
    zkwtest::DbHolder other(folder(), QStringLiteral("alone"));
    // Nothing below means anything unless the helper really has the lock, hence ASSERT.
    ASSERT_EQ(other.compaction(), QStringLiteral("yes"));
    {
        zkwtest::ScriptedUi ui;
        ui.setCancelProgress(true);
        EXPECT_EQ(TakeRunLock(db()), RunLockResult::Cancelled);
        EXPECT_EQ(CompactDatabase(db(), QString()), CompactResult::Cancelled);
        // One progress window for each of the two cancelled calls; the size must hold before the
        // first text is read.
        ASSERT_EQ(ui.progressTexts().size(), 2);
        EXPECT_TRUE(ui.progressTexts()[0].contains(QStringLiteral("另一个程序正在维护数据库"))) << ui.progressTexts()[0].toStdString();
    }
    // A cancelled wait must leave this process without any hold on the lock.
    EXPECT_EQ(DatabaseLock(db()).mode(), zkw::db::FileLock::Mode::None);
    // Once the other copy lets go, the wait ends by itself.
    ASSERT_EQ(other.say(QStringLiteral("let-go 1000")), QStringLiteral("ok"));
    zkwtest::ScriptedUi ui;
    EXPECT_EQ(TakeRunLock(db()), RunLockResult::Held);
    // The single progress text shows that the lock was still taken when the call began, so it was
    // gained by waiting.
    EXPECT_EQ(ui.progressTexts().size(), 1);
    EXPECT_EQ(DatabaseLock(db()).mode(), zkw::db::FileLock::Mode::Shared);
    // The lock outlasts the call that took it, so the test gives it back itself.
    DatabaseLock(db()).unlock();
}

} // namespace
