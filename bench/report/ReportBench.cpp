// Layout and PDF of a 1000-row list (a ledger-like page of eleven ruled columns, 30 rows per page),
// against the same texts and lines drawn straight on a QPdfWriter painter (the goal: 1.5 or less).

#include "PairedRatio.h"
#include "ReportLayout.h"
#include "ReportPainter.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zkw::report;

namespace {

// Measures are in millimetres. A4 landscape less two margins of 10 leaves 277, and the eleven
// columns fill it: 15 + 10 + 10 + 30 + 6 × 26 + 56. A column's x and w must agree in header, data
// and summary, or the rules no longer line up. The data source name must be the one given to
// RowsDataSource, and the row fields the keys appended in Fixture, which leaves TurnIn, bj,
// interest and Turnout without values.
const char* kList = R"(<report paper="A4" orientation="landscape" margin="10" font="song" size="9">
  <page-header height="16">
    <text x="0" y="0" w="277" h="10" align="center" size="16" bold="1">[title]</text>
    <text x="0" y="10" w="200" h="6">单位名称：[unit_name]</text>
  </page-header>
  <column-header height="8">
    <text x="0" y="0" w="15" h="8" frame="all" align="center">年</text>
    <text x="15" y="0" w="10" h="8" frame="all" align="center">月</text>
    <text x="25" y="0" w="10" h="8" frame="all" align="center">日</text>
    <text x="35" y="0" w="30" h="8" frame="all" align="center">摘要</text>
    <text x="65" y="0" w="26" h="8" frame="all" align="center">汇缴</text>
    <text x="91" y="0" w="26" h="8" frame="all" align="center">转入</text>
    <text x="117" y="0" w="26" h="8" frame="all" align="center">补缴</text>
    <text x="143" y="0" w="26" h="8" frame="all" align="center">结息</text>
    <text x="169" y="0" w="26" h="8" frame="all" align="center">转出</text>
    <text x="195" y="0" w="26" h="8" frame="all" align="center">支取</text>
    <text x="221" y="0" w="56" h="8" frame="all" align="center">余额</text>
  </column-header>
  <data source="RMDBDataSet3" height="5.5" rows-per-page="30" fill="1">
    <text x="0" y="0" w="15" h="5.5" frame="all" align="center">[row.year]</text>
    <text x="15" y="0" w="10" h="5.5" frame="all" align="center">[row.month]</text>
    <text x="25" y="0" w="10" h="5.5" frame="all" align="center">[row.day]</text>
    <text x="35" y="0" w="30" h="5.5" frame="all" fit="shrink">[row.zhaiyao]</text>
    <text x="65" y="0" w="26" h="5.5" frame="all" align="right">[row.month_pay]</text>
    <text x="91" y="0" w="26" h="5.5" frame="all" align="right">[row.TurnIn]</text>
    <text x="117" y="0" w="26" h="5.5" frame="all" align="right">[row.bj]</text>
    <text x="143" y="0" w="26" h="5.5" frame="all" align="right">[row.interest]</text>
    <text x="169" y="0" w="26" h="5.5" frame="all" align="right">[row.Turnout]</text>
    <text x="195" y="0" w="26" h="5.5" frame="all" align="right">[row.draw]</text>
    <text x="221" y="0" w="56" h="5.5" frame="all" align="right">[row.balance|0.00]</text>
  </data>
  <summary height="8">
    <text x="35" y="0" w="30" h="8" frame="all" align="center">合计</text>
    <text x="65" y="0" w="26" h="8" frame="all" align="right">[sum(row.month_pay)|0.00]</text>
    <text x="195" y="0" w="26" h="8" frame="all" align="right">[sum(row.draw)|0.00]</text>
  </summary>
  <page-footer height="6"><text x="0" y="0" w="277" h="6" align="center">第[#page]页 共[#pages]页</text></page-footer>
</report>)";

// input holds the addresses of tmpl and rows, so a Fixture must stay where it was built; a copy or
// a move would leave input pointing into the old object.
struct Fixture {
    ReportTemplate tmpl;
    RowsDataSource rows{"RMDBDataSet3"};
    LayoutInput input;
    QTemporaryDir dir;
    // Initialised from dir, so dir has to stay declared above it.
    QString path = dir.filePath("list.pdf");
    Document laidOut; // what the bare drawing draws

    Fixture()
    {
        QString error;
        tmpl = *ReportTemplate::parse(kList, &error);
        for (int i = 0; i < 1000; ++i) {
            // Two rows in three are deposits and the third is a withdrawal, each leaving the other
            // column empty. Row 2 is 03-03 with a draw of 800.00. Over 1,000 rows that makes 667
            // deposits, 823411.50 in all, and 333 draws, 266400.00 in all.
            const bool pay = i % 3 != 2;
            rows.append({{"year", "2023"},
                         {"month", QString::number(1 + i % 12).rightJustified(2, '0')},
                         {"day", QString::number(1 + i % 28).rightJustified(2, '0')},
                         {"zhaiyao", pay ? "汇缴" : "支取"},
                         {"month_pay", pay ? "1234.50" : ""},
                         {"draw", pay ? "" : "800.00"},
                         {"balance", QString::number(100000 + i * 7) + ".25"}});
        }
        input.tmpl = &tmpl;
        input.variables = {{"title", "住房公积金单位账页"}, {"unit_name", "岷安市测试有限公司"}};
        input.sources = {&rows};
        // Laid out once here, outside the timed part, so that bare() pays for drawing alone. It
        // must come after the template, variables and sources are set.
        laidOut = layoutReport(input);
    }

