// From process start to the sign-in window shown with the card and the database read, with 100,000
// staff in a database of about 200 MB with few free pages, against a bare Qt program that shows an empty
// window, started the same way. Second line: the same start with compaction forced, as every start did
// before, against the start as it is (compaction only when it pays). Each start is a process of its own,
// the program linked as Zkw is (program_start).
//
// startup_bench [benchmark options]      the comparisons
// startup_bench --prepare FOLDER           only makes the folder, to profile `program_start FOLDER` by hand
//                                          (it prints the SOFTHSM2_CONF that needs)

#include "Database.h"
#include "ProcessStarts.h"
#include "Schema.h"
#include "SignInStart.h"
#include "SoftHsm.h"
#include "Upgrades.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace {

constexpr qint64 kTargetBytes = 200LL * 1024 * 1024;

QString g_folder;
std::vector<double> g_normal, g_bare, g_ratios, g_forced;

// The program folder with its pictures and style, and a database of the current schema holding 100,000
// staff and detail rows up to about 200 MB.
void makeProgramFolder(const QString& folder)
{
    for (const char* part : {"image", "Interface"})
        zkwbench::copyFolder(QStringLiteral(ZKW_APP_DIR "/") + QString::fromLatin1(part), folder + u'/' + QString::fromLatin1(part));
    QFile::copy(QStringLiteral(ZKW_APP_DIR "/zkw.qss"), folder + QStringLiteral("/zkw.qss"));
    zkwbench::writeCardProviders(folder);

    zkw::db::Connection conn;
    const QString file = folder + QStringLiteral("/Zkw.mdb");
    conn.open(file);
    conn.exec(QStringLiteral("pragma synchronous = off"));
    CreateTemplateTables(conn);
    zkw::db::Query aqDo(&conn, QStringLiteral("aqDo"));
    RunUpgradeSteps(aqDo);
    const QString series = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ");
    conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, unit_code, month_pay, "
                             "surplus_liv, surplus_def, last_pay_month, hj_state) ") +
              series.arg(100000) +
              QStringLiteral("select '10', printf('%012d', i), printf('%012d', i), '职工' || i, '001200000205', 700, "
                             "i * 3.5, i * 1.25, '202405', '010' from n"));
    conn.exec(QStringLiteral("insert into tb01_private_basic (pri_account, id_card_num, birth_month, name, sex, salary) ") +
              series.arg(100000) +
              QStringLiteral("select printf('%012d', i), printf('110101198001%06d', i), '198001', '职工' || i, '1', "
                             "5000 from n"));
    while (QFileInfo(file).size() < kTargetBytes) {
        conn.exec(QStringLiteral("insert into tb03_pri_detail (zhlx, pri_account, pri_account1, pay_month, ctime, "
                                 "surplus_liv_hp, surplus_def_hp, extra_amount, summary, extra_text, yydm) ") +
                  series.arg(250000) +
                  QStringLiteral("select '10', printf('%012d', i % 100000), printf('%012d', i % 100000), "
                                 "printf('%06d', 200001 + i % 240), printf('%08d', 20000101 + i % 9000), i * 0.01, "
                                 "i * 0.02, 0, '01F01', printf('%012d', i), '' from n"));
    }
    // A few free pages, as a database in use has them.
    conn.exec(QStringLiteral("delete from tb03_pri_detail where rowid <= 40000"));
}

double startOnce(bool force)
{
    return zkwbench::programStart(g_folder, force ? QStringList{QStringLiteral("--force")} : QStringList{});
}

// Pairs back to back, the bare start first, so that load on the machine weighs on both alike.
void BM_StartToSignInShownAgainstEmptyWindow(benchmark::State& state)
{
    for (auto _ : state) {
        const double bare = zkwbench::emptyWindowStart(g_folder);
        const double start = startOnce(false);
        if (bare <= 0 || start <= 0) {
            state.SkipWithError("a start never got there");
            return;
        }
        state.SetIterationTime(start);
        g_bare.push_back(bare);
        g_normal.push_back(start);
        g_ratios.push_back(start / bare);
    }
}
void BM_StartToSignInShownCompactionForced(benchmark::State& state)
{
    zkwbench::timeStarts(state, [] { return startOnce(true); }, g_forced);
}

} // namespace

BENCHMARK(BM_StartToSignInShownAgainstEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToSignInShownCompactionForced)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool prepareOnly = argc >= 3 && std::strcmp(argv[1], "--prepare") == 0;
    QTemporaryDir dir;
    g_folder = prepareOnly ? QString::fromLocal8Bit(argv[2]) : dir.path();
    zkwtest::SoftHsm hsm(g_folder + QStringLiteral("/hsm"));
    zkwbench::addBenchCard(hsm);
    makeProgramFolder(g_folder);
    zkwbench::makeRuntimeFolder(g_folder);
    {
        zkw::db::Connection c;
        c.open(g_folder + QStringLiteral("/Zkw.mdb"), true);
        std::cout << "database: " << QFileInfo(g_folder + QStringLiteral("/Zkw.mdb")).size() / (1024 * 1024)
                  << " MB, " << c.scalar(QStringLiteral("pragma freelist_count")).toLongLong() << " free of "
                  << c.scalar(QStringLiteral("pragma page_count")).toLongLong() << " pages" << std::endl;
    }
    if (prepareOnly) {
        std::printf("SOFTHSM2_CONF=%s\n", qgetenv("SOFTHSM2_CONF").constData());
        return 0;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double normal = zkwbench::median(g_normal), forced = zkwbench::median(g_forced);
    std::printf("start to the sign-in window shown: %.1f ms against the empty-window start's %.1f ms, median of "
                "%zu pairs: ratio %.2f\n",
                normal * 1000, zkwbench::median(g_bare) * 1000, g_ratios.size(), zkwbench::median(g_ratios));
    if (normal > 0 && forced > 0)
        std::printf("the same start with compaction forced: %.1f ms against %.1f ms: ratio forced/normal %.2f\n",
                    forced * 1000, normal * 1000, forced / normal);
    return 0;
}
