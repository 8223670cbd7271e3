/*
 * Lays out report templates over rows held in memory and checks where texts, lines and pages end
 * up. A test gets its template from load() or parse(), puts pointers to it and to its row sources
 * into a LayoutInput, and calls layoutReport(); template and sources therefore have to live until
 * that call is done. The resulting pages are examined through textsOf() and bandsOf(), or item by
 * item where a position in millimetres matters. The last test runs the same input through
 * layoutReportPages() and compares both results page by page.
 */
#include "ReportLayout.h"

#include "TestSupport.h"

#include <QDate>
#include <QImage>

#include <gtest/gtest.h>

using namespace zkw::report;

namespace {

// A template that does not load is recorded as a failure and replaced by an empty one, so the
// caller never dereferences an empty optional.
ReportTemplate load(const QString& name)
{
    QString error;
    auto t = ReportTemplate::loadFile(zkwtest::fixture("platform/report/data/" + name), &error);
    EXPECT_TRUE(t) << error.toStdString();
    return t ? *t : ReportTemplate{};
}

// The same for a template written in the test itself, which keeps its measures next to the numbers
// expected of them.
ReportTemplate parse(const char* xml)
{
    QString error;
    auto t = ReportTemplate::parse(xml, &error);
    EXPECT_TRUE(t) << error.toStdString();
    return t ? *t : ReportTemplate{};
}

// One entry for each item of that name, empty texts included, so an index into the list is the
// position of the row on the page.
QStringList textsOf(const Page& page, const QString& name)
{
    QStringList out;
    for (const DrawItem* it : page.findAll(name))
        out.append(it->text);
    return out;
}

// A band that stands for no data row has a negative row. That holds for the ruled lines filling up
// a page and also for headings, so a column header is counted with filler set to true.
int bandsOf(const Page& page, Band::Kind kind, bool filler)
{
    int n = 0;
    for (const BandPlacement& b : page.bands)
        n += b.kind == kind && (b.row < 0) == filler;
    return n;
}

} // namespace

TEST(ReportLayout, ListBreaksAfterTenRowsAndFillsTheLastPageWithRuledRows)
{
    const ReportTemplate t = load("list.xml");
    RowsDataSource rows("RMDBDataSet_TEST", {"fEmpAcco", "fEmpName", "fSum"});
    // 23 rows make pages of 10, 10 and 3, with 7 ruled lines to fill the last. Row 5 has no
    // amount.
    for (int i = 1; i <= 23; ++i)
        rows.append({{"fEmpAcco", QString("1234567%1").arg(i, 2, 10, QChar('0')) + "205"},
                     {"FEMPNAME", QString("职工%1").arg(i)}, // field names match without regard to case
                     {"fSum", i == 5 ? QString() : QString("100.5")}});
    LayoutInput in;
    in.tmpl = &t;
    in.variables = {{"sTitle", "汇缴变更清册"}, {"scmpname", "岷安市测试单位"}};
    in.sources = {&rows};
    const Document doc = layoutReport(in);

    ASSERT_EQ(doc.pages.size(), 3);
    const int dataRows[] = {10, 10, 3};
    for (int p = 0; p < 3; ++p) {
        const Page& page = doc.pages[p];
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(textsOf(page, "title"), QStringList{"汇缴变更清册"});
        EXPECT_EQ(textsOf(page, "unit"), QStringList{"单位名称：岷安市测试单位"});
        EXPECT_EQ(bandsOf(page, Band::ColumnHeader, true), 1);
        EXPECT_EQ(bandsOf(page, Band::Data, false), dataRows[p]);
        // Data rows and fillers add up to ten on every page: the third has 3 and 7.
        EXPECT_EQ(bandsOf(page, Band::Data, true), 10 - dataRows[p]);
        // The page count stands on the first page too, although it is known only when the last
        // page is laid out.
        EXPECT_EQ(textsOf(page, "pageno"), QStringList{QString("第%1页 共3页").arg(p + 1)});
        EXPECT_EQ(page.findAll("acco").size(), 10); // ruled cells on every line
        EXPECT_EQ(bool(page.find("totalsum")), p == 2);
    }
    const Page& last = doc.pages[2];
    // The numbers run on across pages, so the third page starts at 21.
    EXPECT_EQ(textsOf(last, "no").mid(0, 3), (QStringList{"21", "22", "23"}));
    EXPECT_EQ(textsOf(last, "acco").mid(3), QStringList(7, QString()));
    // Index 3 is the fourth row, where 100.5 gets its second decimal; index 4 is the fifth, the
    // one without an amount.
    EXPECT_EQ(textsOf(doc.pages[0], "sum")[3], "100.50");
    EXPECT_EQ(textsOf(doc.pages[0], "sum")[4], ""); // an empty amount stays empty
    // The empty amount adds nothing: 22 × 100.5 = 2211.
    EXPECT_EQ(textsOf(last, "totalsum"), QStringList{"2211.00"});
    // The summary follows the last ruled row.
    const double lastRow = last.findAll("acco").last()->rect.bottom();
    EXPECT_DOUBLE_EQ(last.find("totalsum")->rect.top(), lastRow);
}

