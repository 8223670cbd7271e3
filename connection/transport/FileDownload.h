#pragma once

// Downloads from the centre's download servlets into a local file, on either transport. The set-up runs
// on the UI thread (the card may ask for its PIN there); the transfer, the bzip2 unpacking and the check
// for data form one step that may run on a worker thread and touches no global record. The outcome goes
// to FtpParams once the step has ended.

#include <QString>

#include <functional>

class TfWeb2;

// What the set-up prepared: the request exactly as it goes out.
struct DownloadJob {
    TfWeb2* web = nullptr;        // signed transport: its client carries the request
    bool signedTransport = false; // else the browser transport's GET
    QString url;                  // base address + servlet
    QString params;               // signed: the POST body; browser: appended to the URL
    QString localFile;            // as the caller named it
    qint64 maxBytes = 0;          // largest reply taken
};

struct DownloadResult {
    int isSuccess = 0;
    QString errorMsg = QStringLiteral("下载失败！");
    QString localFile; // the file that holds the data (unpacked), or the caller's name on failure
};

// The set-up: FtpParams.Url, Params, isUP, isSuccess, ErrorMsg and LocalFile as the download starts, and
// the job. False when the card gave no signature: nothing is sent and ErrorMsg reads "下载失败！".
bool PrepareDownload(TfWeb2& web, const QString& servlet, const QString& params, const QString& localFile,
                     DownloadJob& job);

// Transfer, unpacking and check. The reply goes to a temporary file beside the local file and takes the
// final name only when it holds data: a failure leaves no partial file and never touches an earlier file
// of that name. `withReason` adds the transport's own text to "下载失败！" (the worker thread's way).
DownloadResult RunDownloadStep(const DownloadJob& job, bool withReason);

// The progress windows, installed by the program: each runs the step while it is shown and returns when
// it has closed. Without them the step runs at once (rules code and its tests).
struct DownloadWindowHooks {
    std::function<void(const std::function<void()>& step)> progress;       // the step on the UI thread
    std::function<void(const std::function<void()>& step)> threadProgress; // the step on a worker thread
};
DownloadWindowHooks& DownloadWindows();

// The number after "&random=" comes from a generator seeded from the clock; tests give it a seed.
void SeedDownloadRandom(quint32 seed);
// The largest reply a download takes; tests lower it. 0 restores TfWeb2::kMaxDownloadBytes.
void SetDownloadCap(qint64 bytes);
