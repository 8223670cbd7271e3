#pragma once

// The certificate card through PKCS#11: what is on the token, signing with its key, changing its PIN.
// Each call loads the module and unloads it again, so no login outlives the call.

#include "CardProviders.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace zkw::card {

enum class CardStatus {
    Ok,
    ModuleMissing, // the module cannot be loaded or initialised
    NoToken,       // no (matching, initialised) token present
    PinIncorrect,
    PinLocked,
    PinInvalid,    // the new PIN is refused (length, characters)
    NoKey,         // the certificate or its private key is not on the token
    SessionFailed, // the token refused the session or the login for another reason
    SeveralTokens, // more than one token could be the card meant
    Failed,
};

struct TokenContents {
    QString label;
    QString serial;
    QList<QByteArray> certificates; // DER, in the token's order
};

// The first present, initialised token of the provider's module (with the provider's label when set).
CardStatus readToken(const CardProvider& provider, TokenContents& out);

struct SignRequest {
    CardProvider provider;
    QString tokenSerial;    // the token the certificate was read from
    QByteArray certificate; // DER; its private key signs
    QByteArray data;
};

// Logs in with `pin` (after logging out, so a wrong PIN is never skipped) and makes a detached CMS
// signature of the data. The PIN bytes are not kept.
CardStatus signWithToken(const SignRequest& request, const QByteArray& pin, QByteArray& cmsDer);

// C_SetPIN on the one token of the providers' modules that holds a user PIN (and carries the provider's
// token label where one is set). Two or more such tokens: SeveralTokens, and nothing is changed.
CardStatus changePin(const QList<CardProvider>& providers, const QByteArray& oldPin, const QByteArray& newPin);

} // namespace zkw::card