// A list without rows still prints its form: ten ruled lines, a total of 0.00 and a page count of
// 1.
TEST(ReportLayout, EmptyListShowsOnePageOfRuledRows)
{
    const ReportTemplate t = load("list.xml");
    RowsDataSource rows("RMDBDataSet_TEST");
    LayoutInput in;
    in.tmpl = &t;
    in.sources = {&rows};
    const Document doc = layoutReport(in);
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(bandsOf(doc.pages[0], Band::Data, true), 10);
    EXPECT_EQ(textsOf(doc.pages[0], "totalsum"), QStringList{"0.00"});
    EXPECT_EQ(textsOf(doc.pages[0], "pageno"), QStringList{"第1页 共1页"});
}

TEST(ReportLayout, MasterDetailPrintsEachGroupWithItsSubtotal)
{
    const ReportTemplate t = load("group.xml");
    RowsDataSource depts("RMDBDataSet_mast");
    depts.setRows({{{"deptid", "1"}, {"deptname", "一部"}},
                   {{"deptid", "2"}, {"deptname", "二部"}},
                   {{"deptid", "3"}, {"deptname", "三部"}}});
    RowsDataSource people("RMDBDataSet_HJ");
    // The departments are mixed on purpose, so the groups can come out right only if rows are
    // chosen by deptid and not by their order.
    people.setRows({{{"deptid", "2"}, {"name", "张三"}, {"je", "10.5"}},
                    {{"deptid", "1"}, {"name", "李四"}, {"je", "20"}},
                    {{"deptid", "2"}, {"name", "王五"}, {"je", "30.25"}},
                    {{"deptid", "1"}, {"name", "赵六"}, {"je", ""}},
                    {{"deptid", "9"}, {"name", "无部门"}, {"je", "1000"}}});
    LayoutInput in;
    in.tmpl = &t;
    in.sources = {&depts, &people};
    const Document doc = layoutReport(in);
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(doc.paperMm, QSizeF(297, 210));
    QStringList texts = doc.pages[0].texts();
    // Empty texts, such as the missing amount of the fourth person, would only clutter the
    // comparison.
    texts.removeAll(QString());
    // Groups follow the order of the departments. The first counts 2 persons though one has no
    // amount, 20.00 in all; the second adds 10.5 + 30.25 = 40.75. A department without people
    // keeps its heading and a subtotal of 0.00, and the total is 20 + 40.75 = 60.75.
    EXPECT_EQ(texts, (QStringList{"一部", "李四", "20", "赵六", "一部小计：2人 20.00",
                                  "二部", "张三", "10.5", "王五", "30.25", "二部小计：2人 40.75",
                                  "三部", "三部小计：0人 0.00",
                                  "总计：60.75"})); // the row of no department is neither printed nor counted
}

