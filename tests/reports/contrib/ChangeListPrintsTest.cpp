// The change lists and the supplementary-payment list as their previews would show them: the grid's
// rows carried into the templates' fields, the totals and the list month.

#include "ChangeListPrints.h"
#include "CodeLists.h"
#include "PrintsFixture.h"

#include <gtest/gtest.h>

using namespace zkwtest;

namespace {

// Both funds share this paper template, while the direct lists have one template per fund, so the
// direct test has to choose the file along with the routine.
const QString kPaper = QStringLiteral("岷安市公积金汇缴变更清册.xml");
const QString kDirect = QStringLiteral("岷安市公积金汇缴变更清册_直联.xml");
const QString kSuppDirect = QStringLiteral("岷安市补充住房公积金汇缴变更清册_直联.xml");
const QString kPaymentList = QStringLiteral("岷安市住房公积金补缴清册_直联.xml");
const QDate kDay(2024, 3, 15);

// The order is binding: setGrid pairs these names with the cells of a row by position. A row
// therefore needs thirteen cells, eight for the increase on the left and then five for the
// decrease on the right.
const QStringList kChangeColumns{"memo1", "name1", "idcard", "account1", "yjce1", "salary", "proportion",
                                 "zlbj1", "account2", "name2", "memo2", "yjce2", "zlbj2"};

// SetUp fills the globals that the print routines read, and show() runs one print under a scripted
// preview and hands back what the first report received. A test that needs other input overwrites
// the globals or the grid before it prints.
class ChangeListPrints : public PrintsFixture {
protected:
    void SetUp() override
    {
        PrintsFixture::SetUp();
        // The code rows go in before LoadCodeListsFrom, so that the loaded lists hold them. One
        // text is longer than four characters and one is shorter: on the direct lists 88 is cut to
        // 转出登记, while 89 stays 转出.
        exec("insert into CodeTab (flm, dm, dmqz) values ('205', '88', '职工部分转出登记'), ('205', '89', '转出')");
        LoadCodeListsFrom(dm->aqDo);
        RptInfo.Date = "202403";
        // The time of day must not reach the page: the direct lists print this value as
        // 2024年03月10日.
        SysInfo.DataTime = "20240310 08:00:00";
        // Sums are held in hundredths, so 30000 prints as 300.00. The page adds groups together:
        // its r totals join QF and ZR, which gives 1 + 2 = 3 persons and 1050 + 2000 = 3050,
        // printed as 30.50.
        RptInfo.NumKH = 2;
        RptInfo.TotalKH = 30000;
        RptInfo.NumQF = 1;
        RptInfo.NumZR = 2;
        RptInfo.TotalQF = 1050;
        RptInfo.TotalZR = 2000;
        RptInfo.NumFC = 1;
        RptInfo.NumXH = 1;
        RptInfo.NumZC = 1;
        // The o totals join FC, XH and ZC. With 1, 10 and 100 the sum is 111, printed as 1.11, and
        // a group left out or counted twice changes a digit of its own.
        RptInfo.TotalFC = 1;
        RptInfo.TotalXH = 10;
        RptInfo.TotalZC = 100;
        // Three shapes of row: both sides filled with a decrease kind that has a name, a zero
        // increase beside a kind that has none, and an increase of type 2 without ID, salary or
        // right side.
        setGrid(kChangeColumns,
                {{"1", "张三", "11010519491231002X", "100000001", "250", "5000", "12", "是", "100000009", "李四", "4",
                  "0", "否"},
                 {"3", "王五", "110105198001010035", "100000002", "0", "0", "12", "否", "100000010", "赵六", "7",
                  "120.5", "是"},
                 {"2", "孙七", "", "100000003", "100", "", "", "", "", "", "", "", ""}});
    }

    // What one preview received; the default values stand for a print that showed no report.
    struct Shown {
        QVariantMap variables;
        QList<QVariantMap> rows;
        int copies = 0;
    };
    // The expected file is registered before print() runs, since the preview opens during that
    // call. The PreviewUi lives for this one call, so a test can print in a loop and still find
    // its report at index 0.
    Shown show(const QString& file, const QString& source, const std::function<void()>& print)
    {
        PreviewUi ui;
        ui.expectReport(file);
        print();
        // Without a report, reports()[0] would be out of range. The empty result has copies at 0,
        // which cannot pass for the two copies the callers expect.
        if (ui.reports().isEmpty())
            return {};
        return {ui.reports()[0].variables, ui.reports()[0].dataSources.value(source), ui.copies.value(0)};
    }
    // A field that is missing from the row reads as an empty string, just like one that was set to
    // empty, so a comparison with "" accepts both.
    static QString field(const QVariantMap& row, const char* name) { return row.value(QString::fromLatin1(name)).toString(); }
};

} // namespace

