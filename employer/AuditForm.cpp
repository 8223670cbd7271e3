/*
 * Fetches a PDF form from the centre and puts it where the user chose. The helpers build
 * AuditFormKind values, the accessors hand these out as function-local statics, and
 * DownloadAuditForm works through the one it is given: target, stop checks, test of the number,
 * temporary file, copy. The overload for a query only picks the number from the current row and
 * passes it on. Differences between the businesses sit in the kind, so the download path itself
 * does not branch by business.
 */
#include "AuditForm.h"

#include "BusinessPdf.h"
#include "Clock.h"
#include "Database.h"
#include "FileUtils.h"
#include "Interaction.h"
#include "Messages.h"
#include "NetworkTest.h"
#include "Records.h"
#include "RequestSigning.h"
#include "TextUtils.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// With `byTrace` the temporary file takes the trace number as its name; without it the name is
// fixed per opcode, so "755" gives download/0755.pdf whatever the trace. The request carries the
// trace number in both cases.
AuditFormKind opcodeKind(const QString& prefix, const QString& opcode, bool byTrace, bool deleteTemp, bool networkFirst)
{
    AuditFormKind k;
    k.prefix = prefix;
    k.servlet = u"/DownloadServlet"_s;
    // The opcode is captured by value because the lambda lives on in a static kind after this call
    // has returned.
    k.query = [opcode](const QString& trace) { return u"?opcode="_s + opcode + u"&date="_s + trace; };
    k.tempFile = [opcode, byTrace](const QString& trace) {
        return u"download/"_s + (byTrace ? trace : u"0"_s + opcode) + u".pdf"_s;
    };
    k.deleteTemp = deleteTemp;
    k.networkFirst = networkFirst;
    return k;
}

AuditFormKind bzds5Kind(const QString& prefix)
{
    AuditFormKind k;
    k.prefix = prefix;
    k.servlet = u"/DownloadBzdsServlet"_s;
    // SysInfo.Account is read when the query is built, not when the kind is, so the static kind
    // follows the account current at download time.
    k.query = [](const QString& trace) {
        return u"?urlbzdstype=bzds5&trace_no="_s + trace + u"&code="_s + EscapeRawValue(SysInfo.Account);
    };
    k.tempFile = [](const QString& trace) { return u"download/"_s + trace + u".pdf"_s; };
    k.networkFirst = true;
    return k;
}

bool stoppedByOverwrite(const QString& target)
{
    return QFile::exists(target) && AskOkCancel(u"是否覆盖该文件？"_s) != IDOK;
}

} // namespace

const AuditFormKind& InfoChangeAuditForm(bool list)
{
    static const AuditFormKind result = opcodeKind(u"单位住房公积金账户信息修改审核表_"_s, u"755"_s, true, false, false);
    static const AuditFormKind fromList = opcodeKind(u"单位住房公积金账户信息修改审核表_"_s, u"755"_s, true, true, true);
    return list ? fromList : result;
}

const AuditFormKind& BranchChangeAuditForm()
{
    static const AuditFormKind k = opcodeKind(u"单位住房公积金缴存网点变更审核表_"_s, u"755"_s, false, true, false);
    return k;
}

const AuditFormKind& ClosingAuditForm()
{
    static const AuditFormKind k = opcodeKind(u"单位公积金账户销户审核表_"_s, u"756"_s, false, true, false);
    return k;
}

const AuditFormKind& SupplementaryAuditForm(bool list)
{
    static const AuditFormKind result = bzds5Kind(u"单位补充住房公积金缴存登记审核表_"_s);
    static const AuditFormKind fromList = bzds5Kind(u"单位补充住房公积金账户设立审核表_"_s);
    return list ? fromList : result;
}

const AuditFormKind& EntrustedDebitAuditForm()
{
    static const AuditFormKind k = [] {
        AuditFormKind d;
        d.prefix = u"委托扣款业务审核单_"_s;
        d.servlet = u"/DownloadServlet"_s;
        d.query = [](const QString& account) { return u"?opcode=760&code="_s + account; };
        d.tempFile = [](const QString& account) { return u"download/760&code="_s + account + u".pdf"_s; };
        d.networkFirst = true;
        return d;
    }();
    return k;
}

AuditDownload DownloadAuditForm(const AuditFormKind& kind, const QString& traceNo)
{
    zkw::ui::FileDialogRequest request;
    request.kind = zkw::ui::FileDialogKind::Save;
    request.fileName = kind.prefix + Now().toString(u"yyyyMMddhhmmss"_s);
    request.filter = u"*.pdf (*.pdf)"_s;
    request.confirmOverwrite = false; // the program asks its own question
    QString target = zkw::ui::interaction().fileDialog(request).value(0);
    if (target.isEmpty())
        return AuditDownload::Stopped;
    // Completed before the overwrite question, so that the question is about the file really
    // written: "form" becomes "form.pdf", while "form.v2" already has a suffix and stays as it is.
    if (QFileInfo(target).suffix().isEmpty())
        target += u".pdf"_s;
    // In either order the first check that stops keeps the second from running, so the user sees
    // only one of them.
    if (kind.networkFirst ? !CheckJY() || stoppedByOverwrite(target) : stoppedByOverwrite(target) || !CheckJY())
        return AuditDownload::Stopped;

    const QString failed = u"下载失败！"_s;
    // The number names the temporary file and goes into the request.
    if (!IsPlainTraceNo(traceNo)) {
        ShowError(failed);
        return AuditDownload::Failed;
    }
    const QString temp = SysInfo.AppPath + kind.tempFile(traceNo);
    // An empty text from CopyFileReplacing counts as success. The copy starts only after a
    // successful download, so a failed one never reaches the target.
    if (!DownloadPdfFile(kind.servlet, kind.query(traceNo), temp) || !CopyFileReplacing(temp, target).isEmpty()) {
        ShowError(failed);
        return AuditDownload::Failed;
    }
    if (kind.deleteTemp)
        QFile::remove(temp);
    ShowInfo(u"下载成功！"_s);
    return AuditDownload::Saved;
}

AuditDownload DownloadAuditForm(const AuditFormKind& kind, zkw::db::Query& list)
{
    if (!list.active() || list.isEmpty()) {
        ShowError(u"数据表中没有记录！"_s);
        return AuditDownload::Stopped;
    }
    return DownloadAuditForm(kind, TrimBlanks(list.fieldByName(u"operid"_s).asString()));
}

bool EnableButton1(zkw::db::Query& list)
{
    // Evaluated left to right: the field is read only on an open list that has a row.
    return list.active() && !list.isEmpty() && TrimBlanks(list.fieldByName(u"retcode"_s).asString()) == u"1"_s;
}
