/*
 * Fetches a file from a download servlet in three stages whose order matters: PrepareDownload
 * resets FtpParams and builds the request, RunDownloadStep transfers, unpacks and checks the file,
 * and runDownload copies the outcome back to FtpParams. The middle stage takes its input from a
 * DownloadJob and answers with a DownloadResult, which is what lets it run on a worker thread. The
 * data stays under a ".part" name until it has passed the check.
 */
#include "FileDownload.h"

#include "FileUtils.h"
#include "Records.h"
#include "RequestSigning.h"
#include "TextUtils.h"
#include "TfWeb.h"
#include "TfWeb2.h"

#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <optional>

namespace {

std::mutex g_randomMutex;
std::optional<QRandomGenerator> g_random;
qint64 g_cap = 0;

quint32 nextRandom()
{
    std::lock_guard lock(g_randomMutex);
    // Seeded on first use unless SeedDownloadRandom came first; the draw lies between 0 and
    // 9999999.
    if (!g_random)
        g_random.emplace(QRandomGenerator::securelySeeded());
    return g_random->bounded(10000000u);
}

const zkw::net::Headers kBrowserDownloadHeaders{{"Accept", "*/*"}, {"User-Agent", "Mozilla/5.0 (compatible; Zkw)"}};

// The first line of a file, without a byte-order mark and blanks; nothing when it cannot be read.
std::optional<QString> firstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The limit keeps a binary file without line ends from being read whole. An empty file gives
    // an empty line and no error, so it is reported as having no data, not as a failed read.
    QByteArray line = f.readLine(64 * 1024);
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    return TrimBlanks(QString::fromUtf8(line));
}

bool replaceFile(const QString& from, const QString& to)
{
    // QFile::rename refuses a target that exists; on POSIX systems std::rename replaces it in one
    // step.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

DownloadResult failed(const QString& localFile, const QString& message, std::initializer_list<QString> leftovers)
{
    for (const QString& f : leftovers)
        QFile::remove(f);
    DownloadResult r;
    r.errorMsg = message;
    r.localFile = localFile;
    return r;
}

void runDownload(TfWeb2& web, const QString& servlet, const QString& params, const QString& localFile, bool threaded)
{
    DownloadJob job;
    if (!PrepareDownload(web, servlet, params, localFile, job))
        return;
    // Starts out as a failure, so a step that throws still reports "下载失败！".
    DownloadResult result;
    result.localFile = localFile;
    // Nothing may escape a worker thread: a step that throws counts as a failed transfer.
    const auto step = [&] {
        try {
            result = RunDownloadStep(job, threaded);
        } catch (const std::exception&) {
        }
    };
    const auto& window = threaded ? DownloadWindows().threadProgress : DownloadWindows().progress;
    // The step refers to locals of this function, so a window must not return before the step has
    // ended.
    if (window)
        window(step);
    else
        step();
    FtpParams.isSuccess = result.isSuccess;
    FtpParams.ErrorMsg = result.errorMsg;
    FtpParams.LocalFile = result.localFile;
}

} // namespace

DownloadWindowHooks& DownloadWindows()
{
    static DownloadWindowHooks hooks;
    return hooks;
}

void SeedDownloadRandom(quint32 seed)
{
    std::lock_guard lock(g_randomMutex);
    g_random.emplace(seed);
}

void SetDownloadCap(qint64 bytes) { g_cap = bytes; }

bool PrepareDownload(TfWeb2& web, const QString& servlet, const QString& params, const QString& localFile,
                     DownloadJob& job)
{
    job = DownloadJob{};
    job.web = &web;
    job.signedTransport = WebConnInfo.sConnType == QLatin1String("1");
    job.localFile = localFile;
    job.maxBytes = g_cap > 0 ? g_cap : TfWeb2::kMaxDownloadBytes;
    QString sent = params;
    if (job.signedTransport) {
        // Done before signing, because the MD5 in the login block covers this text: "?opcode=759"
        // is signed and posted as "opcode=759". The browser transport keeps the "?", which starts
        // the query of its URL.
        sent.remove(u'?');
        const auto body = SignRequestParams(sent);
        sent = body.value_or(QString());
    }
    job.url = (job.signedTransport ? SysInfo.UploadURL : SysInfo.BaseURL) + servlet;
    FtpParams.Url = job.url;
    FtpParams.Params = sent;
    FtpParams.isUP = false;
    FtpParams.isSuccess = 0;
    FtpParams.ErrorMsg.clear();
    FtpParams.LocalFile = localFile;
    // A signed body holds at least the login block, so an empty text here means that there was no
    // signature.
    if (job.signedTransport && sent.isEmpty()) {
        FtpParams.ErrorMsg = QStringLiteral("下载失败！");
        return false;
    }
    // The pair is sent again although the caller's parameters may hold it already: the centre reads the
    // last one, which on the signed transport stands after the login block.
    job.params = sent + QStringLiteral("&code=") + SysInfo.Account + QStringLiteral("&random=") +
                 QString::number(nextRandom());
    return true;
}

DownloadResult RunDownloadStep(const DownloadJob& job, bool withReason)
{
    const QString part = job.localFile + QStringLiteral(".part");
    // A leftover of an earlier run would otherwise pass the existence check after the transfer.
    QFile::remove(part);
    QString reason;
    bool ok = false;
    if (job.signedTransport) {
        ok = job.web->DownLoadFile(job.url, job.params, part, &reason, job.maxBytes);
    } else {
        const zkw::net::Reply r =
            TfWeb::client().getToFile(job.url + job.params, kBrowserDownloadHeaders, part, job.maxBytes);
        ok = r.ok();
        reason = r.message;
    }
    if (!ok)
        return failed(job.localFile, QStringLiteral("下载失败！") + (withReason ? reason : QString()), {part});
    if (!QFile::exists(part))
        return failed(job.localFile, QStringLiteral("没有数据！"), {});

    QString data = part;
    QString finalName = job.localFile;
    // For "a.txt.bz2" the packed reply lies in "a.txt.bz2.part" and is unpacked to the shortened
    // name plus ".part". The packed copy is dropped whether or not that worked.
    if (IsBz2Name(job.localFile)) {
        finalName = CutExt4(job.localFile);
        data = finalName + QStringLiteral(".part");
        const bool unpacked = DecompressBz2(part, data);
        QFile::remove(part);
        if (!unpacked)
            return failed(job.localFile, QStringLiteral("解压文件出错！"), {data});
    }
    const auto line = firstLine(data);
    if (!line)
        return failed(job.localFile, QStringLiteral("下载失败！"), {data});
    // Only the first line counts: a blank one means no data even if more lines follow. The check
    // comes before the rename, so such a reply cannot replace an earlier file.
    if (line->isEmpty() || *line == QLatin1String("empty"))
        return failed(job.localFile, QStringLiteral("没有数据！"), {data});
    if (!replaceFile(data, finalName))
        return failed(job.localFile, QStringLiteral("下载失败！"), {data});
    DownloadResult r;
    r.isSuccess = 1;
    r.errorMsg.clear();
    r.localFile = finalName;
    return r;
}

void TfWeb2::ftpDownloadFile(const QString& servlet, const QString& params, const QString& localFile)
{
    runDownload(*this, servlet, params, localFile, false);
}

void TfWeb2::ftpThreadDownloadFile(const QString& servlet, const QString& params, const QString& localFile)
{
    runDownload(*this, servlet, params, localFile, true);
}
