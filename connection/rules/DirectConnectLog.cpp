/*
 * Keeps the local ZLOperSerial log usable: it opens filtered lists of it, brings in newer rows
 * from the centre and turns the rows of one trace number into print records and PDF copies. The
 * list lives in the shared query DM->aqZL, while the document functions read their rows again
 * through a query of their own. Downloads report through FtpParams and printing is handed over in
 * the globals ZY and Out, so a caller has to use these before the next operation overwrites them.
 * The result windows and fWeb2 must be set up beforehand; without them the functions that need
 * them throw std::logic_error.
 */
#include "DirectConnectLog.h"

#include "Amounts.h"
#include "BusinessPdf.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataImport.h"
#include "DataModule.h"
#include "FileUtils.h"
#include "GridExport.h"
#include "IdCard.h"
#include "Interaction.h"
#include "Messages.h"
#include "NetworkTest.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TextUtils.h"
#include "TfWeb2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

using namespace Qt::StringLiterals;

QString ZLRetFlag, ZLRetYwlx, ZLRetReceipt;

namespace {

const QString kRefreshFailed = u"更新直联业务记录失败，请检查网络或稍后再试！"_s;
const QString kOverwrite = u"是否覆盖该文件？"_s;

// Jet's select in SQLite's dialect; the filter follows, then the order.
const QString kLogSelect =
    u"select operid, substr(workdate,1,4)||'-'||substr(workdate,5,2)||'-'||substr(workdate,7,2) as workdate_cn, "
    "workdate, result, ywlx, name, id_card_num, zhlx, pri_account, salary, proportion, month_pay, out_unit_code, "
    "out_unit_name, remark, TJDeadline, iif(TJDeadline='','',TJDeadline||'个月') as TJDeadline_cn, DXHTJReason "
    "from ZLOperSerial a where 1=1"_s;
// workdate is text with the year first, so sorting it as text is sorting by day. The leading blank
// matters because the clause is glued to the conditions.
const QString kLogOrder = u" order by workdate desc"_s;

int openLog(const QString& conditions, const zkw::db::Params& params)
{
    // The log window's list reads this shared query, so it is closed before it gets a new
    // statement. The "where 1=1" of kLogSelect lets the conditions be appended, or left out
    // altogether.
    zkw::db::Query& q = DM->aqZL;
    q.close();
    return OpenSql(q, kLogSelect + conditions + kLogOrder, params);
}

bool chosen(const QString& text) { return !text.isEmpty() && text != u"全部"_s; }

// Eight digits, the form in which workdate is stored; equality and "between" on the text therefore
// work as they would on dates.
QString today() { return QDate::currentDate().toString(u"yyyyMMdd"_s); }
QString dayText(const QDate& d) { return d.toString(u"yyyyMMdd"_s); }

// A trace number that may go into a request or a file name: letters, digits, "-" and "_".
// The unit account of a person's account: the basic one for "205" accounts, else the supplementary twin.
QString unitAccountOf(const QString& priAccount)
{
    // Looks at the tenth to twelfth characters: "123456789205..." belongs to the basic account. An
    // account too short to have them counts as supplementary.
    return priAccount.mid(9, 3) == QLatin1String("205") ? SysInfo.Account : SuppAccountOf(SysInfo.Account);
}

void dropTrailingSeparator(std::initializer_list<QString*> lists)
{
    for (QString* list : lists) {
        // Takes off one separator only, so "A;B;" becomes "A;B" while "A;;" becomes "A;" and an
        // empty last entry still has its place.
        if (list->endsWith(u';'))
            list->chop(1);
    }
}

// The rows of a trace number, each with the unit's account row of its account type.
struct TLogRow {
    QString name, priAccount, idNo, monthPay, outUnitName, outUnitCode, workdate, zhlx, tjDeadline, reason;
};
QList<TLogRow> rowsOf(const QString& operid, bool successOnly)
{
    // A query of its own, so that the row selected in the log window's DM->aqZL does not move.
    zkw::db::Query q(&DM->Conn);
    // No column of tb07_unit is read, but the join still filters: a log row whose account type the
    // unit has no row for is left out.
    QString sql = u"select a.name, a.pri_account, a.id_card_num, a.month_pay, a.out_unit_name, a.out_unit_code, "
                  "a.workdate, a.zhlx, a.TJDeadline, a.DXHTJReason from ZLOperSerial a, tb07_unit b "
                  "where a.zhlx = b.zhlx and a.operid = ?"_s;
    if (successOnly)
        sql += u" and a.result = '1'"_s;
    // The fixed order keeps the lists built from these rows parallel and decides which row the
    // callers take as the last.
    OpenSql(q, sql + u" order by a.rowid"_s, {operid});
    QList<TLogRow> rows;
    for (; !q.eof(); q.next()) {
        const auto text = [&q](const char* field) { return TrimBlanks(q.fieldByName(QString::fromLatin1(field)).asString()); };
        rows.append({text("name"), text("pri_account"), text("id_card_num"), text("month_pay"), text("out_unit_name"),
                     text("out_unit_code"), text("workdate"), text("zhlx"), text("TJDeadline"), text("DXHTJReason")});
    }
    return rows;
}

// A save dialog for a PDF, the program's own question before replacing a file; empty when cancelled.
QString choosePdfTarget(const QString& fileName, bool ownQuestion)
{
    zkw::ui::FileDialogRequest request;
    request.kind = zkw::ui::FileDialogKind::Save;
    request.fileName = fileName;
    request.filter = u"PDF (*.pdf)"_s;
    // Off when the caller asks about replacing by itself; otherwise the user would be asked twice.
    request.confirmOverwrite = !ownQuestion;
    // A cancelled dialog gives an empty list, and value(0) turns that into an empty string instead
    // of failing.
    return zkw::ui::interaction().fileDialog(request).value(0);
}

void copyTo(const QString& source, const QString& target)
{
    // The returned text is the reason of a failure; empty means the copy was made.
    const QString failure = CopyFileReplacing(source, target);
    if (!failure.isEmpty())
        ShowError(u"保存文件失败："_s + failure);
}

void offerCopy(const QString& file)
{
    const QString target = choosePdfTarget(QFileInfo(file).fileName(), false);
    if (!target.isEmpty())
        copyTo(file, target);
}

void download(const QString& params, const QString& localFile)
{
    // Creates the folder the local files go into; an existing one is no error. The outcome of the
    // download is not returned: callers read FtpParams.isSuccess.
    QDir(SysInfo.AppPath).mkpath(u"download"_s);
    if (!fWeb2)
        throw std::logic_error("the signed transport has not been created");
    fWeb2->ftpDownloadFile(u"/DownloadServlet"_s, params, localFile);
}

void clearTransferRecord()
{
    // These are the lists that get filled with +=, so without clearing, the people of the previous
    // document would stay in front. ZHLX and TJDeadline are not among them and FillStopReport
    // clears them itself.
    for (QString* list : {&ZY.Names, &ZY.Accounts, &ZY.CardIDs, &ZY.Moneys, &ZY.DWZHs})
        list->clear();
}

} // namespace

