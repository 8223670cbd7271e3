#pragma once

// Certificates for test cards and test servers, made with the OpenSSL API from exact field values.

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

using EVP_PKEY = struct evp_pkey_st;

namespace zkwtest {

using KeyPtr = std::shared_ptr<EVP_PKEY>;

KeyPtr newRsaKey(int bits = 2048);

struct CertSpec {
    QString commonName = QStringLiteral("Test");
    QString organisation;            // subject O, absent when empty
    QString organisationalUnit;      // subject OU, absent when empty
    bool emptyOU = false;            // an OU attribute with an empty value
    QDateTime notBefore = QDateTime::currentDateTimeUtc().addDays(-1);
    QDateTime notAfter = QDateTime::currentDateTimeUtc().addYears(1);
    QList<QPair<QString, QString>> extensions; // OID, UTF8String value
    QStringList dnsNames;            // subjectAltName entries (servers)
    QStringList ipAddresses;
    bool isCa = false;
};

// Signed by `issuerKey` with `issuerDer` as issuer (self-signed when issuerDer is empty). DER.
QByteArray makeCertificate(const CertSpec& spec, EVP_PKEY* key, EVP_PKEY* issuerKey,
                           const QByteArray& issuerDer = {});

QByteArray derToPem(const QByteArray& der);
QByteArray keyToPem(EVP_PKEY* key);

// The fields of a city-CA card certificate: the fund account (.201), the entity id (.205) and,
// when not empty, the organisation code.
CertSpec safeEngineCardSpec(const QString& account, const QString& entityId, const QString& unitName,
                            const QDate& notAfter, const QString& orgCode = QStringLiteral("91350100TEST0001X"));

} // namespace zkwtest
