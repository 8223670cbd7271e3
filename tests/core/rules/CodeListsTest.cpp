// Code lists: the item form "(code)text", the lookups, and the lists loaded from an upgraded database.

#include "CodeLists.h"
#include "RulesFixture.h"
#include "Upgrades.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The code is what stands before the first closing parenthesis, trimmed and without a leading
// opening one; the text is the trimmed rest. Thus (5G1)港澳(香港) splits into 5G1 and 港澳(香港), and an
// item without a closing parenthesis is all text with an empty code.
TEST(CodeItems, CodeAndTextOfAnItem)
{
    const struct {
        const char* item;
        const char* code;
        const char* text;
    } cases[] = {
        {"(10)基本", "10", "基本"},   {"( 10 ) 基本 ", "10", "基本"},  {"()封存原因代码", "", "封存原因代码"},
        {"( )销户原因代码", "", "销户原因代码"}, {"基本", "", "基本"}, {" 基本 ", "", "基本"},
        {"(5G1)港澳(香港)", "5G1", "港澳(香港)"}, {"a)b", "a", "b"}, {")x", "", "x"}, {"", "", ""},
    };
    for (const auto& c : cases) {
        const QString item = QString::fromUtf8(c.item);
        EXPECT_EQ(CodeOf(item), QString::fromUtf8(c.code)) << c.item;
        EXPECT_EQ(TextOf(item), QString::fromUtf8(c.text)) << c.item;
    }
}

TEST(CodeItems, LookupsBetweenCodesAndTexts)
{
    const QStringList acct = {QStringLiteral("(10)基本"), QStringLiteral("(20)补充")};
    const QStringList titled = {QStringLiteral("()封存原因代码"), QStringLiteral("(1)终止劳动关系"), QStringLiteral("(1)重复")};

    // A looked-up code is trimmed first. A code that the list does not hold comes back as its own
    // text, also trimmed, so ' 30 ' gives 30 and an unknown code stays visible.
    EXPECT_EQ(TextOfCode(acct, QStringLiteral(" 10 ")), QStringLiteral("基本"));
    EXPECT_EQ(TextOfCode(acct, QStringLiteral("30")), QStringLiteral("30"));
    EXPECT_EQ(TextOfCode(acct, QStringLiteral(" 30 ")), QStringLiteral("30"));
    EXPECT_EQ(TextOfCode(acct, QStringLiteral("  ")), QString());
    // Code 1 occurs twice in this list, and the first item wins.
    EXPECT_EQ(TextOfCode(titled, QStringLiteral("1")), QStringLiteral("终止劳动关系"));

    EXPECT_EQ(CodeOfText(acct, QStringLiteral("补充")), QStringLiteral("20"));
    // A text that no item holds has no code: it is never stored in a code's place.
    EXPECT_EQ(CodeOfText(acct, QStringLiteral("基本 ")), QString());
    EXPECT_EQ(CodeOfText(titled, QStringLiteral("封存原因代码")), QString());

    EXPECT_EQ(IndexOfCode(acct, QStringLiteral("20 ")), 1);
    // An empty or blank code is not matched with the item whose code is empty, although that item
    // stands at index 0.
    EXPECT_EQ(IndexOfCode(titled, QString()), -1);
    EXPECT_EQ(IndexOfCode(titled, QStringLiteral(" ")), -1);
    EXPECT_EQ(IndexOfCode(acct, QStringLiteral("x")), -1);
    EXPECT_EQ(IndexOfText(acct, QStringLiteral("补充")), 1);
    EXPECT_EQ(IndexOfText(acct, QStringLiteral("补")), -1);
    // Comparisons are exact: the "x" in codes is no wildcard.
    EXPECT_EQ(TextOfCode({QStringLiteral("(03x)合并销户")}, QStringLiteral("031")), QStringLiteral("031"));
}

// Builds the database in the order the loading needs: the 2005 script makes the tables, the
// upgrade steps bring them forward, and then the global lists are filled. The query is declared
// after its connection, so it is created later and destroyed earlier.
class LoadedLists : public ::testing::Test {
protected:
    zkwtest::TempDir dir;
    zkw::db::Connection conn;
    zkw::db::Query q{&conn, QStringLiteral("aqTemp")};

    void SetUp() override
    {
        conn.open(dir.file(QStringLiteral("Zkw.mdb")));
        zkwtest::runScript(conn, QStringLiteral("stage2005.sql"));
        RunUpgradeSteps(q);
        LoadCodeListsFrom(q);
    }
};

