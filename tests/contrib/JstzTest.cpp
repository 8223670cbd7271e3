// The annual base adjustment: the work table's initialisation from the stand-in centre, the batch rules,
// the statistics, the upload file byte for byte, the result time, and the road from the work list's check
// through "确认上传" to the kept trace number on both transports.

#include "Bunzip2.h"
#include "DirectConnectEndToEnd.h"
#include "ImportFixture.h"
#include "TestFiles.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DatasetRules.h"
#include "Jstz.h"
#include "JstzDialogs.h"
#include "JstzForms.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "YJCECal.h"
#include "Amounts.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableView>

using namespace zkwtest;
using zkw::fake::CannedReply;

namespace {

// Expected lines are put together as text and encoded once at the end, so the upload tests compare
// the very bytes of the file. A common Chinese character takes two bytes in GB18030, so padding
// counted in characters gives lines of differing byte length: an 8-character unit name padded to
// 120 characters becomes 128 bytes.
QByteArray gb(const QString& text) { return QStringEncoder("GB18030").encode(text); }

// The unit paid June of fund year 2024 on both funds; deposit parameters with a minimum salary of 2590.
void seedJstzUnit(zkw::db::Connection& conn)
{
    // These are program-wide globals, not database values, so they have to be set before a window
    // or an upload reads them. Fund year 2024 is what makes June 2024 the expected last paid
    // month, and strAppLastYear is the year that the salary download asks for.
    SysInfo.strAppYear = QStringLiteral("2024");
    SysInfo.strAppLastYear = QStringLiteral("2023");
    SysInfo.Account = QStringLiteral("887460931205");
    SysInfo.CompanyName = QStringLiteral("明湖示例有限公司");
    // The single parameter row holds the limits and ratios that the expected deposits rest on. At
    // 7 percent a salary of 10000 gives 700 for each side, 1400 together. The five ratios of the
    // sixth field, with the prompt "请选择", make the six entries that CheckStops counts.
    JCJSRows = {{"202001", "203012", "36549", "2590", "2590", "12|10|8|7|5", "5|3|1", "1", "2024", ""}};
    conn.exec(QStringLiteral("delete from tb07_unit"));
    // Both funds get 202406 as last paid month. CheckStops changes the basic fund's month to
    // 202306 to bring about the refusal.
    conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag) values "
                             "('10', '887460931205', '202406', '12', '0'), ('20', '209887460931', '202406', '5', '0')"));
    LoadCodeListsFrom(DM->aqTemp);
    conn.exec(QStringLiteral("insert into tb06_unit_basic (unit_code, unit_name, Address) values "
                             "('887460931205', '明湖示例有限公司', '长江路88号')"));
}

// A work-table row.
void addRow(zkw::db::Connection& conn, const QString& zhlx, const QString& account, const QString& name,
            const QVariant& gz, const QVariant& jcjs, const QVariant& jcbl = 12, const QVariant& jcbl2 = {},
            const QString& hjState = QStringLiteral("010"), const QString& id = kId1)
{
    // month_pay is 100 for each row, so its sums are easy to predict: four rows give 400.00 in the
    // footer. A default-constructed QVariant is bound as NULL, which is how the tests write "not
    // filled in" for salary, deposit or ratio. A row not of fund 10 gets the fixed basic account
    // 123456789012 in pri_account1.
    conn.exec(QStringLiteral("insert into tb02_private_tmp (zhlx, pri_account, pri_account1, name, id_card_num, hj_state, "
                             "month_pay, gz, jcjs, jcbl, jcbl2, jcjs2) values (?, ?, ?, ?, ?, ?, 100, ?, ?, ?, ?, 0)"),
              {zhlx, account, zhlx == QLatin1String("10") ? account : QStringLiteral("123456789012"), name, id, hjState, gz,
               jcjs, jcbl, jcbl2});
}

// Fixture of the tests that call the rules directly or open a window without choosing a transport.
// Each test starts with an empty work state for the seeded unit and adds its own rows through
// addRow, since seedJstzUnit writes none to the work table.
class JstzTest : public OperationsTest {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        seedJstzUnit(dm->Conn);
        // The upload takes the unit account from this table, not from SysInfo.Account: with the
        // row deleted, UploadFileEdges gets a blank account in the header and in the file name.
        dm->Conn.exec(QStringLiteral("insert into tb06_unit_basic_tmp (unit_code) values ('887460931205')"));
        // JSTZ outlives a single test. Without the reset, the fund or ratio chosen by the previous
        // test would steer the next one.
        JSTZ = {};
        // ResultTime replaces the clock and does not put it back, so each test sets the real one
        // here before it starts.
        JstzClock() = [] { return QTime::currentTime(); };
    }
    void TearDown() override
    {
        // The parameter rows are global too. They are emptied before the base fixture closes down,
        // so that later suites do not calculate with the limits seeded here.
        JCJSRows.clear();
        OperationsTest::TearDown();
    }
    // A refused upload gives an empty optional. The text "(refused)" takes its place, so a
    // comparison fails with a readable difference and the reason can still be fetched through
    // error.
    QByteArray bytes(const JstzUploadInput& in, QString* error = nullptr)
    {
        return JstzUploadBytes(in, error).value_or(QByteArray("(refused)"));
    }
    // Returns one column, so the queries join several fields with ||. In SQL one NULL makes the
    // whole joined text NULL, hence the ifnull(..., '-') around fields that may be empty.
    QStringList rows(const char* sql) { return column(dm->Conn, QString::fromUtf8(sql)); }
};

const QString kName120 = QString(120 - 2, u' ');

// Builds the expected first line: account padded to 12, fund digit, five-digit count, total in 14
// characters, the ratio twice, and the unit name padded to 120 characters. The caller passes count
// and total ready formatted, so the test does not repeat the arithmetic it checks.
QString header(const char* fund, const char* count, const char* total, const char* ratio, const QString& unit = QStringLiteral("887460931205"))
{
    return unit.leftJustified(12, u' ') + QLatin1String(fund) + QLatin1String(count) + QLatin1String(total) +
           QLatin1String(ratio) + QLatin1String(ratio) + QStringLiteral("明湖示例有限公司").leftJustified(120, u' ') +
           QStringLiteral("\r\n");
}

// Builds one expected person line. The deposit has one decimal in 8 characters and the salary two
// decimals in 9, while the ratio is written twice without padding, so "12" or "2.5" moves the
// fields after it. leftJustified pads but does not cut, which leaves a name longer than 120
// characters whole.
QString record(const QString& account, const char* fund, const char* deposit, const QString& ratio, const char* salary,
               const QString& name, const QString& unit = QStringLiteral("887460931205"))
{
    return unit.leftJustified(12, u' ') + account + QLatin1String(fund) + QLatin1String(deposit) + ratio + ratio +
           QLatin1String(salary) + kId1 + name.leftJustified(120, u' ') + QStringLiteral("\r\n");
}

} // namespace

