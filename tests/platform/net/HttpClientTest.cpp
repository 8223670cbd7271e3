/*
 * Runs HttpClient against a local TLS server that gives scripted replies and logs the requests it
 * receives. Tests check both sides: the Reply the client hands back, and the log, which shows what
 * was really sent, how often and over which connection. They cover cookies, connection reuse,
 * error kinds, certificate checks, downloads to a file and the late opening of libcurl.
 */
#include "CurlLibrary.h"
#include "FakeCentre.h"
#include "HttpClient.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTcpServer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace zkw::net;
using zkw::fake::CannedReply;
using zkw::fake::FakeCentre;
using zkw::fake::Host;

namespace {

// Gives each test its own server, certificates and directory. Clients are built in the tests, not
// here, so that a test can change `options` first.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pki = zkw::fake::makeServerPki(dir.path());
        centre = std::make_unique<FakeCentre>(pki);
        centre->setCheckSignatures(false);
        ASSERT_TRUE(centre->start());
        // The server's certificate comes from an authority made for this test, which the system
        // store does not know; without this file each transfer would end in a TLS error.
        options.caFile = pki.caFile;
        options.connectTimeoutSec = 5;
        options.lowSpeedTimeSec = 2;
    }
    QString url(const QString& path) const { return centre->baseUrl(Host::Business) + path; }

    // Declared before the server, so destroyed after it: the directory outlives the server whose
    // certificates were made in it.
    zkwtest::TempDir dir;
    zkw::fake::ServerPki pki;
    std::unique_ptr<FakeCentre> centre;
    ClientOptions options;
};

} // namespace

TEST_F(HttpClientTest, PostsTheBodyAsGivenOverHttp11AndKeepsCookies)
{
    CannedReply first{"0;ok"};
    first.headers = {{"Set-Cookie", "JSESSIONID=abc123; Path=/"}};
    centre->script(QStringLiteral("/A"), first);
    centre->script(QStringLiteral("/B"), QByteArray("0;again"));
    HttpClient client(options);
    // Holds percent escapes and a plus sign, so encoding or decoding the body a second time would
    // show in the comparison with the log.
    const QByteArray body = "code=887460931205&name=%E4%B8%AD&x=a+b";
    // The address ends in a bare question mark, yet the reply scripted for /A must answer it.
    const Reply r = client.post(url(QStringLiteral("/A?")), body,
                                {{"Content-Type", "application/x-www-form-urlencoded"}, {"User-Agent", "UA/1"}});
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "0;ok");
    const Reply again = client.get(url(QStringLiteral("/B")));
    ASSERT_TRUE(again.ok());

    const auto log = centre->requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].method, QStringLiteral("POST"));
    EXPECT_EQ(log[0].version, QStringLiteral("HTTP/1.1"));
    EXPECT_EQ(log[0].body, body);
    EXPECT_EQ(log[0].header("User-Agent"), "UA/1");
    EXPECT_EQ(log[0].header("Content-Type"), "application/x-www-form-urlencoded");
    // With an Expect header, a client may hold the body back until the server answers 100
    // Continue.
    EXPECT_TRUE(log[0].header("Expect").isEmpty());
    EXPECT_EQ(log[1].method, QStringLiteral("GET"));
    // Only the name and value go back; the Path attribute stays with the client.
    EXPECT_EQ(log[1].header("Cookie"), "JSESSIONID=abc123");
}

TEST_F(HttpClientTest, PostsNeverRideOnAConnectionUsedBefore)
{
    // libcurl sends a request again by itself when a reused connection dies before the answer: a POST
    // (a payment) must not be exposed to that, so each one opens its own connection.
    centre->setCanned(QStringLiteral("/r"), CannedReply{"0;"});
    HttpClient client(options);
    ASSERT_TRUE(client.get(url(QStringLiteral("/r"))).ok());
    ASSERT_TRUE(client.get(url(QStringLiteral("/r"))).ok());
    ASSERT_TRUE(client.post(url(QStringLiteral("/r")), "a=1").ok());
    ASSERT_TRUE(client.post(url(QStringLiteral("/r")), "a=2").ok());
    const auto log = centre->requests();
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[0].remotePort, log[1].remotePort); // GETs do share the connection
    QSet<int> ports;
    for (const auto& r : log)
        ports.insert(r.remotePort);
    // Each open connection has its own client port, so ports stand for connections: one shared by
    // both GETs and one for each POST make 3.
    EXPECT_EQ(ports.size(), 3);
}

TEST_F(HttpClientTest, TransportFailuresComeBackAsErrors)
{
    // Any stall counts as one at once, so the silent server ends the wait within seconds.
    options.lowSpeedLimitBytes = 1 << 20;
    HttpClient client(options);
    // A status the server refuses with.
    centre->script(QStringLiteral("/missing"), CannedReply{"gone", "text/plain", 500});
    const Reply status = client.get(url(QStringLiteral("/missing")));
    EXPECT_EQ(status.error, NetError::Http);
    // The server did send "gone" with its 500; the client drops it, so a caller cannot take an
    // error page for an answer.
    EXPECT_TRUE(status.body.isEmpty());

    // A server that never answers: the low-speed limit ends the wait; it is not retried.
    CannedReply hang;
    hang.hang = true;
    centre->script(QStringLiteral("/hang"), hang);
    // SetUp's lowSpeedTimeSec of 2 sets how long the transfer may stay below the speed limit, so
    // this call blocks for about that long.
    const Reply timeout = client.post(url(QStringLiteral("/hang")), "a=1");
    EXPECT_EQ(timeout.error, NetError::Timeout);
    EXPECT_FALSE(timeout.message.isEmpty());

    // Nobody listening.
    QTcpServer probe;
    // Listening without a port number makes the system pick a free one; once closed, it refuses
    // connections, which gives Connect rather than Timeout.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    const Reply refused = client.get(QStringLiteral("https://127.0.0.1:%1/x").arg(closedPort));
    EXPECT_EQ(refused.error, NetError::Connect);

    // Plain http is never used.
    EXPECT_FALSE(client.get(QStringLiteral("http://localhost:%1/x").arg(centre->port(Host::Data))).ok());

    int hangs = 0;
    for (const auto& r : centre->requests())
        hangs += r.path == QLatin1String("/hang");
    // The server logged the request once, so the timeout did not make the client post it again.
    EXPECT_EQ(hangs, 1);
}

