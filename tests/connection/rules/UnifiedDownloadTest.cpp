// The unified download: the unit file written from the service's record, the four steps against the
// stand-in centre on the browser transport, their flows and messages.

#include "UnifiedDownload.h"

#include "DataImport.h"
#include "FakeCentre.h"
#include "FileDownload.h"
#include "ImportFixture.h"
#include "SqlHelpers.h"
#include "TfWeb.h"
#include "TestFiles.h"
#include "TfWeb2.h"

#include <QDate>


namespace {

using zkw::fake::CannedReply;
using zkwtest::accountRecord;
using zkwtest::laid;
using zkwtest::personRecord;


// The values stand in the order of the record's members, since the lists fill them by position.
// The leading "10" and "20" of the two accounts are their types: they do not appear in the lines
// of the unit file, but the import stores them in tb07_unit.
TUnitInfoNew unitInfo(bool withSupplementary)
{
    TUnitInfoNew u;
    u.unitBasic = {"887460931205", "明湖示例有限公司", "明湖市东城区长江路88号", "0571-88880000", "310000", "陈明", "11", "110", "1000",
                   "100", "0101", "0101", "MA1234567", "91330100MA1234567X", "陈大明", "00010000", "01", "1", "13800000000",
                   "01"};
    u.unit_JB = {"10", "887460931205", "0", "25", "24", "202605", "58240.00", "24", "20150301", "", "", "", "12",
                 "2015-03", "12", "1", "2026-05-15 10:00:00"};
    // Without this part unit_BC stays empty, and the written file then has no line for the
    // supplementary account.
    if (withSupplementary)
        u.unit_BC = {"20", "209887460932", "0", "3", "3", "202605", "1950.00", "3", "20180101", "", "", "", "5",
                     "2018-01", "5", "0", ""};
    return u;
}

// Same eight digits as in the file's DATATIME line, in SysInfo.DWXXTime and in the
// LastDownLoadDate parameter, so one helper serves all three comparisons.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

// Holds the unit file to the byte: a UTF-8 mark, one fixed-width line for the unit, one for each
// account present, then DATATIME with the day of writing, with a line break after the last line
// too. The import finds the fields by position, so a shifted column would put values into the
// wrong fields.
TEST(UnitInfoFile, BytesAsTheFormatLaysThem)
{
    zkwtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("9201_"));
    // Widths count characters, not bytes, and add up to 532. A Chinese character fills one column
    // although it takes three bytes in UTF-8.
    const QString unitLine = laid({12, 255, 80, 20, 6, 8, 2, 3, 4, 3, 10, 6, 9, 18, 18, 18, 18, 18, 18, 6},
                                  {"887460931205", "明湖示例有限公司", "明湖市东城区长江路88号", "0571-88880000", "310000", "陈明",
                                   "11", "110", "1000", "100", "0101", "0101", "MA1234567", "91330100MA1234567X", "陈大明",
                                   "00010000", "01", "1", "13800000000", "01"});
    // Both account lines share these sixteen widths, 118 characters in all. They begin with the
    // account number; the account type is left out.
    const QString basicLine = laid({12, 4, 6, 6, 6, 14, 6, 8, 8, 12, 4, 2, 7, 2, 1, 20},
                                   {"887460931205", "0", "25", "24", "202605", "58240.00", "24", "20150301", "", "", "",
                                    "12", "2015-03", "12", "1", "2026-05-15 10:00:00"});
    const QString suppLine = laid({12, 4, 6, 6, 6, 14, 6, 8, 8, 12, 4, 2, 7, 2, 1, 20},
                                  {"209887460932", "0", "3", "3", "202605", "1950.00", "3", "20180101", "", "", "", "5",
                                   "2018-01", "5", "0", ""});
    // Checks the expected text itself first: with a mistyped width the comparison of the bytes
    // below would fail without showing why.
    ASSERT_EQ(unitLine.size(), 532);
    ASSERT_EQ(basicLine.size(), 118);
    // Joining puts breaks between the lines; the extra one at the end closes the last line.
    const auto bytes = [](const QStringList& lines) {
        return QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    };

