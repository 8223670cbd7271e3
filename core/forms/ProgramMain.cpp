/*
 * Runs the program from settings to exit: folder and server settings come first because the
 * database path and the style depend on them, then the application object and message hooks, and
 * last the main window with the event loop whose result is returned.
 */
#include "ProgramMain.h"

#include "ConnectionWindows.h"
#include "DbConnection.h"
#include "FormBase.h"
#include "Messages.h"
#include "QtInteraction.h"
#include "Records.h"
#include "ServerIni.h"
#include "TfMain.h"
#include "UnifiedDownload.h"

#include <QApplication>

int ProgramMain(int argc, char** argv, const QString& appPath)
{
    SysInfo.AppPath = appPath;
    ReadServerIni();
    // Takes the database's run lock for the whole run; compacts only when no other copy runs on it.
    CompactDatabase(SysInfo.AppPath + SysInfo.Mdb, SysInfo.Password);

    QApplication app(argc, argv);
    app.setObjectName(QStringLiteral("Zkw"));
    zkw::ui::applyAppStyle(SysInfo.AppPath);
    zkw::ui::QtInteraction qtInteraction;
    zkw::ui::setInteraction(&qtInteraction);
    zkw::ui::setErrorReporter([](const QString& text) { ShowError(text); });
    InstallConnectionWindows();
    MainSteps().autoDownload = [](TfMain&) { AutoDownloadSteps(); };

    int rc = 0;
    {
        // The inner block destroys the window while qtInteraction is still installed and before
        // the PIN is wiped.
        TfMain main;
        main.hide();
        main.startSignIn();
        rc = app.exec();
    }
    WipeKeyPin();
    zkw::ui::setInteraction(nullptr);
    return rc;
}
