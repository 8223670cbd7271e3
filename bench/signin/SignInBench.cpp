// From process start to the sign-in form on screen with the card and the database read ("确定"
// enabled), against a bare Qt program that shows an empty window, started the same way. A SoftHSM2 card
// like the demo's, a fresh database; each start is a process of its own, the program linked as Zkw is
// (program_start).
//
// signin_bench [benchmark options]   the comparison
// signin_bench --prepare FOLDER       only makes the folder, to profile `program_start FOLDER` by hand (it
//                                     prints the SOFTHSM2_CONF that needs)

#include "Database.h"
#include "ProcessStarts.h"
#include "Schema.h"
#include "SignInStart.h"
#include "SoftHsm.h"
#include "Upgrades.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

QString g_folder;
std::vector<double> g_ratios, g_form, g_bare;

// The program folder: pictures, style, a fresh database and the provider file naming the card's token.
void makeProgramFolder(const QString& folder)
{
    zkwbench::copyFolder(QStringLiteral(ZKW_APP_DIR "/image"), folder + QStringLiteral("/image"));
    QFile::copy(QStringLiteral(ZKW_APP_DIR "/zkw.qss"), folder + QStringLiteral("/zkw.qss"));
    zkw::db::Connection conn;
    conn.open(folder + QStringLiteral("/Zkw.mdb"));
    CreateTemplateTables(conn);
    zkw::db::Query aqDo(&conn, QStringLiteral("aqDo"));
    RunUpgradeSteps(aqDo);
    zkwbench::writeCardProviders(folder);
}

// Pairs back to back, the bare start first, so that load on the machine weighs on both alike.
void BM_StartToLoginFirstShownAgainstEmptyWindow(benchmark::State& state)
{
    for (auto _ : state) {
        const double bare = zkwbench::emptyWindowStart(g_folder);
        const double form = zkwbench::programStart(g_folder);
        if (bare <= 0 || form <= 0) {
            state.SkipWithError("a start never got there");
            return;
        }
        state.SetIterationTime(form);
        g_bare.push_back(bare);
        g_form.push_back(form);
        g_ratios.push_back(form / bare);
    }
}

} // namespace

BENCHMARK(BM_StartToLoginFirstShownAgainstEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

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
    if (prepareOnly) {
        std::printf("SOFTHSM2_CONF=%s\n", qgetenv("SOFTHSM2_CONF").constData());
        return 0;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("start to TfLoginFirst shown with the card and database read: %.1f ms against the empty-window "
                "start's %.1f ms, median of %zu pairs: ratio %.2f\n",
                zkwbench::median(g_form) * 1000, zkwbench::median(g_bare) * 1000, g_ratios.size(),
                zkwbench::median(g_ratios));
    return 0;
}