TDirectConnectWindows& DirectConnectWindows()
{
    static TDirectConnectWindows windows;
    return windows;
}

QString LocalRowsLostText(const QString& accepted, const std::exception& reason)
{
    // `accepted` has to end with the opening bracket "（", because the text after the trace number
    // closes it.
    return accepted + QStringLiteral("网上业务流水号") + FtpParams.operid +
           QStringLiteral("），但本地记录保存失败，请在直联业务查询中更新记录后核对：") + QString::fromUtf8(reason.what());
}

void ShowDirectConnectResult(const QString& flag, const QString& ywlx)
{
    ZLRetFlag = flag;
    ZLRetYwlx = ywlx;
    const TDirectConnectWindows& w = DirectConnectWindows();
    // Both windows are checked before the first is shown, so a missing log window is found at once
    // and not after the user has answered the result box.
    if (!w.resultBox || !w.log)
        throw std::logic_error("the direct-connect result windows are not installed");
    w.resultBox();
    // ZLRetReceipt is not reset here: the result box has to write it each time, or the answer of
    // the previous business decides.
    if (ZLRetReceipt == QLatin1String("1"))
        w.log();
}

int OpenZLLog(const TZLFilter& f)
{
    zkw::db::Params params;
    // The conditions and their values grow together, in the order of the question marks, so
    // w.sql() is only usable with this params. Values are bound and never become part of the
    // statement's text.
    SqlConditions w(params);
    if (!f.zhlx.isEmpty())
        w.add(u"zhlx = ?"_s, {f.zhlx});
    if (!f.ywlx.isEmpty())
        w.add(u"ywlx = ?"_s, {f.ywlx});
    if (!f.account.isEmpty())
        w.add(u"pri_account like ? escape '\\'"_s, {LikeContains(f.account)});
    if (!f.name.isEmpty())
        w.add(u"name like ? escape '\\'"_s, {LikeContains(f.name)});
    if (!f.idNo.isEmpty())
        w.add(u"(upper(id_card_num) = upper(?) or upper(id_card_num) = upper(?))"_s, {f.idNo, OtherIdForm(f.idNo)});
    if (chosen(f.resultText))
        w.add(u"result = ?"_s, {f.resultText == u"成功"_s ? u"1"_s : u"0"_s});
    if (f.time)
        w.add(u"workdate between ? and ?"_s, {dayText(f.time->first), dayText(f.time->second)});
    return openLog(w.sql(), params);
}

