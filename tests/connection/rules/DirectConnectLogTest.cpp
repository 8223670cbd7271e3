// The direct-connect business log: the result box's texts and protocol, the list's filter, the document
// buttons, the refresh from the stand-in centre with its failures, the export refusals, the print
// records of a trace number and the salary-change PDF.

#include "DirectConnectLog.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "FakeCentre.h"
#include "ImportFixture.h"
#include "ScriptedUi.h"
#include "TestFiles.h"
#include "TfWeb.h"
#include "TfWeb2.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QTcpServer>

namespace {

using zkw::fake::CannedReply;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;

// Shared by the refresh tests: whatever goes wrong, from a refused connection to a file the import
// rejects, the user reads this one sentence.
const QString kRefreshFailed = QStringLiteral("更新直联业务记录失败，请检查网络或稍后再试！");

// Gives the date in the form the workdate column holds, so a row added with it counts as one of
// today's.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

// ZLResultText cuts the message at "; " (with the blank) and lets the number of pieces choose the
// box. Three, five or six pieces fill the full box with heading, trace number and message; one,
// two or four fall back to the compact sentence. A flag other than "0" is a success whatever the
// message says, even when the flag is empty.
TEST(ZLResult, TextsOfTheResultBox)
{
    const QString success = QStringLiteral("提交成功，请点击“当日直联业务回执单”按钮查看明细。");
    const QString compact = QStringLiteral("提交失败，请点击“当日直联业务回执单”按钮查看明细。");
    const struct {
        const char* label;
        const char* flag;
        QString errorMsg;
        bool success;
        bool compact;
        // The detail is a slice of the fifth piece, not the whole of it: 账户已冻结 gives its second to
        // fourth characters, 户已冻, and 原因：资金不足:请补足 gives only its fifth, 金. For a:b the slice has
        // no length left and the detail is empty, while the other texts stay.
        QString heading, trace, message, detail;
    } cases[] = {
        {"success", "1", "1; T1; x", true, true, success, "", "", ""},
        {"anything but 0 is success", "", "", true, true, success, "", "", ""},
        {"five pieces", "0", "1; 2026031500012; 账户状态不正常; A0T; 原因：资金不足:请补足", false, false,
         "封存业务提交失败", "操作流水号:\"2026031500012\"", "账户状态不正常", "金"},
        {"six pieces, p4 without colons", "0", "1;  T2 ; 不能封存; A0T; 账户已冻结; 其他", false, false, "封存业务提交失败",
         "操作流水号:\"T2\"", "不能封存", "户已冻"},
        {"five pieces, length below 1", "0", "1; T3; 不能封存; A0T; a:b", false, false, "封存业务提交失败",
         "操作流水号:\"T3\"", "不能封存", ""},
        {"three pieces, trailing ;", "0", "1; T4; 资料不全;", false, false, "封存业务提交失败", "操作流水号:\"T4\"",
         "资料不全", ""},
        {"three pieces, empty message", "0", "1; T5; ", false, false, "封存业务提交失败", "操作流水号:\"T5\"", "", ""},
        {"one piece", "0", "网络连接失败", false, true, compact, "", "", ""},
        {"empty", "0", "", false, true, compact, "", "", ""},
        {"two pieces", "0", "1; T6", false, true, compact, "", "", ""},
        {"four pieces", "0", "1; T7; 不能封存; A0T", false, true, compact, "", "", ""},
        {"\";\" without a blank is no separator", "0", "1;T8;不能封存;A0T;x：y", false, true, compact, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The third argument names the business and goes into the heading: 封存 becomes 封存业务提交失败.
        const TZLResultText t = ZLResultText(QString::fromLatin1(c.flag), c.errorMsg, QStringLiteral("封存"));
        EXPECT_EQ(t.success, c.success);
        EXPECT_EQ(t.compact, c.compact);
        EXPECT_EQ(t.heading, c.heading);
        // The trace number is trimmed before it is quoted: the piece " T2 " comes out as "T2".
        EXPECT_EQ(t.traceLine, c.trace);
        EXPECT_EQ(t.message, c.message);
        EXPECT_EQ(t.detail, c.detail);
    }
}

// The flag and business type travel to the box through the globals ZLRetFlag and ZLRetYwlx, and
// the user's answer comes back in ZLRetReceipt. The hooks stand in for the windows and write down
// the order in which they are called.
TEST(ZLResult, ProtocolOpensTheLogOnlyAfterReceipt)
{
    QStringList shown;
    for (const char* pressed : {"1", "0"}) {
        shown.clear();
        DirectConnectWindows().resultBox = [&] {
            shown << QStringLiteral("box ") + ZLRetFlag + u' ' + ZLRetYwlx;
            // Plays the user's choice: "1" asks for the receipt list, "0" just closes the box. It
            // has to be set inside the hook, since the caller reads it after the box returns.
            ZLRetReceipt = QString::fromLatin1(pressed);
        };
        DirectConnectWindows().log = [&] { shown << QStringLiteral("log"); };
        ShowDirectConnectResult(QStringLiteral("0"), QStringLiteral("A0T"));
        EXPECT_EQ(shown, QByteArray(pressed) == "1" ? QStringList({"box 0 A0T", "log"}) : QStringList{"box 0 A0T"});
    }
    // Emptying the hooks keeps the lambdas, which refer to locals of this test, from outliving it.
    // It also sets up the last check: with no window installed the call throws instead of silently
    // showing nothing.
    DirectConnectWindows() = {};
    EXPECT_THROW(ShowDirectConnectResult(QStringLiteral("1"), QStringLiteral("A0T")), std::logic_error);
}

// A document is on offer only when the trimmed result is "1" and the trimmed business type has
// one. " F55 " with " 1 " therefore acts like F55 with 1, while F05 with "0" and A09 with an empty
// result enable nothing.
TEST(ZLResult, DocumentButtonsFollowTheCurrentRow)
{
    const struct {
        const char* ywlx;
        const char* result;
        TZLDocuments enabled;
    } cases[] = {
        {"F05", "1", {.transferNotice = true, .businessList = true}},
        {" F55 ", " 1 ", {.transferNotice = true, .businessList = true}},
        {"A21", "1", {.stopReport = true}},
        {"A23", "1", {.stopReport = true}},
        {"A05", "1", {.businessList = true}},
        {"A0T", "1", {.sealAudit = true}},
        {"A09", "1", {.baseTable = true}},
        {"10304", "1", {.salaryChange = true}},
        {"F05", "0", {}},
        {"A09", "", {}},
        {"A01", "1", {}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ywlx) + "/" + c.result);
        // Whole structures are compared, so a button enabled by mistake fails the case just as a
        // missing one does.
        EXPECT_EQ(ZLDocumentsFor(QString::fromLatin1(c.ywlx), QString::fromLatin1(c.result)), c.enabled);
    }
}

// Gives each test a database with the code lists loaded and the unit's two accounts, one for each
// zhlx. The tests add log rows to ZLOperSerial themselves and then call the log's functions, which
// read that table and leave their results in dm->aqZL or in globals such as ZY and Out.
class ZLLog : public zkwtest::ImportDb {
protected:
    void SetUp() override
    {
        ImportDb::SetUp();
        zkw::db::Query q(&dm->Conn);
        LoadCodeListsFrom(q);
        // The current unit's basic account. The supplementary one inserted below for zhlx 20 is
        // built from it: 209 in front, and the closing 205 dropped, so 887460931205 pairs with
        // 209887460931.
        SysInfo.Account = QStringLiteral("887460931205");
        dm->Conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code) values ('10', '887460931205')"));
        dm->Conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code) values ('20', '209887460931')"));
    }
    void addRow(const QString& operid, const QString& workdate, const QString& ywlx, const QString& account,
                const QString& name, const QString& id, const QString& zhlx, const QString& result,
                const QString& monthPay = QStringLiteral("1296"), const QString& outCode = {},
                const QString& outName = {}, const QString& deadline = {}, const QString& reason = {})
    {
        // Values are bound, not pasted into the statement, so names containing % or _ reach the
        // table unchanged.
        dm->Conn.exec(QStringLiteral("insert into ZLOperSerial (operid, workdate, ywlx, pri_account, name, id_card_num, "
                                     "zhlx, result, month_pay, out_unit_code, out_unit_name, TJDeadline, DXHTJReason) "
                                     "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {operid, workdate, ywlx, account, name, id, zhlx, result, monthPay, outCode, outName, deadline,
                       reason});
    }
    // Each row is there for certain filter cases. T1 carries today's date, so it heads the list
    // and is the one row of today; T2 and T3 have a wildcard character in the name; T2's ID ends
    // in a small x and T3's in a capital one; T3 alone is supplementary and failed.
    void fourRows()
    {
        addRow("T1", today(), "F05", "887461003205", "张晓燕", "110101199007075678", "10", "1");
        addRow("T2", "20260314", "A0T", "887461004205", "赵%强", "11010119751212551x", "10", "1");
        addRow("T3", "20260312", "A21", "209887461002", "李_华", "11010119850203432X", "20", "0");
        addRow("T4", "20260310", "A05", "887461009205", "王芳", "330102199203041122", "10", "1");
    }
    // Reads whatever the last OpenZLLog or OpenZLLogOfToday left open in dm->aqZL, so one of them
    // must run first. The order is the query's own, which lets the tests check the sorting too.
    // Afterwards the query stands at its end.
    QStringList listed()
    {
        QStringList ids;
        zkw::db::Query& q = dm->aqZL;
        for (q.first(); !q.eof(); q.next())
            ids << q.fieldByName(QStringLiteral("operid")).asString();
        return ids;
    }
    // Every row of the log, for "nothing changed".
    QByteArray digest()
    {
        // Four columns are joined per row and the rows taken in rowid order, so added, deleted,
        // reordered or altered rows give another hash.
        return QCryptographicHash::hash(rows(QStringLiteral("select operid || '|' || ywlx || '|' || name || '|' || "
                                                            "result from ZLOperSerial order by rowid"))
                                            .join(u'\n')
                                            .toUtf8(),
                                        QCryptographicHash::Sha256);
    }
};

