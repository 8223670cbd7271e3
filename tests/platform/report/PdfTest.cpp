/*
 * Writes laid-out reports to PDF, to images and into the print preview, and checks the results as
 * a reader of the paper would. sampleForm() supplies one filled page; other tests build small
 * templates with known measures. The PDFs go through the poppler tools, which return their text,
 * fonts or a picture, and pictures are judged by counting dark pixels. The preview test drives a
 * modal dialog from a timer, so its order of steps matters.
 */
#include "Report.h"
#include "ReportLayout.h"
#include "ReportPainter.h"

#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFontDatabase>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zkw::report;

namespace {

// Loads the form, fills it with fixed values and returns it laid out on one page.
Document sampleForm()
{
    QString error;
    auto t = ReportTemplate::loadFile(zkwtest::fixture("platform/report/data/form.xml"), &error);
    EXPECT_TRUE(t) << error.toStdString();
    // LayoutInput holds only a pointer to the template. The static keeps that template in
    // existence after the function returns; the next call overwrites it.
    static ReportTemplate keep;
    keep = *t;
    LayoutInput in;
    in.tmpl = &keep;
    in.variables = {{"sTitle", "岷安市住房公积金提取证明"},
                    {"sCmpName", "岷安市测试有限公司"},
                    {"sIDNo", "11010119900101123X"},
                    {"sHJSumInArabic", "123450"},
                    {"sHJSumInChs", "壹仟贰佰叁拾肆元伍角整"},
                    {"isCash", "1"},
                    {"sStuff", "二、提取原因证明材料\r\r● 购买拍卖产权房 \r   房屋拍卖确认书、房地产权证。"},
                    {"sDate", QDate(2024, 3, 15)}};
    return layoutReport(in);
}

} // namespace

// The checks further down look for the first of these faces in the PDF, so a machine without it is
// told apart here from a fault in the drawing.
TEST(ReportPdf, FormFontIsInstalled)
{
    EXPECT_TRUE(QFontDatabase::families().contains("AR PL UMing CN"));
    EXPECT_TRUE(QFontDatabase::families().contains("WenQuanYi Zen Hei"));
}

TEST(ReportPdf, ChineseTextComesBackExactFromThePdf)
{
    zkwtest::TempDir dir;
    const QString pdf = dir.file("form.pdf");
    QString error;
    ASSERT_TRUE(writePdf(sampleForm(), pdf, &error)) << error.toStdString();
    // The dash sends the text to standard output. Characters come back right only if the PDF maps
    // its glyphs to Unicode, so this checks more than the look of the page.
    const QString text = zkwtest::runProgram("pdftotext", {"-layout", pdf, "-"});
    for (const char* expected : {"岷安市住房公积金提取证明", "岷安市测试有限公司", "壹仟贰佰叁拾肆元伍角整",
                                 "二、提取原因证明材料", "● 购买拍卖产权房", "房屋拍卖确认书、房地产权证。",
                                 "2024年03月15日", "单位名称", "现金", "转账", "√"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The word boundary keeps 10 or more pages from passing as 1.
    EXPECT_EQ(zkwtest::runProgram("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\b")), true);
    // The song-style face is embedded, with its Unicode map.
    const QString fonts = zkwtest::runProgram("pdffonts", {pdf});
    // After name, type and encoding pdffonts prints three yes/no columns: embedded, subset and
    // Unicode map. The first and last must be yes, while the subset column may hold either.
    EXPECT_TRUE(fonts.contains(QRegularExpression("UMingCN\\s+CID TrueType\\s+Identity-H\\s+yes\\s+\\S+\\s+yes")))
        << fonts.toStdString();
}

// The printer gets what the PDF engine draws, and the form font has no bold face of its own.
TEST(ReportPdf, BoldTextIsBoldInThePdf)
{
    zkwtest::TempDir dir;
    // Draws the same line with the given bold attribute, turns the PDF into a picture and returns
    // the sum of its darkness.
    auto inkOf = [&](const char* bold) {
        const QByteArray xml = QByteArray(R"(<report paper="custom" width="120" height="20" margin="0">
          <title height="20"><text x="0" y="0" w="120" h="20" size="24" bold=")") + bold +
                               R"(">岷安市住房公积金汇缴书</text></title></report>)";
        QString error;
        const auto t = ReportTemplate::parse(xml, &error);
        EXPECT_TRUE(t) << error.toStdString();
        LayoutInput in;
        in.tmpl = &*t;
        const QString pdf = dir.file(QString("bold%1.pdf").arg(bold));
        EXPECT_TRUE(writePdf(layoutReport(in), pdf, &error)) << error.toStdString();
        const QString prefix = dir.file(QString("bold%1").arg(bold));
        // With -singlefile the picture is named prefix.png, without a page number, which is the
        // name read below.
        zkwtest::runProgram("pdftoppm", {"-r", "100", "-gray", "-png", "-singlefile", pdf, prefix});
        const QImage img(prefix + ".png");
        EXPECT_FALSE(img.isNull());
        long ink = 0;
        // White adds 0 and black 255, so soft edges count in proportion.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ink += 255 - qGray(img.pixel(x, y));
        return ink;
    };
    const long plain = inkOf("0"), bold = inkOf("1");
    EXPECT_GT(plain, 0);
    // Bold has to bring at least a quarter more ink; a slight difference in rasterising would not
    // reach that.
    EXPECT_GT(bold, plain * 5 / 4) << plain << " " << bold;
}

