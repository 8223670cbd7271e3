/*
 * Checks the monthly deposit calculator against fund-year rows held in the shared list JCJSRows.
 * Work goes in two steps: IniYJCECal picks the row whose months contain the given period, then the
 * getters and CalculateYJCE answer from that row, or with zero values when none fits.
 * checkCrossZKWYear stands apart and searches the loaded rows itself. The list is global, so it is
 * set for each test and cleared afterwards.
 */
#include "YJCECal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

// Stands outside the unnamed namespace because the test framework finds it by argument-dependent
// lookup, in the namespace of QString. It makes failed comparisons print readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Two fund years as the centre sends them: 1 July to 30 June.
const QList<QStringList> kRows = {
    {"202207", "202306", "34188", "2420", "2420", "12|10|8|7|5", "5", "0", "2022", "上一年度"},
    {"202307", "202406", "36549", "2590", "2590", "12|10|8|7|5", "5|4|3|2|1", "1", "2023", "本年度"},
};

class DepositCalc : public ::testing::Test {
protected:
    void SetUp() override { JCJSRows = kRows; }
    void TearDown() override { JCJSRows.clear(); }
    TYJCECal calc;
};

// The salary is held between the lowest and highest base, one share is rounded half up to whole
// yuan, and the deposit is two such shares in fen. 50500000 is 5050 yuan: 7% is 353.5, rounded to
// 354, doubled to 708 yuan, or 70800 fen. Two equal shares are also why the loop at the end
// expects multiples of 200. A zero salary stays 0 and is not raised to the lowest base.
TEST_F(DepositCalc, MonthlyDepositAtAndBeyondTheBases)
{
    calc.IniYJCECal("202310");
    ASSERT_EQ(calc.sZkwYear(), "2023");
    // Salaries at Currency precision: ten-thousandths of a yuan.
    struct Case {
        qint64 salary;
        int ratio;
        qint64 depositFen;
    };
    const Case cases[] = {
        {100000000, 7, 140000},  // 10000 x 7% = 700, twice
        {50500000, 7, 70800},    // 5050: share 353.5 rounds up to 354
        {50499950, 7, 70600},    // 5049.995: share 353.49965 rounds down, not the 5050.00 of a fen rounding
        {50499900, 7, 70600},    // 5049.99: 353.4993
        {50500001, 7, 70800},    // 5050.0001
        {10000000, 7, 36200},    // 1000, below the lowest base: 2590 x 7% = 181.3 -> 181
        {25900000, 7, 36200},    // exactly the lowest base
        {365490000, 7, 511600},  // exactly the highest base: 2558.43 -> 2558
        {500000000, 7, 511600},  // above the highest base
        {500000000, 12, 877200}, // 36549 x 12% = 4385.88 -> 4386
        {30000000, 5, 30000},    // 3000 x 5% = 150 exactly
        {30100000, 5, 30200},    // 3010 x 5% = 150.5: an exact half goes up
        {30099999, 5, 30000},    // 3009.9999 x 5% = 150.499995
        {0, 7, 0},
        {100000000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.salary) + " at " + std::to_string(c.ratio));
        EXPECT_EQ(calc.CalculateYJCE(c.salary, c.ratio), c.depositFen);
    }
    // The deposit is always whole yuan.
    for (qint64 s = 25900000; s < 26200000; s += 777)
        EXPECT_EQ(calc.CalculateYJCE(s, 5) % 200, 0) << s;
}

TEST_F(DepositCalc, RowChosenAroundFirstJuly)
{
    struct Case {
        const char* begin;
        const char* end;
        const char* year;
        const char* maxBase;
    };
    const Case cases[] = {
        {"202306", "202306", "2022", "34188"},
        {"202307", "202307", "2023", "36549"},
        {"202207", "202306", "2022", "34188"},
        {"202306", "202307", "0", "0"}, // a period across 1 July: no row
        {"202206", "202206", "0", "0"},
        {"none", "none", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + ".." + c.end);
        calc.IniYJCECal(QString::fromLatin1(c.begin), QString::fromLatin1(c.end));
        EXPECT_EQ(calc.sZkwYear(), QString::fromLatin1(c.year));
        EXPECT_EQ(calc.sJCJS_Max(), QString::fromLatin1(c.maxBase));
    }
    // A full row is loaded first, so that the zeros after the next call prove a reset.
    calc.IniYJCECal("202401");
    EXPECT_TRUE(calc.bWTChangeBL());
    EXPECT_EQ(calc.sMinSalary(), "2590");
    calc.IniYJCECal("202401", "202501"); // no row: nothing left over from before
    EXPECT_FALSE(calc.bWTChangeBL());
    EXPECT_EQ(calc.sMinSalary(), "0");
    EXPECT_EQ(calc.CalculateYJCE(1000000, 7), 0);
}