// Every case runs against the same four rows. Criteria left unset do not restrict the list, and
// those that are set must all hold: zhlx 10 with 成功 and the given days leaves T2 and T4, because
// T1 is dated today and T3 is of zhlx 20.
TEST_F(ZLLog, FilterOfTheList)
{
    fourRows();
    // Builds the optional pair of first and last day. A filter without it has no time limit.
    const auto days = [](const char* from, const char* to) {
        return std::make_optional(std::make_pair(QDate::fromString(QString::fromLatin1(from), QStringLiteral("yyyyMMdd")),
                                                 QDate::fromString(QString::fromLatin1(to), QStringLiteral("yyyyMMdd"))));
    };
    const struct {
        const char* label;
        // A typed % or _ must match itself and not act as an SQL LIKE wildcard; otherwise the name
        // "%" would list all four rows instead of T2. An ID of 15 digits is widened before the
        // search: 110101751212551 gets 19 after its first six digits and the check character X at
        // the end, which matches T2 although its x is stored small.
        TZLFilter filter;
        QStringList operids;
    } cases[] = {
        {"none, newest first", {}, {"T1", "T2", "T3", "T4"}},
        {"全部 result", {.resultText = "全部"}, {"T1", "T2", "T3", "T4"}},
        {"basic fund", {.zhlx = "10"}, {"T1", "T2", "T4"}},
        {"supplementary fund", {.zhlx = "20"}, {"T3"}},
        {"business type", {.ywlx = "A0T"}, {"T2"}},
        {"account anywhere", {.account = "1003"}, {"T1"}},
        {"account, typed % is literal", {.account = "%"}, {}},
        {"name, typed % is literal", {.name = "%"}, {"T2"}},
        {"name, typed _ is literal", {.name = "_"}, {"T3"}},
        {"name anywhere", {.name = "晓"}, {"T1"}},
        {"ID of 15 digits finds 18", {.idNo = "110101751212551"}, {"T2"}},
        {"ID, case ignored", {.idNo = "11010119850203432x"}, {"T3"}},
        {"ID, 18 digits", {.idNo = "110101199007075678"}, {"T1"}},
        {"ID not stored", {.idNo = "110101199007075679"}, {}},
        {"success", {.resultText = "成功"}, {"T1", "T2", "T4"}},
        {"failure", {.resultText = "失败"}, {"T3"}},
        {"time box, both days included", {.time = days("20260312", "20260314")}, {"T2", "T3"}},
        {"time box, one day", {.time = days("20260310", "20260310")}, {"T4"}},
        {"combined", {.zhlx = "10", .resultText = "成功", .time = days("20260101", "20260314")}, {"T2", "T4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The returned count has to agree with the rows that can really be walked through.
        EXPECT_EQ(OpenZLLog(c.filter), c.operids.size());
        EXPECT_EQ(listed(), c.operids);
    }
    // The list of the result box: today's rows of the business.
    EXPECT_EQ(OpenZLLogOfToday(QStringLiteral("F05")), 1);
    // T2 is of this type but has a fixed date, so the type alone does not bring a row into today's
    // list.
    EXPECT_EQ(OpenZLLogOfToday(QStringLiteral("A0T")), 0);
    // Columns the grid shows.
    OpenZLLog({});
    // Opening leaves the query on its first row, here T1 with today's date. The column shows the
    // stored eight digits with dashes.
    EXPECT_EQ(dm->aqZL.fieldByName(QStringLiteral("workdate_cn")).asString(),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

// Both fill functions gather all rows of one trace number into the globals ZY or Out, as lists
// parted by ";", and return the name of the report that prints them. The rows of T9, T8, T7 and T6
// each stand for another way of filling them.
TEST_F(ZLLog, TransferNoticeAndStopReportRecords)
{
    addRow("T9", "20260301", "F55", "887461003205", "张晓燕", "110101199007075678", "10", "1", "1296");
    addRow("T9", "20260302", "F55", "209887461002", "李华", "11010119850203432X", "20", "1", "300");
    addRow("T9", "20260302", "F55", "887461005205", "失败者", "110101199001010011", "10", "0", "1");
    EXPECT_EQ(FillTransferNotice(QStringLiteral("T9"), QStringLiteral(" F55 ")), QStringLiteral("TfRptZC"));
    // Three rows share T9, but the one with result 0 stays off the notice, so two employees are
    // counted.
    EXPECT_EQ(ZY.Num, QStringLiteral("2"));
    EXPECT_EQ(ZY.Names, QStringLiteral("张晓燕;李华"));
    EXPECT_EQ(ZY.Accounts, QStringLiteral("887461003205;209887461002"));
    EXPECT_EQ(ZY.CardIDs, QStringLiteral("110101199007075678;11010119850203432X"));
    // This list ends in ";" here, as do CAccount and CName below, while names, accounts and IDs
    // have the mark only between entries. The report gets these strings as they are, so the
    // difference has to be kept.
    EXPECT_EQ(ZY.Moneys, QStringLiteral("1296;300;"));
    // One unit account per employee, chosen by the row's zhlx: the basic account for 10, the
    // supplementary one for 20.
    EXPECT_EQ(ZY.DWZHs, QStringLiteral("887460931205;") + SuppAccountOf(QStringLiteral("887460931205")));
    EXPECT_EQ(ZY.CAccount, QStringLiteral("604172953205;604172953205;"));
    EXPECT_EQ(ZY.CName, QStringLiteral("岷安市公积金管理中心住房公积金集中封存专户;岷安市公积金管理中心住房公积金集中封存专户;"));
    EXPECT_EQ(ZY.zhytype, 1);
    // The rows bear two different days, and the notice takes the later one.
    EXPECT_EQ(ZY.Date, QStringLiteral("20260302"));

    addRow("T8", "20260303", "F05", "887461003205", "张晓燕", "110101199007075678", "10", "1", "1296", "209887470120",
           "明湖东城建设有限公司");
    EXPECT_EQ(FillTransferNotice(QStringLiteral("T8"), QStringLiteral("F05")), QStringLiteral("TfRptZC"));
    EXPECT_EQ(ZY.Moneys, QStringLiteral("1296"));
    EXPECT_EQ(ZY.CName, QStringLiteral("明湖东城建设有限公司"));
    // The row stores the receiving unit's supplementary account, while the notice shows the basic
    // account that belongs to it.
    EXPECT_EQ(ZY.CAccount, BasicAccountOf(QStringLiteral("209887470120")));
    EXPECT_EQ(ZY.zhytype, 2);
    EXPECT_FALSE(ZY.isDZC);

    addRow("T7", "20260304", "A23", "887461003205", "张晓燕", "110101199007075678", "10", "1", "", "", "", "", "01");
    addRow("T7", "20260304", "A23", "209887461002", "李华", "11010119850203432X", "20", "0", "", "", "", "", "02");
    // Unlike the transfer notice, this report keeps the row with result 0: both employees appear
    // although the second failed.
    EXPECT_EQ(FillStopReport(QStringLiteral("T7"), QStringLiteral("A23")), QStringLiteral("TfRptDXHTJ"));
    EXPECT_EQ(Out.DXH_Names, QStringLiteral("张晓燕;李华"));
    EXPECT_EQ(Out.DXH_ZHLX, QStringLiteral("10;20"));
    // There is one reason for the whole report, not a list: of 01 and 02 the last row's stays.
    EXPECT_EQ(Out.DXHTJReason, QStringLiteral("02"));

    addRow("T6", "20260305", "A21", "887461003205", "张晓燕", "110101199007075678", "10", "1", "", "", "", " 3 ");
    dm->Conn.exec(QStringLiteral("insert into RPT_ZY (operid, pri_account, out_unit_name, out_unit_code) "
                                 "values ('T6', '887461003205', '明湖东城建设有限公司', '887470120205')"));
    // A21 is asked for through the same function but is printed with the transfer report. The
    // receiving unit then comes from RPT_ZY, matched to T6, since the log row itself has none, and
    // the deadline " 3 " is trimmed.
    EXPECT_EQ(FillStopReport(QStringLiteral("T6"), QStringLiteral("A21")), QStringLiteral("TfRptZC"));
    EXPECT_EQ(ZY.Num, QStringLiteral("1"));
    EXPECT_EQ(ZY.ZHLX, QStringLiteral("10"));
    EXPECT_EQ(ZY.CAccount, QStringLiteral("887470120205"));
    EXPECT_EQ(ZY.TJDeadline, QStringLiteral("3"));
    // Marks this use of the transfer report; the F05 notice above left the flag false.
    EXPECT_TRUE(ZY.isDZC);
    EXPECT_EQ(ZY.Date, QStringLiteral("20260305"));
}

// One script runs through the whole test, so the expected dialogs and messages stand in the order
// in which the export brings them up.
TEST_F(ZLLog, ExportRefusals)
{
    zkw::workbook::GridSnapshot grid;
    grid.columns = {{"网上业务流水号"}, {"职工姓名"}};
    const QString xls = file(QStringLiteral("log.xls"));
    zkwtest::ScriptedUi ui;

    // With a count of 0 the message comes before any file dialog, so none is expected here.
    ui.expectMessage(QStringLiteral("没有记录，不能导出"));
    ExportZLLog(grid, 0);

    // The title line takes one row of the sheet, so 65,536 records need 65,537. With one record
    // fewer the sheet would be exactly full.
    for (int i = 0; i < 65536; ++i)
        grid.rows.append({QString::number(i), QStringLiteral("职工")});
    // Titles and 65,536 rows: one more than an .xls sheet holds; refused before anything is written.
    ui.expectFileDialog({xls}, zkw::ui::FileDialogKind::Save);
    // Two messages follow each other: the reason first, then the general notice that saving
    // failed.
    ui.expectMessage(QStringLiteral("数据共65537行，超过.xls文件最多65536行的限制，不能导出，请选择.xlsx格式！"));
    ui.expectMessage(QStringLiteral("保存失败!"));
    ExportZLLog(grid, int(grid.rows.size()));
    EXPECT_FALSE(QFile::exists(xls));

    // An existing file kept when the user does not want it replaced; a cancelled dialog does nothing.
    grid.rows = grid.rows.mid(0, 3);
    QFile earlier(xls);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    ui.expectFileDialog({xls}, zkw::ui::FileDialogKind::Save);
    ui.expectMessage(QStringLiteral("是否覆盖该文件？"), IDCANCEL);
    ExportZLLog(grid, 3);
    EXPECT_EQ(zkwtest::fileBytes(xls), "earlier");
    // An empty list of names is a cancelled dialog. No message is expected after it, neither of
    // success nor of failure.
    ui.expectFileDialog({}, zkw::ui::FileDialogKind::Save);
    ExportZLLog(grid, 3);

    ui.expectFileDialog({xls}, zkw::ui::FileDialogKind::Save);
    ui.expectMessage(QStringLiteral("是否覆盖该文件？"), IDOK);
    ui.expectMessage(QStringLiteral("保存成功!"));
    ExportZLLog(grid, 3);
    // The new content must start like a workbook, which shows that the text "earlier" was replaced
    // and not merely added to.
    EXPECT_TRUE(zkwtest::fileBytes(xls).startsWith("\xD0\xCF\x11\xE0"));
}

// The log with the stand-in centre: the refresh and the salary-change PDF.
class ZLLogOnline : public ZLLog {
protected:
    void SetUp() override
    {
        ZLLog::SetUp();
        // The folder must exist before the first download; downloads() lists it later to show that
        // no file was left behind.
        QDir().mkpath(file(QStringLiteral("download")));
        pki = zkw::fake::makeServerPki(file(QStringLiteral("pki")));
        centre = std::make_unique<zkw::fake::FakeCentre>(pki);
        // The centre has to be running before its addresses are asked for in the next lines.
        ASSERT_TRUE(centre->start());
        SysInfo.BaseURL = centre->baseUrl(zkw::fake::Host::Data) + QStringLiteral("/qolm_zhilian_2018");
        SysInfo.UploadURL = centre->baseUrl(zkw::fake::Host::Business) + QStringLiteral("/qolm_zhilian_2018");
        WebConnInfo.sConnType = QStringLiteral("0");
        // Both flags say that the connection has been tested already. With isLJ false a request to
        // LoginJsonServlet would come first, as the salary PDF test shows, and the request counts
        // would no longer fit.
        SysInfo.isLJ = true;
        SysInfo.isConn = true;
        options.caFile = pki.caFile;
        options.connectTimeoutSec = 5;
        // Kept short, so that the reply that never comes costs the test about two seconds.
        options.lowSpeedTimeSec = 2;
        TfWeb::client().setOptions(options);
        web = std::make_unique<TfWeb2>(options);
        // fWeb2 is a plain global pointer; web keeps the ownership.
        fWeb2 = web.get();
    }
    void TearDown() override
    {
        // Cleared first, because the object goes away with the fixture and the global would
        // otherwise point to freed memory.
        fWeb2 = nullptr;
        centre->stop();
        ZLLog::TearDown();
    }
    // The files still in the download folder. Most tests expect none, since a finished or failed
    // transfer has to remove its file.
    QStringList downloads() const { return QDir(file(QStringLiteral("download"))).entryList(QDir::Files); }
    static QString servlet() { return QStringLiteral("/qolm_zhilian_2018/DownloadServlet"); }
    // One log record of the centre, laid out as its file gives it.
    static QString logRecord(const QString& operid, const QString& bizCode, const QString& name)
    {
        // Eighteen widths meet eighteen values, in the same order. A value added without its width
        // would shift all the fields after it.
        return zkwtest::laid({20, 20, 10, 20, 255, 20, 10, 20, 10, 20, 20, 300, 10, 300, 10, 10, 2, 20},
                             {operid, "20260315", bizCode, "887461003205", name, "110101199007075678", "1", "5400.00",
                              "12", "1296.00", "", "", "0000", "", "", "", "01", ""});
    }

    // Members are destroyed in reverse order, so the client and the centre go before the
    // certificates they were set up with.
    zkw::fake::ServerPki pki;
    std::unique_ptr<zkw::fake::FakeCentre> centre;
    std::unique_ptr<TfWeb2> web;
    zkw::net::ClientOptions options;
};

TEST_F(ZLLogOnline, RefreshAsksFromTheNewestTraceNumber)
{
    // An empty log asks for everything.
    centre->loadDownloads(zkwtest::sourceDir() + QStringLiteral("/fakecentre/downloads"));
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("更新成功！"));
    EXPECT_TRUE(RefreshZLLog());
    ASSERT_EQ(centre->requests().size(), 1);
    // The query carries an empty date, since no trace number is stored yet.
    EXPECT_TRUE(centre->requests()[0].query.startsWith("opcode=758&date=&")) << centre->requests()[0].query.data();
    // The import really wrote the three records. The last of them, being the newest, is the
    // starting point of the second refresh below.
    EXPECT_EQ(rows(QStringLiteral("select operid from ZLOperSerial order by operid")),
              QStringList({"2026011000011", "2026020100012", "2026030100013"}));
    EXPECT_EQ(SysInfo.LoadOp, QStringLiteral("ZLLogs"));
    EXPECT_TRUE(downloads().isEmpty());

    // Then from the newest one; "empty" (nothing new) is a failure that changes nothing.
    centre->clearRequests();
    // Replaces the reply for opcode 758 alone. The word is compressed like a real log file, so it
    // is recognised only after unpacking.
    centre->setDownload(QStringLiteral("758"), CannedReply(zkwtest::bzip2("empty\r\n")));
    const QByteArray before = digest();
    ui.expectMessage(kRefreshFailed);
    EXPECT_FALSE(RefreshZLLog());
    ASSERT_EQ(centre->requests().size(), 1);
    // The parameter called date now carries the highest stored trace number, not a day.
    EXPECT_TRUE(centre->requests()[0].query.startsWith("opcode=758&date=2026030100013&"));
    EXPECT_EQ(digest(), before);
    EXPECT_TRUE(downloads().isEmpty());
}

// Every way the refresh can fail: its one message, the log as it was, no file left, one request at most.
TEST_F(ZLLogOnline, RefreshFailuresLeaveTheLogAsItWas)
{
    fourRows();
    const QByteArray before = digest();
    CannedReply hang;
    hang.hang = true;
    // The content itself is complete, end line included, so only the cut after 20 bytes can make
    // this case fail.
    CannedReply truncated(zkwtest::bzip2(logRecord("N1", "12801", "新人").toUtf8() + "\r\nEOF\r\n"));
    truncated.truncateAt = 20;
    // Listening for a moment yields a free port number. Once the probe is closed nothing answers
    // there, and a connection to it is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("https://localhost:%1/qolm_zhilian_2018").arg(probe.serverPort());
    probe.close();
    // A copy with another authority's certificate: the centre's own certificate no longer verifies
    // and the handshake breaks off.
    zkw::net::ClientOptions otherCa = options;
    otherCa.caFile = zkw::fake::makeServerPki(file(QStringLiteral("other-pki"))).caFile;
    // Any transfer slower than 1,048,576 bytes a second now counts as stalled, which together with
    // the two seconds from SetUp ends the hanging request. The copy for the TLS case was taken
    // before and keeps its old limit.
    options.lowSpeedLimitBytes = 1 << 20;

    enum class Fault { Reply, Refused, Tls };
    const struct {
        const char* label;
        Fault fault;
        CannedReply reply;
        // Counts what reached the centre as an HTTP request: 0 where the connection or the
        // handshake already fails, otherwise 1, which also proves that the refresh does not try
        // again.
        int requests;
    } cases[] = {
        {"refused connection", Fault::Refused, {}, 0},
        {"time-out", Fault::Reply, hang, 1},
        {"TLS mismatch", Fault::Tls, {}, 0},
        {"HTTP 500", Fault::Reply, CannedReply("x", "text/plain", 500), 1},
        {"HTML error page", Fault::Reply, CannedReply("<html><body>503</body></html>", "text/html"), 1},
        {"truncated reply", Fault::Reply, truncated, 1},
        {"busy", Fault::Reply, CannedReply("busy"), 1},
        // A file the import refuses (no end line): rolled back whole.
        {"import fails", Fault::Reply, CannedReply(zkwtest::bzip2(logRecord("N2", "12801", "新人").toUtf8() + "\r\n")), 1},
    };
    const QString baseUrl = SysInfo.BaseURL;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        centre->clearRequests();
        // Address and client options are set in each round, so the fault of one case does not
        // carry over into the next.
        SysInfo.BaseURL = c.fault == Fault::Refused ? closed : baseUrl;
        TfWeb::client().setOptions(c.fault == Fault::Tls ? otherCa : options);
        // The other two faults never get as far as the servlet, so a reply scripted for them would
        // not be used up.
        if (c.fault == Fault::Reply)
            centre->script(servlet(), c.reply);
        zkwtest::ScriptedUi ui;
        ui.expectMessage(kRefreshFailed);
        EXPECT_FALSE(RefreshZLLog());
        EXPECT_EQ(centre->requests().size(), c.requests);
        // The comparison is with the state before the loop, so a row slipping in during an earlier
        // case would show as well.
        EXPECT_EQ(digest(), before);
        EXPECT_TRUE(downloads().isEmpty()) << downloads().join(u' ').toStdString();
    }
}

// The steps are file dialog, connection guard, question about replacing, download, copy. Each
// section stops the chain one step later and checks that nothing after that point was sent or
// written.
TEST_F(ZLLogOnline, SalaryChangePdfInItsOrderOfSteps)
{
    const QString target = file(QStringLiteral("个别员工工资变更.pdf"));
    const QByteArray pdf = "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n";
    zkwtest::ScriptedUi ui;

    // Cancelled dialog: nothing asked, nothing sent.
    ui.expectFileDialog({}, zkw::ui::FileDialogKind::Save);
    SaveSalaryChangePdf(QStringLiteral("T1"));
    EXPECT_TRUE(centre->requests().isEmpty());

    // The guard comes after the dialog: a failed network test sends no download.
    SysInfo.isLJ = false;
    // With isLJ false the guard tests the connection first. This reply makes that test fail, so
    // the login request stays the only one.
    centre->script(QStringLiteral("/qolm_zhilian_2018/LoginJsonServlet"), CannedReply("busy"));
    ui.expectFileDialog({target}, zkw::ui::FileDialogKind::Save);
    ui.expectMessage({});
    ui.expectMessage({});
    SaveSalaryChangePdf(QStringLiteral("T1"));
    ASSERT_EQ(centre->requests().size(), 1);
    EXPECT_EQ(centre->requests()[0].path, QStringLiteral("/qolm_zhilian_2018/LoginJsonServlet"));
    centre->clearRequests();
    // Both flags are put back, as the failed test may have changed them and the sections below
    // need an open guard.
    SysInfo.isLJ = true;
    SysInfo.isConn = true;

    // An existing file the user keeps: nothing sent.
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    ui.expectFileDialog({target}, zkw::ui::FileDialogKind::Save);
    ui.expectMessage(QStringLiteral("是否覆盖该文件？"), IDCANCEL);
    SaveSalaryChangePdf(QStringLiteral("T1"));
    EXPECT_TRUE(centre->requests().isEmpty());
    EXPECT_EQ(zkwtest::fileBytes(target), "earlier");

    // Replaced: the download of the trace number copied there, the downloaded file gone.
    FtpParams.ErrorMsg = QStringLiteral("旧");
    centre->script(servlet(), CannedReply(pdf, "application/pdf"));
    ui.expectFileDialog({target}, zkw::ui::FileDialogKind::Save);
    ui.expectMessage(QStringLiteral("是否覆盖该文件？"), IDOK);
    ui.expectMessage(QStringLiteral("下载成功！"));
    SaveSalaryChangePdf(QStringLiteral(" 2026031500021 "));
    ASSERT_EQ(centre->requests().size(), 1);
    // The blanks around the trace number are gone before it is placed in the query.
    EXPECT_TRUE(centre->requests()[0].query.startsWith("opcode=761&date=2026031500021&"));
    EXPECT_EQ(SysInfo.Params, QStringLiteral("2026031500021"));
    EXPECT_EQ(zkwtest::fileBytes(target), pdf);
    EXPECT_TRUE(downloads().isEmpty());

    // Anything but a PDF is a failed download; so is a trace number that is no plain one.
    const QString fresh = file(QStringLiteral("new.pdf"));
    // The content decides as well as the status: the first two replies arrive without an HTTP
    // error and still are no PDF. None of the three may leave a target file or a downloaded one.
    for (const CannedReply& reply :
         {CannedReply("empty"), CannedReply("<html>error</html>", "text/html"), CannedReply("x", "text/plain", 500)}) {
        centre->clearRequests();
        centre->script(servlet(), reply);
        ui.expectFileDialog({fresh}, zkw::ui::FileDialogKind::Save);
        ui.expectMessage(QStringLiteral("下载失败！"));
        SaveSalaryChangePdf(QStringLiteral("T1"));
        EXPECT_EQ(centre->requests().size(), 1);
        EXPECT_FALSE(QFile::exists(fresh));
        EXPECT_TRUE(downloads().isEmpty());
    }
    centre->clearRequests();
    ui.expectFileDialog({fresh}, zkw::ui::FileDialogKind::Save);
    ui.expectMessage(QStringLiteral("下载失败！"));
    // Placed in the query as it stands, this text would add a second opcode. The number is
    // therefore checked before sending, and no request goes out.
    SaveSalaryChangePdf(QStringLiteral("T1&opcode=1"));
    EXPECT_TRUE(centre->requests().isEmpty());
}

// The hook takes the place of the real download: it notes its arguments, writes a small file and
// reports its path through FtpParams.LocalFile, from where the caller copies it to the chosen
// target.
TEST_F(ZLLogOnline, BusinessFormPdfsThroughTheirHook)
{
    QStringList asked;
    const QString downloaded = file(QStringLiteral("download/T1.pdf"));
    // Kept so that the last line can restore the hooks for whatever runs after this test.
    const TZLGLHooks saved = ZLGLHooks();
    ZLGLHooks().downloadBzdsPdf = [&](const QString& type, const QString& operid, const QString& zhlx) {
        asked << type + u'|' + operid + u'|' + zhlx;
        QFile f(downloaded);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        FtpParams.LocalFile = downloaded;
        // For BAD the file and its path are there all the same, so the returned false alone has to
        // stop the caller.
        return operid != QLatin1String("BAD");
    };
    const QString target = file(QStringLiteral("清单.pdf"));
    zkwtest::ScriptedUi ui;
    ui.expectFileDialog({target}, zkw::ui::FileDialogKind::Save);
    // The list's form follows from the business type, bzds10 for A05 and bzds9 for F55. Trace
    // number and zhlx reach the hook trimmed.
    SaveBusinessFormPdf(BusinessListFormType(QStringLiteral("A05")), QStringLiteral(" T1 "), QStringLiteral(" 10 "));
    EXPECT_EQ(zkwtest::fileBytes(target), "%PDF-1.4\n");
    // No dialog is scripted for this call: the download runs first, and the user is asked for a
    // file name only if it succeeds.
    SaveBusinessFormPdf(BusinessListFormType(QStringLiteral("F55")), QStringLiteral("BAD"), QStringLiteral("20"));
    EXPECT_EQ(asked, QStringList({"bzds10|T1|10", "bzds9|BAD|20"}));
    ZLGLHooks() = {};

    // Without the routines: the base-adjustment table says it is not there yet, the PDF nothing.
    ui.expectMessage(QStringLiteral("该功能尚未开放。"));
    SaveBaseAdjustmentTable(QStringLiteral("T1"), QStringLiteral("10"));
    // No message is queued for this call, which has to return quietly when the hook is empty.
    SaveBusinessFormPdf(QStringLiteral("bzds8"), QStringLiteral("T1"), QStringLiteral("10"));
    ZLGLHooks() = saved;
}

} // namespace
