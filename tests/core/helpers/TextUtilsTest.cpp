/*
 * Checks the edge behaviour of the text helpers, then of the string grid whose cells are addressed
 * by caption and row. The text cases compare plain values and share no state, apart from the
 * illegal-character check, whose messages must be queued in a scripted UI before the call. The
 * grid cases build a grid owned by a local QObject, either empty from a caption list or filled
 * from a query on a temporary database, and read it back by caption as well as by cell position.
 */
#include "QtPrinters.h"
#include "Database.h"
#include "ScriptedUi.h"
#include "StringGrid.h"
#include "TestSupport.h"
#include "TextUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

TEST(TextUtils, Splitting)
{
    // A trailing separator yields a last empty item, and even empty text yields one item, so index
    // 0 exists in each of these results.
    EXPECT_EQ(SplitTrim(" a ; b ;", ";"), QStringList({"a", "b", ""}));
    EXPECT_EQ(SplitTrim("", ";"), QStringList({""}));
    EXPECT_EQ(SplitTrim("   ", ";"), QStringList({""}));
    // The old entry shows that the list is replaced, not appended to. Unlike SplitTrim, the pieces
    // keep their blanks.
    QStringList list{"old"};
    SplitToList(" a |b", "|", &list);
    EXPECT_EQ(list, QStringList({" a ", "b"}));
    SplitToList("", "|", &list);
    EXPECT_EQ(list, QStringList({""}));
    SplitToList("x", "|", nullptr);

    // Items count from one. Past the end gives empty text, but index 0 gives the whole text.
    EXPECT_EQ(NthItem("1-0-1", 1, "-"), "1");
    EXPECT_EQ(NthItem("1-0-1", 2, "-"), "0");
    EXPECT_EQ(NthItem("1-0-1", 3, "-"), "1");
    EXPECT_EQ(NthItem("1-0-1", 5, "-"), "");
    EXPECT_EQ(NthItem("1-0-1", 0, "-"), "1-0-1");
    EXPECT_EQ(NthItem("abc", 4, "-"), "abc"); // no separator at all: the whole text
    // Positions are one-based so that 0 can mean "not found": the last backslash is the fourth
    // character.
    EXPECT_EQ(LastPosOf("\\", "a\\b\\c"), 4);
    EXPECT_EQ(LastPosOf("x", "abc"), 0);
    EXPECT_EQ(ParenText("(10)基本"), "10");
    EXPECT_EQ(ParenText("基本"), "");
    EXPECT_EQ(ParenText("a)b(c"), "");
    EXPECT_EQ(ParenText("a)b"), "a"); // no "(": everything before ")"
}

TEST(TextUtils, FixedWidthCountsUtf16Units)
{
    // Wide characters take one unit each, like any other character.
    const QString line = QStringLiteral("张三   110105194912310029 1234.50");
    // The name and three blanks fill 5 units, the number 18, and a blank plus "1234.50" fill 8;
    // each piece is then trimmed.
    EXPECT_EQ(CutFixedWidth(line, {"5", "18", "8"}), QStringList({"张三", "110105194912310029", "1234.50"}));
    // A line shorter than its widths is no error: the second column gets the one character left,
    // the third stays empty.
    EXPECT_EQ(CutFixedWidth(QStringLiteral("李四丰"), {"2", "3", "4"}), QStringList({"李四", "丰", ""}));
    // A character beyond the basic plane is two units: the width cuts through it as the file is laid out.
    EXPECT_EQ(CutFixedWidth(QStringLiteral("𠀀ab"), {"2", "2"}), QStringList({"𠀀", "ab"}));
    EXPECT_THROW(CutFixedWidth("abc", {"x"}), std::invalid_argument);
}

TEST(TextUtils, TrimmingAndPadding)
{
    EXPECT_EQ(TrimBlanks("\t a b \r\n"), "a b");
    EXPECT_EQ(TrimBlanks(QStringLiteral("　张三　")), QStringLiteral("　张三　")); // only codes <= 32
    EXPECT_EQ(RemoveWideSpaces(QStringLiteral("欧阳　修")), QStringLiteral("欧阳修"));
    // Only the line feed goes; the carriage return stays.
    EXPECT_EQ(RemoveLineFeeds("a\r\nb\n"), "a\rb");
    // The trailing blank turns into a zero too, so the length stays 5 but 12 reads as 120.
    EXPECT_EQ(SpacesToZeros("  12 "), "00120");
    EXPECT_EQ(PadLeftZeros("123", 6), "000123");
    // Text longer than the width is returned whole, not cut.
    EXPECT_EQ(PadLeftZeros("1234567", 6), "1234567");
    EXPECT_EQ(PadRightSpaces("ab", 4), "ab  ");
    EXPECT_EQ(PadRightSpaces("abcd", 2), "abcd");
}

