/*
 * Generates a fresh key pair in the constructor and holds it until destruction, so the PEM from
 * publicPem() verifies signatures from sign() on the same object and from no other.
 */
#pragma once

// An Ed25519 key pair made for a test: the public half in PEM, detached signatures with the private half.

#include <QByteArray>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace zkwtest {

class Publisher {
public:
    Publisher()
    {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &key_);
        EVP_PKEY_CTX_free(ctx);
    }
    ~Publisher() { EVP_PKEY_free(key_); }
    // The object owns key_ and frees it in its destructor, so a copy would free the same key
    // twice.
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    QByteArray publicPem() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key_);
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        QByteArray pem(data, int(n));
        BIO_free(bio);
        return pem;
    }
    QByteArray sign(const QByteArray& message) const
    {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        size_t n = 64;
        QByteArray sig(64, '\0');
        // The digest stays null: Ed25519 hashes internally and takes the whole message in one
        // call.
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &n,
                       reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
        EVP_MD_CTX_free(ctx);
        return sig.left(int(n));
    }

private:
    EVP_PKEY* key_ = nullptr;
};

} // namespace zkwtest