int OpenZLLogOfToday(const QString& ywlx)
{
    zkw::db::Params params;
    SqlConditions w(params);
    w.add(u"workdate = ?"_s, {today()});
    w.add(u"ywlx = ?"_s, {ywlx});
    return openLog(w.sql(), params);
}

TZLDocuments ZLDocumentsFor(const QString& ywlx, const QString& result)
{
    TZLDocuments d;
    // Every flag starts false, so a failed or unfinished row enables no document at all.
    if (TrimBlanks(result) != QLatin1String("1"))
        return d;
    const QString t = TrimBlanks(ywlx);
    const auto is = [&t](std::initializer_list<const char*> codes) {
        for (const char* c : codes) {
            if (t == QLatin1String(c))
                return true;
        }
        return false;
    };
    // One type may enable several documents: "F05" with result "1" gives the transfer notice and
    // the business list. A type in none of the lists leaves all the buttons off.
    d.transferNotice = is({"F05", "F55"});
    d.stopReport = is({"A21", "A23"});
    d.businessList = is({"A05", "F05", "F55"});
    d.sealAudit = is({"A0T"});
    d.baseTable = is({"A09"});
    d.salaryChange = is({"10304"});
    return d;
}

bool RefreshZLLog()
{
    if (!CheckJY())
        return false;
    zkw::db::Query q(&DM->Conn);
    // An aggregate gives one row even on an empty table, holding null, so the field below can be
    // read without checking for end of data.
    OpenSql(q, u"select max(operid)as operid  from ZLOperSerial "_s);
    SysInfo.Params = q.fieldByName(u"operid"_s).asString();
    return RefreshDownloadedLog(u"?opcode=758&date="_s + SysInfo.Params, u"download/0758.bz2"_s, u"ZLLogs"_s,
                                kRefreshFailed);
}

bool RefreshDownloadedLog(const QString& params, const QString& localFile, const QString& loadOp,
                          const QString& failedText)
{
    // The two parts are simply joined, so AppPath must end with a separator and localFile must not
    // begin with one.
    download(params, SysInfo.AppPath + localFile);
    if (FtpParams.isSuccess != 1) {
        ShowError(failedText);
        return false;
    }
    SysInfo.LoadOp = loadOp;
    bool imported = false;
    {
        // The log import runs inside its caller's transaction, hence this one. The block ends it,
        // by commit or by rollback, before any message appears, so the database is not held while
        // a dialog waits for the user.
        zkw::db::Transaction t(DM->Conn);
        imported = RunFileImport();
        if (imported)
            t.commit();
    }
    // Deleted after a failed import as well; the next refresh downloads afresh.
    QFile::remove(FtpParams.LocalFile);
    if (!imported) {
        ShowError(failedText);
        return false;
    }
    ShowInfo(u"更新成功！"_s);
    return true;
}