// The header's count and total, the fixed-width amounts, a long name written whole.
TEST_F(JstzTest, UploadFileOfTheBasicFund)
{
    // The accounts run from 123456789000 to 123456789036. 37 deposits of 1400 make the header's
    // total of 51800.00.
    for (int i = 0; i < 37; ++i)
        addRow(dm->Conn, "10", QStringLiteral("1234567890%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("张三"), 10000,
               1400);
    // If this row were sent, the count would be 38 and the total 61799.00, so the header check
    // would fail as well as the search for the name.
    addRow(dm->Conn, "10", "123456789099", "停缴", 10000, 9999, 12, {}, "020"); // not sent
    // The ratio comes as the text of a selection and is trimmed: " 7 " is written as "7". The rows
    // themselves carry 12, so the person lines show that the basic fund uses the chosen ratio and
    // not the row's.
    const QByteArray got = bytes({true, QStringLiteral(" 7 "), false});
    const QString text = QStringDecoder("GB18030").decode(got);
    EXPECT_TRUE(text.startsWith(header("1", "00037", "00000051800.00", "7")));
    // One header and 37 person lines, each closed by CRLF, the last one included.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 38);
    EXPECT_TRUE(text.contains(record("123456789001", "1", "001400.0", "7", "010000.00", QStringLiteral("张三"))));
    EXPECT_FALSE(text.contains(QStringLiteral("停缴")));
}

// Covers the ends of the field widths. The header's total keeps the two decimals of 720.55 while
// the person's deposit is rounded to one, 720.6. A salary of 999999.99 fills its nine characters
// completely, a deposit of 0 is still sent, and the 121-character name passes the padding width
// without being cut.
TEST_F(JstzTest, UploadFileFields)
{
    const QString longName = QString(121, QChar(u'名'));
    addRow(dm->Conn, "10", "123456789012", QStringLiteral("张三"), 999999.99, 0);
    addRow(dm->Conn, "10", "123456789024", longName, 3000.5, 720.55);
    const QString expected = header("1", "00002", "00000000720.55", "12") +
                             record("123456789012", "1", "000000.0", "12", "999999.99", QStringLiteral("张三")) +
                             record("123456789024", "1", "000720.6", "12", "003000.50", longName);
    EXPECT_EQ(bytes({true, QStringLiteral("12"), false}), gb(expected));
}

// Supplementary: the person's fine-tune ratio when at least 1, else the row's ratio; "5" for a fine-tune unit.
TEST_F(JstzTest, UploadFileOfTheSupplementaryFund)
{
    // The three rows take the three branches of the ratio: fine-tune 3 is used, a missing
    // fine-tune value falls back to the row's 5, and a fine-tune 0 falls back to 2.5.
    addRow(dm->Conn, "20", "209123456781", QStringLiteral("甲"), 8000, 480, 3, 3);
    addRow(dm->Conn, "20", "209123456782", QStringLiteral("乙"), 8000, 400, 5, {});
    addRow(dm->Conn, "20", "209123456783", QStringLiteral("丙"), 8000, 400, 2.5, 0);
    // The twin's number is "209" followed by the first nine digits of the basic account plus one:
    // 887460931 becomes 887460932. It is worked out from the basic account, since the work table
    // of the unit holds no supplementary number.
    const QString unit = QStringLiteral("209887460932"); // the unit's supplementary twin
    const QString body = record("209123456781", "2", "000480.0", "3", "008000.00", QStringLiteral("甲"), unit) +
                         record("209123456782", "2", "000400.0", "5", "008000.00", QStringLiteral("乙"), unit) +
                         record("209123456783", "2", "000400.0", "2.5", "008000.00", QStringLiteral("丙"), unit);
    // 480, 400 and 400 add up to 1280.00. The chosen ratio 3 appears in the header, while the
    // person lines keep their own ratios 3, 5 and 2.5.
    EXPECT_EQ(bytes({false, QStringLiteral("3"), false}), gb(header("2", "00003", "00000001280.00", "3", unit) + body));
    // With the third member set, the header says 5 whatever the selection shows, here even the
    // prompt "请选择". The person lines are the same as before.
    EXPECT_EQ(bytes({false, QStringLiteral("请选择"), true}), gb(header("2", "00003", "00000001280.00", "5", unit) + body));
}

TEST_F(JstzTest, UploadFileEdges)
{
    // No unit row: an empty unit account in every line and in the file's name.
    dm->Conn.exec(QStringLiteral("delete from tb06_unit_basic_tmp"));
    // An empty work table still gives a complete header, with zeros in count and total and 12
    // blanks for the account.
    EXPECT_EQ(bytes({true, QStringLiteral("12"), false}), gb(header("1", "00000", "00000000000.00", "12", QString())));
    // The name is made of unit account, underscore and date. With no account it begins with the
    // underscore.
    EXPECT_TRUE(JstzUploadPath(true, QDate(2024, 7, 1)).endsWith(QStringLiteral("upload/_20240701")));
    // A line break inside a name would shift the centre's lines: refused, naming the account.
    dm->Conn.exec(QStringLiteral("insert into tb06_unit_basic_tmp (unit_code) values ('887460931205')"));
    // A lone carriage return is enough for the refusal; it need not be a full CRLF pair.
    addRow(dm->Conn, "10", "123456789012", QStringLiteral("张\r三"), 5000, 600);
    QString error;
    EXPECT_FALSE(JstzUploadBytes({true, QStringLiteral("12"), false}, &error));
    EXPECT_EQ(error, QStringLiteral("职工账号123456789012的数据含有换行符，不能写入上传文件！"));
    // The same refusal seen from the upload itself: the reason is shown to the user, and it comes
    // before both the writing of the file and the first request, so neither a file nor a request
    // may be left behind.
    ScriptedUi ui;
    ui.expectMessage(error);
    EXPECT_FALSE(JstzUpLoadData({true, QStringLiteral("12"), false}));
    EXPECT_TRUE(centre->requests().isEmpty());
    EXPECT_FALSE(QFile::exists(JstzUploadPath(true, QDate::currentDate())));
}

// The pairs lie on both sides of the limits. 11:29 still belongs to the 12:30 result, and one
// minute later it is 14:30. 16:29 gives 17:30, and 17:00 gives 9:30, as does 8:00. With the wt
// flag the same 11:29 gives "隔天" and no hour.
TEST_F(JstzTest, ResultTime)
{
    const struct {
        QTime now;
        bool wt;
        const char* text;
    } cases[] = {
        {QTime(11, 29), false, "在12:30后"}, {QTime(11, 30), false, "在14:30后"}, {QTime(17, 0), false, "在9:30后"},
        {QTime(8, 0), false, "在9:30后"},    {QTime(16, 29), false, "在17:30后"}, {QTime(11, 29), true, "隔天"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PredictJstzResultTime(c.wt, c.now), QString::fromUtf8(c.text)) << c.now.toString().toStdString();
    // The dialog takes no time as a parameter, it asks JstzClock. At 13:00 it must name 14:30, the
    // same slot as 11:30 in the table above.
    JstzClock() = [] { return QTime(13, 0); };
    TfUploadQry qry;
    EXPECT_EQ(qry.predictResultTime(false), QStringLiteral("在14:30后"));
}

// The work table from the centre's staff file: normal accounts only, with ID, staff number and department.
TEST_F(JstzTest, InitialisationFromTheStaffFile)
{
    // The three tables form a chain: the account leads to staff number E01, that to department
    // 001, and that to its name. The second account has no entry here, but is left out anyway for
    // its state 021.
    dm->Conn.exec(QStringLiteral("insert into employee (empid, pri_account) values ('E01', '887461001205')"));
    dm->Conn.exec(QStringLiteral("insert into deptemp (deptid, empid) values ('001', 'E01')"));
    dm->Conn.exec(QStringLiteral("insert into department (masterid, deptid, deptname) values ('000', '001', '财务部')"));
    // A basic ratio stored by earlier work. The initialisation has to delete it, otherwise a ratio
    // would be in force before the user has chosen one.
    SaveSysParam(QStringLiteral("JBZKW"), QStringLiteral("基本公积金比例"), QString());
    // The file has three parts divided by "--": persons with their ID numbers, accounts with
    // amount and state, and the date of the data. ID and month's pay of one work row therefore
    // come from two different parts, joined by the account.
    const QStringList lines = {personRecord("887461001205", "110101198001011234", QStringLiteral("王小明")),
                               personRecord("887461002205", "11010119850203432X", QStringLiteral("李华")),
                               "--",
                               accountRecord("887461001205", QStringLiteral("王小明")),
                               accountRecord("887461002205", QStringLiteral("李华"), "900.00", "021"),
                               "--",
                               QStringLiteral("DATATIME20240610")};
    centre->setDownload(QStringLiteral("701"), CannedReply(zkwtest::bzip2((lines.join("\r\n") + "\r\n").toUtf8())));
    // A row from before the initialisation. The result below has a single row, which shows that
    // the table is emptied and not added to.
    addRow(dm->Conn, "10", "old", QStringLiteral("旧"), 1, 1);
    ASSERT_TRUE(Ini_JSTZ_List());
    // A fresh row starts with salary 0 and the ratio NULL, printed as "-": both are for the user
    // to fill in.
    EXPECT_EQ(rows("select zhlx || ' ' || pri_account || ' ' || name || ' ' || id_card_num || ' ' || empid || ' ' || "
                   "deptid || ' ' || deptname || ' ' || month_pay || ' ' || gz || ' ' || ifnull(jcbl, '-') from tb02_private_tmp"),
              QStringList{"10 887461001205 王小明 110101198001011234 E01 001 财务部 1560 0 -"});
    // The fund year is noted as the mark that the table has been filled for 2024. Tests which
    // write their rows by hand save the same mark themselves.
    EXPECT_EQ(SysParamValue(QStringLiteral("update_tb02_tmp")), "2024");
    EXPECT_EQ(rows("select count(*) from SysParam where ParamID = 'JBZKW'"), QStringList{"0"});
    EXPECT_EQ(rows("select unit_code || ' ' || ifnull(Address, '-') from tb06_unit_basic_tmp"),
              QStringList{"887460931205 -"});
    // The downloaded file is removed once it has been read.
    EXPECT_TRUE(downloads().isEmpty());

    // A failed download changes nothing.
    dm->Conn.exec(QStringLiteral("update tb02_private_tmp set gz = 5000"));
    // The salary of 5000 just written stands for a user's entry. Emptying or refilling the table
    // before the download is known to be good would lose it, and the digest over the tables would
    // differ.
    centre->setDownload(QStringLiteral("701"), CannedReply(QByteArray("error"), "text/plain", 500));
    const QByteArray before = tablesDigest();
    EXPECT_FALSE(Ini_JSTZ_List());
    EXPECT_EQ(tablesDigest(), before);
}

// A batch counts rejected rows without correcting them; the statistics see the abnormal rows.
TEST_F(JstzTest, BatchRecalculationAndStatistics)
{
    // The three normal rows lie within, below and above the salary limits; the fourth is in state
    // 021 and must stay out of the batch.
    addRow(dm->Conn, "10", "123456789012", QStringLiteral("张三"), 10000, {}, {});
    addRow(dm->Conn, "10", "123456789024", QStringLiteral("李四"), 1, {}, {});
    addRow(dm->Conn, "10", "123456789036", QStringLiteral("王五"), 1000000, {}, {});
    addRow(dm->Conn, "10", "123456789048", QStringLiteral("赵六"), 3000, 500, 12, {}, "021");
    SelectJstzFund(QStringLiteral("10"));
    OpenJstzFund(QStringLiteral("10"));
    ASSERT_TRUE(RecalcJstzRows(7));
    EXPECT_EQ(JstzErrorCount, 2);
    // The salaries 1 and 1000000 stay as typed, but the deposit is worked out from the nearest
    // limit. 7 percent of 2590 is 181.3, taken as 181 for each side, so 362; 7 percent of 36549
    // gives 2558 for each side, so 5116. The abnormal row keeps its ratio 12 and deposit 500.
    EXPECT_EQ(rows("select pri_account || ' ' || gz || ' ' || jcbl || ' ' || jcjs from tb02_private_tmp order by rowid"),
              QStringList({"123456789012 10000 7 1400", "123456789024 1 7 362", "123456789036 1000000 7 5116",
                           "123456789048 3000 12 500"}));
    // Wrong rows are marked while this global is set, so it is switched on before the two row
    // checks and off again at the end of the test. Rows are counted from 0 here: row 0 has 10000,
    // row 1 the rejected salary 1.
    JstzMarkErrors = true;
    EXPECT_FALSE(JstzRowIsWrong(DM->aqJSTZ, 0, true, false));
    EXPECT_TRUE(JstzRowIsWrong(DM->aqJSTZ, 1, true, false));
    const JstzStatistics s = JstzStatisticsOf(QStringLiteral("10"));
    EXPECT_EQ(s.abnormal.count, 1);
    // The statistics count in fen, so the deposit of 500 yuan reads 50000. Whole numbers keep the
    // sums free of binary fractions.
    EXPECT_EQ(s.abnormal.jcjs, 50000);
    EXPECT_EQ(s.all.count, 4);
    EXPECT_EQ(s.all.gz, (10000 + 1 + 1000000 + 3000) * 100);
    // "请选择": every ratio 0, every row rejected and every deposit 0.
    ASSERT_TRUE(RecalcJstzRows(0));
    // At ratio 0 the salary of 10000 counts as wrong too, which makes three. The abnormal row is
    // not counted here either.
    EXPECT_EQ(JstzErrorCount, 3);
    EXPECT_EQ(rows("select jcjs from tb02_private_tmp where hj_state = '010'"), QStringList({"0", "0", "0"}));
    JstzMarkErrors = false;
}

// On the supplementary list each row takes the salary of its basic twin's first normal row; a batch at
// an unchanged ratio writes no row again, a new ratio writes every row.
TEST_F(JstzTest, SupplementaryBatchTakesBasicSalariesAndRewritesOnlyChanges)
{
    // A basic account and its supplementary twin differ by the rule of the unit number:
    // 123456780205 belongs to 209123456781, because 123456780 plus one is 123456781.
    addRow(dm->Conn, "10", "123456780205", QStringLiteral("甲"), 9000, {});
    addRow(dm->Conn, "10", "123456781205", QStringLiteral("乙"), 7000, {});
    addRow(dm->Conn, "10", "123456781205", QStringLiteral("乙"), 6000, {}); // a second normal row: not taken
    addRow(dm->Conn, "10", "123456782205", QStringLiteral("丙"), 5000, {}, 12, {}, "021");
    addRow(dm->Conn, "20", "209123456781", QStringLiteral("甲"), 8000, {}, 5);
    addRow(dm->Conn, "20", "209123456782", QStringLiteral("乙"), 8000, {}, 5);
    addRow(dm->Conn, "20", "209123456783", QStringLiteral("丙"), 8000, {}, 5); // basic row not normal
    addRow(dm->Conn, "20", "209123456784", QStringLiteral("丁"), 8000, {}, 5); // no basic row
    dm->Conn.exec(QStringLiteral("create table rewritten (account text)"));
    // The trigger logs each row that an UPDATE touches, even when the new values equal the old
    // ones. Comparing the table before and after would not reveal such needless writes.
    dm->Conn.exec(QStringLiteral("create trigger jstz_rewritten after update on tb02_private_tmp begin "
                                 "insert into rewritten values (new.pri_account); end"));
    SelectJstzFund(QStringLiteral("20"));
    const char* supp = "select pri_account || ' ' || gz || ' ' || jcbl || ' ' || jcjs from tb02_private_tmp "
                       "where zhlx = '20' order by rowid";
    ASSERT_TRUE(RecalcJstzRows(3));
    EXPECT_EQ(JstzErrorCount, 0);
    // At 3 percent for each side, 9000 gives 540 and 7000 gives 420. The last two rows find no
    // normal basic row and keep their own 8000, which gives 480.
    EXPECT_EQ(rows(supp), QStringList({"209123456781 9000 3 540", "209123456782 7000 3 420", "209123456783 8000 3 480",
                                       "209123456784 8000 3 480"}));
    EXPECT_EQ(rows("select count(*) from rewritten"), QStringList{"4"});
    dm->Conn.exec(QStringLiteral("delete from rewritten"));

    ASSERT_TRUE(RecalcJstzRows(3));
    EXPECT_EQ(rows(supp), QStringList({"209123456781 9000 3 540", "209123456782 7000 3 420", "209123456783 8000 3 480",
                                       "209123456784 8000 3 480"}));
    EXPECT_EQ(rows("select count(*) from rewritten"), QStringList{"0"});

    // The basic salary changed since: only that row is written again.
    dm->Conn.exec(QStringLiteral("update tb02_private_tmp set gz = 9500 where pri_account = '123456780205'"));
    // The change of the basic salary has itself fired the trigger, so the log is emptied before
    // the batch.
    dm->Conn.exec(QStringLiteral("delete from rewritten"));
    // With -1 no new ratio is given and the rows stay at 3. The first row takes the new salary and
    // gets 2 × 285 = 570.
    ASSERT_TRUE(RecalcJstzRows(-1));
    EXPECT_EQ(rows("select account from rewritten"), QStringList{"209123456781"});
    EXPECT_EQ(rows(supp).value(0), "209123456781 9500 3 570");
    dm->Conn.exec(QStringLiteral("delete from rewritten"));
    // A new ratio changes each of the four rows, the ones without a basic twin included: 8000 at 5
    // percent gives 800.
    ASSERT_TRUE(RecalcJstzRows(5));
    EXPECT_EQ(rows("select count(*) from rewritten"), QStringList{"4"});
    EXPECT_EQ(rows(supp).value(3), "209123456784 8000 5 800");
}

// A failing statement inside a batch: the work table as before, the reason given.
TEST_F(JstzTest, FailedBatchChangesNothing)
{
    addRow(dm->Conn, "10", "123456789012", QStringLiteral("张三"), 10000, {}, {});
    addRow(dm->Conn, "10", "123456789024", QStringLiteral("李四"), 8000, {}, {});
    // The trigger lets the first row through and stops at the second. The batch has thus already
    // written something when it fails, and an equal digest means that this first write was taken
    // back as well.
    dm->Conn.exec(QStringLiteral("create trigger jstz_fail before update on tb02_private_tmp when new.pri_account = "
                                 "'123456789024' begin select raise(abort, 'disk full'); end"));
    SelectJstzFund(QStringLiteral("10"));
    const QByteArray before = tablesDigest();
    QString error;
    EXPECT_FALSE(RecalcJstzRows(7, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("disk full")));
    EXPECT_EQ(tablesDigest(), before);
    // The list must still be open with both rows, so that the user can go on working after the
    // failure.
    EXPECT_EQ(DM->aqJSTZ.recordCount(), 2);
}

TEST_F(JstzTest, SocialInsuranceSalaries)
{
    addRow(dm->Conn, "10", "123456789012", QStringLiteral("张三"), 0, {});
    addRow(dm->Conn, "10", "123456789024", QStringLiteral("李四"), 0, {});
    const QString file = dir.file(QStringLiteral("download/751"));
    // ASSERT_TRUE leaves just this lambda, not the test. If the file cannot be opened, the failure
    // is recorded and the calls after it still run.
    auto write = [&](const QByteArray& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // A line holds the account, blanks and the salary. The second line has an account but no
    // salary, which is allowed and leaves that person at 0.
    write("123456789012      6500.50\r\n123456789024\r\n");
    ASSERT_TRUE(ImportSocialSalaries(file));
    EXPECT_EQ(rows("select gz from tb02_private_tmp order by rowid"), QStringList({"6500.5", "0"}));
    EXPECT_FALSE(QFile::exists(file));
    // The first line is valid and would set 7000. Since the second one cannot be read as a number,
    // the import fails as a whole and 6500.5 stays.
    write("123456789012      7000\r\n123456789024      abc\r\n");
    EXPECT_FALSE(ImportSocialSalaries(file));
    EXPECT_EQ(rows("select gz from tb02_private_tmp order by rowid"), QStringList({"6500.5", "0"}));
}

TEST_F(JstzTest, SuppLimitsAndUnenteredSalaries)
{
    // The same row is carried through three steps of the deposit: 9000 passes silently, 10000
    // passes with a notice about papers to keep ready, and 20000 is refused with another text. The
    // limits themselves lie between these values.
    addRow(dm->Conn, "10", "123456789012", QStringLiteral("张三"), 0, 9000);
    {
        ScriptedUi ui;
        EXPECT_TRUE(CheckSuppDepositLimits(false));
        EXPECT_TRUE(CheckSuppDepositLimits(true));
        dm->Conn.exec(QStringLiteral("update tb02_private_tmp set jcjs = 10000"));
        ui.expectMessage(QStringLiteral("贵单位补充住房公积金基数调整信息待核。\r\r请贵单位准备好以下资料备查：\r"
                                        "*经岷安市社会保险事业基金结算管理中心盖章的本年度《岷安市个人缴纳社会保险费核定表》。\r\r"
                                        "如有问题，可与建行各公积金柜面联系。"));
        EXPECT_TRUE(CheckSuppDepositLimits(false));
        dm->Conn.exec(QStringLiteral("update tb02_private_tmp set jcjs = 20000"));
        ui.expectMessage(QStringLiteral("贵单位补充住房公积金基数调整信息需重新核定。如有问题，可与建行各公积金柜面联系。"));
        EXPECT_FALSE(CheckSuppDepositLimits(false));
        EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    }
    // Together with the first row, three persons now have no salary, few enough to be named one by
    // one in the message.
    for (int i = 0; i < 2; ++i)
        addRow(dm->Conn, "10", QStringLiteral("12345678900%1").arg(i), QStringLiteral("名%1").arg(i), 0, {});
    // The message is made from the opened list and not from the table, so the list has to be
    // opened again after rows have been added.
    OpenJstzFund(QStringLiteral("10"));
    EXPECT_EQ(UnenteredSalariesMessage(), QStringLiteral("下列职工基本工资基数未填写:\r姓名：张三          公积金账号：123456789012"
                                                         "\r姓名：名0          公积金账号：123456789000"
                                                         "\r姓名：名1          公积金账号：123456789001"
                                                         "\r\r请先到基本公积金基数调整中为该职工输入工资"));
    // Eight more rows make eleven. At that number the message gives the count in place of the
    // names.
    for (int i = 2; i < 10; ++i)
        addRow(dm->Conn, "10", QStringLiteral("12345678900%1").arg(i), QStringLiteral("名%1").arg(i), 0, {});
    OpenJstzFund(QStringLiteral("10"));
    EXPECT_EQ(UnenteredSalariesMessage(), QStringLiteral("有11个职工未输入工资基数\r\r请先到基本公积金基数调整中为该职工输入工资"));
}

// The check's stops before anything is sent.
TEST_F(JstzTest, CheckStops)
{
    addRow(dm->Conn, "10", "123456789012", QStringLiteral("张三"), 1, {});
    SaveSysParam(QStringLiteral("update_tb02_tmp"), QStringLiteral("x"), QStringLiteral("2024"));
    // The account also stands in the unit's roster with the same state, so the list agrees with it
    // and the window opens without offering a reset.
    dm->Conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, hj_state) values "
                                 "('10', '123456789012', '123456789012', '010')"));
    ScriptedUi ui;
    TFrm_JSTZ form;
    form.FormShow();
    ASSERT_EQ(form.ComboBox_BL->count(), 6);
    // No ratio.
    ui.expectMessage(QStringLiteral("请选择缴存比例"));
    form.btnCheck->click();
    // A salary below the minimum, reached in the batch: counted, not corrected.
    form.ComboBox_BL->setCurrentIndex(form.ComboBox_BL->findText("7"));
    // Setting the index from code does not send Qt's activated signal, which belongs to a user's
    // choice. The direct call makes sure that the new ratio reaches the rows.
    form.RatioChanged();
    ui.expectMessage(QStringLiteral("共有1个错误!请立即更正后再进行校验"));
    form.btnCheck->click();
    // The failed check switches the marking on, so the user finds the wrong rows in the grid. The
    // salary remains 1, because a batch does not correct it.
    EXPECT_TRUE(JstzMarkErrors);
    EXPECT_EQ(rows("select gz from tb02_private_tmp"), QStringList{"1"});
    // June of another year.
    dm->Conn.exec(QStringLiteral("update tb07_unit set last_pay_month = '202306' where zhlx = '10'"));
    // The salary is still wrong at this point, yet the message is about the month: the check looks
    // at the last paid month before it counts the errors.
    ui.expectMessage(QStringLiteral("单位基本公积金账户末次汇缴月份不是2024年6月，不能进行基数调整！"));
    form.btnCheck->click();
    EXPECT_TRUE(centre->requests().isEmpty());
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    form.btnExit->click();
}