    ASSERT_TRUE(WriteUnitInfoFile(path, unitInfo(true)));
    EXPECT_EQ(zkwtest::fileBytes(path), bytes({unitLine, basicLine, suppLine, "DATATIME" + today()}));
    // Same path, one line fewer: the file has to be replaced, since text left from the longer one
    // would break the comparison.
    ASSERT_TRUE(WriteUnitInfoFile(path, unitInfo(false)));
    EXPECT_EQ(zkwtest::fileBytes(path), bytes({unitLine, basicLine, "DATATIME" + today()}));

    // A name beyond its 255 characters is cut; a line break inside a value becomes a blank.
    TUnitInfoNew odd = unitInfo(false);
    // 250 characters and six more make 256, one over the width, so the last character, 尾, is lost.
    odd.unitBasic.unit_name = QString(250, u'名') + QStringLiteral("有限公司末尾");
    // The break is two characters and becomes two blanks, so the text keeps its length of 8 and is
    // filled up with 72 blanks to 80.
    odd.unitBasic.address = QStringLiteral("长江路\r\n88号");
    ASSERT_TRUE(WriteUnitInfoFile(path, odd));
    // The first three bytes are the UTF-8 mark. They are dropped before decoding so that column 0
    // is the first character of the account number.
    const QStringList lines = QString::fromUtf8(zkwtest::fileBytes(path).mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4); // three lines and the empty text after the last break
    EXPECT_EQ(lines[0].size(), 532);
    // The name begins after the 12 characters of the account number and ends at 12 + 255 = 267,
    // where the address starts. The cut name must not push the address along.
    EXPECT_EQ(lines[0].mid(12, 255), QString(250, u'名') + QStringLiteral("有限公司末"));
    EXPECT_EQ(lines[0].mid(267, 80), QStringLiteral("长江路  88号") + QString(72, u' '));

    // A missing folder is reported by the result; the function does not create it.
    EXPECT_FALSE(WriteUnitInfoFile(dir.file(QStringLiteral("no/such/folder/9201_")), odd));
}

