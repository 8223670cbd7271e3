// The money edit's limits and keys, the code combo's codes and texts, the month edit.

#include "Edits.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace zkw::widgets;

TEST(CurrencyEdit, AcceptsOnlyAmountsUpToItsMaximum)
{
    const struct {
        const char* typed;
        bool negative;
        const char* text;
        qint64 fen;
    } cases[] = {
        {"1a2e3.456", false, "123.45", 12345},       // letters and a third decimal are refused
        {"9999999", false, "999999", 99999900},      // a seventh digit would pass 999999.99
        {"999999.999", false, "999999.99", 99999999},
        {"1.2.3", false, "1.23", 123},
        {"-5", false, "5", 500},                     // no sign without negatives
        {"-5.5", true, "-5.5", -550},
        {" 7", false, "7", 700},
        {"0.5", false, "0.5", 50},
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        CurrencyEdit e;
        e.setMaximum(99999999);
        e.setAllowNegative(c.negative);
        QTest::keyClicks(&e, QString::fromUtf8(c.typed));
        EXPECT_EQ(e.text(), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(e.value(), c.fen) << c.typed;
    }
}

TEST(CurrencyEdit, BackspaceEnterAndTheShownAmount)
{
    CurrencyEdit e;
    e.setMaxLength(9);
    QSignalSpy enter(&e, &QLineEdit::returnPressed);
    QTest::keyClicks(&e, "12345678901");
    EXPECT_EQ(e.text(), "123456789");
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClick(&e, Qt::Key_Return);
    EXPECT_EQ(e.text(), "12345678");
    EXPECT_EQ(enter.count(), 1);
    EXPECT_TRUE(e.hasAcceptableInput());

    e.setThousands(true);
    e.setValue(1234567);
    EXPECT_EQ(e.text(), "12,345.67");
    e.setValue(123456);
    EXPECT_EQ(e.text(), "1,234.56");
    e.setValue(12345678); // separators would not fit the nine places: none, and no digit lost
    EXPECT_EQ(e.text(), "123456.78");
    EXPECT_EQ(e.value(), 12345678);
    e.setValue(-5);
    EXPECT_EQ(e.text(), "0.00"); // below what the edit takes
    e.clear();
    EXPECT_TRUE(e.isEmpty());
}

TEST(CodeCombo, ShowsTextsGivesCodes)
{
    CodeCombo c;
    const CodeCombo::Items items = {{"10", "基本公积金"}, {"20", "补充公积金"}};
    c.setItems(items, CodeCombo::Leading::All);
    ASSERT_EQ(c.count(), 3);
    EXPECT_EQ(c.itemText(0), "全部");
    EXPECT_TRUE(c.isLeadingSelected());
    EXPECT_EQ(c.code(), "");
    EXPECT_TRUE(c.setCode("20"));
    EXPECT_EQ(c.currentText(), "补充公积金");
    EXPECT_EQ(c.code(), "20");
    EXPECT_FALSE(c.setCode("99"));
    EXPECT_EQ(c.code(), "20");
    EXPECT_FALSE(c.setCode("")); // the leading entry is not an item

    c.setItems(items, CodeCombo::Leading::PleaseChoose, true);
    EXPECT_EQ(c.itemText(0), "请选择");
    EXPECT_EQ(c.itemText(1), "(10)基本公积金");
    c.setEditable(true);
    c.setCurrentIndex(2);
    EXPECT_EQ(c.code(), "20");
    c.setEditText("手填");
    EXPECT_EQ(c.code(), "手填"); // typed text that matches no item is its own code
}

TEST(MonthEdit, YearMonthTexts)
{
    MonthEdit m;
    EXPECT_TRUE(m.setMonth("202306"));
    EXPECT_EQ(m.month(), "202306");
    EXPECT_EQ(m.text(), "2023-06");
    for (const char* bad : {"202313", "2023", "20230601", "abcdef"})
        EXPECT_FALSE(m.setMonth(bad)) << bad;
    EXPECT_EQ(m.month(), "202306");
    DateEdit d;
    d.setDate(QDate(2024, 2, 29));
    EXPECT_EQ(d.text(), "2024-02-29");
}