// ---- end to end ----

namespace {

// Fixture of the tests that run the work list's window against the centre over real requests. It
// prepares two persons without salary or ratio; checkAndUpload then does what a user does, and
// each test decides what the centre answers and what happens in the confirmation dialog.
class JstzEndToEnd : public DirectConnectEndToEnd {
protected:
    void SetUp() override
    {
        DirectConnectEndToEnd::SetUp();
        // The base fixture's staff is removed, so the roster holds the same two accounts as the
        // work table. A difference between the two would make the window ask about a reset on
        // opening.
        dm->Conn.exec(QStringLiteral("delete from tb02_private"));
        dm->Conn.exec(QStringLiteral("delete from tb01_private_basic"));
        seedJstzUnit(dm->Conn);
        dm->Conn.exec(QStringLiteral("insert into tb06_unit_basic_tmp (unit_code) values ('887460931205')"));
        SysInfo.isAll = false;
        JSTZ = {};
        // The fixed time decides the text after the upload: 11:29 gives "12:30". With the real
        // clock the expected memo would depend on the hour of the test run.
        JstzClock() = [] { return QTime(11, 29); };
        SaveSysParam(QStringLiteral("update_tb02_tmp"), QStringLiteral("x"), QStringLiteral("2024"));
        for (const char* a : {"123456789012", "123456789024"})
            dm->Conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, hj_state) values "
                                         "('10', ?, ?, '010')"),
                          {QString::fromLatin1(a), QString::fromLatin1(a)});
        addRow(dm->Conn, "10", "123456789012", QStringLiteral("张三"), 0, {}, {});
        addRow(dm->Conn, "10", "123456789024", QStringLiteral("李四"), 0, {}, {});
    }
    void TearDown() override
    {
        // The clock is a global hook and would go on showing 11:29 to the suites that run
        // afterwards.
        JstzClock() = [] { return QTime::currentTime(); };
        DirectConnectEndToEnd::TearDown();
    }
    // Salary, ratio and deposit of each person in the order of insertion. The tests read it after
    // the upload to show that neither success nor failure changes what the check has left.
    QStringList tableRows()
    {
        return column(dm->Conn, "select pri_account || ' ' || gz || ' ' || jcbl || ' ' || jcjs from tb02_private_tmp order by rowid");
    }
    // The work list with salaries typed and ratio 7 chosen, checked: the confirmation handled by `confirm`.
    void checkAndUpload(const std::function<void(TfUploadQry&)>& confirm)
    {
        // The window is opened before the scripted answers exist, then the salaries are typed, the
        // ratio is chosen and the check started. The check does not return until the confirmation
        // dialog is closed, so whatever the dialog is to do must be laid down before the click.
        TFrm_JSTZ form;
        form.FormShow();
        ScriptedUi ui;
        // The grid's typed salaries go through the row rules one by one.
        auto& q = DM->aqJSTZ;
        for (const int salary : {10000, 8000}) {
            // Record numbers start at 1. Each post runs the row rules for that row, and both
            // salaries lie within the limits, so no message comes up.
            q.setRecNo(salary == 10000 ? 1 : 2);
            q.edit();
            q.fieldByName(QStringLiteral("gz")).setValue(salary);
            q.post();
        }
        form.ComboBox_BL->setCurrentIndex(form.ComboBox_BL->findText("7"));
        form.RatioChanged();
        ui.expectModal([&](QDialog* d) {
            auto* qry = qobject_cast<TfUploadQry*>(d);
            // This lambda returns a value, and gtest allows its ASSERT macros only in functions
            // returning void. Hence EXPECT_NE with a return of its own, which avoids using a null
            // dialog.
            EXPECT_NE(qry, nullptr);
            if (!qry)
                return 0;
            EXPECT_EQ(qry->Memo1->toPlainText(),
                      QStringLiteral("校验成功，请点击下方\"确认上传\"按钮！如果想更改数据，请点击下方\"返回\"按钮！"));
            confirm(*qry);
            return 0;
        });
        // Comes after expectModal because the additional message appears while the dialog is
        // already open. It is a member function object, so a test can replace it from case to
        // case.
        extraMessages(ui);
        form.btnCheck->click();
        EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
        form.btnExit->click();
    }
    std::function<void(ScriptedUi&)> extraMessages = [](ScriptedUi&) {};
};

} // namespace

