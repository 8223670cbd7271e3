/*
 * Checks the helpers that turn amounts, ratios and account numbers into texts and back, mostly
 * with tables of inputs and expected results. The plain tests call functions that work on their
 * arguments alone. Those using the AmountsWithGlobals fixture depend on global records and on the
 * rows in JCJSRows, which the fixture empties before and after each test. Expected values sit on
 * the edges: halves in rounding, empty groups of digits, and the limits of an allowed range.
 */
#include "QtPrinters.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "Records.h"
#include "TestSupport.h"
#include "YJCECal.h"

#include <QFile>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

TEST(Amounts, AmountInWords)
{
    struct Case {
        const char* amount;
        const char* words;
    };
    // The digits are read in groups of four. 100010000 is 1, 0001 and 0000: the middle group gets
    // a 零 for its leading zeros and the empty last group is left out. 整 closes the text when there
    // is neither jiao nor fen.
    const Case cases[] = {
        {"0", "零圆整"},
        {"0.00", "零圆整"},
        {"3", "叁圆整"},
        {"10", "壹拾圆整"},
        {"1005", "壹仟零伍圆整"},
        {"20000.00", "贰万圆整"},
        {"100000", "壹拾万圆整"},
        {"10010", "壹万零壹拾圆整"},
        {"1200500", "壹佰贰拾万零伍佰圆整"},
        {"12.5", "壹拾贰圆伍角"},   // jiao without fen
        {"12.50", "壹拾贰圆伍角"},
        {"12.05", "壹拾贰圆伍分"},  // fen without jiao
        {"12.345", "壹拾贰圆叁角肆分"}, // a third decimal is ignored
        {"0.5", "零圆伍角"},
        {"0.05", "零圆伍分"},
        {"-12.5", "负壹拾贰圆伍角"},
        {"100010000", "壹亿零壹万圆整"},
        {"100000000", "壹亿圆整"},       // no "万" for an empty ten-thousands group
        {"100005000", "壹亿零伍仟圆整"},
        {"230000000.08", "贰亿叁仟万圆捌分"},
        {"2300000000.08", "贰拾叁亿圆捌分"},
        {"1000000.1", "壹佰万圆壹角"},
        {"1e3", "壹仟圆整"},
        {"0.000001", "零圆整"},  // below a fen: nothing but the whole yuan
        {"-0.000001", "零圆整"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(AmountInWords(QString::fromUtf8(c.amount)), QString::fromUtf8(c.words));
    }
    // A thousands separator is refused, although 1e3 in the table above is read as 1000.
    EXPECT_THROW(AmountInWords("1,000"), std::invalid_argument);
}

TEST(Amounts, PercentToRatioRoundsHalfToEven)
{
    struct Case {
        const char* text;
        const char* ratio;
    };
    // The ratio is rounded to two decimals, a half going to the even digit: 12.5% is 0.125 and
    // gives 0.12, 13.5% is 0.135 and gives 0.14. 12.51% lies above the half and gives 0.13.
    // Trailing zeros are dropped, but a text without a percent sign gives 0.00.
    const Case cases[] = {
        {"12%", "0.12"},  {"5%", "0.05"},    {"10%", "0.1"},    {"100%", "1"},    {" 7 % ", "0.07"},
        {"12.5%", "0.12"}, {"13.5%", "0.14"}, {"0.5%", "0"},     {"1.5%", "0.02"}, {"12.51%", "0.13"},
        {"12", "0.00"},   {"", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PercentToRatio(QString::fromLatin1(c.text)), QString::fromLatin1(c.ratio));
    }
    // With a percent sign the rest has to be a number; it does not fall back to 0.00.
    EXPECT_THROW(PercentToRatio("x%"), std::invalid_argument);
}

TEST(Amounts, RatioAndMoneyTexts)
{
    EXPECT_EQ(RatioToPercent("0.12"), "12%");
    // This direction does not round: the third decimal stays as 12.5%.
    EXPECT_EQ(RatioToPercent("0.125"), "12.5%");
    EXPECT_EQ(RatioToPercent("0.1"), "10%");
    EXPECT_EQ(RatioToPercent("1"), "100%");
    EXPECT_EQ(MoneyText(""), "0.00");
    EXPECT_EQ(MoneyText("  "), "0.00");
    EXPECT_EQ(MoneyText("3"), "3.00");
    EXPECT_EQ(MoneyText("1234.5"), "1234.50");
    // Needs decimal arithmetic, as the double nearest to 2.675 lies just below it and would round
    // to 2.67.
    EXPECT_EQ(MoneyText("2.675"), "2.68");
    // A half goes away from zero here; rounding to even, as PercentToRatio does, would give -1.00.
    EXPECT_EQ(MoneyText("-1.005"), "-1.01");
    EXPECT_THROW(MoneyText("abc"), std::invalid_argument);
    EXPECT_EQ(YuanText("3"), "￥3.00");
    EXPECT_EQ(MoneyTextOrBlank("0"), "");
    EXPECT_EQ(MoneyTextOrBlank("12"), "12.00");
    EXPECT_EQ(ZeroIfEmpty(""), "0");
    EXPECT_EQ(ZeroIfEmpty("5"), "5");
    EXPECT_EQ(FenOfText("1234.56"), 123456);
    // Small values need their zeros filled in, and -5 has to keep its sign though its whole part
    // is 0. The largest qint64 has more digits than a double can hold, so the text must come from
    // integer arithmetic.
    const std::pair<qint64, const char*> fenTexts[] = {{-5, "-0.05"}, {0, "0.00"}, {7, "0.07"}, {10, "0.10"},
                                                       {-100, "-1.00"}, {123456, "1234.56"}, {99999999, "999999.99"},
                                                       {std::numeric_limits<qint64>::max(), "92233720368547758.07"}};
    for (const auto& [fen, text] : fenTexts)
        EXPECT_EQ(FenText(fen), text) << fen;
    // The same amounts without trailing zeros: 500050 fen is 5000.5, but in 500005 the zero before
    // the 5 has to stay.
    const std::pair<qint64, const char*> shortest[] = {{500000, "5000"}, {500050, "5000.5"}, {500005, "5000.05"},
                                                       {0, "0"}, {10, "0.1"}, {-150, "-1.5"}, {100, "1"}};
    for (const auto& [fen, text] : shortest)
        EXPECT_EQ(FenShortText(fen), text) << fen;
}

TEST(Amounts, TwinAccountsAndTypes)
{
    // The ending 205 goes, 209 comes in front, and the ninth digit moves up by one: 5 becomes 6,
    // and 9 becomes 0 without a carry. The way back moves it down, 0 to 9.
    EXPECT_EQ(SuppAccountOf("123456789205"), "209123456780");
    EXPECT_EQ(BasicAccountOf("209123456780"), "123456789205");
    EXPECT_EQ(SuppAccountOf("123456785205"), "209123456786");
    EXPECT_EQ(BasicAccountOf("209123456786"), "123456785205");
    EXPECT_EQ(ZhlxOfName("基本公积金"), "10");
    EXPECT_EQ(ZhlxOfName("补充公积金"), "20");
    EXPECT_EQ(ZhlxOfName(""), "");
}

class AmountsWithGlobals : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalRecords();
        // The rows are a global list of their own and are emptied beside the records.
        JCJSRows.clear();
    }
    void TearDown() override
    {
        ResetGlobalRecords();
        JCJSRows.clear();
    }
};

