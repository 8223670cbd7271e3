/*
 * Decides whether a request's login block and payment signature hold. Both checks split the raw
 * text into decoded pairs, rebuild from those values the text the client signed, verify a detached
 * CMS signature over it, and compare the certificate's identity with the account the request
 * claims. Nothing is kept between calls, and a failed check comes back as a flag or an enum value.
 */
#include "RequestChecks.h"

#include "Certificate.h"
#include "Cms.h"

#include <QCryptographicHash>

#include <cmath>

namespace zkw::fake {

using zkw::card::Certificate;

namespace {

// The plus signs go first, because decoding "%2B" yields a real plus that must stay: "a+b%2Bc"
// becomes "a b+c".
QByteArray decodeValue(QByteArray value)
{
    value.replace('+', ' ');
    return QByteArray::fromPercentEncoding(value);
}

// Base64 text whose line breaks are ignored; empty when it is not Base64.
QByteArray fromBase64Text(QByteArray text)
{
    text.replace("\r", "").replace("\n", "");
    // Strict decoding fails on a blank, so a plus sign inside Base64 form text must arrive as
    // "%2B".
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

// The unit account and card id a certificate stands for: extensions of a city-CA card, else the OU.
QPair<QString, QString> identityOf(const Certificate& cert)
{
    const auto account = cert.extension(zkw::card::kOidFundAccount);
    const auto entity = cert.extension(zkw::card::kOidEntityId);
    if (account && entity)
        return {*account, *entity};
    // An OU of "123456789012-01" gives the account "123456789012" and the whole text as card id.
    // One extension without the other also ends up here.
    const QString ou = cert.subjectOU().trimmed();
    return {ou.left(12), ou};
}

} // namespace

QList<QPair<QString, QByteArray>> parseForm(const QByteArray& text)
{
    QList<QPair<QString, QByteArray>> pairs;
    for (const QByteArray& part : text.split('&')) {
        if (part.isEmpty())
            continue;
        const int eq = part.indexOf('=');
        const QByteArray key = eq < 0 ? part : part.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        pairs.append({QString::fromUtf8(decodeValue(key)), decodeValue(value)});
    }
    return pairs;
}

QByteArray formValue(const QList<QPair<QString, QByteArray>>& form, const QString& key)
{
    for (const auto& [k, v] : form) {
        if (k == key)
            return v;
    }
    return {};
}

double clientMinutes(const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    // The wall-clock reading is relabelled as UTC, then 8 hours are taken off: local 09:30 on
    // 1970-01-01 is 570 - 480 = 90 minutes, whatever the time zone.
    const QDateTime naive(local.date(), local.time(), Qt::UTC);
    return double(naive.toMSecsSinceEpoch() - 8LL * 3600 * 1000) / 60000.0;
}

LoginCheck checkLoginBlock(const QByteArray& body, const QDateTime& now, double windowMinutes)
{
    LoginCheck check;
    const int at = body.indexOf("&iemode=NO_IE");
    if (at < 0)
        return check;
    check.present = true;
    const QByteArray query = body.left(at);
    const auto tail = parseForm(body.mid(at));
    check.unitcode = QString::fromUtf8(formValue(tail, QStringLiteral("unitcode")));
    check.cardid = QString::fromUtf8(formValue(tail, QStringLiteral("cardid")));
    const QByteArray ms = formValue(tail, QStringLiteral("ms"));
    const QByteArray md5 = formValue(tail, QStringLiteral("md5"));

    // Compared as upper-case hex, over the still encoded bytes before the marker.
    check.md5Ok = md5 == QCryptographicHash::hash(query, QCryptographicHash::Md5).toHex().toUpper();
    bool number = false;
    const double minutes = ms.toDouble(&number);
    check.msOk = number && std::abs(minutes - clientMinutes(now)) <= windowMinutes;

    // The client signs the tail with every "&" turned into "@", those inside values too.
    const QByteArray signedText = QByteArray("&unitcode=" + check.unitcode.toUtf8() + "&cardid=" +
                                             check.cardid.toUtf8() + "&ms=" + ms + "&md5=" + md5)
                                      .replace('&', '@');
    const QByteArray certText = fromBase64Text(formValue(tail, QStringLiteral("logincert")));
    const QByteArray signatureText = fromBase64Text(formValue(tail, QStringLiteral("loginsign")));
    const auto cert = Certificate::fromBase64(certText);
    // Without a readable certificate the last three flags stay false, so ok() fails, while the
    // earlier results are kept.
    if (!cert)
        return check;
    // The signature is Base64 twice over: one layer came off above, the other comes off here.
    check.signatureOk = zkw::card::verifyDetachedCms(fromBase64Text(signatureText), signedText, cert->der());
    const auto [account, cardId] = identityOf(*cert);
    check.accountOk = account == check.unitcode;
    check.cardIdOk = cardId == check.cardid;
    return check;
}

SignCheck checkPaymentSign(const QByteArray& keyList)
{
    if (!keyList.startsWith("sign="))
        return SignCheck::Absent;
    const int start = keyList.indexOf("&code=");
    if (start < 0)
        return SignCheck::Invalid;
    int end = keyList.indexOf("&iemode=NO_IE", start);
    if (end < 0)
        end = keyList.size();
    // The signed text is rebuilt from the values as read, in the order sent.
    const auto pairs = parseForm(keyList.mid(start, end - start));
    QByteArray business;
    // The values are decoded, so an "&" that came as "%26" also becomes "@" below:
    // "&code=1&x=a%26b" is checked as "@code=1@x=a@b".
    for (const auto& [k, v] : pairs)
        business += '&' + k.toUtf8() + '=' + v;
    business.replace('&', '@');
    const QByteArray code = formValue(pairs, QStringLiteral("code"));
    // 5 is the length of "sign="; the value ends at the first "&", which exists because "&code="
    // was found.
    const QByteArray signValue = decodeValue(keyList.mid(5, keyList.indexOf('&') - 5));
    const QByteArray cms = fromBase64Text(fromBase64Text(signValue));
    const QByteArray signer = zkw::card::cmsSignerCertificate(cms);
    const auto cert = Certificate::fromDer(signer);
    // The certificate comes from inside the CMS, so a good signature alone proves only that its
    // holder signed; the account must match the code as well.
    if (!cert || identityOf(*cert).first != QString::fromUtf8(code))
        return SignCheck::Invalid;
    return zkw::card::verifyDetachedCms(cms, business, signer) ? SignCheck::Valid : SignCheck::Invalid;
}

} // namespace zkw::fake