// Each TEST_P of the fixture runs twice, once for either transport, with the same expectations.
INSTANTIATE_TEST_SUITE_P(Transports, JstzEndToEnd, ::testing::Values("1", "0"), TransportName);

TEST_P(JstzEndToEnd, CheckUploadAndTraceNumber)
{
    // The upload takes two requests. The first one sends the file and gets a name in reply, and
    // the second one passes this name on in its filename key, followed by the data for the
    // acceptance.
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_JSTZ.bz2\n"));
    // The reply is split at the semicolons: 0 means accepted, then come the text and the trace
    // number, which is kept for the later query of the result.
    centre->script(servlet("JSTZUploadServlet"), answer("0;已受理;JSTZ20240701001;1"));
    checkAndUpload([](TfUploadQry& qry) {
        qry.btnSave->click();
        EXPECT_FALSE(qry.btnSave->isEnabled());
        EXPECT_EQ(qry.Memo1->toPlainText(),
                  QStringLiteral("基数调整数据已上传，请在12:30后点击页面右下方“调整结果查询”按钮查询。\n"
                                 "在基数调整数据提交后，结果还未成功前，请勿操作其他人员变更业务。\n"
                                 "如需重新调整，可在本次调整结果出来后重新上传更正。"));
        // Here the button is disabled, and Qt ignores click() on a disabled button. The list of
        // exactly two paths below would show a second upload.
        qry.btnSave->click(); // sends nothing more
    });
    ASSERT_EQ(paths(), QStringList({servlet("UploadNewServlet"), servlet("JSTZUploadServlet")}));
    const auto post = upload(0);
    // The body is unpacked before the comparison, as the file travels compressed. 1400 and 1120
    // make the total of 2520.00.
    EXPECT_EQ(bunzip2(post.body),
              gb(header("1", "00002", "00000002520.00", "7") +
                 record("123456789012", "1", "001400.0", "7", "010000.00", QStringLiteral("张三")) +
                 record("123456789024", "1", "001120.0", "7", "008000.00", QStringLiteral("李四"))));
    EXPECT_TRUE(keys(1).startsWith("accountType=1&WTFlag=&blreason=&filename=887460931205_JSTZ.bz2"))
        << keys(1).toStdString();
    EXPECT_EQ(SysParamValue(QStringLiteral("JSTZ_TRACE_NO")), "JSTZ20240701001");
    EXPECT_EQ(tableRows(), QStringList({"123456789012 10000 7 1400", "123456789024 8000 7 1120"}));
}

