/*
 * Checks the in-memory half of the workbook code with no file involved: how numbers, dates and
 * cell references turn into text and back, and how a sheet keeps its cells, widths and merges.
 * Number formatting is tested by itself first, then through a sheet's cells, where the same value
 * and format may give a different text. Rows and columns count from 0, and the tables of cases
 * name the failing case in the message.
 */
#include "NumberFormat.h"
#include "Sheet.h"

#include <gtest/gtest.h>

using namespace zkw::workbook;

TEST(NumberFormat, DisplayedTextOfNumbers)
{
    struct Case {
        const char* name;
        double value;
        const char* code;
        const char* literal;
        const char* expected;
    };
    // A literal, the number as text, wins over the double when it is plain digits, so an 18-digit
    // ID stays exact; without one only 15 digits survive and the rest become zeros. Date codes
    // choose only which parts appear, not their layout: m/d/yy still gives 1999-12-31 and h:mm
    // gives 18:00:00. In the date and time case .60434027778 of 86400 seconds is 52215, which is
    // 14:30:15.
    const Case cases[] = {
        {"general whole", 42, "", "", "42"},
        {"general fraction", 0.1 + 0.2, "General", "", "0.3"},
        {"general 18 digits from a double keeps 15", 110101199003071234.0, "", "", "110101199003071000"},
        {"general 18 digits literal stays exact", 110101199003071234.0, "", "110101199003071234",
         "110101199003071234"},
        {"general exponent literal is not shown", 1.5e17, "", "1.5E+17", "150000000000000000"},
        {"general negative", -12.5, "", "", "-12.5"},
        {"leading zeros", 123456205, "000000000000", "", "000123456205"},
        {"two decimals", 4500.5, "0.00", "", "4500.50"},
        {"grouping", 1234567.891, "#,##0.00", "", "1,234,567.89"},
        {"integer rounding", 2.5, "0", "", "3"},
        {"percent", 0.125, "0.0%", "", "12.5%"},
        {"literal text around", 12, "\"￥\"0.00", "", "￥12.00"},
        {"negative section", -5, "0.00;(0.00)", "", "(5.00)"},
        {"text format", 7, "@", "", "7"},
        {"date", 45052, "yyyy-mm-dd", "", "2023-05-06"},
        {"chinese date", 45351, "yyyy\"年\"m\"月\"d\"日\"", "", "2024-02-29"},
        {"short date", 36525, "m/d/yy", "", "1999-12-31"},
        {"date and time", 45052.60434027778, "yyyy-mm-dd hh:mm:ss", "", "2023-05-06 14:30:15"},
        {"time only", 0.75, "h:mm", "", "18:00:00"},
        {"minutes are not months", 0.5, "[h]:mm:ss", "", "12:00:00"},
        {"before the false leap day", 59, "yyyy-mm-dd", "", "1900-02-28"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.code), QString::fromUtf8(c.literal)),
                  QString::fromUtf8(c.expected))
            << c.name;
}

TEST(NumberFormat, DateCodesAndBuiltinIds)
{
    for (const char* code : {"yyyy-mm-dd", "m/d/yy", "yyyy\"年\"m\"月\"", "h:mm", "[$-804]yyyy/m/d", "mmm-yy"})
        EXPECT_TRUE(isDateFormat(QString::fromUtf8(code))) << code;
    // Letters inside quotes or brackets are not date parts: neither the m in "m"0 nor the d in
    // [Red] makes a date.
    for (const char* code : {"", "General", "0.00", "#,##0", "@", "\"m\"0", "[Red]0.00", "000000"})
        EXPECT_FALSE(isDateFormat(QString::fromUtf8(code))) << code;
    EXPECT_TRUE(isBuiltinDateFormatId(14));
    EXPECT_TRUE(isBuiltinDateFormatId(31));
    EXPECT_FALSE(isBuiltinDateFormatId(49));
    // The id check and the code table have to agree: the code returned for 31 must itself pass as
    // a date.
    EXPECT_TRUE(isDateFormat(builtinFormatCode(31)));
}

TEST(NumberFormat, SerialsRoundTrip)
{
    // Serials count a 29 February 1900 that never existed as 60. 28 February is 59 and 1 March is
    // 61, so the dates here lie on both sides of that gap.
    for (const QDate d : {QDate(1900, 1, 1), QDate(1900, 3, 1), QDate(2000, 2, 29), QDate(2023, 5, 6)})
        EXPECT_EQ(dateTimeFromSerial(serialFromDate(d)).date(), d) << d.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(serialFromDate(QDate(2023, 5, 6)), 45052);
    EXPECT_FALSE(dateTimeFromSerial(-1).isValid());
}

TEST(CellRefs, ParseAndFormat)
{
    EXPECT_EQ(cellRef(0, 0), "A1");
    // Row 99 prints as 100; A to Z are columns 0 to 25, AA is 26 and AB 27.
    EXPECT_EQ(cellRef(99, 27), "AB100");
    EXPECT_EQ(parseCellRef("$AB$100"), std::make_pair(99, 27));
    EXPECT_FALSE(parseCellRef("1A"));
    // Corners given in reverse are put in order: first row, first column, last row, last column.
    EXPECT_EQ(parseRangeRef("C6:A1"), (CellRange{0, 0, 5, 2}));
    // Letters are base 26 with A as 1: 24 * 676 + 6 * 26 + 4 = 16384, less one for the zero-based
    // index.
    EXPECT_EQ(columnIndex("XFD"), 16383);
    EXPECT_EQ(excelColorIndexRgb(15), 0xC0C0C0u);
    EXPECT_FALSE(excelColorIndexRgb(57));
}

