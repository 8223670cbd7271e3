#pragma once

// Detached CMS SignedData, SHA-256 with RSA, signer certificate included, DER.

#include <QByteArray>

using EVP_PKEY = struct evp_pkey_st;
using X509 = struct x509_st;

namespace zkw::card {

// Empty on failure.
QByteArray signDetachedCms(EVP_PKEY* key, X509* cert, const QByteArray& data);

// True when `cms` is a valid detached signature of `data` made by the key of `signerDer`, the only
// signer. The signer's chain is not checked here.
bool verifyDetachedCms(const QByteArray& cms, const QByteArray& data, const QByteArray& signerDer);

// The DER certificate of the first signer carried in the CMS, empty when there is none.
QByteArray cmsSignerCertificate(const QByteArray& cms);

} // namespace zkw::card
