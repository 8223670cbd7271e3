// A staff import killed part-way: a child process importing a 10,000-person file into a populated
// database is killed with SIGKILL at chosen and at seeded random moments of its import. Each time the
// database is sound and holds exactly what it held before, or what a completed import leaves.

#include "DataImport.h"

#include "ImportFixture.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>

namespace {

using zkwtest::accountRecord;
using zkwtest::personRecord;

constexpr int kPersons = 10000;
constexpr int kSupplementaryEvery = 5;

QString basicAccount(int i) { return QString::number(887470000 + i) + QStringLiteral("205"); }
QString idNumber(int i) { return QStringLiteral("1101011980%1").arg(i, 8, 10, QChar(u'0')); }

// Persons from..to-1: their basic accounts, and a supplementary account for every fifth.
QStringList staffFile(int from, int to, const QString& dataTime)
{
    QStringList persons, basics, supps;
    for (int i = from; i < to; ++i) {
        persons << personRecord(basicAccount(i), idNumber(i), QStringLiteral("职工%1").arg(i));
        basics << accountRecord(basicAccount(i), QStringLiteral("职工%1").arg(i));
        if (i % kSupplementaryEvery == 0)
            supps << accountRecord(QStringLiteral("209") + basicAccount(i).left(8) + QString::number((i % 10 + 1) % 10),
                                   QStringLiteral("职工%1").arg(i), QStringLiteral("300.00"));
    }
    return persons + QStringList{"--"} + basics + QStringList{"--"} + supps + QStringList{dataTime};
}

class ImportKillTest : public zkwtest::ImportDb {
protected:
    // Digest of every row of every table (the staff tables, the roster and the time rows among them),
    // after the integrity check of the file.
    QByteArray snapshot(const QString& path)
    {
        zkw::db::Connection conn;
        conn.open(path, true);
        EXPECT_EQ(conn.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString& row : zkwtest::dataDump(conn))
            hash.addData(row.toUtf8() + '\n');
        return hash.result();
    }

    // Runs the child on a fresh copy of the populated database; whether it was killed, what it said and
    // the copy's path.
    QString runChild(long killAt, bool& killed, QString* said = nullptr)
    {
        static int run = 0;
        const QString folder = dir.file(QStringLiteral("run%1").arg(++run));
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QFile::copy(file(QStringLiteral("Zkw.mdb")), folder + QStringLiteral("/Zkw.mdb")));
        EXPECT_TRUE(QFile::copy(file(QStringLiteral("9203")), folder + QStringLiteral("/9203")));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(zkwtest::buildDir() + QStringLiteral("/tests/import_child"), {folder, QString::number(killAt)});
        EXPECT_TRUE(child.waitForFinished(120000));
        killed = child.exitStatus() == QProcess::CrashExit;
        const QString out = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        if (!killed) {
            EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        }
        if (said)
            *said = out;
        return folder + QStringLiteral("/Zkw.mdb");
    }
};

TEST_F(ImportKillTest, KilledImportLeavesBeforeOrAfter)
{
    // Populated: an earlier staff file and a roster with staff numbers, departments and simulated accounts.
    zkwtest::writeLines(file(QStringLiteral("9203")), staffFile(0, kPersons, QStringLiteral("DATATIME20260510")));
    QString error;
    ASSERT_TRUE(ImportDataFile(DataFileKind::ZGZH, file(QStringLiteral("9203")), {}, {}, error)) << error.toStdString();
    {
        zkw::db::Transaction tx(dm->Conn);
        dm->Conn.exec(QStringLiteral("update employee set empid = 'E' || rowid where rowid % 3 = 0"));
        dm->Conn.exec(QStringLiteral("insert into deptemp (deptid, empid) select '001', empid from employee where empid <> ''"));
        for (int i = kPersons; i < kPersons + 20; ++i)
            dm->Conn.exec(QStringLiteral("insert into tb_anolog (anolog_account, zhlx, name, id_card_num, empid) values (?, '10', ?, ?, ?)"),
                          {QStringLiteral("%1").arg(50000 + i), QStringLiteral("职工%1").arg(i), idNumber(i), QStringLiteral("S%1").arg(i)});
        dm->Conn.exec(QStringLiteral("insert into employee (empid, pri_account) select empid, anolog_account from tb_anolog"));
        tx.commit();
    }
    dm->Conn.close();

    // The new file: the first thousand have left, a thousand are new (twenty of them opened locally).
    const QStringList lines = staffFile(1000, kPersons + 1000, QStringLiteral("DATATIME20260610"));
    zkwtest::writeLines(file(QStringLiteral("9203")), lines);
    const int persons = kPersons;
    const int supps = kPersons / kSupplementaryEvery;
    const int rowEvents = persons + persons + supps;
    const int events = rowEvents + 5 + 1; // records, roster statements, commit

    const QByteArray before = snapshot(file(QStringLiteral("Zkw.mdb")));
    bool killed = true;
    QString said;
    const QByteArray after = snapshot(runChild(-1, killed, &said));
    ASSERT_FALSE(killed);
    // The moments below count on these progress events.
    ASSERT_EQ(said, QStringLiteral("imported %1").arg(events));
    ASSERT_NE(before, after);

    std::vector<std::pair<std::string, long>> moments = {
        {"first row", 0},
        {"mid section 1", persons / 2},
        {"mid section 3", persons + persons + supps / 2},
        {"roster sync", rowEvents + 2},
        {"before commit", events - 1},
    };
    QRandomGenerator random(20260610);
    for (int i = 0; i < 20; ++i) {
        const long at = long(random.bounded(events));
        moments.emplace_back("random " + std::to_string(at), at);
    }
    for (const auto& [name, at] : moments) {
        SCOPED_TRACE(name);
        const QString db = runChild(at, killed);
        EXPECT_TRUE(killed);
        const QByteArray left = snapshot(db);
        EXPECT_TRUE(left == before || left == after);
    }
}

} // namespace
