/*
 * Downloads a form as a PDF and puts it under its final name only after a check. DownloadBzdsPdf
 * builds the file name and the request and reports failure to the user; DownloadPdfFile does the
 * transfer through the installed hook and leaves the outcome in FtpParams without showing
 * anything.
 */
#include "BusinessPdf.h"

#include "Catalogue.h"
#include "Messages.h"
#include "Records.h"
#include "RequestSigning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <stdexcept>

namespace {

// Looks at the first five bytes only; a file that cannot be opened or is shorter gives false.
bool startsAsPdf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

// QFile::rename refuses an existing target, whereas POSIX rename replaces it.
bool replaceFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

bool DownloadPdfFile(const QString& servlet, const QString& params, const QString& localFile)
{
    const auto& download = ConnectionHooks().ftpDownloadFile;
    if (!download)
        throw std::logic_error("file download not installed");
    QDir().mkpath(QFileInfo(localFile).absolutePath());
    // Fetched beside the file and checked before it takes the name, so a page that is no PDF never
    // replaces a good copy.
    const QString fetched = localFile + QStringLiteral(".new");
    download(servlet, params, fetched);
    // The order counts: the earlier copy is replaced only after the transfer has succeeded and the
    // content has passed the check.
    const bool ok = FtpParams.isSuccess == 1 && startsAsPdf(FtpParams.LocalFile) &&
                    replaceFile(FtpParams.LocalFile, localFile);
    QFile::remove(fetched);
    // A failed transfer keeps its own message; this one is for a transfer that succeeded but gave
    // no usable file.
    if (FtpParams.isSuccess == 1 && !ok)
        FtpParams.ErrorMsg = QStringLiteral("下载失败！");
    FtpParams.isSuccess = ok ? 1 : 0;
    // Callers get the final path, not the temporary one ending in ".new".
    FtpParams.LocalFile = localFile;
    return ok;
}

bool DownloadBzdsPdf(const QString& formType, const QString& traceNo, const QString& accountType)
{
    static const QRegularExpression safeName(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]+")));
    const QString failed = QStringLiteral("获取表单失败,请确认业务是否已办理成功！");
    if (!safeName.match(traceNo).hasMatch()) {
        ShowError(failed);
        return false;
    }
    const QString local = SysInfo.AppPath + QStringLiteral("download/") + traceNo + QStringLiteral(".pdf");
    // The trace number needs no escaping, since the pattern admits no character with a meaning in
    // a query. Type bzds8 and account type 10 give
    // "?urlbzdstype=bzds8&trace_no=…&accttype=10&code=…".
    const QString params = QStringLiteral("?urlbzdstype=") + EscapeRawValue(formType) +
                           QStringLiteral("&trace_no=") + traceNo + QStringLiteral("&accttype=") +
                           EscapeRawValue(accountType) + QStringLiteral("&code=") + SysInfo.Account;
    if (DownloadPdfFile(QStringLiteral("/DownloadBzdsServlet"), params, local) && QFile::exists(local))
        return true;
    ShowError(failed);
    return false;
}
