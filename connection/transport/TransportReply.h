#pragma once

// What a transport hands to an operation's reply reader: the centre's text, or why there is none.

#include "HttpClient.h"

#include <QString>

enum class SendOutcome {
    Answered,       // the centre answered; `text` holds its reply
    NotSent,        // the card gave no signature (cancelled or failed, already shown): nothing went out
    TransportError, // sent or attempted, no usable answer; `error` says why
};

struct TransportReply {
    SendOutcome outcome = SendOutcome::NotSent;
    QString text;
    zkw::net::NetError error = zkw::net::NetError::None;
    QString detail; // the transport's own description of a failure (not for the user)
    bool sent = false; // a failure came after the request went out
    bool answered() const { return outcome == SendOutcome::Answered; }
};

// Largest reply held in memory: the centre's answers are short texts and small JSON documents.
constexpr qint64 kMaxReplyBytes = 16LL * 1024 * 1024;

// The message a reader shows for a transport error: the time-out one after a time-out (the centre may
// have acted: nothing is resent), `connectionFailed` for every other failure.
QString TransportErrorText(const TransportReply& reply, const QString& connectionFailed = QStringLiteral("网络连接失败！"));

// Client settings from SvrInf.ini: CAFile (relative to the program folder), ConnectTimeout and
// LowSpeedTime in seconds, Proxy.
zkw::net::ClientOptions TransportOptionsFromSettings();

// Reply bytes as text: the charset the server names, else UTF-8.
QString DecodeReply(const QByteArray& body, const QByteArray& contentType);
