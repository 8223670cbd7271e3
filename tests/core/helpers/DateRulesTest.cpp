/*
 * Checks the rules for months, dates, mobile numbers and sex codes, which take and return plain
 * texts. Months are yyyyMM texts, so the tables centre on the turn of the year. For dates,
 * DateTimeOfText is compared with IsDateTimeText and DateOfText on the same inputs, so that the
 * three cannot drift apart.
 */
#include "QtPrinters.h"
#include "DateRules.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(DateRules, AddMonths)
{
    struct Case {
        const char* ym;
        int n;
        const char* expected;
    };
    // Sums that are a multiple of 12 are the delicate ones: 202311 plus 13 gives month 24, which
    // is December 2024 and not month 0 of 2025. Likewise 202306 plus 30 is month 36, December
    // 2025, while 202307 plus 30 is one further, January 2026.
    const Case cases[] = {
        {"202312", 1, "202401"},  {"202305", 12, "202405"}, {"202311", 13, "202412"}, {"202301", 0, "202301"},
        {"202301", 11, "202312"}, {"202312", 12, "202412"}, {"202306", 30, "202512"}, {"202307", 30, "202601"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ym) + " + " + std::to_string(c.n));
        EXPECT_EQ(YmAddMonths(QString::fromLatin1(c.ym), c.n), QString::fromLatin1(c.expected));
    }
}

TEST(DateRules, SubMonths)
{
    struct Case {
        const char* ym;
        int n;
        const char* expected;
    };
    // 202403 minus 3 gives month 0, which has to become December of the year before; 202404 minus
    // 3 stops at January.
    const Case cases[] = {
        {"202401", 1, "202312"}, {"202403", 3, "202312"}, {"202404", 3, "202401"},
        {"202412", 12, "202312"}, {"202407", 1, "202406"}, {"200001", 1, "199912"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ym) + " - " + std::to_string(c.n));
        EXPECT_EQ(YmSubMonths(QString::fromLatin1(c.ym), c.n), QString::fromLatin1(c.expected));
    }
}

TEST(DateRules, MonthCount)
{
    struct Case {
        const char* from;
        const char* to;
        int expected;
    };
    // Both ends count, so a month to itself is 1 and 202312 to 202401 is 2. A reversed range gives
    // 0 within a year and -1 from one year back into the one before; an empty text gives -1 too.
    // Callers should therefore test for less than 1, not for one of these values.
    const Case cases[] = {
        {"202305", "202305", 1}, {"202301", "202312", 12}, {"202312", "202401", 2}, {"202307", "202406", 12},
        {"202306", "202305", 0}, {"202401", "202312", -1}, {"", "202305", -1},      {"202305", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        EXPECT_EQ(YmMonthCount(QString::fromLatin1(c.from), QString::fromLatin1(c.to)), c.expected);
    }
}

TEST(DateRules, Reshaping)
{
    EXPECT_EQ(DateToYm("2024-03-15"), "202403");
    EXPECT_EQ(YmdToDate("20240315"), "2024-03-15");
    EXPECT_EQ(DateToYmd("2024-03-15"), "20240315");
    // Blanks around the text are dropped before it is split.
    EXPECT_EQ(BeforeDateSep(" 2024-03 "), "2024");
    EXPECT_EQ(AfterDateSep(" 2024-03 "), "03");
    // Without a separator both halves are empty; the text is not returned whole.
    EXPECT_EQ(BeforeDateSep("202403"), "");
    EXPECT_EQ(AfterDateSep("202403"), "");
}

TEST(DateRules, DaysAndValidators)
{
    // Shows the century rule: 2000 is divisible by 400 and has a 29 February, 1900 is not and has
    // none.
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 4), 30);
    EXPECT_TRUE(IsYearText(" 2024 "));
    EXPECT_FALSE(IsYearText("24"));
    EXPECT_FALSE(IsYearText("20a4"));
    EXPECT_TRUE(IsMonthText("7"));
    EXPECT_TRUE(IsMonthText("12"));
    EXPECT_FALSE(IsMonthText("13"));
    EXPECT_FALSE(IsMonthText("0"));
    // The length counts too: 012 has the value 12 but is one character too long.
    EXPECT_FALSE(IsMonthText("012"));
    EXPECT_TRUE(IsDayText("2024", "2", "29"));
    EXPECT_FALSE(IsDayText("2023", "2", "29"));
    EXPECT_FALSE(IsDayText("2023", "4", "31"));
    EXPECT_FALSE(IsDayText("2023", "4", "x"));
    // A day that is not a number gives false, but a year that is not one throws, so the year has
    // to be checked first.
    EXPECT_THROW(IsDayText("20x3", "4", "1"), std::invalid_argument);
    EXPECT_TRUE(IsDateTimeText("2024-03-15 08:30:00"));
    EXPECT_TRUE(IsDateTimeText("2024-03-15"));
    EXPECT_FALSE(IsDateTimeText("2024-02-30"));
    EXPECT_FALSE(IsDateTimeText("hello"));
}