// This runs without the fixture and loads no code lists itself. Both functions must give the same
// text: an unknown code is put into the unknown-type text between full-width brackets, and an
// empty code stays empty.
TEST(ChangeKinds, DecreaseCodesHaveTheirShortNames)
{
    const struct {
        const char* code;
        const char* text;
    } cases[] = {{"4", "销户"}, {"5", "转出"}, {"6", "封存"}, {"7", "未知类型（7）"}, {"A0", "未知类型（A0）"}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(ChangeKindName(c.code), QString::fromUtf8(c.text)) << c.code;
        EXPECT_EQ(ChangeKindNameBC(c.code), QString::fromUtf8(c.text)) << c.code;
    }
}

// Marks only for types 1 and 3, the decrease kinds, an empty right side, zero deposits empty, the birth
// date and sex from the ID, the list month from RptInfo.Date, the totals, two copies.
TEST_F(ChangeListPrints, PaperListCarriesTheGridRowsAndTotals)
{
    // Both routines fill the same template from the same data source; in the checks below they
    // differ in the unit account alone.
    for (const bool basic : {true, false}) {
        SCOPED_TRACE(basic);
        const Shown s = show(kPaper, "RMDBDataSet_HJBGQC", [basic] {
            basic ? PrintRemittanceChangeList(kDay) : PrintSupplementaryRemittanceChangeList(kDay);
        });
        // A wrong count must end the test here, because the code below indexes rows 0 to 2.
        ASSERT_EQ(s.rows.size(), 3);
        EXPECT_EQ(s.copies, 2);
        // Birth date and sex are worked out from the ID: in 11010519491231002X, characters 7 to 14
        // give 19491231 and the even 17th digit, 2, gives 女; in the second ID that digit is 3,
        // which gives 男. The third row has no ID, so its card type mark stays empty too.
        const QList<QStringList> expected{
            // fDigest_n, fCardType, fBirthday, fSex, fSum_n, fSalary_n, fDigest_o, fSum_o, fName_o, fZLBJ_n1, fZLBJ_n2
            {"①", "①", "19491231", "女", "250.00", "5000.00", "销户", "", "李四", "是", "否"},
            {"②", "①", "19800101", "男", "", "", "未知类型（7）", "120.50", "赵六", "否", "是"},
            {"", "", "", "", "100.00", "", "", "", "", "", ""}};
        for (int r = 0; r < 3; ++r) {
            const QVariantMap& row = s.rows[r];
            // The row is compared as one list, so a failure shows its eleven values together. The
            // fields must stand in the order of the heading above the table.
            EXPECT_EQ((QStringList{field(row, "fDigest_n"), field(row, "fCardType"), field(row, "fBirthday"),
                                   field(row, "fSex"), field(row, "fSum_n"), field(row, "fSalary_n"),
                                   field(row, "fDigest_o"), field(row, "fSum_o"), field(row, "fName_o"),
                                   field(row, "fZLBJ_n1"), field(row, "fZLBJ_n2")}),
                      expected[r])
                << "row " << r + 1;
        }
        EXPECT_EQ(field(s.rows[0], "fIDNo"), "11010519491231002X");
        EXPECT_EQ(field(s.rows[0], "fAcco_n"), "100000001");
        EXPECT_EQ(field(s.rows[0], "fProportion_n"), "12");
        EXPECT_EQ(field(s.rows[0], "fAcco_o"), "100000009");
        const QVariantMap& v = s.variables;
        EXPECT_EQ(v.value("sYear").toString(), "2024");
        EXPECT_EQ(v.value("sMon").toString(), "03");
        EXPECT_EQ(v.value("sDate").toDate(), kDay);
        EXPECT_EQ(v.value("sCmpAcco").toString(), basic ? "123456789205" : "209123456780");
        EXPECT_EQ(v.value("sCmpName").toString(), "岷安市测试有限公司");
        const QList<std::pair<const char*, const char*>> totals{
            {"sTotalCount_n", "2"}, {"sTotalSum_n", "300.00"}, {"sTotalCount_r", "3"},
            {"sTotalSum_r", "30.50"}, {"sTotalCount_o", "3"}, {"sTotalSum_o", "1.11"}};
        for (const auto& [name, value] : totals)
            EXPECT_EQ(v.value(name).toString(), QString::fromUtf8(value)) << name;
    }
}