// A text is cut into pieces of 20, at most three of them, so 60 characters can be shown. Exactly
// 20 give one piece and no empty second one, while an empty text still gives one empty piece,
// which leaves the first label something to show.
TEST(UnifiedDownloadTips, TwentyCharactersALabel)
{
    const QString note = UnifiedDownloadNote();
    // The note is one character longer than three labels hold. The case below relies on this
    // length: its third piece ends at 40 + 20 = 60.
    ASSERT_EQ(note.size(), 61);
    const struct {
        QString text;
        QStringList pieces;
    } cases[] = {
        {QString(20, u'甲'), {QString(20, u'甲')}},
        {QString(20, u'甲') + QString(10, u'乙'), {QString(20, u'甲'), QString(10, u'乙')}},
        {QString(20, u'甲') + QString(20, u'乙') + QString(5, u'丙'), {QString(20, u'甲'), QString(20, u'乙'), QString(5, u'丙')}},
        {note, {note.left(20), note.mid(20, 20), note.mid(40, 20)}}, // the last character is not shown
        {QString(), {QString()}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TipsMsgPieces(c.text), c.pieces) << c.text.size();
}

// Runs the download steps against a database, a centre on this machine and a unit service replaced
// by a hook. A test chooses the outcome by filling serviceGives for the unit step and by scripting
// download 701 for the staff step, then looks at SysInfo, the tables, the messages and the
// requests that arrived.
class UnifiedDownloadTest : public zkwtest::ImportDb {
protected:
    // The base comes first because the paths and the database used below are its work. The
    // certificates are made before the centre that needs them, and both clients get the same
    // authority file, without which they would refuse the centre's certificate.
    void SetUp() override
    {
        ImportDb::SetUp();
        QDir().mkpath(file(QStringLiteral("download")));
        pki = zkw::fake::makeServerPki(file(QStringLiteral("pki")));
        centre = std::make_unique<zkw::fake::FakeCentre>(pki);
        ASSERT_TRUE(centre->start());
        SysInfo.BaseURL = centre->baseUrl(zkw::fake::Host::Data) + QStringLiteral("/qolm_zhilian_2018");
        SysInfo.Account = QStringLiteral("887460931205");
        WebConnInfo.sConnType = QStringLiteral("0");
        zkw::net::ClientOptions options;
        options.caFile = pki.caFile;
        options.connectTimeoutSec = 5;
        options.lowSpeedTimeSec = 10;
        TfWeb::client().setOptions(options);
        web = std::make_unique<TfWeb2>(options);
        // fWeb2 is a plain global pointer; the object belongs to web. TearDown therefore clears
        // the pointer before the fixture and its members go.
        fWeb2 = web.get();
        SeedDownloadRandom(1);
        // Calls are counted before the outcome is decided, so a failing call counts as well. With
        // serviceGives empty the hook returns false and leaves info untouched, which is how a test
        // makes the unit step fail.
        UnitInfoService() = [this](TUnitInfoNew& info) {
            ++serviceCalls;
            if (!serviceGives)
                return false;
            info = *serviceGives;
            return true;
        };
        MainWindowRefreshHook() = [this] { ++refreshes; };
    }
    // Both hooks hold a pointer to the fixture, so they are taken out before it is destroyed; a
    // later call would otherwise reach a dead object. The database is closed last.
    void TearDown() override
    {
        UnitInfoService() = nullptr;
        MainWindowRefreshHook() = nullptr;
        fWeb2 = nullptr;
        centre->stop();
        ImportDb::TearDown();
    }

    // One person and one account, each block closed by "--", then the DATATIME line, whose date
    // ends up in SysInfo.ZGXXTime. Without that last line the import refuses the file, which the
    // "import" failure case uses.
    static QByteArray staffFile(bool withEnd = true)
    {
        QStringList lines = {personRecord("887461001205", "110101198001011234", "王小明"), "--",
                             accountRecord("887461001205", "王小明"), "--"};
        if (withEnd)
            lines << QStringLiteral("DATATIME20260610");
        return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    }
    // The staff step asks for the unit's data first and sends nothing while there is none. This
    // row lets it go on in tests whose unit step fails.
    void unitAccountsKnown()
    {
        dm->Conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code) values ('10', '887460931205')"));
    }
    // The result tells which steps were tried and which succeeded; tips collects the messages in
    // the order they are shown.
    UnifiedDownloadRun run(QStringList& tips)
    {
        return RunUnifiedDownload([&tips](const QString& t) { tips << t; });
    }
    // What is left in the download folder. The tests expect nothing there after success and after
    // failure alike.
    QStringList downloads() const { return QDir(file(QStringLiteral("download"))).entryList(QDir::Files); }

    zkw::fake::ServerPki pki;
    std::unique_ptr<zkw::fake::FakeCentre> centre;
    std::unique_ptr<TfWeb2> web;
    // Empty means that the unit service fails, which is the state each test starts with.
    std::optional<TUnitInfoNew> serviceGives;
    int serviceCalls = 0;
    int refreshes = 0;
};

