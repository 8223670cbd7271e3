/*
 * Makes and checks detached CMS signatures with OpenSSL. The signed data is not stored in the
 * signature, so verification needs the same bytes again. Verification is tied to one certificate
 * given by the caller, while cmsSignerCertificate finds the one carried inside.
 */
#include "Cms.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace zkw::card {

namespace {

template <typename T, void (*F)(T*)>
struct Deleter {
    void operator()(T* p) const { F(p); }
};
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, Deleter<CMS_ContentInfo, CMS_ContentInfo_free>>;

// The BIO reads straight from the array's memory without copying, so `data` has to outlive it.
BioPtr memBio(const QByteArray& data) { return BioPtr(BIO_new_mem_buf(data.constData(), int(data.size()))); }

} // namespace

QByteArray signDetachedCms(EVP_PKEY* key, X509* cert, const QByteArray& data)
{
    // CMS_PARTIAL holds back the finishing so that a signer with an explicit SHA-256 digest can be
    // added first. CMS_BINARY keeps line ends as they are; translating them would change the bytes
    // being signed.
    const unsigned flags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL | CMS_NOSMIMECAP;
    CmsPtr cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, flags));
    if (!cms || !CMS_add1_signer(cms.get(), cert, key, EVP_sha256(), flags)) {
        ERR_clear_error();
        return {};
    }
    BioPtr in = memBio(data);
    // The data is digested and the private key used here, not when the signer was added.
    if (CMS_final(cms.get(), in.get(), nullptr, flags) != 1) {
        ERR_clear_error();
        return {};
    }
    unsigned char* out = nullptr;
    const int n = i2d_CMS_ContentInfo(cms.get(), &out);
    if (n <= 0)
        return {};
    QByteArray der(reinterpret_cast<const char*>(out), n);
    OPENSSL_free(out);
    return der;
}

bool verifyDetachedCms(const QByteArray& cmsDer, const QByteArray& data, const QByteArray& signerDer)
{
    const auto* p = reinterpret_cast<const unsigned char*>(cmsDer.constData());
    CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &p, cmsDer.size()));
    const auto* c = reinterpret_cast<const unsigned char*>(signerDer.constData());
    std::unique_ptr<X509, Deleter<X509, X509_free>> signer(d2i_X509(nullptr, &c, signerDer.size()));
    if (!cms || !signer) {
        ERR_clear_error();
        return false;
    }
    STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(cms.get());
    // The comparison covers only the signer identifier in the CMS, not the whole certificate;
    // CMS_verify below then checks the signature with this certificate's key.
    if (sk_CMS_SignerInfo_num(infos) != 1 || CMS_SignerInfo_cert_cmp(sk_CMS_SignerInfo_value(infos, 0), signer.get()) != 0)
        return false;
    // The stack only borrows the pointer, so sk_X509_free below frees the list and leaves the
    // certificate to `signer`.
    STACK_OF(X509)* certs = sk_X509_new_null();
    sk_X509_push(certs, signer.get());
    BioPtr in = memBio(data);
    const int ok = CMS_verify(cms.get(), certs, nullptr, in.get(), nullptr,
                              CMS_DETACHED | CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY | CMS_NOINTERN);
    sk_X509_free(certs);
    ERR_clear_error();
    return ok == 1;
}

QByteArray cmsSignerCertificate(const QByteArray& cmsDer)
{
    const auto* p = reinterpret_cast<const unsigned char*>(cmsDer.constData());
    CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &p, cmsDer.size()));
    if (!cms) {
        ERR_clear_error();
        return {};
    }
    STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(cms.get());
    STACK_OF(X509)* certs = CMS_get1_certs(cms.get());
    QByteArray der;
    for (int i = 0; certs && infos && sk_CMS_SignerInfo_num(infos) > 0 && i < sk_X509_num(certs); ++i) {
        X509* x = sk_X509_value(certs, i);
        if (CMS_SignerInfo_cert_cmp(sk_CMS_SignerInfo_value(infos, 0), x) == 0) {
            unsigned char* out = nullptr;
            const int n = i2d_X509(x, &out);
            der = QByteArray(reinterpret_cast<const char*>(out), n);
            OPENSSL_free(out);
            break;
        }
    }
    // CMS_get1_certs handed out its own references, so here the certificates are released along
    // with the stack.
    sk_X509_pop_free(certs, X509_free);
    return der;
}

} // namespace zkw::card
