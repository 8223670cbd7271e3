#pragma once

// What the stand-in centre checks in a request: the login block of the signed transport and the
// signature of a payment order.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace zkw::fake {

// key=value pairs joined by "&", values percent-decoded ("+" is a blank), as a form decoder reads them.
QList<QPair<QString, QByteArray>> parseForm(const QByteArray& text);
QByteArray formValue(const QList<QPair<QString, QByteArray>>& form, const QString& key);

// Minutes since 1970-01-01 08:00 on the local clock, as the client counts them.
double clientMinutes(const QDateTime& now);

struct LoginCheck {
    bool present = false;
    bool md5Ok = false;
    bool msOk = false;
    bool signatureOk = false;
    bool accountOk = false;
    bool cardIdOk = false;
    QString unitcode;
    QString cardid;
    bool ok() const { return present && md5Ok && msOk && signatureOk && accountOk && cardIdOk; }
};

// The body's login block: MD5 of the query before it, the ms window (minutes either side), the CMS
// signature over the "@" text made by the certificate in logincert, and that certificate's unit
// account and card id.
LoginCheck checkLoginBlock(const QByteArray& body, const QDateTime& now, double windowMinutes = 10);

enum class SignCheck { Absent, Valid, Invalid };

// A key list beginning "sign=": the signature over its business string (the pairs from "&code=" to the
// login block or the end, values decoded, every "&" then turned into "@") made by a certificate of the
// account in `code`.
SignCheck checkPaymentSign(const QByteArray& keyList);

} // namespace zkw::fake
