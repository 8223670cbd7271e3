// The staff business log ("更新" of the direct-connect log): 20,000 records merged into an empty log and
// into one already holding 100,000 records, against a bare prepared insert of the same rows into the same
// indexed table; and one account looked up among 100,000 staff through the account view, against a bare
// indexed select of the same row.

#include "DataImport.h"
#include "BenchDatabase.h"
#include "DataModule.h"
#include "OpeningRules.h"
#include "PairedRatio.h"
#include "Records.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The labels in kMeasures spell these sizes out as text, so a change here has to be made there
// too.
constexpr int kRecords = 20000;
constexpr int kEarlier = 100000;
constexpr int kStaff = 100000;
constexpr int kLookups = 1000;

// For i = 0 this gives 100000000205. Staff, log records and lookups all take their accounts from
// here, which is what makes them match.
QString accountOf(int i) { return QString::number(100000000 + i) + QStringLiteral("205"); }
// Gives 18 characters: i = 31 gives 440301197110000031. The two digits after 19 repeat every 30
// numbers, but the last eight are 10000000 + i, so no two staff share an ID.
QString idOf(int i) { return QStringLiteral("44030119%1%2").arg(70 + i % 30).arg(10000000 + i); }

// Joins the values into one fixed-width line. A missing value becomes a blank field, while a value
// longer than its width is kept whole and would shift all fields after it: laid({4, 2}, {"AB"})
// gives AB and four blanks. Widths count UTF-16 units, not bytes.
QString laid(std::initializer_list<int> widths, const QStringList& values)
{
    QString line;
    int i = 0;
    for (const int w : widths) {
        const QString v = values.value(i++);
        line += v + QString(qMax(0, w - int(v.size())), u' ');
    }
    return line;
}

// One record of the staff log file: trace, work date, centre code, account, name, ID, type, salary,
// ratio, deposit, receiving unit, its name, result, remark, stop deadline, stop reason, residence,
// sending unit.
QString logRecord(int i)
{
    // Eighteen widths stand against eighteen values, 1,077 characters a line. Only the trace,
    // account and ID change with i; bareInsert repeats the other values it needs as SQL constants,
    // so a change here must be carried over there.
    return laid({20, 20, 10, 20, 255, 20, 10, 20, 10, 20, 20, 300, 10, 300, 10, 10, 2, 20},
                {QStringLiteral("L%1").arg(i, 8, 10, QChar(u'0')), QStringLiteral("20260201"), QStringLiteral("12801"),
                 accountOf(i), QStringLiteral("赵强"), idOf(i), QStringLiteral("1"), QStringLiteral("7000.50"),
                 QStringLiteral("12"), QStringLiteral("1680"), QStringLiteral("604172954"),
                 QStringLiteral("住房公积金集中封存户"), QStringLiteral("0000"), QStringLiteral("已办结"), QStringLiteral("3"),
                 QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("887460931205")});
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    QString logFile;
    sqlite3* db = nullptr;
    // Starts at 0, so a first resetTo(0) takes the short path, which deletes every row with a
    // rowid above 0.
    int keep = 0; // log rows kept between runs

    Fixture()
    {
        dm = zkwbench::openTemplateDatabase(dir);
        zkw::db::Connection& conn = dm->Conn;
        db = conn.handle();
        QStringList lines;
        for (int i = 0; i < kRecords; ++i)
            lines << logRecord(i);
        // The closing EOF line is written once after the records, and like them it ends in CRLF.
        lines << QStringLiteral("EOF");
        logFile = dir.filePath(QStringLiteral("ZLLogs.txt"));
        QFile f(logFile);
        f.open(QIODevice::WriteOnly);
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        f.close();
        // The staff are created once and stay for the whole run; the resets between runs touch
        // only ZLOperSerial.
        generateStaff(conn);
    }
    ~Fixture() { DM = nullptr; }

    static void generateStaff(zkw::db::Connection& conn)
    {
        // One transaction holds four rows for each of the 100,000 staff; 400,000 separate commits
        // would dominate the setup.
        zkw::db::Transaction tx(conn);
        zkw::db::Prepared basic(conn, QStringLiteral("insert into tb01_private_basic (pri_account, id_card_num, name, salary, "
                                                     "sex, birth_month) values (?, ?, '赵强', 6000, '1', '198001')"));
        // Both account columns get the same value, so bareLookups can join through pri_account1.
        // The fixed '10' and '010' are the very values its where clause asks for, so each lookup
        // finds a row.
        zkw::db::Prepared priv(conn, QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, "
                                                    "month_pay, last_pay_month, open_date) "
                                                    "values ('10', ?, ?, '赵强', '010', 1440, '202403', '20150301')"));
        zkw::db::Prepared emp(conn, QStringLiteral("insert into employee (empid, pri_account) values (?, ?)"));
        zkw::db::Prepared link(conn, QStringLiteral("insert into deptemp (deptid, empid, orderid) values ('01', ?, ?)"));
        for (int i = 0; i < kStaff; ++i) {
            const QString account = accountOf(i);
            const QString empid = QStringLiteral("E%1").arg(i, 6, 10, QChar(u'0'));
            basic.exec({account, idOf(i)});
            priv.exec({account, account});
            emp.exec({empid, account});
            link.exec({empid, i + 1});
        }
        tx.commit();
    }
    // Empties the log and fills it with the given number of earlier records. resetTo counts on
    // these getting rowids 1 to rows, as SQLite numbers inserts into an emptied ordinary table.
    void clearLog(int rows)
    {
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial"));
        if (rows == 0)
            return;
        zkw::db::Transaction tx(dm->Conn);
        zkw::db::Prepared earlier(dm->Conn, QStringLiteral("insert into ZLOperSerial (operid, workdate, ywlx, pri_account, "
                                                           "id_card_num, result) values (?, '20250101', 'A05', ?, ?, '1')"));
        // The traces start with P and those in the log file with L, so no earlier record shares
        // its trace with one being merged. The modulo keeps accounts within the generated staff if
        // more rows than staff are asked for.
        for (int i = 0; i < rows; ++i)
            earlier.exec({QStringLiteral("P%1").arg(i, 8, 10, QChar(u'0')), accountOf(i % kStaff), idOf(i % kStaff)});
        tx.commit();
    }
    // Brings the log back to the given size before a run. The costly rebuild happens only when the
    // size changes; otherwise just the rows added since are removed. With keep at 100,000, a run's
    // 20,000 new rows have rowids 100001 to 120000 and the delete takes exactly those. This holds
    // as long as a run only adds rows and leaves the kept ones alone.
    void resetTo(int rows)
    {
        if (rows != keep) {
            clearLog(rows);
            keep = rows;
        } else {
            dm->Conn.exec(QStringLiteral("delete from ZLOperSerial where rowid > ?"), {keep});
        }
    }
};