void ExportZLLog(const zkw::workbook::GridSource& grid, int rowCount)
{
    if (rowCount == 0) {
        ShowInfo(u"没有记录，不能导出"_s);
        return;
    }
    SaveGridAs(grid, false, u"Excel 97-2003 (*.xls);;Excel (*.xlsx)"_s);
}

QString FillTransferNotice(const QString& operid, const QString& ywlx)
{
    // Only the people the centre accepted appear on the notice, and ZY.Num counts just them.
    const QList<TLogRow> rows = rowsOf(operid, true);
    clearTransferRecord();
    ZY.Num = QString::number(rows.size());
    for (const TLogRow& r : rows) {
        ZY.Names += r.name + u';';
        ZY.Accounts += r.priAccount + u';';
        ZY.CardIDs += r.idNo + u';';
        ZY.Moneys += r.monthPay + u';';
        ZY.DWZHs += unitAccountOf(r.priAccount) + u';';
    }
    // With no rows the index is -1 and value() gives an empty TLogRow, so the notice comes out
    // blank instead of failing. The other unit and the date are taken from this one row for the
    // whole notice.
    const TLogRow last = rows.value(rows.size() - 1);
    if (TrimBlanks(ywlx) == QLatin1String("F05")) {
        ZY.CName = last.outUnitName;
        // Another unit's code beginning with "209" is replaced by its basic account; other codes
        // are used unchanged.
        ZY.CAccount = last.outUnitCode.startsWith(u"209"_s) ? BasicAccountOf(last.outUnitCode) : last.outUnitCode;
        ZY.isDZC = false;
        dropTrailingSeparator({&ZY.Names, &ZY.Accounts, &ZY.CardIDs, &ZY.Moneys, &ZY.DWZHs});
        ZY.zhytype = 2;
    } else {
        // A transfer in: every person went to the centre's sealing account.
        ZY.CName.clear();
        ZY.CAccount.clear();
        // One entry per person keeps these lists parallel to ZY.Names: three rows give the name
        // and the account three times each.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            ZY.CName += u"岷安市公积金管理中心住房公积金集中封存专户;"_s;
            ZY.CAccount += u"604172953205;"_s;
        }
        dropTrailingSeparator({&ZY.Names, &ZY.Accounts, &ZY.DWZHs, &ZY.CardIDs});
        ZY.zhytype = 1;
    }
    ZY.Date = last.workdate;
    return u"TfRptZC"_s;
}

QString FillStopReport(const QString& operid, const QString& ywlx)
{
    // Unlike the transfer notice, this takes the rows of the trace number whatever their result.
    const QList<TLogRow> rows = rowsOf(operid, false);
    const TLogRow last = rows.value(rows.size() - 1);
    // "A23" fills only Out and leaves ZY alone; everything after this branch is for the report
    // printed from ZY.
    if (TrimBlanks(ywlx) == QLatin1String("A23")) {
        QStringList names, accounts, ids, types;
        for (const TLogRow& r : rows) {
            names << r.name;
            accounts << r.priAccount;
            ids << r.idNo;
            types << r.zhlx;
        }
        Out.DXH_Names = names.join(u';');
        Out.DXH_Accounts = accounts.join(u';');
        Out.DXH_IDNos = ids.join(u';');
        Out.DXH_ZHLX = types.join(u';');
        Out.DXHTJReason = last.reason;
        return u"TfRptDXHTJ"_s;
    }
    clearTransferRecord();
    ZY.ZHLX.clear();
    ZY.TJDeadline.clear();
    ZY.Num = QString::number(rows.size());
    for (const TLogRow& r : rows) {
        ZY.Names += r.name + u';';
        ZY.Accounts += r.priAccount + u';';
        ZY.CardIDs += r.idNo + u';';
        ZY.DWZHs += unitAccountOf(r.priAccount) + u';';
        ZY.ZHLX += r.zhlx + u';';
    }
    dropTrailingSeparator({&ZY.Names, &ZY.Accounts, &ZY.CardIDs, &ZY.DWZHs, &ZY.ZHLX});
    zkw::db::Query q(&DM->Conn);
    // The log lookup is completed from RPT_ZY, by the trace number and the last person's account.
    // When no row is found the receiving unit stays blank and the report is still offered.
    const bool found = OpenSql(q, u"select out_unit_name, out_unit_code from RPT_ZY where operid = ? and pri_account = ?"_s,
                               {operid, last.priAccount}) > 0;
    ZY.CName = found ? q.fieldByName(u"out_unit_name"_s).asString() : QString();
    ZY.CAccount = found ? q.fieldByName(u"out_unit_code"_s).asString() : QString();
    ZY.Date = last.workdate;
    ZY.zhytype = 2;
    ZY.TJDeadline = last.tjDeadline;
    // The flag follows from the deadline alone: a row with months in TJDeadline sets it, an empty
    // one clears it.
    ZY.isDZC = !ZY.TJDeadline.isEmpty();
    return u"TfRptZC"_s;
}

