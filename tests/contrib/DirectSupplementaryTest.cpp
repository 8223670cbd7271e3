// The direct-connect supplementary payment's rules: the subtotal, the JSON the centre assesses, the form's
// and each person's checks, the workbook rows, the whole import with its failure workbook and the batch
// submission's refusals before anything is sent.

#include "../core/rules/DataModuleFixture.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DirectSupplementary.h"
#include "ScriptedUi.h"
#include "Workbook.h"
#include "YJCECal.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

using namespace zkwtest;
using namespace Qt::StringLiterals;
using zkw::ui::MsgIcon;
using zkw::workbook::Sheet;
using Row = ImportRunnerOptions::Row;

namespace {

// Fund years from July to June; the oldest row stands for the years the centre does not pay online.
void seedParameters()
{
    // The limits of the CanBJ cases come from here: twice 12 percent of 31000 is 7440, the
    // greatest monthly amount taken for 202101 to 202103. No row covers 202207 to 202306, so tests
    // that need a valid person have to keep to the years listed.
    JCJSRows = {
        {"201401", "201506", "20000", "1500", "1500", "12|8|5", "5|3", "1", "0", ""},
        {"202007", "202106", "31000", "2100", "2100", "12|8|5", "5|3", "1", "2020", ""},
        {"202107", "202206", "32000", "2200", "2200", "12|8|5", "5|3", "1", "2021", ""},
        {"202307", "202406", "35000", "2400", "2400", "12|8|5", "5|3", "1", "2023", ""},
    };
}

// Builds a row in the layout that grid, import and JSON share: a blank first column, then fund,
// account, name, start, end, monthly amount and subtotal. Amounts are texts in yuan and months are
// yyyymm. The fund is fixed to the basic one.
QStringList person(const char* account, const char* name, const char* from, const char* to, const char* monthly,
                   const char* subtotal)
{
    return {QString(), u"基本"_s, QString::fromLatin1(account), QString::fromUtf8(name), QString::fromLatin1(from),
            QString::fromLatin1(to), QString::fromLatin1(monthly), QString::fromLatin1(subtotal)};
}

// Gives the rules a unit, its parameters and a request for basic accounts with no window and no
// centre. The rules read these from global variables and leave their results in BJ and ZLHBJInfo,
// which is where the tests look.
class DirectSupplementaryRules : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        DataModuleOnTemplate::SetUp();
        seedParameters();
        LoadCodeListsFrom(dm->aqTemp);
        SysInfo.Account = u"887460931205"_s;
        ZLHBJInfo = {};
        ZLHBJInfo.sYWLX = u"补缴"_s;
        ZLHBJInfo.sZHLX = u"10"_s;
        // Arrives in BJ.Course as "1" once a person is submitted.
        ZLHBJInfo.iBJReason = 1;
        // The two funds have different last months, so the cases for 2024 pass only if the row of
        // the request's own fund is read: 202406 here, not 202311.
        dm->Conn.exec(u"insert into tb07_unit (zhlx, unit_code, last_pay_month, open_date) values "
                      "('10', '887460931205', '202406', '20150301'), ('20', '209887460931', '202311', '20150301')"_s);
    }
    void TearDown() override
    {
        // Global like the request, and left filled it would set the limits for later fixtures.
        JCJSRows.clear();
        DataModuleOnTemplate::TearDown();
    }
    static TBJ bj(const char* from, const char* to, const char* monthly)
    {
        // Name and account are fixed, so each refusal begins with the same heading and the cases
        // differ in period and amount alone.
        TBJ b;
        b.Name = u"张三"_s;
        b.Account = u"123456789205"_s;
        b.BJbgdate1 = QString::fromLatin1(from);
        b.BJeddate1 = QString::fromLatin1(to);
        b.YBJE1 = QString::fromLatin1(monthly);
        return b;
    }
};

TEST(DirectSupplementaryPure, SubtotalCountsBothEnds)
{
    // Amounts are in fen. November to February is four months across the turn of the year, 4 times
    // 60000 = 240000. A reversed period gives 0, which the row check in turn depends on.
    const struct {
        qint64 monthly;
        const char *from, *to;
        qint64 subtotal;
    } cases[] = {
        {20000, "202401", "202412", 240000},
        {20000, "202405", "202405", 20000},
        {60000, "202311", "202402", 240000},
        {20000, "202402", "202401", 0},
        {0, "202401", "202412", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to);
        EXPECT_EQ(BjblSubtotal(c.monthly, QString::fromLatin1(c.from), QString::fromLatin1(c.to)), c.subtotal);
    }
}

