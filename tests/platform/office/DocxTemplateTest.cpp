// The supplementary-payment list template, filled the way its writer fills it: placeholders, a copy of
// the page per further eight persons, table cells by number. Checked with unzip and python-docx.

#include "DocxTemplate.h"
#include "OfficeTemplates.h"
#include "PythonTools.h"
#include "ScriptedUi.h"
#include "../../core/helpers/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zkw::office;

namespace {

// Built on the application directory that the test helpers report, so the tests fill the program's
// own template and not a fixture.
QString templateFile()
{
    return templatePath(zkwtest::appDir(), kSupplementaryListTemplate);
}

// Person k's row: name, ID, account, reason mark, two periods, total.
QStringList person(int k)
{
    // The numbers are padded so that their length stays fixed: k = 7 gives the 18-character ID
    // 110101199003071207 and the account 000123407205. The list holds 15 values; fill() takes
    // indices 0 to 8 and 14, so a value inserted in between would shift the cells it writes.
    return {QStringLiteral("职工%1").arg(k), QStringLiteral("1101011990030712%1").arg(k % 100, 2, 10, QChar(u'0')),
            QStringLiteral("0001234%1").arg(k, 2, 10, QChar(u'0')) + QStringLiteral("205"), QStringLiteral("③"), "202301", "202312",
            "12%", "300", "3600", "", "", "", "", "0.00", "3600"};
}

// Fills the opened template in place. A failed ASSERT_TRUE leaves only this function, which must
// return void for it; the calling test runs on with a half-filled document.
void fill(DocxDocument& doc, int persons)
{
    // Rounds up to whole pages: 17 persons give 2 + 1 = 3, and 8 give 1 with nothing added.
    const int pages = persons / 8 + (persons % 8 > 0 ? 1 : 0);
    const QList<std::pair<QString, QString>> head = {{"[unitname]", "岷安市示例有限公司"}, {"[unitcode]", "000100205"},
                                                     {"[year]", "2024"}, {"[month]", "03"}, {"[day]", "15"},
                                                     {"[pages]", QString::number(pages)}};
    // Runs before the page is repeated, so the copies already carry these values. [page] is not in
    // the list, because each copy needs a number of its own.
    for (const auto& [placeholder, value] : head)
        doc.replaceAll(placeholder, value);
    // The argument counts the extra copies, not the pages: three pages need 2, a single page needs
    // 0.
    doc.repeatPage(pages - 1);
    int k = 0;
    for (int page = 1; page <= pages; ++page) {
        // Every call uses up the first [page] still left, so the pages have to be numbered in
        // ascending order.
        ASSERT_TRUE(doc.replaceFirst("[page]", QString::number(page)));
        int onPage = 0;
        // Rows 3 to 10 hold the eight persons of a page. k runs on from page to page and ends the
        // loop early: with 17 persons the third page fills row 3 only.
        for (int row = 3; row <= 10 && k < persons; ++row) {
            const QStringList p = person(++k);
            ++onPage;
            // Fourteen cells from the fifteen values: both periods share one cell, as in
            // 202301--202312, columns 10 to 12 stay blank and the last value closes the row.
            const QStringList cells = {QString::number(k), p[0], p[1], p[2], p[3], p[4] + "--" + p[5], p[6], p[7],
                                       p[8], "", "", "", "0.00", p[14]};
            // Table columns count from 1 and the list from 0, hence col - 1. Columns 6 and 10 ask
            // for 6.5 points; the others pass 0.
            for (int col = 1; col <= 14; ++col)
                ASSERT_TRUE(doc.setCellText(page, row, col, cells[col - 1], col == 6 || col == 10 ? 6.5 : 0));
        }
        // Row 11 sums up the page and row 12 the whole list, so row 12 reads the same on each
        // page. 3600 has to match the total in person(): for 17 persons the third page shows 1 and
        // 3600, and row 12 shows 17 and 61200.
        doc.setCellText(page, 11, 4, QString::number(onPage));
        doc.setCellText(page, 11, 5, QString::number(onPage * 3600));
        doc.setCellText(page, 12, 4, QString::number(persons));
        doc.setCellText(page, 12, 5, QString::number(persons * 3600));
    }
}

// The script prints its reading as JSON on standard output. A failed run is recorded but does not
// stop the test; output that is not JSON becomes an empty object.
QJsonObject readDocx(const QString& file)
{
    const auto run = zkwtest::runPython(zkwtest::sourceDir() + "/tests/platform/office/read_docx.py", {file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out).object();
}

// Takes numbers from 1, as setCellText does, and turns them into JSON indices. A place outside the
// JSON reads as an empty string, just like an empty cell.
QString cell(const QJsonObject& json, int table, int row, int col)
{
    return json["tables"][table - 1][row - 1][col - 1].toString();
}

} // namespace

// Seventeen is two full pages and one person more, so the last page shows a filled row beside
// empty ones.
TEST(DocxTemplate, SeventeenPersonsOnThreePages)
{
    auto doc = DocxDocument::open(templateFile());
    ASSERT_TRUE(doc) << templateFile().toStdString();
    fill(*doc, 17);
    zkwtest::TempDir dir;
    const QString out = dir.file("BJQC_20240315_101500.docx");
    QString error;
    ASSERT_TRUE(doc->saveAs(out, &error)) << error.toStdString();

    // unzip -t unpacks every part and compares its checksum, so the archive is judged by a tool
    // other than the writer's own.
    QProcess unzip;
    unzip.start("unzip", {"-tq", out});
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();

    const QJsonObject json = readDocx(out);
    ASSERT_EQ(json["tables"].toArray().size(), 3);
    EXPECT_EQ(json["pageBreaks"].toInt(), 2);
    QStringList texts;
    // Placeholders may stand in paragraphs or in table cells, so both are gathered before the
    // search.
    for (const QJsonValue& p : json["paragraphs"].toArray())
        texts << p.toString();
    for (const QJsonValue& t : json["tables"].toArray())
        for (const QJsonValue& r : t.toArray())
            for (const QJsonValue& c : r.toArray())
                texts << c.toString();
    // One text to a line, which keeps neighbouring cells from running together into a match.
    const QString all = texts.join(u'\n');
    // Lists the placeholders by name, so other bracketed text in the form does not fail the test.
    EXPECT_FALSE(all.contains(QRegularExpression(R"(\[(unitname|unitcode|year|month|day|pages|page)\])")));
    // Once for each page: the copies took over the name already filled in.
    EXPECT_EQ(all.count("岷安市示例有限公司"), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(all.contains(QStringLiteral("第%1页　共3页").arg(page))) << page;
    EXPECT_TRUE(all.contains("填表日期：2024年03月15日"));

    // Persons numbered on across pages; each page counts its own, the last rows stay empty.
    EXPECT_EQ(cell(json, 1, 3, 1), "1");
    EXPECT_EQ(cell(json, 1, 10, 1), "8");
    // Numbering goes on where the page before stopped: 8 closes page 1 and 9 opens page 2.
    EXPECT_EQ(cell(json, 2, 3, 1), "9");
    EXPECT_EQ(cell(json, 3, 3, 1), "17");
    EXPECT_EQ(cell(json, 3, 3, 2), "职工17");
    EXPECT_EQ(cell(json, 3, 3, 6), "202301--202312");
    EXPECT_EQ(cell(json, 3, 4, 1), "");
    const QStringList perPage = {"8", "8", "1"};
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(cell(json, page, 11, 4), perPage[page - 1]);
        EXPECT_EQ(cell(json, page, 11, 5), QString::number(perPage[page - 1].toInt() * 3600));
        EXPECT_EQ(cell(json, page, 12, 4), "17");
        EXPECT_EQ(cell(json, page, 12, 5), "61200");
    }
    // JSON indices count from 0, so this is table 1, row 3, column 6. Comparing the whole array
    // also shows that no second size is left in the cell.
    EXPECT_EQ(json["sizes"][0][2][5].toArray(), QJsonArray{6.5}); // the period column in 6.5 points
    EXPECT_EQ(cell(json, 1, 11, 1), "本页小计"); // the labels of the template stay
}

// The boundary case: 8 leaves no remainder, so no copy of the page is made and the one [page] is
// used up by fill().
TEST(DocxTemplate, EightPersonsFitOnePage)
{
    auto doc = DocxDocument::open(templateFile());
    ASSERT_TRUE(doc);
    fill(*doc, 8);
    EXPECT_EQ(doc->tableCount(), 1);
    EXPECT_EQ(doc->cellText(1, 11, 4), "8");
    // False tells that no placeholder was left to replace.
    EXPECT_FALSE(doc->replaceFirst("[page]", "2"));
    EXPECT_TRUE(doc->text().contains("第1页　共1页"));
}

TEST(DocxTemplate, MissingTemplateAndCells)
{
    QString error;
    EXPECT_FALSE(DocxDocument::open("/nonexistent/补缴清册.docx", &error));
    EXPECT_FALSE(error.isEmpty());
    auto doc = DocxDocument::open(templateFile());
    ASSERT_TRUE(doc);
    // One step beyond each limit: the unrepeated template has no second table, no row 13, and no
    // sixth cell in row 11. Person rows reach column 14, so the limit on cells is that of the row
    // itself.
    EXPECT_FALSE(doc->setCellText(2, 3, 1, "x"));
    EXPECT_FALSE(doc->setCellText(1, 13, 1, "x"));
    EXPECT_FALSE(doc->setCellText(1, 11, 6, "x"));
    // The folder does not exist. The error pointer is left out here, as callers may do.
    EXPECT_FALSE(doc->saveAs("/nonexistent/out.docx"));
}

// The template reader's refusals and the reason the user reads.
TEST(DocxTemplate, UnusableTemplatesAreRefusedWithTheirReason)
{
    zkwtest::TempDir dir;
    // A package of one part, zipped by the zip tool.
    const auto package = [&dir](const QString& name, const char* part, const QByteArray& text) {
        const QString src = dir.file(name + ".d");
        QDir().mkpath(QFileInfo(src + "/" + part).path());
        QFile f(src + "/" + part);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Closing writes out the buffered bytes before zip reads the file.
        f.close();
        QProcess zip;
        zip.setWorkingDirectory(src);
        zip.start("zip", {"-qr", dir.file(name), QString::fromLatin1(part).section(u'/', 0, 0)});
        EXPECT_TRUE(zip.waitForFinished());
        return dir.file(name);
    };
    QFile text(dir.file("text.docx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just text");
    text.close();
    // 300 elements inside one another, past the 256 levels that the expected message names.
    const QByteArray deep = QByteArray("<w:document xmlns:w=\"w\">") + QByteArray("<a>").repeated(300) +
                            QByteArray("</a>").repeated(300) + "</w:document>";
    // The package() calls run while this array is initialised, so the files exist before the loop
    // starts.
    const struct {
        const char* what;
        QString file;
        const char* reason;
    } cases[] = {
        {"missing", dir.file("none.docx"), "模板无法打开"},
        {"not a package", dir.file("text.docx"), "模板中没有可读的正文部件：不是有效的docx压缩包"},
        {"no document part", package("empty.docx", "word/other.xml", "<a/>"), "模板中没有可读的正文部件"},
        {"broken XML", package("broken.docx", "word/document.xml", "<w:document><w:body>"),
         "模板中没有可读的正文部件：第1行XML格式错误"},
        {"nested too deep", package("deep.docx", "word/document.xml", deep), "模板中没有可读的正文部件：元素嵌套超过256层"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(DocxDocument::open(c.file, &error)) << c.what;
        // Compared in full: what follows the colon tells the user which fault was met, and a
        // package without the document part has nothing to add there.
        EXPECT_EQ(error, QString::fromUtf8(c.reason)) << c.what;
    }
}

// A cell whose run already has properties: the size goes between them in the schema's order.
TEST(DocxTemplate, FontSizeKeepsTheOrderOfRunProperties)
{
    zkwtest::TempDir dir;
    // The least that makes up a document: content types, the relationship to the main part, and
    // one table with one cell whose run is bold and has a language.
    const QList<std::pair<QString, QByteArray>> parts = {
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)"},
        {"_rels/.rels",
         R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)"},
        {"word/document.xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:tbl><w:tr><w:tc><w:p><w:r><w:rPr><w:b/><w:lang w:val="zh-CN"/></w:rPr><w:t>旧</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:body></w:document>)"},
    };
    // f goes out of scope at the end of each turn, which closes the file before zip runs.
    for (const auto& [name, text] : parts) {
        QDir().mkpath(QFileInfo(dir.file("src/" + name)).path());
        QFile f(dir.file("src/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QProcess zip;
    zip.setWorkingDirectory(dir.file("src"));
    zip.start("zip", {"-qr", dir.file("cell.docx"), "[Content_Types].xml", "_rels", "word"});
    ASSERT_TRUE(zip.waitForFinished());
    ASSERT_EQ(zip.exitCode(), 0);

    auto doc = DocxDocument::open(dir.file("cell.docx"));
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->setCellText(1, 1, 1, "202301--202312", 6.5));
    ASSERT_TRUE(doc->saveAs(dir.file("out.docx")));
    QProcess unzip;
    unzip.start("unzip", {"-p", dir.file("out.docx"), "word/document.xml"});
    ASSERT_TRUE(unzip.waitForFinished());
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    // w:sz and w:szCs count half-points, so 6.5 points become 13. The raw XML is searched because
    // a reader that returns values would not show their order; the pattern leaves room for
    // attributes on w:t.
    EXPECT_TRUE(xml.contains(QRegularExpression(
        R"re(<w:rPr><w:b/><w:sz w:val="13"/><w:szCs w:val="13"/><w:lang w:val="zh-CN"/></w:rPr><w:t[^>]*>202301--202312</w:t>)re")))
        << xml.toStdString();
}

TEST(DocxTemplate, DamagedTemplatesFailWithoutCrashOrFile)
{
    zkwtest::TempDir dir;
    // The script writes its damaged documents into the folder it is given.
    const auto run = zkwtest::runPython(zkwtest::sourceDir() + QStringLiteral("/tests/platform/office/broken_docx.py"),
                                        {dir.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // The template opens; writing its filled copy fails on the broken part, with a reason and no file.
    QString error;
    auto doc = DocxDocument::open(dir.file(QStringLiteral("save_fails.docx")), &error);
    ASSERT_TRUE(doc) << error.toStdString();
    // replaceAll returns how many places it replaced, so the document was readable up to here.
    EXPECT_EQ(doc->replaceAll(QStringLiteral("[name]"), QStringLiteral("张三")), 1);
    const QString target = dir.file(QStringLiteral("filled.docx"));
    EXPECT_FALSE(doc->saveAs(target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(target));

    // A part that claims to unpack to almost 2 GB is read as far as it goes, not allocated as claimed.
    error.clear();
    // Sets the peak back so that memory used by earlier tests is not counted. If it reports false,
    // the limit below is skipped.
    const bool measured = zkwtest::resetPeakResident();
    const auto huge = DocxDocument::open(dir.file(QStringLiteral("huge_declared.docx")), &error);
    // Either outcome passes, a document or a refusal, as long as the error text agrees with it.
    EXPECT_EQ(huge.has_value(), error.isEmpty()) << error.toStdString();
    if (measured) {
        EXPECT_LT(zkwtest::peakResidentMb(), 300);
    }
}

// The scripted UI takes the call in place of the desktop and keeps the URL, so no program starts;
// the test does not create the file either.
TEST(DocxTemplate, OpensWithTheDefaultProgram)
{
    zkwtest::ScriptedUi ui;
    ui.expectOpenUrl(true);
    EXPECT_TRUE(openDocument("/tmp/补缴清册.docx"));
    ASSERT_EQ(ui.openedUrls().size(), 1);
    EXPECT_EQ(ui.openedUrls().at(0), QUrl::fromLocalFile("/tmp/补缴清册.docx"));
}
