/*
 * Compares the program's version with the one the centre reports and fetches an installer that has
 * to pass a signature check. DownloadVerifiedSetup stores the installer and its signature side by
 * side, has signatureVerifies test the pair against the key in the program folder, and then
 * removes the signature file whatever the result. A file name is returned only after that test
 * succeeds.
 */
#include "UpdateVersion.h"

#include "Catalogue.h"
#include "JsonServices.h"
#include "MachineUtils.h"
#include "Records.h"
#include "TfWeb2.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

// This only caps the download; signatureVerifies then accepts exactly 64 bytes.
constexpr qint64 kMaxSignatureBytes = 1024;
constexpr int kEd25519SignatureBytes = 64;

QString setupFileName(const QString& setupUrl)
{
    // The first character may not be a dot, so ".." and hidden names fall back to "setup". The
    // query is not part of path(): a last segment "Setup-1.2.exe?x=1" gives "Setup-1.2.exe".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    const QString last = QUrl(setupUrl).path().section(u'/', -1);
    return plain.match(last).hasMatch() ? last : QStringLiteral("setup");
}

// An unreadable file and an empty one look the same to the caller; signatureVerifies refuses both,
// by the signature's size or for want of a key.
QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The signature over the whole file made by the key in the PEM file.
bool signatureVerifies(const QString& file, const QByteArray& signature, const QString& publicKeyFile)
{
    if (signature.size() != kEd25519SignatureBytes)
        return false;
    const QByteArray pem = readAll(publicKeyFile);
    // The BIO reads pem's memory without copying it, so pem has to outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // An empty file cannot be mapped, so it gets a non-null pointer with length 0. The mapping
    // lasts only while f exists, which covers the verification below.
    const qint64 size = f.size();
    // Ed25519 signs the message whole: the file is mapped rather than read.
    const uchar* data = size > 0 ? f.map(0, size) : reinterpret_cast<const uchar*>("");
    if (!data)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is named. The results are compared with 1 because
    // OpenSSL may report errors as negative values, which would otherwise count as true.
    return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), data, size_t(size)) == 1;
}

} // namespace

VersionCheck CheckUpdateVersion(TInfo_UpdateVersion& info)
{
    const QString json = GetWebJson(QStringLiteral("2_版本更新"));
    if (json.isEmpty() || !JsonParser.ParseJson_UpdateVersion(json, info))
        return VersionCheck::Failed;
    if (info.serVersion == QLatin1String("VIP") || info.serVersion == GetFileVersionText())
        return VersionCheck::Current;
    return VersionCheck::Different;
}

std::optional<QString> DownloadVerifiedSetup(const QString& setupUrl, qint64 maxBytes)
{
    const QString relative = QStringLiteral("download/") + setupFileName(setupUrl);
    const QString file = SysInfo.AppPath + relative;
    const QString signatureFile = file + QStringLiteral(".sig");
    QDir(SysInfo.AppPath).mkpath(QStringLiteral("download"));
    TfWeb2& web = SignedTransport();
    // When the installer's download fails, the signature is not requested.
    bool ok = web.DownloadFileNoSSL(setupUrl, file, nullptr, maxBytes) &&
              web.DownloadFileNoSSL(setupUrl + QStringLiteral(".sig"), signatureFile, nullptr, kMaxSignatureBytes);
    ok = ok && signatureVerifies(file, readAll(signatureFile), SysInfo.AppPath + QStringLiteral("update-publisher.pem"));
    QFile::remove(signatureFile);
    if (!ok) {
        QFile::remove(file);
        return std::nullopt;
    }
    // Opened with the desktop's program for it, never run: no execute permission.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return relative;
}