TEST_F(LoadedLists, ListsAfterTheUpgrade)
{
    EXPECT_EQ(TextOfCode(CodeList201, QStringLiteral("021")), QStringLiteral("封存"));
    EXPECT_EQ(TextOfCode(CodeList201, QStringLiteral("031")), QStringLiteral("031"));
    EXPECT_EQ(CodeList201.size(), 10);
    // This family has no title item with an empty code, while families 210 and 200 below begin
    // with one.
    EXPECT_EQ(CodeList105, (QStringList{"(1)终止劳动关系", "(2)合并", "(3)分立", "(4)撤销", "(5)解散", "(6)破产"}));
    EXPECT_EQ(CodeList110.first(), QStringLiteral("(01)合并"));
    EXPECT_EQ(CodeList110.size(), 6);
    EXPECT_EQ(CodeList210.first(), QStringLiteral("()销户原因代码"));
    EXPECT_EQ(CodeList200.first(), QStringLiteral("()当前状况代码"));
    EXPECT_EQ(CodeList216.size(), 11);
    EXPECT_EQ(CodeList216.first(), QStringLiteral("(01A)身份证"));
    EXPECT_EQ(DeptList, (QStringList{"(001)财务部", "(000)无部门"}));
    EXPECT_TRUE(TableNameList.contains(QStringLiteral("(tb02_private)职工个人总账表")));
    EXPECT_EQ(AcctTypeList, (QStringList{"(10)基本", "(20)补充"}));
    EXPECT_EQ(ResultList, (QStringList{"(1)成功", "(0)失败"}));
    EXPECT_FALSE(ClearingBankList.isEmpty());
    // A family without rows gives an empty list.
    EXPECT_TRUE(CodeList207.isEmpty());
}

TEST_F(LoadedLists, ReloadReplacesTheLists)
{
    // With the department deleted, the item (000)无部门 remains, and a table without rows gives an
    // empty list. A reload therefore drops the old contents before filling.
    conn.exec(QStringLiteral("delete from department where deptid = '001'"));
    conn.exec(QStringLiteral("delete from Dic_QingSuan"));
    LoadCodeListsFrom(q);
    EXPECT_EQ(DeptList, QStringList{"(000)无部门"});
    EXPECT_TRUE(ClearingBankList.isEmpty());
    // The third argument names the column for the code and the fourth the column for the text, so
    // account 001200000105 with staff number 0012 becomes (001200000105)0012.
    EXPECT_EQ(LoadCodeList(q, QStringLiteral("select * from employee where empid = ?"), QStringLiteral("pri_account"),
                           QStringLiteral("empid"), {QStringLiteral("0012")}),
              QStringList{"(001200000105)0012"});
}

// The prepared lists' staff numbers and departments follow the roster as it is now.
TEST_F(LoadedLists, RosterListsFollowTheRoster)
{
    // Emptied beforehand so that the entry found later must come from this load, and emptied again
    // at the end because the list is global and would reach later tests.
    EmpIdList.clear();
    conn.exec(QStringLiteral("delete from department where deptid = '001'"));
    LoadRosterLists(q);
    EXPECT_TRUE(EmpIdList.contains(QStringLiteral("(001200000105)0012")));
    EXPECT_EQ(DeptList, QStringList{"(000)无部门"});
    EXPECT_FALSE(q.active());
    EmpIdList.clear();
}

// The families read in one pass hold what a query per family holds: the family's rows in their order,
// codes and texts trimmed, families told apart exactly (no blanks, case or numbers folded).
TEST_F(LoadedLists, FamiliesHoldWhatAQueryPerFamilyHolds)
{
    conn.exec(QStringLiteral("delete from CodeTab where flm in ('001', '002', '003', '207')"));
    // Rows chosen to go wrong under loose comparison: '001 ' and '1' must not join family 001, and
    // the row with a null family belongs to none of the lists. Some codes and texts have blanks
    // around them, are empty or are null.
    const struct {
        const char* flm;
        const char* dm;
        const char* dmqz;
    } rows[] = {
        {"001", "2", "乙"},   {"002", "b", "二"},      {"001", " 1 ", " 甲 "}, {"001 ", "9", "带空格的类别"},
        {"1", "8", "数字类别"}, {"002", "", "无代码"},    {"001", "3", nullptr}, {nullptr, "7", "无类别"},
        {"207", "x", "末"},   {"003", "(a)", "括号"},
    };
    for (const auto& r : rows)
        conn.exec(QStringLiteral("insert into CodeTab (flm, dm, dmqz) values (?, ?, ?)"),
                  {r.flm ? QVariant(QString::fromUtf8(r.flm)) : QVariant(), QString::fromUtf8(r.dm),
                   r.dmqz ? QVariant(QString::fromUtf8(r.dmqz)) : QVariant()});
    LoadCodeListsFrom(q);
    // The reference result: one query for one family in rowid order, against which the lists
    // filled by LoadCodeListsFrom are compared.
    const auto perFamily = [this](const char* flm) {
        return LoadCodeList(q, QStringLiteral("select * from CodeTab where flm = ? order by rowid"), QStringLiteral("dm"),
                            QStringLiteral("dmqz"), {QString::fromLatin1(flm)});
    };
    const struct {
        const QStringList& list;
        const char* flm;
    } lists[] = {{CodeList001, "001"}, {CodeList002, "002"}, {CodeList003, "003"}, {CodeList207, "207"},
                 {CodeList201, "201"}, {CodeList205, "205"}, {CodeList210, "210"}, {CodeList215, "215"}};
    for (const auto& l : lists)
        EXPECT_EQ(l.list, perFamily(l.flm)) << l.flm;
    // Insertion order counts, not the code: 2, 1, 3. The blanks around 1 and 甲 are gone, and the
    // null text leaves just (3).
    EXPECT_EQ(CodeList001, (QStringList{"(2)乙", "(1)甲", "(3)"}));
    EXPECT_EQ(CodeList002, (QStringList{"(b)二", "()无代码"}));
    EXPECT_EQ(CodeList207, QStringList{"(x)末"});
}

} // namespace
