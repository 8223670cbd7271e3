// The demo card: a city-CA card of the demo unit on a SoftHSM2 token, PIN 12345678.
//   democard FOLDER
// Writes FOLDER/softhsm2.conf, the token under FOLDER/tokens and FOLDER/CardProviders.ini (copy it
// beside the program), then prints the SOFTHSM2_CONF value the program must run with.

#include "SoftHsm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: democard FOLDER\n";
        return 2;
    }
    const QString folder = QDir(app.arguments()[1]).absolutePath();
    if (QFile::exists(folder + QStringLiteral("/CardProviders.ini"))) {
        QTextStream(stdout) << "SOFTHSM2_CONF=" << folder << "/softhsm2.conf\n";
        return 0; // made before
    }
    try {
        zkwtest::SoftHsm hsm(folder);
        const QString pin = QStringLiteral("12345678");
        hsm.addToken(QStringLiteral("DEMO-UNIT"), pin);
        hsm.addCertificate(QStringLiteral("DEMO-UNIT"), pin,
                           zkwtest::safeEngineCardSpec(QStringLiteral("887460931205"), QStringLiteral("ENT887460931205"),
                                                       QStringLiteral("明湖示例有限公司"),
                                                       QDate::currentDate().addYears(3)));
        QFile ini(folder + QStringLiteral("/CardProviders.ini"));
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write CardProviders.ini");
        ini.write("[Provider8]\nModule=" + zkwtest::SoftHsm::module().toUtf8() + "\nToken=DEMO-UNIT\n");
    } catch (const std::exception& e) {
        QTextStream(stderr) << "democard: " << e.what() << "\n";
        return 1;
    }
    QTextStream(stdout) << "SOFTHSM2_CONF=" << folder << "/softhsm2.conf\n";
    return 0;
}