TEST(ReportLayout, FormValuesBoxesMarksAndBreaks)
{
    const ReportTemplate t = load("form.xml");
    QImage seal(4, 4, QImage::Format_RGB32);
    seal.fill(Qt::gray);
    LayoutInput in;
    in.tmpl = &t;
    in.variables = {{"sTitle", "岷安市住房公积金提取证明"},
                    {"sIDNo", "110101199001011"},
                    {"sHJSumInArabic", "123450"},
                    {"isCash", "1"},
                    {"isVirement", "0"},
                    {"sStuff", "二、提取原因证明材料\r\r● 购买拍卖产权房 \r   房屋拍卖确认书\r\n完"},
                    {"sDate", QDate(2024, 3, 15)}};
    in.pictures = {{"Picture1", seal}};
    Document doc = layoutReport(in);
    ASSERT_EQ(doc.pages.size(), 1);
    const Page& page = doc.pages[0];

    // Ten boxes filled from the right: six digits leave the first four empty.
    EXPECT_EQ(textsOf(page, "amount"), (QStringList{"", "", "", "", "1", "2", "3", "4", "5", "0"}));
    const auto boxes = page.findAll("amount");
    // The first box starts at 15 + 30 = 45 mm, and nine boxes of 6 mm lie before the tenth, which
    // puts it at 99 mm.
    EXPECT_DOUBLE_EQ(boxes[9]->rect.left(), 15 + 30 + 54);
    EXPECT_DOUBLE_EQ(boxes[9]->rect.width(), 6);
    // This field fills from the left: 15 digits take boxes 1 to 15 of 18 and the last three stay
    // empty.
    EXPECT_EQ(textsOf(page, "idno").mid(12), (QStringList{"0", "1", "1", "", "", ""}));
    // A lone \r and the pair \r\n each become one line break, so \r\r leaves an empty line while
    // \r\n does not. Leading and trailing blanks are kept.
    EXPECT_EQ(textsOf(page, "stuff"),
              QStringList{"二、提取原因证明材料\n\n● 购买拍卖产权房 \n   房屋拍卖确认书\n完"});
    EXPECT_EQ(textsOf(page, "chkcash"), QStringList{"√"});
    EXPECT_EQ(textsOf(page, "chkvirement"), QStringList{""}); // the empty box is still drawn
    EXPECT_EQ(textsOf(page, "date"), QStringList{"2024年03月15日"});
    ASSERT_TRUE(page.find("Picture1"));
    EXPECT_EQ(page.find("Picture1")->kind, DrawItem::Image);
    EXPECT_TRUE(page.find("ZLbiaoji"));

    in.hidden = {"ZLbiaoji"};
    in.pictures.clear();
    // The same input is laid out again after the changes above, so any difference comes from the
    // hidden name and the missing picture.
    doc = layoutReport(in);
    EXPECT_FALSE(doc.pages[0].find("ZLbiaoji"));
    EXPECT_FALSE(doc.pages[0].find("Picture1")); // no picture loaded: nothing drawn
    EXPECT_TRUE(doc.pages[0].find("title"));
}

// Twelve digits for ten boxes: the two left over are placed before the first box, so the leftmost
// starts short of 45 mm and the amount stays complete.
TEST(ReportLayout, DigitsBeyondTheBoxesAreNotLost)
{
    const ReportTemplate t = load("form.xml");
    LayoutInput in;
    in.tmpl = &t;
    in.variables = {{"sHJSumInArabic", "123456789012"}};
    // value(0) gives an empty page if there is none, so the checks on its texts fail without
    // reading outside the list.
    const Page page = layoutReport(in).pages.value(0);
    EXPECT_EQ(textsOf(page, "amount").join(""), "123456789012");
    EXPECT_LT(page.findAll("amount")[0]->rect.left(), 15 + 30);
}

