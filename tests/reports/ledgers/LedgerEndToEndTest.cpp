// The ledger book and the unit statement through their windows against the stand-in centre over TLS with
// the SoftHSM card, on both transports: the ledger files of two years, the staff statement file and the
// unit statement, with the requests compared byte for byte.

#include "Clock.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DictionaryImports.h"
#include "FileDownload.h"
#include "OperationsFixture.h"
#include "ReportFolder.h"
#include "RptPub.h"
#include "ScriptedUi.h"
#include "StaffQueryForms.h"
#include "StatementForms.h"
#include "Statements.h"
#include "TestFiles.h"
#include "TfJYMX.h"
#include "TfZhangCe.h"
#include "UnifiedDownload.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::FileDialogKind;
using zkw::ui::MsgIcon;

namespace {

const QString kDownloadServlet = QStringLiteral("/qolm_zhilian_2018/DownloadServlet");

// A fixed-width line: each (text, width) padded with blanks.
QString fixed(std::initializer_list<std::pair<QString, int>> cells)
{
    // Text longer than its width is not cut and would push the later fields out of place, so
    // callers have to keep to the widths. 1000.50 in 13 characters gets six blanks.
    QString out;
    for (const auto& [text, width] : cells)
        out += text.leftJustified(width, u' ');
    return out;
}

QString dayFlow(const QString& day, const QString& code, const QString& jf, const QString& df, const QString& balance)
{
    // A value in jf, the third field, ends up in the page's draw, and one in df, the fourth, in
    // month_pay. The day plus eight digits fills the last field of 16 exactly.
    return fixed({{"10", 2}, {"887460931205", 12}, {jf, 13}, {df, 13}, {day, 8}, {code, 8}, {"摘要", 16},
                  {balance, 13}, {"1", 6}, {"V1", 8}, {day + "00000001", 16}});
}

// Runs each test once per transport: the parameter goes into WebConnInfo.sConnType, where 1
// selects the signed transport and 0 the browser one.
class LedgerEndToEnd : public OperationsTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        WebConnInfo.sConnType = QString::fromLatin1(GetParam());
        SysInfo.isConn = SysInfo.isLJ = true;
        SysInfo.CompanyName = QStringLiteral("明湖示例有限公司");
        SysInfo.RptPath = dir.file(QStringLiteral("Reports")) + u'/';
        FillReportFolder(SysInfo.RptPath);
        // Connects the statement windows to the real year import; TearDown empties the hook again
        // so that nothing carries over.
        StatementHooks().importYearStatement = ImportYearStatement;
        // Makes the random numbers of the downloads repeatable, so randoms() can work them out.
        SeedDownloadRandom(kSeed);
    }
    void TearDown() override
    {
        ClearReport();
        StatementHooks() = TStatementHooks{};
        OperationsTest::TearDown();
    }
    // Wrapped in QByteArray to compare the text; two plain char pointers would compare as
    // addresses.
    bool browser() const { return QByteArray(GetParam()) != "1"; }
    // The random numbers the downloads append, in order.
    static QStringList randoms(int n)
    {
        // Has to draw from the same seed and range as the downloads do, 0 to 9999999. SetUp seeds
        // afresh for each test, so n is the number of downloads so far; a request that carries no
        // random number is not counted.
        QRandomGenerator g(kSeed);
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QString::number(g.bounded(10000000u));
        return out;
    }
    // Request i as sent: on the browser transport a GET to the data host with the keys in the address; on
    // the signed transport a POST to the business host, the keys before the checked login block and the
    // pair the download appends after it.
    void expectRequest(int i, const QString& path, const QByteArray& keys, const QByteArray& tail = {})
    {
        const auto log = centre->requests();
        // Protects the index below. A fatal assertion leaves just this helper, so the calling test
        // goes on with its next check.
        ASSERT_LT(i, log.size());
        const auto& r = log[i];
        EXPECT_EQ(r.path, QStringLiteral("/qolm_zhilian_2018") + path);
        if (browser()) {
            EXPECT_EQ(r.host, zkw::fake::Host::Data);
            EXPECT_EQ(r.method, QStringLiteral("GET"));
            EXPECT_TRUE(r.body.isEmpty());
            EXPECT_EQ(r.query, keys + tail);
        } else {
            EXPECT_EQ(r.host, zkw::fake::Host::Business);
            EXPECT_EQ(r.method, QStringLiteral("POST"));
            EXPECT_TRUE(r.query.isEmpty());
            EXPECT_EQ(signedKeys(i), keys);
            // The login block stands between the keys and the tail, so the body is checked from
            // both ends. An empty tail matches any body, as for /JCDYEAR.
            EXPECT_TRUE(r.body.endsWith(tail)) << r.body.toStdString();
        }
    }
    // A random number of 1234567 gives &code=887460931205&random=1234567.
    static QByteArray tail(const QString& random)
    {
        return ("&code=887460931205&random=" + random).toUtf8();
    }
    template <typename Form>
    static std::unique_ptr<Form> open()
    {
        // Events queued by show() are handled before the form is returned, so that a test finds it
        // ready for use. The caller owns the form, which is destroyed at the end of the caller's
        // scope.
        auto f = std::make_unique<Form>();
        f->show();
        QCoreApplication::processEvents();
        return f;
    }
    static constexpr quint32 kSeed = 20240315;
};

} // namespace