    void report()
    {
        QString error;
        // The layout is made anew on every call and not taken from laidOut, because its cost
        // belongs to this side of the ratio.
        if (!writePdf(layoutReport(input), path, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    }

    // Each page's texts in their boxes with their fonts and alignment, and their frames as lines, drawn
    // straight in millimetres.
    void bare()
    {
        QPdfWriter writer(path);
        // With no margins the painter's origin is the corner of the sheet, and the item rectangles
        // are drawn from there with no offset. The layout is set before the painter begins, so it
        // already holds for the first page.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        // Declared after the writer, so it is destroyed first and ends the document while the
        // writer still exists.
        QPainter p(&writer);
        // Device units per millimetre. At the writer's default of 1200 dpi this is about 47.24, so
        // a 15 mm column is some 709 units wide and the 0.2 mm pen about 9.4.
        const double scale = writer.logicalDpiX() / 25.4;
        QPen pen(Qt::black);
        pen.setWidthF(0.2 * scale);
        p.setPen(pen);
        for (qsizetype i = 0; i < laidOut.pages.size(); ++i) {
            // The writer starts with a page open, so only the second and later pages need a new
            // one; calling it for page 0 would put a blank sheet in front.
            if (i > 0)
                writer.newPage();
            for (const DrawItem& it : laidOut.pages[i].items) {
                // Both corners are scaled, so a line item keeps its two end points as top left and
                // bottom right, even when its width or height is zero.
                const QRectF r(it.rect.topLeft() * scale, it.rect.bottomRight() * scale);
                if (it.kind == DrawItem::Line) {
                    p.drawLine(r.topLeft(), r.bottomRight());
                    continue;
                }
                // Each side is a bit of its own. Neighbouring cells framed on all sides both draw
                // the edge they share, as at x = 15 between year and month.
                if (it.style.frame & FrameLeft)
                    p.drawLine(r.topLeft(), r.bottomLeft());
                if (it.style.frame & FrameTop)
                    p.drawLine(r.topLeft(), r.topRight());
                if (it.style.frame & FrameRight)
                    p.drawLine(r.topRight(), r.bottomRight());
                if (it.style.frame & FrameBottom)
                    p.drawLine(r.bottomLeft(), r.bottomRight());
                // An empty cell, such as the draw of a deposit row, still gets its frame above and
                // only skips the text.
                if (it.kind == DrawItem::Text && !it.text.isEmpty()) {
                    QFont font(it.style.family);
                    // Point sizes are already independent of the resolution, so unlike the
                    // rectangles they are not multiplied by scale.
                    font.setPointSizeF(it.style.sizePt);
                    font.setBold(it.style.bold);
                    p.setFont(font);
                    // Half a millimetre is kept free at the left and right, so the text of a 26 mm
                    // column has 25 mm and does not touch the rules.
                    p.drawText(r.adjusted(0.5 * scale, 0, -0.5 * scale, 0), it.style.align, it.text);
                }
            }
        }
    }
};

Fixture& fixture() { return zkwbench::fixture<Fixture>(); }

void BM_Layout1000Rows(benchmark::State& state)
{
    // Fetched before the loop, so building the rows and the first layout stay out of the timing.
    Fixture& f = fixture();
    qsizetype pages = 0;
    for (auto _ : state) {
        const Document doc = layoutReport(f.input);
        pages = doc.pages.size();
        // Keeps the page count in use, so the optimiser cannot drop the work that leads to it. At
        // 30 rows a page, 1,000 rows need 34 pages.
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_Layout1000Rows)->Unit(benchmark::kMillisecond);

void BM_Pdf1000Rows(benchmark::State& state)
{
    Fixture& f = fixture();
    // A folder of its own, so this benchmark does not write over the file that report() and bare()
    // share. Each iteration replaces the PDF of the one before.
    QTemporaryDir dir;
    const QString path = dir.filePath("list.pdf");
    qint64 bytes = 0;
    for (auto _ : state) {
        const Document doc = layoutReport(f.input);
        QString error;
        if (!writePdf(doc, path, &error)) {
            // After SkipWithError the loop has to be left by hand, hence the break. The size
            // counter then keeps the last successful value, or zero.
            state.SkipWithError(qPrintable(error));
            break;
        }
        bytes = QFileInfo(path).size();
    }
    state.counters["pdf_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_Pdf1000Rows)->Unit(benchmark::kMillisecond);

// Both sides overwrite the same file, so nothing has to be reset between runs. The ratio takes in
// the layout as well as the PDF, since bare() starts from finished positions.
const zkwbench::Measure<Fixture> kMeasures[] = {
    {"layout and PDF of the 1000-row list / the same texts and lines drawn straight on a QPdfWriter",
     [](Fixture& f) { f.report(); }, [](Fixture& f) { f.bare(); }},
};

} // namespace

int main(int argc, char** argv)
{
    return zkwbench::runPairedBench<Fixture>(argc, argv, kMeasures, [] {});
}
