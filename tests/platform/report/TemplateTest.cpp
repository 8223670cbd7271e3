/*
 * Feeds small XML texts to ReportTemplate::parse, and bare placeholder texts to parseSegments, and
 * compares what comes back with tables written by hand. Success yields a value that is then read
 * for its paper, margins, names or segments; failure yields nothing and fills the error string,
 * whose Chinese wording the tests match in part. The tests share no state, so their order does not
 * matter.
 */
#include "ReportTemplate.h"

#include <gtest/gtest.h>

using namespace zkw::report;

namespace {

// Puts the bands inside a sound A4 root, so that a refusal comes from the bands and not from the
// report element.
QByteArray wrap(const char* bands)
{
    return QByteArray("<report paper=\"A4\">") + bands + "</report>";
}

} // namespace

TEST(ReportTemplate, PlaceholdersParseIntoSegments)
{
    // The three lists run in parallel, one entry per expected segment. For
    // "[sum(row.fSum)|0.00][count()]" that is a Sum with name fSum and format 0.00, then a Count
    // with neither; a doubled opening bracket stands for a literal one.
    struct Case {
        const char* text;
        QList<Segment::Kind> kinds;
        QStringList names;
        QStringList formats;
    } cases[] = {
        {"合计", {Segment::Literal}, {"合计"}, {""}},
        {"[sDate|yyyy年MM月dd日]", {Segment::Variable}, {"sDate"}, {"yyyy年MM月dd日"}},
        {"[row.fEmpName]号", {Segment::Field, Segment::Literal}, {"fEmpName", "号"}, {"", ""}},
        {"第[#page]页共[#pages]页",
         {Segment::Literal, Segment::PageNumber, Segment::Literal, Segment::PageCount, Segment::Literal},
         {"第", "", "页共", "", "页"},
         {"", "", "", "", ""}},
        {"[sum(row.fSum)|0.00][count()]", {Segment::Sum, Segment::Count}, {"fSum", ""}, {"0.00", ""}},
        {"[[备注]", {Segment::Literal}, {"[备注]"}, {""}},
        {"[#row]", {Segment::RowNumber}, {""}, {""}},
    };
    for (const Case& c : cases) {
        QString error;
        const auto s = parseSegments(QString::fromUtf8(c.text), &error);
        ASSERT_TRUE(s) << c.text << " " << error.toStdString();
        ASSERT_EQ(s->size(), c.kinds.size()) << c.text;
        for (qsizetype i = 0; i < s->size(); ++i) {
            EXPECT_EQ(s->at(i).kind, c.kinds[i]) << c.text << " #" << i;
            EXPECT_EQ(s->at(i).text, c.names[i]) << c.text << " #" << i;
            EXPECT_EQ(s->at(i).format, c.formats[i]) << c.text << " #" << i;
        }
    }
}

