// Entrusted debit, the contribution-ratio change, problem feedback, the base-adjustment results, the
// monthly deposit cap and the refresh of two dictionaries.

#include "BusinessRecords.h"
#include "Messages.h"
#include "OperationReaders.h"
#include "Records.h"
#include "TextReply.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Shown when the debit application, the debit query or the ratio change gets no usable outcome;
// the debit change and the cancellation pass texts of their own.
const QString kFetchFailed = QStringLiteral("获取信息失败！");

// Each key name carries its own "&" except the first, so a key put in front of fkyhzh has to take
// over the bare form.
QString debitApplyKeys()
{
    const TWTKKSQ& w = WTKKSQ;
    return TKeyList()
        .raw(u"fkyhzh="_s, w.fkyhzh)
        .enc(u"&fkyhzhmc="_s, w.fkyhzhmc)
        .raw(u"&lxdh="_s, w.lxdh)
        .enc(u"&lxr="_s, w.lxr)
        .raw(u"&qxxx="_s, w.qxxx)
        .code();
}

QString accountOnlyKeys() { return TKeyList().code(); }

QString debitChangeKeys()
{
    const TWTKKXG& w = WTKKXG;
    return TKeyList()
        .raw(u"&code="_s, w.unit_code)
        .raw(u"&bgdh="_s, w.lxdh)
        .enc(u"&bglxr="_s, w.lxr)
        .enc(u"&lxdz="_s, w.dwdz)
        .raw(u"&yzbm="_s, w.dwyb);
}

// BLTZ.ZHLX is not sent as it stands: TKeyList::accountType turns it into the request's account
// type first.
QString ratioKeys()
{
    return TKeyList().raw(u"rate="_s, BLTZ.rate).raw(u"&type="_s, TKeyList::accountType(BLTZ.ZHLX)).code();
}

QString feedbackKeys()
{
    const TWTFK& f = WTFK;
    return TKeyList()
        .raw(u"service_guide_place="_s, f.service_guide_place)
        .raw(u"&convenient_process="_s, f.convenient_process)
        .raw(u"&syst_oper_smooth="_s, f.syst_oper_smooth)
        .raw(u"&biz_processing_failed="_s, f.biz_processing_failed)
        .raw(u"&process_complicated="_s, f.process_complicated)
        .raw(u"&sys_unstable="_s, f.sys_unstable)
        .raw(u"&nevg_other="_s, f.nevg_other)
        .enc(u"&other_content="_s, f.other_content)
        .enc(u"&question_content="_s, f.question_content)
        .enc(u"&question_file="_s, f.question_file)
        .code();
}

// Both result queries go to one servlet and differ only in this type. They also share wbQueryJSTZ
// and RptInfo.JSTZResult, so the second result replaces the first.
QString basicResultKeys() { return TKeyList().fixed(u"type=1"_s).code(); }
QString supplementaryResultKeys() { return TKeyList().fixed(u"type=2"_s).code(); }

// The cap change without a file: filename goes out empty and yjtz is 1. The file variant in
// FileUpload.cpp uses the same servlet and reader but sends yjtz=0 with the stored file's name.
QString capKeys()
{
    return TKeyList()
        .raw(u"accountType="_s, RC_JSTZ.sZHLX)
        .fixed(u"&filename="_s)
        .raw(u"&num="_s, QString::number(FtpParams.Num))
        .fixed(u"&yjtz=1"_s);
}