// Two ledger years come down one after the other, then the page of the three months is printed.
TEST_P(LedgerEndToEnd, TheLedgerFilesOfTwoYearsThenThePage)
{
    // The month check compares with today, so the clock is held in March 2024, where 202402 is a
    // valid end.
    ScopedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    // One posting lies outside the period at each end: November here and March in the 2024 file.
    // Both are stored, as a whole year is imported, but must not show on the page from 202312 to
    // 202402.
    const QByteArray y2023 = (QStringList{dayFlow("20231110", "F01", "0", "900", "900"),
                                          dayFlow("20231210", "F01", "0", "1000.50", "1900.50"), "--"}
                                  .join("\r\n"))
                                 .toUtf8();
    const QByteArray y2024 =
        (QStringList{dayFlow("20240110", "F03", "400", "0", "1500.50"), dayFlow("20240310", "F01", "0", "7", "1507.50"),
                     "--",
                     fixed({{"10", 2}, {"887461001205", 12}, {"202401", 6}, {"20240110", 8}, {"100", 13}, {"0", 13},
                            {"0", 13}, {"F01", 3}, {"887460931205", 12}, {"600", 13}, {"2024011000000002", 16}})}
             .join("\r\n"))
            .toUtf8();
    // Both replies are for one path, so their order has to match that of the requests, 2023 before
    // 2024. The files travel compressed with bzip2.
    centre->script(kDownloadServlet, zkw::fake::CannedReply(bzip2(y2023), "application/octet-stream"));
    centre->script(kDownloadServlet, zkw::fake::CannedReply(bzip2(y2024), "application/octet-stream"));
    auto f = open<TfZhangCe>();
    f->edtStart->setText("202312");
    f->edtEnd->setText("202402");
    {
        ScriptedUi ui;
        ui.expectReport("单位公积金帐帐页A4.xml");
        f->BitBtn1->click();
        ASSERT_EQ(ui.reports().size(), 1);
        QStringList rows;
        for (const QVariantMap& row : ui.reports()[0].dataSources.value("RMDBDataSet3"))
            rows << row.value("year").toString() + row.value("month").toString() + row.value("day").toString() + ":" +
                        row.value("zhaiyao").toString();
        // The file's abstract is 摘要 in both rows, so these texts come from the codes: F01 gives 汇缴
        // and F03 gives 支取. Of the credits 900, 1000.50 and 7, just 1000.50 falls in the period,
        // hence month_pay below.
        EXPECT_EQ(rows, (QStringList{"20231210:汇缴", "20240110:支取"}));
        EXPECT_EQ(ui.reports()[0].variables.value("month_pay").toString(), "1000.5");
        EXPECT_EQ(ui.reports()[0].variables.value("draw").toString(), "400");
    }
    EXPECT_EQ(f->lblStatus->text(), "");
    EXPECT_EQ(f->State, "off");
    const QStringList n = randoms(2);
    ASSERT_EQ(centre->requests().size(), 2);
    expectRequest(0, "/DownloadServlet", "opcode=801&date=2023", tail(n[0]));
    expectRequest(1, "/DownloadServlet", "opcode=801&date=2024", tail(n[1]));
    EXPECT_EQ(column(dm->Conn, "select y || ' ' || n from (select substr(happen_date, 1, 4) y, count(*) n "
                               "from tb10_day_flow group by y order by y)"),
              (QStringList{"2023 2", "2024 2"}));
    EXPECT_EQ(column(dm->Conn, "select PRI_ACCOUNT || ' ' || month_pay from TB13_PRI_MODIFY"),
              QStringList{"887461001205 600.0"});
    EXPECT_TRUE(downloads().isEmpty()) << downloads().join(", ").toStdString();

    // Fresh rows of the start year: the second request goes nowhere.
    {
        ScriptedUi ui;
        ui.expectReport("单位公积金帐帐页A4.xml");
        f->BitBtn1->click();
    }
    // Still the two requests of the first click, so 2024 was not fetched again either.
    EXPECT_EQ(centre->requests().size(), 2);
}