// Busy, refused and silent centres: the work table as it was after the check, no trace number kept from busy.
TEST_P(JstzEndToEnd, BusyRefusedAndTimeOut)
{
    // This reply leaves the connection open without an answer, so the upload ends by its time
    // limit.
    CannedReply hang;
    hang.hang = true;
    // A refusal shows the centre's own text and still keeps the trace number that came with it.
    // The other two cases have no number to keep. In all three the button stays enabled, so the
    // user can try again from the same dialog.
    const struct {
        const char* label;
        CannedReply reply;
        QString memo;
        bool saveEnabled;
        const char* trace;
    } cases[] = {
        {"busy", CannedReply("busy"), QStringLiteral("上传基数调整失败，可按右下方“调整结果”查看原因。如需帮助可拨打12329。"),
         true, ""},
        {"refused", CannedReply(answer("1;比例不符;JSTZ9;1")), QStringLiteral("比例不符"), true, "JSTZ9"},
        // The centre may have taken the file: the user is told the outcome is unknown.
        {"time-out", hang, kTimeoutText, true, ""},
    };
    stallAtOnce();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        centre->clearRequests();
        // The refused case leaves JSTZ9 behind. Without this the time-out case would find that
        // number and seem to have kept one.
        dm->Conn.exec(QStringLiteral("update SysParam set ValueChar = '' where ParamID = 'JSTZ_TRACE_NO'"));
        centre->script(servlet("UploadNewServlet"), QByteArray("f.bz2\n"));
        centre->script(servlet("JSTZUploadServlet"), c.reply);
        // The member keeps its value for the next case, so the else branch has to put the empty
        // function back. Otherwise the refused case would wait for the busy message.
        if (QByteArray(c.label) == "busy")
            extraMessages = [](ScriptedUi& ui) { ui.expectMessage(QStringLiteral("系统繁忙，请稍后再试，请避开业务高峰期操作。")); };
        else
            extraMessages = [](ScriptedUi&) {};
        // Each case opens the window anew and types the same salaries, so the table must show the
        // same rows after each of them.
        checkAndUpload([&](TfUploadQry& qry) {
            qry.btnSave->click();
            EXPECT_EQ(qry.Memo1->toPlainText(), c.memo);
            EXPECT_EQ(qry.btnSave->isEnabled(), c.saveEnabled);
        });
        EXPECT_EQ(SysParamValue(QStringLiteral("JSTZ_TRACE_NO")), QString::fromLatin1(c.trace));
        EXPECT_EQ(tableRows(), QStringList({"123456789012 10000 7 1400", "123456789024 8000 7 1120"}));
    }
}

