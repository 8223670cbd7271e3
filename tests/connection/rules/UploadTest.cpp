// File upload against the stand-in centre: the upload servlet's address per business, the post of the
// file, the after-upload operation on both transports byte for byte, the three readers, and every way the
// two requests can fail.

#include "FileUpload.h"

#include "Bunzip2.h"
#include "BusinessRecords.h"
#include "OnlineFixture.h"
#include "ReplyFixtures.h"
#include "OperationReaders.h"
#include "TestFiles.h"
#include "UploadPost.h"

#include <QDir>
#include <QRegularExpression>
#include <QTcpServer>

#include <functional>

namespace {

using zkw::fake::CannedReply;
using zkw::net::NetError;

// Shown when the centre answers "busy", whether to the file post or to the operation after it.
const QString kBusy = QStringLiteral("系统繁忙，请稍后再试，请避开业务高峰期操作。");
// Belongs to the operation after the upload, which the centre may have carried out although no
// answer came. A time-out of the file post shows the connection message instead.
const QString kTimeout = QStringLiteral("网络连接超时，业务可能已经办理，请稍后查询结果，请勿重复提交。");
// Content of the file a business would upload. The centre must receive these bytes, after
// unpacking where the file is sent compressed.
const QByteArray kFile = "887461003205|张晓燕|110101199007075678|5400.00\r\n887461004205|赵强|110101197512125555|7000.00\r\n";
// The centre's name of the stored file, with characters a key list must escape.
const QByteArray kRemote = "887460931205_up load&1#.bz2";
// The signed transport escapes the "&", which would end the value, and leaves the blank and the
// "#" as they are.
const QByteArray kRemoteSigned = "887460931205_up load%261#.bz2";
// The browser transport puts the name into an address, so the blank and the "#" are escaped as
// well; an open "#" would cut the address off there.
const QByteArray kRemoteBrowser = "887460931205_up%20load%261%23.bz2";

using zkwtest::bunzip2;

using zkwtest::answer;
using zkwtest::failure;

// Puts a business's file into upload/ and the global records into the state the upload code
// expects, then compares what reached the centre and what is left in the folder and in FtpParams.
// The upload takes no arguments for the business, the file or the transport, so each run needs
// prepare() first.
class Upload : public OnlineTest {
protected:
    // The base runs first, since the folder is made in its directory. The company name is needed
    // by the supplementary assessment, which sends it in its key list.
    void SetUp() override
    {
        OnlineTest::SetUp();
        SysInfo.CompanyName = QStringLiteral("明湖示例有限公司");
        SysInfo.WatchCardId = kCardId;
        ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("upload"))));
    }
    // What a business does before the upload: its file in upload/, FtpParams cleared and set, the name.
    void prepare(const QString& op, const QString& connType, bool compress = true)
    {
        // Files of an earlier case are removed, so uploadFolder() shows what this run left behind.
        QDir folder(dir.file(QStringLiteral("upload")));
        for (const QString& name : folder.entryList(QDir::Files))
            folder.remove(name);
        local = folder.filePath(QStringLiteral("9301_") + op);
        QFile f(local);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFile);
        f.close();
        // A full reset, because the code under test writes its results into the same record: a
        // success or a remote name from the previous case must not survive.
        FtpParams = {};
        FtpParams.isUP = true;
        FtpParams.LocalFile = local;
        FtpParams.istocompress = compress;
        FtpParams.accountType = QStringLiteral("1");
        // Goes out as num=2 and matches the two lines of the file.
        FtpParams.Num = 2;
        SysInfo.Op = op;
        WebConnInfo.sConnType = connType;
        // Makes the first request of the run entry 0 of the log.
        centre->clearRequests();
    }
    // The files of upload/ after the run: only the business's own.
    QStringList uploadFolder() const
    {
        // A compressed copy that was not removed would appear here as a second name ending in
        // .bz2.
        return QDir(dir.file(QStringLiteral("upload"))).entryList(QDir::Files, QDir::Name);
    }
    static QString servlet(const char* name) { return root(QStringLiteral("/") + QLatin1String(name)); }

    QString local;
};

