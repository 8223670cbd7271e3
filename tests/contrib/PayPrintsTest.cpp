// The payment form's hidden print commands: the centre's change list of a month (its reader over hand-made
// files), the slip's figures, the change list and the supplementary-payment list they prepare, and the
// form's two buttons reaching the report seam.

#include "../core/rules/DataModuleFixture.h"
#include "BusinessRecords.h"
#include "Catalogue.h"
#include "Amounts.h"
#include "ChangeListFile.h"
#include "CodeLists.h"
#include "Edits.h"
#include "PayFormshotData.h"
#include "RemittancePrintData.h"
#include "ReportFolder.h"
#include "RptPub.h"
#include "ScriptedUi.h"
#include "StringGrid.h"
#include "PayerAccountForms.h"
#include "TfZLHJS.h"
#include "TfZLHJS_YQ.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>

using namespace zkwtest;
using namespace Qt::StringLiterals;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// One person record: name 12, ID 20, account 14, code 3, deposit 20, salary 20, ratio 3, a last field 3.
QString record(const QString& name, const QString& id, const QString& account, const QString& code,
               const QString& deposit, const QString& salary = u"5000"_s, const QString& ratio = u"12"_s)
{
    // leftJustified pads a short value but does not cut a long one, so a value wider than its
    // field would shift the fields behind it. Widths count characters, not bytes: 张三 gets ten
    // spaces. The account therefore starts at character 32, and a whole record has 95.
    return name.leftJustified(12) + id.leftJustified(20) + account.leftJustified(14) + code.leftJustified(3)
           + deposit.leftJustified(20) + salary.leftJustified(20) + ratio.leftJustified(3) + u"XYZ"_s;
}

// Records before "--" belong to the basic fund, those between "--" and "==" to the supplementary
// one, and the line after "==" is the summary. It holds count and amount of increases, then of
// decreases, first for the basic fund and then for the other. They agree with the records: 600 +
// 450.5 = 1050.5 for codes 1 and 3, 300 for code 5, then 200 + 150 = 350 and 80 for code 6.
const QString kGoodList = QStringList{
    record(u"张三"_s, u"110101199003070011"_s, u"123456780205"_s, u"1"_s, u"600"_s),
    record(u"李四"_s, u"110101199003070022"_s, u"123456781205"_s, u"3"_s, u"450.5"_s),
    record(u"王五"_s, u"110101199003070033"_s, u"123456782205"_s, u"2"_s, u"100"_s), // no change the list shows
    record(u"赵六"_s, u"110101199003070044"_s, u"123456783205"_s, u"5"_s, u"300"_s),
    u"--"_s,
    record(u"张三"_s, u"110101199003070011"_s, u"209123456780"_s, u"1"_s, u"200"_s),
    record(u"孙七"_s, u""_s, u"209123456781"_s, u"3"_s, u"150"_s),
    record(u"周八"_s, u""_s, u"209123456782"_s, u"6"_s, u"80"_s),
    u"=="_s,
    u"2;1050.5;1;300;2;350;1;80"_s,
    u"=="_s,
}.join(u"\r\n"_s);

TEST(ChangeListReader, ReadsBothFundsAndTheSummary)
{
    QString reason;
    const auto list = ParseChangeList(kGoodList, reason);
    ASSERT_TRUE(list) << reason.toStdString();
    // The reader keeps the code 2 record too, hence four; it is dropped later, when the grid is
    // filled.
    ASSERT_EQ(list->basic.size(), 4);
    ASSERT_EQ(list->supplementary.size(), 3);
    const ChangeListRecord& r = list->basic[1];
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.name, "李四");
    EXPECT_EQ(r.idCard, "110101199003070022");
    EXPECT_EQ(r.account, "123456781205");
    EXPECT_EQ(r.code, "3");
    EXPECT_EQ(r.deposit, "450.5");
    EXPECT_EQ(r.salary, "5000");
    EXPECT_EQ(r.ratio, "12");
    EXPECT_EQ(list->supplementary[2].account, "209123456782");
    // The summary stays text at this stage; it is turned into numbers by the code that prepares
    // the print.
    EXPECT_EQ(list->summary, (QStringList{"2", "1050.5", "1", "300", "2", "350", "1", "80"}));

    // The centre's encoding: GB18030 bytes read the same.
    QStringEncoder gb("GB18030");
    const auto fromBytes = ParseChangeListBytes(gb.encode(kGoodList), reason);
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->basic[0].name, "张三");
}

