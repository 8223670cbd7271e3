// The pending-close stop over TLS against the stand-in centre with a SoftHSM card, on both transports: one
// XH file per account type posted as upload type 2, the follow-up "待销户停缴", the result boxes and the
// rows; a refusal with per-person texts, "busy", a time-out and an upload answered "error".

#include "Bunzip2.h"
#include "DataImport.h"
#include "SqlHelpers.h"
#include "DirectConnectEndToEnd.h"
#include "PendingCloseStop.h"

#include <QStringEncoder>

using namespace zkwtest;
using zkw::fake::CannedReply;

namespace {

// The picker's list is the caller's; the test keeps its own.
bool processCopy(PickerRows list, bool direct, const std::function<void()>& askParams)
{
    return ProcessPendingClose(list, direct, askParams);
}

const QString kConfirmText = QStringLiteral("直联业务，提交正式受理，您是否确认提交？");

QStringList listRow(const char* type, const char* account, const char* name, const char* id, const char* deposit)
{
    return {QString(), QString::fromUtf8(type), QString(), QString::fromLatin1(account), QString::fromUtf8(name),
            QString::fromLatin1(id), QString(), QString(), QString::fromLatin1(deposit)};
}

const PickerRows kList = {listRow("基本公积金", "100200300205", "张三", "110101199003070011", "1234.5"),
                          listRow("补充公积金", "209100200301", "张三", "110101199003070011", "600"),
                          listRow("基本公积金", "100200302205", "李四", "110101198512121230", "88")};

QByteArray gb(const char* text) { return QStringEncoder("GB18030").encode(QString::fromUtf8(text)); }

class PendingCloseEndToEnd : public DirectConnectEndToEnd {
protected:
    void SetUp() override
    {
        DirectConnectEndToEnd::SetUp();
        SysInfo.isDXHTJZL = true;
        SysInfo.ZGXXTime = QStringLiteral("20240614");
    }
    static std::function<void()> params()
    {
        return [] {
            Out.Date = QStringLiteral("20240616");
            Out.ZY = QStringLiteral("销户");
            Out.DXHTJReason = QStringLiteral("01");
        };
    }
    QStringList bgRows()
    {
        return column(dm->Conn, "select operid || ' ' || zhlx || ' ' || pri_account || ' ' || isZL from RPT_BG order by rowid");
    }
    // A text reply as the transport carries it: fields joined by ";" on the signed one, by "; " on the other.
    static QByteArray reply(const char* text)
    {
        QByteArray r(text);
        if (WebConnInfo.sConnType != QLatin1String("1"))
            r.replace(";", "; ");
        return r;
    }
    // The follow-up's keys: signed in the body on the signed transport, in the query on the other.
    QByteArray followUpKeys(int i)
    {
        if (WebConnInfo.sConnType == QLatin1String("1"))
            return signedKeys(i);
        const auto log = centre->requests();
        return i < log.size() ? log[i].query + log[i].body : QByteArray("(no request)");
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Transports, PendingCloseEndToEnd, ::testing::Values("1", "0"), TransportName);

TEST_P(PendingCloseEndToEnd, TwoBasicAndOneSupplementaryGoAsTwoFiles)
{
    for (const char* transport : {GetParam()}) {
        SCOPED_TRACE(transport);
        WebConnInfo.sConnType = QString::fromLatin1(transport);
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial"));
        dm->Conn.exec(QStringLiteral("delete from RPT_BG"));
        centre->clearRequests();
        centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_XH_1.bz2\n"));
        centre->script(servlet("UploadServlet"), reply("0;T20240615001"));
        centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_XH_2.bz2\n"));
        centre->script(servlet("UploadServlet"), reply("0;T20240615002"));
        ScriptedUi ui;
        ui.expectMessage(kConfirmText, IDYES);
        ui.expectModal(resultBox("1", "A23")).expectModal(resultBox("1", "A23"));
        EXPECT_TRUE(processCopy(kList, true, params()));

        ASSERT_EQ(paths(), QStringList({servlet("UploadNewServlet"), servlet("UploadServlet"), servlet("UploadNewServlet"),
                                        servlet("UploadServlet")}));
        const auto log = centre->requests();
        EXPECT_TRUE(log[0].query.startsWith("accountType=1&code=887460931205&num=2&")) << log[0].query.toStdString();
        EXPECT_TRUE(log[0].query.endsWith("&type=2")) << log[0].query.toStdString();
        EXPECT_EQ(bunzip2(log[0].body),
                  gb("887460931205<>1<>2<>\r\n"
                     "1<>1<><>100200300205<><><><><><>1234.5<><><><><><><><><><><><><><>9907<>-1<>\r\n"
                     "2<>1<><>100200302205<><><><><><>88<><><><><><><><><><><><><><>9907<>-1<>\r\n"));
        EXPECT_TRUE(log[2].query.startsWith("accountType=2&code=887460931205&num=1&")) << log[2].query.toStdString();
        EXPECT_EQ(bunzip2(log[2].body),
                  gb("209887460932<>2<>1<>\r\n"
                     "1<>1<><>209100200301<><><><><><>600<><><><><><><><><><><><><><>9907<>-1<>\r\n"));
        EXPECT_TRUE(followUpKeys(1).contains("accountType=1&num=2&filename=887460931205_XH_1.bz2&type=2"))
            << followUpKeys(1).toStdString();
        EXPECT_TRUE(followUpKeys(3).contains("accountType=2&num=1&filename=887460931205_XH_2.bz2&type=2"))
            << followUpKeys(3).toStdString();
        EXPECT_EQ(zlRows(), (QStringList{"T20240615001 1 ", "T20240615001 1 ", "T20240615002 1 "}));
        const QStringList bg = bgRows();
        ASSERT_EQ(bg.size(), 3);
        EXPECT_EQ(bg[0].section(u' ', 0, 0), bg[1].section(u' ', 0, 0));
        EXPECT_NE(bg[0].section(u' ', 0, 0), bg[2].section(u' ', 0, 0));
        EXPECT_EQ(bg[2].section(u' ', 1), "20 209100200301 1");
    }
}

// Each failure: its message; "0" rows and the result box only for the centre's refusal; never a second
// request for a file; the list is kept.
TEST_P(PendingCloseEndToEnd, FailuresOfTheUploadAndOfTheStop)
{
    // The answers are worded for the transport below.
    const auto cases = UploadFailures("1;T9;停缴失败;|账户已封存100200300205|余额不足100200302205",
                                      {"T9 0 账户已封存100200300205", "T9 0 余额不足100200302205"});
    stallAtOnce();
    const PickerRows basicOnly = {kList[0], kList[2]};
    for (const char* transport : {GetParam()})
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(transport) + " " + c.label);
        WebConnInfo.sConnType = QString::fromLatin1(transport);
        dm->Conn.exec(QStringLiteral("delete from ZLOperSerial"));
        centre->clearRequests();
        centre->script(servlet("UploadNewServlet"), c.post);
        if (c.operation) {
            CannedReply stop = *c.operation;
            if (!stop.hang)
                stop = CannedReply(reply(stop.body.constData()));
            centre->script(servlet("UploadServlet"), stop);
        }
        ScriptedUi ui;
        ui.expectMessage(kConfirmText, IDYES);
        if (!c.message.isEmpty())
            ui.expectMessage(c.message);
        else if (c.rows.isEmpty())
            ui.expectMessage({});
        if (!c.rows.isEmpty())
            ui.expectModal(resultBox("0", "A23"));
        PickerRows list = basicOnly;
        EXPECT_FALSE(ProcessPendingClose(list, true, params()));
        EXPECT_EQ(list, basicOnly);
        EXPECT_EQ(centre->requests().size(), c.operation ? 2 : 1);
        EXPECT_EQ(zlRows(), c.rows);
        EXPECT_TRUE(bgRows().isEmpty());
    }
}

