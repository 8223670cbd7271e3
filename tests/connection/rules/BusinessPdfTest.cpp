// The centre's business forms as PDFs in the download folder, on both transports: the request, the
// file, the failures that leave no file, and trace numbers that cannot name a file.

#include "BusinessPdf.h"
#include "OperationsFixture.h"
#include "TestFiles.h"

namespace {

using zkw::fake::CannedReply;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

const QString kFailed = QStringLiteral("获取表单失败,请确认业务是否已办理成功！");
// The two contents differ so that a test can tell which copy is on disk.
const QByteArray kPdf1 = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n%%EOF\n";
const QByteArray kPdf2 = "%PDF-1.7\n% second copy\n%%EOF\n";

class BusinessPdf : public OperationsTest {
protected:
    QString pdf(const QString& trace) const { return dir.file(QStringLiteral("download/") + trace + QStringLiteral(".pdf")); }
    // Fetches with the centre answering `reply`; the message expected when it fails.
    bool fetch(const CannedReply& reply, const QString& trace = QStringLiteral("T20240501-01_a"),
               const QString& failure = {})
    {
        // Each fetch starts with an empty request log, so the counts checked afterwards belong to
        // that fetch alone.
        centre->clearRequests();
        centre->script(root(QStringLiteral("/DownloadBzdsServlet")), reply);
        // With no failure text given, no message is announced to the scripted interface; a failing
        // fetch must bring exactly the announced text with the error icon.
        zkwtest::ScriptedUi ui;
        if (!failure.isEmpty())
            ui.expectMessage(failure, IDOK, MsgIcon::Error);
        return DownloadBzdsPdf(QStringLiteral("bzds3"), trace, QStringLiteral("10"));
    }
};

TEST_F(BusinessPdf, FetchedOnBothTransports)
{
    for (const char* connType : {"1", "0"}) {
        SCOPED_TRACE(connType);
        WebConnInfo.sConnType = QString::fromLatin1(connType);
        // The second pass must write the file itself and not find the one from the first.
        QFile::remove(pdf(QStringLiteral("T20240501-01_a")));
        ASSERT_TRUE(fetch(CannedReply(kPdf1, "application/pdf")));
        EXPECT_EQ(FtpParams.LocalFile, pdf(QStringLiteral("T20240501-01_a")));
        EXPECT_EQ(zkwtest::fileBytes(FtpParams.LocalFile), kPdf1);
        // The folder holds the finished file and nothing else, so no partial or temporary file is
        // left behind.
        EXPECT_EQ(downloads(), QStringList{"T20240501-01_a.pdf"});

        const auto log = centre->requests();
        // Fatal on purpose, because log[0] is read next.
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0].path, root(QStringLiteral("/DownloadBzdsServlet")));
        // Both transports start with the same keys; what follows differs. The signed body goes on
        // with its own fields and repeats the code before "random" later, whereas the browser's
        // query repeats it at once.
        const QByteArray keys = "urlbzdstype=bzds3&trace_no=T20240501-01_a&accttype=10&code=887460931205";
        if (connType[0] == '1') {
            EXPECT_EQ(log[0].method, QStringLiteral("POST"));
            EXPECT_TRUE(log[0].body.startsWith(keys + "&iemode=NO_IE&unitcode=887460931205&"));
            EXPECT_TRUE(log[0].login.ok());
            EXPECT_TRUE(log[0].body.contains("&code=887460931205&random="));
        } else {
            EXPECT_EQ(log[0].method, QStringLiteral("GET"));
            EXPECT_TRUE(log[0].query.startsWith(keys + "&code=887460931205&random=")) << log[0].query.toStdString();
        }
    }
}

TEST_F(BusinessPdf, SameTraceTwiceKeepsTheSecond)
{
    WebConnInfo.sConnType = QStringLiteral("1");
    ASSERT_TRUE(fetch(CannedReply(kPdf1)));
    ASSERT_TRUE(fetch(CannedReply(kPdf2)));
    // The trace number alone makes the file name, so the second fetch replaces the first copy
    // instead of adding another file.
    EXPECT_EQ(zkwtest::fileBytes(pdf(QStringLiteral("T20240501-01_a"))), kPdf2);
    EXPECT_EQ(downloads(), QStringList{"T20240501-01_a.pdf"});
}

// No PDF: the one message, no file, and an earlier copy of the same form untouched.
TEST_F(BusinessPdf, NoPdfNoFile)
{
    // The last case has a line break before the marker: "%PDF-" must be the very first bytes, and
    // finding it further on is not enough.
    const struct {
        const char* name;
        CannedReply reply;
    } cases[] = {
        {"empty", CannedReply("empty\r\n")},
        {"empty, nothing else", CannedReply("")},
        {"HTML page", CannedReply("<html><body><p>业务不存在</p></body></html>", "text/html; charset=utf-8")},
        {"text", CannedReply("1;无此业务")},
        {"PDF marker later", CannedReply("\n%PDF-1.4\n")},
    };
    for (const char* connType : {"1", "0"}) {
        WebConnInfo.sConnType = QString::fromLatin1(connType);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + connType);
            QFile::remove(pdf(QStringLiteral("T20240501-01_a")));
            EXPECT_FALSE(fetch(c.reply, QStringLiteral("T20240501-01_a"), kFailed));
            EXPECT_EQ(FtpParams.isSuccess, 0);
            EXPECT_TRUE(downloads().isEmpty()) << downloads().join(u' ').toStdString();
            EXPECT_EQ(centre->requests().size(), 1);

            // Second half of each case: a good copy is stored under T2, then the same trace fails.
            // The file must still hold the first bytes, so a bad reply may not touch the target
            // before it has been recognised as a PDF.
            ASSERT_TRUE(fetch(CannedReply(kPdf1), QStringLiteral("T2")));
            EXPECT_FALSE(fetch(c.reply, QStringLiteral("T2"), kFailed));
            EXPECT_EQ(zkwtest::fileBytes(pdf(QStringLiteral("T2"))), kPdf1);
            EXPECT_EQ(downloads(), QStringList{"T2.pdf"});
            // The next case expects an empty folder, so this copy has to go.
            QFile::remove(pdf(QStringLiteral("T2")));
        }
    }
}

// A trace number names the file: only letters, digits, "-" and "_" are taken; nothing is sent otherwise.
TEST_F(BusinessPdf, TraceNumberThatCannotNameAFile)
{
    WebConnInfo.sConnType = QStringLiteral("0");
    // Covers the empty name, both kinds of path separator, dots, a blank, a query separator, a
    // non-ASCII name and percent signs. "T1\n" is there because a pattern ending in "$" can accept
    // a trailing line break.
    const QString bad[] = {QString(), QStringLiteral("../Zkw"), QStringLiteral("a/b"), QStringLiteral("..\\x"),
                           QStringLiteral("T 1"), QStringLiteral("T1\n"), QStringLiteral("T1&type=x"),
                           QStringLiteral("流水1"), QStringLiteral("T.1"), QStringLiteral("%2e%2e")};
    for (const QString& trace : bad) {
        SCOPED_TRACE(trace.toStdString());
        EXPECT_FALSE(fetch(CannedReply(kPdf1), trace, kFailed));
        // The trace is checked before the request is built, so the good reply waiting at the
        // centre is never fetched, yet the user sees the same message as for a failed download.
        EXPECT_TRUE(centre->requests().isEmpty());
        EXPECT_TRUE(downloads().isEmpty());
    }
    // The database one level above the download folder must survive the "../Zkw" case.
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("Zkw.mdb"))));
}

} // namespace
