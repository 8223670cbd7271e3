// Downloads from the stand-in centre's servlets on both transports, through both routines: the requests
// as they go out, and every outcome with the files it leaves.

#include "FileDownload.h"
#include "TfWeb.h"
#include "TestFiles.h"
#include "TfWeb2.h"
#include "TransportFixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>


using zkw::fake::CannedReply;

namespace {

// The path as the centre logs it. Callers pass only /DownloadServlet, and the base URLs in SysInfo
// supply the prefix in front of it.
const QString kServlet = QStringLiteral("/qolm_zhilian_2018/DownloadServlet");


// The two entry points under test, which run() tells apart: Plain is ftpDownloadFile, Thread is
// ftpThreadDownloadFile.
enum class Routine { Plain, Thread };
// Chosen through WebConnInfo.sConnType: "1" selects Signed, which sends a POST to UploadURL, and
// "0" selects Browser, which sends a GET to BaseURL.
enum class Transport { Signed, Browser };

// One row of the outcome table: what the caller asks for, what the centre answers, and the state
// expected in FtpParams and on disk. The same row serves both routines and both transports.
struct OutcomeCase {
    const char* name;
    const char* localName;  // as the caller names it
    const char* finalName;  // the name the data takes
    CannedReply reply;
    int isSuccess;
    const char* errorMsg;   // the routine's text; the thread variant may add the transport's reason
    const char* dataFile;   // the file holding the data afterwards (empty: none but the earlier one)
    const char* data;
    // Conditions that a canned reply alone cannot produce; the test loop sets them up before the
    // call. The default lets ordinary rows leave the field out.
    enum Special { None, Cap, Refused, Timeout, NoSignature } special = None;
};

// Fixture that fixes the random numbers, PIN and options before each test. The routines report
// through the global FtpParams and read SysInfo, KeyInfo and WebConnInfo, so a test has to set
// those globals before calling and check FtpParams before the next call.
class DownloadTest : public TransportTest {
protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        KeyInfo.PinWord = kPin;
        TfWeb::client().setOptions(options);
        // With a fixed seed the random value in the request can be predicted by expectedRandom().
        SeedDownloadRandom(20260610);
        SetSigningClock([] { return QDateTime::currentDateTime(); });
        QDir().mkpath(dir.file(QStringLiteral("download")));
    }
    void TearDown() override
    {
        // The cap is set by a free function and outlives the fixture, so it goes back to 0, the
        // value used for the cases without a cap.
        SetDownloadCap(0);
        TransportTest::TearDown();
    }

    // Repeats the draw that the download code makes first after seeding, a number from 0 to
    // 9999999. It matches only the first draw, so the test seeds again before each further
    // request.
    static quint32 expectedRandom(quint32 seed) { return QRandomGenerator(seed).bounded(10000000u); }

    void run(TfWeb2& web, Routine routine, const QString& params, const QString& local)
    {
        if (routine == Routine::Plain)
            web.ftpDownloadFile(QStringLiteral("/DownloadServlet"), params, local);
        else
            web.ftpThreadDownloadFile(QStringLiteral("/DownloadServlet"), params, local);
    }

    // Plain files only, sorted by name, so a listing can be compared whole and a leftover archive
    // or partial file shows up.
    QStringList filesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
};