// The servlet's address has a fixed part and a type, which depends on the business. For a transfer
// the direction in ZY.zhytype decides, 1 giving 5 and 2 giving 6, whether or not the unit is
// deferred. Sealing is 6 as well. A transfer without a direction and an unknown business leave the
// type empty and still yield an address.
TEST_F(Upload, AddressOfTheUploadServletPerBusiness)
{
    // The file extension is added for the feedback business alone, and escaped: ".a b&c" becomes
    // ".a%20b%26c", since an open "&" would begin a new key.
    const struct {
        const char* op;
        int zhytype;
        bool deferred;
        const char* fileExt;
        const char* query;
    } cases[] = {
        {"基数调整", 0, false, "", "type=1"},
        {"待销户停缴", 0, false, "", "type=2"},
        {"待转出停缴", 0, false, "", "type=3"},
        {"启封", 0, false, "", "type=4"},
        {"转移", 1, false, "", "type=5"},
        {"转移", 1, true, "", "type=5"}, // a transfer in of a deferred unit still uploads as 5
        {"转移", 2, false, "", "type=6"},
        {"转移", 2, true, "", "type=6"},
        {"转移", 0, false, "", "type="},
        {"封存", 0, true, "", "type=6"},
        {"月缴存额上限调整2", 0, false, "", "type=8"},
        {"补缴核定", 0, false, "", "type=9"},
        {"问题反馈_上传文件", 0, false, ".png", "type=997&fileext=.png"},
        {"问题反馈_上传文件", 0, false, ".a b&c", "type=997&fileext=.a%20b%26c"},
        {"不存在的业务", 0, false, "", "type="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.query);
        SysInfo.Op = QString::fromUtf8(c.op);
        ZY.zhytype = c.zhytype;
        SysInfo.isYQHJSQ = c.deferred;
        // Values unlike those of prepare(), so a number fixed in the code instead of read from the
        // record would show.
        FtpParams.accountType = QStringLiteral("2");
        FtpParams.Num = 17;
        FtpParams.fileExt = QString::fromUtf8(c.fileExt);
        EXPECT_EQ(UploadUrl(), SysInfo.UploadURL +
                                   QStringLiteral("/UploadNewServlet?accountType=2&code=887460931205&num=17"
                                                  "&cardid=ENT887460931205&") +
                                   QString::fromUtf8(c.query));
    }
    // The boundary begins with eight hexadecimal digits that can differ between calls, so its form
    // is tested and not its value.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}_CCM_boundary$")).match(UploadBoundary()).hasMatch());
}

// One business with the records it fills, the servlet that finishes its upload and the key list
// expected there. The list is kept in two parts because the escaped file name between them differs
// by transport.
struct AfterUploadCase {
    const char* label;
    const char* op;
    // Fills the global records the key list is built from. It runs after they were cleared, so
    // what a case does not set is sent empty.
    std::function<void()> fill;
    const char* path;       // under the service root
    QByteArray keys;        // before "filename=" + the escaped remote name
    QByteArray keysAfter;   // after it
    QByteArray reply;       // an accepting reply
    bool stays = false;     // the progress window stays open with the reader's outcome
};

