/*
 * Runs one HTTPS request at a time on a single libcurl handle and turns the outcome into a Reply.
 * The public request methods fill a Request for perform(), which holds the mutex during the whole
 * transfer, so other requests, option changes and cookie calls wait until it ends. The handle is
 * made when first needed and then reused: cookies and live connections carry over between
 * requests, while options are reset and set again. Body bytes pass through writeBody() into memory
 * or into a QSaveFile that replaces its target only on commit.
 */
#include "HttpClient.h"

#include "CurlLibrary.h"

#include <QSaveFile>
#include <QStringList>

namespace zkw::net {

namespace {

NetError errorOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return NetError::None;
    case CURLE_OPERATION_TIMEDOUT:
        return NetError::Timeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return NetError::Connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return NetError::Tls;
    case CURLE_HTTP_RETURNED_ERROR:
        return NetError::Http;
    default:
        return NetError::Other;
    }
}

// perform() sets exactly one of buffer and file. The two flags keep the reason why writeBody()
// stopped a transfer, because libcurl reports a plain write error for both.
struct Sink {
    QByteArray* buffer = nullptr;
    QSaveFile* file = nullptr;
    qint64 maxBytes = -1;
    qint64 written = 0;
    bool tooLarge = false;
    bool fileError = false;
};

// libcurl calls this for each piece of the body and aborts the transfer when fewer bytes are
// returned than it offered.
size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const qint64 n = qint64(size * count);
    // Tested before the piece is stored: with a limit of 100 and 90 bytes written, a piece of 10
    // is taken and one of 11 is refused whole.
    if (sink->maxBytes >= 0 && sink->written + n > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;
    }
    sink->written += n;
    if (sink->file) {
        if (sink->file->write(data, n) != n) {
            sink->fileError = true;
            return 0;
        }
    } else {
        sink->buffer->append(data, n);
    }
    return size_t(n);
}

} // namespace

// Guarded by the client's mutex_; handle() takes no lock itself, so its callers must hold it. Once
// curl is set, api is set too.
struct HttpClient::Impl {
    const CurlLibrary* api = nullptr;
    CURL* curl = nullptr;
    ClientOptions options;
    QList<QByteArray> pendingCookies; // set before the handle existed, in order

    // The handle, made on first use so that a client built at start opens no library; nullptr with
    // `error` set when libcurl cannot be opened.
    CURL* handle(QString* error = nullptr)
    {
        // After a failure curl stays null and the next call tries again, with the pending cookies
        // still held. A library that could not be opened gives the same answer then, but
        // easy_init() gets a new chance.
        if (!curl) {
            api = Curl(error);
            if (api) {
                curl = api->easy_init();
                if (!curl && error)
                    *error = QStringLiteral("网络库无法创建连接");
            }
            if (curl) {
                for (const QByteArray& line : pendingCookies)
                    api->easy_setopt(curl, CURLOPT_COOKIELIST, line.constData());
                pendingCookies.clear();
            }
        }
        return curl;
    }
};

// The request methods fill this by position, so the order of the fields matters. The file variants
// leave out the last one, which stays Shared.
struct HttpClient::Request {
    QString url;
    bool post = false;
    QByteArray body;
    Headers headers;
    QString path; // empty = into memory
    qint64 maxBytes = -1;
    ConnectionUse use = ConnectionUse::Shared;
};

HttpClient::HttpClient(ClientOptions options) : d(std::make_unique<Impl>())
{
    d->options = std::move(options);
    // The cookie engine starts with the first cookie set or the first transfer (perform() turns it on).
}

// Takes no lock, so no other call may still be running. A client that never needed its handle ends
// without opening libcurl.
HttpClient::~HttpClient()
{
    if (!d->curl)
        return;
    // A cookie-file name not yet read by a transfer, which libcurl 7.88 would leave behind.
    d->api->easy_setopt(d->curl, CURLOPT_COOKIEFILE, nullptr);
    d->api->easy_cleanup(d->curl);
}

// Applies from the next request on, since a running one holds the lock until it is done.
void HttpClient::setOptions(const ClientOptions& options)
{
    std::lock_guard lock(mutex_);
    d->options = options;
}

ClientOptions HttpClient::options() const
{
    std::lock_guard lock(mutex_);
    return d->options;
}

Reply HttpClient::get(const QString& url, const Headers& headers, qint64 maxBytes, ConnectionUse use)
{
    return perform({url, false, {}, headers, {}, maxBytes, use});
}

Reply HttpClient::post(const QString& url, const QByteArray& body, const Headers& headers, qint64 maxBytes,
                       ConnectionUse use)
{
    return perform({url, true, body, headers, {}, maxBytes, use});
}

Reply HttpClient::getToFile(const QString& url, const Headers& headers, const QString& path, qint64 maxBytes)
{
    return perform({url, false, {}, headers, path, maxBytes});
}

Reply HttpClient::postToFile(const QString& url, const QByteArray& body, const Headers& headers, const QString& path,
                             qint64 maxBytes)
{
    return perform({url, true, body, headers, path, maxBytes});
}

// FALSE and TRUE bind the cookie to exactly this host and to HTTPS. Tabs separate the fields, so
// none of the three values may contain one.
void HttpClient::setCookie(const QString& host, const QString& name, const QString& value)
{
    std::lock_guard lock(mutex_);
    // Netscape format: domain, subdomains, path, secure, expiry (0 = session), name, value.
    const QByteArray line = QStringLiteral("%1\tFALSE\t/\tTRUE\t0\t%2\t%3").arg(host, name, value).toUtf8();
    // Held until the first transfer opens libcurl (a cookie is set at every start).
    if (d->curl)
        d->api->easy_setopt(d->curl, CURLOPT_COOKIELIST, line.constData());
    else
        d->pendingCookies.append(line);
}

