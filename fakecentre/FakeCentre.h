#pragma once

// The stand-in centre: the data host and the business host as two HTTPS servers on 127.0.0.1. Every
// request is recorded; signed requests are checked and refused as the centre refuses them; replies come
// from scripts (tests) or from canned data (the demo).

#include "RequestChecks.h"
#include "ServerPki.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <memory>

namespace zkw::fake {

enum class Host { Data, Business };

struct RecordedRequest {
    Host host = Host::Data;
    QString method;
    QString version; // "HTTP/1.1"
    QString path;
    QByteArray query; // raw, without "?"
    QByteArray body;  // raw
    QList<QPair<QByteArray, QByteArray>> headers; // as received, the content type included
    int remotePort = 0; // tells the client's connections apart
    LoginCheck login;
    SignCheck sign = SignCheck::Absent;
    QByteArray header(const QByteArray& name) const;
};

struct CannedReply {
    CannedReply() = default;
    CannedReply(QByteArray text, QByteArray type = "text/plain; charset=utf-8", int code = 200)
        : body(std::move(text)), contentType(std::move(type)), status(code)
    {
    }
    QByteArray body;
    QByteArray contentType = "text/plain; charset=utf-8";
    int status = 200;
    bool hang = false; // never answer (until the centre stops)
    qsizetype truncateAt = -1; // announce the whole body, send this many bytes of it, then close
    bool drop = false; // read the request, then close the connection without a word
    QList<QPair<QByteArray, QByteArray>> headers;
};

class FakeCentre {
public:
    // Ports 0 = any free port.
    explicit FakeCentre(ServerPki pki, int dataPort = 0, int businessPort = 0);
    ~FakeCentre();
    FakeCentre(const FakeCentre&) = delete;
    FakeCentre& operator=(const FakeCentre&) = delete;

    bool start();
    void stop();

    int port(Host host) const;
    // "https://localhost:<port>"
    QString baseUrl(Host host) const;

    // The next request for the path on either host gets this reply (queued, used once).
    void script(const QString& path, const CannedReply& reply);
    void script(const QString& path, const QByteArray& body) { script(path, CannedReply(body)); }
    // Replies given whenever no script is queued for the path.
    void setCanned(const QString& path, const CannedReply& reply);
    // Canned replies from a JSON object {"/path": "reply text" or a JSON reply, ...}; "@NOW@" in a reply
    // becomes the local time of loading as "yyyyMMddhhmmss" (the centre's work date leads it). False when
    // the file cannot be read. A key "/path#opcode=101" (or "#type=2") answers only requests of that opcode
    // (or type), in the query or the form body, before the reply for "/path".
    bool loadCanned(const QString& jsonFile);
    // The download servlet ("…/DownloadServlet") answers by the request's opcode (query or body) when no
    // script is queued for it.
    void setDownload(const QString& opcode, const CannedReply& reply);
    // Download replies from a folder: "<opcode>.txt" goes out compressed with bzip2 (a data file),
    // any other "<opcode>.<ext>" as it is (a form); false when the folder cannot be read. A file named after
    // a servlet ("UNITJCDDOWNLOAD.pdf") answers that servlet when nothing else does.
    bool loadDownloads(const QString& folder);
    // Signed requests and payment orders that fail their checks are refused (default on).
    void setCheckSignatures(bool on);

    QList<RecordedRequest> requests() const;
    void clearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zkw::fake
