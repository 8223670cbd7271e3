// From process start to the sign-in form on screen with the card and the database read ("确定"
// enabled), against the same start that stops at the sign-in seam without showing the form. A
// SoftHSM2 card like the demo's, a fresh database; each start is a process of its own with the real
// program block in it.
//
// signin_bench [benchmark options]          the comparison
// signin_bench --child FOLDER seam|form     one start (used by the comparison)

#include "Database.h"
#include "ProcessStarts.h"
#include "ProgramMain.h"
#include "Schema.h"
#include "SignIn.h"
#include "SignInSteps.h"
#include "SoftHsm.h"
#include "TfLoginFirst.h"
#include "TfMain.h"
#include "Upgrades.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>

namespace {

QString g_folder;
QString g_self;
std::vector<double> g_seam, g_form;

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
    QFile ini(folder + QStringLiteral("/CardProviders.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Provider8]\nModule=" + zkwtest::SoftHsm::module().toUtf8() + "\nToken=BENCH\n");
}

void BM_StartToSignInSeam(benchmark::State& state)
{
    zkwbench::timeStarts(
        state,
        [] {
            return zkwbench::secondsToMarker(
                g_self, {QStringLiteral("--child"), g_folder, QStringLiteral("seam")}, g_folder, "seam");
        },
        g_seam);
}
void BM_StartToLoginFirstShown(benchmark::State& state)
{
    zkwbench::timeStarts(
        state,
        [] {
            return zkwbench::secondsToMarker(
                g_self, {QStringLiteral("--child"), g_folder, QStringLiteral("form")}, g_folder, "shown");
        },
        g_form);
}

int child(char** argv)
{
    const QString folder = QString::fromLocal8Bit(argv[2]);
    InstallSignInSteps();
    if (std::strcmp(argv[3], "form") == 0) {
        MainSteps().signIn = [](TfMain& main) {
            TfLoginFirst form(&main);
            form.readCard = [&form] {
                const TSignInCard card = ReadSignInCard();
                // Once the labels are shown; then leaving sign-in ends the program.
                QTimer::singleShot(0, &form, [&form, found = !card.cardId.isEmpty()] {
                    std::cout << (found ? "shown" : "no card") << std::endl;
                    form.reject();
                });
                return card;
            };
            form.ShowModal();
            return false;
        };
    } else {
        MainSteps().signIn = [](TfMain&) {
            std::cout << "seam" << std::endl;
            return false;
        };
    }
    int one = 1;
    return ProgramMain(one, argv, folder + u'/');
}

} // namespace

BENCHMARK(BM_StartToSignInSeam)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToLoginFirstShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0)
        return child(argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_folder = dir.path();
    g_self = QCoreApplication::applicationFilePath();
    // The card, like the demo's; its configuration reaches the starts through the environment.
    zkwtest::SoftHsm hsm(g_folder + QStringLiteral("/hsm"));
    const QString pin = QStringLiteral("12345678");
    hsm.addToken(QStringLiteral("BENCH"), pin);
    hsm.addCertificate(
        QStringLiteral("BENCH"), pin,
        zkwtest::safeEngineCardSpec(QStringLiteral("887460931205"), QStringLiteral("ENT887460931205"),
                                    QStringLiteral("明湖示例有限公司"), QDate::currentDate().addYears(3)));
    makeProgramFolder(g_folder);
    zkwbench::makeRuntimeFolder(g_folder);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double seam = zkwbench::median(g_seam), form = zkwbench::median(g_form);
    std::cout << "start to sign-in seam (median): " << seam * 1000
              << " ms; start to TfLoginFirst shown with the card "
              << "and database read: " << form * 1000 << " ms" << std::endl;
    if (seam > 0 && form > 0)
        std::cout << "ratio shown/seam: " << form / seam << std::endl;
    std::cout << "goal TfLoginFirst shown within 300 ms of start: "
              << (form > 0 && form <= 0.3 ? "met" : "missed") << std::endl;
    return 0;
}
