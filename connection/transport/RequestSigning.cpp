/*
 * Builds the texts that the card signs and the form bodies that carry the signatures.
 * SignRequestParams puts a login block behind a query; PaymentOrderKeyList takes a payment order
 * from ZLHBJInfo and leaves the signed text and its signature in that record. Both pass one key
 * list through joinKeys twice, raw for signing and escaped for sending, so the keys and their
 * order cannot drift apart.
 */
#include "RequestSigning.h"

#include "BusinessRecords.h"
#include "CardAccess.h"
#include "Records.h"
#include "WebUtils.h"

#include <QByteArray>
#include <QList>
#include <QPair>

namespace {

std::function<QDateTime()> g_clock;

QDateTime signingNow() { return g_clock ? g_clock() : QDateTime::currentDateTime(); }

// A code other than "10" or "20" gives an empty text; the payment's "type" key is then still
// signed and sent, without a value.
QString typeOfAccount(const QString& zhlx)
{
    if (zhlx == QLatin1String("10"))
        return QStringLiteral("1");
    if (zhlx == QLatin1String("20"))
        return QStringLiteral("2");
    return {};
}

using KeyList = QList<QPair<QString, QString>>;

// "&k=v&k=v" as it stands (the signed text) or with each value escaped (what is sent); the keys are
// fixed texts.
QString joinKeys(const KeyList& keys, bool escaped)
{
    QString out;
    // Each pair brings its own leading "&", so the result can be appended straight to other text.
    for (const auto& [key, value] : keys)
        out += u'&' + key + u'=' + (escaped ? EscapeRawValue(value) : value);
    return out;
}

// The business string of a payment order: its keys in the order they are signed and sent.
std::optional<KeyList> paymentKeys(const QString& op)
{
    const TZLHBJInfo& p = ZLHBJInfo;
    const QString type = typeOfAccount(p.sZHLX);
    const KeyList bank{{QStringLiteral("outbankcode"), p.sQs_account},
                       {QStringLiteral("outbankaccount"), p.sAccount},
                       {QStringLiteral("outorgacode"), p.sOrgaCode},
                       {QStringLiteral("mobile"), p.sMobile}};
    KeyList keys{{QStringLiteral("code"), SysInfo.Account}};
    if (op == QStringLiteral("汇缴支付") || op == QStringLiteral("缓缴企业汇缴补缴支付")) {
        keys += {{QStringLiteral("paymonth"), p.sHJDate},
                 {QStringLiteral("paynum"), p.sNumber},
                 {QStringLiteral("payamount"), p.sAmount}};
        keys += bank;
    } else if (op == QStringLiteral("补缴支付")) {
        keys += {{QStringLiteral("paynum"), p.sNumber}, {QStringLiteral("payamount"), p.sAmount}};
        keys += bank;
        // The key stays in the list for other reasons too, with an empty value, so the signed text
        // keeps its shape.
        keys.append({QStringLiteral("payreason"), p.iBJReason == 1 ? QStringLiteral("50") : QString()});
    } else {
        return std::nullopt;
    }
    keys += {{QStringLiteral("type"), type}, {QStringLiteral("vouchernum"), p.sVoucherNum}};
    return keys;
}

} // namespace

QString Base64EncodeStr(const QString& text)
{
    const QByteArray b64 = text.toUtf8().toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 76 * 2);
    // A full line encodes 57 bytes: 100 bytes give 136 characters, written as 76, CR LF and 60,
    // with no line break at the end.
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        if (i > 0)
            out.append("\r\n");
        out.append(b64.mid(i, 76));
    }
    return QString::fromLatin1(out);
}

QString EscapeRawValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
        case u'+':
        case u'%':
            // The first "%" is literal and "%1" is the placeholder, so "a+b" becomes "a%2Bb".
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString MinutesText(const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    // The local clock reading is relabelled as UTC, so the machine's own offset drops out:
    // 08:01:30 on 1970-01-01 gives "1.5" in whatever zone the machine is set to.
    const QDateTime naive(local.date(), local.time(), Qt::UTC);
    const double minutes = double(naive.toMSecsSinceEpoch() - 8LL * 3600 * 1000) / 60000.0;
    return QString::number(minutes, 'g', 15);
}

void SetSigningClock(std::function<QDateTime()> clock) { g_clock = std::move(clock); }

std::optional<QString> SignRequestParams(const QString& query)
{
    // The digest covers the query exactly as passed in; what a caller appends to the result, as
    // PrepareDownload does, lies outside it.
    const QString md5 = Md5Hex(query);
    const QString ms = MinutesText(signingNow());
    const KeyList tail{{QStringLiteral("unitcode"), KeyInfo.Account},
                       {QStringLiteral("cardid"), KeyInfo.CardId},
                       {QStringLiteral("ms"), ms},
                       {QStringLiteral("md5"), md5}};
    // The signed text reads "@unitcode=...@cardid=...@ms=...@md5=...", with the values unescaped.
    const QString signature = SignWithCard(joinKeys(tail, false).replace(u'&', u'@'), false);
    if (signature.isEmpty())
        return std::nullopt;
    // Unlike the "sign" value of a payment order, these two go out without line breaks.
    const QString loginCert = Base64EncodeStr(KeyInfo.Cert).remove(QStringLiteral("\r\n"));
    const QString loginSign = Base64EncodeStr(signature).remove(QStringLiteral("\r\n"));
    return query + QStringLiteral("&iemode=NO_IE") + joinKeys(tail, true) + QStringLiteral("&logincert=") +
           loginCert + QStringLiteral("&loginsign=") + loginSign;
}

std::optional<QString> PaymentOrderKeyList(const QString& op)
{
    const auto keys = paymentKeys(op);
    if (!keys)
        return std::nullopt;
    TZLHBJInfo& p = ZLHBJInfo;
    p.sOriginal = joinKeys(*keys, false);
    // The replacement works on a copy, because sOriginal keeps its "&" separators. It is set even
    // when the signature then fails.
    p.sEncryption = SignWithCard(QString(p.sOriginal).replace(u'&', u'@'), true);
    if (p.sEncryption.isEmpty())
        return std::nullopt;
    return QStringLiteral("sign=") + Base64EncodeStr(p.sEncryption) + QStringLiteral("&name=") +
           UrlEncodeUtf8(SysInfo.CompanyName) + QStringLiteral("&outunitname=") + UrlEncodeUtf8(p.sAccountname) +
           QStringLiteral("&outbankname=") + UrlEncodeUtf8(p.sBankName) + joinKeys(*keys, true);
}