TEST(ChangeListReader, RefusesABadLineNamingIt)
{
    // A valid first line, so that the bad lines in most cases lie further down and the reported
    // number has to be counted, not assumed.
    const QString good = record(u"张三"_s, u"1"_s, u"123456780205"_s, u"1"_s, u"600"_s);
    const struct {
        const char* name;
        QString text;
        QString reason;
    } cases[] = {
        {"no account", good + u"\n"_s + record(u"李四"_s, u"1"_s, u""_s, u"1"_s, u"600"_s),
         u"变更清册数据第2行缺少职工账号或变更类型。"_s},
        {"cut short", good + u"\n\n张三        110101"_s, u"变更清册数据第3行缺少职工账号或变更类型。"_s},
        {"deposit", record(u"李四"_s, u"1"_s, u"123456781205"_s, u"1"_s, u"六百"_s),
         u"变更清册数据第1行月缴存额“六百”不是数字。"_s},
        {"seven values", good + u"\n==\n1;600;0;0;0;0;0"_s, u"变更清册数据第3行汇总数据应有8项，实有7项。"_s},
        {"a count with a fraction", good + u"\n==\n1.5;600;0;0;0;0;0;0"_s,
         u"变更清册数据第3行汇总数据第1项“1.5”不是人数。"_s},
        {"an amount of text", good + u"\n==\n1;abc;0;0;0;0;0;0"_s, u"变更清册数据第3行汇总数据第2项“abc”不是金额。"_s},
        {"an empty amount", good + u"\n==\n1;;0;0;0;0;0;0"_s, u"变更清册数据第3行汇总数据第2项“”不是金额。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        EXPECT_FALSE(ParseChangeList(c.text, reason));
        // The whole text is compared, since the user is shown this reason and needs the line, the
        // item and the offending value.
        EXPECT_EQ(reason, c.reason);
    }
    // A closing separator after the eighth value is no ninth value; an empty file holds nothing.
    QString reason;
    const auto closed = ParseChangeList(good + u"\n==\n1;600;0;0;0;0;0;0;\n"_s, reason);
    ASSERT_TRUE(closed) << reason.toStdString();
    EXPECT_EQ(closed->summary.size(), 8);
    // An empty text gives a list without records, not a refusal, so a caller has to check for
    // missing records itself.
    const auto empty = ParseChangeList({}, reason);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->basic.isEmpty() && empty->summary.isEmpty());
}

TEST(ChangeListReader, FileIsDeletedAfterReadingAndTooLargeIsRefused)
{
    TempDir dir;
    const QString path = dir.file(u"9401"_s);
    // The second content is one byte over the limit, the smallest size that must be refused.
    for (const QByteArray& bytes : {kGoodList.toUtf8(), QByteArray(kChangeListMaxBytes + 1, ' ')}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the bytes to disk, and the reader can then open and delete the file.
        f.close();
        QString reason;
        const auto list = ReadChangeListFile(path, reason);
        // The good list is within the limit and is read; the oversized one is refused.
        EXPECT_EQ(bool(list), bytes.size() <= kChangeListMaxBytes);
        // The file must be gone in both cases, so a refusal leaves no personal data behind either.
        EXPECT_FALSE(QFile::exists(path));
    }
    QString reason;
    // The loop's last run deleted the file, so this call meets a path that does not exist.
    EXPECT_FALSE(ReadChangeListFile(path, reason));
    EXPECT_EQ(reason, "变更清册数据文件无法读取。");
}