TEST(ReportPdf, PageImageHasTheFormOnWhitePaper)
{
    const Document doc = sampleForm();
    const QImage img = renderPage(doc.pages[0], 100);
    ASSERT_EQ(img.size(), QSize(827, 1169)); // A4 at 100 dpi
    EXPECT_EQ(img.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(img.pixel(5, 5)), 255); // margin stays white
    // The frame of the company-name cell, 15 mm + 20 mm from the top-left corner.
    const int y = qRound(35 / 25.4 * 100);
    int dark = 0;
    // Walks pixels 197 to 747, 551 columns between 50 and 190 mm. The darkest of three
    // neighbouring rows is taken, since a thin line may be rounded up or down; more than 500 dark
    // columns mean an unbroken line.
    for (int x = qRound(50 / 25.4 * 100); x < qRound(190 / 25.4 * 100); ++x)
        dark += std::min({qGray(img.pixel(x, y - 1)), qGray(img.pixel(x, y)), qGray(img.pixel(x, y + 1))}) < 160;
    EXPECT_GT(dark, 500);
}

// A text that does not fit its box is cut at the box, on paper and on screen, so that it never runs into the
// next column or row.
TEST(ReportPdf, TextThatDoesNotFitStaysInItsBox)
{
    struct Case {
        const char* name;
        const char* attributes;
    };
    const Case cases[] = {
        {"left", R"(fit="clip")"},
        {"center", R"(fit="clip" align="center")"},
        {"right", R"(fit="clip" align="right")"},
        {"wrapped", R"(fit="wrap" valign="top")"},
        {"shrunk", R"(fit="shrink" size="12")"},
    };
    // The box: 30 to 50 mm across, 10 to 16 mm down, on white paper of 80 × 26 mm.
    const QRectF box(30, 10, 20, 6);
    const int dpi = 100;
    // Returns the dark pixels outside the box and stores those within it. Millimetres become
    // pixels by dpi / 25.4, so the left edge at 30 mm lies at 118.1. A pixel in the one-pixel rim
    // around the box counts as neither.
    auto inkOutside = [&](const QImage& img, int* inside) {
        const QRectF px(box.topLeft() * dpi / 25.4, box.bottomRight() * dpi / 25.4);
        const QRectF edge = px.adjusted(-1, -1, 1, 1); // anti-aliasing of the box's own edge
        int outside = 0;
        *inside = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 200) {
                    // The centre of the pixel decides which side it belongs to.
                    const QPointF at(x + 0.5, y + 0.5);
                    *inside += px.contains(at);
                    outside += !edge.contains(at);
                }
        return outside;
    };
    zkwtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray xml = QByteArray(R"(<report paper="custom" width="80" height="26" margin="0">
          <title height="26"><text x="30" y="10" w="20" h="6" )") + c.attributes +
                               R"(>岷安市住房公积金管理中心单位汇缴书明细表岷安市住房公积金管理中心</text></title></report>)";
        QString error;
        const auto t = ReportTemplate::parse(xml, &error);
        ASSERT_TRUE(t) << error.toStdString();
        LayoutInput in;
        in.tmpl = &*t;
        const Document doc = layoutReport(in);
        int inside = 0;
        EXPECT_EQ(inkOutside(renderPage(doc.pages[0], dpi), &inside), 0) << "on screen";
        // A box left blank would pass the check above, so some text has to be there too.
        EXPECT_GT(inside, 20) << "on screen";

        const QString pdf = dir.file(QString("%1.pdf").arg(c.name));
        ASSERT_TRUE(writePdf(doc, pdf, &error)) << error.toStdString();
        const QString prefix = dir.file(c.name);
        // The PDF is drawn at the same resolution as the screen picture, so one function measures
        // both.
        zkwtest::runProgram("pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", pdf, prefix});
        const QImage paper(prefix + ".png");
        ASSERT_FALSE(paper.isNull());
        EXPECT_EQ(inkOutside(paper, &inside), 0) << "on paper";
        EXPECT_GT(inside, 20) << "on paper";
    }
}

TEST(ReportPreview, OpensAModalPreviewWithZoomPrintAndCloseInGray)
{
    zkwtest::TempDir dir;
    QFile::copy(zkwtest::fixture("platform/report/data/form.xml"), dir.file("form.xml"));
    Report report;
    QString error;
    ASSERT_TRUE(report.loadFromFile(dir.file("form.xml"), &error)) << error.toStdString();
    report.setVariable("sTitle", "岷安市住房公积金提取证明");
    report.setDefaultCopies(2);

    QStringList actions;
    int copies = 0;
    bool gray = false;
    // Has to be set up before execPreview(), which returns only when the dialog is closed. The
    // timer fires from the event loop that the modal dialog runs, when it is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // Actions are listed by object name, or by their text where they have none.
        for (const QAction* a : dialog->findChildren<QAction*>())
            actions.append(a->objectName().isEmpty() ? a->text() : a->objectName());
        copies = dialog->printer()->copyCount();
        gray = dialog->printer()->colorMode() == QPrinter::GrayScale;
        // Ends the modal loop and with it execPreview(), so copies and colour mode are read before
        // this and checked after.
        dialog->reject();
    });
    ReportPreviewer preview(report);
    // Rejecting the dialog counts as not printed, hence false.
    EXPECT_FALSE(preview.execPreview(nullptr)); // closed without printing
    EXPECT_EQ(copies, 2);
    EXPECT_TRUE(gray);
    const QString all = actions.join('|');
    for (const char* expected : {"Zoom in", "Zoom out", "Print"})
        EXPECT_TRUE(all.contains(expected)) << expected << " in " << all.toStdString();
}
