#pragma once

// Read-only view of an X.509 certificate held as DER: the fields the sign-in reads from a card.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <memory>
#include <optional>

using X509 = struct x509_st;

namespace zkw::card {

// Extension OIDs of the city certificate authority's card certificates.
inline constexpr const char* kOidFundAccount = "1.2.156.112570.11.201";
inline constexpr const char* kOidEntityId = "1.2.156.112570.11.205";
inline constexpr const char* kOidOrgCode = "1.2.156.10260.4.1.4";

class Certificate {
public:
    // Nothing when the bytes are not a DER certificate.
    static std::optional<Certificate> fromDer(const QByteArray& der);
    // The certificate text the card routines hand on: DER in Base64, one line.
    static std::optional<Certificate> fromBase64(const QByteArray& base64);

    QByteArray der() const { return der_; }
    QByteArray base64Line() const { return der_.toBase64(); }

    // First subject attribute of that kind, empty when absent.
    QString subjectOU() const;
    QString subjectO() const;
    // The date part of notAfter as stored (UTC).
    QDate notAfterDate() const;
    // notAfter as "yyyymmdd" (UTC).
    QString notAfterText() const;
    // The value of a non-critical or critical extension, decoded from its ASN.1 string type; nothing
    // when the extension is absent. A value of another type comes back as the extension's raw bytes.
    std::optional<QString> extension(const char* oid) const;

    X509* x509() const { return x509_.get(); }

private:
    QByteArray der_;
    std::shared_ptr<X509> x509_;
};

} // namespace zkw::card
