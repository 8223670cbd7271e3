/*
 * Reads a whole file into memory and posts its bytes over a client made for that one call. It
 * needs fWeb2 to exist, since the connection options are copied from there.
 */
#include "UploadPost.h"

#include "TfWeb2.h"

#include <QFile>
#include <QRandomGenerator>

#include <stdexcept>

using namespace zkw::net;

QString UploadBoundary()
{
    // The bound is exclusive, so the largest value is 7FFFFFFE; 255 gives "000000FF_CCM_boundary".
    const quint32 n = QRandomGenerator::global()->bounded(2147483647u);
    return QString::number(n, 16).toUpper().rightJustified(8, u'0') + QStringLiteral("_CCM_boundary");
}

TransportReply PostUploadFile(const QString& url, const QString& fileName)
{
    // A missing transport is a programming error and is thrown; file and network failures come
    // back in the reply.
    if (!fWeb2)
        throw std::logic_error("the signed transport has not been created");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {SendOutcome::TransportError, QString(), NetError::File, file.errorString()};
    const QByteArray body = file.readAll();
    // readAll can return part of the file after a read error, so the error state is checked before
    // anything is sent.
    if (file.error() != QFileDevice::NoError)
        return {SendOutcome::TransportError, QString(), NetError::File, file.errorString()};
    // A client of the upload's own: no cookies of the signed transport, the same TLS settings.
    HttpClient client(fWeb2->client().options());
    const Headers headers{{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                          {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
                          {"Content-Type", "multipart/form-data, boundary=" + UploadBoundary().toLatin1()}};
    const Reply r = client.post(url, body, headers, kMaxReplyBytes);
    if (!r.ok())
        return {SendOutcome::TransportError, QString(), r.error, r.message};
    return {SendOutcome::Answered, QString::fromUtf8(r.body), NetError::None, QString()};
}