QString BusinessListFormType(const QString& ywlx)
{
    return TrimBlanks(ywlx) == QLatin1String("A05") ? u"bzds10"_s : u"bzds9"_s;
}

void SaveBusinessFormPdf(const QString& formType, const QString& operid, const QString& zhlx)
{
    // This name hides the helper download() inside the function. With an empty hook, or when it
    // returns false, no copy is offered and nothing is said here.
    const auto& download = ZLGLHooks().downloadBzdsPdf;
    if (download && download(formType, TrimBlanks(operid), TrimBlanks(zhlx)))
        offerCopy(FtpParams.LocalFile);
}

void OfferPdfCopy(const QString& file) { offerCopy(file); }

void SaveBaseAdjustmentTable(const QString& operid, const QString& zhlx)
{
    const auto& print = ZLGLHooks().printJSTZTable;
    if (!print) {
        ShowInfo(QStringLiteral("该功能尚未开放。"));
        return;
    }
    // Told before the table is made, because it shows the last adjustment even when another row is
    // selected.
    ShowInfo(u"本表单为最后一次办理基数调整业务的表单，与选中的业务记录无关。"_s);
    const QString file = print(TrimBlanks(operid), TrimBlanks(zhlx));
    if (!file.isEmpty())
        offerCopy(file);
}

void SaveSalaryChangePdf(const QString& operid)
{
    const QString target = choosePdfTarget(
        u"个别员工工资变更_"_s + QDateTime::currentDateTime().toString(u"yyyyMMddhhmmss"_s) + u".pdf"_s, true);
    // The cancel test comes first, so someone who closes the dialog never gets to the CheckJY
    // guard.
    if (target.isEmpty() || !CheckJY())
        return;
    if (QFileInfo::exists(target) && AskOkCancel(kOverwrite) != IDOK)
        return;
    // Clears what an earlier transfer left, so that isSuccess below speaks of this download.
    ClearFtpParams();
    SysInfo.Params = TrimBlanks(operid);
    // The trace number goes into the request: only a plain one is sent.
    if (!IsPlainTraceNo(SysInfo.Params)) {
        ShowError(u"下载失败！"_s);
        return;
    }
    // The PDF goes to a working file first; an existing target is replaced only once the download
    // has proved to be a PDF.
    const QString local = SysInfo.AppPath + u"download/0761.pdf"_s;
    download(u"?opcode=761&date="_s + SysInfo.Params, local);
    // Only a PDF counts: a page or a message from the centre is a failed download.
    const bool ok = FtpParams.isSuccess == 1 && StartsAsPdf(local);
    if (!ok) {
        QFile::remove(local);
        ShowError(u"下载失败！"_s);
        return;
    }
    const QString failure = CopyFileReplacing(local, target);
    // Removed before the copy's outcome is looked at, so the working file goes on either path.
    QFile::remove(local);
    if (!failure.isEmpty()) {
        ShowError(u"保存文件失败："_s + failure);
        return;
    }
    ShowInfo(u"下载成功！"_s);
}

TZLGLHooks& ZLGLHooks()
{
    // Only the PDF download is preset. Returning a reference lets the program or a test put in the
    // others.
    static TZLGLHooks hooks{DownloadBzdsPdf, {}, {}};
    return hooks;
}
