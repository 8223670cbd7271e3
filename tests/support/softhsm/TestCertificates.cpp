/*
 * Turns a CertSpec into a signed X.509 certificate in DER and converts certificates and keys to
 * PEM. makeCertificate fills in the public key and subject first, then the issuer, then the
 * extensions, and signs last, because later steps read what earlier ones set. Steps passed through
 * check() throw std::runtime_error with a short label on failure. Keys from newRsaKey are shared
 * pointers, while makeCertificate only borrows the raw pointers it is given.
 */
#include "TestCertificates.h"

#include <openssl/asn1.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace zkwtest {

namespace {

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// OpenSSL enforces its length limits for the attribute here, so an empty or overlong value throws.
// The arguments -1 and 0 append the entry as a new RDN, which makes call order the order in the
// name.
void addName(X509_NAME* name, int nid, const QString& value)
{
    const QByteArray v = value.toUtf8();
    check(X509_NAME_add_entry_by_NID(name, nid, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(v.constData()),
                                     int(v.size()), -1, 0) == 1,
          "name entry");
}

void setTime(ASN1_TIME* t, const QDateTime& when)
{
    check(ASN1_TIME_set(t, time_t(when.toSecsSinceEpoch())) != nullptr, "time");
}

void addExtension(X509* x, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, x, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    X509_add_ext(x, ext, -1);
    X509_EXTENSION_free(ext);
}

void addUtf8Extension(X509* x, const QString& oid, const QString& value)
{
    // The 1 accepts only dotted numeric OIDs, not names.
    ASN1_OBJECT* obj = OBJ_txt2obj(oid.toLatin1().constData(), 1);
    check(obj != nullptr, "oid");
    ASN1_UTF8STRING* s = ASN1_UTF8STRING_new();
    const QByteArray v = value.toUtf8();
    ASN1_STRING_set(s, v.constData(), int(v.size()));
    unsigned char* der = nullptr;
    // The extension payload is itself DER: the value AB becomes 0C 02 41 42 before it is wrapped
    // in the octet string.
    const int n = i2d_ASN1_UTF8STRING(s, &der);
    ASN1_OCTET_STRING* octets = ASN1_OCTET_STRING_new();
    ASN1_OCTET_STRING_set(octets, der, n);
    X509_EXTENSION* ext = X509_EXTENSION_create_by_OBJ(nullptr, obj, 0, octets);
    check(ext != nullptr, "custom extension");
    X509_add_ext(x, ext, -1);
    X509_EXTENSION_free(ext);
    ASN1_OCTET_STRING_free(octets);
    OPENSSL_free(der);
    ASN1_UTF8STRING_free(s);
    ASN1_OBJECT_free(obj);
}

// Takes ownership of the BIO; the bytes are copied first because data points into its buffer.
QByteArray bioText(BIO* bio)
{
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(n));
    BIO_free(bio);
    return out;
}

} // namespace

KeyPtr newRsaKey(int bits)
{
    EVP_PKEY* key = EVP_RSA_gen(unsigned(bits));
    check(key != nullptr, "rsa key");
    return KeyPtr(key, EVP_PKEY_free);
}

