#include "FakeCentre.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <bzlib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <thread>

namespace zkw::fake {

namespace {

// Both families hold the port in network byte order. Another family, such as a Unix socket, gives
// -1, which equals no real port and so never matches in dropConnection().
int portOf(const sockaddr_storage& a)
{
    if (a.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

// The library does not hand a handler its socket: the one between the two ports is found among ours and
// shut both ways.
void dropConnection(int localPort, int remotePort)
{
    // getsockname() fails on plain files and getpeername() on listening sockets, so both are
    // passed over. With local port 5001 and remote port 40000 only the server's end matches: a
    // client in the same process holds the same pair the other way round.
    for (int fd = 0; fd < 65536; ++fd) {
        sockaddr_storage self{}, peer{};
        socklen_t selfSize = sizeof self, peerSize = sizeof peer;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&self), &selfSize) != 0 ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        // shutdown() and not close(): the library still owns the descriptor and closes it itself,
        // and a number freed here could go to another connection in between.
        if (portOf(self) == localPort && portOf(peer) == remotePort) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

// Servlets that answer with the JSON envelope; the others answer with a ";" text.
bool answersJson(const QString& path)
{
    static const QStringList json{QStringLiteral("/LoginJsonServlet"), QStringLiteral("/UpdateVersionServlet"),
                                  QStringLiteral("/QueryUnitInfoBothJsonServlet"),
                                  QStringLiteral("/ShuJuBaoBiaoServlet"), QStringLiteral("/QueryQolmFormMsgServlet"),
                                  QStringLiteral("/JCDYEAR"), QStringLiteral("/UnitDepositInfo")};
    return json.contains(path.mid(path.lastIndexOf(u'/')));
}

// A refusal is an ordinary HTTP 200 reply with result code 1, in the format the servlet otherwise
// answers with.
CannedReply refusal(const QString& path)
{
    if (answersJson(path))
        return {QStringLiteral(R"({"result":"1","result_msg":"签名验证失败","result_date":""})").toUtf8(),
                "application/json; charset=utf-8"};
    return {QStringLiteral("1;签名验证失败").toUtf8()};
}

// The upload servlet takes the raw file and no login block.
bool isUpload(const QString& path) { return path.endsWith(QLatin1String("/UploadNewServlet")); }

bool isDownload(const QString& path) { return path.endsWith(QLatin1String("/DownloadServlet")); }

// A data file as the centre sends it: bzip2, block size 900 kB.
QByteArray bzip2(const QByteArray& text)
{
    // Room for the worst case bzip2 allows, 1% more than the input plus 600 bytes: 1000 bytes of
    // text get 1610. The call reads length as the capacity and sets it to the bytes written, which
    // is why the array is cut afterwards. A failed call gives an empty array.
    QByteArray out(int(text.size() + text.size() / 100 + 600), Qt::Uninitialized);
    auto length = unsigned(out.size());
    if (BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(text.constData()), unsigned(text.size()), 9,
                                 0, 0) != BZ_OK)
        return {};
    out.truncate(int(length));
    return out;
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

struct FakeCentre::Impl {
    ServerPki pki;
    int wantedPort[2] = {0, 0};
    int boundPort[2] = {0, 0};
    std::unique_ptr<httplib::SSLServer> servers[2];
    std::thread threads[2];

    // Guards the reply tables, the log and the stopping flag. It is not recursive, so replyFor()
    // and the setters must be called with it free.
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    // Replies per path, first in, first out. A used-up queue stays in the map empty, so a lookup
    // must test for that too.
    QMap<QString, std::deque<CannedReply>> scripts;
    QMap<QString, CannedReply> canned;
    QMap<QString, CannedReply> downloads; // by opcode
    QList<RecordedRequest> log;
    bool checkSignatures = true;

    void handle(Host host, const httplib::Request& req, httplib::Response& res);
    CannedReply replyFor(const QString& path, const QByteArray& keys, const QByteArray& query = {});
};

// The most specific answer wins: a queued script, a download by opcode, a canned reply for the
// opcode and then the type, the plain path, a download named like the servlet, and last a 404. The
// result is a copy, so it stays good once the lock is gone and another thread changes the tables.
CannedReply FakeCentre::Impl::replyFor(const QString& path, const QByteArray& keys, const QByteArray& query)
{
    std::lock_guard lock(mutex);
    auto it = scripts.find(path);
    if (it != scripts.end() && !it->empty()) {
        CannedReply r = it->front();
        it->pop_front();
        return r;
    }
    if (isDownload(path)) {
        const QString opcode = QString::fromUtf8(formValue(parseForm(keys), QStringLiteral("opcode")));
        if (auto d = downloads.find(opcode); d != downloads.end())
            return *d;
    }
    // A servlet that answers by kind: "/path#opcode=101" or "/path#type=2" before the servlet's own reply.
    for (const char* key : {"opcode", "type"}) {
        // The query only fills in a value the keys lack. With "opcode=101&type=2",
        // "/path#opcode=101" is tried before "/path#type=2"; an empty value matches no kind.
        QByteArray value = formValue(parseForm(keys), QString::fromLatin1(key));
        if (value.isEmpty())
            value = formValue(parseForm(query), QString::fromLatin1(key));
        const auto c = canned.find(path + u'#' + QString::fromLatin1(key) + u'=' + QString::fromUtf8(value));
        if (!value.isEmpty() && c != canned.end())
            return *c;
    }
    if (auto c = canned.find(path); c != canned.end())
        return *c;
    // A file servlet of its own ("…/UNITJCDDOWNLOAD") answers with the download file of its name.
    if (auto f = downloads.find(path.mid(path.lastIndexOf(u'/') + 1)); f != downloads.end())
        return *f;
    return {QByteArray("not found"), "text/plain", 404};
}

void FakeCentre::Impl::handle(Host host, const httplib::Request& req, httplib::Response& res)
{
    RecordedRequest r;
    r.host = host;
    r.method = QString::fromStdString(req.method);
    r.version = QString::fromStdString(req.version);
    r.path = QString::fromStdString(req.path);
    const auto q = req.target.find('?');
    // Taken raw from the target, since the MD5 in a login block covers the bytes as sent, before
    // percent-decoding.
    r.query = q == std::string::npos ? QByteArray() : QByteArray::fromStdString(req.target.substr(q + 1));
    r.body = QByteArray::fromStdString(req.body);
    r.remotePort = req.remote_port;
    for (const auto& [k, v] : req.headers)
        r.headers.append({QByteArray::fromStdString(k), QByteArray::fromStdString(v)});
    // The key list travels in the body of a form post; for a GET, or an upload whose body is a raw
    // file, it is read from the query.
    const QByteArray keys = r.method == QLatin1String("POST") && !isUpload(r.path) ? r.body : r.query;
    r.login = checkLoginBlock(keys, QDateTime::currentDateTime());
    r.sign = checkPaymentSign(keys);
    {
        // Logged before the checks, so refused, dropped and unanswered requests show up in
        // requests() too. The lock ends with this block because replyFor() takes it again.
        std::lock_guard lock(mutex);
        log.append(r);
    }

    // Signed transport: the business host's form posts must carry a good login block.
    const bool signedPost = host == Host::Business && r.method == QLatin1String("POST") && !isUpload(r.path);
    CannedReply reply;
    // An absent payment signature passes; an invalid one is refused on either host. The login
    // block counts only for signed posts.
    if (checkSignatures && ((signedPost && !r.login.ok()) || r.sign == SignCheck::Invalid))
        reply = refusal(r.path);
    else
        reply = replyFor(r.path, keys, r.query);

    if (reply.drop) {
        // Nothing goes back: the client sees the connection end after its request. What the library still
        // writes after this handler fails quietly (SIGPIPE is ignored, see start()).
        dropConnection(req.local_port, req.remote_port);
        return;
    }
    if (reply.hang) {
        // Waiting gives up the mutex, so other requests go on. stop() ends the wait through the
        // stopping flag, and 120 seconds is the longest it lasts.
        std::unique_lock lock(mutex);
        stopped.wait_for(lock, std::chrono::seconds(120), [this] { return stopping; });
        return;
    }
    res.status = reply.status;
    for (const auto& [k, v] : reply.headers)
        res.set_header(k.toStdString(), v.toStdString());
    if (reply.truncateAt < 0) {
        res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
        return;
    }
    // The length of the whole body goes out; the provider stops short of it and the connection closes.
    auto body = std::make_shared<std::string>(reply.body.toStdString());
    // With a body of 100 bytes and truncateAt 30, the first call writes 30 bytes and the next, at
    // offset 30, returns false, which makes the library give up the connection. The body is shared
    // because the provider runs after this handler has returned.
    const size_t cut = std::min(size_t(reply.truncateAt), body->size());
    res.set_content_provider(body->size(), reply.contentType.toStdString(),
                             [body, cut](size_t offset, size_t length, httplib::DataSink& sink) {
                                 return offset < cut && sink.write(body->data() + offset, std::min(length, cut - offset));
                             });
}

FakeCentre::FakeCentre(ServerPki pki, int dataPort, int businessPort) : d(std::make_unique<Impl>())
{
    d->pki = std::move(pki);
    d->wantedPort[0] = dataPort;
    d->wantedPort[1] = businessPort;
}

FakeCentre::~FakeCentre() { stop(); }

bool FakeCentre::start()
{
    std::signal(SIGPIPE, SIG_IGN); // a dropped connection is written to once more by the library
    for (int i = 0; i < 2; ++i) {
        auto server = std::make_unique<httplib::SSLServer>(d->pki.certFile.toLocal8Bit().constData(),
                                                           d->pki.keyFile.toLocal8Bit().constData());
        if (!server->is_valid())
            return false;
        const Host host = i == 0 ? Host::Data : Host::Business;
        // The upload's "multipart/form-data, boundary=" type is refused by the library's own multipart
        // reader: keep it as another header and let the body through untouched.
        server->set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
            // This runs before the library reads the body, so the changed headers take effect in
            // time. In the log an upload's type is therefore found under the new name.
            auto& r = const_cast<httplib::Request&>(req);
            auto it = r.headers.find("Content-Type");
            if (it != r.headers.end() && it->second.rfind("multipart/form-data", 0) == 0) {
                const std::string value = it->second;
                r.headers.erase(it);
                r.headers.emplace("X-Original-Content-Type", value);
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        auto handler = [this, host](const httplib::Request& req, httplib::Response& res) { d->handle(host, req, res); };
        server->Get(".*", handler);
        server->Post(".*", handler);
        server->set_read_timeout(10, 0);
        server->set_keep_alive_max_count(100);
        server->set_keep_alive_timeout(1); // lets stop() return soon after the last request
        int port = d->wantedPort[i];
        if (port == 0)
            port = server->bind_to_any_port("127.0.0.1");
        else if (!server->bind_to_port("127.0.0.1", port))
            port = -1;
        if (port <= 0)
            return false;
        d->boundPort[i] = port;
        d->servers[i] = std::move(server);
        // The thread holds a plain pointer, so the server has to outlive it: stop() joins before
        // it resets.
        d->threads[i] = std::thread([s = d->servers[i].get()] { s->listen_after_bind(); });
        // A server told to stop before it listens never stops: start() returns once it listens.
        for (int waited = 0; waited < 1000 && !d->servers[i]->is_running(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void FakeCentre::stop()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    // Without this a hanging handler could hold up the join below for up to 120 seconds. Servers
    // that were never started are skipped, so stop() can follow a failed start() or an earlier
    // stop().
    d->stopped.notify_all();
    for (int i = 0; i < 2; ++i) {
        if (d->servers[i])
            d->servers[i]->stop();
        if (d->threads[i].joinable())
            d->threads[i].join();
        d->servers[i].reset();
    }
}

int FakeCentre::port(Host host) const { return d->boundPort[host == Host::Data ? 0 : 1]; }

QString FakeCentre::baseUrl(Host host) const { return QStringLiteral("https://localhost:%1").arg(port(host)); }

void FakeCentre::script(const QString& path, const CannedReply& reply)
{
    std::lock_guard lock(d->mutex);
    d->scripts[path].push_back(reply);
}

void FakeCentre::setCanned(const QString& path, const CannedReply& reply)
{
    std::lock_guard lock(d->mutex);
    d->canned[path] = reply;
}

bool FakeCentre::loadCanned(const QString& jsonFile)
{
    QFile f(jsonFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    // One time for the whole file, fixed at loading: later requests get the same stamp.
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1();
    for (auto it = o.begin(); it != o.end(); ++it) {
        QByteArray body = it.value().isString() ? it.value().toString().toUtf8()
                                                : QJsonDocument(it.value().toObject()).toJson(QJsonDocument::Compact);
        body.replace("@NOW@", now);
        const QByteArray type = it.value().isString() ? QByteArray("text/plain; charset=utf-8")
                                                      : QByteArray("application/json; charset=utf-8");
        setCanned(it.key(), {body, type});
    }
    return true;
}

void FakeCentre::setDownload(const QString& opcode, const CannedReply& reply)
{
    std::lock_guard lock(d->mutex);
    d->downloads[opcode] = reply;
}

bool FakeCentre::loadDownloads(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = f.readAll();
        // Only the last suffix is cut off, so "101.a.txt" is stored under "101.a".
        if (info.suffix() == QLatin1String("txt"))
            setDownload(info.completeBaseName(), CannedReply(bzip2(bytes), "application/octet-stream"));
        else
            setDownload(info.completeBaseName(), CannedReply(bytes, "application/octet-stream"));
    }
    return true;
}

void FakeCentre::setCheckSignatures(bool on)
{
    std::lock_guard lock(d->mutex);
    d->checkSignatures = on;
}

QList<RecordedRequest> FakeCentre::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->log;
}

void FakeCentre::clearRequests()
{
    std::lock_guard lock(d->mutex);
    d->log.clear();
}

} // namespace zkw::fake