TEST_F(HttpClientTest, RefusesServersItCannotTrust)
{
    struct Case {
        const char* name;
        QStringList dns;
        QStringList ips;
        bool selfSigned;
    };
    const Case cases[] = {
        {"chains to no trusted root", {QStringLiteral("localhost")}, {QStringLiteral("127.0.0.1")}, true},
        {"names another host", {QStringLiteral("centre.example")}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zkwtest::TempDir other;
        const auto badPki = zkw::fake::makeServerPki(other.path(), c.dns, c.ips, c.selfSigned);
        FakeCentre bad(badPki);
        bad.setCheckSignatures(false);
        bad.setCanned(QStringLiteral("/x"), CannedReply{"0;"});
        ASSERT_TRUE(bad.start());
        ClientOptions o = options;
        // Each case must fail for one reason only. The self-signed server is checked against the
        // fixture's authority, which did not issue its certificate. The wrongly named server is
        // checked against its own authority, so the chain holds and only the host name can fail.
        o.caFile = c.selfSigned ? pki.caFile : badPki.caFile;
        HttpClient client(o);
        const Reply r = client.get(bad.baseUrl(Host::Data) + QStringLiteral("/x"));
        EXPECT_EQ(r.error, NetError::Tls) << r.message.toStdString();
        // The handshake fails before a request is sent, so neither address nor headers reach the
        // wrong server.
        EXPECT_TRUE(bad.requests().isEmpty());
    }
    // Without the test authority in the CA file the system store does not know the server.
    HttpClient system(ClientOptions{});
    EXPECT_EQ(system.get(url(QStringLiteral("/x"))).error, NetError::Tls);
}

TEST_F(HttpClientTest, DownloadsToFileOnlyWhenCompleteAndWithinTheCap)
{
    const QByteArray data(100000, 'z');
    centre->setCanned(QStringLiteral("/file"), CannedReply{data, "application/octet-stream"});
    HttpClient client(options);
    const QString path = dir.file(QStringLiteral("out.bz2"));

    // The cap is inclusive: 100000 bytes pass with a cap of 100000, while the later download with
    // a cap of 99999 fails.
    ASSERT_TRUE(client.postToFile(url(QStringLiteral("/file")), "opcode=1", {}, path, data.size()).ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), data);
    f.close();

    // Puts known content in place of the first download, so that a failed transfer touching the
    // target would be noticed.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    const Reply big = client.getToFile(url(QStringLiteral("/file")), {}, path, data.size() - 1);
    EXPECT_EQ(big.error, NetError::TooLarge);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "previous");
    f.close();

    // This scripted reply takes precedence over the canned one set for the same path above.
    centre->script(QStringLiteral("/file"), CannedReply{"", "text/plain", 404});
    EXPECT_EQ(client.getToFile(url(QStringLiteral("/file")), {}, path, -1).error, NetError::Http);
    // The pattern also matches names that extend the target's, so a partial file left beside it by
    // either failed download would show here.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("out.bz2*")}, QDir::Files), QStringList{QStringLiteral("out.bz2")});
}

// libcurl and its TLS libraries are opened by the first transfer, not by a client built at start.
TEST(HttpClientStart, OpensLibcurlOnlyWhenATransferNeedsIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process: other tests here have opened it
    // The exit code tells what went wrong: 1 when setting a cookie already opened libcurl, 2 when
    // reading the cookies did not open it or did not give back the one cookie set. cookies()
    // therefore counts as a need for libcurl, even without a transfer.
    EXPECT_EXIT(
        {
            HttpClient client;
            client.setCookie(QStringLiteral("print.example"), QStringLiteral("unitprint1"), QStringLiteral("A1"));
            if (CurlLoaded())
                std::exit(1);
            const QStringList held = client.cookies();
            std::exit(CurlLoaded() && held.size() == 1 && held[0].endsWith(QStringLiteral("\tunitprint1\tA1")) ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HttpClientTest, SendsCookiesSetBeforeItsFirstTransfer)
{
    centre->script(QStringLiteral("/A"), QByteArray("0;ok"));
    HttpClient client(options);
    // Taken from the address itself, so the cookies' domain matches the host that the request goes
    // to.
    const QString host = QUrl(url(QStringLiteral("/A"))).host();
    client.setCookie(host, QStringLiteral("unitprint1"), QStringLiteral("A1"));
    client.setCookie(host, QStringLiteral("second"), QStringLiteral("B2"));
    ASSERT_TRUE(client.get(url(QStringLiteral("/A"))).ok());
    const auto log = centre->requests();
    ASSERT_EQ(log.size(), 1);
    const QByteArray cookie = log[0].header("Cookie");
    // Looks for each cookie separately, because their order in the header is not part of what is
    // checked.
    EXPECT_TRUE(cookie.contains("unitprint1=A1")) << cookie.toStdString();
    EXPECT_TRUE(cookie.contains("second=B2")) << cookie.toStdString();
}
