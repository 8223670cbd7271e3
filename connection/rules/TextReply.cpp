/*
 * Splits a transport's reply into trimmed fields once, on construction, and lets readers judge it
 * from there. ReadOutcome gives HandleBusy the first look, then field 0 decides between accepted,
 * refused and unusable.
 */
#include "TextReply.h"

#include "Messages.h"
#include "Records.h"
#include "TextUtils.h"

const QString kBusyText = QStringLiteral("系统繁忙，请稍后再试，请避开业务高峰期操作。");
const QString kNetworkFailed = QStringLiteral("网络连接失败");
const QString kNetworkFailedMark = QStringLiteral("网络连接失败！");

TTextReply::TTextReply(const TransportReply& reply, const QString& separator) : reply_(reply), separator_(separator)
{
    if (!reply_.answered())
        return;
    text_ = TrimBlanks(reply_.text);
    fields_ = SplitTrim(text_, separator_);
}

QString TTextReply::rest() const
{
    // With the default separator "0;a;b" gives "a;b"; a text without a separator gives an empty
    // string.
    const qsizetype at = text_.indexOf(separator_);
    return at < 0 ? QString() : TrimBlanks(text_.mid(at + separator_.size()));
}

bool HandleBusy(const TTextReply& reply, BusyRule rule)
{
    if (!reply.busy())
        return false;
    if (rule == BusyRule::Show)
        ShowError(kBusyText);
    else
        FtpParams.ErrorMsg = kBusyText;
    return true;
}

bool ReadOutcome(const TTextReply& r, const TOutcome& o)
{
    // A busy or unreadable reply leaves before bSucceed, retMsg or operid is written, so they keep
    // their earlier values. Only operid may be null on acceptance with a reason.
    if (HandleBusy(r, o.busy))
        return false;
    const QString status = r.field(0);
    const bool accepted = status == QLatin1String("0");
    if (!accepted && status != QLatin1String("1")) {
        ShowError(r.failText(o.failure));
        return false;
    }
    *o.bSucceed = accepted;
    if (!accepted || o.reasonOnAccept)
        *o.retMsg = r.field(o.reasonField);
    if (o.operid && (accepted || o.operidOnRefusal))
        *o.operid = r.field(o.operidField);
    return accepted || o.refusalResult;
}
