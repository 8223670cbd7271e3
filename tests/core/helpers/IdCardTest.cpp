#include "QtPrinters.h"
#include "IdCard.h"

#include <gtest/gtest.h>

namespace {

// Check characters worked out by hand from the GB 11643 weights.
struct CheckCase {
    const char* first17;
    const char* full;
};
const CheckCase kChecks[] = {
    {"11010519491231002", "11010519491231002X"}, // remainder 2
    {"11010119900307803", "11010119900307803X"}, // remainder 2
    {"35010219900715123", "350102199007151231"}, // remainder 0
    {"44052418800101001", "440524188001010014"},
    {"51010719851120062", "510107198511200626"},
    {"21020319770505441", "210203197705054414"},
};

TEST(IdCard, CheckCharacter)
{
    for (const auto& c : kChecks) {
        SCOPED_TRACE(c.full);
        EXPECT_EQ(AddIdCheckDigit(QString::fromLatin1(c.first17)), QString::fromLatin1(c.full));
        EXPECT_TRUE(IsValidId18(QString::fromLatin1(c.full)));
    }
    // A position that is not a digit counts as 0; a short text is filled with zeros for the sum.
    EXPECT_EQ(AddIdCheckDigit("1101051949123100A"), "1101051949123100A3");
    EXPECT_EQ(AddIdCheckDigit("1101"), "11012");
}

TEST(IdCard, InvalidIds)
{
    const char* bad[] = {
        "11010519491231002x",  // lower-case check character
        "350102199002301231",  // 30 February (check character irrelevant)
        "3501021990071512311", // 19 characters
        "350102199007151232",  // wrong check character
        "35010219901315123X",  // month 13
        "3501021990071A1231",  // letter inside
        "",
    };
    for (const char* id : bad) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(IsValidId18(QString::fromLatin1(id)));
    }
    // 29 February in a leap year is a real birthday.
    EXPECT_TRUE(IsValidId18("350102198002290019"));
}

TEST(IdCard, FifteenAndEighteen)
{
    struct Case {
        const char* id15;
        const char* id18;
    };
    const Case cases[] = {
        {"350102800229001", "350102198002290019"},
        {"110105491231002", "11010519491231002X"},
        {"320106850312456", "320106198503124561"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id15);
        const QString id15 = QString::fromLatin1(c.id15);
        const QString id18 = QString::fromLatin1(c.id18);
        EXPECT_EQ(Id15To18(id15), id18);
        EXPECT_EQ(Id18To15(id18), id15);
        EXPECT_EQ(Id18To15(Id15To18(id15)), id15);
        EXPECT_EQ(OtherIdForm(id15), id18);
        EXPECT_EQ(OtherIdForm(id18), id15);
        EXPECT_TRUE(IsSameId(id15, id18));
        EXPECT_TRUE(IsSameId(id18, id15));
        EXPECT_TRUE(IsValidId15Date(id15));
    }
    EXPECT_EQ(OtherIdForm("12345"), "12345");
    EXPECT_FALSE(IsSameId("350102199007151231", "440524188001010014"));
    // Case matters.
    EXPECT_FALSE(IsSameId("11010519491231002X", "11010519491231002x"));
    EXPECT_FALSE(IsSameId("110105491231002", "11010519491231002x"));
}

TEST(IdCard, FifteenDateCheckAnswersForLetters)
{
    EXPECT_FALSE(IsValidId15Date("350102AB0229001"));
    EXPECT_FALSE(IsValidId15Date("350102810229001")); // 1981 is no leap year
    EXPECT_FALSE(IsValidId15Date("350102000229001")); // 1900 is no leap year
    EXPECT_TRUE(IsValidId15Date("350102000228001"));
}

TEST(IdCard, BirthAndSex)
{
    EXPECT_EQ(IdBirthDate(" 350102199007151231 "), "19900715");
    EXPECT_EQ(IdBirthDate("350102800229001"), "19800229");
    EXPECT_EQ(IdBirthDate("1234"), "");
    EXPECT_EQ(IdBirthDateDashed("350102199007151231"), "1990-07-15");
    EXPECT_EQ(IdBirthDateDashed("350102800229001"), "");
    EXPECT_EQ(IdBirthMonth("350102800229001"), "198002");
    EXPECT_EQ(IdBirthMonth("350102199007151231"), "199007");
    EXPECT_EQ(IdBirthDateSex("350102199007151231"), "199007151"); // 17th character 3: male
    EXPECT_EQ(IdBirthDateSex("11010519491231002X"), "194912312"); // 2: female
    EXPECT_EQ(IdBirthDateSex("350102800229001"), "198002291");
    EXPECT_EQ(IdBirthDateSex("123"), "");
    EXPECT_EQ(IdSexBit(""), "");
    EXPECT_EQ(IdSexBit("350102800229001"), "1");
    EXPECT_EQ(IdSexBit("11010519491231002X"), "0");
    EXPECT_EQ(IdSexBit("1234"), "");
    EXPECT_EQ(Id18SexBit("350102199007151231"), "1");
    EXPECT_EQ(Id18SexBit("350102800229001"), "");
}

TEST(IdCard, RetirementAge)
{
    // A man born 15 July 1990 retires on 15 July 2050; a woman born 31 December 1949 on 31 December 1999.
    EXPECT_TRUE(IsBelowRetireAge("350102199007151231", "20500714"));
    EXPECT_FALSE(IsBelowRetireAge("350102199007151231", "20500715"));
    EXPECT_TRUE(IsBelowRetireAge("11010519491231002X", "19991230"));
    EXPECT_FALSE(IsBelowRetireAge("11010519491231002X", "19991231"));
    EXPECT_TRUE(IsBelowRetireAge("350102800229001", "20400228")); // 15 characters, male
    EXPECT_FALSE(IsBelowRetireAge("350102800229001", "20400229"));
}

} // namespace