TEST(TextUtils, ComboItems)
{
    const QStringList items{QStringLiteral("请选择"), QStringLiteral("(10)基本"), QStringLiteral("(20)补充")};
    // The prompt without a code still takes index 0, so the first code is found at 1.
    EXPECT_EQ(ComboIndexOfCode("10", items), 1);
    EXPECT_EQ(ComboIndexOfCode("20", items), 2);
    EXPECT_EQ(ComboIndexOfCode("30", items), -1);
    EXPECT_EQ(ComboIndexOfItem(QStringLiteral("(20)补充"), items), 2);
    EXPECT_EQ(ComboIndexOfItem("x", items), -1);
}

TEST(TextUtils, NumberChecks)
{
    EXPECT_TRUE(IsIntegerText("110105194912310029"));
    EXPECT_FALSE(IsIntegerText("11010519491231002X"));
    EXPECT_FALSE(IsIntegerText(""));
    EXPECT_TRUE(IsIntegerText("123"));
    EXPECT_TRUE(IsFloatText(" 12.5 "));
    EXPECT_TRUE(IsFloatText("-3"));
    EXPECT_FALSE(IsFloatText("12,5"));
    EXPECT_FALSE(IsFloatText(""));
    EXPECT_FALSE(IsFloatText("nan"));
    // The middle dot passes only because it is handed in as an extra allowed character.
    EXPECT_TRUE(IsChineseText(QStringLiteral("欧阳·修"), {QStringLiteral("·")}));
    EXPECT_FALSE(IsChineseText(QStringLiteral("欧阳·修")));
    EXPECT_FALSE(IsChineseText(QStringLiteral("张3")));
    EXPECT_TRUE(IsChineseText(QStringLiteral("㐀")));
    // Empty text counts as Chinese but not as a number, so a required field needs its own check
    // for emptiness.
    EXPECT_TRUE(IsChineseText(""));
}

TEST(TextUtils, IllegalCharactersAreReportedInTextOrder)
{
    zkwtest::ScriptedUi ui;
    // One call reports each occurrence, not each kind: % stands twice in the text and is announced
    // twice, with < between.
    ui.expectMessage(QStringLiteral("内容中有非法字符%,需改为全角汉字的全角百分号％"))
        .expectMessage(QStringLiteral("内容中有非法字符<,需改为圆括号("))
        .expectMessage(QStringLiteral("内容中有非法字符%,需改为全角汉字的全角百分号％"))
        .expectMessage(QStringLiteral("内容中有非法字符',需改为全角汉字的单引号‘"))
        .expectMessage(QStringLiteral("内容中有非法字符*,若出现在联系电话中需改为减号-，其他情况均改为英文字母大写X"))
        .expectMessage(QStringLiteral("内容中有非法字符>,需改为圆括号)"));
    EXPECT_FALSE(CheckIllegalChars("5%<a%'*>"));
    EXPECT_TRUE(ui.allConsumed());
    EXPECT_TRUE(CheckIllegalChars(QStringLiteral("正常（文字）")));
}

TEST(StringGrid, LayoutAndCaptions)
{
    QObject owner;
    // Three captions plus the number column make 4 columns; two rows plus the header make 3.
    TStringGrid* grid = NewInputGrid(QStringLiteral("姓名; 身份证号 ;Salary"), 2, &owner);
    ASSERT_EQ(grid->parent(), &owner);
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->cell(2, 0), QStringLiteral("身份证号"));
    EXPECT_EQ(grid->cell(0, 2), "2");
    // Captions match regardless of case and outer blanks. The value is stored as given and trimmed
    // only when read through GridCell.
    SetGridCell(grid, " salary ", 1, " 3000 ");
    EXPECT_EQ(GridCell(grid, "SALARY", 1), "3000");
    EXPECT_EQ(grid->cell(3, 1), " 3000 ");
    EXPECT_EQ(GridCell(grid, "nothing", 2), "2"); // no such caption: the row number
    ResetInputGrid("a", 1, grid);
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(GridCell(grid, "a", 1), "");
}

TEST(StringGrid, FromQuery)
{
    zkwtest::TempDir dir;
    zkw::db::Connection conn;
    conn.open(dir.file("t.db"));
    conn.execScript("create table t(name text, salary text); insert into t values('张三', '3000'), ('李四', '4000');");
    zkw::db::Query q(&conn);
    QObject owner;
    // The last argument fills the placeholder. Column names become captions, and the number column
    // is added in front.
    TStringGrid* grid = SqlToGrid(q, "select name, salary from t where salary >= ? order by name", &owner, {"3000"});
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->cell(1, 0), "name");
    EXPECT_EQ(GridCell(grid, "SALARY", 1) + GridCell(grid, "SALARY", 2), "30004000");
    EXPECT_EQ(grid->cell(0, 2), "2");
}

} // namespace
