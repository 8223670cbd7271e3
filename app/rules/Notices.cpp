/*
 * Handles the actions behind the notice and prompt forms: two of them store a mark in SysParam,
 * the third fetches a staff workbook. The download goes to a working copy in the program folder
 * first and is then copied to the user's target, so a failed download leaves the target untouched.
 */
#include "Notices.h"

#include "BusinessRecords.h"
#include "Catalogue.h"
#include "FileUtils.h"
#include "Messages.h"
#include "OnlineOperations.h"
#include "Records.h"
#include "SqlHelpers.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

// The account as part of a file name: only letters and digits (it comes from the card).
QString fileSafe(const QString& text)
{
    // "A-1/2" becomes "A_1_2", so no separator can lead out of the download folder.
    QString out = text;
    for (QChar& c : out) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            c = u'_';
    }
    return out;
}

} // namespace

void ConfirmOldCardNotice()
{
    WebOldCardPopRead();
    // The answer is read from the global OldCardPopRead, so the call above must come first.
    if (OldCardPopRead.retcode != QLatin1String("1"))
        SaveSysParam(QStringLiteral("1到5代卡的用户登录弹屏"), QStringLiteral("已阅读1-5代卡的用户登录弹屏"),
                     QStringLiteral("2024.02.01"));
}

void SaveGuideClicked() { SaveSysParam(QStringLiteral("YHYD_FLAG"), QStringLiteral("新用户引导"), QStringLiteral("clicked")); }

void SaveFifteenIdList(const QString& target)
{
    const auto& download = ConnectionHooks().ftpDownloadFile;
    // A missing hook is a setup error, not something to tell the user.
    if (!download)
        throw std::logic_error("file download not installed");
    QDir(SysInfo.AppPath).mkpath(QStringLiteral("download"));
    const QString local = SysInfo.AppPath + QStringLiteral("download/") + fileSafe(SysInfo.Account) +
                          QStringLiteral("_职工信息表.xlsx");
    download(QStringLiteral("/DownloadUnitFifteenServler"), QStringLiteral("?"), local);
    if (FtpParams.isSuccess != 1) {
        ShowError(FtpParams.ErrorMsg);
        return;
    }
    const QString failure = CopyFileReplacing(local, target);
    // The working copy goes whether or not the copying succeeded.
    QFile::remove(local);
    if (!failure.isEmpty()) {
        ShowError(QStringLiteral("保存文件失败：") + failure);
        return;
    }
    ShowInfo(QStringLiteral("下载成功！"));
}