// The centre's own files: its ledger year into the ledger page, its statement year into the statement of
// both account types, the second from the fresh rows.
TEST_P(LedgerEndToEnd, TheCentresLedgerAndStatementFiles)
{
    ASSERT_TRUE(centre->loadDownloads(sourceDir() + "/fakecentre/downloads"));
    // August 2026 allows the end month 202607 and lies after 30 June 2026, the last day of
    // statement year 2025.
    ScopedClock clock(QDateTime(QDate(2026, 8, 1), QTime(9, 0)));
    auto f = open<TfZhangCe>();
    f->edtStart->setText("202601");
    f->edtEnd->setText("202607");
    {
        ScriptedUi ui;
        ui.expectReport("单位公积金帐帐页A4.xml");
        f->BitBtn1->click();
        ASSERT_EQ(ui.reports().size(), 1);
        EXPECT_EQ(ui.reports()[0].dataSources.value("RMDBDataSet3").size(), 8); // the carry-over A08 left out
        EXPECT_EQ(ui.reports()[0].variables.value("month_pay").toString(), "46500");
        EXPECT_EQ(ui.reports()[0].variables.value("balance").toString(), "46552.3");
    }
    f->rbJCD->setChecked(true);
    // A statement year runs from July to June: 2025 covers 1 July 2025 to 30 June 2026, as
    // report_time below shows.
    f->edtYear->setText("2025");
    {
        ScriptedUi ui;
        ui.expectReport("记帐_结存单.xml");
        f->BitBtn1->click();
        ASSERT_EQ(ui.reports().size(), 1);
        const auto rows = ui.reports()[0].dataSources.value("RMDBDataSet1");
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].value("name").toString(), "王小明");
        EXPECT_EQ(rows[1].value("m4").toString(), "");
        EXPECT_EQ(rows[1].value("m7").toString(), "07月10日");
        EXPECT_EQ(ui.reports()[0].variables.value("report_time").toString(), "2025年7月1日-2026年6月30日");
    }
    f->rbBC->setChecked(true);
    {
        ScriptedUi ui;
        ui.expectReport("记帐_结存单.xml");
        f->BitBtn1->click();
        ASSERT_EQ(ui.reports().size(), 1);
        const auto rows = ui.reports()[0].dataSources.value("RMDBDataSet1");
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value("pri_account").toString(), "209887461002");
    }
    const QStringList n = randoms(2);
    // Three clicks but two requests: one ledger file (801) and one statement file (802) that
    // serves both account types.
    ASSERT_EQ(centre->requests().size(), 2);
    expectRequest(0, "/DownloadServlet", "opcode=801&date=2026", tail(n[0]));
    expectRequest(1, "/DownloadServlet", "opcode=802&date=2025", tail(n[1]));
    EXPECT_TRUE(downloads().isEmpty()) << downloads().join(", ").toStdString();
}

