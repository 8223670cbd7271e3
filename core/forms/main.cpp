/*
 * Entry point that takes the program folder from the running executable, reads the settings and
 * compacts the database before any window exists, then starts sign-in through the main window and
 * returns the event loop's result.
 */
#include "DbConnection.h"
#include "FormBase.h"
#include "Messages.h"
#include "QtInteraction.h"
#include "Records.h"
#include "ServerIni.h"
#include "TfMain.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    // The program folder, before anything reads settings beside it.
    SysInfo.AppPath = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + u'/';
    ReadServerIni();
    CompactDatabase(SysInfo.AppPath + SysInfo.Mdb, SysInfo.Password);

    QApplication app(argc, argv);
    app.setObjectName(QStringLiteral("Zkw"));
    zkw::ui::applyAppStyle(SysInfo.AppPath);
    zkw::ui::QtInteraction qtInteraction;
    zkw::ui::setInteraction(&qtInteraction);
    zkw::ui::setErrorReporter([](const QString& text) { ShowError(text); });

    // Declared outside the block so that the result outlives the window.
    int rc = 0;
    {
        TfMain main;
        main.hide();
        main.startSignIn();
        rc = app.exec();
    }
    WipeKeyPin();
    zkw::ui::setInteraction(nullptr);
    return rc;
}
