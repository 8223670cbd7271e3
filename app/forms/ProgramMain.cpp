#include "ProgramMain.h"

#include "BusinessNoticeHook.h"
#include "CardAccess.h"
#include "Catalogue.h"
#include "ConnectionWindows.h"
#include "DbConnection.h"
#include "DictionaryImports.h"
#include "DirectConnectPrints.h"
#include "FormBase.h"
#include "FormParts.h"
#include "Jstz.h"
#include "MenuRules.h"
#include "Messages.h"
#include "PaymentHooks.h"
#include "QtInteraction.h"
#include "Records.h"
#include "ServerIni.h"
#include "SignIn.h"
#include "StartHeap.h"
#include "Statements.h"
#include "TfFrmMainBody.h"
#include "TfLoginFirst.h"
#include "TfMain.h"
#include "TfNotice.h"
#include "TfWeb2.h"
#include "UnifiedDownload.h"

#include <QApplication>

#include <future>
#include <optional>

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
    // The yearly statement import.
    StatementHooks().importYearStatement = ImportYearStatement;
    MenuHooks().iniJSTZList = Ini_JSTZ_List;
}

} // namespace

int ProgramMain(int argc, char** argv, const QString& appPath)
{
    // What the sign-in window waits for is read on threads of their own while the rest is set up: the
    // font configuration, the longest, first thing when the locale allows it, the database file's check
    // before the QApplication, the card and the window's pictures once it is made.
    std::optional<zkw::ui::FontConfigWarmUp> fontConfig;
    const bool readEarly = zkw::ui::localeSettledBeforeApplication();
    if (readEarly)
        fontConfig.emplace();
    zkw::loader::GrowHeapInHugePages(); // the main thread's heap; the other threads have their own
    SysInfo.AppPath = appPath;
    ReadServerIni();

    std::future<QString> fileCheck;
    const QString database = SysInfo.AppPath + SysInfo.Mdb;
    // A database the program cannot work on is refused before anything touches it. With the run lock free
    // at once (no other copy maintaining the database), the file is checked while the QApplication is made;
    // that check only reads the lock, which nothing changes until its answer is taken.
    if (readEarly && DatabaseLock(database).tryLockShared())
        fileCheck = std::async(std::launch::async, CheckDatabaseAhead, database);
    QApplication app(argc, argv);
    if (!fontConfig)
        fontConfig.emplace();
    // Every read ahead has ended before the QApplication goes, whichever way the start ends.
    struct ReadsAheadEnd {
        zkw::ui::FontConfigWarmUp& fontConfig;
        ~ReadsAheadEnd()
        {
            fontConfig.ready();
            EndCardRead();
            EndAppPictures();
        }
    } readsAheadEnd{*fontConfig};
    app.setObjectName(QStringLiteral("Zkw"));
    zkw::ui::applyAppStyle(SysInfo.AppPath);
    zkw::ui::QtInteraction qtInteraction;
    zkw::ui::setInteraction(&qtInteraction);
    zkw::ui::setErrorReporter([](const QString& text) { ShowError(text); });
    struct InteractionReset {
        ~InteractionReset() { zkw::ui::setInteraction(nullptr); }
    } interactionReset;
    BeginSignInCardRead();
    BeginAppPictures(TfLoginFirst::Pictures());

    switch (TakeRunLock(database)) {
    case RunLockResult::Cancelled:
        return 0;
    case RunLockResult::Held:
    case RunLockResult::Unavailable:
        break;
    }
    if (const QString fault = fileCheck.valid() ? fileCheck.get() : DatabaseFault(database); !fault.isEmpty()) {
        ShowError(fault);
        return 1;
    }
    // Holds the database's run lock for the whole run; compacts only when no other copy runs on it.
    switch (CompactDatabase(database, SysInfo.Password)) {
    case CompactResult::Cancelled:
        return 0;
    case CompactResult::Failed:
        // The file stays as it was; only a lost run lock stops the start.
        if (DatabaseLock(database).mode() != zkw::db::FileLock::Mode::Shared) {
            const QString fault = DatabaseFault(database);
            ShowError(fault.isEmpty() ? QStringLiteral("无法锁定数据库文件，本系统不能启动。") : fault);
            return 1;
        }
        break;
    default:
        break;
    }
    InstallConnectionWindows();
    MainSteps().autoDownload = [](TfMain&) { AutoDownloadSteps(); };
    InstallHomeFrame();
    installDownloadHooks();
    InstallPaymentHooks();
    InstallDirectConnectReceiptPrint();
    BusinessNoticeHook() = ShowBusinessNotice;

    int rc = 0;
    {
        fontConfig->ready(); // the windows from here on lay out text
        TfMain main;
        main.hide();
        main.startSignIn();
        rc = app.exec();
    }
    WipeKeyPin();
    return rc;
}