TEST(DirectSupplementaryPure, JsonOfOneAndThreePersons)
{
    // Only the account, the two months and the subtotal go into the JSON; fund, name and monthly
    // amount stay behind. The keys stand in a fixed order, as the centre's text is compared
    // exactly.
    EXPECT_EQ(getPLBJJson({person("123456789205", "张三", "202401", "202403", "600", "1800")}),
              uR"({"zlbjList":[{"end":"202403","personAccountFundNum":"123456789205","start":"202401","totalRemitAmount":"1800"}]})"_s);
    // Persons keep the order of the grid and are parted by commas, with none after the last.
    EXPECT_EQ(getPLBJJson({person("123456789205", "张三", "202401", "202403", "600", "1800"),
                           person("223456789205", "李四", "202402", "202402", "500", "500"),
                           person("323456789205", "王五", "202312", "202401", "400", "800")}),
              uR"({"zlbjList":[{"end":"202403","personAccountFundNum":"123456789205","start":"202401","totalRemitAmount":"1800"},)"
              uR"({"end":"202402","personAccountFundNum":"223456789205","start":"202402","totalRemitAmount":"500"},)"
              uR"({"end":"202401","personAccountFundNum":"323456789205","start":"202312","totalRemitAmount":"800"}]})"_s);
}

