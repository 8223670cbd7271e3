// The dashboard's reply read over the texts the centre may send.

#include "DashboardReply.h"

#include <gtest/gtest.h>

namespace {

// Turns one named series into a short text such as "0131=100 0229=250", so that dates, values and
// their order are compared at once. The tests feed ParseDashboardReply a JSON text and get either
// a reply with its series and two totals, or nothing and a reason. No window or connection is
// involved. A name that is not in the reply gives an empty text, the same as an empty array.
QString points(const DashboardReply& r, const char* name)
{
    QStringList out;
    for (const DashboardPoint& p : r.series.value(QString::fromLatin1(name)))
        out << p.date.toString(QStringLiteral("MMdd")) + u'=' + QString::number(p.value);
    return out.join(u' ');
}

} // namespace

TEST(DashboardReply, ReadsValuesAsNumbersOrTextsAndSkipsEmptyOnes)
{
    // Blanks around the object and inside " 7 " are accepted. An empty text and a null both skip
    // their entry, so jcje sums to 350 from two points, and the negative -30 is kept as it is.
    const auto r = ParseDashboardReply(QStringLiteral(
        R"(  {"jcje":[{"date":"2024-01-31","value":"100"},{"date":"2024-02-29","value":250},{"date":"2024-03-31","value":""}],)"
        R"("bjje":[{"date":"2024-02-01","value":"-30"},{"date":"2024-02-02","value":null}],"ywbs":[],"jcrs":[{"date":"2024-05-01","value":" 7 "}]}  )"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->contributions, 350);
    EXPECT_EQ(points(*r, "jcje"), "0131=100 0229=250");
    EXPECT_EQ(r->supplementary, -30);
    EXPECT_EQ(points(*r, "jcrs"), "0501=7");
    EXPECT_EQ(points(*r, "ywbs"), "");
}

TEST(DashboardReply, AMissingArrayIsEmpty)
{
    // Absent arrays are no error: their total is 0 and their list is empty.
    const auto r = ParseDashboardReply(QStringLiteral(R"({"jcje":[{"date":"2024-01-31","value":5}]})"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->contributions, 5);
    EXPECT_EQ(r->supplementary, 0);
    EXPECT_TRUE(r->series.value("bjje").isEmpty());
}

TEST(DashboardReply, AnUnusableReplyGivesNothingWithItsReason)
{
    // One bad entry rejects the whole reply, even after a good one, and positions in the reasons
    // count from 1. 2024-02-30 has the right form but is no real day. In the last case each value
    // fits in 64 bits. Nine of them still sum to just under 9.0e18, below the limit of about
    // 9.22e18, and the tenth takes the total past it.
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {"", "数据报表的返回不是JSON对象"},
        {"<html>busy</html>", "数据报表的返回不是JSON对象"},
        {"[1,2]", "数据报表的返回不是JSON对象"},
        {R"({"jcje":{"date":"2024-01-01"}})", "jcje不是数组"},
        {R"({"bjje":[5]})", "bjje第1项不是对象"},
        {R"({"jcje":[{"date":"2024-01-01","value":"1"},{"date":"2024-01-02","value":"12.5"}]})", "jcje第2项的value不是整数"},
        {R"({"jcje":[{"date":"2024-01-01","value":12.5}]})", "jcje第1项的value不是整数"},
        {R"({"jcje":[{"date":"2024-01-01","value":"1e3"}]})", "jcje第1项的value不是整数"},
        {R"({"ywbs":[{"date":"2024-01-01","value":true}]})", "ywbs第1项的value不是整数"},
        {R"({"jcje":[{"date":"2024/01/01","value":"3"}]})", "jcje第1项的date不是日期"},
        {R"({"jcje":[{"date":"2024-02-30","value":"3"}]})", "jcje第1项的date不是日期"},
        {R"({"jcje":[{"date":"2024-01-01","value":"999999999999999999"},{"date":"2024-01-02","value":"999999999999999999"},)"
         R"({"date":"2024-01-03","value":"999999999999999999"},{"date":"2024-01-04","value":"999999999999999999"},)"
         R"({"date":"2024-01-05","value":"999999999999999999"},{"date":"2024-01-06","value":"999999999999999999"},)"
         R"({"date":"2024-01-07","value":"999999999999999999"},{"date":"2024-01-08","value":"999999999999999999"},)"
         R"({"date":"2024-01-09","value":"999999999999999999"},{"date":"2024-01-10","value":"999999999999999999"}]})",
         "jcje的合计超出范围"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Declared inside the loop, so a reason left from the case before cannot pass for this
        // one.
        QString why;
        EXPECT_FALSE(ParseDashboardReply(QString::fromUtf8(c.json), &why));
        EXPECT_EQ(why, QString::fromUtf8(c.reason));
    }
}
