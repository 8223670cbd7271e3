#pragma once

// What a request to the centre carries to prove the signed-in card made it: the login block of the
// signed transport, and the signed business string of a payment order (both transports).

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// Base64 of the UTF-8 bytes, with CR LF after every 76 output characters.
QString Base64EncodeStr(const QString& text);

// A value sent as it stands, with only the characters a form decoder would change ("&", "+", "%")
// percent-escaped, so that it reads back exactly the text.
QString EscapeRawValue(const QString& text);

// Minutes from 1970-01-01 08:00 to `now` on the local clock, 15 significant digits, no exponent.
QString MinutesText(const QDateTime& now);
// The clock the login block reads (tests fix it); nullptr = the system clock.
void SetSigningClock(std::function<QDateTime()> clock);

// The whole form body: the query, "&iemode=NO_IE", the identity tail and the card's certificate and
// signature. Nothing when the card gave no signature: such a request is not sent.
std::optional<QString> SignRequestParams(const QString& query);

// Builds ZLHBJInfo.sOriginal for the payment operation in `op` ("汇缴支付", "缓缴企业汇缴补缴支付",
// "补缴支付"), signs it with a fresh PIN prompt into ZLHBJInfo.sEncryption and returns the key list
// "sign=...&name=...&outunitname=...&outbankname=..." + sOriginal (its values escaped as above, so
// that the centre reads back the signed text; "sign" goes as built, line breaks and all: Base64 of
// Base64 text never holds "+" or "/"). Nothing when the card gave no signature (the order is not
// sent) or `op` is no payment.
std::optional<QString> PaymentOrderKeyList(const QString& op);