// The centre's file comes through the download hook, which records what was asked.
class PayPrints : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        DataModuleOnTemplate::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        SysInfo.CompanyName = u"明湖示例有限公司"_s;
        // The same number that unit() stores as unit_code for type 10.
        SysInfo.Account = u"887460931205"_s;
        // Takes the place of the real download. It notes the request, writes centreFile beside the
        // requested name with ".txt" added, and reports back through FtpParams: isSuccess and the
        // path of the unpacked file. The lambda holds this, so it must not outlive the fixture;
        // TearDown removes it.
        ConnectionHooks().ftpDownloadFile = [this](const QString& servlet, const QString& params, const QString& file) {
            asked << servlet + params + u' ' + QFileInfo(file).fileName();
            // Leaving before isSuccess is set is what makes the download count as failed. The
            // check is for null and not for empty, so an empty file could still be delivered.
            if (centreFile.isNull())
                return;
            const QString unpacked = file + u".txt"_s;
            QFile f(unpacked);
            if (!f.open(QIODevice::WriteOnly))
                return;
            f.write(centreFile.toUtf8());
            // Set after the file has been written, so success is not reported when the file could
            // not be opened.
            FtpParams.isSuccess = 1;
            FtpParams.LocalFile = unpacked;
        };
    }
    // The hook and RptGrid point into this fixture object, to its strings and its grid. Both are
    // global and are cleared here, so that the next test does not inherit dangling pointers.
    void TearDown() override
    {
        ConnectionHooks() = {};
        RptInfo.RptGrid = nullptr;
        DataModuleOnTemplate::TearDown();
    }
    // Adds the unit's row for one fund, with the previous month's count and amount that the slip
    // starts from. The unit code follows from zhlx: 887460931205 for "10", 209887460932 for
    // anything else.
    void unit(const char* zhlx, const char* lastPayMonth, const char* lastPayTime, const char* prevNum,
              const char* prevAmount)
    {
        dm->Conn.exec(u"insert into tb07_unit (zhlx, unit_code, last_pay_month, lastpaytime, premon_pay_num, "
                      u"premon_pay_amount) values (?, ?, ?, ?, ?, ?)"_s,
                      {QString::fromLatin1(zhlx), QLatin1String(zhlx) == "10" ? u"887460931205"_s : u"209887460932"_s,
                       QString::fromLatin1(lastPayMonth), QString::fromLatin1(lastPayTime),
                       QString::fromLatin1(prevNum), QString::fromLatin1(prevAmount)});
    }
    // The defaults describe an entry that can be sent: Flag_ZL "1" marks it as direct-connect, and
    // an empty Operid_ZL means that it has not been sent yet.
    void supplementary(const char* operid, const char* workdate, const char* zhlx, const char* account,
                       const char* reason, const char* amount, const char* flag = "1", const char* sent = "")
    {
        dm->Conn.exec(u"insert into RPT_BJ (operid, workdate, zhlx, pri_account, bjyy, bjhe, Flag_ZL, Operid_ZL) "
                      u"values (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                      {QString::fromLatin1(operid), QString::fromLatin1(workdate), QString::fromLatin1(zhlx),
                       QString::fromLatin1(account), QString::fromLatin1(reason), QString::fromLatin1(amount),
                       QString::fromLatin1(flag), QString::fromLatin1(sent)});
    }
    // Finds the column by its caption, so the checks do not depend on column order. Row 1 is the
    // first data row.
    QString cell(const char* caption, int row) { return GridCell(&grid, QString::fromLatin1(caption), row); }

    QString centreFile; // null: the download fails
    QStringList asked;
    TStringGrid grid;
};