TEST(Sheet, LastRowIgnoresFormattedBlanks)
{
    Sheet s;
    EXPECT_EQ(s.lastRow(), -1);
    s.setText(0, 0, "标题");
    s.setNumber(4, 2, 1);
    CellStyle yellow;
    yellow.fill = 0xFFFF00;
    // The fill reaches row 9 and column 3, and row 7 gets an empty text, yet the last row stays 4
    // and the last column 2, both set by the number.
    s.setStyle(CellRange{5, 0, 9, 3}, yellow);
    s.setText(7, 1, "");
    EXPECT_EQ(s.lastRow(), 4);
    EXPECT_EQ(s.lastColumn(), 2);
}

TEST(Sheet, DeleteColumnsAndRowsMoveCellsWidthsAndMerges)
{
    Sheet s;
    for (int c = 0; c < 8; ++c) {
        // Letter and width both record the original column, so after the deletion E must sit at
        // index 2 with its own width, 1004.
        s.setText(0, c, QString(QChar(u'A' + c)));
        s.setColumnWidth(c, 1000 + c);
    }
    s.addMerge({1, 1, 1, 3}); // B2:D2, loses C and D
    s.addMerge({2, 2, 2, 3}); // C3:D3, removed with C and D
    s.addMerge({3, 5, 4, 6}); // F4:G5, moves left by two
    s.deleteColumns(2, 2);
    EXPECT_EQ(s.text(0, 0), "A");
    EXPECT_EQ(s.text(0, 1), "B");
    EXPECT_EQ(s.text(0, 2), "E");
    EXPECT_EQ(s.columnWidth(2), 1004);
    ASSERT_EQ(s.merges().size(), 1);
    // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(s.merges().at(0), (CellRange{3, 3, 4, 4}));

    s.setText(5, 0, "six");
    s.deleteRows(1, 3); // rows 2-4 go: the merge (now D4:E5) keeps its last row, one row high, two wide
    EXPECT_EQ(s.text(2, 0), "six");
    EXPECT_EQ(s.merges(), QList<CellRange>{(CellRange{1, 3, 1, 4})});
    s.deleteColumns(4, 1); // and with one column left it is no merge at all
    EXPECT_TRUE(s.merges().isEmpty());
}

// What an import reads from a number cell: its format shows through only for dates and zero padding.
TEST(Sheet, TextOfNumberCells)
{
    struct Case {
        const char* name;
        double value;
        const char* format;
        const char* expected;
    };
    // Unlike formatNumber, text() ignores decimals, grouping, currency and percent: 0.07 under 0%
    // stays 0.07. Padding applies to whole values only, so 12.5 under 000000 is unchanged.
    const Case cases[] = {
        {"grouped salary", 4500.5, "#,##0.00", "4500.5"},
        {"salary with two decimals", 4500, "0.00", "4500"},
        {"currency", 12, "\"￥\"0.00", "12"},
        {"percent", 0.07, "0%", "0.07"},
        {"account padded with zeros", 123456205, "000000000000", "000123456205"},
        {"padding on a fraction", 12.5, "000000", "12.5"},
        {"18-digit ID in General", 110101199003071234.0, "", "110101199003071000"},
        {"date", 45052, "yyyy\"年\"m\"月\"d\"日\"", "2023-05-06"},
    };
    for (const Case& c : cases) {
        Sheet s;
        s.setNumber(0, 0, c.value);
        CellStyle style;
        style.numberFormat = QString::fromUtf8(c.format);
        s.setStyle(0, 0, style);
        EXPECT_EQ(s.text(0, 0), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(Sheet, DatesKeepTheirFormat)
{
    Sheet s;
    s.setDate(0, 0, QDate(2024, 2, 29));
    EXPECT_TRUE(s.isDate(0, 0));
    EXPECT_EQ(s.text(0, 0), "2024-02-29");
    CellStyle chinese;
    chinese.numberFormat = QStringLiteral("yyyy\"年\"m\"月\"d\"日\"");
    // The style comes before the date here: setDate must keep a date format that the cell already
    // has, and supplies one only where there is none, as in the first cell.
    s.setStyle(0, 1, chinese);
    s.setDate(0, 1, QDate(2024, 3, 1));
    EXPECT_EQ(s.style(0, 1).numberFormat, chinese.numberFormat);
    s.setDateTime(1, 0, QDateTime(QDate(2023, 5, 6), QTime(14, 30, 15)));
    EXPECT_EQ(s.dateTime(1, 0), QDateTime(QDate(2023, 5, 6), QTime(14, 30, 15)));
    // 45000 would be a valid date serial, but without a date format the cell is just a number and
    // gives no date.
    s.setNumber(2, 0, 45000);
    EXPECT_FALSE(s.dateTime(2, 0));
}
