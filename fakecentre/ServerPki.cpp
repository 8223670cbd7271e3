/*
 * Creates a test CA and a server certificate with new keys and writes them as three PEM files,
 * whose paths it returns. Each call overwrites the files in the folder, so a client has to load
 * ca.pem again afterwards.
 */
#include "ServerPki.h"

#include "TestCertificates.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace zkw::fake {

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // Taking fewer bytes than given counts as a failure too, and the exception keeps
    // makeServerPki() from returning paths to incomplete files.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

ServerPki makeServerPki(const QString& dir, const QStringList& dnsNames, const QStringList& ipAddresses, bool selfSigned)
{
    QDir().mkpath(dir);
    const QDir d(dir);
    auto caKey = zkwtest::newRsaKey();
    zkwtest::CertSpec ca;
    ca.commonName = QStringLiteral("Stand-in Centre Test CA");
    ca.isCa = true;
    const QByteArray caDer = zkwtest::makeCertificate(ca, caKey.get(), caKey.get());

    auto serverKey = zkwtest::newRsaKey();
    zkwtest::CertSpec server;
    server.commonName = dnsNames.value(0, QStringLiteral("localhost"));
    server.dnsNames = dnsNames;
    server.ipAddresses = ipAddresses;
    // Self-signed means signed with the server's own key: ca.pem is still written but does not
    // vouch for it, so a client that trusts only that CA refuses the connection.
    const QByteArray serverDer = selfSigned ? zkwtest::makeCertificate(server, serverKey.get(), serverKey.get())
                                            : zkwtest::makeCertificate(server, serverKey.get(), caKey.get(), caDer);
    ServerPki pki{d.filePath(QStringLiteral("ca.pem")), d.filePath(QStringLiteral("server.pem")),
                  d.filePath(QStringLiteral("server.key"))};
    writeFile(pki.caFile, zkwtest::derToPem(caDer));
    writeFile(pki.certFile, zkwtest::derToPem(serverDer));
    writeFile(pki.keyFile, zkwtest::keyToPem(serverKey.get()));
    return pki;
}

} // namespace zkw::fake