// The unit information: each check in turn, then "单位修改" on the base-adjustment servlet and EX_info.
TEST_P(JstzEndToEnd, UnitInformationChecksAndChange)
{
    SysInfo.isLJ = true;
    TfJSTZ_dwxx form;
    // Each line departs from a valid set in one field, so the message can come from that field
    // alone. The post code is tried twice, once too short and once with a letter among six
    // characters.
    const struct {
        const char* address;
        const char* post;
        const char* tele;
        const char* contact;
        const char* mobile;
        const char* message;
    } refused[] = {
        {"长江", "350001", "0591-8888", "张三", "13800000000", "联系地址信息不符合规范，请及时通过修改信息更正！"},
        {"长江路88号", "35000", "0591-8888", "张三", "13800000000", "邮政编码信息不符合规范，请及时通过修改信息更正！"},
        {"长江路88号", "35a001", "0591-8888", "张三", "13800000000", "邮政编码信息不符合规范，请及时通过修改信息更正！"},
        {"长江路88号", "350001", "0591 8888", "张三", "13800000000", "联系电话信息不符合规范，请及时通过修改信息更正！"},
        {"长江路88号", "350001", "0591-8888", "张3", "13800000000", "联系人信息不符合规范，请及时通过修改信息更正！"},
        {"长江路88号", "350001", "0591-8888", "张三", "1380000", "联系人手机信息不符合规范，请及时通过修改信息更正！"},
    };
    auto fill = [&](const char* a, const char* p, const char* t, const char* c, const char* m) {
        form.edAddress->setText(QString::fromUtf8(a));
        form.edPost->setText(QString::fromUtf8(p));
        form.edTele->setText(QString::fromUtf8(t));
        form.edConnector->setText(QString::fromUtf8(c));
        form.edMobile->setText(QString::fromUtf8(m));
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(c.message));
        fill(c.address, c.post, c.tele, c.contact, c.mobile);
        form.btnSave->click();
        EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    }
    // None of the six refusals may have reached the centre.
    EXPECT_TRUE(centre->requests().isEmpty());
    centre->script(servlet("UnitInfoJSTZServlet"), QByteArray("0"));
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("提交成功：请重新下载单位数据后，核对修改后的单位信息。"));
    // The telephone number may hold more than one hyphen, whereas the blank in "0591 8888" was
    // refused above.
    fill("长江路88号", "350001", "0591-8888-1", "张三", "13800000000");
    form.btnSave->click();
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_EQ(paths(), QStringList{servlet("UnitInfoJSTZServlet")});
    const QByteArray k = keys(0);
    // The address goes out percent-encoded in UTF-8, where 长 is %E9%95%BF. The upload file, by
    // contrast, is in GB18030.
    EXPECT_TRUE(k.startsWith("address=%E9%95%BF%E6%B1%9F%E8%B7%AF88%E5%8F%B7&teleNo=0591-8888") && k.contains("zipCode=350001") &&
                k.contains("&mobile=13800000000&sourceType=1&code=887460931205"))
        << k.toStdString();
    // The query yields a text ending in a blank, which means that payday is stored as an empty
    // text. As NULL it would make the whole joined value NULL.
    EXPECT_EQ(column(dm->Conn, "select manager || ' ' || mobile || ' ' || payday from EX_info"),
              QStringList{"uweb用不能为空 13800000000 "});
    EXPECT_EQ(SysParamValue(QStringLiteral("Updata_EX_info")), "2024");
}

// Social-insurance salaries (751) through the work list, then the batch; a bad line rolls back with its message.
TEST_P(JstzEndToEnd, SocialInsuranceSalariesThroughTheList)
{
    SysInfo.isLJ = true;
    // The hook below captures this variable by reference, so a new value changes what the next
    // download delivers.
    QByteArray served = "123456789012      9000.00\r\n123456789024      3000\r\n";
    QStringList asked;
    // The hook takes the place of the download. It writes the file itself and sets the two
    // FtpParams fields, the success flag and the local path, that describe a finished download.
    ConnectionHooks().ftpDownloadFile = [&](const QString& servlet, const QString& params, const QString& file) {
        asked << servlet + params;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(served);
        FtpParams.isSuccess = 1;
        FtpParams.LocalFile = file;
    };
    TFrm_JSTZ form;
    form.FormShow();
    ScriptedUi ui;
    form.btnSheBao->click();
    // The salaries are those of the year before the fund year, so 2023 is asked for when adjusting
    // 2024.
    EXPECT_EQ(asked, QStringList{"/DownloadServlet?opcode=751&date=2023"});
    // The salaries are in, but no ratio has been chosen, so the batch following the import leaves
    // each deposit at 0.
    EXPECT_EQ(column(dm->Conn, "select gz || ' ' || ifnull(jcjs, '-') from tb02_private_tmp order by rowid"),
              QStringList({"9000 0", "3000 0"}));
    served = "123456789012      abc\r\n";
    ui.expectMessage(QStringLiteral("获取社保工资异常!"));
    form.btnSheBao->click();
    EXPECT_EQ(column(dm->Conn, "select gz from tb02_private_tmp order by rowid"), QStringList({"9000", "3000"}));
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    form.btnExit->click();
}