TEST(ReportLayout, LabelsAcrossThePageAndPicturesPerRow)
{
    zkwtest::TempDir dir;
    QImage mark(8, 8, QImage::Format_RGB32);
    mark.fill(Qt::black);
    ASSERT_TRUE(mark.save(dir.file("补.bmp")));
    // Two rows of three columns make six labels to a page, so the seventh opens a second page. The
    // labels run across before they run down.
    const ReportTemplate t = parse(R"(<report paper="A4" margin="10">
      <data height="30" rows-per-page="2" columns="3" column-width="65">
        <text name="label" x="0" y="0" w="60" h="10">[row.sName]</text>
        <image name="pic" x="0" y="10" w="10" h="10" src="[row.fPicFileName]"/>
      </data></report>)");
    RowsDataSource labels("RMDBDataSet_label");
    for (int i = 1; i <= 7; ++i)
        labels.append({{"sName", QString("标签%1").arg(i)}, {"fPicFileName", i == 2 ? dir.file("补.bmp") : QString()}});
    LayoutInput in;
    in.tmpl = &t;
    in.sources = {&labels};
    // The data band names no source of its own, so the input does. The lower-case spelling shows
    // that source names match without regard to case.
    in.mainSource = "rmdbdataset_label";
    const Document doc = layoutReport(in);
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(textsOf(doc.pages[0], "label"), (QStringList{"标签1", "标签2", "标签3", "标签4", "标签5", "标签6"}));
    EXPECT_EQ(textsOf(doc.pages[1], "label"), QStringList{"标签7"});
    const auto cells = doc.pages[0].findAll("label");
    // The third column begins two widths of 65 mm after the margin: 10 + 130.
    EXPECT_DOUBLE_EQ(cells[2]->rect.left(), 10 + 130);
    // The fourth label is back at the left margin, one band of 30 mm lower.
    EXPECT_DOUBLE_EQ(cells[3]->rect.left(), 10);
    EXPECT_DOUBLE_EQ(cells[3]->rect.top(), 10 + 30);
    const auto pics = doc.pages[0].findAll("pic");
    // Only the second row names a file; an empty path draws nothing. The picture sits in the
    // second column, at 10 + 65 mm.
    ASSERT_EQ(pics.size(), 1);
    EXPECT_DOUBLE_EQ(pics[0]->rect.left(), 10 + 65);
}

TEST(ReportLayout, SeveralFormsPerPageWithTheCuttingLine)
{
    // Three forms of 92 mm take 276 mm of the 277 mm that A4 leaves between margins of 10 mm, so a
    // slightly taller form would no longer fit three times.
    const ReportTemplate t = parse(R"(<report paper="A4" margin="10">
      <data height="92" rows-per-page="3">
        <text name="notice" x="0" y="0" w="190" h="80">[row.fTitle]</text>
        <line name="cut" x1="0" y1="90" x2="190" y2="90" style="dash"/>
      </data></report>)");
    RowsDataSource rows("RMDBDataSet_ZYTZ");
    for (int i = 0; i < 4; ++i)
        rows.append({{"fTitle", "岷安市公积金转移通知书"}});
    LayoutInput in;
    in.tmpl = &t;
    in.sources = {&rows};
    in.mainSource = "RMDBDataSet_ZYTZ";
    const Document doc = layoutReport(in);
    ASSERT_EQ(doc.pages.size(), 2);
    // The line belongs to the data band, so it is drawn with each form, the third included.
    EXPECT_EQ(doc.pages[0].findAll("cut").size(), 3);
    EXPECT_EQ(doc.pages[1].findAll("notice").size(), 1); // no filler forms without fill
}

TEST(ReportLayout, UnknownSourceListsNothing)
{
    const ReportTemplate t = load("list.xml");
    LayoutInput in;
    in.tmpl = &t;
    // The input has no sources at all, so the one named in the template is not found. The page is
    // still laid out, without data rows.
    const Document doc = layoutReport(in);
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(bandsOf(doc.pages[0], Band::Data, false), 0);
}