// A list without rows still shows, without totals; the month comes from RptInfo.Date whoever set it.
TEST_F(ChangeListPrints, ListsWithoutRowsShowWithoutTotals)
{
    // The grid still holds the three rows from SetUp, so it is this count that decides how many
    // rows are printed.
    RptInfo.TotalRecord = 0;
    // A month that differs from both SetUp and kDay shows that the year and month are not taken
    // from the print date.
    RptInfo.Date = "202312";
    const struct {
        const char* file;
        const char* source;
        void (*print)(const QDate&);
    } lists[] = {{"岷安市公积金汇缴变更清册.xml", "RMDBDataSet_HJBGQC", PrintRemittanceChangeList},
                 {"岷安市公积金汇缴变更清册.xml", "RMDBDataSet_HJBGQC", PrintSupplementaryRemittanceChangeList},
                 {"岷安市公积金汇缴变更清册_直联.xml", "RMDBDataSet_HJBGQC_ZL", PrintRemittanceChangeListDirect},
                 {"岷安市补充住房公积金汇缴变更清册_直联.xml", "RMDBDataSet_HJBGQC_ZL",
                  PrintSupplementaryRemittanceChangeListDirect}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.file);
        const Shown s = show(QString::fromUtf8(l.file), l.source, [&l] { l.print(kDay); });
        EXPECT_TRUE(s.rows.isEmpty());
        // This also proves that the report was shown, as show() returns 0 copies otherwise.
        EXPECT_EQ(s.copies, 2);
        EXPECT_EQ(s.variables.value("sYear").toString(), "2023");
        EXPECT_EQ(s.variables.value("sMon").toString(), "12");
        // The total variables must not be set at all, which is more than being empty.
        EXPECT_FALSE(s.variables.contains("sTotalCount_n"));
        EXPECT_FALSE(s.variables.contains("sTotalSum_o"));
    }
}

// The direct lists: marks with a leading blank, the decrease as the last four characters of its
// business type, no salary on the supplementary list, the data date in words.
TEST_F(ChangeListPrints, DirectListsCarryTheirOwnColumns)
{
    // The direct lists look the decrease up by business type, so memo2 holds the codes 88 and 89
    // from SetUp instead of the kinds 4 to 7. Type 5 in the last row has no mark, and its empty
    // right side must stay empty.
    setGrid(kChangeColumns, {{"1", "张三", "11010519491231002X", "100000001", "250", "5000", "12", "", "209000009",
                              "李四", "88", "80", ""},
                             {"3", "王五", "", "100000002", "100", "4000", "10", "", "209000010", "赵六", "89", "0", ""},
                             {"5", "孙七", "", "100000003", "100", "4000", "10", "", "", "", "", "", ""}});
    for (const bool basic : {true, false}) {
        SCOPED_TRACE(basic);
        const Shown s = show(basic ? kDirect : kSuppDirect, "RMDBDataSet_HJBGQC_ZL", [basic] {
            basic ? PrintRemittanceChangeListDirect(kDay) : PrintSupplementaryRemittanceChangeListDirect(kDay);
        });
        ASSERT_EQ(s.rows.size(), 3);
        EXPECT_EQ(s.copies, 2);
        EXPECT_EQ(field(s.rows[0], "fDigest_n"), " ①");
        EXPECT_EQ(field(s.rows[1], "fDigest_n"), " ②");
        EXPECT_EQ(field(s.rows[2], "fDigest_n"), "");
        EXPECT_EQ(field(s.rows[0], "fDigest_o"), "转出登记");
        EXPECT_EQ(field(s.rows[1], "fDigest_o"), "转出");
        EXPECT_EQ(field(s.rows[2], "fDigest_o"), "");
        EXPECT_EQ(field(s.rows[1], "fSum_o"), "");
        EXPECT_EQ(field(s.rows[0], "fSalary_n"), basic ? "5000.00" : "");
        EXPECT_EQ(field(s.rows[0], "fSum_n"), "250.00");
        EXPECT_EQ(s.variables.value("sSJFB").toString(), "2024年03月10日");
        EXPECT_EQ(s.variables.value("sCmpAcco").toString(), basic ? "123456789205" : "209123456780");
        EXPECT_EQ(s.variables.value("sMon").toString(), "03");
        EXPECT_EQ(s.variables.value("sTotalSum_r").toString(), "30.50");
    }
}