// Built once and shared by the runs on both transports; whatever differs between the two is put in
// by the test.
const QList<AfterUploadCase>& afterUploadCases()
{
    static const QList<AfterUploadCase> all = {
        {"base adjustment", "基数调整",
         [] {
             JSTZ.WTFlag = QStringLiteral("0");
             // A blank and an "&" in the reason show how the transport escapes a value. The "%s"
             // in the expected keys marks its place.
             JSTZ.BLReason = QStringLiteral("补录 原因&1");
             JSTZ.strZHLX = QStringLiteral("10");
         },
         "JSTZUploadServlet", "accountType=1&WTFlag=0&blreason=%s&", "&type=1", "0; 已受理; JSTZ20260315001; 1", true},
        {"deposit cap", "月缴存额上限调整2", [] {}, "RCJSTZUploadServlet", "accountType=1&", "&num=2&yjtz=0", "0; T1", true},
        {"pending transfer stop", "待转出停缴", [] {}, "UploadServlet", "accountType=1&num=2&", "&type=3", "0; T1"},
        {"pending closing stop", "待销户停缴", [] {}, "UploadServlet", "accountType=1&num=2&", "&type=2", "0; T1"},
        {"unsealing", "启封", [] {}, "UploadServlet", "accountType=1&num=2&", "&type=4", "0; T1"},
        {"transfer in, deferred unit", "转移",
         [] {
             // For a transfer in, the deferred flag changes nothing: the servlet is the usual one.
             // For a transfer out, below, the flag selects ZHYYQServlet.
             SysInfo.isYQHJSQ = true;
             ZY.zhytype = 1;
             ZY.iAccount = QStringLiteral("887460931205");
             ZY.CAccount = QStringLiteral("604172953205");
             ZY.Num = QStringLiteral("2");
         },
         "ZHYNewServlet", "accountType=1&out=887460931205&in=604172953205&num=2&", "&zhytype=1", "0; T1"},
        {"transfer out, deferred unit", "转移",
         [] {
             SysInfo.isYQHJSQ = true;
             ZY.zhytype = 2;
             ZY.iAccount = QStringLiteral("887460931205");
             ZY.CAccount = QStringLiteral("887470120205");
             ZY.Num = QStringLiteral("1");
         },
         "ZHYYQServlet", "accountType=1&out=887460931205&in=887470120205&num=1&", "&zhytype=2", "0; T1"},
        {"transfer out", "转移",
         [] {
             // Same values as the deferred transfer out, apart from the flag, so the servlet and
             // the account numbers sent are the whole difference between the two cases.
             ZY.zhytype = 2;
             ZY.iAccount = QStringLiteral("887460931205");
             ZY.CAccount = QStringLiteral("887470120205");
             ZY.Num = QStringLiteral("1");
         },
         "ZHYNewServlet", "accountType=1&out=887460931205&in=887470120205&num=1&", "&zhytype=2", "0; T1"},
        {"sealing, deferred unit", "封存",
         [] {
             // The flag leads to FCYQServlet. Without it, in the case after this one, FCServlet
             // gets the same keys, with empty values for whatever the record does not hold.
             SysInfo.isYQHJSQ = true;
             FC_ZL.iAccount = QStringLiteral("887460931205");
             FC_ZL.CAccount = QStringLiteral("604172953205");
             FC_ZL.Num = QStringLiteral("2");
             // Two persons are listed, but the request has room for one reason and one month:
             // those of the first, 01 and 202603, are sent.
             TFC_One first, second;
             first.sReason = QStringLiteral("01");
             first.sFCNY = QStringLiteral("202603");
             second.sReason = QStringLiteral("02");
             second.sFCNY = QStringLiteral("202604");
             FC_ZL.FC_List = {first, second};
         },
         "FCYQServlet", "acct_type=1&out=887460931205&in=604172953205&num=2&", "&fcreason=01&fcdate=202603", "0; T1"},
        {"sealing", "封存", [] { FC_ZL.Num = QStringLiteral("2"); }, "FCServlet", "acct_type=1&out=&in=&num=2&",
         "&fcreason=&fcdate=", "0; T1"},
        {"supplementary assessment", "补缴核定",
         [] {
             // This key list takes its type from here and not from FtpParams: sZHLX 20 gives
             // type=2, while accountType is 1 in this run.
             ZLHBJInfo.sZHLX = QStringLiteral("20");
             // The reason goes out as a code and not as its index: 1 becomes subremitreason=50.
             ZLHBJInfo.iBJReason = 1;
             ZLHBJInfo.sAmount = QStringLiteral("3000.00");
             // Sent twice, as personaccountfundnum and as pri_account.
             BJ.Account = QStringLiteral("887461003205");
             BJ.BJbgdate1 = QStringLiteral("202601");
             BJ.BJeddate1 = QStringLiteral("202603");
         },
         "BJHDHxServlet",
         "name=%E6%98%8E%E6%B9%96%E7%A4%BA%E4%BE%8B%E6%9C%89%E9%99%90%E5%85%AC%E5%8F%B8&code=887460931205&type=2"
         "&subremitreason=50&personaccountfundnum=887461003205&totalremitamount=3000.00&start=202601&end=202603"
         "&pri_account=887461003205&",
         "", "0;2;3000.00;V20260315"},
    };
    return all;
}