TEST_F(DepositCalc, EarlierRowWinsAndShortRowsKeepZero)
{
    JCJSRows = {
        {"202307", "202406", "30000", "2000"},
        {"202301", "202412", "36549", "2590", "2590", "12|5", "5", "1", "2023", "x"},
    };
    // Both rows contain 202310, and the first is used alone: its missing cells read as zero and
    // are not filled from the second. sMinSalary comes from the fifth cell, which a row of four
    // lacks.
    calc.IniYJCECal("202310");
    EXPECT_EQ(calc.sJCJS_Max(), "30000");
    EXPECT_EQ(calc.sMinSalary(), "0");
    EXPECT_EQ(calc.sZkwYear(), "0");
    EXPECT_FALSE(calc.bWTChangeBL());
    EXPECT_EQ(calc.maxBL("10"), 0);
}

// Type 10 reads the first ratio list and type 20 the second. The lists run from high to low, so
// the maximum is the first entry and the minimum the last.
TEST_F(DepositCalc, RatioLists)
{
    calc.IniYJCECal("202310");
    EXPECT_EQ(calc.maxBL("10"), 12);
    EXPECT_EQ(calc.minBL("10"), 5);
    EXPECT_EQ(calc.maxBL("20"), 5);
    EXPECT_EQ(calc.minBL("20"), 1);
    QStringList list;
    EXPECT_TRUE(calc.getBLlist("10", list));
    EXPECT_EQ(list, QStringList({"12", "10", "8", "7", "5"}));
    EXPECT_TRUE(calc.getBLlist("20", list));
    EXPECT_EQ(list, QStringList({"5", "4", "3", "2", "1"}));

    calc.IniYJCECal("202301"); // one supplementary ratio
    EXPECT_EQ(calc.maxBL("20"), 5);
    EXPECT_EQ(calc.minBL("20"), 5);
    EXPECT_TRUE(calc.getBLlist("20", list));
    EXPECT_EQ(list, QStringList({"5"}));

    // An unknown type leaves the list untouched and still returns true, so the result does not
    // tell whether the list was filled.
    list = QStringList{"kept"};
    EXPECT_TRUE(calc.getBLlist("30", list));
    EXPECT_EQ(list, QStringList({"kept"}));
    EXPECT_EQ(calc.maxBL("30"), 0);
    EXPECT_EQ(calc.minBL(""), 0);
}

TEST_F(DepositCalc, NothingLoaded)
{
    JCJSRows.clear();
    calc.IniYJCECal("202310");
    EXPECT_EQ(calc.CalculateYJCE(1000000, 7), 0);
    for (const char* zhlx : {"10", "20"}) {
        EXPECT_EQ(calc.maxBL(QString::fromLatin1(zhlx)), 0);
        EXPECT_EQ(calc.minBL(QString::fromLatin1(zhlx)), 0);
    }
    QStringList list;
    calc.getBLlist("10", list);
    EXPECT_EQ(list, QStringList({"0"}));
    // False even for a single month, since no loaded row contains it.
    EXPECT_FALSE(calc.checkCrossZKWYear("202310", "202310"));
}

// True means that one fund year contains the whole period. 202305 to 202308 crosses 1 July, and
// 202405 to 202408 runs past the last row.
TEST_F(DepositCalc, FundYearCheckOfAPeriod)
{
    calc.IniYJCECal("202306"); // the selected row does not matter
    EXPECT_TRUE(calc.checkCrossZKWYear("202307", "202406"));
    EXPECT_TRUE(calc.checkCrossZKWYear("202210", "202303"));
    EXPECT_FALSE(calc.checkCrossZKWYear("202305", "202308"));
    EXPECT_FALSE(calc.checkCrossZKWYear("202405", "202408"));
}

TEST_F(DepositCalc, BadLimitsRaise)
{
    JCJSRows = {{"202307", "202406", "36549.5", "2590", "2590", "12|x", "5", "0", "2023", ""}};
    // Loading accepts the bad text, as numbers are converted only when used. maxBL needs just the
    // 12 and succeeds, while minBL meets the x. The salary of 100 yuan is far below the highest
    // base, yet that base is still converted and raises.
    calc.IniYJCECal("202310");
    EXPECT_THROW(calc.CalculateYJCE(1000000, 7), std::invalid_argument);
    EXPECT_THROW(calc.minBL("10"), std::invalid_argument);
    EXPECT_EQ(calc.maxBL("10"), 12);
}

TEST_F(DepositCalc, Dump)
{
    calc.IniYJCECal("202310");
    // The flag given as 1 prints as -1, and the separator follows the last field too.
    EXPECT_EQ(calc.toString(),
              "202307 | 202406 | 36549 | 2590 | 2590 | 12|10|8|7|5 | 5|4|3|2|1 | -1 | 2023 | 本年度 | ");
}

TEST(DepositCalcGlobal, OneSharedInstance)
{
    // There is no fixture here, so the rows are set and cleared by hand.
    JCJSRows = kRows;
    YJCECal.IniYJCECal("202307");
    EXPECT_EQ(YJCECal.sZkwYear(), "2023");
    JCJSRows.clear();
}

} // namespace
