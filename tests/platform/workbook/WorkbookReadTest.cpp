// Reading hand-made workbooks: openpyxl and xlwt write them at test time (make_fixtures.py), and one
// package is written from the format by hand.

#include "PythonTools.h"
#include "ScriptedUi.h"
#include "Workbook.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zkw::workbook;


TEST_F(FixtureWorkbooks, PeopleInBothFormats)
{
    for (const QString& name : {QStringLiteral("people.xlsx"), QStringLiteral("people.xls")}) {
        SCOPED_TRACE(name.toStdString());
        const Sheet s = read(name);
        EXPECT_EQ(s.name(), "人员");
        EXPECT_EQ(s.text(0, 1), "身份证号(文本)");
        EXPECT_EQ(s.text(1, 0), "张三");
        EXPECT_EQ(s.text(2, 0), "欧阳·娜娜");
        EXPECT_EQ(s.text(1, 1), "11010119900307123X");
        EXPECT_EQ(s.text(2, 1), "440301198511110022");
        // An 18-digit ID stored as a number: all digits written out, as many exact as the file kept.
        const QString idNumber = s.text(1, 2);
        EXPECT_EQ(idNumber.size(), 18) << idNumber.toStdString();
        EXPECT_TRUE(idNumber.startsWith("110101199003071")) << idNumber.toStdString();
        EXPECT_FALSE(idNumber.contains(u'E') || idNumber.contains(u'e') || idNumber.contains(u'.'));
        EXPECT_TRUE(s.isDate(1, 3));
        EXPECT_EQ(s.text(1, 3), "2023-05-06");
        EXPECT_EQ(s.dateTime(2, 3), QDateTime(QDate(1999, 12, 31), QTime(0, 0)));
        EXPECT_EQ(s.text(1, 4), "4500.5");
        EXPECT_EQ(s.text(2, 4), "12000");
        EXPECT_EQ(s.text(1, 5), "000123456205");
        EXPECT_EQ(s.text(1, 6), "2023-05-06 14:30:15");
        // Formatted empty rows after the list are not data rows.
        EXPECT_EQ(s.lastRow(), 2);
    }
}

TEST_F(FixtureWorkbooks, NumberFormatsWidthsAndMerges)
{
    // small.xls keeps its workbook stream in the compound file's mini stream.
    for (const QString& name : {QStringLiteral("people.xlsx"), QStringLiteral("people.xls")}) {
        SCOPED_TRACE(name.toStdString());
        const Sheet s = read(name);
        EXPECT_EQ(s.text(1, 7), "000123456205");
        EXPECT_EQ(s.text(2, 7), "2024-02-29");
        EXPECT_EQ(s.columnWidth(0), 20 * 256);
        EXPECT_TRUE(s.merges().contains(CellRange{0, 8, 1, 9}));
    }
    const Sheet small = read("small.xls");
    EXPECT_EQ(small.text(0, 0), "000123456205");
    EXPECT_EQ(small.text(0, 1), "账号");
}

TEST_F(FixtureWorkbooks, HandWrittenPackage)
{
    const Sheet s = read("hand.xlsx");
    EXPECT_EQ(s.name(), "手工");
    EXPECT_EQ(s.text(0, 0), "内联文字");
    EXPECT_EQ(s.text(0, 1), "汉字"); // shared string without its phonetic run
    EXPECT_EQ(s.text(0, 2), "分段"); // a cell without a reference follows the one before it
    EXPECT_EQ(s.text(2, 0), "2023-05-06"); // built-in date format 14
    EXPECT_EQ(s.text(2, 1), "TRUE");
    EXPECT_EQ(s.text(2, 2), "150000000000000000");
    EXPECT_EQ(s.columnWidth(1), 3968);
    EXPECT_EQ(s.columnWidth(2), 3968);
    EXPECT_EQ(s.merges(), QList<CellRange>{(CellRange{4, 0, 5, 2})});
}

TEST_F(FixtureWorkbooks, Date1904System)
{
    const Sheet s = read("date1904.xlsx");
    EXPECT_EQ(s.text(0, 0), "2023-05-06");
    EXPECT_EQ(s.text(0, 1), "42"); // plain numbers are not shifted
}

TEST_F(FixtureWorkbooks, ImportLimitAtThousandRows)
{
    for (const char* ext : {"xlsx", "xls"}) {
        SCOPED_TRACE(ext);
        const Sheet thousand = read(QStringLiteral("rows1000.") + ext);
        const Sheet more = read(QStringLiteral("rows1001.") + ext);
        EXPECT_EQ(thousand.lastRow(), 1000);
        EXPECT_EQ(thousand.text(1000, 1), "职工1000");
        EXPECT_EQ(more.lastRow(), 1001);
    }
}

TEST_F(FixtureWorkbooks, UnreadableFiles)
{
    QFile text(file("notes.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just text");
    text.close();
    ASSERT_TRUE(QFile::copy(file("people.xlsx"), file("zip-named.xls")));
    QFile half(file("half.xls"));
    QFile full(file("people.xls"));
    ASSERT_TRUE(full.open(QIODevice::ReadOnly) && half.open(QIODevice::WriteOnly));
    half.write(full.read(700));
    half.close();
    for (const QString& name : {QStringLiteral("notes.xlsx"), QStringLiteral("zip-named.xls"),
                               QStringLiteral("half.xls"), QStringLiteral("missing.xlsx")}) {
        QString error;
        EXPECT_FALSE(readWorkbook(file(name), &error)) << name.toStdString();
        EXPECT_FALSE(error.isEmpty()) << name.toStdString();
    }
}

TEST_F(FixtureWorkbooks, UnknownExtensionIsSniffed)
{
    ASSERT_TRUE(QFile::copy(file("people.xls"), file("people.dat")));
    ASSERT_TRUE(QFile::copy(file("people.xlsx"), file("people.bin")));
    EXPECT_EQ(read("people.dat").text(1, 0), "张三");
    EXPECT_EQ(read("people.bin").text(1, 0), "张三");
}