// A whole run is two requests: the file, then the operation that tells the centre what to do with
// it, using the name the first reply gave. The post is the same for both settings of the
// connection type; the second request differs in host, method, escaping and login.
TEST_F(Upload, FilePostAndAfterUploadRequestOnBothTransports)
{
    for (const char* connType : {"1", "0"}) {
        const bool isSigned = QByteArray(connType) == "1";
        for (const AfterUploadCase& c : afterUploadCases()) {
            SCOPED_TRACE(std::string(c.label) + (isSigned ? " signed" : " browser"));
            // Records of the previous case would otherwise slip into this one's key list, for
            // example the deferred flag or the accounts of a transfer.
            JSTZ = {};
            ZY = {};
            FC_ZL = {};
            ZLHBJInfo = {};
            BJ = {};
            SysInfo.isYQHJSQ = false;
            // Before the case's own values are filled in, because it resets FtpParams and names
            // the business.
            prepare(QString::fromUtf8(c.op), QString::fromLatin1(connType));
            c.fill();
            // The reply's line feeds are no part of the name.
            centre->script(servlet("UploadNewServlet"), kRemote.left(10) + "\n" + kRemote.mid(10) + "\n");
            // Scripted by path, so a request to a wrong servlet does not get the accepting reply.
            centre->script(servlet(c.path), QByteArray(c.reply));
            zkwtest::ScriptedUi ui;

            // Notes what the progress window is told to do instead of showing it.
            struct Window : TUploadWindow {
                QStringList panel;
                bool done = false;
                void setPanelText(const QString& t) override { panel << t; }
                void showDoneButton() override { done = true; }
            } window;
            // True means that the window stays open for the user to read the outcome. The done
            // button has to appear in exactly those cases, or the user could not close it.
            EXPECT_EQ(RunUploadStep(window), c.stays);
            EXPECT_EQ(window.done, c.stays);
            // The base adjustment keeps its outcome in JSTZ, which its reader's own test compares.
            if (QByteArray(c.op) != "基数调整") {
                EXPECT_EQ(FtpParams.isSuccess, 1);
            }

            const auto log = centre->requests();
            ASSERT_EQ(log.size(), 2);
            const auto& post = log[0];
            EXPECT_EQ(post.host, zkw::fake::Host::Business);
            EXPECT_EQ(post.method, QStringLiteral("POST"));
            EXPECT_EQ(post.path, servlet("UploadNewServlet"));
            // The type is asked of UploadTypeOf while the case's records are still set; the
            // address test above holds the numbers themselves.
            EXPECT_EQ(post.query, "accountType=1&code=887460931205&num=2&cardid=ENT887460931205&type=" +
                                      UploadTypeOf(QString::fromUtf8(c.op)).toLatin1());
            // The stand-in centre keeps the type under another name (its own reader refuses it).
            const QByteArray type = post.header("X-Original-Content-Type");
            // A comma stands between the media type and the boundary, and the pattern insists on
            // it. The digits are left open because they change.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^multipart/form-data, boundary=[0-9A-F]{8}_CCM_boundary$"))
                            .match(QString::fromLatin1(type))
                            .hasMatch())
                << type.toStdString();
            EXPECT_EQ(bunzip2(post.body), kFile);
            // The file goes without a login; on the signed transport the operation after it
            // carries one.
            EXPECT_FALSE(post.login.present);
            // The name is stored without the line feeds but otherwise unescaped; escaping belongs
            // to the request that sends it.
            EXPECT_EQ(FtpParams.RemoteFile, QString::fromUtf8(kRemote));
            // LocalFile keeps the name of the compressed copy even though that copy is already
            // deleted, as the next check shows. It must not be opened afterwards.
            EXPECT_EQ(FtpParams.LocalFile, local + QStringLiteral(".bz2"));
            // The compressed copy went with the post; the business's file stays as it was.
            EXPECT_EQ(uploadFolder(), QStringList{QFileInfo(local).fileName()});
            EXPECT_EQ(zkwtest::fileBytes(local), kFile);

            const auto& after = log[1];
            EXPECT_EQ(after.path, servlet(c.path));
            QByteArray keys = c.keys;
            // The signed form leaves Chinese text and blanks open and escapes the "&"; the browser
            // form escapes the UTF-8 bytes too.
            keys.replace("%s", isSigned ? "补录 原因%261" : "%E8%A1%A5%E5%BD%95%20%E5%8E%9F%E5%9B%A0%261");
            keys += "filename=" + (isSigned ? kRemoteSigned : kRemoteBrowser) + c.keysAfter;
            if (isSigned) {
                EXPECT_EQ(after.host, zkw::fake::Host::Business);
                EXPECT_EQ(after.method, QStringLiteral("POST"));
                // The signed transport adds its own keys behind the business's. The comparison
                // ends at "ms=", because the value after it is not fixed.
                const QByteArray head = keys + "&iemode=NO_IE&unitcode=887460931205&cardid=ENT887460931205&ms=";
                EXPECT_TRUE(after.body.startsWith(head)) << after.body.left(head.size() + 10).toStdString();
                EXPECT_TRUE(after.login.ok());
            } else {
                EXPECT_EQ(after.host, zkw::fake::Host::Data);
                EXPECT_EQ(after.method, QStringLiteral("GET"));
                // The browser request is compared to its end: nothing may be added to the key
                // list.
                EXPECT_EQ(after.query, keys);
                EXPECT_FALSE(after.login.present);
            }
        }
    }
}

// With compression off, the stored file itself is posted and LocalFile keeps its name. The
// feedback upload is finished with the post: one request, no message.
TEST_F(Upload, UncompressedFileGoesAsStoredAndFeedbackSendsNoFollowUp)
{
    prepare(QStringLiteral("问题反馈_上传文件"), QStringLiteral("1"), false);
    FtpParams.fileExt = QStringLiteral(".png");
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_20260315_shot.png"));
    zkwtest::ScriptedUi ui;
    RunFileUpload();
    const auto log = centre->requests();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].body, kFile);
    EXPECT_TRUE(log[0].query.endsWith("&type=997&fileext=.png"));
    EXPECT_EQ(FtpParams.RemoteFile, QStringLiteral("887460931205_20260315_shot.png"));
    EXPECT_EQ(FtpParams.LocalFile, local);
    EXPECT_TRUE(ui.messages().isEmpty());
}