// The same file is prepared for one fund and then the other. Totals come from the summary line,
// rows from the records of that fund.
TEST_F(PayPrints, ChangeListOfEitherFund)
{
    centreFile = kGoodList;
    ASSERT_TRUE(PrepareChangeList(true, u"202403"_s, &grid));
    // The month goes into the request unchanged, and the target name is fixed.
    EXPECT_EQ(asked, QStringList{u"/DownloadServlet?opcode=777&date=202403 9401.bz2"_s});
    EXPECT_EQ(RptInfo.RptGrid, &grid);
    EXPECT_EQ(RptInfo.NumKH, 2);
    // Amounts are held in hundredths: 1050.5 from the summary becomes 105050.
    EXPECT_EQ(RptInfo.TotalKH, 105050);
    EXPECT_EQ(RptInfo.NumZC, 1);
    EXPECT_EQ(RptInfo.TotalZC, 30000);
    EXPECT_EQ(RptInfo.TotalRecord, 2);
    EXPECT_EQ(RptInfo.TotalNum, 1);
    // Increases fill the columns ending in 1, decreases those ending in 2. Both sides start at row
    // 1, so one grid row can show two unrelated persons.
    EXPECT_EQ(cell("memo1", 2), "3");
    EXPECT_EQ(cell("name1", 1), "张三");
    EXPECT_EQ(cell("idcard", 1), "110101199003070011");
    EXPECT_EQ(cell("account1", 1), "123456780"); // a basic account keeps its nine-digit core
    EXPECT_EQ(cell("yjce1", 2), "450.5");
    EXPECT_EQ(cell("salary", 1), "5000");
    EXPECT_EQ(cell("proportion", 1), "12");
    EXPECT_EQ(cell("memo2", 1), "5");
    EXPECT_EQ(cell("name2", 1), "赵六");
    EXPECT_EQ(cell("account2", 1), "123456783");
    EXPECT_EQ(cell("name1", 3), ""); // code "2" is no row
    // The unpacked file is removed once it has been read.
    EXPECT_FALSE(QFile::exists(SysInfo.AppPath + u"download/9401.bz2.txt"_s));

    // The supplementary fund: an opening carries its basic account in the ID column, a transfer in nothing.
    ASSERT_TRUE(PrepareChangeList(false, u"202403"_s, &grid));
    // Now the last four summary values count: 2;350;1;80.
    EXPECT_EQ(RptInfo.NumKH, 2);
    EXPECT_EQ(RptInfo.TotalKH, 35000);
    EXPECT_EQ(RptInfo.NumZC, 1);
    EXPECT_EQ(cell("account1", 1), "123456780");
    // 张三 has an ID number in the file, yet the cell shows the basic account, because for this fund
    // an opening (code 1) uses the column for it.
    EXPECT_EQ(cell("idcard", 1), BasicAccountOf(u"209123456780"_s));
    EXPECT_EQ(cell("idcard", 2), "");
    EXPECT_EQ(cell("memo2", 1), "6");
}