// The year list, then the unit statement of the latest year saved where the user chose.
TEST_P(LedgerEndToEnd, TheUnitStatementOfTheLatestYear)
{
    ASSERT_TRUE(centre->loadDownloads(sourceDir() + "/fakecentre/downloads"));
    // Has to be scripted before the window opens, because opening it requests the year list. The
    // years arrive as 2023, 2017, 2018; the window puts 2017 first and selects the latest, so
    // index 0 is 2017 and 2023 is current.
    centre->script(QStringLiteral("/qolm_zhilian_2018/JCDYEAR"),
                   zkw::fake::CannedReply(R"({"result":"0","result_msg":"","result_date":{"jcdYear":[)"
                                          R"({"text":"2023","id":"1"},{"text":"2017","id":"2"},{"text":"2018","id":"3"}]}})",
                                          "application/json; charset=utf-8"));
    ScopedClock clock(QDateTime(QDate(2024, 3, 15), QTime(8, 9, 10)));
    auto f = open<TUnitYearJcd>();
    ASSERT_EQ(f->chooseYear->count(), 3);
    EXPECT_EQ(f->chooseYear->itemText(0), "2017");
    EXPECT_EQ(f->chooseYear->currentText(), "2023");
    EXPECT_FALSE(f->Panel2->isVisible());
    const QString target = dir.file("单位结存单.pdf");
    {
        ScriptedUi ui;
        ui.expectFileDialog({target}, FileDialogKind::Save);
        ui.expectMessage("下载成功！", IDOK, MsgIcon::Information);
        f->Button1->click();
    }
    QFile saved(target), served(sourceDir() + "/fakecentre/downloads/UNITJCDDOWNLOAD.pdf");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    ASSERT_TRUE(served.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), served.readAll());
    // A year before 2018 comes as TIFF: the centre's PDF is refused and nothing is saved.
    f->chooseYear->setCurrentIndex(0);
    {
        ScriptedUi ui;
        ui.expectFileDialog({dir.file("old.tiff")}, FileDialogKind::Save);
        ui.expectMessage("下载失败！", IDOK, MsgIcon::Error);
        f->Button1->click();
    }
    EXPECT_FALSE(QFile::exists(dir.file("old.tiff")));
    // Three requests but two random numbers: the year list carries none, and the refused 2017
    // download used up its own.
    const QStringList n = randoms(2);
    ASSERT_EQ(centre->requests().size(), 3);
    expectRequest(0, "/JCDYEAR", "code=887460931205");
    expectRequest(1, "/UNITJCDDOWNLOAD", "acctType=1&year=2023", tail(n[0]));
    expectRequest(2, "/UNITJCDDOWNLOAD", "acctType=1&year=2017", tail(n[1]));
    EXPECT_TRUE(downloads().isEmpty()) << downloads().join(", ").toStdString();
}

// The postings the stand-in centre's files carry: the staff's show in "职工账户明细信息" and the unit's in
// "单位账户明细信息", each with the text of its posting kind.
TEST_P(LedgerEndToEnd, DownloadedPostingsShowWithTheTextsOfTheirKinds)
{
    ASSERT_TRUE(centre->loadDownloads(sourceDir() + "/fakecentre/downloads"));
    LoadCodeListsFrom(dm->aqTemp);
    // Two dates run together: 1 January 2026 and 28 February 2026.
    SysInfo.Params = "2026010120260228";
    ASSERT_TRUE(DownLoad_PriInfo()) << FtpParams.ErrorMsg.toStdString();
    ASSERT_TRUE(DownLoad_PriDetailInfo()) << FtpParams.ErrorMsg.toStdString();
    ASSERT_TRUE(DownLoad_UnitDetailInfo()) << FtpParams.ErrorMsg.toStdString();
    const QStringList staffKinds = column(dm->Conn, "select distinct summary from tb03_pri_detail order by summary");
    ASSERT_EQ(staffKinds, (QStringList{"F01", "F02"}));
    const int postings = column(dm->Conn, "select count(*) from tb03_pri_detail")[0].toInt();
    // Collects the texts of one grid column without duplicates and sorted, so the comparison does
    // not depend on the row order. Inside the lambda, the parameter column hides the helper
    // function of that name.
    const auto shownKinds = [](const zkw::widgets::DataGrid& g, int column) {
        QStringList kinds;
        for (int r = 0; r < g.dataRowCount(); ++r)
            kinds << g.cellText(r, column);
        kinds.removeDuplicates();
        kinds.sort();
        return kinds;
    };
    {
        auto f = open<TfZGZKW>();
        EXPECT_EQ(dm->aqZGMX.recordCount(), postings);
        // The two codes in the table, F01 and F02, appear as these two texts. This grid has them
        // in column 11, the one below in column 4.
        EXPECT_EQ(shownKinds(*f->DBGridEh1, 11), (QStringList{"单位汇缴", "补缴"}));
    }
    {
        auto f = open<TfJYMX>();
        EXPECT_EQ(dm->aqDWMX.recordCount(), column(dm->Conn, "select count(*) from tb09_unit_detail0")[0].toInt());
        // Without this, an empty table and an empty grid would pass the comparison above.
        EXPECT_GT(dm->aqDWMX.recordCount(), 0);
        EXPECT_EQ(shownKinds(*f->DBGridEh1, 4), (QStringList{"单位汇缴", "补缴"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, LedgerEndToEnd, ::testing::Values("1", "0"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // This text becomes part of the test name, so the two runs can be
                             // told apart in the test output by a word in place of 1 or 0.
                             return std::string(QByteArray(info.param) == "1" ? "Signed" : "Browser");
                         });
