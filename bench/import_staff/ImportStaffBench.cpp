// The staff-account import at full size: a bzip2 staff file of 100,000 persons (20,000 of them with a
// supplementary account) into a database already holding an earlier file and a roster. Measured in the
// same run: unpacking against `bzip2 -d` of the same file; the import (unpacked file to commit, roster
// synchronisation included) against a bare SQLite insert of the same rows (the two staff tables emptied
// and filled in one transaction with prepared statements, values bound as ready UTF-8 and integers); the
// peak resident memory of a process that does one import and nothing else.
//   import_staff_bench [benchmark options]

#include "DataFiles.h"
#include "DataImport.h"
#include "DataModule.h"
#include "Database.h"
#include "FileUtils.h"
#include "Records.h"
#include "Schema.h"
#include "Upgrades.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

// Times the staff import and the unpacking of its file, each beside a plain equivalent, and
// measures the memory of a single import. A Fixture built once holds an already populated
// database, the staff file plain and packed, and the same rows made ready for direct SQLite
// inserts. Each database run works on a fresh copy of that database, so runs do not build on each
// other. The program also starts itself with --import-once, so that peak memory is read in a
// process that has done nothing but one import. The import works through the globals DM and
// SysInfo, so only one OpenDatabase may exist at a time.
constexpr int kPersons = 100000;
constexpr int kSupplementaryEvery = 5; // 20,000 supplementary accounts

// The width counts UTF-16 units, not bytes, so 张三 padded to 20 gets 18 spaces. A value longer than
// the width is left whole and would shift the fields after it.
QString pad(const QString& v, int w) { return v + QString(qMax(0, w - int(v.size())), u' '); }

// Not "%1205": arg() would read that as placeholder %12 and drop the "2".
QString basicAccount(int i) { return QString::number(800000000 + i) + QStringLiteral("205"); }

