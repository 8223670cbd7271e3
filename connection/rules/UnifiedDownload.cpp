/*
 * Brings account data into the program in steps, each ending with a data file handed to
 * RunFileImport. The unit step takes its record from the replaceable UnitInfoService and writes
 * the file itself, while the other three share downloadAndImport. The steps are linked through
 * SysInfo and FtpParams instead of arguments: the unit step stores the account that the staff step
 * puts in its request, and failure texts wait in FtpParams.ErrorMsg. AutoDownloadSteps and
 * RunUnifiedDownload chain the first two steps, each with its own condition for the second.
 */
#include "UnifiedDownload.h"

#include "DataFiles.h"
#include "DataImport.h"
#include "JsonReplies.h"
#include "JsonServices.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TfWeb2.h"

#include <QDateTime>
#include <QFile>

namespace {

void refreshMainWindow()
{
    if (MainWindowRefreshHook())
        MainWindowRefreshHook()();
}

QString downloadFolder() { return SysInfo.AppPath + QStringLiteral("download/"); }

// A value on one line of the unit file: a line break inside it would end the record.
QString oneLine(QString value)
{
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

QString unitLine(const TUnitBasic& b)
{
    // The values carry no names, so their order alone ties them to the columns of the layout. A
    // new value has to be placed in step with it.
    return FormatDataRecord(DataLayoutOf(DataLayoutId::UnitBasic),
                            {oneLine(b.unit_code), oneLine(b.unit_name), oneLine(b.address), oneLine(b.Telephone),
                             oneLine(b.post_code), oneLine(b.connector), oneLine(b.unit_atr_code1),
                             oneLine(b.unit_atr_code2), oneLine(b.unit_atr_code3), oneLine(b.unit_atr_code4),
                             oneLine(b.respon_code), oneLine(b.branch_code), oneLine(b.org_code),
                             oneLine(b.Credit_Code), oneLine(b.principalname), oneLine(b.gb_legal_person_type),
                             oneLine(b.legal_person_type), oneLine(b.companyProperty), oneLine(b.mobile),
                             oneLine(b.frzjlx)});
}

QString accountLine(const TUnit& u)
{
    return FormatDataRecord(DataLayoutOf(DataLayoutId::UnitAccount),
                            {oneLine(u.unit_code), oneLine(u.state), oneLine(u.Total_worker_num),
                             oneLine(u.pay_worker_num), oneLine(u.last_pay_month), oneLine(u.premon_pay_amount),
                             oneLine(u.premon_pay_num), oneLine(u.open_date), oneLine(u.Close_date),
                             oneLine(u.nj_card_num), oneLine(u.nj_date), oneLine(u.jcbl),
                             oneLine(u.start_payment_date), oneLine(u.person_payment_ratio), oneLine(u.wt_flag),
                             oneLine(u.lastpaytime)});
}

// Download of a data file through the worker thread, then its import; the unpacked file goes either way.
bool downloadAndImport(const QString& params, const QString& file, const QString& loadOp, bool refresh)
{
    try {
        if (!fWeb2) {
            FtpParams.ErrorMsg = QStringLiteral("下载失败！");
            return false;
        }
        fWeb2->ftpThreadDownloadFile(QStringLiteral("/DownloadServlet"), params, downloadFolder() + file);
        // The download's result is read from FtpParams.isSuccess; anything but 1 ends the step
        // before an import is tried.
        if (FtpParams.isSuccess != 1)
            return false;
        // RunFileImport takes no arguments, so the kind of data has to stand in SysInfo.LoadOp
        // before the call.
        SysInfo.LoadOp = loadOp;
        const bool imported = RunFileImport();
        QFile::remove(FtpParams.LocalFile);
        if (imported && refresh)
            refreshMainWindow();
        return imported;
    } catch (const std::exception&) {
        FtpParams.ErrorMsg = QStringLiteral("数据导入失败！");
        return false;
    }
}

} // namespace

std::function<bool(TUnitInfoNew&)>& UnitInfoService()
{
    // The function object is static and returned by reference, so assigning to the result replaces
    // the service for later calls.
    static std::function<bool(TUnitInfoNew&)> service = [](TUnitInfoNew& info) {
        // The envelope's handling has told the user already when the service failed.
        const QString json = GetWebJson(QStringLiteral("3_单位账户信息"));
        return !json.isEmpty() && JsonParser.ParseJson_UnitInfoNew(json, info);
    };
    return service;
}

std::function<void()>& MainWindowRefreshHook()
{
    static std::function<void()> hook;
    return hook;
}

bool WriteUnitInfoFile(const QString& fileName, const TUnitInfoNew& info, QString* error)
{
    QStringList lines{unitLine(info.unitBasic), accountLine(info.unit_JB)};
    // An empty unit_code means the unit has no supplementary account; the file then has three
    // lines instead of four.
    if (!info.unit_BC.unit_code.isEmpty())
        lines << accountLine(info.unit_BC);
    lines << DataTimeLine(QDate::currentDate());
    QString why;
    if (WriteDataFile(fileName, lines, why))
        return true;
    if (error)
        *error = why;
    return false;
}

bool DownLoad_UnitInfo()
{
    // A message of an earlier download must not pass for this step's.
    FtpParams.ErrorMsg.clear();
    TUnitInfoNew info;
    // The first test is for an empty function object, which would throw when called.
    if (!UnitInfoService() || !UnitInfoService()(info))
        return false;
    const QString file = downloadFolder() + QStringLiteral("9201_");
    QString error;
    if (!WriteUnitInfoFile(file, info, &error)) {
        FtpParams.ErrorMsg = error;
        return false;
    }
    SysInfo.LoadOp = QStringLiteral("DWZHNew");
    ClearFtpParams();
    // Set after ClearFtpParams, so that the clearing cannot touch the name of the file to import.
    FtpParams.LocalFile = file;
    const bool imported = RunFileImport();
    QFile::remove(file);
    if (!imported)
        return false;
    // Reached only after a successful import, so a failed step leaves the session on its former
    // unit. DownLoad_PriInfo builds its request from this Account.
    SysInfo.Account = info.unit_JB.unit_code;
    SysInfo.CompanyName = info.unitBasic.unit_name;
    SysInfo.LastMonth = info.unit_JB.last_pay_month;
    SysInfo.DWXXTime_SEC = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    refreshMainWindow();
    return true;
}

bool DownLoad_PriInfo()
{
    return downloadAndImport(QStringLiteral("?opcode=701&code=") + SysInfo.Account, QStringLiteral("9203.bz2"),
                             QStringLiteral("ZGZH"), true);
}

bool DownLoad_UnitDetailInfo()
{
    // SysInfo.Params must hold the date range before the call, as it goes into the request
    // unchanged.
    return downloadAndImport(QStringLiteral("?opcode=602&date=") + SysInfo.Params, QStringLiteral("9202.bz2"),
                             QStringLiteral("DWZHDetail"), false);
}

bool DownLoad_PriDetailInfo()
{
    return downloadAndImport(QStringLiteral("?opcode=702&date=") + SysInfo.Params, QStringLiteral("9204.bz2"),
                             QStringLiteral("ZGZHDetail"), false);
}

void AutoDownloadSteps()
{
    if (DownLoad_UnitInfo())
        DownLoad_PriInfo();
}

QStringList TipsMsgPieces(const QString& text)
{
    constexpr int kWidth = 20;
    // An empty text still gives one empty piece. 45 characters give pieces of 20, 20 and 5; of 70
    // characters the last 10 are dropped.
    QStringList pieces{text.left(kWidth)};
    for (int from = kWidth; from < text.size() && pieces.size() < 3; from += kWidth)
        pieces << text.mid(from, kWidth);
    return pieces;
}

QString UnifiedDownloadNote()
{
    return QStringLiteral("单位完成1、2两项数据下载后即可正常操作所有的直联业务，若需下载3、4两项信息，可至\"数据下载及查询\"中进行分项数据下载。");
}

UnifiedDownloadRun RunUnifiedDownload(const std::function<void(const QString&)>& tips)
{
    UnifiedDownloadRun run;
    run.attempted[0] = true;
    run.done[0] = DownLoad_UnitInfo();
    if (!run.done[0])
        tips(QStringLiteral("1-->数据传输失败：") + FtpParams.ErrorMsg.trimmed());
    run.attempted[1] = true;
    // What counts here is OpenUnitAccounts, not done[0]: after a failed unit step the staff step
    // still runs unless this gives 0. With 0 the step is reported as attempted but not done.
    if (OpenUnitAccounts() == 0) {
        tips(QStringLiteral("2-->请先下载单位信息!"));
    } else {
        run.done[1] = DownLoad_PriInfo();
        if (!run.done[1])
            tips(QStringLiteral("2-->数据传输失败：") + FtpParams.ErrorMsg.trimmed());
    }
    tips(UnifiedDownloadNote());
    SaveSysParam(QStringLiteral("LastDownLoadDate"), QStringLiteral("最后统一数据下载日期"),
                 QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    return run;
}
