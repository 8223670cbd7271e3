// The stand-in centre for the demo: both hosts on loopback with a fresh test authority. Prints the
// ports and the CA file, then serves until interrupted.
//   fakecentre FOLDER [DATA_PORT BUSINESS_PORT] [CANNED.json]

#include "FakeCentre.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <QTimer>

#include <atomic>
#include <csignal>

namespace {
std::atomic_bool g_quit{false};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: fakecentre FOLDER [DATA_PORT BUSINESS_PORT] [CANNED.json]\n";
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    const int dataPort = args.value(2).toInt();
    const int businessPort = args.value(3).toInt();
    zkw::fake::FakeCentre centre(zkw::fake::makeServerPki(folder), dataPort, businessPort);
    if (args.size() > 4 && !centre.loadCanned(args[4])) {
        QTextStream(stderr) << "cannot read canned replies " << args[4] << "\n";
        return 1;
    }
    // The download servlet's data files, when the build laid them beside the program.
    const QString downloads = QCoreApplication::applicationDirPath() + QStringLiteral("/fakecentre-downloads");
    if (QDir(downloads).exists() && !centre.loadDownloads(downloads)) {
        QTextStream(stderr) << "cannot read the download replies in " << downloads << "\n";
        return 1;
    }
    if (!centre.start()) {
        QTextStream(stderr) << "cannot start the stand-in centre\n";
        return 1;
    }
    QTextStream(stdout) << "data " << centre.port(zkw::fake::Host::Data) << "\nbusiness "
                        << centre.port(zkw::fake::Host::Business) << "\nca " << folder << "/ca.pem\n"
                        << Qt::flush;
    std::signal(SIGINT, [](int) { g_quit = true; });
    std::signal(SIGTERM, [](int) { g_quit = true; });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        if (g_quit)
            QCoreApplication::quit();
    });
    poll.start(200);
    return app.exec();
}