// Persons from..from+kPersons-1, laid out by the staff file's format.
QByteArray staffFile(int from)
{
    // Lengths from two to ten characters, so the UTF-8 length of a padded line varies from person
    // to person.
    const QString names[] = {QStringLiteral("张三"), QStringLiteral("欧阳司马诸葛上官东方"), QStringLiteral("李四丰"),
                             QStringLiteral("王五")};
    QStringList persons, basics, supps;
    // Basic and supplementary accounts share this layout of 147 characters and differ in account,
    // name and pay. Fields are found by position, so order and widths must match the staff format
    // exactly.
    const auto account = [&](const QString& acct, const QString& name, const QString& pay) {
        return pad(acct, 12) + pad(name, 20) + pad(QStringLiteral("887460931205"), 12) + pad(pay, 13) +
               pad(QStringLiteral("12000.50"), 13) + pad(QString(), 13) + pad(QStringLiteral("202605"), 6) +
               pad(QStringLiteral("0"), 13) + pad(QStringLiteral("0"), 13) + pad(QStringLiteral("0"), 2) +
               pad(QStringLiteral("010"), 4) + pad(QStringLiteral("20150301"), 8) + pad(QString(), 4) +
               pad(QString(), 8) + pad(QStringLiteral("01"), 2) + pad(QStringLiteral("12"), 2) + pad(QStringLiteral("12"), 2);
    };
    for (int i = from; i < from + kPersons; ++i) {
        const QString name = names[i % 4];
        // The card number is 10 fixed digits and i in 8 digits: person 5 has 110101198000000005.
        // The roster script in Fixture builds card numbers by the same rule.
        persons << pad(basicAccount(i), 12) + pad(QStringLiteral("1101011980%1").arg(i, 8, 10, QChar(u'0')), 18) +
                       pad(QStringLiteral("198001"), 6) + pad(name, 20) + pad(QStringLiteral("110"), 3) +
                       pad(QStringLiteral("6500.00"), 10) + pad(QStringLiteral("0"), 1) +
                       pad(QStringLiteral("887460931205"), 12) + pad(QStringLiteral("01"), 2);
        basics << account(basicAccount(i), name, QStringLiteral("1560.00"));
        // Person 5, with basic account 800000005205, gets 209, then 80000000, then 6:
        // 209800000006. Cutting to 8 digits drops the last digit of the running number, and the
        // final digit, 1 or 6 here, keeps the two accounts within each ten apart.
        if (i % kSupplementaryEvery == 0)
            supps << account(QStringLiteral("209") + basicAccount(i).left(8) + QString::number((i % 10 + 1) % 10), name,
                             QStringLiteral("300.00"));
    }
    // Three sections in fixed order, persons, basic and supplementary accounts, parted by lines of
    // two dashes and closed by the date line.
    const QStringList lines = persons + QStringList{"--"} + basics + QStringList{"--"} + supps +
                              QStringList{QStringLiteral("DATATIME20260610")};
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The data module on a database, as the program has it when an import starts.
struct OpenDatabase {
    // The import call is given no database, so the global DM set here decides which one it works
    // on. AppPath becomes the folder of the database, with a closing slash.
    explicit OpenDatabase(const QString& db)
    {
        SysInfo.AppPath = QFileInfo(db).absolutePath() + u'/';
        dm = std::make_unique<TDM>();
        DM = dm.get();
        dm->Conn.open(db, true);
    }
    // Runs before the member dm is destroyed, so DM never points to a module that is gone.
    ~OpenDatabase() { DM = nullptr; }
    std::unique_ptr<TDM> dm;
};

// The reason for a failure goes to stderr, not stdout, because the parent process reads the
// child's stdout as a number.
bool import(const QString& file, const ImportProgress& progress = {})
{
    QString error;
    const bool ok = ImportDataFile(DataFileKind::ZGZH, file, {}, progress, error);
    if (!ok)
        std::fprintf(stderr, "import failed: %s\n", qPrintable(error));
    return ok;
}

bool importOnce(const QString& db, const QString& file)
{
    // Closed again on return, so the caller can open or copy the file straight afterwards.
    OpenDatabase open(db);
    return import(file);
}

// The peak resident memory of this process (of its image since it was started).
long peakRssKb()
{
    // The figure is in kB and -1 means it could not be read. The 6 below is the length of the key
    // with its colon.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A row as the bare insert binds it.
using Value = std::variant<std::string, qint64, double>;
// One insert statement for a table and the values for it; each row lists its values in the order
// of the columns named in sql.
struct BareRows {
    std::string sql;
    std::vector<std::vector<Value>> rows;
};

// The rows in bare are converted once here, so the timed bare insert spends nothing on parsing or
// conversion.
struct Fixture {
    QTemporaryDir dir;
    QString populated; // the database before the import
    QString plain;     // the unpacked staff file
    QString packed;    // the same, compressed
    std::map<QString, BareRows> bare; // by table

    Fixture()
    {
        populated = dir.filePath(QStringLiteral("populated.mdb"));
        plain = dir.filePath(QStringLiteral("9203"));
        packed = plain + QStringLiteral(".bz2");
        {
            // The block closes this connection before importOnce opens the same file.
            zkw::db::Connection conn;
            conn.open(populated);
            CreateTemplateTables(conn);
            zkw::db::Query aqDo(&conn, QStringLiteral("aqDo"));
            RunUpgradeSteps(aqDo);
        }
        // An earlier file and a roster: staff numbers for a third, departments, simulated accounts.
        const QString earlier = dir.filePath(QStringLiteral("earlier"));
        // The earlier file holds persons 5000 to 104999 and the measured one 0 to 99999. The
        // import therefore meets 95,000 known persons, 5,000 new ones and 5,000 who are no longer
        // there.
        if (!writeFile(earlier, staffFile(5000)) || !importOnce(populated, earlier))
            throw std::runtime_error("cannot populate the database");
        zkw::db::Connection conn;
        conn.open(populated, true);
        // The simulated accounts take five digits of a real one: 800005000205 gives 05000. Their
        // card numbers are those of persons 0 to 99, who are missing from the earlier file and
        // come only with the measured one. Rows in deptemp are made just for employees who were
        // given a number.
        conn.execScript(QStringLiteral(
            "begin;"
            "update employee set empid = 'E' || rowid where rowid % 3 = 0;"
            "insert into deptemp (deptid, empid) select '001', empid from employee where empid <> '';"
            "insert into tb_anolog (anolog_account, zhlx, name, id_card_num, empid) select substr(pri_account, 5, 5), "
            "'10', name, '1101011980' || substr('00000000' || (rowid - 1), -8), 'S' || rowid from tb02_private "
            "where rowid <= 100;"
            "insert into employee (empid, pri_account) select empid, anolog_account from tb_anolog;"
            "commit;"));
        // freshCopy copies the file itself, so no connection may still be working on it.
        conn.close();

        const QByteArray text = staffFile(0);
        if (!writeFile(plain, text) || !writeFile(packed + QStringLiteral(".src"), text))
            throw std::runtime_error("cannot write the staff file");
        // Compression gets a copy of its own, so the plain file is not involved. The result
        // carries the source name with .bz2 added and is renamed to the name the benchmarks use.
        CompressBz2(packed + QStringLiteral(".src"));
        QFile::rename(packed + QStringLiteral(".src.bz2"), packed);
        prepareBareRows(text);
    }

    // Uses the program's own parser and row conversion, so that the bare insert writes the same
    // rows as the import.
    void prepareBareRows(const QByteArray& text)
    {
        DataFileContents contents;
        QString error;
        if (!ParseDataFile(text, DataFileKind::ZGZH, contents, error))
            throw std::runtime_error(error.toStdString());
        for (int s = 0; s < contents.sections.size(); ++s) {
            for (int i = 0; i < contents.sections[s].size(); ++i) {
                const auto row = DataRecordRow(DataFileKind::ZGZH, s, i, contents.sections[s][i].fields);
                // A record may yield no row, and then there is nothing to insert for it.
                if (!row)
                    continue;
                BareRows& b = bare[row->table];
                // The statement is built from the first row of a table and used for all later
                // ones, so every row of that table must have the same columns in the same order.
                // Three columns a, b and c give (a,b,c) values (?,?,?).
                if (b.sql.empty()) {
                    QStringList marks;
                    for (int c = 0; c < row->columns.size(); ++c)
                        marks << QStringLiteral("?");
                    b.sql = QStringLiteral("insert into %1 (%2) values (%3)")
                                .arg(row->table, row->columns.join(u','), marks.join(u','))
                                .toStdString();
                }
                std::vector<Value> values;
                // Only 64-bit integers and doubles keep their type. Other values become UTF-8
                // text, and a null becomes an empty text.
                for (const QVariant& v : row->values) {
                    if (v.typeId() == QMetaType::LongLong)
                        values.emplace_back(v.toLongLong());
                    else if (v.typeId() == QMetaType::Double)
                        values.emplace_back(v.toDouble());
                    else
                        values.emplace_back(v.toString().toStdString());
                }
                b.rows.push_back(std::move(values));
            }
        }
    }

    // QFile::copy does not overwrite, so the old copy has to go first. A journal left from an
    // earlier run must go too, or SQLite could take it for the journal of the new copy and roll it
    // back into that.
    QString freshCopy(const QString& name) const
    {
        const QString copy = dir.filePath(name);
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-journal"));
        if (!QFile::copy(populated, copy))
            throw std::runtime_error("cannot copy the database");
        return copy;
    }
};

Fixture& fixture()
{
    // Built on first use and not at program start: the --import-once process never calls this, so
    // its memory figure is free of the fixture.
    static Fixture f;
    return f;
}

bool bareInsert(const QString& db, const std::map<QString, BareRows>& tables)
{
    sqlite3* h = nullptr;
    // Opened without per-call locking, as the program's connections are.
    if (sqlite3_open_v2(QFile::encodeName(db).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    // The transaction begun here stays open over both tables until the commit at the end, so the
    // deletes and inserts reach the disk together.
    bool ok = sqlite3_exec(h, "begin; delete from tb01_private_basic; delete from tb02_private;", nullptr, nullptr,
                           nullptr) == SQLITE_OK;
    for (const auto& [table, b] : tables) {
        sqlite3_stmt* st = nullptr;
        // After a failure the remaining tables are not prepared; st stays null, which
        // sqlite3_finalize accepts.
        ok = ok && sqlite3_prepare_v2(h, b.sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
        for (const auto& row : b.rows) {
            if (!ok)
                break;
            for (size_t i = 0; i < row.size(); ++i) {
                // SQLite numbers its parameters from 1.
                const int n = int(i) + 1;
                if (const auto* s = std::get_if<std::string>(&row[i]))
                    sqlite3_bind_text(st, n, s->data(), int(s->size()), SQLITE_STATIC);
                else if (const auto* v = std::get_if<qint64>(&row[i]))
                    sqlite3_bind_int64(st, n, *v);
                else
                    sqlite3_bind_double(st, n, std::get<double>(row[i]));
            }
            ok = sqlite3_step(st) == SQLITE_DONE;
            // A statement must be reset before new values can be bound for the next row.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    // Skipped after a failure; closing the connection then rolls the open transaction back.
    ok = ok && sqlite3_exec(h, "commit;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

void BM_BareInsert(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Copying the database is not timed; opening, filling, committing and closing it are.
        state.PauseTiming();
        const QString db = f.freshCopy(QStringLiteral("bare.mdb"));
        state.ResumeTiming();
        if (!bareInsert(db, f.bare)) {
            state.SkipWithError("bare insert failed");
            return;
        }
    }
}
// Repetitions are what make the library report a median, and Reporter reads nothing else. Without
// them the ratio lines would show -1.
BENCHMARK(BM_BareInsert)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_ImportStage(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        const QString db = f.freshCopy(QStringLiteral("import.mdb"));
        // Opened here and closed below with the clock stopped, so the time covers the import call
        // alone.
        auto open = std::make_unique<OpenDatabase>(db);
        state.ResumeTiming();
        const bool ok = import(f.plain);
        state.PauseTiming();
        open.reset();
        // The clock must run again before the pass ends or the benchmark is skipped, to match the
        // pause above.
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("import failed");
            return;
        }
    }
}
BENCHMARK(BM_ImportStage)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The file read and turned into rows, no database: the import's own work beside SQLite's.
void BM_ReadAndConvert(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QByteArray bytes;
        QString error;
        DataFileScan scan;
        // One row object is reused for all records. The sum of the results goes to DoNotOptimize,
        // so the conversion cannot be dropped as unused.
        DataRowValues row;
        qint64 rows = 0;
        if (!ReadDataFileBytes(f.plain, bytes, error) ||
            !ScanDataFile(
                bytes, DataFileKind::ZGZH,
                [&](const DataRecordView& r) { rows += DataRecordValues(DataFileKind::ZGZH, r.section, r.index, r.fields, row); },
                scan, error)) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ReadAndConvert)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_Unpack(benchmark::State& state)
{
    Fixture& f = fixture();
    // Every pass writes to the same path, so the folder does not fill up with unpacked files.
    const QString out = f.dir.filePath(QStringLiteral("unpacked"));
    for (auto _ : state) {
        if (!DecompressBz2(f.packed, out)) {
            state.SkipWithError("unpacking failed");
            return;
        }
    }
}
BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_Bzip2Tool(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString out = f.dir.filePath(QStringLiteral("unpacked-by-tool"));
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(out);
        // With -dc the tool writes to its standard output, redirected to a file above, and keeps
        // the packed file for the next pass. Starting the process is part of the time.
        p.start(QStringLiteral("bzip2"), {QStringLiteral("-dc"), f.packed});
        // Also covers a tool that cannot be started, since waitForFinished returns false then as
        // well as after 60 seconds.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("bzip2 -d failed");
            return;
        }
    }
}
BENCHMARK(BM_Bzip2Tool)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// Keeps the median of each benchmark's repetitions for the ratio lines: a loaded machine moves single
// runs about.
class Reporter : public benchmark::ConsoleReporter {
public:
    // Keyed by the bare function name, without the iteration and repetition suffixes, so main can
    // look up BM_Unpack as it stands. The values are milliseconds because every benchmark here is
    // registered in that unit.
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                ms[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

// The stages of one import, from its progress: reading the file, writing the rows, the roster, commit.
void printStages()
{
    Fixture& f = fixture();
    OpenDatabase open(f.freshCopy(QStringLiteral("stages.mdb")));
    QElapsedTimer clock;
    // A value of -1 means the stage has not been seen. The first Rows report ends the preparation,
    // the last one ends the records, and the Commit report marks where committing begins.
    qint64 firstRow = -1, lastRow = -1, commit = -1;
    clock.start();
    import(f.plain, [&](ImportStage stage, int, int) {
        if (stage == ImportStage::Rows && firstRow < 0)
            firstRow = clock.elapsed();
        if (stage == ImportStage::Rows)
            lastRow = clock.elapsed();
        if (stage == ImportStage::Commit)
            commit = clock.elapsed();
    });
    const qint64 end = clock.elapsed();
    // Each figure is the distance between neighbouring marks: marks at 40, 900 and 1000 with the
    // end at 1100 print 40, 860, 100, 100 and a total of 1100.
    std::printf("stages of one import (ms): mapping the file and emptying the tables %lld, reading and writing the "
                "records %lld, roster %lld, commit %lld, total %lld\n",
                firstRow, lastRow - firstRow, commit - lastRow, end - commit, end);
}

// Peak resident memory of a process of this program that does one import only, as it reports it.
long peakImportRssKb(const char* self)
{
    // A peak never goes down again, and this process also holds the fixture, so the import is
    // measured in a process of its own.
    Fixture& f = fixture();
    const QString db = f.freshCopy(QStringLiteral("rss.mdb"));
    QProcess p;
    // Error messages of the child pass through to this program's stderr, while its stdout is kept
    // apart and holds only the number.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QString::fromLocal8Bit(self), {QStringLiteral("--import-once"), db, f.plain});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return -1;
    return p.readAllStandardOutput().trimmed().toLong();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Handled before anything builds the fixture or starts the benchmark library, so the child
    // holds little besides the import.
    if (argc == 4 && std::string(argv[1]) == "--import-once") {
        if (!importOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])))
            return 1;
        std::printf("%ld\n", peakRssKb());
        return 0;
    }

    // Taken before Initialize, which removes its own options from argv. This call is also the
    // first to build the fixture.
    const long rssKb = peakImportRssKb(argv[0]);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printStages();

    // Gives -1 when either benchmark was filtered out or failed, or when the divisor is 0, so the
    // line is still printed.
    const auto ratio = [&](const char* a, const char* b) {
        const auto x = reporter.ms.find(a), y = reporter.ms.find(b);
        return x != reporter.ms.end() && y != reporter.ms.end() && y->second > 0 ? x->second / y->second : -1.0;
    };
    std::printf("ratio import stage / bare insert (100,000 persons, 20,000 supplementary): %.2f (budget 1.5)\n",
                ratio("BM_ImportStage", "BM_BareInsert"));
    std::printf("ratio unpacking / bzip2 -d of the same file: %.2f (budget 1.2)\n", ratio("BM_Unpack", "BM_Bzip2Tool"));
    std::printf("peak RSS of one import: %.1f MB (budget 200)\n", rssKb / 1024.0);
    return 0;
}
