#pragma once

// The stand-in centre's own certificate authority and its server certificate, made fresh.

#include <QString>
#include <QStringList>

namespace zkw::fake {

struct ServerPki {
    QString caFile;   // PEM of the authority, for the client's CA-file setting
    QString certFile; // server certificate (PEM)
    QString keyFile;  // server key (PEM)
};

// Writes ca.pem, server.pem and server.key into `dir`. The server certificate names `dnsNames` and
// `ipAddresses`; `selfSigned` makes one that chains to nothing (for refusal tests).
ServerPki makeServerPki(const QString& dir, const QStringList& dnsNames = {QStringLiteral("localhost")},
                        const QStringList& ipAddresses = {QStringLiteral("127.0.0.1")}, bool selfSigned = false);

} // namespace zkw::fake