using Measure = zkwbench::Measure<Fixture>;

// Reads the same file on every run, so the log must be reset in between; otherwise a second merge
// would meet the traces the first one wrote.
void merge(Fixture& f)
{
    QString error;
    if (!ImportDataFile(DataFileKind::ZLLogs, f.logFile, {}, {}, error))
        std::fprintf(stderr, "merge failed: %s\n", qPrintable(error));
}

// The same rows as the merge writes, bound and inserted in one transaction.
void bareInsert(Fixture& f)
{
    sqlite3_exec(f.db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // The constants are the values as stored, not as they stand in the file: type 1 becomes 'F05',
    // result 0000 becomes '1', and 7000.50 becomes the number 7000.5. The centre code and the
    // sending unit have no column here. If the import's conversion changes, this text must follow,
    // or the two sides no longer write the same rows.
    const char* sql = "insert into ZLOperSerial (operid, workdate, ywlx, pri_account, name, id_card_num, zhlx, salary, "
                      "proportion, month_pay, out_unit_code, out_unit_name, result, remark, TJDeadline, DXHTJReason, huji) "
                      "values (?, '20260201', 'F05', ?, '赵强', ?, '10', 7000.5, 12, 1680, '604172954', "
                      "'住房公积金集中封存户', '1', '已办结', '3', '1', '01')";
    sqlite3_prepare_v2(f.db, sql, -1, &st, nullptr);
    for (int i = 0; i < kRecords; ++i) {
        const QByteArray operid = QStringLiteral("L%1").arg(i, 8, 10, QChar(u'0')).toUtf8();
        const QByteArray account = accountOf(i).toUtf8();
        const QByteArray id = idOf(i).toUtf8();
        // The byte arrays live for one pass only, so SQLite is told to copy them.
        sqlite3_bind_text(st, 1, operid.constData(), int(operid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, account.constData(), int(account.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(f.db, "commit", nullptr, nullptr, nullptr);
}

void lookups(Fixture&)
{
    // The stride of 97 spreads the lookups over the table instead of reading neighbouring rows.
    // The largest value is 999 × 97 = 96,903, below kStaff, so all 1,000 accounts are different.
    // DoNotOptimize keeps the compiler from dropping a result nobody uses.
    for (int i = 0; i < kLookups; ++i)
        benchmark::DoNotOptimize(FindNormalBasicAccount(accountOf(i * 97 % kStaff)));
}

// The account's row and its basic record, each found by index, the statement prepared per lookup.
void bareLookups(Fixture& f)
{
    const char* sql = "select a.pri_account, a.name, b.id_card_num, b.salary, b.permanent_residence from tb02_private a "
                      "join tb01_private_basic b on b.pri_account = a.pri_account1 "
                      "where a.pri_account = ? and a.zhlx = '10' and a.hj_state = '010'";
    for (int i = 0; i < kLookups; ++i) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(f.db, sql, -1, &st, nullptr);
        const QByteArray account = accountOf(i * 97 % kStaff).toUtf8();
        sqlite3_bind_text(st, 1, account.constData(), int(account.size()), SQLITE_TRANSIENT);
        // Stepping goes on until no row is left, so the search is carried to its end. The bound 5
        // is the number of selected columns, and reading each as text makes SQLite produce the
        // values.
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 5; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        sqlite3_finalize(st);
    }
}

// Both merge pairs share the same two functions and differ only in the reset before them. Taken in
// this order, the log grows from empty to 100,000 once, and the later resets are short deletes.
// The lookup pair has no reset, since the staff tables it reads are not touched by the others.
const Measure kMeasures[] = {
    {"20,000 log records merged into an empty log / bare indexed insert", merge, bareInsert,
     [](Fixture& f) { f.resetTo(0); }},
    {"20,000 log records merged into a log of 100,000 / bare indexed insert", merge, bareInsert,
     [](Fixture& f) { f.resetTo(kEarlier); }},
    {"1,000 account lookups at 100,000 staff / bare indexed select", lookups, bareLookups},
};

} // namespace

int main(int argc, char** argv)
{
    // Prints the constants alone, without asking for the fixture, so this summary does not depend
    // on the database having been built.
    return zkwbench::runPairedBench(argc, argv, kMeasures, [] {
        std::printf("log records per merge: %d; staff: %d\n", kRecords, kStaff);
    });
}