// Makes the handle if there is none yet, which opens libcurl and hands over the pending cookies,
// so those are listed as well.
QStringList HttpClient::cookies()
{
    std::lock_guard lock(mutex_);
    QStringList lines;
    curl_slist* list = nullptr;
    if (!d->handle())
        return lines;
    if (d->api->easy_getinfo(d->curl, CURLINFO_COOKIELIST, &list) == CURLE_OK) {
        for (curl_slist* i = list; i; i = i->next)
            lines << QString::fromUtf8(i->data);
        // libcurl builds this list for the caller, who has to free it.
        d->api->slist_free_all(list);
    }
    return lines;
}

Reply HttpClient::perform(const Request& request)
{
    std::lock_guard lock(mutex_);
    Reply reply;
    CURL* c = d->handle(&reply.message);
    if (!c) {
        reply.error = NetError::Other;
        return reply;
    }
    const CurlLibrary& api = *d->api;
    // Reset keeps cookies and live connections; every option is set afresh below.
    api.easy_reset(c);
    const ClientOptions& o = d->options;
    const QByteArray url = request.url.toUtf8();
    api.easy_setopt(c, CURLOPT_COOKIEFILE, ""); // the engine again; the cookies held stay
    api.easy_setopt(c, CURLOPT_URL, url.constData());
    api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    api.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    api.easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    api.easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    api.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = o.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        api.easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    const QByteArray proxy = o.proxy.toUtf8();
    api.easy_setopt(c, CURLOPT_PROXY, proxy.constData()); // "" = no proxy, not even from the environment
    api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(o.connectTimeoutSec));
    // No limit is set on the total time: a transfer that stays at or above this speed may run as
    // long as it needs.
    api.easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, long(o.lowSpeedLimitBytes));
    api.easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(o.lowSpeedTimeSec));
    // A status of 400 or above makes the transfer fail, so the text of an error page does not end
    // up in the body or the file.
    api.easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its time-outs, which does not work reliably with
    // several threads.
    api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Asks for no compression and decodes none, so maxBytes counts the body's bytes as they are
    // sent.
    api.easy_setopt(c, CURLOPT_ACCEPT_ENCODING, nullptr);
    if (request.post) {
        api.easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl keeps only the pointer, so the body has to live until easy_perform() returns;
        // the caller's Request sees to that. The explicit size below lets the body contain zero
        // bytes.
        api.easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        api.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        // Keep a redirected POST a POST.
        api.easy_setopt(c, CURLOPT_POSTREDIR, long(CURL_REDIR_POST_ALL));
        // libcurl silently sends a request again when a reused connection dies before the answer; the
        // centre may already have acted on a POST (a payment), so a POST never rides on an old connection.
        api.easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
    } else {
        api.easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    // The first option keeps the request off earlier connections, the second closes its connection
    // afterwards. A POST already has the first from above.
    if (request.use == ConnectionUse::OneShot) {
        api.easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
        api.easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    }
    // An empty value removes the header. Otherwise libcurl may send "Expect: 100-continue" with a
    // larger POST and wait for the server's go-ahead before it sends the body.
    curl_slist* headers = api.slist_append(nullptr, "Expect:");
    // slist_append() copies the text, so the temporary line may be destroyed at once.
    for (const auto& [name, value] : request.headers)
        headers = api.slist_append(headers, (name + ": " + value).constData());
    api.easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    Sink sink;
    sink.maxBytes = request.maxBytes;
    std::unique_ptr<QSaveFile> file;
    if (!request.path.isEmpty()) {
        file = std::make_unique<QSaveFile>(request.path);
        if (!file->open(QIODevice::WriteOnly)) {
            api.slist_free_all(headers);
            reply.error = NetError::File;
            reply.message = file->errorString();
            return reply;
        }
        sink.file = file.get();
    } else {
        sink.buffer = &reply.body;
    }
    api.easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
    api.easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    char errorText[CURL_ERROR_SIZE] = {};
    api.easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = api.easy_perform(c);
    // The handle still holds the addresses of this list and of the local sink; the easy_reset() at
    // the start of the next request drops them before any further transfer.
    api.slist_free_all(headers);
    api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    long requestBytes = 0;
    api.easy_getinfo(c, CURLINFO_REQUEST_SIZE, &requestBytes);
    // Stays false when the connection or the TLS handshake fails before any of the request is
    // written.
    reply.requestSent = requestBytes > 0;
    char* type = nullptr;
    // The string belongs to the handle and is copied into the reply here.
    if (api.easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        reply.contentType = type;
    // errorText is a local array, so the handle must not keep its address after the return.
    api.easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);

    reply.error = errorOf(code);
    // The sink's flags come before libcurl's code, which errorOf() would turn into Other in both
    // cases.
    if (sink.tooLarge)
        reply.error = NetError::TooLarge;
    else if (sink.fileError)
        reply.error = NetError::File;
    if (!reply.ok()) {
        reply.message = QString::fromUtf8(errorText[0] ? errorText : api.easy_strerror(code));
        if (reply.error == NetError::TooLarge)
            reply.message = QStringLiteral("回复超过%1字节").arg(request.maxBytes);
        // A transfer can fail after part of the body has arrived; that part is dropped, in memory
        // and on disk.
        reply.body.clear();
        if (file)
            file->cancelWriting();
        return reply;
    }
    // The target is replaced only here. When that fails, the reply carries a File error although
    // the status may be a success.
    if (file && !file->commit()) {
        reply.error = NetError::File;
        reply.message = file->errorString();
    }
    return reply;
}

} // namespace zkw::net