TEST_F(DirectSupplementaryRules, CanBJ)
{
    // CanBJ puts this heading before each reason, so that in a batch the message tells whose row
    // is meant.
    const QString head = u"职工：张三，账号：123456789205\r\r"_s;
    // "end before start" also has an odd amount and still reports the period, which fixes the
    // order of the checks. "one month later" is no crossing of years: counted one month back,
    // 202405 to 202407 is 202404 to 202406, all in one year. For 202107 to 202108 the same step
    // gives 202106 and 202107, which lie in two.
    const struct {
        const char* name;
        TBJ bj;
        QString reason; // empty: passes
    } cases[] = {
        {"within a fund year", bj("202101", "202103", "300"), {}},
        {"end before start", bj("202103", "202101", "301"), u"起始时间应小于结束时间！"_s},
        {"odd amount", bj("202101", "202103", "301"), u"月缴补缴额必须是2的整数倍!"_s},
        {"fraction", bj("202101", "202103", "300.5"), u"月缴补缴额必须是2的整数倍!"_s},
        {"end at the unit's last month", bj("202404", "202406", "300"), {}},
        {"one month later", bj("202405", "202407", "300"), u"补缴月份（202407）超过单位末次汇缴月份（202406），请至柜面办理！"_s},
        // Counted one month back, July falls into the year before.
        {"crossing a fund year", bj("202107", "202108", "300"),
         u"补缴时间不能跨越公积金年度！\n\n\n(2019年度较为特殊，若补缴此年度，请拆分成“201904-201908”、“201909-202006”2个时间段进行办理。)"_s},
        {"no online year", bj("201402", "201403", "300"), u"网上不办理2015年7月之前的补缴。"_s},
        {"below the least deposit", bj("202101", "202103", "200"), u"月补缴金额不能超出当年月缴存上下限！"_s},
        {"above the greatest deposit", bj("202101", "202103", "7442"), u"月补缴金额不能超出当年月缴存上下限！"_s},
        {"at the greatest deposit", bj("202101", "202103", "7440"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a message left over from one cannot satisfy the next; a case
        // that passes must show none.
        ScriptedUi ui;
        if (!c.reason.isEmpty())
            ui.expectMessage(head + c.reason, zkw::ui::IDOK, MsgIcon::Error);
        EXPECT_EQ(CanBJ(c.bj), c.reason.isEmpty());
    }
}

// The form's own checks come first and send nothing; the end month is looked at before the amount.
TEST_F(DirectSupplementaryRules, SingleFormChecks)
{
    // Amounts are in fen here. The second entry has two faults, a reversed period and no amount,
    // and must report the period.
    const struct {
        BjblEntry entry;
        QString message;
    } cases[] = {
        {{"", "", "202401", "202403", 30000}, u"请选择职工！"_s},
        {{"张三", "123456789205", "202403", "202401", 0}, u"起始时间应小于结束时间！"_s},
        {{"张三", "123456789205", "202401", "202403", 0}, u"请输入月补缴金额！"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ScriptedUi ui;
        ui.expectMessage(c.message, zkw::ui::IDOK, MsgIcon::Information);
        EXPECT_FALSE(SubmitSingleBJ(c.entry));
    }
    // A person refused by CanBJ: BJ and the request are filled, nothing is sent.
    ScriptedUi ui;
    ui.expectMessage(u"职工：张三，账号：123456789205\r\r月缴补缴额必须是2的整数倍!"_s);
    // 30100 fen is 301 yuan, odd and therefore refused, but over three months it still gives the
    // 903 found below.
    EXPECT_FALSE(SubmitSingleBJ({u"张三"_s, u"123456789205"_s, u"202101"_s, u"202103"_s, 30100}));
    // BJ is filled before CanBJ judges it, so the fields hold this person even though the call
    // returned false.
    EXPECT_EQ(BJ.ZHLX, u"10"_s);
    EXPECT_EQ(BJ.Course, u"1"_s); // 漏缴补缴
    EXPECT_EQ(BJ.YBJE1, u"301"_s);
    EXPECT_EQ(BJ.BJXJ1, u"903"_s);
    EXPECT_EQ(BJ.BJhj, u"903"_s);
    EXPECT_EQ(BJ.BJBL1, u"0"_s);
    // The request is written before the check as well; after a refusal it describes a payment that
    // was not sent.
    EXPECT_EQ(ZLHBJInfo.sNumber, u"1"_s);
    EXPECT_EQ(ZLHBJInfo.sAmount, u"903"_s);
    EXPECT_EQ(ZLHBJInfo.PLBJJson,
              uR"({"zlbjList":[{"end":"202103","personAccountFundNum":"123456789205","start":"202101","totalRemitAmount":"903"}]})"_s);
}

// A sheet of one header row and the given data rows (cells A-G as texts).
Sheet sheetOf(std::initializer_list<std::initializer_list<const char*>> rows)
{
    Sheet s;
    const char* headers[] = {"账户类型", "公积金账号", "姓名", "起始时间", "结束时间", "月补缴金额", "月补缴金额小计"};
    for (int c = 0; c < 7; ++c)
        s.setText(0, c, QString::fromUtf8(headers[c]));
    int r = 1;
    for (const auto& row : rows) {
        int c = 0;
        for (const char* text : row) {
            // An empty text leaves the cell unset, so a row of empty texts is a truly blank row
            // and not one of empty strings.
            if (*text)
                s.setText(r, c, QString::fromUtf8(text));
            ++c;
        }
        ++r;
    }
    return s;
}

// Stands in for the staff list: it looks at the name alone and turns down 无名, so the other rows
// fail for their own fault and not for being unlisted.
bool anyStaff(const QString&, const QString& name) { return name != u"无名"_s; }

TEST_F(DirectSupplementaryRules, RowReasons)
{
    // The reversed period reports the subtotal, not the period: its subtotal counts as 0, which is
    // not 1800. Likewise 1200 is refused because 3 times 600 is 1800. The reader takes months
    // written with a hyphen, so 202401 as plain text is turned down.
    const struct {
        const char* name;
        const char* zhlx;
        std::initializer_list<const char*> row;
        const char* reason; // empty: taken; "-": skipped
    } cases[] = {
        {"good text months", "10", {"基本", "123456789205", "张三", "2024-01", "2024-03", "600", "1800"}, ""},
        {"other fund skipped", "10", {"补充", "209456789012", "张三", "2024-01", "2024-03", "600", "1800"}, "-"},
        {"bad type", "10", {"基", "123456789205", "张三", "2024-01", "2024-03", "600", "1800"}, "账户类型格式错误！"},
        {"short account", "10", {"基本", "12345678205", "张三", "2024-01", "2024-03", "600", "1800"}, "公积金账号必须12位！"},
        {"letter in account", "10", {"基本", "12345a789205", "张三", "2024-01", "2024-03", "600", "1800"}, "公积金账号格式错误！"},
        {"basic not 205", "10", {"基本", "123456789206", "张三", "2024-01", "2024-03", "600", "1800"}, "公积金账号格式错误！"},
        {"supplementary ending 205", "20", {"补充", "123456789205", "张三", "2024-01", "2024-03", "600", "1800"},
         "补充公积金账号格式错误！"},
        {"no name", "10", {"基本", "123456789205", "", "2024-01", "2024-03", "600", "1800"}, "姓名为空或者过长！"},
        {"long name", "10", {"基本", "123456789205", "张三张三张三张三张三张三张三张三张三张三张", "2024-01", "2024-03", "600", "1800"},
         "姓名为空或者过长！"},
        {"no start", "10", {"基本", "123456789205", "张三", "", "2024-03", "600", "1800"}, "起始时间为空！"},
        {"start as yyyymm", "10", {"基本", "123456789205", "张三", "202401", "2024-03", "600", "1800"}, "起始时间不正确！"},
        {"no end", "10", {"基本", "123456789205", "张三", "2024-01", "", "600", "1800"}, "结束时间为空！"},
        {"bad end", "10", {"基本", "123456789205", "张三", "2024-01", "2024-13", "600", "1800"}, "结束时间不正确！"},
        {"no amount", "10", {"基本", "123456789205", "张三", "2024-01", "2024-03", "", "1800"}, "月缴存额为空！"},
        {"amount text", "10", {"基本", "123456789205", "张三", "2024-01", "2024-03", "六百", "1800"}, "月缴存额不是合法的数字！"},
        {"fractional amount", "10", {"基本", "123456789205", "张三", "2024-01", "2024-03", "600.5", "1801.5"},
         "月缴存额不是合法的数字！"},
        {"no subtotal", "10", {"基本", "123456789205", "张三", "2024-01", "2024-03", "600", ""}, "月缴存额为空！"},
        {"wrong subtotal", "10", {"基本", "123456789205", "张三", "2024-01", "2024-03", "600", "1200"}, "月缴存额小计不正确！"},
        {"end before start", "10", {"基本", "123456789205", "张三", "2024-03", "2024-01", "600", "1800"}, "月缴存额小计不正确！"},
        {"huge amount", "10", {"基本", "123456789205", "张三", "2024-01", "2024-03", "99999999999999999", "1800"},
         "月缴存额不是合法的数字！"},
        {"not listed", "10", {"基本", "123456789205", "无名", "2024-01", "2024-03", "600", "1800"}, "无该职工!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s = sheetOf({c.row});
        // A reader remembers the rows it has taken, to find duplicates and to add up, so each case
        // needs its own.
        PlbjRowReader reader(QString::fromLatin1(c.zhlx), anyStaff);
        const Row r = reader.read(s, 1);
        const QString reason = QString::fromUtf8(c.reason);
        if (reason.isEmpty()) {
            EXPECT_EQ(r, Row::Taken);
            ASSERT_EQ(reader.persons().size(), 1);
            // The months have lost their hyphen on the way from the sheet to the grid row.
            EXPECT_EQ(reader.persons()[0], person("123456789205", "张三", "202401", "202403", "600", "1800"));
        } else if (reason == u"-"_s) {
            // Taken does not mean that a person was added: a row of the other fund is passed over,
            // without counting as failed.
            EXPECT_EQ(r, Row::Taken);
            EXPECT_TRUE(reader.persons().isEmpty());
            EXPECT_EQ(reader.failed(), 0);
        } else {
            EXPECT_EQ(r, Row::Rejected);
            // The reason is written into the sheet itself, which is how it gets into the failure
            // workbook later.
            EXPECT_EQ(s.text(1, kPlbjReasonCol), reason);
            EXPECT_EQ(reader.failed(), 1);
            EXPECT_TRUE(reader.persons().isEmpty());
        }
    }
}

TEST_F(DirectSupplementaryRules, DateCellsDuplicatesAndIllegalCharacters)
{
    // The months of the first row stay blank here and are set as real date cells below.
    Sheet s = sheetOf({{"基本", "123456789205", "张三", "", "", "600", "600"},
                       {"基本", "223456789205", "李四", "2024-02", "2024-02", "500", "500"},
                       {"基本", "223456789205", "李四", "2024-02", "2024-02", "500", "500"},
                       {"基本", "323456789205", "王*五", "2024-02", "2024-02", "500", "500"}});
    // The day is dropped: 15 January and 1 January both become 202401, so the row counts as one
    // month and its subtotal of 600 is right.
    s.setDate(1, 3, QDate(2024, 1, 15));
    s.setDate(1, 4, QDate(2024, 1, 1));
    PlbjRowReader reader(u"10"_s, anyStaff);
    ScriptedUi ui;
    EXPECT_EQ(reader.read(s, 1), Row::Taken);
    EXPECT_EQ(reader.read(s, 2), Row::Taken);
    EXPECT_EQ(reader.read(s, 3), Row::Rejected);
    // The reason counts rows from 1 with the header included, so the row at index 2 is called row
    // 3.
    EXPECT_EQ(s.text(3, kPlbjReasonCol), u"与第3行记录重复"_s);
    ui.expectMessage(u"内容中有非法字符*,若出现在联系电话中需改为减号-，其他情况均改为英文字母大写X"_s);
    // Stop differs from Rejected: it ends the reading and shows its message at once, where a
    // rejected row just gets its reason written down.
    EXPECT_EQ(reader.read(s, 4), Row::Stop);
    EXPECT_TRUE(reader.illegal());
    ASSERT_EQ(reader.persons().size(), 2);
    EXPECT_EQ(reader.persons()[0].mid(kPlStart, 2), (QStringList{u"202401"_s, u"202401"_s}));
    // The duplicate adds nothing: 600 + 500 = 1100 for two persons.
    EXPECT_EQ(reader.withTotals().last(),
              (QStringList{QString(), u"总数："_s, u"2"_s, QString(), QString(), QString(), u"总缴存额： "_s, u"1100"_s}));
}

class DirectSupplementaryImport : public DirectSupplementaryRules {
protected:
    QString write(const Sheet& s, const char* name = "list.xlsx")
    {
        // A folder of its own for the input, because the failure workbook is written beside the
        // workbook that was read.
        const QString file = dir.file(QStringLiteral("in/") + QLatin1String(name));
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(zkw::workbook::writeWorkbook(s, file));
        return file;
    }
    // The failure workbook takes the extension of the imported file, so a test that imports an xls
    // asks for "xls".
    QString feedback(const char* ext = "xlsx") { return dir.file(QStringLiteral("in/失败反馈.") + QLatin1String(ext)); }
};

TEST_F(DirectSupplementaryImport, TwoHundredRowsBringTheFirst180)
{
    Sheet s = sheetOf({});
    for (int i = 0; i < 200; ++i) {
        // Nine digits and 205 make 12, and i keeps each account different, so no row fails the
        // account or the duplicate check and the limit alone decides.
        const QStringList row{u"基本"_s, QString::number(100000000 + i) + u"205"_s, u"职工%1"_s.arg(i), u"2024-01"_s, u"2024-01"_s,
                              u"600"_s, u"600"_s};
        for (int c = 0; c < 7; ++c)
            s.setText(i + 1, c, row[c]);
    }
    // Filled beforehand to show that the import replaces the grid and does not add to it.
    PlbjRows grid{person("1", "x", "", "", "", "")};
    ScriptedUi ui;
    // The limit is announced first and the import then still finishes as a success.
    ui.expectMessage(u"批量补缴一次最多导入180条，请分批导入！"_s);
    ui.expectMessage(u"导入完毕！"_s);
    EXPECT_TRUE(ImportZLPLBJ(u"10"_s, anyStaff, grid, write(s)));
    // 180 persons and the totals row, with 180 times 600 = 108000; the remaining 20 rows are
    // dropped, not reported as failed.
    ASSERT_EQ(grid.size(), 181);
    EXPECT_EQ(grid.last(), (QStringList{QString(), u"总数："_s, u"180"_s, QString(), QString(), QString(), u"总缴存额： "_s,
                                        u"108000"_s}));
    EXPECT_FALSE(QFileInfo::exists(feedback()));
}

TEST_F(DirectSupplementaryImport, FaultyRowsGiveTheFailureWorkbookAndAnEmptyGrid)
{
    PlbjRows grid{person("1", "x", "", "", "", "")};
    ScriptedUi ui;
    ui.expectMessage(u"导入完毕！\r存在2条错误记录，详情请查看“失败反馈.xls”文件！"_s);
    // One good row, its duplicate, a blank row that is passed over and not counted, and a row
    // whose 3 times 601 = 1803 does not match 1800: two errors.
    EXPECT_FALSE(ImportZLPLBJ(u"10"_s, anyStaff, grid,
                              write(sheetOf({{"基本", "123456789205", "张三", "2024-01", "2024-03", "600", "1800"},
                                             {"基本", "123456789205", "张三", "2024-01", "2024-03", "600", "1800"},
                                             {"", "", "", "", "", "", ""},
                                             {"基本", "223456789205", "李四", "2024-01", "2024-03", "601", "1800"}}),
                                    "list.xls")));
    // One faulty row is enough to withhold the good ones as well, so a batch is taken whole or not
    // at all.
    EXPECT_TRUE(grid.isEmpty());
    const auto back = zkw::workbook::readWorkbook(feedback("xls"));
    ASSERT_TRUE(back);
    // The good row is there too, without a reason, and the rows keep their places, so the last
    // fault is still found at index 4.
    EXPECT_EQ(back->text(1, kPlbjReasonCol), QString());
    EXPECT_EQ(back->text(2, kPlbjReasonCol), u"与第2行记录重复"_s);
    EXPECT_EQ(back->text(4, kPlbjReasonCol), u"月缴存额小计不正确！"_s);
}

TEST_F(DirectSupplementaryImport, IllegalCharacterStopsWithNothingToSubmit)
{
    PlbjRows grid;
    ScriptedUi ui;
    // The sole message: after a stop the import does not report that it has finished.
    ui.expectMessage(u"内容中有非法字符%,需改为全角汉字的全角百分号％"_s);
    EXPECT_FALSE(ImportZLPLBJ(u"10"_s, anyStaff, grid,
                              write(sheetOf({{"基本", "123456789205", "张三", "2024-01", "2024-03", "600", "1800"},
                                             {"基本", "223456789205", "李%四", "2024-01", "2024-03", "600", "1800"}}))));
    // The valid first row is discarded with the rest.
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(feedback()));
}

// Every row of the other fund: a totals row of nobody, which the submission refuses without a file.
TEST_F(DirectSupplementaryImport, OtherFundOnlyGivesNobodyToSubmit)
{
    PlbjRows grid;
    {
        // In a block of its own, so that this ScriptedUi is gone before the loop below makes the
        // next one.
        ScriptedUi ui;
        ui.expectMessage(u"导入完毕！"_s);
        EXPECT_TRUE(ImportZLPLBJ(u"10"_s, anyStaff, grid,
                                 write(sheetOf({{"补充", "209456789012", "张三", "2024-01", "2024-03", "600", "1800"}}))));
    }
    ASSERT_EQ(grid.size(), 1);
    // In the totals row the account column holds the number of persons, and that is 0 here.
    EXPECT_EQ(grid[0].value(kPlAccount), u"0"_s);
    // The totals row of nobody and a grid without any row have to be refused in the same way.
    for (const PlbjRows& g : {grid, PlbjRows{}}) {
        ScriptedUi ui;
        ui.expectMessage(u"没有人员，请先进行批量导入！"_s, zkw::ui::IDOK, MsgIcon::Error);
        EXPECT_FALSE(SubmitZLPLBJ(g));
    }
    EXPECT_FALSE(QFileInfo::exists(ZlplbjFilePath(u"10"_s, QDate::currentDate())));
}

// A person refused by CanBJ stops the batch before its file is written.
TEST_F(DirectSupplementaryImport, RefusedPersonStopsTheBatch)
{
    // The first person passes, so the batch is checked beyond its first row before anything is
    // written.
    const PlbjRows grid{person("123456789205", "张三", "202101", "202103", "300", "900"),
                        person("223456789205", "李四", "202405", "202407", "300", "900"),
                        {QString(), u"总数："_s, u"2"_s, QString(), QString(), QString(), u"总缴存额： "_s, u"1800"_s}};
    ScriptedUi ui;
    ui.expectMessage(u"职工：李四，账号：223456789205\r\r补缴月份（202407）超过单位末次汇缴月份（202406），请至柜面办理！"_s);
    EXPECT_FALSE(SubmitZLPLBJ(grid));
    // BJ is reused from person to person and is left at the one who was refused.
    EXPECT_EQ(BJ.Name, u"李四"_s);
    // This is the amount of the whole batch from the totals row, not the 900 of the person.
    EXPECT_EQ(BJ.BJhj, u"1800"_s);
    EXPECT_FALSE(QFileInfo::exists(ZlplbjFilePath(u"10"_s, QDate::currentDate())));
}

TEST_F(DirectSupplementaryImport, BatchFileNames)
{
    SysInfo.AppPath = u"/prog/"_s;
    // jb marks the basic fund and bc below the supplementary one; the unit's code is the same in
    // both names. The date is the only part that changes between days, so a second batch of one
    // fund on one day has the same path.
    EXPECT_EQ(ZlplbjFilePath(u"10"_s, QDate(2024, 6, 5)), u"/prog/upload/ZLPLBJ_jb_887460931205_20240605"_s);
    EXPECT_EQ(ZlplbjFilePath(u"20"_s, QDate(2024, 6, 5)), u"/prog/upload/ZLPLBJ_bc_887460931205_20240605"_s);
}

} // namespace