// Three downloads, two on the browser transport and one on the signed transport, are made first;
// the centre's log is then checked in the order they were sent.
TEST_F(DownloadTest, RequestsOnBothTransports)
{
    ASSERT_TRUE(centre->loadDownloads(zkwtest::sourceDir() + QStringLiteral("/fakecentre/downloads")));
    TfWeb2 web(options);
    const QString n = QString::number(expectedRandom(20260610));
    const QString local = dir.file(QStringLiteral("download/9203.bz2"));

    WebConnInfo.sConnType = QStringLiteral("0");
    web.ftpDownloadFile(QStringLiteral("/DownloadServlet"), QStringLiteral("?opcode=701&code=887460931205"), local);
    EXPECT_EQ(FtpParams.isSuccess, 1) << FtpParams.ErrorMsg.toStdString();
    // The first download used up a draw; seeding again makes this request carry the same n.
    SeedDownloadRandom(20260610);
    SysInfo.Params = QStringLiteral("2026010120260131");
    web.ftpThreadDownloadFile(QStringLiteral("/DownloadServlet"), QStringLiteral("?opcode=602&date=") + SysInfo.Params,
                              dir.file(QStringLiteral("download/9202.bz2")));
    EXPECT_EQ(FtpParams.isSuccess, 1) << FtpParams.ErrorMsg.toStdString();
    EXPECT_EQ(FtpParams.Url, SysInfo.BaseURL + QStringLiteral("/DownloadServlet"));
    EXPECT_EQ(FtpParams.Params, QStringLiteral("?opcode=602&date=2026010120260131"));

    SeedDownloadRandom(20260610);
    WebConnInfo.sConnType = QStringLiteral("1");
    web.ftpDownloadFile(QStringLiteral("/DownloadServlet"), QStringLiteral("?opcode=701&code=887460931205"), local);
    EXPECT_EQ(FtpParams.isSuccess, 1) << FtpParams.ErrorMsg.toStdString();
    EXPECT_EQ(FtpParams.Url, SysInfo.UploadURL + QStringLiteral("/DownloadServlet"));
    EXPECT_TRUE(FtpParams.Params.startsWith(QStringLiteral("opcode=701&code=887460931205&iemode=NO_IE&unitcode=")));

    const auto log = centre->requests();
    // An assertion that stops the test, since the checks below index the log up to 2.
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0].method, QStringLiteral("GET"));
    EXPECT_EQ(log[0].host, zkw::fake::Host::Data);
    EXPECT_EQ(log[0].path, kServlet);
    // The routine adds its own code and random pair after the caller's parameters, so code appears
    // twice here. The caller's leading question mark is only the URL separator.
    EXPECT_EQ(log[0].query, ("opcode=701&code=887460931205&code=887460931205&random=" + n).toUtf8());
    EXPECT_EQ(log[1].query, ("opcode=602&date=2026010120260131&code=887460931205&random=" + n).toUtf8());
    EXPECT_TRUE(log[0].body.isEmpty());

    const auto& s = log[2];
    EXPECT_EQ(s.method, QStringLiteral("POST"));
    EXPECT_EQ(s.host, zkw::fake::Host::Business);
    EXPECT_EQ(s.path, kServlet);
    // On the signed transport the parameters travel in the POST body, and the query stays empty.
    EXPECT_TRUE(s.query.isEmpty());
    EXPECT_TRUE(s.body.startsWith("opcode=701&code=887460931205&iemode=NO_IE&unitcode=887460931205&cardid=ENT887460931205&ms="));
    // The second pair stands after the login block, outside what it covers.
    EXPECT_TRUE(s.body.endsWith(("&code=887460931205&random=" + n).toUtf8())) << s.body.right(80).toStdString();
    EXPECT_TRUE(s.login.ok());
    // The local name was 9203.bz2; the unpacked data is found under 9203, without the suffix.
    EXPECT_EQ(zkwtest::fileBytes(dir.file(QStringLiteral("download/9203"))).left(12), "887461001205");
}