// Each refusal returns false and shows one error message.
TEST_F(PayPrints, ChangeListRefusals)
{
    // "no change" is a well-formed file with a complete summary of zeros, so it passes the reader
    // and is refused for having no rows. In "bad line" the reader's reason reaches the user word
    // for word.
    const struct {
        const char* name;
        QString file; // null: the download fails
        QString message;
    } cases[] = {
        {"download", QString(), u"下载变更清册数据失败！"_s},
        {"no change", u"--\n==\n0;0;0;0;0;0;0;0\n"_s, u"没有变更记录！"_s},
        {"bad line", record(u"张三"_s, u"1"_s, u"123456780205"_s, u"1"_s, u"x"_s),
         u"变更清册数据第1行月缴存额“x”不是数字。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        centreFile = c.file;
        RptInfo.RptGrid = nullptr;
        // A new ScriptedUi for each case keeps the expected messages apart.
        ScriptedUi ui;
        ui.expectMessage(c.message, IDOK, MsgIcon::Error);
        EXPECT_FALSE(PrepareChangeList(true, u"202403"_s, &grid));
    }
}

TEST_F(PayPrints, SlipFigures)
{
    // These are the figures of the month before; the slip adds the increases and takes off the
    // decreases.
    unit("10", "202402", "20240305 10:00:00", "30", "18000");
    unit("20", "202402", "", "5", "1000.5");
    centreFile = kGoodList;
    // For the basic fund 30 + 2 - 1 = 31 persons and 18000 + 1050.5 - 300 = 18750.5. For the
    // supplementary fund 5 + 2 - 1 = 6 and 1000.5 + 350 - 80 = 1270.5.
    const struct {
        bool basic;
        const char* month;
        QStringList figures; // last, increases, decreases, this month: count and amount each
        const char* title;
    } cases[] = {
        {true, "202403", {"30", "18000", "2", "1050.5", "1", "300", "31", "18750.5"}, "岷安市公积金汇缴书"},
        {false, "202403", {"5", "1000.5", "2", "350", "1", "80", "6", "1270.5"}, "岷安市补充住房公积金汇缴书"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basic);
        // The second argument picks the slip: true for the monthly remittance (sIsHJ), false for a
        // supplementary payment (sIsBJ).
        ASSERT_TRUE(PrepareSlipFigures(c.basic, true, QString::fromLatin1(c.month), QDate(2024, 3, 20)));
        const TRptHJS& r = RptHJS;
        EXPECT_EQ((QStringList{r.sLastMonCount, r.sLastMonSum, r.sMonIncCount, r.sMonIncSum, r.sMonDecCount,
                               r.sMonDecSum, r.sThisMonCount, r.sThisMonSum}),
                  c.figures);
        EXPECT_EQ(r.sTitle, QString::fromUtf8(c.title));
        EXPECT_EQ(r.sIsHJ, "1");
        EXPECT_EQ(r.sIsBJ, "0");
    }
    // RptHJS is global and still holds the last case, the supplementary fund, so the account is
    // the unit code of the type 20 row.
    EXPECT_EQ(RptHJS.sCmpAcco, "209887460932");

    // April: last month's figures are those of the base adjustment's list.
    dm->Conn.exec(u"insert into tb02_private_JSTZ (zhlx, pri_account, month_pay_afterJSTZ) values "
                  u"('10', 'a', 700), ('10', 'b', 650.5), ('20', 'c', 99)"_s);
    ASSERT_TRUE(PrepareSlipFigures(true, true, u"202404"_s, QDate(2024, 4, 20)));
    EXPECT_EQ(RptHJS.sLastMonCount, "2");
    EXPECT_EQ(RptHJS.sLastMonSum, "1350.5");
    EXPECT_EQ(RptHJS.sThisMonSum, "2101");
    // asked keeps growing over the calls, so the last entry is the April request.
    EXPECT_EQ(asked.last(), "/DownloadServlet?opcode=777&date=202404 9401.bz2");

    // No summary, or no file: the figures are refused.
    for (const QString& file : {record(u"张三"_s, u"1"_s, u"123456780205"_s, u"1"_s, u"600"_s), QString()}) {
        centreFile = file;
        ScriptedUi ui;
        // A failed download brings two messages, first its own and then the one about the figures,
        // so they are queued in that order.
        if (file.isNull())
            ui.expectMessage(u"下载变更清册数据失败！"_s, IDOK, MsgIcon::Error);
        ui.expectMessage(u"获取增加减少的人数和金额失败"_s, IDOK, MsgIcon::Error);
        EXPECT_FALSE(PrepareSlipFigures(true, true, u"202403"_s, QDate(2024, 3, 20)));
    }

    // The supplementary slip counts the direct-connect entries since the last payment, the picker's day
    // included.
    supplementary("1", "20240305 09:00:00", "10", "123456780205", "1", "600");
    // Its time of 16:00 must not push it past the picker's day. Reason 3 is counted as well; the
    // slip does not filter by reason.
    supplementary("2", "20240320 16:00:00", "10", "123456781205", "3", "400.5");
    supplementary("3", "20240321", "10", "123456782205", "1", "100");  // after the picker's day
    supplementary("4", "20240304", "10", "123456783205", "1", "100");  // before the last payment
    supplementary("5", "20240310", "10", "123456784205", "1", "100", "0"); // not a direct-connect entry
    supplementary("6", "20240310", "20", "209123456780", "1", "100");  // the other fund
    ASSERT_TRUE(PrepareSlipFigures(true, false, u"202403"_s, QDate(2024, 3, 20)));
    EXPECT_EQ(RptHJS.sBJCount, "2");
    // 600 + 400.5, the two entries that pass. The supplementary total uses the same field as the
    // monthly one.
    EXPECT_EQ(RptHJS.sThisMonSum, "1000.5");
    EXPECT_EQ(RptHJS.sIsBJ, "1");
    ScriptedUi ui;
    ui.expectMessage(u"没有数据！"_s, IDOK, MsgIcon::Error);
    // The picker's day lies before the last payment on 5 March, so the range is empty and even
    // entry 4 of that day is not found.
    EXPECT_FALSE(PrepareSlipFigures(true, false, u"202403"_s, QDate(2024, 3, 4)));
}

TEST_F(PayPrints, SupplementaryList)
{
    // There is a unit row for type 10 alone, yet the call for the supplementary fund below
    // succeeds with it.
    unit("10", "202402", "20240305 10:00:00", "30", "18000");
    // Names and ID numbers are spread over three tables. A normal basic account is found in
    // tb01_private_basic; a supplementary one leads through pri_account1 to its basic twin there;
    // the short account 00001 is known to tb_anolog alone.
    dm->Conn.exec(u"insert into tb01_private_basic (pri_account, id_card_num, name) values "
                  u"('123456780205', '110101199003070011', '张三'), ('123456781205', '110101199003070022', '李四')"_s);
    dm->Conn.exec(u"insert into tb02_private (zhlx, pri_account, pri_account1, name) values "
                  u"('20', '209123456781', '123456781205', '李四')"_s);
    dm->Conn.exec(u"insert into tb_anolog (anolog_account, zhlx, name, id_card_num) values "
                  u"('00001', '10', '模拟人', '110101199003070099')"_s);
    supplementary("1", "20240306", "10", "123456780205", "1", "600");
    supplementary("2", "20240305 11:00:00", "10", "00001", "3", "250");
    supplementary("3", "20240307", "10", "123456781205", "2", "300");  // reason 2: not on the basic list
    supplementary("4", "20240307", "10", "123456782205", "1", "300", "1", "ZL01"); // already sent
    supplementary("5", "20240307", "20", "209123456781", "2", "80");

    // One ScriptedUi serves the whole test, and each answer is queued just before the call that
    // asks.
    ScriptedUi ui;
    // Entries 2 and 3 have reasons other than 1, and the user has to agree before the basic list
    // is prepared.
    ui.expectMessage(u"直联补缴只允许操作补缴原因为\"漏缴\"的记录，是否继续？"_s, IDOK);
    ASSERT_TRUE(PrepareSupplementaryList(true, QDate(2024, 3, 20), &grid));
    EXPECT_EQ(RptInfo.TotalRecord, 2);
    EXPECT_EQ(RptInfo.TotalBJ, 90000); // reasons 1 and 2
    // Entry 2 of 5 March comes before entry 1 of 6 March, although it was inserted later. Its
    // five-digit account is shown unchanged.
    EXPECT_EQ(cell("pri_account", 1), "00001"); // ordered by work date
    EXPECT_EQ(cell("name", 1), "模拟人");
    EXPECT_EQ(cell("pri_account", 2), "123456780");
    EXPECT_EQ(cell("name", 2), "张三");
    EXPECT_EQ(cell("id_card_num", 2), "110101199003070011");
    EXPECT_EQ(cell("bjhe", 2), "600");

    // The supplementary fund takes reasons 1 and 2, with the person of the basic twin.
    ASSERT_TRUE(PrepareSupplementaryList(false, QDate(2024, 3, 20), &grid));
    EXPECT_EQ(RptInfo.TotalRecord, 1);
    // The stored account is 209123456781, but the row shows the nine-digit core of the twin
    // 123456781205.
    EXPECT_EQ(cell("pri_account", 1), "123456781");
    EXPECT_EQ(cell("name", 1), "李四");
    EXPECT_EQ(cell("id_card_num", 1), "110101199003070022");

    // Declining the reason question, no rows, or no payment date known.
    ui.expectMessage(u"直联补缴只允许操作补缴原因为\"漏缴\"的记录，是否继续？"_s, IDCANCEL);
    EXPECT_FALSE(PrepareSupplementaryList(true, QDate(2024, 3, 20), &grid));
    ui.expectMessage(u"没有数据!"_s, IDOK, MsgIcon::Error);
    // Entry 5 dates from 7 March, one day after the picker's day, so nothing is left.
    EXPECT_FALSE(PrepareSupplementaryList(false, QDate(2024, 3, 6), &grid));
    // Without a unit row there is no last payment to count from; the call returns false, and no
    // message is queued for it.
    dm->Conn.exec(u"delete from tb07_unit"_s);
    EXPECT_FALSE(PrepareSupplementaryList(true, QDate(2024, 3, 20), &grid));
}

// The hidden buttons print from what they prepared; prints read no widget.
TEST_F(PayPrints, HiddenButtonsReachTheReports)
{
    // The report files must be in place before a button prints.
    FillReportFolder(SysInfo.RptPath);
    unit("10", "202402", "20240305 10:00:00", "30", "18000");
    centreFile = kGoodList;
    TfZLHJS f;
    f.FormShow();
    // Year, month and the requested change list derive from this date: 2024, 03 and 202403.
    f.DateTimePicker1->setDate(QDate(2024, 3, 20));
    // The buttons are hidden but still work: click() does nothing on a disabled button, while a
    // hidden one responds.
    EXPECT_TRUE(f.BitBtn1->isHidden());
    EXPECT_TRUE(f.BitBtn4->isHidden());
    ScriptedUi ui;
    ui.expectMessage({}).expectReport(u"岷安市公积金汇缴书_直联.xml"_s);
    f.BitBtn1->click();
    EXPECT_EQ(RptInfo.hjyear, "2024");
    EXPECT_EQ(RptInfo.hjmonth, "03");
    EXPECT_TRUE(HJ.isHJ);
    // The button runs the same calculation as the slip figures above, 18000 + 1050.5 - 300.
    EXPECT_EQ(RptHJS.sThisMonSum, "18750.5");
    ASSERT_EQ(ui.reports().size(), 1);

    ui.expectReport({});
    // The second button downloads the list again; the hook writes a new file each time, since
    // reading deletes it.
    f.BitBtn4->click();
    // reports() accumulates over the test, so the expected size rises by one with each print.
    ASSERT_EQ(ui.reports().size(), 2);
    EXPECT_EQ(RptInfo.Date, "202403");
    EXPECT_EQ(RptInfo.TotalRecord, 2);

    // The supplementary kind prints its list.
    supplementary("1", "20240306", "10", "123456780205", "1", "600");
    // Changes what BitBtn4 does as well as its caption: the same button now prepares the
    // supplementary list instead of the change list.
    f.RadioButton4->click();
    EXPECT_EQ(f.BitBtn4->text(), "补缴清册");
    ui.expectReport({});
    f.BitBtn4->click();
    ASSERT_EQ(ui.reports().size(), 3);
    // 600 in hundredths.
    EXPECT_EQ(RptInfo.TotalBJ, 60000);
}

} // namespace

