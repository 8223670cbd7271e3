/*
 * Tests how the browser client and the signed client turn the centre's replies into text, error
 * messages and files. A test scripts replies by path, sends through TfWeb or TfWeb2 and then reads
 * the centre's log to see what went over the wire. TfWeb uses one shared client whose options must
 * be set before it navigates, while a TfWeb2 object gets its options when it is made.
 */
#include "TfWeb.h"
#include "TfWeb2.h"
#include "TransportFixture.h"

#include <QFile>
#include <QStringEncoder>
#include <QTcpServer>

using zkw::fake::CannedReply;

TEST_F(TransportTest, BrowserTransportReadsThePagesBodyText)
{
    TfWeb::client().setOptions(options);
    centre->script(QStringLiteral("/qolm_zhilian_2018/QueryHBJKTNewServlet"),
                   CannedReply("<html><body>\n  0;2 \n</body></html>", "text/html; charset=utf-8"));
    centre->script(QStringLiteral("/qolm_zhilian_2018/ZGFCQueryServlet"), QByteArray("0;封存;20240101"));
    centre->script(QStringLiteral("/qolm_zhilian_2018/WTFKServlet"), QByteArray("0;"));

    // The markup and the white space around the text are dropped, so the caller can split "0;2" at
    // once. The replies without markup come back whole.
    EXPECT_EQ(TfWeb::Navigate(SysInfo.BaseURL + QStringLiteral("/QueryHBJKTNewServlet?code=887460931205")).text,
              QStringLiteral("0;2"));
    EXPECT_EQ(TfWeb::Navigate(SysInfo.BaseURL + QStringLiteral("/ZGFCQueryServlet?code=1")).text,
              QStringLiteral("0;封存;20240101"));
    EXPECT_EQ(TfWeb::NavigatePost(SysInfo.BaseURL + QStringLiteral("/WTFKServlet"), QStringLiteral("code=1&msg=%E4%B8%AD")).text,
              QStringLiteral("0;"));

    const auto log = centre->requests();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0].method, QStringLiteral("GET"));
    EXPECT_EQ(log[0].query, "code=887460931205");
    EXPECT_TRUE(log[0].body.isEmpty());
    EXPECT_EQ(log[2].method, QStringLiteral("POST"));
    EXPECT_EQ(log[2].header("Content-Type"), "application/x-www-form-urlencoded");
    // The posted text is already percent-encoded by the caller and must not be encoded a second
    // time.
    EXPECT_EQ(log[2].body, "code=1&msg=%E4%B8%AD");
    for (const auto& r : log)
        EXPECT_EQ(r.host, zkw::fake::Host::Data);
}

TEST_F(TransportTest, PageBodyTextOfTheSignedTransport)
{
    // The reply names no charset, neither in its header nor in the page, so reading the text
    // correctly shows that GB18030 is assumed.
    const QByteArray gb = QStringEncoder("GB18030").encode(QStringLiteral("<html><body>[{\"msg\":\"公告\"}]\r\n</body></html>"));
    centre->script(QStringLiteral("/notice.html"), CannedReply(gb, "text/html"));
    centre->script(QStringLiteral("/plain.json"), QByteArray("[{\"msg\":\"x\"}]"));
    TfWeb2 web(options);
    EXPECT_EQ(web.GetPageBodyText(centre->baseUrl(zkw::fake::Host::Data) + QStringLiteral("/notice.html")).text,
              QStringLiteral("[{\"msg\":\"公告\"}]"));
    // A reply that is not an HTML page gives "[]", an empty list, and not its own text, even when
    // it is valid JSON.
    EXPECT_EQ(web.GetPageBodyText(centre->baseUrl(zkw::fake::Host::Data) + QStringLiteral("/plain.json")).text,
              QStringLiteral("[]"));
    const auto log = centre->requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].header("Pragma"), "no-cache");
    EXPECT_EQ(log[0].header("Cache-Control"), "no-cache");
    EXPECT_TRUE(log[0].login.present == false);
}

TEST_F(TransportTest, FailuresReachTheReaderAsErrorsWithTheirMessages)
{
    // Any stall counts as one at once, so the silent server ends the wait within seconds.
    options.lowSpeedLimitBytes = 1 << 20;
    TfWeb2 web(options);
    zkwtest::ScriptedUi ui;
    // With the PIN cached, no prompt comes up, and the requests get as far as the network.
    KeyInfo.PinWord = kPin;

    CannedReply hang;
    hang.hang = true;
    centre->script(QStringLiteral("/qolm_zhilian_2018/HJHxServlet"), hang);
    const TransportReply timeout = web.PostSigned(QStringLiteral("HJHxServlet"), QStringLiteral("code=887460931205"));
    EXPECT_EQ(timeout.outcome, SendOutcome::TransportError);
    // After a time-out nobody knows whether the centre did the work, so the message warns against
    // submitting again.
    EXPECT_EQ(TransportErrorText(timeout), QStringLiteral("网络连接超时，业务可能已经办理，请稍后查询结果，请勿重复提交。"));
    EXPECT_EQ(centre->requests().size(), 1); // not resent

    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    // The system picked a free port; once it is closed nothing listens there and a connection is
    // refused.
    probe.close();
    SysInfo.UploadURL = QStringLiteral("https://localhost:%1/qolm_zhilian_2018").arg(closedPort);
    // The client was made before UploadURL changed, so this also shows that the address is read
    // when sending.
    const TransportReply refused = web.PostSigned(QStringLiteral("HJHxServlet"), QStringLiteral("code=887460931205"));
    EXPECT_EQ(refused.outcome, SendOutcome::TransportError);
    EXPECT_EQ(TransportErrorText(refused), QStringLiteral("网络连接失败！"));

    TfWeb::client().setOptions(options);
    const TransportReply browser = TfWeb::Navigate(QStringLiteral("https://localhost:%1/x").arg(closedPort));
    // The second argument replaces the standard text for a failed connection.
    EXPECT_EQ(TransportErrorText(browser, QStringLiteral("网络连接失败！请尝试退出系统后再登录。")),
              QStringLiteral("网络连接失败！请尝试退出系统后再登录。"));
}

TEST_F(TransportTest, DownloadsKeepTheOldFileUnlessComplete)
{
    // Downloads carry no login block, as the last check of the body shows, so the centre must not
    // ask for one.
    centre->setCheckSignatures(false);
    centre->script(QStringLiteral("/qolm_zhilian_2018/DownloadServlet"), CannedReply("BZh91AY", "application/octet-stream"));
    centre->script(QStringLiteral("/qolm_zhilian_2018/DownloadServlet"), CannedReply("", "text/plain", 500));
    TfWeb2 web(options);
    const QString file = dir.file(QStringLiteral("dw.bz2"));
    ASSERT_TRUE(web.DownLoadFile(SysInfo.UploadURL + QStringLiteral("/DownloadServlet"), QStringLiteral("opcode=602&code=1"), file));
    // The second scripted reply is a 500 with an empty body. The call fails, and the file from the
    // first download keeps its content.
    EXPECT_FALSE(web.DownLoadFile(SysInfo.UploadURL + QStringLiteral("/DownloadServlet"), QStringLiteral("opcode=602"), file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "BZh91AY");
    EXPECT_EQ(centre->requests()[0].body, "opcode=602&code=1");
}