// Every way the upload can end early: the message, what FtpParams holds, no compressed copy left behind,
// no second request.
TEST_F(Upload, FailuresOfThePostAndOfTheAfterUploadOperation)
{
    // The centre takes the request and never answers, so the client's own time limit has to end
    // the wait.
    CannedReply hang;
    hang.hang = true;
    CannedReply truncated("0;T1;accepted and a longer text");
    // Cuts the body after "0;T". Those bytes begin like an acceptance, so a reader given the
    // partial text could report success; the transfer has to count as failed instead.
    truncated.truncateAt = 3;
    // Sent with a success status, so the transport has nothing to object to and the reader must
    // reject the text itself.
    const CannedReply html("<html><body><h1>503 Service Unavailable</h1></body></html>", "text/html");
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // The port was free a moment ago and is closed again before use, so a connection to it is
    // refused.
    const QString closed = QStringLiteral("https://localhost:%1/qolm_zhilian_2018").arg(probe.serverPort());
    probe.close();
    // A client that trusts this other authority rejects the centre's certificate. The handshake
    // fails and no request is logged.
    zkw::net::ClientOptions otherCa = options;
    otherCa.caFile = zkw::fake::makeServerPki(dir.file(QStringLiteral("other-pki"))).caFile;

    enum class Fault { Reply, Refused, Tls };
    const QString connection = QStringLiteral("上传文件连接服务器失败！");
    const QString upload = QStringLiteral("上传文件失败！");
    const QString common = QStringLiteral("上传失败！");
    // For the post, a failure of the transport or an HTTP status of 500 gives the connection
    // message, while a delivered but unusable text gives the upload message. After the upload
    // these collapse into one text, and the time-out is set apart because the operation may have
    // gone through.
    const struct {
        const char* label;
        bool afterUpload; // the fault hits the after-upload operation, the post went through
        const char* connType;
        Fault fault;
        CannedReply reply;
        QString message;
        // Requests the centre logged. A refused or untrusted connection adds none, so 1 in an
        // "after" case means that just the post arrived.
        int requests;
    } cases[] = {
        {"post: refused connection", false, "1", Fault::Refused, {}, connection, 0},
        {"post: time-out", false, "1", Fault::Reply, hang, connection, 1},
        {"post: TLS mismatch", false, "1", Fault::Tls, {}, connection, 0},
        {"post: HTTP 500", false, "1", Fault::Reply, CannedReply("error", "text/plain", 500), connection, 1},
        {"post: HTML error page", false, "1", Fault::Reply, html, upload, 1},
        {"post: truncated reply", false, "1", Fault::Reply, truncated, connection, 1},
        {"post: busy", false, "1", Fault::Reply, CannedReply("busy\n"), kBusy, 1},
        {"post: error", false, "1", Fault::Reply, CannedReply("err\nor"), upload, 1},
        {"post: empty reply", false, "1", Fault::Reply, CannedReply("\n"), upload, 1},
        {"after: refused connection", true, "0", Fault::Refused, {}, common, 1},
        {"after: TLS mismatch", true, "0", Fault::Tls, {}, common, 1},
        {"after: time-out, signed", true, "1", Fault::Reply, hang, kTimeout, 2},
        {"after: time-out, browser", true, "0", Fault::Reply, hang, kTimeout, 2},
        {"after: HTTP 500, signed", true, "1", Fault::Reply, CannedReply("0;T1", "text/plain", 500), common, 2},
        {"after: HTTP 500, browser", true, "0", Fault::Reply, CannedReply("0;T1", "text/plain", 500), common, 2},
        {"after: HTML error page, signed", true, "1", Fault::Reply, html, common, 2},
        {"after: HTML error page, browser", true, "0", Fault::Reply, html, common, 2},
        {"after: truncated reply, signed", true, "1", Fault::Reply, truncated, common, 2},
        {"after: truncated reply, browser", true, "0", Fault::Reply, truncated, common, 2},
        {"after: busy, signed", true, "1", Fault::Reply, CannedReply("busy"), kBusy, 2},
        {"after: busy, browser", true, "0", Fault::Reply, CannedReply(" busy "), kBusy, 2},
    };
    options.lowSpeedLimitBytes = 1 << 20; // a silent server counts as stalled at once
    // A case may replace one of the two addresses, so both are put back at the start of each
    // round.
    const QString uploadUrl = SysInfo.UploadURL;
    const QString baseUrl = SysInfo.BaseURL;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        prepare(QStringLiteral("待转出停缴"), QString::fromLatin1(c.connType));
        // Must be gone after the run, or a later screen could show an old reason for this failure.
        FtpParams.ErrorMsg = QStringLiteral("旧");
        SysInfo.UploadURL = uploadUrl;
        SysInfo.BaseURL = baseUrl;
        // The post goes through fWeb2 and the browser's follow-up through TfWeb, so each fault is
        // placed on one client. That is why the refused and TLS cases after the upload use
        // connection type 0: the second request then has its own client and address.
        web = std::make_unique<TfWeb2>(c.fault == Fault::Tls && !c.afterUpload ? otherCa : options);
        fWeb2 = web.get();
        TfWeb::client().setOptions(c.fault == Fault::Tls && c.afterUpload ? otherCa : options);
        if (c.fault == Fault::Refused)
            (c.afterUpload ? SysInfo.BaseURL : SysInfo.UploadURL) = closed;
        // The post has to succeed before the follow-up can fail, and the short name given here is
        // looked for in RemoteFile below.
        if (c.afterUpload)
            centre->script(servlet("UploadNewServlet"), QByteArray("f.bz2"));
        if (c.fault == Fault::Reply)
            centre->script(servlet(c.afterUpload ? "UploadServlet" : "UploadNewServlet"), c.reply);
        zkwtest::ScriptedUi ui;
        ui.expectMessage(c.message);

        RunFileUpload();

        EXPECT_EQ(FtpParams.isSuccess, 0);
        EXPECT_EQ(FtpParams.ErrorMsg, QString());
        // A name remains once the post went through, even though the whole upload failed.
        // RemoteFile is therefore no sign of success; isSuccess is.
        EXPECT_EQ(FtpParams.RemoteFile, c.afterUpload ? QStringLiteral("f.bz2") : QString());
        EXPECT_EQ(centre->requests().size(), c.requests);
        EXPECT_EQ(uploadFolder(), QStringList{QFileInfo(local).fileName()});
    }
    TfWeb::client().setOptions(options);
}

