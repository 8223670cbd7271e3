/*
 * Builds SoftHSM tokens by first writing a configuration and pointing SOFTHSM2_CONF at it, then
 * initialising tokens with softhsm2-util and storing objects through libp11. Both addToken and
 * addCertificate load the module anew for their own step and unload it on leaving, so the module
 * reads the current token folder. A token must exist from addToken before addCertificate can find
 * it by label. Failures detected on the way leave as std::runtime_error.
 */
#include "SoftHsm.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <libp11.h>
#include <openssl/err.h>
#include <openssl/x509.h>

#include <stdexcept>

namespace zkwtest {

namespace {

void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

// The SoftHSM module loaded for one step, with its slots.
class SoftHsmSession {
public:
    SoftHsmSession()
    {
        if (PKCS11_CTX_load(ctx_, SoftHsm::module().toLocal8Bit().constData()) < 0) {
            // A constructor that throws gets no destructor call, so the context is freed here by
            // hand.
            PKCS11_CTX_free(ctx_);
            fail(QStringLiteral("cannot load SoftHSM"));
        }
        PKCS11_enumerate_slots(ctx_, &slots_, &count_);
    }
    ~SoftHsmSession()
    {
        // Slots belong to the loaded module, so they go before the unload, and the context goes
        // last.
        PKCS11_release_all_slots(ctx_, slots_, count_);
        PKCS11_CTX_unload(ctx_);
        PKCS11_CTX_free(ctx_);
    }
    SoftHsmSession(const SoftHsmSession&) = delete;
    SoftHsmSession& operator=(const SoftHsmSession&) = delete;

    // The returned pointer lies in slots_ and is valid only while this session lives; null means
    // no initialised token has the label.
    PKCS11_SLOT* slotOf(const QString& label) const
    {
        for (unsigned i = 0; i < count_; ++i) {
            PKCS11_TOKEN* t = slots_[i].token;
            if (t && t->initialized && label == QString::fromUtf8(t->label))
                return &slots_[i];
        }
        return nullptr;
    }

private:
    PKCS11_CTX* ctx_ = PKCS11_CTX_new();
    PKCS11_SLOT* slots_ = nullptr;
    unsigned count_ = 0;
};

} // namespace

QString SoftHsm::module()
{
    for (const char* p : {"/usr/lib/softhsm/libsofthsm2.so", "/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so"}) {
        if (QFile::exists(QString::fromLatin1(p)))
            return QString::fromLatin1(p);
    }
    return QStringLiteral("/usr/lib/softhsm/libsofthsm2.so");
}

SoftHsm::SoftHsm(const QString& folder)
    : temp_(QDir::tempPath() + QStringLiteral("/zkwhsm-XXXXXX"))
{
    folder_ = folder.isEmpty() ? temp_.path() : folder;
    QDir().mkpath(folder_ + QStringLiteral("/tokens"));
    QFile conf(configFile());
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write ") + configFile());
    conf.write("directories.tokendir = " + (folder_ + QStringLiteral("/tokens")).toUtf8() +
               "\nobjectstore.backend = file\nlog.level = ERROR\nslots.removable = false\n");
    conf.close();
    // Remembered apart from the value, so that a variable set to empty is restored as empty and an
    // unset one is removed again.
    hadConf_ = qEnvironmentVariableIsSet("SOFTHSM2_CONF");
    previousConf_ = qgetenv("SOFTHSM2_CONF");
    qputenv("SOFTHSM2_CONF", configFile().toLocal8Bit());
}

SoftHsm::~SoftHsm()
{
    if (hadConf_)
        qputenv("SOFTHSM2_CONF", previousConf_);
    else
        qunsetenv("SOFTHSM2_CONF");
}

QString SoftHsm::addToken(const QString& label, const QString& userPin, const QString& soPin)
{
    QProcess p;
    p.start(QStringLiteral("softhsm2-util"), {QStringLiteral("--init-token"), QStringLiteral("--free"),
                                              QStringLiteral("--label"), label, QStringLiteral("--so-pin"), soPin,
                                              QStringLiteral("--pin"), userPin});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        fail(QStringLiteral("softhsm2-util: ") + QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput()));
    // Opened after the tool has ended, so the enumeration includes the token it just made.
    SoftHsmSession hsm;
    PKCS11_SLOT* slot = hsm.slotOf(label);
    if (!slot)
        fail(QStringLiteral("token not found after init: ") + label);
    return QString::fromUtf8(slot->token->serialnr).trimmed();
}

QByteArray SoftHsm::addCertificate(const QString& tokenLabel, const QString& userPin, const CertSpec& spec,
                                   EVP_PKEY* issuerKey, const QByteArray& issuerDer)
{
    KeyPtr key = newRsaKey();
    // Without an issuer key the new key signs its own certificate.
    const QByteArray der = makeCertificate(spec, key.get(), issuerKey ? issuerKey : key.get(), issuerDer);

    SoftHsmSession hsm;
    PKCS11_SLOT* slot = hsm.slotOf(tokenLabel);
    // Failures are noted here and thrown at the end, after the certificate is freed, the session
    // logged out and OpenSSL's error queue emptied.
    QString error;
    if (!slot)
        error = QStringLiteral("no token ") + tokenLabel;
    else if (PKCS11_open_session(slot, 1) != 0 || PKCS11_login(slot, 0, userPin.toUtf8().constData()) != 0)
        error = QStringLiteral("cannot log in to ") + tokenLabel;
    else {
        // Key and certificate share this id, which is how PKCS#11 users pair them: the first pair
        // gets 42 01, the next 42 02 in hex.
        unsigned char id[2] = {0x42, static_cast<unsigned char>(nextId_++)};
        QByteArray keyLabel = spec.commonName.toUtf8();
        const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
        X509* x = d2i_X509(nullptr, &p, der.size());
        if (PKCS11_store_private_key(slot->token, key.get(), keyLabel.data(), id, sizeof id) != 0 ||
            PKCS11_store_certificate(slot->token, x, keyLabel.data(), id, sizeof id, nullptr) != 0)
            error = QStringLiteral("cannot store objects on ") + tokenLabel;
        X509_free(x);
        PKCS11_logout(slot);
    }
    ERR_clear_error();
    if (!error.isEmpty())
        fail(error);
    return der;
}

} // namespace zkwtest
