/*
 * Reads certificates from PKCS#11 tokens, signs with a token's key and changes its PIN. Reading
 * and signing go through libp11 and the Module class; the PIN change calls the module's own
 * functions, loaded by p11-kit and held by RawModule. Modules are loaded for one call and released
 * at its end, so slots, tokens and certificates must not be kept beyond it. PKCS#11 return codes
 * reach the caller as CardStatus by way of statusOfCkr.
 */
#include "Pkcs11Card.h"

#include "Cms.h"

#include <libp11.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <p11-kit/p11-kit.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zkw::card {

namespace {

// One loaded module with its slot list, released in reverse order.
class Module {
public:
    // An empty path or a failed load leaves ctx_ null and loaded() false. If only the slot listing
    // fails, the module counts as loaded with no slots, so callers report NoToken rather than
    // ModuleMissing.
    explicit Module(const QString& path)
    {
        if (path.isEmpty())
            return;
        ctx_ = PKCS11_CTX_new();
        if (PKCS11_CTX_load(ctx_, path.toLocal8Bit().constData()) < 0) {
            PKCS11_CTX_free(ctx_);
            ctx_ = nullptr;
            ERR_clear_error();
            return;
        }
        if (PKCS11_enumerate_slots(ctx_, &slots_, &count_) < 0) {
            slots_ = nullptr;
            count_ = 0;
            ERR_clear_error();
        }
    }
    ~Module()
    {
        if (!ctx_)
            return;
        // The slots go first, because releasing them still needs the loaded module.
        if (slots_)
            PKCS11_release_all_slots(ctx_, slots_, count_);
        PKCS11_CTX_unload(ctx_);
        PKCS11_CTX_free(ctx_);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    bool loaded() const { return ctx_ != nullptr; }

    // First present, initialised token that passes `accept`.
    template <typename Accept>
    PKCS11_SLOT* findSlot(Accept accept) const
    {
        for (unsigned i = 0; i < count_; ++i) {
            PKCS11_SLOT* s = &slots_[i];
            // An empty slot has a null token. The pointer returned leads into slots_ and is valid
            // only as long as this Module.
            if (s->token && s->token->initialized && accept(s->token))
                return s;
        }
        return nullptr;
    }

private:
    PKCS11_CTX* ctx_ = nullptr;
    PKCS11_SLOT* slots_ = nullptr;
    unsigned count_ = 0;
};

QByteArray derOf(X509* x)
{
    unsigned char* out = nullptr;
    const int n = i2d_X509(x, &out);
    if (n <= 0)
        return {};
    QByteArray der(reinterpret_cast<const char*>(out), n);
    OPENSSL_free(out);
    return der;
}

// The token's certificates (owned by the token), or nothing when they cannot be listed.
std::optional<std::span<PKCS11_CERT>> certificatesOf(PKCS11_TOKEN* token)
{
    PKCS11_CERT* certs = nullptr;
    unsigned n = 0;
    if (PKCS11_enumerate_certs(token, &certs, &n) < 0) {
        ERR_clear_error();
        return std::nullopt;
    }
    return std::span<PKCS11_CERT>(certs, n);
}

// Codes without a case of their own become Failed; signWithToken relies on that to tell a general
// login failure from a PIN problem.
CardStatus statusOfCkr(unsigned long rv)
{
    switch (rv) {
    case CKR_OK:
        return CardStatus::Ok;
    case CKR_PIN_INCORRECT:
        return CardStatus::PinIncorrect;
    case CKR_PIN_LOCKED:
        return CardStatus::PinLocked;
    case CKR_PIN_LEN_RANGE:
    case CKR_PIN_INVALID:
        return CardStatus::PinInvalid;
    case CKR_TOKEN_NOT_PRESENT:
    case CKR_DEVICE_REMOVED:
        return CardStatus::NoToken;
    default:
        return CardStatus::Failed;
    }
}

// The PKCS#11 return value that libp11 left in the OpenSSL error queue, cleared afterwards.
unsigned long lastCkr()
{
    unsigned long rv = CKR_GENERAL_ERROR;
    const int lib = ERR_get_CKR_code();
    // ERR_get_error removes what it returns, so the loop empties the queue. The last PKCS#11 entry
    // wins, and CKR_GENERAL_ERROR remains when there is none.
    while (unsigned long e = ERR_get_error()) {
        if (ERR_GET_LIB(e) == lib)
            rv = ERR_GET_REASON(e);
    }
    return rv;
}

// A copy of the PIN that is zeroed when it goes.
class PinText {
public:
    explicit PinText(const QByteArray& pin) : text_(pin.constData(), pin.size()) {}
    ~PinText() { OPENSSL_cleanse(text_.data(), text_.size()); }
    PinText(const PinText&) = delete;
    PinText& operator=(const PinText&) = delete;
    const char* c_str() const { return text_.c_str(); }
    // C_SetPIN takes a pointer and a length, whereas the libp11 login wants the terminated text of
    // c_str().
    CK_UTF8CHAR_PTR ck() { return reinterpret_cast<CK_UTF8CHAR_PTR>(text_.data()); }
    CK_ULONG size() const { return text_.size(); }

private:
    std::string text_;
};

} // namespace

CardStatus readToken(const CardProvider& provider, TokenContents& out)
{
    // Cleared first so that no earlier card shows through. When the certificates can't be listed,
    // label and serial are already filled although the status is Failed.
    out = {};
    Module module(provider.module);
    if (!module.loaded())
        return CardStatus::ModuleMissing;
    PKCS11_SLOT* slot = module.findSlot([&](PKCS11_TOKEN* t) {
        return provider.tokenLabel.isEmpty() || provider.tokenLabel == QString::fromUtf8(t->label);
    });
    if (!slot)
        return CardStatus::NoToken;
    out.label = QString::fromUtf8(slot->token->label).trimmed();
    out.serial = QString::fromUtf8(slot->token->serialnr).trimmed();
    const auto certs = certificatesOf(slot->token);
    if (!certs)
        return CardStatus::Failed;
    for (PKCS11_CERT& c : *certs) {
        if (c.x509)
            out.certificates.append(derOf(c.x509));
    }
    return CardStatus::Ok;
}

CardStatus signWithToken(const SignRequest& request, const QByteArray& pin, QByteArray& cmsDer)
{
    cmsDer.clear();
    Module module(request.provider.module);
    if (!module.loaded())
        return CardStatus::ModuleMissing;
    PKCS11_SLOT* slot = module.findSlot([&](PKCS11_TOKEN* t) {
        // A serial number outranks the label, so the request stays with one particular card. It is
        // trimmed because readToken hands it out trimmed.
        if (!request.tokenSerial.isEmpty())
            return request.tokenSerial == QString::fromUtf8(t->serialnr).trimmed();
        return request.provider.tokenLabel.isEmpty() || request.provider.tokenLabel == QString::fromUtf8(t->label);
    });
    if (!slot)
        return CardStatus::NoToken;
    // Checked before the login, so a locked card is reported without sending it a PIN.
    if (slot->token->userPinLocked)
        return CardStatus::PinLocked;

    // A PKCS#11 login holds for the whole process, so one left from before could let the new login
    // pass without testing this PIN. A logout with nobody logged in may fail; its error is cleared
    // so that lastCkr sees only the login's.
    PKCS11_logout(slot);
    ERR_clear_error();
    {
        // The inner block ends the life of the PIN copy right after the login, before any signing
        // starts.
        PinText text(pin);
        if (PKCS11_login(slot, 0, text.c_str()) != 0) {
            const CardStatus status = statusOfCkr(lastCkr());
            return status == CardStatus::Failed ? CardStatus::SessionFailed : status;
        }
    }
    // Declared after `module`, so it is destroyed first and logs out while the slot still exists,
    // on every return below.
    struct Logout {
        PKCS11_SLOT* slot;
        ~Logout() { PKCS11_logout(slot); }
    } logout{slot};

    const auto certs = certificatesOf(slot->token);
    if (!certs)
        return CardStatus::Failed;
    for (PKCS11_CERT& c : *certs) {
        // The whole DER has to match, so another certificate on the card is never used instead; if
        // none matches, the result is NoKey.
        if (!c.x509 || derOf(c.x509) != request.certificate)
            continue;
        // Looked up only after the login, since tokens commonly hide private keys until then.
        PKCS11_KEY* key = PKCS11_find_key(&c);
        EVP_PKEY* pkey = key ? PKCS11_get_private_key(key) : nullptr;
        if (!pkey) {
            ERR_clear_error();
            return CardStatus::NoKey;
        }
        cmsDer = signDetachedCms(pkey, c.x509, request.data);
        EVP_PKEY_free(pkey);
        return cmsDer.isEmpty() ? CardStatus::Failed : CardStatus::Ok;
    }
    return CardStatus::NoKey;
}

namespace {

// A module loaded through p11-kit for the PIN change, finalised and released when it goes.
class RawModule {
public:
    explicit RawModule(const QString& path) : f_(p11_kit_module_load(path.toLocal8Bit().constData(), 0))
    {
        // A module that loads but can't be initialised is released at once and treated as not
        // loaded, so the destructor finalises only what was initialised.
        if (f_ && p11_kit_module_initialize(f_) != CKR_OK) {
            p11_kit_module_release(f_);
            f_ = nullptr;
        }
    }
    ~RawModule()
    {
        if (f_) {
            p11_kit_module_finalize(f_);
            p11_kit_module_release(f_);
        }
    }
    RawModule(const RawModule&) = delete;
    RawModule& operator=(const RawModule&) = delete;
    CK_FUNCTION_LIST* functions() const { return f_; }

private:
    CK_FUNCTION_LIST* f_;
};

QString tokenLabel(const CK_TOKEN_INFO& info)
{
    // The label field has a fixed width, padded with blanks and without a terminator, hence the
    // explicit length and the trimming.
    return QString::fromUtf8(reinterpret_cast<const char*>(info.label), sizeof info.label).trimmed();
}

struct Candidate {
    CK_FUNCTION_LIST* f;
    CK_SLOT_ID slot;
    bool locked;
};

// The tokens of a module that hold a user PIN and that one of `labels` names (an empty label names all).
// Tokens without a user login (the system's trust store, for one) or write-protected ones are no card.
void addCandidates(CK_FUNCTION_LIST* f, const QStringList& labels, QList<Candidate>& out)
{
    CK_ULONG count = 0;
    // The first call only asks for the number of slots holding a token, the second fills the list
    // and updates `count`. If the second fails, for example because a token was added in between,
    // the module contributes no candidates.
    if (f->C_GetSlotList(CK_TRUE, nullptr, &count) != CKR_OK || count == 0)
        return;
    std::vector<CK_SLOT_ID> slotIds(count);
    if (f->C_GetSlotList(CK_TRUE, slotIds.data(), &count) != CKR_OK)
        return;
    for (CK_ULONG i = 0; i < count; ++i) {
        CK_TOKEN_INFO info;
        if (f->C_GetTokenInfo(slotIds[i], &info) != CKR_OK || !(info.flags & CKF_TOKEN_INITIALIZED))
            continue;
        if (!(info.flags & CKF_LOGIN_REQUIRED) || (info.flags & CKF_WRITE_PROTECTED))
            continue;
        if (!labels.contains(QString()) && !labels.contains(tokenLabel(info)))
            continue;
        // A locked token is still listed: it counts towards SeveralTokens, and setPin can answer
        // PinLocked instead of NoToken.
        out.append({f, slotIds[i], (info.flags & CKF_USER_PIN_LOCKED) != 0});
    }
}

CardStatus setPin(const Candidate& c, const QByteArray& oldPin, const QByteArray& newPin)
{
    if (c.locked)
        return CardStatus::PinLocked;
    CK_SESSION_HANDLE session = 0;
    // The change needs a read-write session but no login: without one, C_SetPIN applies to the
    // normal user's PIN and the old PIN serves as proof.
    CK_RV rv = c.f->C_OpenSession(c.slot, CKF_SERIAL_SESSION | CKF_RW_SESSION, nullptr, nullptr, &session);
    if (rv != CKR_OK)
        return statusOfCkr(rv);
    PinText oldText(oldPin);
    PinText newText(newPin);
    rv = c.f->C_SetPIN(session, oldText.ck(), oldText.size(), newText.ck(), newText.size());
    c.f->C_CloseSession(session);
    return statusOfCkr(rv);
}

} // namespace

CardStatus changePin(const QList<CardProvider>& providers, const QByteArray& oldPin, const QByteArray& newPin)
{
    // Each module once, with the token labels its providers answer for.
    QStringList paths;
    // Runs parallel to `paths`. Providers with module and label a/X, a/Y and b/Z give paths {a, b}
    // and labels {{X, Y}, {Z}}, so a token in a shared module isn't counted twice.
    QList<QStringList> labels;
    for (const CardProvider& p : providers) {
        if (p.module.isEmpty())
            continue;
        qsizetype at = paths.indexOf(p.module);
        if (at < 0) {
            paths.append(p.module);
            labels.append(QStringList());
            at = paths.size() - 1;
        }
        labels[at].append(p.tokenLabel.trimmed());
    }
    // Candidates hold function pointers into these modules, so the vector has to live until setPin
    // has returned.
    std::vector<std::unique_ptr<RawModule>> modules;
    QList<Candidate> candidates;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        modules.push_back(std::make_unique<RawModule>(paths[i]));
        if (CK_FUNCTION_LIST* f = modules.back()->functions())
            addCandidates(f, labels[i], candidates);
    }
    // Decided before a PIN is sent, so no card loses a try to a PIN meant for another.
    if (candidates.size() > 1)
        return CardStatus::SeveralTokens; // never a guess at which card is meant
    if (candidates.isEmpty()) {
        // One module that loaded is enough for NoToken; ModuleMissing also covers a list in which
        // no provider names a module.
        const bool anyLoaded = std::any_of(modules.begin(), modules.end(), [](const auto& m) { return m->functions(); });
        return anyLoaded ? CardStatus::NoToken : CardStatus::ModuleMissing;
    }
    return setPin(candidates.first(), oldPin, newPin);
}

} // namespace zkw::card