// The file is looked for before anything is sent. Its absence is told in the window's panel and in
// ErrorMsg, not in a message box, and the window does not stay open.
TEST_F(Upload, MissingFileSendsNothing)
{
    prepare(QStringLiteral("启封"), QStringLiteral("1"));
    // Removed after prepare(), so LocalFile names a path where nothing exists any more.
    QFile::remove(local);
    struct Window : TUploadWindow {
        QStringList panel;
        void setPanelText(const QString& t) override { panel << t; }
        void showDoneButton() override { ADD_FAILURE() << "done button"; }
    } window;
    zkwtest::ScriptedUi ui;
    EXPECT_FALSE(RunUploadStep(window));
    EXPECT_EQ(window.panel, QStringList{QStringLiteral("没有该上传文件！")});
    EXPECT_EQ(FtpParams.ErrorMsg, QStringLiteral("没有该上传文件！"));
    EXPECT_EQ(FtpParams.isSuccess, 0);
    EXPECT_TRUE(centre->requests().isEmpty());
    EXPECT_TRUE(uploadFolder().isEmpty());
}

// ----- the readers -----

struct ReaderRow {
    const char* label;
    TransportReply reply;
    bool result;
    // What the snapshot must return after the call, fields joined by "|".
    QString records;
    // Empty where the reader is to stay silent.
    QString message = {};
};

