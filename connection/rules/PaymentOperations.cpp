// The operations behind the online payment of the monthly remittance and of supplementary payments: the
// opening check, the assessments, the three signed payment orders, the payment results, the payer bank
// account the centre holds and the data to reprint a voucher.

#include "BusinessRecords.h"
#include "DateRules.h"
#include "Messages.h"
#include "OnlineOperations.h"
#include "OperationReaders.h"
#include "Records.h"
#include "RequestSigning.h"
#include "TextReply.h"
#include "TextUtils.h"
#include "TfWeb.h"
#include "TfWeb2.h"

#include <QRegularExpression>
#include <QUrl>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString kOrderFailed = QStringLiteral("网络连接失败，为避免重复扣款，请向缴费银行确认是否已发生扣款！");

bool lastOrderUnanswered = false;

// The payment kinds: the long or the short busy message, and the business-hours message.
struct PaymentKind {
    bool longBusy;
    const char16_t* hours;
};
const PaymentKind kRemittance{true, u"汇缴业务办理时间：工作日9：00~16：00，非工作时间请勿操作。"};
const PaymentKind kSupplementary{true, u"补缴业务办理时间：工作日9：00~16：00，非工作时间请勿操作。"};
const PaymentKind kDeferred{false, u"缓缴企业汇缴补缴业务办理时间：工作日9：00~16：00，非工作时间请勿操作。"};

TKeyList assessmentHead()
{
    return TKeyList()
        .enc(u"name="_s, SysInfo.CompanyName)
        .code()
        .raw(u"&type="_s, TKeyList::accountType(ZLHBJInfo.sZHLX));
}

QString remittanceAssessmentKeys()
{
    return assessmentHead();
}

QString deferredAssessmentKeys()
{
    return assessmentHead()
        .raw(u"&personaccountfundnum="_s, ZLHBJInfo.sPriAccount)
        .raw(u"&remitcreatetype="_s, ZLHBJInfo.sYQBJType);
}

QString supplementaryAssessmentKeys()
{
    const TZLHBJInfo& p = ZLHBJInfo;
    return assessmentHead()
        .raw(u"&subremitreason="_s, p.iBJReason == 1 ? u"50"_s : QString())
        .raw(u"&personaccountfundnum="_s, BJ.Account)
        .raw(u"&totalremitamount="_s, p.sAmount)
        .raw(u"&start="_s, BJ.BJbgdate1)
        .raw(u"&end="_s, BJ.BJeddate1)
        .raw(u"&pri_account="_s, BJ.Account)
        .raw(u"&pldata="_s, p.PLBJJson);
}

QString resultKeys()
{
    return TKeyList()
        .raw(u"trace_no="_s, ZLHBJInfo.sOperid)
        .code()
        .raw(u"&type="_s, TKeyList::accountType(ZLHBJInfo.sZHLX));
}

// No "code" for the voucher reprints.
QString remittanceVoucherKeys()
{
    return TKeyList().raw(u"operid="_s, ZLHBJInfo.sOperid).fixed(u"&type=1"_s);
}
QString supplementaryVoucherKeys()
{
    return TKeyList().raw(u"operid="_s, ZLHBJInfo.sOperid).fixed(u"&type=2"_s);
}

// A payment order: the business string signed with a PIN asked now, sent on a connection used for nothing
// else, so that no request before or after can ride on it and nothing is ever sent twice. Without a
// signature nothing goes out.
TransportReply sendOrder(const TOperation& op, Transport via)
{
    lastOrderUnanswered = false;
    const auto keys = PaymentOrderKeyList(QString::fromUtf16(op.name));
    if (!keys)
        return {SendOutcome::NotSent, QString(), zkw::net::NetError::None, QString()};
    const QString path = QString::fromUtf16(op.path);
    const auto once = zkw::net::ConnectionUse::OneShot;
    if (via == Transport::Signed)
        return SignedTransport().PostSigned(path, *keys, once);
    return TfWeb::Navigate(SysInfo.BaseURL + path + *keys, once);
}

const TOperation kPaymentOperations[] = {
    {u"汇补缴开通2", u"/QueryHBJKTNewServlet?", UnitCodeKeys, wbCheckHBJKTNew},
    {u"汇缴核定状态", u"/HJHDHxServlet?", remittanceAssessmentKeys, wbGetZLHJInfo},
    {u"补缴核定状态", u"/BJHDHxServlet?", supplementaryAssessmentKeys, wbGetZLBJInfo},
    {u"缓缴企业汇缴补缴核定状态", u"/HJHDHxYQServlet?", deferredAssessmentKeys, wbGetZLHJInfo_YQ},
    {u"汇缴支付", u"/HJHxServlet?", nullptr, wbZLHJZF, 0, nullptr, sendOrder},
    {u"缓缴企业汇缴补缴支付", u"/HJHxYQServlet?", nullptr, wbZLHJZF_YQ, 0, nullptr, sendOrder},
    {u"补缴支付", u"/BJHxServlet?", nullptr, wbZLBJZF, 0, nullptr, sendOrder},
    {u"获取汇缴支付结果", u"/QueryHJHxServlet?", resultKeys, wbGetHJZFFlag},
    {u"获取补缴支付结果", u"/QueryBJHxServlet?", resultKeys, wbGetBJZFFlag},
    {u"获取汇补缴付款银行信息", u"/QueryHBJZHXXServlet?", UnitCodeKeys, wbQueryHBJZHXX},
    {u"补打汇缴凭证", u"/QueryHBJPZServlet?", remittanceVoucherKeys, wbHJPZ},
    {u"补打补缴凭证", u"/QueryHBJPZServlet?", supplementaryVoucherKeys, wbBJPZ},
};

