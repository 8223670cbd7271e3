#pragma once

// SoftHSM2 tokens in a folder of their own. The object points SOFTHSM2_CONF at its configuration for
// its lifetime (the previous value comes back afterwards), so every module load in this process, and
// in programs it starts, sees only these tokens.

#include "TestCertificates.h"

#include <QString>
#include <QTemporaryDir>

namespace zkwtest {

class SoftHsm {
public:
    static QString module(); // the SoftHSM2 PKCS#11 module

    // A temporary folder, or `folder` kept after the object goes (the demo card).
    explicit SoftHsm(const QString& folder = {});
    ~SoftHsm();
    SoftHsm(const SoftHsm&) = delete;
    SoftHsm& operator=(const SoftHsm&) = delete;

    QString folder() const { return folder_; }
    QString configFile() const { return folder_ + QStringLiteral("/softhsm2.conf"); }

    // Initialises a free slot as a token; returns its serial number. Throws on failure.
    QString addToken(const QString& label, const QString& userPin, const QString& soPin = QStringLiteral("87654321"));
    // Stores a new RSA key and its certificate (made from `spec`, self-signed or issued by `issuer*`)
    // under one object id. Returns the certificate DER.
    QByteArray addCertificate(const QString& tokenLabel, const QString& userPin, const CertSpec& spec,
                              EVP_PKEY* issuerKey = nullptr, const QByteArray& issuerDer = {});

private:
    QTemporaryDir temp_;
    QString folder_;
    QByteArray previousConf_;
    bool hadConf_ = false;
    int nextId_ = 1;
};

} // namespace zkwtest
