/*
 * Fetches deposit statements: the unit's own as a document saved where the user chooses, and the
 * staff's yearly ones as data imported into the local table TB20_ZKWJCD. Both downloads go through
 * a hook that must be installed beforehand and reports its outcome in the global FtpParams, which
 * is read right after the call. The unit's file is checked by its first bytes before it replaces
 * anything. For staff statements, the year and account checks return a message, or an empty text
 * when the input is acceptable, and StatementIsFresh tells whether the year was stored recently.
 */
#include "Statements.h"

#include "Catalogue.h"
#include "DataModule.h"
#include "DateRules.h"
#include "Interaction.h"
#include "JsonReplies.h"
#include "JsonServices.h"
#include "Messages.h"
#include "Records.h"
#include "ServerIni.h"
#include "WebUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

// The object is created at the first call, so hooks can be installed from any start-up code
// regardless of initialisation order.
TStatementHooks& StatementHooks()
{
    static TStatementHooks hooks;
    return hooks;
}

QString MemberPageUrl(const QString& path)
{
    // Host and path are joined as they are, so the path must bring its own leading slash.
    return u"https://"_s + ReadServerIniValue(u"MemberSystemHost"_s) + path;
}

void OpenMemberPage(const QString& path)
{
    OpenCentreLink(MemberPageUrl(path));
}

bool UnitStatementYears(QStringList& years)
{
    // Cleared before the request, so after a failure the caller holds an empty list, not the years
    // of an earlier call.
    years.clear();
    QStringList list;
    if (!JsonParser.ParseJson_JcdYearList(GetWebJson(u"7_单位结存单年份查询"_s), list))
        return false;
    for (const QString& y : list)
        years << y.trimmed();
    std::sort(years.begin(), years.end());
    return true;
}

QString UnitStatementExtension(const QString& year)
{
    // Compared as text, which is right for four-digit years: "2017" gives .tiff, "2018" gives
    // .pdf.
    return year < u"2018" ? u".tiff"_s : u".pdf"_s;
}

QString UnitStatementFileName(const QString& accountType, const QString& year, const QDateTime& now)
{
    return SysInfo.Account + u'_' + year
           + (accountType == u"1" ? u"年度住房公积金单位结存单_"_s : u"年度补充公积金单位结存单_"_s)
           + now.toString(u"yyyyMMddhhmmss"_s) + UnitStatementExtension(year);
}

namespace {

// The file begins as the extension says: "%PDF-", or a TIFF header in either byte order.
bool hasKindOf(const QString& file, const QString& extension)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Five bytes cover the longer of the signatures; a shorter file simply fails the comparison.
    const QByteArray head = f.read(5);
    if (extension == u".pdf")
        return head == "%PDF-";
    // The length 4 is given explicitly because the TIFF headers contain a zero byte, at which a
    // plain C string would end.
    return head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4));
}

