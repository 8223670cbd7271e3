/*
 * Fills each hook with a lambda that builds its window on the stack, owned by the active window,
 * and runs it modally. The code that calls a hook therefore goes on only after the window has
 * closed. Nothing is kept between calls: each one gets a new window.
 */
#include "ConnectionWindows.h"

#include "DataImport.h"
#include "DirectConnectLog.h"
#include "FileDownload.h"
#include "FileUpload.h"
#include "TfFileProgress.h"
#include "TfFtpProgress.h"
#include "TfZLGL.h"
#include "TfZLresult.h"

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
    UploadWindowHook() = [] {
        TfFtpProgress form(QApplication::activeWindow());
        form.ShowModal();
    };
    DirectConnectWindows().resultBox = [] {
        TfZLresult form(QApplication::activeWindow());
        form.ShowModal();
    };
    DirectConnectWindows().log = [] {
        TfZLGL form(QApplication::activeWindow());
        form.ShowModal();
    };
    FileImportWindowHook() = [] {
        TfFileProgress form(QApplication::activeWindow());
        form.ShowModal();
        // Read after ShowModal() has returned, when the import has ended and its result is set;
        // the window still exists until the lambda returns.
        return form.succeeded();
    };
}