// A row ties an operation's name to its path, its key builder and the reader of its reply. A path
// ends in "?" when keys follow; the branch dictionary has neither "?" nor builder, as it asks for
// the whole list.
const TOperation kDebitOperations[] = {
    {u"委托扣款申请", u"/FL_WTKKSQServlet?", debitApplyKeys, wbWTKKSQ},
    {u"委托扣款查询", u"/FL_WTKKCXServlet?", accountOnlyKeys, wbWTKKCX},
    {u"委托扣款修改", u"/FL_WTKKXGServlet?", debitChangeKeys, wbWTKKXG},
    {u"委托扣款解约", u"/FL_WTKKJYServlet?", accountOnlyKeys, wbWTKKJY},
    {u"缴存比例变更", u"/FL_BLTZServlet?", ratioKeys, wbBLTZ},
    {u"问题反馈", u"/WTFKServlet?", feedbackKeys, wbWTFK, BrowserPost},
    {u"基本调基结果", u"/QueryJSTZServlet?", basicResultKeys, wbQueryJSTZ},
    {u"补充调基结果", u"/QueryJSTZServlet?", supplementaryResultKeys, wbQueryJSTZ},
    {u"月缴存额上限调整", u"/RCJSTZUploadServlet?", capKeys, wbRCJSTZ},
    {u"字典刷新_缴存网点", u"/QueryYWWDServlet", nullptr, wbQueryYWWD},
    {u"字典刷新_清算行号", u"/QueryQingsuanServlet?", UnitCodeKeys, wbQueryQingsuan, BrowserNoQuery},
};

// The entrusted-debit businesses: refused with the reason in field 2.
bool readDebit(const TransportReply& reply, bool& bSucceed, QString& retMsg, const QString& failure,
               bool refusalResult = true)
{
    // ReadOutcome writes through these pointers straight into the business's global record, so the
    // record is filled before the caller looks at the returned value.
    return ReadOutcome(TTextReply(reply), {.bSucceed = &bSucceed,
                                           .retMsg = &retMsg,
                                           .refusalResult = refusalResult,
                                           .failure = failure});
}

// A dictionary reply "0;<JSON>": everything after the first ";" is the JSON, so that a ";" inside a
// name cannot cut it.
bool importDictionary(const TTextReply& r, const std::function<bool(const QString&)>& importer,
                      const QString& badFormat)
{
    // Checked before the call because an empty std::function would throw bad_function_call, which
    // does not say what was left out of the program's setup.
    if (!importer)
        throw std::logic_error("dictionary importer not installed");
    if (importer(r.rest()))
        return true;
    ShowError(badFormat);
    return false;
}

} // namespace

// The span views a static array, so it stays valid for the whole run and needs no copy.
std::span<const TOperation> DebitAndDictionaryOperations() { return kDebitOperations; }

bool wbWTKKSQ(const TransportReply& reply, Transport)
{
    return readDebit(reply, WTKKSQ.bSucceed, WTKKSQ.retMsg, kFetchFailed);
}

bool wbWTKKCX(const TransportReply& reply, Transport)
{
    TWTKKCX& w = WTKKCX;
    // A true result only says that the reply was dealt with; a refusal can come this way too,
    // which is why bSucceed is tested separately below.
    if (!readDebit(reply, w.bSucceed, w.retMsg, kFetchFailed))
        return false;
    if (w.bSucceed) {
        const TTextReply r(reply);
        // The order here is the order of the reply's fields, counted from 3: field 3 goes to
        // unit_code, field 4 to fkyhzh, and so on to field 12 for qyrq. A new answer must be
        // inserted at its own position, or the ones after it shift. After a refusal none is
        // written and the earlier values stay.
        QString* const answers[] = {&w.unit_code, &w.fkyhzh, &w.fkyhzhmc, &w.lxdh, &w.lxr,
                                    &w.qxxx,      &w.dwdz,   &w.dwyb,     &w.hdfs, &w.qyrq};
        int n = 3;
        for (QString* answer : answers)
            *answer = r.field(n++);
    }
    return true;
}

bool wbWTKKXG(const TransportReply& reply, Transport)
{
    // Passes refusalResult false, unlike the other debit readers, so a caller must not treat the
    // results of the two groups alike.
    return readDebit(reply, WTKKXG.bSucceed, WTKKXG.retMsg, kNetworkFailed, false);
}

bool wbWTKKJY(const TransportReply& reply, Transport)
{
    return readDebit(reply, WTKKJY.bSucceed, WTKKJY.retMsg, QStringLiteral("提交信息失败！"));
}