// Runs one reader over a table, each row from freshly reset records. The reader's result and the
// records are compared apart, since a refused operation and an accepted one can return the same
// value.
void checkReader(OperationReader read, Transport via, const std::function<QString()>& snapshot,
                 const QList<ReaderRow>& rows)
{
    for (const ReaderRow& r : rows) {
        SCOPED_TRACE(std::string(r.label) + (via == Transport::Signed ? " signed" : " browser"));
        ResetGlobalRecords();
        // Set after the reset, which would wipe it. The old text shows whether the reader cleared,
        // replaced or kept the reason.
        FtpParams.ErrorMsg = QStringLiteral("旧");
        // 7 is neither success (1) nor failure (0), so a reader that leaves the flag alone can be
        // told from one that writes 0.
        FtpParams.isSuccess = 7;
        zkwtest::ScriptedUi ui;
        if (!r.message.isEmpty())
            ui.expectMessage(r.message, zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
        EXPECT_EQ(read(r.reply, via), r.result);
        EXPECT_EQ(snapshot(), r.records);
    }
}

// Order of the expected texts: success flag, trace number, reason, details of the record. "0|||"
// is a failure with all three texts empty.
QString commonRecords()
{
    return QStringList{QString::number(FtpParams.isSuccess), FtpParams.operid, FtpParams.ErrorMsg,
                       FtpParams.ErrorMsgRecordInfo}
        .join(u'|');
}

// The result is false in all these rows, accepted or not: it says that the window need not stay,
// and the outcome is in isSuccess. An acceptance stores the trace number and leaves the old
// reason, so ErrorMsg has meaning after a failure only. "01; T3; 原因" stores its fields but is no
// success, because the first field is not exactly "0".
TEST(UploadReaders, CommonReader)
{
    const QList<ReaderRow> both = {
        {"busy", answer(QStringLiteral(" busy ")), false, "0|||", kBusy},
        {"accepted", answer(QStringLiteral("0; T1")), false, "1|T1|旧|"},
        {"refused", answer(QStringLiteral("1; T2; 职工状态不正常; 第3条")), false, "0|T2|职工状态不正常|第3条"},
        {"refused, short", answer(QStringLiteral("1; T2")), false, "0|T2||"},
        {"first character 0, field 0 longer", answer(QStringLiteral("01; T3; 原因")), false, "0|T3|原因|"},
        {"other", answer(QStringLiteral("2;T4")), false, "0|||", QStringLiteral("上传失败！")},
        {"empty", answer(QString()), false, "0|||", QStringLiteral("上传失败！")},
        {"time-out", failure(NetError::Timeout), false, "0|||", kTimeout},
        {"refused connection", failure(NetError::Connect), false, "0|||", QStringLiteral("上传失败！")},
    };
    // The rows separate with "; ", which both transports split alike, as the signed reader drops
    // the blanks around its fields.
    checkReader(wbAfterUpload, Transport::Signed, commonRecords, both);
    checkReader(wbAfterUpload, Transport::Browser, commonRecords, both);
    // The signed reader splits at ";", the browser's at "; ".
    checkReader(wbAfterUpload, Transport::Signed, commonRecords,
                {{"separators", answer(QStringLiteral("1; T2; 原因;含分号; 第3条")), false, "0|T2|原因|含分号"}});
    // The reason itself holds a semicolon. Here it survives and 第3条 is the detail; the signed
    // reader above breaks the reason in two and takes its second half for the detail.
    checkReader(wbAfterUpload, Transport::Browser, commonRecords,
                {{"separators", answer(QStringLiteral("1; T2; 原因;含分号; 第3条")), false, "0|T2|原因;含分号|第3条"}});
}

// The centre may give two reasons with a refusal. Equal ones are shown once, different ones on two
// lines. An acceptance fills number, amount and voucher from fields 1 to 3, and a bare semicolon
// separates them on both transports.
TEST(UploadReaders, SupplementaryAssessmentReader)
{
    // The flag comes first: it stays 7 for "nonbusinesshours", so that answer leaves isSuccess
    // unwritten, whereas the other failures set it to 0.
    const auto records = [] {
        return QStringList{QString::number(FtpParams.isSuccess), ZLHBJInfo.sNumber, ZLHBJInfo.sAmount,
                           ZLHBJInfo.sVoucherNum}
            .join(u'|');
    };
    const QList<ReaderRow> rows = {
        {"busy", answer(QStringLiteral("busy")), false, "0|||",
         kBusy + QStringLiteral("\n\r（缴存业务办理时间9:00-16:00，非工作时间请勿操作）")},
        {"outside business hours", answer(QStringLiteral("nonbusinesshours")), false, "7|||",
         QStringLiteral("补缴业务办理时间：工作日9：00~16：00，非工作时间请勿操作。")},
        {"accepted", answer(QStringLiteral("0;2;3000.00;V20260315")), false, "1|2|3000.00|V20260315"},
        {"accepted, blanks", answer(QStringLiteral("0; 2; 3000.00; V1")), false, "1|2|3000.00|V1"},
        {"refused, one reason", answer(QStringLiteral("1;起止月份有误;起止月份有误")), false, "0|||",
         QStringLiteral("起止月份有误")},
        {"refused, two reasons", answer(QStringLiteral("1;起止月份有误;金额不符")), false, "0|||",
         QStringLiteral("起止月份有误\n\r金额不符")},
        {"other", answer(QStringLiteral("9;x")), false, "0|||", QStringLiteral("网络连接失败！")},
        {"time-out", failure(NetError::Timeout), false, "0|||", kTimeout},
    };
    checkReader(wbBJHDUpload, Transport::Signed, records, rows);
    checkReader(wbBJHDUpload, Transport::Browser, records, rows);
}

// The result window of the base-adjustment screens as the reader writes into it.
struct QryWindow : TUploadQryWindow {
    QStringList memo;
    bool memoShown = false;
    bool saveDisabled = false;
    void setMemoLines(const QStringList& lines, bool show) override
    {
        memo = lines;
        memoShown = show;
    }
    // Stands for the save button being blocked, which is expected after an acceptance so that the
    // same adjustment is not sent twice.
    void disableSave() override { saveDisabled = true; }
    // Fixed answers instead of a calculation from the clock, so the expected sentences do not
    // depend on when the test runs.
    QString predictResultTime(bool isWT) const override
    {
        return isWT ? QStringLiteral("隔天") : QStringLiteral("在15:30后");
    }
};

// Unlike the common reader this one returns true for refusals and most transport failures: the
// window stays and the memo carries the reason. "busy" is the exception, with a message box, a
// false result and an empty panel.
TEST(UploadReaders, BaseAdjustmentReader)
{
    // The two sentences differ in the predicted time. WTFlag "0" asks for the entrusted prediction
    // and gives 隔天; "1" gives 15:30.
    const QString accepted1 = QStringLiteral("基数调整数据已上传，请隔天点击页面右下方“调整结果查询”按钮查询。");
    const QString accepted2 = QStringLiteral("基数调整数据已上传，请在15:30后点击页面右下方“调整结果查询”按钮查询。");
    // These two lines follow the sentence on acceptance; a refusal shows its reason alone.
    const QStringList tail = {QStringLiteral("在基数调整数据提交后，结果还未成功前，请勿操作其他人员变更业务。"),
                              QStringLiteral("如需重新调整，可在本次调整结果出来后重新上传更正。")};
    // The trace number goes to traceNo for the basic account and to traceNo_BC for the
    // supplementary one, and JBSucceed is set for an accepted basic adjustment alone. A refusal
    // with four fields still stores its number; with two fields there is none to store, and the
    // number stays empty.
    const struct {
        const char* label;
        const char* accountType;
        const char* wtFlag;
        const char* zhlx;
        TransportReply reply;
        bool result;
        QString panel;
        QStringList memo;
        bool memoShown;
        QString jstz; // traceNo|traceNo_BC|retMsg|JBSucceed
        // True in the two accepted rows; after a refusal or failure the user may correct and send
        // again.
        bool saveDisabled = false;
        QString message = {};
    } cases[] = {
        {"busy", "1", "0", "10", answer(QStringLiteral("busy")), false, QString(),
         {QStringLiteral("上传基数调整失败，可按右下方“调整结果”查看原因。如需帮助可拨打12329。")}, false, "|||0", false,
         kBusy},
        {"accepted, basic, entrusted", "1", "0", "10", answer(QStringLiteral("0; 已受理; JSTZ1; 1")), true,
         QStringLiteral("基数调整数据已上传！"), QStringList{accepted1} + tail, true, "JSTZ1||已受理|1", true},
        {"accepted, supplementary", "2", "1", "20", answer(QStringLiteral("0; 已受理; JSTZ2; 1")), true,
         QStringLiteral("基数调整数据已上传！"), QStringList{accepted2} + tail, true, "|JSTZ2|已受理|0", true},
        {"refused, four fields", "1", "0", "10", answer(QStringLiteral("1; 基数超过上限; JSTZ3; 1")), true,
         QStringLiteral("基数调整数据上传失败!"), {QStringLiteral("基数超过上限")}, true, "JSTZ3||基数超过上限|0"},
        {"refused, two fields: no trace number", "1", "0", "10", answer(QStringLiteral("1; 基数超过上限")), true,
         QStringLiteral("基数调整数据上传失败!"), {QStringLiteral("基数超过上限")}, true, "||基数超过上限|0"},
        {"time-out", "1", "0", "10", failure(NetError::Timeout), true, QStringLiteral("基数调整数据上传失败!"), {kTimeout},
         true, "|||0"},
        {"refused connection", "1", "0", "10", failure(NetError::Connect), true,
         QStringLiteral("基数调整数据上传失败!"), {QStringLiteral("网络连接失败！")}, true, "|||0"},
    };
    for (const Transport via : {Transport::Signed, Transport::Browser}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (via == Transport::Signed ? " signed" : " browser"));
            ResetGlobalRecords();
            // The reply does not say which account it concerns, so the reader takes that from
            // these records. They are set after the reset.
            FtpParams.accountType = QString::fromLatin1(c.accountType);
            JSTZ.WTFlag = QString::fromLatin1(c.wtFlag);
            JSTZ.strZHLX = QString::fromLatin1(c.zhlx);
            struct Window : TUploadWindow {
                QString panel;
                bool done = false;
                void setPanelText(const QString& t) override { panel = t; }
                void showDoneButton() override { done = true; }
            } window;
            QryWindow qry;
            // The reader reaches the result window through this global pointer. It points to a
            // local object and is cleared below before that object goes.
            fUploadQry = &qry;
            zkwtest::ScriptedUi ui;
            if (!c.message.isEmpty())
                ui.expectMessage(c.message);
            {
                // The reader gets no window as an argument; this scope makes the progress window
                // known to it for the length of the call.
                const TUploadWindowScope scope(window);
                EXPECT_EQ(wbJSTZUpload(c.reply, via), c.result);
            }
            fUploadQry = nullptr;
            // Expected after "busy" too, although the result is false there.
            EXPECT_TRUE(window.done);
            EXPECT_EQ(window.panel, c.panel);
            EXPECT_EQ(qry.memo, c.memo);
            EXPECT_EQ(qry.memoShown, c.memoShown);
            EXPECT_EQ(qry.saveDisabled, c.saveDisabled);
            EXPECT_EQ(QStringList({JSTZ.traceNo, JSTZ.traceNo_BC, JSTZ.retMsg, JSTZ.JBSucceed ? "1" : "0"}).join(u'|'),
                      c.jstz);
        }
    }
    // Without the screens' window the reader still decides.
    ResetGlobalRecords();
    // No result window and no progress window are set at this point. The reader must skip the
    // display, return the same result and store the trace number.
    FtpParams.accountType = QStringLiteral("1");
    EXPECT_TRUE(wbJSTZUpload(answer(QStringLiteral("0;已受理;JSTZ1;1")), Transport::Signed));
    EXPECT_EQ(JSTZ.traceNo, QStringLiteral("JSTZ1"));
}

} // namespace