// A missing supplementary mark stops the supplementary direct list only.
TEST_F(ChangeListPrints, MissingMarkStopsOnlyTheSupplementaryDirectList)
{
    // If the picture could not be removed, the rest of the test would prove nothing, hence the
    // assertion.
    ASSERT_TRUE(QFile::remove(SysInfo.RptPath + "补.bmp"));
    PreviewUi ui;
    // The first print ends with the message and no report; the three prints after it need no such
    // mark and show one report each.
    ui.expectMessage(PictureMessage("补.bmp"), zkw::ui::IDOK, zkw::ui::MsgIcon::Error)
        .expectReport(kDirect)
        .expectReport(kPaper)
        .expectReport(kPaymentList);
    PrintSupplementaryRemittanceChangeListDirect(kDay);
    PrintRemittanceChangeListDirect(kDay);
    PrintSupplementaryRemittanceChangeList(kDay);
    // The payment list is printed for the supplementary fund as well, to show that this fund by
    // itself does not call for the mark.
    RptInfo.IsJBZkw = false;
    PrintSupplementaryPaymentListDirect(kDay);
    EXPECT_EQ(ui.reports().size(), 3);
}

// Periods as "yymm—yymm", ratios in per cent, zero sums empty, names without full-width blanks, the
// unit account of the fund, the count and the total.
TEST_F(ChangeListPrints, SupplementaryPaymentListCarriesBothPeriods)
{
    // IsJBZkw picks the row: type 10 when true, type 20 when false. The blanks around the second
    // account must be trimmed off before it is printed.
    exec("insert into tb07_unit (zhlx, unit_code) values ('10', '123456789205'), ('20', ' 209123456780 ')");
    // The first row fills both periods and has a full-width blank in the name. The second covers a
    // single month, has zero sums and leaves the second period empty.
    setGrid({"pri_account", "Name", "id_card_num", "bjyy", "datefrom1", "dateto1", "jcbl1", "ybje1", "bjhj1",
             "datefrom2", "dateto2", "jcbl2", "ybje2", "bjhj2", "bjhe"},
            {{"100000001205", "张　三", "11010519491231002X", "1", "202207", "202306", "0.12", "500", "6000",
              "202307", "202312", "0.24", "520.5", "3123", "9123"},
             {"100000002205", "李四", "110105198001010035", "2", "202401", "202401", "0.1", "0", "0", "", "", "",
              "", "", "0"}});
    // Held in hundredths like the other totals: 912300 prints as 9123.00.
    RptInfo.TotalBJ = 912300;
    for (const bool basic : {true, false}) {
        SCOPED_TRACE(basic);
        RptInfo.IsJBZkw = basic;
        const Shown s = show(kPaymentList, "RMDBDataSet_BJQC", [] { PrintSupplementaryPaymentListDirect(kDay); });
        ASSERT_EQ(s.rows.size(), 2);
        EXPECT_EQ(s.copies, 2);
        const QVariantMap& a = s.rows[0];
        EXPECT_EQ(field(a, "fEmpName"), "张三");
        // The century is dropped from both ends, so 202207 and 202306 become 2207—2306.
        EXPECT_EQ(field(a, "fDate1"), "2207—2306");
        EXPECT_EQ(field(a, "fBL1"), "12%");
        EXPECT_EQ(field(a, "fSum1"), "500.00");
        EXPECT_EQ(field(a, "fSubtotal1"), "6000.00");
        EXPECT_EQ(field(a, "fDate2"), "2307—2312");
        EXPECT_EQ(field(a, "fBL2"), "24%");
        EXPECT_EQ(field(a, "fSum2"), "520.50");
        EXPECT_EQ(field(a, "fSubtotal2"), "3123.00");
        EXPECT_EQ(field(a, "fTotal"), "9123.00");
        EXPECT_EQ(field(a, "fBJReason"), "1");
        EXPECT_EQ(field(a, "fIDNo"), "11010519491231002X");
        // A period of one month still prints both ends, whereas an empty period prints neither a
        // dash nor a per cent sign.
        const QVariantMap& b = s.rows[1];
        EXPECT_EQ(field(b, "fDate1"), "2401—2401");
        EXPECT_EQ(field(b, "fSum1"), "");
        EXPECT_EQ(field(b, "fDate2"), "");
        EXPECT_EQ(field(b, "fBL2"), "");
        EXPECT_EQ(field(b, "fTotal"), "");
        EXPECT_EQ(s.variables.value("sTitle").toString(), "岷安市住房公积金（补充住房公积金）补缴清册");
        EXPECT_EQ(s.variables.value("sCmpAcco").toString(), basic ? "123456789205" : "209123456780");
        EXPECT_EQ(s.variables.value("sTotalCount").toString(), "2");
        EXPECT_EQ(s.variables.value("sTotalSum").toString(), "9123.00");
    }
}