// Every format the routine reads, its edges and texts it refuses; the date alone must agree.
TEST(DateRules, DateTimeOfTextFormats)
{
    struct Case {
        const char* text;
        const char* expected; // "yyyy-MM-dd HH:mm:ss", empty when refused
    };
    // Month, day and hour may have one digit or two, but the year needs four and the minutes two,
    // so 12:5 is refused. Blanks around the text are allowed, but just one between date and time.
    // Seconds may be left out. Days are checked against the calendar: 29 February passes in 2024
    // and fails in 2023.
    const Case cases[] = {
        {"2024-03-15 08:30:05", "2024-03-15 08:30:05"}, {"2024-03-15 8:30:05", "2024-03-15 08:30:05"},
        {"2024-03-15 08:30", "2024-03-15 08:30:00"},    {"2024-03-15 8:30", "2024-03-15 08:30:00"},
        {"2024-3-5 8:30:05", "2024-03-05 08:30:05"},    {"2024-3-5 08:30", "2024-03-05 08:30:00"},
        {"2024-3-5", "2024-03-05 00:00:00"},            {"2024-03-15", "2024-03-15 00:00:00"},
        {" 2024-3-5\t", "2024-03-05 00:00:00"},         {"2024-12-31 23:59:59", "2024-12-31 23:59:59"},
        {"2024-02-29", "2024-02-29 00:00:00"},          {"0024-1-1", "0024-01-01 00:00:00"},
        {"2023-02-29", ""},                             {"2024-04-31", ""},
        {"2024-13-01", ""},                             {"2024-00-10", ""},
        {"2024-1-0", ""},                               {"2024-03-15 24:00", ""},
        {"2024-03-15 12:60", ""},                       {"2024-03-15 12:30:60", ""},
        {"2024-03-15 12:5", ""},                        {"2024-03-15  12:30", ""},
        {"2024-003-15", ""},                            {"24-3-15", ""},
        {"12024-3-15", ""},                             {"2024/03/15", ""},
        {"20240315", ""},                               {"2024-03-15 12", ""},
        {"2024-03-15T12:30", ""},                       {"", ""},
        {"hello", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const QDateTime read = DateTimeOfText(text);
        EXPECT_EQ(read.isValid() ? read.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(),
                  QString::fromLatin1(c.expected));
        // For a refused text the validator must say no and DateOfText must return an invalid date,
        // equal to that of the invalid QDateTime.
        EXPECT_EQ(IsDateTimeText(text), read.isValid());
        EXPECT_EQ(DateOfText(text), read.date());
    }
}

TEST(DateRules, MobileNumbers)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // Eleven digits are needed, the first a 1; of the second digits tried, 3 and 9 pass and 2
    // fails. The number with a leading blank is eleven characters long, so it shows that blanks
    // are not trimmed here.
    const Case cases[] = {
        {"13912345678", true},  {"19912345678", true},   {"1391234567a", false}, {"13a12345678", false},
        {"12912345678", false}, {"139123456789", false}, {" 1391234567", false}, {"1391234567", false},
        {"23912345678", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsMobileNo(QString::fromLatin1(c.text)), c.ok);
    }
}

TEST(DateRules, SexCodes)
{
    // An odd digit means male and an even one female, written as codes 1 and 2; the names below
    // follow the same rule, with 0 counted as even.
    EXPECT_EQ(SexCodeOfDigit("3"), "1");
    EXPECT_EQ(SexCodeOfDigit("4"), "2");
    EXPECT_EQ(SexCodeOfDigit(""), "");
    EXPECT_EQ(SexNameOfDigit("7"), "男");
    EXPECT_EQ(SexNameOfDigit("0"), "女");
    // This coding differs from the one above: female is 0 here, not 2, so the two must not be
    // mixed.
    EXPECT_EQ(SexBitOfName("男"), "1");
    EXPECT_EQ(SexBitOfName("女"), "0");
    EXPECT_EQ(SexBitOfName(""), "");
    // The core code is compared as a number, which is why 0110 and 110 with blanks around it both
    // give 1. Another number, 330, gives 9, while a text that is not a number gives an empty
    // result.
    EXPECT_EQ(SexFromCoreCode("220"), "0");
    EXPECT_EQ(SexFromCoreCode(" 110 "), "1");
    EXPECT_EQ(SexFromCoreCode("0110"), "1");
    EXPECT_EQ(SexFromCoreCode("330"), "9");
    EXPECT_EQ(SexFromCoreCode("1a"), "");
    EXPECT_EQ(SexFromCoreCode("  "), "");
}

} // namespace