// Copied beside the target, then renamed over it: the old file stays whole until the new one is complete.
bool copyOver(const QString& from, const QString& to)
{
    const QString part = to + u".part"_s;
    // QFile::copy refuses to overwrite, so a part file left by an interrupted run would block each
    // later attempt.
    QFile::remove(part);
    if (!QFile::copy(from, part))
        return false;
    // The part file lies in the target's directory, so the rename stays within one file system.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace

bool DownloadUnitStatement(const QString& accountType, const QString& year, const QString& chosenFile)
{
    const auto& download = ConnectionHooks().ftpDownloadFile;
    if (!download)
        throw std::logic_error("file download not installed");
    const QString extension = UnitStatementExtension(year);
    const QString temp = SysInfo.AppPath + u"download/"_s + SysInfo.Account + u"_unit_jcd"_s + extension;
    QDir().mkpath(QFileInfo(temp).absolutePath());
    // Cleared so that a failure without a message of its own does not show the previous
    // download's.
    FtpParams.ErrorMsg.clear();
    download(u"/UNITJCDDOWNLOAD"_s, u"?acctType="_s + accountType + u"&year="_s + year, temp);
    const QString fetched = FtpParams.LocalFile.isEmpty() ? temp : FtpParams.LocalFile;
    bool ok = FtpParams.isSuccess == 1;
    QString reason = FtpParams.ErrorMsg;
    // A transfer can succeed and still deliver something other than the document, so the content
    // decides. The reason is emptied because the transfer itself reported no failure.
    if (ok && !hasKindOf(fetched, extension)) {
        ok = false;
        reason.clear();
    }
    if (ok && !copyOver(fetched, chosenFile)) {
        ok = false;
        reason = u"文件无法写入："_s + chosenFile;
    }
    // The working copies go on success and failure alike. The hook may have stored the file
    // elsewhere than asked, so both paths are removed; if they are the same, the second call finds
    // nothing.
    QFile::remove(fetched);
    QFile::remove(temp);
    if (ok)
        ShowInfo(u"下载成功！"_s);
    else
        ShowError(u"下载失败！"_s + reason);
    return ok;
}

QString CheckStatementYear(const QString& text, const QDate& today)
{
    if (!IsYearText(text))
        return u"请输入4位结存单年度"_s;
    // The current year itself is accepted.
    if (text.toInt() > today.year())
        return u"所填年度不允许大于当前年度!"_s;
    return {};
}

// Compares as many leading characters as were typed, so a 9-digit account also finds a stored
// 12-digit one. An empty text would match any account, which is why CheckStatementAccount returns
// before calling this.
bool IsStatementAccount(const QString& text)
{
    return DM->Conn
               .scalar(u"select count(*) from TB20_ZKWJCD where substr(pri_account, 1, length(?)) = ?"_s, {text, text})
               .toInt() > 0;
}

QString CheckStatementAccount(const QString& text)
{
    if (text.isEmpty())
        return {};
    // The cheap checks of form come first and the database is asked last. "123456789205" passes
    // both, while "123456789206" stops at the ending.
    if (text.size() != 9 && text.size() != 12)
        return u"如果需要指定职工,请输入9位或12位基本账号"_s;
    if (text.size() == 12 && text.mid(9, 3) != u"205")
        return u"12位基本账号输入错误"_s;
    if (!IsStatementAccount(text.trimmed()))
        return u"该职工不属于您单位，不能打印结存单"_s;
    return {};
}

// Fresh means stored less than two days ago: at 08:00:00 on the 10th, a row must be later than
// 08:00:00 on the 8th. One such row is enough for the whole year.
bool StatementIsFresh(const QString& year, const QDateTime& now)
{
    // LOGTIME is local "yyyy-MM-dd hh:mm:ss", so text order is time order.
    return DM->Conn
               .scalar(u"select count(*) from TB20_ZKWJCD where niandu = ? and logtime > ?"_s,
                       {year, now.addDays(-2).toString(u"yyyy-MM-dd hh:mm:ss"_s)})
               .toInt() > 0;
}

bool FetchYearStatement(const QString& year, const std::function<void(const QString&)>& status)
{
    const auto& download = ConnectionHooks().ftpDownloadFile;
    const auto& import = StatementHooks().importYearStatement;
    // Both hooks are tested before anything starts, so no download is made that could not be
    // imported.
    if (!download || !import)
        throw std::logic_error("statement download not installed");
    zkw::ui::BusyScope busy;
    status(u"正在通讯，请稍候..."_s);
    status(u"正在下载数据，请稍候..."_s);
    download(u"/DownloadServlet"_s, u"?opcode=802&date="_s + year, SysInfo.AppPath + u"download/9203.bz2"_s);
    if (FtpParams.isSuccess != 1) {
        status(u"下载数据失败，请重试。"_s);
        return false;
    }
    status(u"正在导入数据，请稍候..."_s);
    // Imports from the path the download reported, which need not be the one requested above.
    if (!import(FtpParams.LocalFile, year)) {
        status(u"导入数据失败！"_s);
        return false;
    }
    // An empty status clears the progress text; after a failure the message is left standing.
    status({});
    return true;
}
