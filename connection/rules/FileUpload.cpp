/*
 * Sends a business's file to the centre and then the request that tells the centre what to do with
 * it. RunFileUpload goes through the installed window or, without one, straight to RunUploadStep,
 * which posts the file, keeps the centre's name for it in FtpParams.RemoteFile and calls
 * WebAfterUpload; the key builders put that name into the second request. The business sets
 * SysInfo.Op, FtpParams and its own record (ZY, FC_ZL, JSTZ or ZLHBJInfo) beforehand. The readers
 * leave the outcome in the same globals, and a false return does not by itself mean that the
 * business failed.
 */
#include "FileUpload.h"

#include "BusinessRecords.h"
#include "FileUtils.h"
#include "Messages.h"
#include "OperationReaders.h"
#include "Records.h"
#include "TextReply.h"
#include "TextUtils.h"
#include "UploadPost.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <exception>

using namespace Qt::StringLiterals;

TUploadQryWindow* fUploadQry = nullptr;

namespace {

// The progress window of the upload that is running, for the base-adjustment reader.
TUploadWindow* g_window = nullptr;

const QString kNoFile = u"没有该上传文件！"_s;

// Both texts are zero-terminated UTF-16, which is what QString::fromUtf16 needs when it gets no
// length.
struct TUploadType {
    const char16_t* op;
    const char16_t* type;
};
// "转移" is absent because its type depends on the direction; UploadTypeOf settles it before it
// searches here.
const TUploadType kUploadTypes[] = {
    {u"基数调整", u"1"}, {u"待销户停缴", u"2"},        {u"待转出停缴", u"3"},          {u"启封", u"4"},
    {u"封存", u"6"},     {u"月缴存额上限调整2", u"8"}, {u"补缴核定", u"9"}, {u"问题反馈_上传文件", u"997"},
};

// The encoded text is plain ASCII, so Latin-1 loses nothing. An "&" inside a value becomes "%26"
// and cannot start a new parameter.
QString queryValue(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

// Ends a step whose reason the user has now seen: ErrorMsg is emptied so that the business has
// nothing left to tell, and the constant false lets callers return it directly.
bool uploadFailed(const QString& message)
{
    ShowError(message);
    FtpParams.ErrorMsg.clear();
    FtpParams.isSuccess = 0;
    return false;
}

// The reply of the upload servlet: the name of the stored file, or why there is none.
bool postFile(const QString& url)
{
    const TransportReply reply = PostUploadFile(url, FtpParams.LocalFile);
    if (!reply.answered())
        return uploadFailed(u"上传文件连接服务器失败！"_s);
    QString name = reply.text;
    name.remove(u'\n');
    // Tested before the name is accepted, since "busy" would pass the checks below and be kept as
    // the name of a file.
    if (TrimBlanks(name) == QLatin1String("busy"))
        return uploadFailed(kBusyText);
    // An empty answer or a page of markup is no file name.
    if (name == QLatin1String("error") || TrimBlanks(name).isEmpty() || name.contains(u'<'))
        return uploadFailed(u"上传文件失败！"_s);
    FtpParams.RemoteFile = name;
    return true;
}

// Key lists: `filename` is always the centre's name of the uploaded file.
QString remoteFile() { return FtpParams.RemoteFile; }

QString baseAdjustmentKeys()
{
    return TKeyList()
        .raw(u"accountType="_s, FtpParams.accountType)
        .raw(u"&WTFlag="_s, JSTZ.WTFlag)
        .raw(u"&blreason="_s, JSTZ.BLReason)
        .raw(u"&filename="_s, remoteFile())
        .fixed(u"&type=1"_s);
}

// The counterpart of capKeys in DebitOperations.cpp: yjtz is 0 and the people come in the uploaded
// file.
QString capUploadKeys()
{
    return TKeyList()
        .raw(u"accountType="_s, FtpParams.accountType)
        .raw(u"&filename="_s, remoteFile())
        .raw(u"&num="_s, QString::number(FtpParams.Num))
        .fixed(u"&yjtz=0"_s);
}

// Three businesses share this servlet and are told apart only by type, which has the same values
// as in kUploadTypes.
QString stopKeys(const QString& type)
{
    return TKeyList()
        .raw(u"accountType="_s, FtpParams.accountType)
        .raw(u"&num="_s, QString::number(FtpParams.Num))
        .raw(u"&filename="_s, remoteFile())
        .raw(u"&type="_s, type);
}
QString pendingTransferKeys() { return stopKeys(u"3"_s); }
QString pendingClosingKeys() { return stopKeys(u"2"_s); }
QString unsealKeys() { return stopKeys(u"4"_s); }

QString transferKeys()
{
    return TKeyList()
        .raw(u"accountType="_s, FtpParams.accountType)
        .raw(u"&out="_s, ZY.iAccount)
        .raw(u"&in="_s, ZY.CAccount)
        .raw(u"&num="_s, ZY.Num)
        .raw(u"&filename="_s, remoteFile())
        .raw(u"&zhytype="_s, QString::number(ZY.zhytype));
}
// Used in place of the fixed path in the table, as the servlet depends on data known only when the
// request is sent: only a transfer out (zhytype 2) with isYQHJSQ set goes to the other one.
QString transferPath()
{
    return SysInfo.isYQHJSQ && ZY.zhytype == 2 ? u"/ZHYYQServlet?"_s : u"/ZHYNewServlet?"_s;
}

QString sealKeys()
{
    // The request has room for one reason and one date, so the first person's stand for the whole
    // file. An empty list gives a default entry instead of an error.
    const TFC_One first = FC_ZL.FC_List.value(0);
    return TKeyList()
        .raw(u"acct_type="_s, FtpParams.accountType)
        .raw(u"&out="_s, FC_ZL.iAccount)
        .raw(u"&in="_s, FC_ZL.CAccount)
        .raw(u"&num="_s, FC_ZL.Num)
        .raw(u"&filename="_s, remoteFile())
        .raw(u"&fcreason="_s, first.sReason)
        .raw(u"&fcdate="_s, first.sFCNY);
}
QString sealPath() { return SysInfo.isYQHJSQ ? u"/FCYQServlet?"_s : u"/FCServlet?"_s; }

QString assessmentKeys()
{
    const QString& zhlx = ZLHBJInfo.sZHLX;
    // "10" is sent as 1 and "20" as 2; any other account type goes out empty.
    const QString type = zhlx == QLatin1String("10") ? u"1"_s : zhlx == QLatin1String("20") ? u"2"_s : QString();
    return TKeyList()
        .enc(u"name="_s, SysInfo.CompanyName)
        .code()
        .raw(u"&type="_s, type)
        .raw(u"&subremitreason="_s, ZLHBJInfo.iBJReason == 1 ? u"50"_s : QString())
        .raw(u"&personaccountfundnum="_s, BJ.Account)
        .raw(u"&totalremitamount="_s, ZLHBJInfo.sAmount)
        .raw(u"&start="_s, BJ.BJbgdate1)
        .raw(u"&end="_s, BJ.BJeddate1)
        .raw(u"&pri_account="_s, BJ.Account)
        .raw(u"&filename="_s, remoteFile());
}

// The zero before a path function fills the place of the flags, which other tables use for values
// such as BrowserPost.
const TOperation kUploadOperations[] = {
    {u"基数调整", u"/JSTZUploadServlet?", baseAdjustmentKeys, wbJSTZUpload},
    {u"月缴存额上限调整2", u"/RCJSTZUploadServlet?", capUploadKeys, wbRCJSTZ},
    {u"待转出停缴", u"/UploadServlet?", pendingTransferKeys, wbAfterUpload},
    {u"待销户停缴", u"/UploadServlet?", pendingClosingKeys, wbAfterUpload},
    {u"启封", u"/UploadServlet?", unsealKeys, wbAfterUpload},
    {u"转移", u"/ZHYNewServlet?", transferKeys, wbAfterUpload, 0, transferPath},
    {u"封存", u"/FCServlet?", sealKeys, wbAfterUpload, 0, sealPath},
    {u"补缴核定", u"/BJHDHxServlet?", assessmentKeys, wbBJHDUpload},
};

} // namespace

// The previous window is kept and put back by the destructor, so nested uploads work and an
// exception cannot leave g_window pointing at a window that is gone.
TUploadWindowScope::TUploadWindowScope(TUploadWindow& window) : previous_(g_window) { g_window = &window; }
TUploadWindowScope::~TUploadWindowScope() { g_window = previous_; }

QString UploadTypeOf(const QString& op)
{
    // Direction 1 gives "5" and 2 gives "6", the type that sealing has too. An unset direction or
    // an unknown operation gives an empty type, and the URL is still built with it.
    if (op == u"转移"_s) {
        if (ZY.zhytype == 1)
            return u"5"_s;
        return ZY.zhytype == 2 ? u"6"_s : QString();
    }
    for (const TUploadType& t : kUploadTypes) {
        if (op == QString::fromUtf16(t.op))
            return QString::fromUtf16(t.type);
    }
    return {};
}

QString UploadUrl()
{
    QString url = SysInfo.UploadURL + u"/UploadNewServlet?accountType="_s + queryValue(FtpParams.accountType) +
                  u"&code="_s + queryValue(SysInfo.Account) + u"&num="_s + QString::number(FtpParams.Num) +
                  u"&cardid="_s + queryValue(SysInfo.WatchCardId) + u"&type="_s + queryValue(UploadTypeOf(SysInfo.Op));
    // The parameter is left out entirely when there is no extension, not sent empty.
    if (!FtpParams.fileExt.isEmpty())
        url += u"&fileext="_s + queryValue(FtpParams.fileExt);
    return url;
}

bool RunUploadStep(TUploadWindow& window)
{
    const TUploadWindowScope current(window);
    // The name comes only from this upload's answer: a failure leaves it empty for the business.
    FtpParams.RemoteFile.clear();
    // A missing file is told through the panel and ErrorMsg only, without a message box, so the
    // business can still show the reason.
    if (!QFileInfo(FtpParams.LocalFile).isFile()) {
        window.setPanelText(kNoFile);
        FtpParams.ErrorMsg = kNoFile;
        return false;
    }
    const QString url = UploadUrl();
    if (FtpParams.istocompress) {
        try {
            CompressBz2(FtpParams.LocalFile);
        } catch (const std::exception& e) {
            return uploadFailed(u"压缩上传文件失败："_s + QString::fromLocal8Bit(e.what()));
        }
        // From here LocalFile names the compressed copy, "a.xls" becoming "a.xls.bz2", and it is
        // not set back. A business therefore sets LocalFile anew before each upload.
        FtpParams.LocalFile += u".bz2"_s;
    }
    // The result is held back so that the copy can be deleted after success and failure alike,
    // before the second request starts.
    const bool posted = postFile(url);
    // The compressed copy exists only for the post; the business keeps its own file.
    if (FtpParams.istocompress)
        QFile::remove(FtpParams.LocalFile);
    // The second request runs only with a stored file, since its keys need RemoteFile.
    if (!posted || !WebAfterUpload())
        return false;
    window.showDoneButton();
    return true;
}

std::function<void()>& UploadWindowHook()
{
    static std::function<void()> hook;
    return hook;
}

void RunFileUpload()
{
    FtpParams.isUP = true;
    if (UploadWindowHook()) {
        UploadWindowHook()();
        return;
    }
    // Takes the window's calls and drops them, so the same step runs without a screen. Its result
    // is dropped too: callers read FtpParams.
    struct NoWindow : TUploadWindow {
        void setPanelText(const QString&) override {}
        void showDoneButton() override {}
    } none;
    RunUploadStep(none);
}

bool WebAfterUpload() { return RunCurrentOperation(); }

std::span<const TOperation> AfterUploadOperations() { return kUploadOperations; }

bool wbAfterUpload(const TransportReply& reply, Transport via)
{
    const TTextReply r(reply, SeparatorOf(via));
    if (r.busy())
        return uploadFailed(kBusyText);
    if (!r.text().startsWith(u'0') && !r.text().startsWith(u'1'))
        return uploadFailed(r.failText(u"上传失败！"_s));
    // Read before the status, so a refusal has its trace number as well; the reason and the record
    // it concerns follow in fields 2 and 3.
    FtpParams.operid = r.field(1);
    if (r.field(0) == QLatin1String("0")) {
        FtpParams.isSuccess = 1;
    } else {
        FtpParams.isSuccess = 0;
        FtpParams.ErrorMsg = r.field(2);
        FtpParams.ErrorMsgRecordInfo = r.field(3);
    }
    return false; // the business reads isSuccess
}

bool wbJSTZUpload(const TransportReply& reply, Transport via)
{
    // Either window may be absent, so both are reached through these guards and the reader also
    // works in an upload without windows.
    const auto panel = [](const QString& text) {
        if (g_window)
            g_window->setPanelText(text);
    };
    const auto memo = [](const QStringList& lines, bool show) {
        if (fUploadQry)
            fUploadQry->setMemoLines(lines, show);
    };
    // Done before any of the returns, so that a busy or refused upload gets the button too.
    if (g_window)
        g_window->showDoneButton();
    const TTextReply r(reply, SeparatorOf(via));
    if (r.busy()) {
        ShowError(kBusyText);
        memo({u"上传基数调整失败，可按右下方“调整结果”查看原因。如需帮助可拨打12329。"_s}, false);
        return false;
    }
    // Only a reply of exactly four fields carries a trace number. The choice yields the variable
    // itself: account type "1" writes traceNo, any other traceNo_BC.
    if (r.fieldCount() == 4)
        (FtpParams.accountType == QLatin1String("1") ? JSTZ.traceNo : JSTZ.traceNo_BC) = r.field(2);
    JSTZ.retMsg = r.field(1);
    if (!r.text().startsWith(u'0')) {
        panel(u"基数调整数据上传失败!"_s);
        // A reply that is no answer of the centre shows why, not an empty reason.
        memo({r.text().startsWith(u'1') ? JSTZ.retMsg : r.failText(u"网络连接失败！"_s)}, true);
        // True although the centre refused: the reply has been dealt with and shown, and the
        // reason is in JSTZ.retMsg.
        return true;
    }
    panel(u"基数调整数据已上传！"_s);
    // Marks the basic adjustment only: with strZHLX "20" an accepted upload sets it to false.
    JSTZ.JBSucceed = JSTZ.strZHLX == QLatin1String("10");
    // Without the window the time is empty and the sentence below simply omits it.
    const QString when = fUploadQry ? fUploadQry->predictResultTime(JSTZ.WTFlag == QLatin1String("0")) : QString();
    memo({u"基数调整数据已上传，请%s点击页面右下方“调整结果查询”按钮查询。"_s.replace(u"%s"_s, when),
          u"在基数调整数据提交后，结果还未成功前，请勿操作其他人员变更业务。"_s,
          u"如需重新调整，可在本次调整结果出来后重新上传更正。"_s},
         true);
    // Reached only after acceptance; a refused upload leaves saving enabled, so the user can
    // correct the data and send it again.
    if (fUploadQry)
        fUploadQry->disableSave();
    return true;
}

bool wbBJHDUpload(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    if (r.busy()) {
        ShowError(kBusyText + u"\n\r（缴存业务办理时间9:00-16:00，非工作时间请勿操作）"_s);
        FtpParams.isSuccess = 0;
        return false;
    }
    if (r.text() == QLatin1String("nonbusinesshours")) {
        ShowError(u"补缴业务办理时间：工作日9：00~16：00，非工作时间请勿操作。"_s);
        return false;
    }
    const QString status = r.field(0);
    // "0;N1;250.00;V1" gives number N1, amount 250.00 and voucher V1. The centre's amount replaces
    // the one that assessmentKeys sent. The return is false even so, and isSuccess carries the
    // outcome.
    if (status == QLatin1String("0")) {
        ZLHBJInfo.sNumber = r.field(1);
        ZLHBJInfo.sAmount = r.field(2);
        ZLHBJInfo.sVoucherNum = r.field(3);
        FtpParams.isSuccess = 1;
        return false;
    }
    FtpParams.isSuccess = 0;
    if (status == QLatin1String("1")) {
        const QString first = r.field(1), second = r.field(2);
        // The centre may give the same reason in both fields; it is then shown once, otherwise the
        // two stand one under the other.
        ShowError(first == second ? first : first + u"\n\r"_s + second);
    } else {
        ShowError(r.failText(u"网络连接失败！"_s));
    }
    return false;
}