// The unit step comes first because the staff step depends on its tables, which start out empty
// here.
TEST_F(UnifiedDownloadTest, BothStepsSucceed)
{
    serviceGives = unitInfo(true);
    centre->setDownload(QStringLiteral("701"), CannedReply(zkwtest::bzip2(staffFile())));
    // An old name, so that the comparison below proves the import replaced it.
    SysInfo.CompanyName = QStringLiteral("旧名");
    QStringList tips;
    const UnifiedDownloadRun r = run(tips);
    // The unified run covers the first two of the four steps; the two transaction downloads are
    // not even tried.
    EXPECT_TRUE(r.attempted[0] && r.attempted[1] && !r.attempted[2] && !r.attempted[3]);
    EXPECT_TRUE(r.done[0] && r.done[1]);
    EXPECT_EQ(tips, QStringList{UnifiedDownloadNote()});
    EXPECT_EQ(SysInfo.Account, "887460931205");
    EXPECT_EQ(SysInfo.CompanyName, "明湖示例有限公司");
    EXPECT_EQ(SysInfo.LastMonth, "202605");
    EXPECT_FALSE(SysInfo.DWXXTime_SEC.isEmpty());
    EXPECT_EQ(SysInfo.DWXXTime, today());
    EXPECT_EQ(SysInfo.ZGXXTime, "20260610");
    // rowid gives the order of insertion: the basic account before the supplementary one.
    EXPECT_EQ(rows(QStringLiteral("select zhlx from tb07_unit order by rowid")), QStringList({"10", "20"}));
    EXPECT_EQ(rows(QStringLiteral("select pri_account from tb02_private")), QStringList{"887461001205"});
    EXPECT_EQ(sysParam("LastDownLoadDate"), today());
    // One refresh of the main window for each successful step.
    EXPECT_EQ(refreshes, 2);
    EXPECT_TRUE(downloads().isEmpty()) << downloads().join(u' ').toStdString();
    const auto log = centre->requests();
    // One request for two steps: the unit data come from the service hook, and just the staff file
    // is fetched from the centre.
    ASSERT_EQ(log.size(), 1);
    // The unit's account is sent twice under the same key. The comparison stops at "random="
    // because the number after it is no part of the rule.
    EXPECT_TRUE(log[0].query.startsWith("opcode=701&code=887460931205&code=887460931205&random="));
}

// A failed first step does not end the run. The staff step is tried, finds no unit data and says
// so without sending a request, the closing note follows, and the day is still stored as
// LastDownLoadDate. The text after "1-->" is empty because the service gives no reason.
TEST_F(UnifiedDownloadTest, NoUnitDataYet)
{
    // A message of an earlier download is not taken for this step's.
    FtpParams.ErrorMsg = QStringLiteral("下载失败！");
    QStringList tips;
    const UnifiedDownloadRun r = run(tips);
    EXPECT_FALSE(r.done[0] || r.done[1]);
    EXPECT_TRUE(r.attempted[0] && r.attempted[1]);
    EXPECT_EQ(tips, QStringList({"1-->数据传输失败：", "2-->请先下载单位信息!", UnifiedDownloadNote()}));
    EXPECT_TRUE(centre->requests().isEmpty());
    EXPECT_EQ(sysParam("LastDownLoadDate"), today());
    EXPECT_EQ(refreshes, 0);
}

// The service delivers, but storing its file fails. What SysInfo and the time parameter hold must
// then stay as before, since they would otherwise claim data that is not in the tables. The staff
// step still succeeds, as a unit account was known beforehand.
TEST_F(UnifiedDownloadTest, UnitImportFailingFailsTheStep)
{
    unitAccountsKnown();
    serviceGives = unitInfo(false);
    // The trigger aborts the first insert into the table of unit data, so the failure comes after
    // the file was written and read. It is temporary and goes with the connection.
    dm->Conn.exec(QStringLiteral("create temp trigger fail before insert on tb06_unit_basic begin "
                                 "select raise(abort, 'boom'); end"));
    SysInfo.CompanyName = QStringLiteral("旧名");
    SysInfo.LastMonth = QStringLiteral("202604");
    centre->setDownload(QStringLiteral("701"), CannedReply(zkwtest::bzip2(staffFile())));
    QStringList tips;
    const UnifiedDownloadRun r = run(tips);
    EXPECT_FALSE(r.done[0]);
    EXPECT_TRUE(r.done[1]);
    EXPECT_EQ(tips, QStringList({"1-->数据传输失败：数据导入失败！", UnifiedDownloadNote()}));
    EXPECT_EQ(SysInfo.CompanyName, "旧名");
    EXPECT_EQ(SysInfo.LastMonth, "202604");
    EXPECT_TRUE(SysInfo.DWXXTime_SEC.isEmpty());
    EXPECT_EQ(sysParam("9201TIME"), "");
    EXPECT_TRUE(downloads().isEmpty());
}