// The hidden "降低缴存比例": the unlock code of variant 2 or 3 gives the single ratio 5 or 6.
TEST_F(JstzTest, RatioUnlockCode)
{
    addRow(dm->Conn, "10", "123456789012", QStringLiteral("张三"), 10000, {}, {});
    dm->Conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, hj_state) values "
                                 "('10', '123456789012', '123456789012', '010')"));
    TFrm_JSTZ form;
    form.FormShow();
    // The entries before any code are kept, to show that a cancelled or wrong input leaves the
    // selection as it was.
    const QStringList before = [&] {
        QStringList items;
        for (int i = 0; i < form.ComboBox_BL->count(); ++i)
            items << form.ComboBox_BL->itemText(i);
        return items;
    }();
    ScriptedUi ui;
    ui.expectInput(std::nullopt); // cancelled: nothing changes
    form.btnLowerRatio->click();
    EXPECT_EQ(form.ComboBox_BL->count(), before.size());
    ui.expectInput(QStringLiteral("000000"));
    ui.expectMessage(QStringLiteral("基本比例微调解锁密码不符"));
    form.btnLowerRatio->click();
    EXPECT_EQ(form.ComboBox_BL->count(), before.size());
    // The code is made from the unit's account and the variant. Variant 3 is entered on the
    // already reduced list, so a second code replaces the ratio of the first. The ratio 6 is not
    // among the seeded ones and can be reached through the code alone.
    for (const int variant : {2, 3}) {
        ui.expectInput(MakeRatioUnlockCode(SysInfo.Account, variant));
        form.btnLowerRatio->click();
        ASSERT_EQ(form.ComboBox_BL->count(), 1);
        EXPECT_EQ(form.ComboBox_BL->currentText(), variant == 2 ? "5" : "6");
        EXPECT_EQ(JSTZ.BL, variant == 2 ? 5 : 6);
        // The rows are recalculated at once: 10000 gives 2 × 500 at 5 percent and 2 × 600 at 6
        // percent.
        EXPECT_EQ(column(dm->Conn, "select jcbl || ' ' || jcjs from tb02_private_tmp"),
                  QStringList{variant == 2 ? "5 1000" : "6 1200"});
    }
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    form.btnExit->click();
}

// The search dialog narrows the list with bound values; "全部" brings every normal row back.
TEST_F(JstzTest, SearchAndBulkEdit)
{
    addRow(dm->Conn, "10", "123456789012", QStringLiteral("张三"), 0, {}, {});
    addRow(dm->Conn, "10", "123456789024", QStringLiteral("李'四"), 0, {}, {});
    dm->Conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, hj_state) values "
                                 "('10', '123456789012', '123456789012', '010'), ('10', '123456789024', '123456789024', '010')"));
    TFrm_JSTZ form;
    form.FormShow();
    ScriptedUi ui;
    ui.expectModal([](QDialog* d) {
        auto* s = qobject_cast<TfCXYG*>(d);
        EXPECT_NE(s, nullptr);
        if (s) {
            // The quote belongs to the name searched for. Put directly into the SQL text it would
            // end the string there, while as a bound value it finds 李'四.
            s->edName->setText(QStringLiteral("'四"));
            s->btnFind->click();
        }
        return 0;
    });
    form.btnFind->click();
    EXPECT_EQ(form.btnFind->text(), QStringLiteral("全部"));
    ASSERT_EQ(DM->aqJSTZ.recordCount(), 1);
    // Bulk edit without a selection: refused, the footer still follows later edits.
    ui.expectMessage(QStringLiteral("请选择要批量修改的人员信息！"));
    form.btnPLXG->click();
    EXPECT_FALSE(JstzBulkEdit);
    // The bulk edit works on the marked rows, so the one row shown has to be selected first.
    DM->aqJSTZ.selectCurrent();
    ui.expectModal([](QDialog* d) {
        auto* g = qobject_cast<TfGZXG*>(d);
        EXPECT_NE(g, nullptr);
        if (g) {
            // 0.5 lies below the minimum, so the row rules raise it to 2590 and say so. 张三, who is
            // not in the narrowed list, stays at 0.
            g->Edit1->setText(QStringLiteral("0.5"));
            g->btnSave->click();
        }
        return 0;
    });
    ui.expectMessage(QStringLiteral("工资不得小于2590元，若职工实际收入确实低于下限，请至柜面办理。"));
    form.btnPLXG->click();
    EXPECT_EQ(column(dm->Conn, "select gz from tb02_private_tmp order by rowid"), QStringList({"0", "2590"}));
    // The same button now bears the caption "全部" and therefore ends the search instead of opening
    // the dialog again.
    form.btnFind->click();
    EXPECT_EQ(form.btnFind->text(), QStringLiteral("人员查找"));
    EXPECT_EQ(DM->aqJSTZ.recordCount(), 2);
    EXPECT_EQ(form.DBGridEh1->footerText(0, 7), QStringLiteral("2590.00"));
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    form.btnExit->click();
}

// A typed exponent is refused by the grid ("输入出错！", 0 entered); the row rules then raise 0 to the minimum.
TEST_F(JstzTest, TypedExponentInTheSalaryColumn)
{
    addRow(dm->Conn, "10", "123456789012", QStringLiteral("张三"), 5000, {}, 7);
    dm->Conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, hj_state) values "
                                 "('10', '123456789012', '123456789012', '010')"));
    TFrm_JSTZ form;
    form.FormShow();
    SysInfo.IsFirst = true;
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("输入出错！"));
    // The order of the two messages matters: first the grid refuses the text and enters 0, then
    // the post of this 0 raises the salary.
    ui.expectMessage(QStringLiteral("工资不得小于2590元，若职工实际收入确实低于下限，请至柜面办理。"));
    auto* model = form.DBGridEh1->view()->model();
    // EditRole is the way an editor in a cell hands over its text, so the entry passes through the
    // grid's own check. Taken as a number, 1e3 would be 1000; kept unchanged, the salary would be
    // 5000. 2590 shows that neither happened.
    model->setData(model->index(0, form.DBGridEh1->columnOf(QStringLiteral("gz"))), QStringLiteral("1e3"), Qt::EditRole);
    EXPECT_EQ(column(dm->Conn, "select gz from tb02_private_tmp"), QStringList{"2590"});
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    SysInfo.IsFirst = false;
    form.btnExit->click();
}

// "总人数：" is what the table adds up for the fund, whether the list shows all its normal rows (then the
// grid's own sums make it), another order of them, a part of them, or the display is held in a batch.
TEST_F(JstzTest, WholeFundFiguresAsTheTableAddsThemUp)
{
    addRow(dm->Conn, "10", "123456789012", QStringLiteral("张三"), 3000.25, 360.03);
    // The amounts are given as text here, so the sums have to cope with a value like "4000.10" as
    // well as with numbers.
    addRow(dm->Conn, "10", "123456789024", QStringLiteral("李四"), QStringLiteral("4000.10"), QStringLiteral("480.01"));
    addRow(dm->Conn, "10", "123456789036", QStringLiteral("王五"), 1234.56, 148.15, 12, {}, "001");
    addRow(dm->Conn, "20", "209123456789", QStringLiteral("张三"), 9999, 999);
    ScriptedUi ui;
    ui.expectMessage(QString(), zkw::ui::IDCANCEL); // no roster of June: the window offers a reset, declined
    TFrm_JSTZ form;
    form.FormShow();
    zkw::widgets::DataGrid* grid = form.DBGridEh1;
    // Reads the third footer line as the user sees it. The next lambda builds the same texts from
    // the sums of the table, so the two can be compared whatever way the window got its figures.
    const auto shown = [&] {
        QStringList texts;
        for (const char* field : {"empid", "pri_account", "month_pay", "gz", "jcjs"})
            texts << grid->footerText(2, grid->columnOf(QLatin1String(field)));
        return texts;
    };
    const auto table = [] {
        const JstzFigures f = JstzFundFigures(QStringLiteral("10"));
        return QStringList{QStringLiteral("总人数："), QString::number(f.count),
                           QStringLiteral("￥") + zkw::widgets::fenText(f.monthPay, true), zkw::widgets::fenText(f.gz),
                           zkw::widgets::fenText(f.jcjs)};
    };
    // One row is abnormal, hence three footer lines. The salaries add up to 8234.91, while the
    // deposit 148.15 is that of the abnormal row alone. The row of fund 20 is in neither.
    ASSERT_EQ(grid->footerRows().size(), 3);
    // No ratio chosen yet: the window's recalculation left the normal rows without a deposit.
    EXPECT_EQ(shown(), QStringList({"总人数：", "3", "￥300.00", "8234.91", "148.15"}));

    // An additional condition with a bound name gives a list of one person. The grid's own sums
    // would then show 3000.25, so the total has to come from the table.
    const QString byName = JstzFundSql() + QStringLiteral(" and name = ?");
    const struct {
        const char* what;
        std::function<void()> open;
        bool whole;
    } lists[] = {
        {"the fund", [] { OpenJstzFund(QStringLiteral("10")); }, true},
        {"sorted",
         [&] {
             // Sorting opens the query again in another order but with the same rows, so the list
             // still counts as the whole fund.
             grid->setSortMarks({{grid->columnOf(QStringLiteral("name")), false}});
             zkw::widgets::SortByMarkedColumns(*grid, DM->aqJSTZ, JstzBaseSql);
         },
         true},
        {"one name", [&] { OpenJstzFilter(byName, {QStringLiteral("10"), QStringLiteral("张三")}, QStringLiteral(" order by hj_state")); }, false},
    };
    for (const auto& list : lists) {
        list.open();
        EXPECT_EQ(JstzListIsWholeFund(QStringLiteral("10")), list.whole) << list.what;
        form.getStatisticalLine();
        EXPECT_EQ(shown(), table()) << list.what;
    }

    // A row saved while a batch holds the display: its post asks for the figures before the grid's sums follow.
    OpenJstzFund(QStringLiteral("10"));
    // Between beginUpdate and endUpdate the grid's sums lag behind. The post inside this span must
    // show the new salary in the total all the same, and the figures must still agree after the
    // hold has ended.
    grid->beginUpdate();
    DM->aqJSTZ.first();
    DM->aqJSTZ.edit();
    DM->aqJSTZ.fieldByName(QStringLiteral("gz")).setValue(5000);
    DM->aqJSTZ.post();
    EXPECT_EQ(shown(), table());
    grid->endUpdate();
    form.getStatisticalLine();
    EXPECT_EQ(shown(), table());
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    form.btnExit->click();
}