QByteArray makeCertificate(const CertSpec& spec, EVP_PKEY* key, EVP_PKEY* issuerKey, const QByteArray& issuerDer)
{
    X509* x = X509_new();
    // Versions count from zero, so 2 means v3, which extensions require.
    X509_set_version(x, 2);
    static long serial = 1000;
    // The counter separates certificates within a run and the clock part helps separate runs: with
    // seconds ending in 12345 the first serial is 1001 + 12345000 = 12346001.
    ASN1_INTEGER_set(X509_get_serialNumber(x), ++serial + long(QDateTime::currentSecsSinceEpoch() % 100000) * 1000);
    setTime(X509_getm_notBefore(x), spec.notBefore);
    setTime(X509_getm_notAfter(x), spec.notAfter);
    X509_set_pubkey(x, key);

    // This pointer refers to the name inside x, so entries added through it need no later set
    // call.
    X509_NAME* name = X509_get_subject_name(x);
    if (!spec.organisation.isEmpty())
        addName(name, NID_organizationName, spec.organisation);
    if (!spec.organisationalUnit.isEmpty() || spec.emptyOU) {
        if (spec.emptyOU) {
            // An empty value cannot be added through the helpers that check lengths.
            X509_NAME_ENTRY* e = X509_NAME_ENTRY_create_by_NID(nullptr, NID_organizationalUnitName, V_ASN1_UTF8STRING,
                                                               reinterpret_cast<const unsigned char*>(""), 0);
            X509_NAME_add_entry(name, e, -1, 0);
            X509_NAME_ENTRY_free(e);
        } else {
            addName(name, NID_organizationalUnitName, spec.organisationalUnit);
        }
    }
    addName(name, NID_commonName, spec.commonName);

    X509* issuer = nullptr;
    if (!issuerDer.isEmpty()) {
        // d2i_X509 advances the pointer it gets, hence a separate copy.
        const auto* p = reinterpret_cast<const unsigned char*>(issuerDer.constData());
        issuer = d2i_X509(nullptr, &p, issuerDer.size());
        check(issuer != nullptr, "issuer");
        X509_set_issuer_name(x, X509_get_subject_name(issuer));
    } else {
        X509_set_issuer_name(x, name);
    }
    X509* extIssuer = issuer ? issuer : x;
    addExtension(x, extIssuer, NID_basic_constraints, spec.isCa ? "critical,CA:TRUE" : "CA:FALSE");
    // The hash is taken from the public key in x, so X509_set_pubkey must have run.
    addExtension(x, extIssuer, NID_subject_key_identifier, "hash");
    if (spec.isCa)
        addExtension(x, extIssuer, NID_key_usage, "critical,keyCertSign,cRLSign");
    QStringList alt;
    for (const QString& d : spec.dnsNames)
        alt << QStringLiteral("DNS:") + d;
    for (const QString& ip : spec.ipAddresses)
        alt << QStringLiteral("IP:") + ip;
    if (!alt.isEmpty())
        addExtension(x, extIssuer, NID_subject_alt_name, alt.join(u',').toLatin1().constData());
    for (const auto& [oid, value] : spec.extensions)
        addUtf8Extension(x, oid, value);

    // The signature covers all fields set above, so nothing may change afterwards. The call
    // returns the signature's length, hence > 0.
    check(X509_sign(x, issuerKey, EVP_sha256()) > 0, "sign certificate");
    unsigned char* out = nullptr;
    const int n = i2d_X509(x, &out);
    QByteArray der(reinterpret_cast<const char*>(out), n);
    OPENSSL_free(out);
    X509_free(x);
    if (issuer)
        X509_free(issuer);
    return der;
}

QByteArray derToPem(const QByteArray& der)
{
    const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
    X509* x = d2i_X509(nullptr, &p, der.size());
    check(x != nullptr, "der");
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, x);
    X509_free(x);
    return bioText(bio);
}

QByteArray keyToPem(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    // The null cipher leaves the private key unencrypted in the PEM.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    return bioText(bio);
}

CertSpec safeEngineCardSpec(const QString& account, const QString& entityId, const QString& unitName,
                            const QDate& notAfter, const QString& orgCode)
{
    CertSpec spec;
    spec.commonName = unitName;
    spec.organisation = unitName;
    // 15:59:59 UTC is 23:59:59 at UTC+8, so the certificate lasts through the whole of that day
    // there.
    spec.notAfter = QDateTime(notAfter, QTime(15, 59, 59), Qt::UTC);
    spec.extensions = {{QStringLiteral("1.2.156.112570.11.201"), account},
                       {QStringLiteral("1.2.156.112570.11.205"), entityId}};
    if (!orgCode.isEmpty())
        spec.extensions.append({QStringLiteral("1.2.156.10260.4.1.4"), orgCode});
    return spec;
}

} // namespace zkwtest