// Three ways for the staff step to fail: the transfer, a file that says it is empty, and a file
// without its end line. Each has its own text behind the same beginning.
TEST_F(UnifiedDownloadTest, StaffStepFailures)
{
    unitAccountsKnown();
    const struct {
        const char* name;
        CannedReply reply;
        const char* tip; // the beginning of the message
    } cases[] = {
        {"transfer", CannedReply("x", "text/plain", 500), "2-->数据传输失败：下载失败！"},
        {"no data", CannedReply(zkwtest::bzip2("empty\n")), "2-->数据传输失败：没有数据！"},
        {"import", CannedReply(zkwtest::bzip2(staffFile(false))), "2-->数据传输失败：数据导入失败！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        centre->setDownload(QStringLiteral("701"), c.reply);
        QStringList tips;
        const UnifiedDownloadRun r = run(tips);
        EXPECT_FALSE(r.done[1]);
        // The service gives nothing in these runs, so the first message is the unit step's
        // failure, the second is the one under test and the third is the note.
        ASSERT_EQ(tips.size(), 3);
        EXPECT_TRUE(tips[1].startsWith(QString::fromUtf8(c.tip))) << tips[1].toStdString();
        EXPECT_EQ(tips[2], UnifiedDownloadNote());
        EXPECT_TRUE(downloads().isEmpty());
    }
    // The file without an end line holds a complete person, yet no row may remain from it: a
    // refused import leaves the table as it was.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb02_private")), QStringList{"0"});
}

// The two remaining steps, called directly. Each returns its own result, so the failure of the
// second does not touch what the first stored.
TEST_F(UnifiedDownloadTest, TransactionsOfADateRange)
{
    // First and last day joined without a separator, 20260101 and 20260131. The sixteen digits go
    // into the request's date key as they are.
    SysInfo.Params = QStringLiteral("2026010120260131");
    centre->setDownload(QStringLiteral("602"),
                        CannedReply(zkwtest::bzip2(laid({2, 12, 13, 13, 8, 8, 8}, {"10", "887460931205", "5824.00", "0", "20260115", "F01", "汇缴"})
                                              .toUtf8() +
                                          "\nDATATIME20260610\n")));
    centre->setDownload(QStringLiteral("702"), CannedReply("x", "text/plain", 500));
    EXPECT_TRUE(DownLoad_UnitDetailInfo());
    // Amount and day joined: 5824.00 comes back as 5824, followed by 20260115. The amount is thus
    // stored as a number and not as the file's text.
    EXPECT_EQ(rows(QStringLiteral("select pay_amount || pay_date from tb09_unit_detail0")), QStringList{"582420260115"});
    EXPECT_FALSE(DownLoad_PriDetailInfo());
    // Unlike the unit and staff steps, a successful transaction download does not refresh the main
    // window.
    EXPECT_EQ(refreshes, 0);
    const auto log = centre->requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].query.startsWith("opcode=602&date=2026010120260131&code=887460931205&random="));
    EXPECT_TRUE(log[1].query.startsWith("opcode=702&date=2026010120260131&code=887460931205&random="));
    EXPECT_TRUE(downloads().isEmpty());
}

// Stricter than the unified run, which tries the staff step even after a failed unit step. The
// first call gets no unit data and must not reach the centre; the second gets them and makes one
// request and two refreshes.
TEST_F(UnifiedDownloadTest, AutomaticDownloadRunsTheStaffStepOnlyAfterTheUnitStep)
{
    centre->setDownload(QStringLiteral("701"), CannedReply(zkwtest::bzip2(staffFile())));
    AutoDownloadSteps();
    EXPECT_EQ(serviceCalls, 1);
    EXPECT_TRUE(centre->requests().isEmpty());

    serviceGives = unitInfo(false);
    AutoDownloadSteps();
    EXPECT_EQ(centre->requests().size(), 1);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb02_private")), QStringList{"1"});
    EXPECT_EQ(refreshes, 2);
}

} // namespace
