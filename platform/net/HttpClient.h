#pragma once

// HTTPS client: HTTP/1.1 only, TLS 1.2 or newer, server certificate and host name always verified,
// connect time-out and low-speed abort, no automatic retries (a POST always takes a new connection),
// https only (redirects too). Cookies live in the client for its lifetime. A transport failure comes
// back as an error, never as reply text.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <mutex>

namespace zkw::net {

struct ClientOptions {
    QString caFile;             // trusted roots (PEM); empty = the system's store
    int connectTimeoutSec = 20;
    int lowSpeedLimitBytes = 1; // a transfer slower than this for lowSpeedTimeSec is aborted
    int lowSpeedTimeSec = 60;
    QString proxy;              // used only when set
};

enum class NetError { None, Timeout, Connect, Tls, Http, TooLarge, File, Other };

struct Reply {
    NetError error = NetError::None;
    long status = 0;
    QByteArray body;        // empty for the file variants
    QByteArray contentType;
    QString message;        // what went wrong, for logs and the error-text readers
    bool requestSent = false; // bytes of the request went out: a failure after it may follow its arrival
    bool ok() const { return error == NetError::None; }
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

// OneShot: the request gets a connection of its own, closed after it, so that nothing sent before or
// after shares it (a payment order).
enum class ConnectionUse { Shared, OneShot };

class HttpClient {
public:
    explicit HttpClient(ClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void setOptions(const ClientOptions& options);
    ClientOptions options() const;

    // maxBytes < 0: no limit on the reply held in memory.
    Reply get(const QString& url, const Headers& headers = {}, qint64 maxBytes = -1,
              ConnectionUse use = ConnectionUse::Shared);
    Reply post(const QString& url, const QByteArray& body, const Headers& headers = {}, qint64 maxBytes = -1,
               ConnectionUse use = ConnectionUse::Shared);
    // The reply body goes to a temporary file beside `path`, renamed over `path` only when complete and
    // at most maxBytes long; on any failure `path` is left as it was.
    Reply getToFile(const QString& url, const Headers& headers, const QString& path, qint64 maxBytes);
    Reply postToFile(const QString& url, const QByteArray& body, const Headers& headers, const QString& path,
                     qint64 maxBytes);

    // Sets a cookie for the host, sent on every later request to it.
    void setCookie(const QString& host, const QString& name, const QString& value);
    // Cookies held now, in Netscape format lines (tests).
    QStringList cookies();

private:
    struct Request;
    Reply perform(const Request& request);

    struct Impl;
    std::unique_ptr<Impl> d;
    mutable std::mutex mutex_;
};

} // namespace zkw::net