// The statistics footer: the abnormal rows (any state but "010", none included) and all rows of the fund,
// the other fund left out; the figures follow the table, the grid's own sums follow an edit, and the
// details window lists the abnormal rows with their texts.
TEST_F(JstzTest, StatisticsFooterFollowsTheTable)
{
    addRow(dm->Conn, "10", "123456789012", QStringLiteral("张三"), 3000.25, {});
    addRow(dm->Conn, "10", "123456789024", QStringLiteral("李四"), 4000, {});
    addRow(dm->Conn, "10", "123456789036", QStringLiteral("王五"), 1234.56, 148.15, 12, {}, "001");
    addRow(dm->Conn, "10", "123456789048", QStringLiteral("赵六"), QStringLiteral("100.10"), 12.01, 12, {}, "021");
    addRow(dm->Conn, "20", "209123456789", QStringLiteral("张三"), 9999, 999); // the other fund
    // In SQL a comparison of NULL with '010' is neither true nor false, so a plain "not equal"
    // would drop this row. It has to be counted among the abnormal ones.
    dm->Conn.exec(QStringLiteral("update tb02_private_tmp set hj_state = null where pri_account = '123456789048'"));
    dm->Conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, hj_state) values "
                                 "('10', '123456789012', '123456789012', '010'), ('10', '123456789024', '123456789024', '010')"));
    ScriptedUi ui;
    ui.expectMessage(QString(), zkw::ui::IDCANCEL); // the abnormal rows differ from June's roster
    TFrm_JSTZ form;
    form.FormShow();
    const JstzStatistics s = JstzStatisticsOf(QStringLiteral("10"));
    EXPECT_EQ(s.abnormal.count, 2);
    EXPECT_EQ(s.abnormal.monthPay, 20000);
    // 1234.56 and 100.10 yuan, written in fen. The footer shows the sum 133466 as 1334.66 further
    // down.
    EXPECT_EQ(s.abnormal.gz, 123456 + 10010);
    EXPECT_EQ(s.abnormal.jcjs, 14815 + 1201);
    EXPECT_EQ(s.all.count, 4);
    EXPECT_EQ(s.all.monthPay, 40000);
    EXPECT_EQ(s.all.gz, 300025 + 400000 + 123456 + 10010);
    const JstzStatistics supp = JstzStatisticsOf(QStringLiteral("20"));
    EXPECT_EQ(supp.abnormal.count, 0);
    EXPECT_EQ(supp.all.count, 1);
    EXPECT_EQ(supp.all.gz, 999900);

    zkw::widgets::DataGrid* grid = form.DBGridEh1;
    const auto footer = [grid](int row, const char* field) {
        return grid->footerText(row, grid->columnOf(QLatin1String(field)));
    };
    const auto figures = [&](int row) {
        return QStringList{footer(row, "empid"), footer(row, "pri_account"), footer(row, "month_pay"), footer(row, "gz")};
    };
    ASSERT_EQ(grid->footerRows().size(), 3);
    EXPECT_EQ(figures(0), QStringList({"正常状态人数：", "2", "200.00", "7000.25"}));
    EXPECT_EQ(figures(1), QStringList({"异常状态人数：", "2", "￥200.00", "1334.66"}));
    EXPECT_EQ(figures(2), QStringList({"总人数：", "4", "￥400.00", "8334.91"}));

    // An edit of a shown row: its post refreshes the footer through the row rules.
    for (int r = 0; r < DM->aqJSTZ.recordCount(); ++r)
        if (DM->aqJSTZ.value(r, QStringLiteral("pri_account")) == QStringLiteral("123456789012"))
            DM->aqJSTZ.setRecNo(r + 1);
    DM->aqJSTZ.edit();
    DM->aqJSTZ.fieldByName(QStringLiteral("gz")).setValue(5000);
    DM->aqJSTZ.post();
    // 5000 and 4000 give 9000.00 for the normal rows. With the unchanged 1334.66 of the abnormal
    // ones the total becomes 10334.66.
    EXPECT_EQ(figures(0), QStringList({"正常状态人数：", "2", "200.00", "9000.00"}));
    EXPECT_EQ(figures(2), QStringList({"总人数：", "4", "￥400.00", "10334.66"}));

    // The table changed under the list: the next statistics line shows it.
    dm->Conn.exec(QStringLiteral("update tb02_private_tmp set gz = 1000 where pri_account = '123456789036'"));
    // The UPDATE went past the list, so nothing has told the window about it. The call reads the
    // table again: 1000 and 100.10 give 1100.10.
    form.getStatisticalLine();
    EXPECT_EQ(figures(1), QStringList({"异常状态人数：", "2", "￥200.00", "1100.10"}));

    // The details window lists the abnormal rows of the fund as they stand now.
    auto* details = form.findChild<QPushButton*>(QStringLiteral("pnlDetails"));
    ASSERT_NE(details, nullptr);
    ui.expectModal([](QDialog* d) {
        EXPECT_NE(qobject_cast<TFrm_JSTZ_LostPeople*>(d), nullptr);
        zkw::db::Query& lp = DM->aqJSTZ_LP;
        EXPECT_EQ(lp.recordCount(), 2);
        QStringList seen;
        for (int r = 0; r < lp.recordCount(); ++r)
            seen << lp.value(r, QStringLiteral("pri_account")).toString() + u' ' +
                        lp.value(r, QStringLiteral("gz_afterJSTZ")).toString() + u' ' +
                        lp.value(r, QStringLiteral("zhlx_cn")).toString().left(2);
        // Sorted before the comparison, since the test makes no demand on the order of the
        // details.
        seen.sort();
        EXPECT_EQ(seen, QStringList({"123456789036 1000 基本", "123456789048 100.1 基本"}));
        return 0;
    });
    details->click();

    // Every row normal again: the one footer row of the grid, no details.
    dm->Conn.exec(QStringLiteral("update tb02_private_tmp set hj_state = '010'"));
    form.getStatisticalLine();
    // With no abnormal rows the three lines give way to the grid's single one, whose caption is
    // "总数：" and not "总人数：".
    ASSERT_EQ(grid->footerRows().size(), 1);
    EXPECT_EQ(footer(0, "empid"), QStringLiteral("总数："));
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("pnlDetails")), nullptr);
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    form.btnExit->click();
}
