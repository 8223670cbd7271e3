#include "ProgramMain.h"

#include "Catalogue.h"
#include "ConnectionWindows.h"
#include "DbConnection.h"
#include "FormBase.h"
#include "MenuRules.h"
#include "Messages.h"
#include "PaymentHooks.h"
#include "QtInteraction.h"
#include "Records.h"
#include "ServerIni.h"
#include "TfFrmMainBody.h"
#include "TfMain.h"
#include "TfWeb2.h"
#include "UnifiedDownload.h"

#include <QApplication>

namespace {

// The download steps and the download window, for the menu and the notice forms that reach them by hook.
void installDownloadHooks()
{
    MenuHooks().downLoadUnitInfo = DownLoad_UnitInfo;
    MenuHooks().downLoadUnitDetailInfo = DownLoad_UnitDetailInfo;
    MenuHooks().downLoadPriInfo = DownLoad_PriInfo;
    MenuHooks().downLoadPriDetailInfo = DownLoad_PriDetailInfo;
    ConnectionHooks().ftpDownloadFile = [](const QString& servlet, const QString& params, const QString& file) {
        if (fWeb2)
            fWeb2->ftpDownloadFile(servlet, params, file);
    };
}

} // namespace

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
    InstallHomeFrame();
    installDownloadHooks();
    InstallPaymentHooks();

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