TEST_F(AmountsWithGlobals, SupplementaryMonthRange)
{
    // The first two fields are the first and last month of the row, followed by the upper and
    // lower base, 36549 and 2590. The list 12 to 5 holds the percentages that type 10 uses.
    JCJSRows = {
        {"202307", "202406", "36549", "2590", "2590", "12|10|8|7|5", "5|3|1", "0", "2023", ""},
    };
    QString message = QStringLiteral("untouched");
    // First month after the last: False, no message.
    EXPECT_FALSE(CheckSuppMonthRange("202405", "202403", "10", message, 500));
    EXPECT_EQ(message, "untouched");
    // Shifted one month back, 202307..202406 lies in the row, so does 202308..202407.
    EXPECT_FALSE(CheckSuppMonthRange("202307", "202312", "10", message, 500));
    EXPECT_EQ(message, "网上不办理2015年7月之前的补缴。");
    // Lower bound 2590 x 5% = 129.5 -> 130 -> 260; upper bound 36549 x 12% = 4385.88 -> 4386 -> 8772.
    struct Case {
        qint64 amount;
        bool ok;
    };
    // Both limits belong to the allowed range: 260 and 8772 pass, one less or one more fails.
    const Case cases[] = {{259, false}, {260, true}, {8772, true}, {8773, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // Emptied for every amount, so that the message of a refused one cannot be taken for that
        // of the next.
        message.clear();
        EXPECT_EQ(CheckSuppMonthRange("202308", "202407", "10", message, c.amount, "223456789209"), c.ok);
        EXPECT_EQ(message, c.ok ? "" : "月补缴金额不能超出当年月缴存上下限！");
    }
}

TEST_F(AmountsWithGlobals, InTransitText)
{
    QString text = QStringLiteral("before");
    // Without the leading 失败 the text is passed on unchanged.
    InTransitText("没有在途", "223456789205", text);
    EXPECT_EQ(text, "没有在途");
    InTransitText("失败|单位汇缴在途", "223456789205", text);
    EXPECT_EQ(text, "单位有汇缴在途");
    // Items are separated by bars, and the one that ends with the account is chosen; here that is
    // the second, 王五.
    InTransitText("失败|错误:李四223456789205|错误:王五323456789205", "323456789205", text);
    EXPECT_EQ(text, "错误:王五323456789205");
    // Blanks also separate items, double quotes group.
    InTransitText("失败|账户 223456789205", "223456789205", text);
    EXPECT_EQ(text, "223456789205");
    InTransitText("失败|\"账户 223456789205\"", "223456789205", text);
    EXPECT_EQ(text, "账户 223456789205");
    // The account occurs, but no item ends with it: the text stays.
    text = QStringLiteral("before");
    InTransitText("失败|223456789205已封存", "223456789205", text);
    EXPECT_EQ(text, "before");
    // The account does not occur at all, so everything after 失败 is returned, the bar included.
    InTransitText("失败|别的", "223456789205", text);
    EXPECT_EQ(text, "|别的");
    // With this global text set, the same call as before gives the message about a supplementary
    // payment instead.
    FtpParams.ErrorMsgRecordInfo = QStringLiteral("某人补缴在途");
    InTransitText("失败|别的", "223456789205", text);
    EXPECT_EQ(text, "单位有补缴在途");
}

TEST_F(AmountsWithGlobals, SpecialSignInClearsDirectConnectRightsButSupplementaryPayment)
{
    SysInfo.isHJZL = SysInfo.isBJZL = SysInfo.isKHZL = SysInfo.isBLTZ = SysInfo.isWTKK = true;
    ApplySpzljRights();
    EXPECT_TRUE(SysInfo.isHJZL); // nothing happens without the special state
    // The same call now clears four of the five rights set above.
    SysInfo.isSPZLJ = true;
    ApplySpzljRights();
    EXPECT_FALSE(SysInfo.isHJZL);
    EXPECT_FALSE(SysInfo.isKHZL);
    EXPECT_FALSE(SysInfo.isBLTZ);
    EXPECT_FALSE(SysInfo.isWTKK);
    EXPECT_TRUE(SysInfo.isBJZL);
}

TEST_F(AmountsWithGlobals, TestCardIsASetting)
{
    zkwtest::TempDir dir;
    // The folder has no settings file yet, so the built-in id counts as the test card.
    SysInfo.AppPath = dir.path() + u'/';
    EXPECT_TRUE(IsTestCard("307@RK887460931205"));
    EXPECT_FALSE(IsTestCard("307@rk887460931205"));
    EXPECT_FALSE(IsTestCard(""));
    QFile f(dir.file("SvrInf.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SvrInf]\nTestCard=999@X\n");
    // Closing writes the buffered text to disk before the file is read.
    f.close();
    // The file is noticed although earlier calls ran without it, and its id replaces the built-in
    // one instead of adding to it.
    EXPECT_TRUE(IsTestCard("999@X"));
    EXPECT_FALSE(IsTestCard("307@RK887460931205"));
}

TEST_F(AmountsWithGlobals, ClearPaymentRequest)
{
    // One text and one number stand for the record: both must return to their empty values.
    ZLHBJInfo.sAccount = QStringLiteral("6222");
    ZLHBJInfo.iBJReason = 1;
    ClearZlHbjInfo();
    EXPECT_EQ(ZLHBJInfo.sAccount, "");
    EXPECT_EQ(ZLHBJInfo.iBJReason, 0);
}

TEST(Amounts, RatioUnlockCodes)
{
    const QString account = QStringLiteral("887460931205");
    QStringList codes;
    for (int v = 0; v < 5; ++v) {
        const QString code = MakeRatioUnlockCode(account, v);
        EXPECT_EQ(code.size(), 7);
        EXPECT_TRUE(code.toLongLong() >= 0);
        EXPECT_EQ(code, MakeRatioUnlockCode(account, v)); // deterministic
        EXPECT_TRUE(CheckRatioUnlockCode(account, code, v));
        codes << code;
    }
    // If two variants shared a code, fewer than five would remain.
    codes.removeDuplicates();
    EXPECT_EQ(codes.size(), 5); // a rule of its own per variant
    // The account goes into the code as well; these two differ in the last digit alone.
    EXPECT_NE(MakeRatioUnlockCode(account, 2), MakeRatioUnlockCode("887460931206", 2));
    EXPECT_FALSE(CheckRatioUnlockCode(account, MakeRatioUnlockCode(account, 2), 3));
    // An empty code must fail even for 7, a variant outside the 0 to 4 used above.
    EXPECT_FALSE(CheckRatioUnlockCode(account, "", 7));
}

} // namespace
