// What the network and the centre can do wrong, against staff operations on each transport, the payment
// orders and the business-form PDFs: each ends in the reader's message, the local tables as they were,
// no file left behind, and never a second request. The opening with its rows writes tables after an
// answer (the account's rows, or the failure row of a refusal), so the tables' check has something to
// catch.

#include "BusinessPdf.h"
#include "BusinessRecords.h"
#include "OnlineOperations.h"
#include "OpeningSubmit.h"
#include "OperationsFixture.h"

#include <QTcpServer>

namespace {

using zkw::fake::CannedReply;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

enum class Fault { RefusedConnection, TimeOut, TlsMismatch, Http500, HtmlErrorPage, TruncatedReply, Busy };

const struct {
    Fault fault;
    const char* name;
} kFaults[] = {{Fault::RefusedConnection, "refused connection"}, {Fault::TimeOut, "time-out"},
               {Fault::TlsMismatch, "TLS mismatch"},             {Fault::Http500, "HTTP 500"},
               {Fault::HtmlErrorPage, "HTML error page"},        {Fault::TruncatedReply, "truncated reply"},
               {Fault::Busy, "busy"}};

const QString kTimeout = QStringLiteral("网络连接超时，业务可能已经办理，请稍后查询结果，请勿重复提交。");
const QString kBusy = QStringLiteral("系统繁忙，请稍后再试，请避开业务高峰期操作。");
const QString kOrderFailed = QStringLiteral("网络连接失败，为避免重复扣款，请向缴费银行确认是否已发生扣款！");
const QString kPdfFailed = QStringLiteral("获取表单失败,请确认业务是否已办理成功！");

struct Target {
    const char* name;
    const char* op; // what the caller names in SysInfo.Op; nullptr: the entry routine names it
    const char* connType;
    const char* path;
    QByteArray goodReply; // what the truncated reply cuts short
    bool asksPin;
    std::function<bool()> run;
    std::function<QString(Fault)> message;
};

// A staff reader: its own text for every failure, the time-out text after a time-out, busy as it reads it.
std::function<QString(Fault)> staffMessages(const QString& failed, const QString& busy)
{
    return [failed, busy](Fault f) { return f == Fault::TimeOut ? kTimeout : f == Fault::Busy ? busy : failed; };
}

const QList<Target>& targets()
{
    static const QList<Target> all = {
        {"opening, signed", "账户设立", "1", "/KHServlet", "0;T1;100200300209", false, [] { return WebRunOp(); },
         staffMessages(QStringLiteral("网络直联失败！"), kBusy)},
        {"opening, browser", "账户设立", "0", "/KHServlet", "0; T1; 100200300209", false, [] { return WebRunOp(); },
         staffMessages(QStringLiteral("网络直联失败！"), kBusy)},
        {"opening with its rows, signed", nullptr, "1", "/KHServlet", "0;T1;100200300209", false,
         [] { return OpenAccount(QStringLiteral("L1"), QStringLiteral("20240101"), false) == OpeningOutcome::Opened; },
         staffMessages(QStringLiteral("网络直联失败！"), kBusy)},
        {"opening with its rows, browser", nullptr, "0", "/KHServlet", "0; T1; 100200300209", false,
         [] { return OpenAccount(QStringLiteral("L1"), QStringLiteral("20240101"), false) == OpeningOutcome::Opened; },
         staffMessages(QStringLiteral("网络直联失败！"), kBusy)},
        {"salary, signed", "工资", "1", "/QueryIndvlSalaryServlet", "1|张三|6500.00|01", false,
         [] { return WebSalary(QStringLiteral("100200300205"), QStringLiteral("35010219800101001X")); },
         staffMessages(QStringLiteral("获取工资收入失败！"), kBusy)},
        {"transfer-in check, browser", nullptr, "0", "/ConfirmServlet", "0;李四", false, [] { return WebConfirmZR1(); },
         staffMessages(QStringLiteral("网络连接失败！"), QStringLiteral("网络连接失败！"))},
        {"remittance order, signed", "汇缴支付", "1", "/HJHxServlet", "0;T001;0000;扣款成功", true, [] { return WebZLHJZF(); },
         [](Fault f) {
             return f == Fault::Busy ? kBusy + QStringLiteral("\n\r（缴存业务办理时间9:00-16:00，非工作时间请勿操作）")
                                     : kOrderFailed;
         }},
        {"deferred order, browser", "缓缴企业汇缴补缴支付", "0", "/HJHxYQServlet", "0;T001;0000;扣款成功", true, [] { return WebZLHJZF(); },
         [](Fault f) { return f == Fault::Busy ? kBusy : kOrderFailed; }},
        {"PDF, signed", nullptr, "1", "/DownloadBzdsServlet", "%PDF-1.4\n%%EOF\n", false,
         [] { return DownloadBzdsPdf(QStringLiteral("bzds8"), QStringLiteral("T1"), QStringLiteral("10")); },
         [](Fault) { return kPdfFailed; }},
        {"PDF, browser", nullptr, "0", "/DownloadBzdsServlet", "%PDF-1.4\n%%EOF\n", false,
         [] { return DownloadBzdsPdf(QStringLiteral("bzds9"), QStringLiteral("T1"), QStringLiteral("20")); },
         [](Fault) { return kPdfFailed; }},
    };
    return all;
}

class FaultMatrix : public OperationsTest {
protected:
    void fillRecords(const Target& t)
    {
        if (t.op)
            SysInfo.Op = QString::fromUtf8(t.op);
        KH.CardId = QStringLiteral("35010219800101001X");
        SysInfo.CompanyName = QStringLiteral("明湖示例有限公司");
        ZLHBJInfo.sZHLX = QStringLiteral("10");
        ZLHBJInfo.sAmount = QStringLiteral("8600.00");
        FtpParams.operid = ZLHBJInfo.sOperid = ZRCK.Return_name = QStringLiteral("旧");
    }
    // The answer records the failures must leave alone.
    static QString records()
    {
        return QStringList{FtpParams.operid, ZLHBJInfo.sOperid, ZLHBJInfo.sJYResult, ZRCK.Return_name, QrySalary.Name}
            .join(u'|');
    }
    // Where the run goes for a fault that is no reply of the centre.
    void pointAt(const QString& base)
    {
        SysInfo.UploadURL = SysInfo.BaseURL = base + QStringLiteral("/qolm_zhilian_2018");
    }
};

TEST_F(FaultMatrix, EachFaultEndsInTheReadersMessageAndChangesNothing)
{
    // A port nobody listens on, and a centre whose certificate no trusted authority signed.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("https://localhost:%1").arg(probe.serverPort());
    probe.close();
    zkwtest::TempDir otherDir;
    zkw::fake::FakeCentre stranger(zkw::fake::makeServerPki(otherDir.path()));
    ASSERT_TRUE(stranger.start());
    const QString business = SysInfo.UploadURL;
    const QString data = SysInfo.BaseURL;

    for (const auto& [fault, faultName] : kFaults) {
        for (const Target& t : targets()) {
            SCOPED_TRACE(std::string(faultName) + " / " + t.name);
            WebConnInfo.sConnType = QString::fromLatin1(t.connType);
            SysInfo.UploadURL = business;
            SysInfo.BaseURL = data;
            fillRecords(t);
            const QByteArray tablesBefore = tablesDigest();
            const QString recordsBefore = records();
            centre->clearRequests();
            stranger.clearRequests();

            CannedReply reply(t.goodReply);
            switch (fault) {
            case Fault::RefusedConnection:
                pointAt(closed);
                break;
            case Fault::TlsMismatch:
                pointAt(stranger.baseUrl(t.connType[0] == '1' ? zkw::fake::Host::Business : zkw::fake::Host::Data));
                break;
            case Fault::TimeOut:
                reply.hang = true;
                break;
            case Fault::Http500:
                reply = CannedReply("Internal Server Error", "text/plain", 500);
                break;
            case Fault::HtmlErrorPage:
                reply = CannedReply("<html><head><title>Error</title></head><body><h1>500 Internal Error</h1>"
                                    "<p>java.lang.NullPointerException</p></body></html>",
                                    "text/html; charset=utf-8");
                break;
            case Fault::TruncatedReply:
                reply.truncateAt = 4;
                break;
            case Fault::Busy:
                reply = CannedReply("busy");
                break;
            }
            const bool reaches = fault != Fault::RefusedConnection && fault != Fault::TlsMismatch;
            if (reaches)
                centre->script(root(QString::fromLatin1(t.path)), reply);

            {
                zkwtest::ScriptedUi ui;
                if (t.asksPin)
                    ui.expectInput(kPin);
                ui.expectMessage(t.message(fault), IDOK, MsgIcon::Error);
                EXPECT_FALSE(t.run());
            }
            EXPECT_EQ(tablesDigest(), tablesBefore);
            EXPECT_EQ(records(), recordsBefore);
            EXPECT_TRUE(downloads().isEmpty()) << downloads().join(u' ').toStdString();
            EXPECT_EQ(centre->requests().size(), reaches ? 1 : 0);
            EXPECT_TRUE(stranger.requests().isEmpty());
        }
    }
}

// The tables' check above can fail: the same writing targets change the tables when the centre answers,
// both when it opens the account and when it refuses.
TEST_F(FaultMatrix, TheWritingTargetsWriteTablesWhenAnswered)
{
    for (const Target& t : targets()) {
        if (!QByteArray(t.name).startsWith("opening with its rows"))
            continue;
        const bool browser = t.connType[0] != '1';
        const struct {
            const char* label;
            QByteArray reply;
            bool opened;
        } answers[] = {{"opened", t.goodReply, true}, {"refused", browser ? "1; T2; 拒绝" : "1;T2;拒绝", false}};
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(t.name) + " / " + a.label);
            WebConnInfo.sConnType = QString::fromLatin1(t.connType);
            fillRecords(t);
            const QByteArray tablesBefore = tablesDigest();
            centre->clearRequests();
            centre->script(root(QString::fromLatin1(t.path)), CannedReply(a.reply));
            zkwtest::ScriptedUi ui;
            EXPECT_EQ(t.run(), a.opened);
            EXPECT_NE(tablesDigest(), tablesBefore);
            EXPECT_EQ(centre->requests().size(), 1);
        }
    }
}

} // namespace
