// One database per running copy: start-up compaction only when it pays and only when no other copy runs
// on the database; the other copies are real processes.

#include "DbConnection.h"
#include "RulesFixture.h"

#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class RunLock : public ::testing::Test {
protected:
    zkwtest::TempDir dir;
    QString file() const { return dir.file(QStringLiteral("Zkw.mdb")); }

    // A database of `rows` rows of about a page each, `freed` of them deleted again.
    void makeDatabase(int rows, int freed)
    {
        zkw::db::Connection c;
        c.open(file());
        c.exec(QStringLiteral("pragma synchronous = off"));
        c.exec(QStringLiteral("create table t (a)"));
        c.exec(QStringLiteral("insert into t with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                              "select randomblob(3000) from n"),
               {rows});
        c.exec(QStringLiteral("delete from t where rowid <= ?"), {freed});
    }
    double freeShare()
    {
        zkw::db::Connection c;
        c.open(file(), true);
        return c.scalar(QStringLiteral("pragma freelist_count")).toDouble() /
               c.scalar(QStringLiteral("pragma page_count")).toDouble();
    }
    ino_t inode() const
    {
        struct stat st {};
        ::stat(QFile::encodeName(file()).constData(), &st);
        return st.st_ino;
    }
};

TEST_F(RunLock, CompactsOnlyWhenAQuarterOfTheFileIsFree)
{
    struct Case {
        const char* name;
        int rows, freed;
        CompactResult result;
    };
    const Case cases[] = {
        {"no free page", 400, 0, CompactResult::NotNeeded},
        {"a fifth free", 400, 80, CompactResult::NotNeeded},
        {"a third free", 400, 140, CompactResult::Compacted},
        {"all but one row free", 400, 399, CompactResult::Compacted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file());
        makeDatabase(c.rows, c.freed);
        const double share = freeShare();
        EXPECT_EQ(share >= 0.25, c.result == CompactResult::Compacted) << share;
        const ino_t before = inode();
        EXPECT_EQ(CompactDatabase(file(), QString()), c.result);
        EXPECT_EQ(inode() == before, c.result != CompactResult::Compacted);
        if (c.result == CompactResult::Compacted) {
            EXPECT_EQ(freeShare(), 0.0);
        }
        EXPECT_EQ(DatabaseLock(file()).mode(), zkw::db::FileLock::Mode::Shared);
    }
    EXPECT_EQ(CompactDatabase(dir.file(QStringLiteral("missing.mdb")), QString()), CompactResult::Failed);
    // A file of no bytes is a database without pages; bytes that are no database are left as they are.
    for (const auto& [bytes, result] : {std::pair{QByteArray(), CompactResult::NotNeeded},
                                        std::pair{QByteArray(4096, 'x'), CompactResult::Failed},
                                        std::pair{QByteArray("SQLite format 3"), CompactResult::Failed}}) {
        SCOPED_TRACE(bytes.left(16).toStdString());
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        EXPECT_EQ(CompactDatabase(file(), QString()), result);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
}

// The start checks the file on a thread and hands its connection to the first opening; a compaction in
// between replaces the file, and what is written then must land in the new one.
TEST_F(RunLock, TheStartsCheckedConnectionWritesToTheFileInUse)
{
    struct Case {
        const char* name;
        int freed;
        CompactResult compaction;
        bool byAnotherCopy; // the file replaced as another copy's compaction replaces it
    };
    const Case cases[] = {
        {"nothing to compact", 0, CompactResult::NotNeeded, false},
        {"compacted between the check and the opening", 140, CompactResult::Compacted, false},
        {"compacted by another copy between the check and the opening", 140, CompactResult::NotNeeded, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file());
        makeDatabase(400, c.freed);
        {
            zkw::db::Connection sys;
            sys.open(file());
            sys.exec(QStringLiteral("create table SysParam (a)"));
        }
        EXPECT_EQ(CheckDatabaseAhead(file()), QString());
        if (c.byAnotherCopy) {
            const ino_t before = inode();
            ASSERT_TRUE(zkw::db::compactDatabase(file()));
            ASSERT_NE(inode(), before);
        }
        EXPECT_EQ(CompactDatabase(file(), QString()), c.compaction);
        zkw::db::Connection conn;
        ASSERT_TRUE(OpenJetConnection(conn, file(), QString(), QString()));
        EXPECT_EQ(conn.path(), file());
        conn.exec(QStringLiteral("insert into t values ('after the start')"));
        zkw::db::Connection fresh;
        fresh.open(file(), true);
        EXPECT_EQ(fresh.scalar(QStringLiteral("select count(*) from t where a = 'after the start'")).toInt(), 1);
    }
    // A check of another file is not taken for this one.
    const QString other = dir.file(QStringLiteral("Other.mdb"));
    QFile::copy(file(), other);
    EXPECT_EQ(CheckDatabaseAhead(other), QString());
    zkw::db::Connection conn;
    ASSERT_TRUE(OpenJetConnection(conn, file(), QString(), QString()));
    EXPECT_EQ(conn.path(), file());
}

TEST_F(RunLock, ASecondCopySkipsCompactionAndTheFirstStillWrites)
{
    makeDatabase(10, 0);
    zkwtest::DbHolder first(dir.path());
    EXPECT_EQ(first.compaction(), QStringLiteral("not-needed"));
    ASSERT_EQ(first.say(QStringLiteral("bloat")), QStringLiteral("ok"));
    ASSERT_GE(freeShare(), 0.25); // a copy alone would compact it now
    const ino_t before = inode();
    {
        zkwtest::DbHolder second(dir.path());
        EXPECT_EQ(second.compaction(), QStringLiteral("in-use"));
        EXPECT_EQ(second.say(QStringLiteral("write")), QStringLiteral("ok"));
        EXPECT_EQ(first.say(QStringLiteral("write")), QStringLiteral("ok"));
    }
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(first.say(QStringLiteral("write")), QStringLiteral("ok"));
    EXPECT_EQ(first.say(QStringLiteral("quit")), QStringLiteral("ok"));

    // Alone again, the next copy compacts, and writes to the new file.
    zkwtest::DbHolder third(dir.path());
    EXPECT_EQ(third.compaction(), QStringLiteral("compacted"));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(third.say(QStringLiteral("write")), QStringLiteral("ok"));
    zkw::db::Connection c;
    c.open(file(), true);
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from t where a like 'holder %'")).toInt(), 4);
}

} // namespace