// Runs the 13 rows through two transports and two routines. The row without a signature is skipped
// on the browser transport, which leaves 50 runs, each with its own folder and freshly set
// globals.
TEST_F(DownloadTest, OutcomesOfBothRoutinesOnBothTransports)
{
    CannedReply hang;
    hang.hang = true;
    // The "no data" rows show the rule expected of the first line: blanks around the word empty
    // are ignored, and a blank first line counts as no data even when a code follows on the
    // second.
    const OutcomeCase cases[] = {
        {"bz2", "d.bz2", "d", CannedReply(zkwtest::bzip2("887461001205\r\nDATATIME20260610\r\n")), 1, "", "d",
         "887461001205\r\nDATATIME20260610\r\n"},
        {"plain", "d.pdf", "d.pdf", CannedReply("%PDF-1.4\n"), 1, "", "d.pdf", "%PDF-1.4\n"},
        {"upper-case name", "D.BZ2", "D", CannedReply(zkwtest::bzip2("x\n")), 1, "", "D", "x\n"},
        {"0 bytes", "d", "d", CannedReply(""), 0, "没有数据！", "", ""},
        {"empty", "d.bz2", "d", CannedReply(zkwtest::bzip2("empty\r\n")), 0, "没有数据！", "", ""},
        {"blanks around empty", "d", "d", CannedReply("  empty  \n"), 0, "没有数据！", "", ""},
        {"blank first line", "d", "d", CannedReply("\n887461001205\n"), 0, "没有数据！", "", ""},
        {"corrupt bz2", "d.bz2", "d", CannedReply("BZh91AY&SYnot really"), 0, "解压文件出错！", "", ""},
        {"over the cap", "d", "d", CannedReply(QByteArray(4096, 'x')), 0, "下载失败！", "", "", OutcomeCase::Cap},
        {"refused", "d", "d", CannedReply("x"), 0, "下载失败！", "", "", OutcomeCase::Refused},
        {"time-out", "d", "d", hang, 0, "下载失败！", "", "", OutcomeCase::Timeout},
        {"HTTP 500", "d", "d", CannedReply("x", "text/plain", 500), 0, "下载失败！", "", ""},
        {"no signature", "d", "d", CannedReply("x"), 0, "下载失败！", "", "", OutcomeCase::NoSignature},
    };
    options.lowSpeedLimitBytes = 1 << 20; // a silent server counts as stalled at once
    // Listening briefly yields a port that was free a moment ago. The number is read before
    // close(), because a closed server reports port 0.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    const QString uploadUrl = SysInfo.UploadURL;
    const QString baseUrl = SysInfo.BaseURL;

    for (const Transport transport : {Transport::Signed, Transport::Browser}) {
        for (const Routine routine : {Routine::Plain, Routine::Thread}) {
            for (const OutcomeCase& c : cases) {
                if (c.special == OutcomeCase::NoSignature && transport == Transport::Browser)
                    continue; // the browser transport signs nothing
                const std::string label = std::string(c.name) + (transport == Transport::Signed ? " signed" : " browser") +
                                          (routine == Routine::Thread ? " thread" : "");
                // Names the row, transport and routine in any failure inside this pass.
                SCOPED_TRACE(label);
                zkwtest::TempDir folder;
                const QString local = folder.file(QString::fromLatin1(c.localName));
                // A file of the final name from an earlier download: only data replaces it.
                const QString finalName = folder.file(QString::fromLatin1(c.finalName));
                {
                    QFile earlier(finalName);
                    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
                    earlier.write("earlier");
                }
                // Cleared so that results of the previous pass cannot satisfy the checks below.
                FtpParams = TFtpParams{};
                // The refused and unsigned rows change these globals, so every pass restores them
                // first.
                SysInfo.UploadURL = uploadUrl;
                SysInfo.BaseURL = baseUrl;
                KeyInfo.PinWord = kPin;
                WebConnInfo.sConnType = transport == Transport::Signed ? QStringLiteral("1") : QStringLiteral("0");
                TfWeb::client().setOptions(options);
                TfWeb2 web(options);
                zkwtest::ScriptedUi ui;
                // The capped row answers with 4096 bytes against a limit of 1024.
                SetDownloadCap(c.special == OutcomeCase::Cap ? 1024 : 0);
                if (c.special == OutcomeCase::Refused) {
                    // Both URLs point at the closed port, so the row works whichever transport is
                    // in use.
                    SysInfo.UploadURL = QStringLiteral("https://localhost:%1/qolm_zhilian_2018").arg(closedPort);
                    SysInfo.BaseURL = SysInfo.UploadURL;
                }
                if (c.special == OutcomeCase::NoSignature) {
                    // With no PIN stored the code has to ask for one, and the scripted prompt
                    // returns no answer, so signing cannot go ahead.
                    KeyInfo.PinWord.clear();
                    ui.expectInput(std::nullopt, QStringLiteral("请输入PIN码"));
                }
                centre->clearRequests();
                // These two rows send nothing to the centre, so no reply is scripted for them.
                if (c.special != OutcomeCase::Refused && c.special != OutcomeCase::NoSignature)
                    centre->script(kServlet, c.reply);

                run(web, routine, QStringLiteral("?opcode=701"), local);

                EXPECT_EQ(FtpParams.isSuccess, c.isSuccess);
                EXPECT_EQ(FtpParams.Url, (c.special == OutcomeCase::Refused ? SysInfo.UploadURL
                                          : transport == Transport::Signed ? uploadUrl
                                                                           : baseUrl) +
                                             QStringLiteral("/DownloadServlet"));
                // Only the thread routine adds a reason, and only to the general failure text.
                // Both sides are wrapped as Latin-1, which amounts to comparing the UTF-8 bytes.
                const bool withReason = routine == Routine::Thread && c.isSuccess == 0 &&
                                        QLatin1String(c.errorMsg) == QLatin1String("下载失败！") &&
                                        c.special != OutcomeCase::NoSignature;
                if (withReason) {
                    // The fixed text is 5 characters long, so a size above 5 proves that a reason
                    // follows it.
                    EXPECT_TRUE(FtpParams.ErrorMsg.startsWith(QString::fromUtf8(c.errorMsg)) &&
                                FtpParams.ErrorMsg.size() > 5)
                        << FtpParams.ErrorMsg.toStdString();
                } else {
                    EXPECT_EQ(FtpParams.ErrorMsg, QString::fromUtf8(c.errorMsg));
                }
                EXPECT_FALSE(FtpParams.isUP);
                if (c.special == OutcomeCase::NoSignature) {
                    // The failure has to come before anything is sent.
                    EXPECT_TRUE(centre->requests().isEmpty());
                }
                if (*c.dataFile) {
                    EXPECT_EQ(FtpParams.LocalFile, folder.file(QString::fromLatin1(c.dataFile)));
                    EXPECT_EQ(zkwtest::fileBytes(FtpParams.LocalFile), QByteArray(c.data));
                    EXPECT_EQ(filesIn(folder.path()), QStringList{QString::fromLatin1(c.dataFile)});
                } else {
                    // A failed download leaves the earlier file's content as it was and adds no
                    // other file to the folder.
                    EXPECT_EQ(zkwtest::fileBytes(finalName), "earlier");
                    EXPECT_EQ(filesIn(folder.path()), QStringList{QFileInfo(finalName).fileName()});
                }
            }
        }
    }
}

} // namespace