QString lookUp(const std::function<QString(const QString&)>& lookup, const QString& key)
{
    if (!lookup)
        throw std::logic_error("payment lookups not installed");
    return lookup(key);
}

// "busy" and "nonbusinesshours" of a payment kind: true when the reply was one of them (and was shown).
bool busyOrClosed(const TTextReply& r, const PaymentKind& kind)
{
    if (r.busy()) {
        ShowError(kind.longBusy ? kBusyText + u"\n\r（缴存业务办理时间9:00-16:00，非工作时间请勿操作）"_s
                                : kBusyText);
        return true;
    }
    if (r.answered() && r.text() == QLatin1String("nonbusinesshours")) {
        ShowError(QString::fromUtf16(kind.hours));
        return true;
    }
    return false;
}

bool readRemittanceAssessment(const TransportReply& reply, const PaymentKind& kind)
{
    const TTextReply r(reply);
    if (busyOrClosed(r, kind))
        return false;
    const QString status = r.field(0);
    if (status != QLatin1String("0")) {
        ShowError(status == QLatin1String("1") ? r.field(1) : r.failText(kNetworkFailedMark));
        return false;
    }
    // Without a month from the centre, the month the account was opened.
    const QString month = r.field(3);
    // Read as a month: four digits of the year, two of the month (or one alone), a day after them dropped.
    static const QRegularExpression yearMonth(u"^[0-9]{4}((0[1-9]|1[0-2])[0-9]*|[1-9])$"_s);
    if (!month.isEmpty() && !yearMonth.match(month).hasMatch()) {
        ShowError(u"中心答复的缴存月份有误："_s + month);
        return false;
    }
    TZLHBJInfo& p = ZLHBJInfo;
    p.sNumber = r.field(1);
    p.sAmount = r.field(2);
    p.sHJDate =
        month.isEmpty() ? lookUp(ConnectionHooks().openDateOf, p.sZHLX).left(6) : YmAddMonths(month, 0);
    p.sVoucherNum = r.field(4);
    return true;
}

// An address the link may open: http or https with a host; anything else is only shown.
bool isWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void showNoAgreement(const QString& address)
{
    const QString text = QStringLiteral(
        "贵单位还未向资金账户开户行申请代扣业务（网上缴存跨行支付），请下载表单填妥后送至开户行申请。");
    const QString caption = QStringLiteral("表单下载");
    if (isWebAddress(address))
        ShowMsgUrl(SysInfo.AppName, text, caption, address);
    else
        ShowInfo(text + u'\n' + caption + u"："_s + address);
}

// A failure after the order went out may follow its arrival; without a byte of it sent, nothing arrived.
bool orderOutcomeUnknown(const TransportReply& reply)
{
    return reply.outcome == SendOutcome::TransportError && reply.sent;
}

bool readOrder(const TransportReply& reply, const PaymentKind& kind, QString* detail)
{
    const TTextReply r(reply);
    if (busyOrClosed(r, kind))
        return false;
    // Whatever went wrong, the debit may have happened: the user checks with the bank, nothing is resent.
    if (r.field(0) != QLatin1String("0")) {
        // The order went out and no answer came: its outcome is unknown until the result is asked for.
        lastOrderUnanswered = orderOutcomeUnknown(reply);
        ShowError(kOrderFailed);
        return false;
    }
    const QString result = r.field(2);
    if (result == QLatin1String("NOXY")) {
        showNoAgreement(r.field(4));
        return false;
    }
    if (result == QLatin1String("00ER")) {
        ShowError(r.field(3));
        return false;
    }
    TZLHBJInfo& p = ZLHBJInfo;
    p.sOperid = r.field(1);
    p.sJYResult = result;
    p.sMsg = r.field(3);
    if (detail)
        *detail = r.field(4);
    return true;
}

bool readPaymentResult(const TransportReply& reply)
{
    const TTextReply r(reply);
    if (HandleBusy(r, BusyRule::Show))
        return false;
    if (r.field(0) != QLatin1String("0")) {
        ShowError(r.failText(QStringLiteral("未获取到支付结果！")));
        return false;
    }
    ZLHBJInfo.sJYResult = r.field(1);
    ZLHBJInfo.sMsg = r.field(2);
    return true;
}