TEST(ReportTemplate, MalformedTemplatesAreRefusedWithAReason)
{
    // The reason is a fragment of the message, enough to show which fault was found. Cases that
    // break the root element itself spell out their XML without wrap.
    struct Case {
        const char* name;
        QByteArray xml;
        const char* reason;
    } cases[] = {
        {"not xml", "<report><title height=\"10\">", "第1行：XML格式错误"},
        {"wrong root", "<form/>", "<report>"},
        {"unknown band", wrap("<footer height=\"5\"/>"), "未知的栏<footer>"},
        {"unknown object", wrap("<title height=\"5\"><memo/></title>"), "未知的对象<memo>"},
        {"typo in attribute", wrap("<title height=\"5\"><text x=\"1\" wdth=\"3\"/></title>"), "wdth"},
        {"number", wrap("<title height=\"5\"><text x=\"1,5\"/></title>"), "不是数字"},
        {"unclosed placeholder", wrap("<title height=\"5\"><text>[sDate</text></title>"), "“[sDate”中的占位符缺少]"},
        {"unknown placeholder", wrap("<title height=\"5\"><text>[a.b]</text></title>"), "未知的占位符[a.b]"},
        {"band without height", wrap("<title/>"), "<title>缺少高度height"},
        {"detail alone", wrap("<detail height=\"5\" link=\"id\"/>"), "<master>和<detail>必须同时出现"},
        {"fill without rows", wrap("<data height=\"5\" fill=\"1\"/>"), "fill需要rows-per-page"},
        {"paper", "<report paper=\"B5\"/>", "未知的纸张“B5”"},
        {"band twice", wrap("<title height=\"5\"/><title height=\"5\"/>"), "栏<title>重复"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(ReportTemplate::parse(c.xml, &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.name << ": " << error.toStdString();
    }
}

// A number outside what a template may ask for is refused with the line it stands on.
TEST(ReportTemplate, NumbersOutOfRangeAreRefusedWithTheirLine)
{
    // Several of these values get past a plain conversion: 1e300 and nan are valid doubles, and
    // 2147483648 is one more than a 32-bit signed int holds. An empty band means that the fault
    // sits in the root's own attributes.
    const struct {
        const char* name;
        const char* report;
        const char* band;
        const char* reason;
    } cases[] = {
        {"rows per page", "", "<data height=\"5\" rows-per-page=\"100000000\"/>", "rows-per-page=\"100000000\""},
        {"negative rows", "", "<data height=\"5\" rows-per-page=\"-1\"/>", "rows-per-page=\"-1\""},
        {"columns", "", "<data height=\"5\" columns=\"1e12\" column-width=\"10\"/>", "columns=\"1e12\""},
        {"box count", "", "<title height=\"5\"><boxes x=\"0\" y=\"0\" w=\"50\" h=\"5\" count=\"2147483648\"/></title>", "count="},
        {"band height", "", "<title height=\"1e300\"/>", "height=\"1e300\""},
        {"not a number", "", "<title height=\"nan\"/>", "height=\"nan\""},
        {"font size", "", "<title height=\"5\"><text x=\"0\" y=\"0\" w=\"5\" h=\"5\" size=\"0\">a</text></title>", "size=\"0\""},
        {"width", "", "<title height=\"5\"><rect x=\"0\" y=\"0\" w=\"-3\" h=\"5\"/></title>", "w=\"-3\""},
        {"grey", "", "<title height=\"5\"><rect x=\"0\" y=\"0\" w=\"3\" h=\"5\" fill=\"2\"/></title>", "fill=\"2\""},
        {"paper", " paper=\"custom\" width=\"100000\" height=\"100\"", "", "width=\"100000\""},
        {"margins", " margin=\"150\"", "", "页边距过大，纸张上没有可打印的地方"},
    };
    for (const auto& c : cases) {
        const QByteArray xml = QByteArray("<report") + c.report + ">\n\n" + c.band + "\n</report>";
        QString error;
        EXPECT_FALSE(ReportTemplate::parse(xml, &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("第%1行：").arg(*c.band ? 3 : 1))) << c.name << ": " << error.toStdString();
    }
}

TEST(ReportTemplate, PaperAndMargins)
{
    QString error;
    auto t = ReportTemplate::parse("<report paper=\"A3\" orientation=\"landscape\" margin=\"5,6,7,8\"/>", &error);
    ASSERT_TRUE(t) << error.toStdString();
    // A3 is 297 by 420 mm upright, so landscape swaps the sides.
    EXPECT_EQ(t->paperMm, QSizeF(420, 297));
    // margin lists left, top, right, bottom, the order of QMarginsF's constructor.
    EXPECT_EQ(t->marginsMm, QMarginsF(5, 6, 7, 8));
    t = ReportTemplate::parse("<report paper=\"custom\" width=\"100\" height=\"60\"/>", &error);
    ASSERT_TRUE(t) << error.toStdString();
    EXPECT_EQ(t->paperMm, QSizeF(100, 60));
}

TEST(ReportTemplate, TellsWhichVariablesFieldsAndObjectsItReads)
{
    QString error;
    auto t = ReportTemplate::parse(R"(<report>
      <page-header height="10"><text>[sTitle] [row.deptname]</text></page-header>
      <master source="M" height="5"><text name="dept">[row.deptname]</text></master>
      <detail source="D" link="deptid" height="5"><text>[row.je]</text><image name="Picture1"/></detail>
      <detail-footer height="5"><text>[row.deptname][sum(row.je2)]</text></detail-footer>
      <summary height="5"><text>[sDate|yyyy][sum(row.je3)]</text></summary>
    </report>)",
                                   &error);
    ASSERT_TRUE(t) << error.toStdString();
    // The format after the bar is no part of the name: [sDate|yyyy] reads sDate.
    EXPECT_EQ(t->variableNames(), (QSet<QString>{"sTitle", "sDate"}));
    // A plain row field outside the detail band counts for the master, so deptname in the page
    // header and the detail footer goes to M. The sums in the footer and the summary run over the
    // detail rows, so je2 and je3 go to D with je.
    const auto fields = t->fieldNames();
    EXPECT_EQ(fields.value("M"), (QSet<QString>{"deptname"}));
    EXPECT_EQ(fields.value("D"), (QSet<QString>{"je", "je2", "je3"}));
    // Objects without a name are left out of the list.
    EXPECT_EQ(t->objectNames(), (QStringList{"dept", "Picture1"}));
    EXPECT_TRUE(t->hasImage("Picture1"));
    EXPECT_FALSE(t->hasImage("dept"));
}
