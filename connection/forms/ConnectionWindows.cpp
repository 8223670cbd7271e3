#include "ConnectionWindows.h"

#include "DataImport.h"
#include "FileDownload.h"
#include "TfFileProgress.h"
#include "TfFtpProgress.h"

#include <QApplication>

void InstallConnectionWindows()
{
    DownloadWindows().progress = [](const std::function<void()>& step) {
        TfFtpProgress form(QApplication::activeWindow(), step);
        form.ShowModal();
    };
    DownloadWindows().threadProgress = [](const std::function<void()>& step) {
        TfFtpProgressThread form(QApplication::activeWindow(), step);
        form.ShowModal();
    };
    FileImportWindowHook() = [] {
        TfFileProgress form(QApplication::activeWindow());
        form.ShowModal();
        return form.succeeded();
    };
}