// The voucher data in field 1: account type, an unused item, then the values in `order` (nullptr stands
// for the clearing code, whose bank name is kept), "|"-separated.
bool readVoucher(const TransportReply& reply, const QString& kind,
                 std::initializer_list<QString TZLHBJInfo::*> order)
{
    const TTextReply r(reply);
    if (HandleBusy(r, BusyRule::Show))
        return false;
    TZLHBJInfo& p = ZLHBJInfo;
    if (r.field(0) != QLatin1String("0")) {
        ShowError(r.failText(u"未查到流水号"_s + p.sOperid + u"的"_s + kind + u"凭证信息！"_s));
        return false;
    }
    const QStringList items = SplitTrim(r.field(1), u"|"_s);
    const QString zhlxCode = items.value(0);
    if (zhlxCode == QLatin1String("1"))
        p.sZHLX = QStringLiteral("10");
    else if (zhlxCode == QLatin1String("2"))
        p.sZHLX = QStringLiteral("20");
    int n = 2;
    for (QString TZLHBJInfo::*field : order) {
        const QString item = items.value(n++);
        if (field)
            p.*field = item;
        else
            p.sBankName = lookUp(ConnectionHooks().clearingBankName, item);
    }
    return true;
}

} // namespace

bool LastOrderUnanswered() { return lastOrderUnanswered; }

std::span<const TOperation> PaymentOperations()
{
    return kPaymentOperations;
}

bool wbCheckHBJKTNew(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    if (HandleBusy(r, BusyRule::Show))
        return false;
    const QString status = r.field(0);
    if (status == QLatin1String("0")) {
        const QString open = r.field(1);
        if (open == QLatin1String("2") || open == QLatin1String("0")) {
            SysInfo.isDWWSHBJQY = open == QLatin1String("2");
            return true;
        }
        ShowError(QStringLiteral("网络连接失败！请尝试退出系统后再登录。"));
        return false;
    }
    ShowError(status == QLatin1String("1") ? r.field(1) : r.failText(kNetworkFailedMark));
    return false;
}

bool wbGetZLHJInfo(const TransportReply& reply, Transport)
{
    return readRemittanceAssessment(reply, kRemittance);
}

bool wbGetZLHJInfo_YQ(const TransportReply& reply, Transport)
{
    return readRemittanceAssessment(reply, kDeferred);
}

bool wbGetZLBJInfo(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    if (busyOrClosed(r, kSupplementary))
        return false;
    const QString status = r.field(0);
    if (status == QLatin1String("0")) {
        TZLHBJInfo& p = ZLHBJInfo;
        p.sNumber = r.field(1);
        p.sAmount = r.field(2);
        p.sVoucherNum = r.field(3);
        return true;
    }
    if (status == QLatin1String("1")) {
        const QString reason = r.field(1);
        const QString more = r.field(2);
        ShowError(more == reason ? reason : reason + u"\n\r"_s + more);
    } else {
        ShowError(r.failText(kNetworkFailedMark));
    }
    return false;
}

bool wbZLHJZF(const TransportReply& reply, Transport)
{
    return readOrder(reply, kRemittance, nullptr);
}

bool wbZLHJZF_YQ(const TransportReply& reply, Transport)
{
    return readOrder(reply, kDeferred, nullptr);
}

bool wbZLBJZF(const TransportReply& reply, Transport)
{
    return readOrder(reply, kSupplementary, &ZLHBJInfo.sDetailMsg);
}

bool wbGetHJZFFlag(const TransportReply& reply, Transport)
{
    return readPaymentResult(reply);
}

bool wbGetBJZFFlag(const TransportReply& reply, Transport)
{
    return readPaymentResult(reply);
}

bool wbQueryHBJZHXX(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    if (HandleBusy(r, BusyRule::Keep))
        return false;
    const QString status = r.field(0);
    if (status == QLatin1String("0")) {
        const QString bank = lookUp(ConnectionHooks().clearingBankName, r.field(3));
        TZLHBJInfo& p = ZLHBJInfo;
        p = TZLHBJInfo{};
        p.sAccount = r.field(1);
        p.sAccountname = r.field(2);
        p.sQs_account = r.field(3);
        p.sBankName = bank;
        p.sOrgaCode = r.field(4);
        p.sMobile = r.field(5);
        return true;
    }
    ShowError(status == QLatin1String("1")
                  ? QStringLiteral("未查询到付款银行信息，可通过左边的“+”按钮进行添加")
                  : r.failText(kNetworkFailed));
    return false;
}

bool wbHJPZ(const TransportReply& reply, Transport)
{
    using P = TZLHBJInfo;
    return readVoucher(reply, u"汇缴"_s,
                       {&P::sWorkDate, &P::sHJDate, &P::sAmount, &P::sNumber, &P::sAccount, &P::sAccountname,
                        nullptr, &P::sEncryption});
}

bool wbBJPZ(const TransportReply& reply, Transport)
{
    using P = TZLHBJInfo;
    return readVoucher(
        reply, u"补缴"_s,
        {&P::sWorkDate, &P::sAmount, &P::sNumber, &P::sAccount, &P::sAccountname, nullptr, &P::sEncryption});
}