bool wbBLTZ(const TransportReply& reply, Transport)
{
    // Calls ReadOutcome directly instead of readDebit because the ratio change also keeps the
    // trace number, in BLTZ.operid.
    return ReadOutcome(TTextReply(reply),
                       {.bSucceed = &BLTZ.bSucceed, .retMsg = &BLTZ.retMsg, .operid = &BLTZ.operid, .failure = kFetchFailed});
}

bool wbWTFK(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    if (HandleBusy(r, BusyRule::Keep))
        return false;
    // "0" is success and "1" a refusal that ends without a message from here; only a status
    // outside these two is shown to the user.
    const QString status = r.field(0);
    if (status == QLatin1String("0"))
        return true;
    if (status != QLatin1String("1"))
        ShowError(r.failText(kNetworkFailed));
    return false;
}

bool wbQueryJSTZ(const TransportReply& reply, Transport via)
{
    // The field separator depends on the transport that brought the reply, so via has to be passed
    // on; with the wrong one field(1) would not be the result.
    const TTextReply r(reply, SeparatorOf(via));
    if (HandleBusy(r, BusyRule::Show))
        return false;
    // Only a reply beginning with 0 writes JSTZResult. After any other answer it keeps what it
    // held before the query.
    if (r.text().startsWith(u'0'))
        RptInfo.JSTZResult = r.field(1);
    else
        ShowError(r.failText(QStringLiteral("网络连接失败！")));
    return false; // the caller shows what JSTZResult holds
}

bool wbRCJSTZ(const TransportReply& reply, Transport via)
{
    const TTextReply r(reply, SeparatorOf(via));
    // For replies that are no answer of the centre. The user has been told here, so ErrorMsg is
    // emptied; a refusal further down does the opposite and leaves its reason in ErrorMsg unshown,
    // for the business to tell.
    const auto failed = [](const QString& message) {
        ShowError(message);
        FtpParams.ErrorMsg.clear();
        FtpParams.isSuccess = 0;
        return false;
    };
    if (r.busy())
        return failed(kBusyText);
    if (!r.text().startsWith(u'0') && !r.text().startsWith(u'1'))
        return failed(r.failText(kNetworkFailed));
    // Taken before the status is judged, so a refused request has its trace number too. With ";"
    // as separator, "1;T7;reason;record" gives operid T7, ErrorMsg "reason" and ErrorMsgRecordInfo
    // "record".
    FtpParams.operid = r.field(1);
    if (r.field(0) == QLatin1String("0")) {
        FtpParams.isSuccess = 1;
        return true;
    }
    FtpParams.isSuccess = 0;
    FtpParams.ErrorMsg = r.field(2);
    FtpParams.ErrorMsgRecordInfo = r.field(3);
    return false;
}

bool wbQueryYWWD(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    if (HandleBusy(r, BusyRule::Keep))
        return false;
    const QString status = r.field(0);
    if (status == QLatin1String("0"))
        return importDictionary(r, ConnectionHooks().importDepositBranches, QStringLiteral("更新缴存网点失败，格式异常"));
    // Status "1" gets the fixed retry text; any other status is no proper answer and gets the text
    // failText makes of it.
    ShowError(status == QLatin1String("1") ? QStringLiteral("更新缴存网点失败，请稍后再试") : r.failText(kNetworkFailed));
    return false;
}

bool wbQueryQingsuan(const TransportReply& reply, Transport via)
{
    const bool browser = via == Transport::Browser;
    const TTextReply r(reply);
    // Busy is looked for only in a browser reply; over the other transport such a text falls
    // through to the last branch and is reported by failText.
    if (browser && HandleBusy(r, BusyRule::Keep))
        return false;
    const QString status = r.field(0);
    if (status == QLatin1String("0"))
        return importDictionary(r, ConnectionHooks().importClearingBanks, QStringLiteral("更新清算行号失败，格式异常"));
    if (status == QLatin1String("1")) {
        // The browser's reply may carry the centre's own reason.
        const QString reason = browser ? r.field(1) : QString();
        ShowError(reason.isEmpty() ? QStringLiteral("更新清算行号失败，请稍后再试") : reason);
    } else {
        ShowError(r.failText(kNetworkFailed));
    }
    return false;
}