// The basic file accepted, the supplementary one refused: the box names both funds, only the refused
// person stays in the list, and the next "处理" sends that person alone; nobody's stop is logged twice.
TEST_P(PendingCloseEndToEnd, AnAcceptedFileLeavesTheListARefusedOneStays)
{
    WebConnInfo.sConnType = QString::fromLatin1(GetParam());
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_XH_1.bz2\n"));
    centre->script(servlet("UploadServlet"), reply("0;T20240615001"));
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_XH_2.bz2\n"));
    centre->script(servlet("UploadServlet"), reply("1;T20240615002;停缴失败;|账户冻结209100200301"));
    PickerRows list = kList;
    {
        ScriptedUi ui;
        ui.expectMessage(kConfirmText, IDYES);
        ui.expectModal(resultBox("1", "A23")).expectModal(resultBox("0", "A23"));
        ui.expectMessage(QStringLiteral("基本公积金已受理，补充公积金未受理。已受理的人员已从列表中移除，其余人员仍在列表中。"));
        EXPECT_TRUE(ProcessPendingClose(list, true, params()));
    }
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].value(kPkAccount), "209100200301");
    EXPECT_EQ(list[0].value(kPkNo), "1");

    centre->clearRequests();
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_XH_2.bz2\n"));
    centre->script(servlet("UploadServlet"), reply("0;T20240615003"));
    {
        ScriptedUi ui;
        ui.expectMessage(kConfirmText, IDYES);
        ui.expectModal(resultBox("1", "A23"));
        EXPECT_TRUE(ProcessPendingClose(list, true, params()));
    }
    EXPECT_TRUE(list.isEmpty());
    ASSERT_EQ(centre->requests().size(), 2);
    EXPECT_TRUE(centre->requests()[0].query.startsWith("accountType=2&code=887460931205&num=1&"));
    EXPECT_EQ(column(dm->Conn, "select pri_account || ' ' || count(*) from ZLOperSerial where result = '1' "
                               "group by pri_account order by pri_account"),
              (QStringList{"100200300205 1", "100200302205 1", "209100200301 1"}));
}