TEST(ReportLayout, ValuesAreFormattedAsThePatternAsks)
{
    // Text amounts are rounded in decimal, half away from zero. 1.005 as a double lies just under
    // the half and would give 1.00, and 123456789012345.675 would be held as about .672 and give
    // .67. Large doubles come out without an exponent, and a tiny negative one as 0 without its
    // sign. Text that is no number passes unchanged, and without a pattern 0715 keeps its leading
    // zero.
    struct Case {
        QVariant value;
        const char* format;
        const char* text;
    } cases[] = {
        {QString("1234.5"), "0.00", "1234.50"},
        {QString("1.005"), "0.00", "1.01"},
        {QString("-2.345"), "0.00", "-2.35"},
        {QString("12"), "0", "12"},
        {QString(""), "0.00", ""},
        {QString("abc"), "0.00", "abc"},
        {QString("0715"), "", "0715"},
        {QDate(2023, 7, 1), "", "2023-07-01"},
        {QDate(2023, 7, 1), "yyyy.MM", "2023.07"},
        {42, "", "42"},
        {0.1 + 0.2, "", "0.3"},
        {1.5e13, "0.00", "15000000000000.00"},
        {1.5e13, "", "15000000000000"},
        {-1e-9, "", "0"},
        {QString("123456789012345.675"), "0.00", "123456789012345.68"},
        {QVariant(), "0.00", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, c.format), QString::fromUtf8(c.text)) << c.text;
}

// Page by page (what PDFs and the preview use) must draw exactly what the whole layout draws, the page
// count included, although it never holds more than one page.
TEST(ReportLayout, PageByPageDrawsTheSamePagesAsTheWholeLayout)
{
    const ReportTemplate list = load("list.xml");
    const ReportTemplate group = load("group.xml");
    RowsDataSource rows("RMDBDataSet_TEST", {"fEmpAcco", "fEmpName", "fSum"});
    for (int i = 1; i <= 23; ++i)
        rows.append({{"fEmpAcco", QString::number(i)}, {"fEmpName", QString("职工%1").arg(i)}, {"fSum", "1.5"}});
    RowsDataSource none("RMDBDataSet_TEST");
    RowsDataSource depts("RMDBDataSet_mast");
    RowsDataSource people("RMDBDataSet_HJ");
    // Twelve departments of six persons each, 72 rows, so that groups spread over several pages.
    for (int d = 1; d <= 12; ++d) {
        depts.append({{"deptid", QString::number(d)}, {"deptname", QString("部门%1").arg(d)}});
        for (int p = 0; p < 6; ++p)
            people.append({{"deptid", QString::number(d)}, {"name", QString("职工%1").arg(p)}, {"je", "2"}});
    }
    // Holds pointers to the templates and sources above, which live to the end of the test.
    const struct {
        const char* what;
        const ReportTemplate* tmpl;
        QList<const DataSource*> sources;
        int pages;
    } cases[] = {
        {"three pages with the page count", &list, {&rows}, 3},
        {"no rows", &list, {&none}, 1},
        {"groups over several pages", &group, {&depts, &people}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutInput in;
        in.tmpl = c.tmpl;
        in.sources = c.sources;
        const Document whole = layoutReport(in);
        EXPECT_EQ(whole.pages.size(), c.pages);
        QList<Page> streamed;
        // Each page is handed over as an rvalue and moved into the list, so it can be compared
        // once layout is over. The return value is the number of pages.
        const int count = layoutReportPages(in, [&](Page&& p) { streamed.append(std::move(p)); });
        ASSERT_EQ(count, whole.pages.size());
        ASSERT_EQ(streamed.size(), whole.pages.size());
        for (int p = 0; p < streamed.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const Page& a = whole.pages[p];
            const Page& b = streamed[p];
            EXPECT_EQ(a.texts(), b.texts());
            // The sizes are asserted first, because the loop indexes both lists with the same i.
            ASSERT_EQ(a.items.size(), b.items.size());
            for (int i = 0; i < a.items.size(); ++i) {
                EXPECT_EQ(a.items[i].name, b.items[i].name);
                // Compared exactly, with no tolerance: both ways have to arrive at the very same
                // coordinates.
                EXPECT_EQ(a.items[i].rect, b.items[i].rect);
            }
            ASSERT_EQ(a.bands.size(), b.bands.size());
            for (int i = 0; i < a.bands.size(); ++i)
                EXPECT_EQ(a.bands[i].row, b.bands[i].row);
        }
    }
}