// The payer drop-down of both payment forms shows an account of the longest kind whole, also one added with
// "+" after the form was shown.
TEST_F(PayPrints, PayerListShowsTheWholeAccount)
{
    const QString account = u"62220000111122223333444455556666"_s; // 32 characters
    // The form opens with a four-digit account that SysParam names as the chosen one. The long
    // account comes later, so a width measured once at opening would be too small.
    dm->Conn.exec(u"insert into EX_HBJZFZH (account, bankname, accountname, qs_account, mobile, orgacode) "
                  u"values ('6222', '中国建设银行', '明湖示例有限公司', '105391000013', '13800000000', '91350100X')"_s);
    dm->Conn.exec(u"update SysParam set ValueChar = '6222' where ParamID = 'hbj_account'"_s);
    unit("10", "202402", "", "30", "18000");
    // Takes the form and its payer widgets separately, so that both payment forms go through the
    // same steps.
    const auto addAndCheck = [&account](zkw::ui::TForm& form, PayerRowWidgets* payer) {
        form.show();
        // Lets the layout settle with the short account before the long one is added.
        QApplication::processEvents();
        ScriptedUi ui;
        // Plays the user in the "+" dialog: it fills the four fields and accepts. It is queued
        // before the click because the click does not return until the dialog has closed.
        ui.expectModal([&account](QDialog* d) {
            auto* dialog = static_cast<TfHBJZHXX*>(d);
            dialog->Edit1->setText(account);
            dialog->Edit2->setText(u"105391000013"_s);
            dialog->Edit3->setText(u"明湖示例有限公司"_s);
            dialog->Edit4->setText(u"91350100X"_s);
            return int(QDialog::Accepted);
        });
        payer->Button1->click();
        // Pending layout events have to run first, or the width measured below would be the old
        // one.
        QApplication::processEvents();
        QComboBox* combo = payer->ComboBox1;
        // The account just added becomes the selected one.
        EXPECT_EQ(combo->currentText(), account);
        // The combo's own width includes frame and arrow, so the style is asked for the text field
        // alone. initFrom copies the widget's current rectangle into the option, and that is why
        // it comes after the layout.
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.currentText = combo->currentText();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        // Compares pixels in the combo's own font: if the field were narrower than the 32
        // characters, the account would be cut off.
        EXPECT_GE(field.width(), combo->fontMetrics().horizontalAdvance(account));
    };
    {
        // The block destroys this form before the second one is created.
        TfZLHJS f;
        f.FormShow();
        addAndCheck(f, f.payer);
    }
    {
        TfZLHJS_YQ f;
        f.FormShow();
        addAndCheck(f, f.payer);
    }
}