// A stop accepted on the day of the staff download, after it: the account still reads "010" locally, but
// the same stop handed over again is refused until a later download; nothing more is sent.
TEST_P(PendingCloseEndToEnd, AStopAcceptedOnTheDownloadsDayIsNotSentAgain)
{
    WebConnInfo.sConnType = QString::fromLatin1(GetParam());
    const auto downloadedAt = [](int seconds) {
        SaveSysParam(QString::fromLatin1(kStaffDownloadMomentParam), QStringLiteral("职工账户信息下载时刻"),
                     QDateTime::currentDateTime().addSecs(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    };
    SysInfo.ZGXXTime = SysInfo.DateTime;
    downloadedAt(-60);
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_XH_1.bz2\n"));
    centre->script(servlet("UploadServlet"), reply("0;T20240615001"));
    const PickerRows handedOver = {kList[0]};
    {
        ScriptedUi ui;
        ui.expectMessage(kConfirmText, IDYES);
        ui.expectModal(resultBox("1", "A23"));
        EXPECT_TRUE(processCopy(handedOver, true, params()));
    }
    centre->clearRequests();
    {
        ScriptedUi ui;
        ui.expectMessage(kConfirmText, IDYES);
        ui.expectMessage(QStringLiteral("操作失败！ \r下方列表中第1条记录，(账号为100200300205) 已存在变更记录，请在成功下载数据后进行操作！"));
        EXPECT_FALSE(processCopy(handedOver, true, params()));
    }
    EXPECT_TRUE(centre->requests().isEmpty());
    EXPECT_EQ(zlRows(), QStringList{"T20240615001 1 "});
    downloadedAt(60);
    EXPECT_TRUE(CheckNotChangedSinceDownload(handedOver));
}
