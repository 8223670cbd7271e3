// Our written workbooks read back through our readers and through independent ones (openpyxl, xlrd).

#include "NumberFormat.h"
#include "PythonTools.h"
#include "Workbook.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

using namespace zkw::workbook;

namespace {

// 6000 ideographs: 12000 bytes in the string table, more than one record holds.
QString longText()
{
    QString s;
    for (int i = 0; i < 6000; ++i)
        s += QChar(0x4E00 + i % 500);
    return s;
}

// With a merged title, or without (an .xlsx sheet without merged ranges is written row by row).
Sheet sampleSheet(bool merged)
{
    Sheet s;
    s.setName("导出");
    CellStyle title;
    title.bold = true;
    title.hAlign = HAlign::Center;
    title.vAlign = VAlign::Center;
    title.fill = *excelColorIndexRgb(15);
    title.border = true;
    s.setText(0, 0, "职工住房公积金结存单");
    s.setStyle(0, 0, title);
    if (merged)
        s.addMerge({0, 0, 0, 3});
    s.setRowHeight(0, 30);
    s.setRowHeight(3010, 24); // past the last row with cells

    CellStyle textCol;
    textCol.numberFormat = "@";
    s.setText(1, 0, "姓名");
    s.setText(1, 1, "身份证号");
    s.setText(1, 2, "金额");
    s.setText(1, 3, "日期");
    s.setText(2, 0, "张三");
    s.setText(2, 1, "110101199003071234");
    s.setStyle(2, 1, textCol);
    s.setNumber(2, 2, 1234.56);
    CellStyle money;
    money.numberFormat = "#,##0.00";
    money.hAlign = HAlign::Right;
    s.setStyle(2, 2, money);
    s.setDate(2, 3, QDate(2023, 5, 6));
    s.setText(3, 0, "Latin text");
    s.setText(3, 1, "000123456205");
    s.setNumber(3, 2, -7);
    s.setDateTime(3, 3, QDateTime(QDate(2000, 1, 1), QTime(8, 15, 30)));
    s.setText(4, 0, longText());
    s.setText(2, 4, "  两端有空格  ");
    // Enough distinct strings to need several CONTINUE records and string-table buckets.
    for (int i = 0; i < 3000; ++i)
        s.setText(5 + i, 4, QStringLiteral("第%1行备注").arg(i));
    s.setColumnWidth(0, 5000);
    s.setColumnWidth(1, 4500);
    s.setColumnWidth(4, 2560);
    return s;
}

QString cellKind(const QJsonObject& json, const char* ref)
{
    return json["cells"].toObject()[ref].toArray().at(0).toString();
}
QJsonValue cellValue(const QJsonObject& json, const char* ref)
{
    return json["cells"].toObject()[ref].toArray().at(1);
}

} // namespace

// The file's extension, whether the sheet has a merged range, and whether it is written back as an import's
// file (rewriteWorkbook: row by row, texts in their cells, when the sheet has no merged range).
class WrittenWorkbook : public ::testing::TestWithParam<std::tuple<const char*, bool, bool>> {
protected:
    QString fileIn(const zkwtest::TempDir& dir, const char* base) const
    {
        return dir.file(QString::fromLatin1(base) + u'.' + QString::fromLatin1(std::get<0>(GetParam())));
    }
    bool merged() const { return std::get<1>(GetParam()); }
    bool write(const QString& file, QString* error = nullptr) const
    {
        const Sheet sheet = sampleSheet(merged());
        return std::get<2>(GetParam()) ? rewriteWorkbook(sheet, file, error)
                                       : writeWorkbook(sheet, file, error);
    }
    QList<CellRange> expectedMerges() const
    {
        return merged() ? QList<CellRange>{(CellRange{0, 0, 0, 3})} : QList<CellRange>{};
    }
};

TEST_P(WrittenWorkbook, ReadsBackThroughOurReader)
{
    zkwtest::TempDir dir;
    const QString file = fileIn(dir, "out");
    QString error;
    ASSERT_TRUE(write(file, &error)) << error.toStdString();
    const auto back = readWorkbook(file, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->name(), "导出");
    EXPECT_EQ(back->text(0, 0), "职工住房公积金结存单");
    EXPECT_EQ(back->text(2, 1), "110101199003071234");
    EXPECT_EQ(back->cell(2, 1).kind, CellKind::Text);
    EXPECT_EQ(back->cell(2, 2).number, 1234.56);
    EXPECT_EQ(back->text(2, 3), "2023-05-06");
    EXPECT_EQ(back->text(3, 1), "000123456205");
    EXPECT_EQ(back->text(3, 2), "-7");
    EXPECT_EQ(back->text(3, 3), "2000-01-01 08:15:30");
    EXPECT_EQ(back->text(4, 0), longText());
    EXPECT_EQ(back->text(2, 4), "  两端有空格  ");
    EXPECT_EQ(back->text(3004, 4), "第2999行备注");
    EXPECT_EQ(back->lastRow(), 3004);
    EXPECT_EQ(back->merges(), expectedMerges());
    if (std::get<0>(GetParam()) == std::string("xlsx")) { // the .xls reader leaves heights out
        EXPECT_EQ(back->rowHeight(0), 30);
        EXPECT_EQ(back->rowHeight(3010), 24);
    }
    EXPECT_NEAR(back->columnWidth(0), 5000, 256 / 7 + 1); // the Excel 2007 format keeps whole pixels
    EXPECT_NEAR(back->columnWidth(4), 2560, 256 / 7 + 1);
}

TEST_P(WrittenWorkbook, EveryCellReadsBackAsWritten)
{
    zkwtest::TempDir dir;
    const QString file = fileIn(dir, "cells");
    const Sheet sheet = sampleSheet(merged());
    QString error;
    ASSERT_TRUE(write(file, &error)) << error.toStdString();
    const auto back = readWorkbook(file, &error);
    ASSERT_TRUE(back) << error.toStdString();
    int compared = 0;
    for (int r = 0; r < sheet.usedRowCount(); ++r)
        for (int c = 0; c < sheet.usedColumnCount(r); ++c) {
            if (sheet.isEmpty(r, c))
                continue;
            ++compared;
            EXPECT_EQ(back->cell(r, c).kind, sheet.cell(r, c).kind) << cellRef(r, c).toStdString();
            EXPECT_EQ(back->text(r, c), sheet.text(r, c)) << cellRef(r, c).toStdString();
            EXPECT_EQ(back->cell(r, c).number, sheet.cell(r, c).number) << cellRef(r, c).toStdString();
        }
    EXPECT_EQ(compared, 1 + 4 * 3 + 1 + 1 + 3000);
    EXPECT_EQ(back->lastRow(), sheet.lastRow());
    EXPECT_EQ(back->lastColumn(), sheet.lastColumn());
}

TEST_P(WrittenWorkbook, ReadsBackThroughAnIndependentReader)
{
    zkwtest::TempDir dir;
    const QString file = fileIn(dir, "out");
    ASSERT_TRUE(write(file));
    const QJsonObject json = zkwtest::readBack(file);
    EXPECT_EQ(json["sheets"].toInt(), 1);
    EXPECT_EQ(cellValue(json, "A1").toString(), "职工住房公积金结存单");
    EXPECT_EQ(cellKind(json, "B3"), "text");
    EXPECT_EQ(cellValue(json, "B3").toString(), "110101199003071234");
    EXPECT_EQ(cellValue(json, "B4").toString(), "000123456205");
    EXPECT_EQ(cellKind(json, "C3"), "number");
    EXPECT_DOUBLE_EQ(cellValue(json, "C3").toDouble(), 1234.56);
    EXPECT_EQ(json["formats"].toObject()["C3"].toString(), "#,##0.00");
    EXPECT_EQ(cellKind(json, "D3"), "date");
    EXPECT_EQ(cellValue(json, "D3").toString(), "2023-05-06");
    EXPECT_EQ(cellValue(json, "D4").toString(), "2000-01-01 08:15:30");
    EXPECT_EQ(cellValue(json, "A5").toString(), longText());
    EXPECT_EQ(cellValue(json, "E3").toString(), "  两端有空格  ");
    EXPECT_EQ(cellValue(json, "E3005").toString(), "第2999行备注");
    EXPECT_EQ(json["merges"].toArray(), merged() ? QJsonArray{"A1:D1"} : QJsonArray{});
    // The Excel 2007 format rounds widths to whole pixels (1/7 of a character).
    const QJsonObject widths = json["widths"].toObject();
    EXPECT_NEAR(widths["A"].toDouble(), 5000 / 256.0, 0.15);
    EXPECT_NEAR(widths["B"].toDouble(), 4500 / 256.0, 0.15);
    EXPECT_NEAR(widths["E"].toDouble(), 10, 0.15);
    EXPECT_EQ(json["fills"].toObject()["A1"].toString(), "C0C0C0");
    EXPECT_EQ(json["align"].toObject()["A1"].toArray(), (QJsonArray{"center", "center"}));
    EXPECT_EQ(json["align"].toObject()["C3"].toArray().at(0).toString(), "right");
}

INSTANTIATE_TEST_SUITE_P(Formats, WrittenWorkbook,
                         ::testing::Combine(::testing::Values("xls", "xlsx"), ::testing::Bool(),
                                            ::testing::Bool()));

TEST(WorkbookWrite, FormatFollowsTheExtension)
{
    struct Case {
        const char* name;
        QByteArray magic;
    };
    const Case cases[] = {
        {"a.xls", QByteArray("\xD0\xCF\x11\xE0", 4)},
        {"a.XLM", QByteArray("\xD0\xCF\x11\xE0", 4)},
        {"a.xlsx", "PK"},
        {"a.xlsm", "PK"},
        {"a.txt", "PK"},
    };
    zkwtest::TempDir dir;
    Sheet s;
    s.setText(0, 0, "x");
    for (const Case& c : cases) {
        const QString file = dir.file(c.name);
        ASSERT_TRUE(writeWorkbook(s, file)) << c.name;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(4).startsWith(c.magic)) << c.name;
    }
    // A macro-enabled name gets the macro-enabled content type, which Excel checks.
    QProcess unzip;
    unzip.start("unzip", {"-p", dir.file("a.xlsm"), "\\[Content_Types\\].xml"}); // unzip reads [] as a pattern
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_TRUE(unzip.readAllStandardOutput().contains("application/vnd.ms-excel.sheet.macroEnabled.main+xml"));
}

TEST(WorkbookWrite, TooLargeForExcel97LeavesTheOldFile)
{
    zkwtest::TempDir dir;
    const QString file = dir.file("big.xls");
    Sheet small;
    small.setText(0, 0, "old");
    ASSERT_TRUE(writeWorkbook(small, file));
    Sheet big;
    big.setNumber(kExcel97MaxRows, 0, 1);
    QString error;
    EXPECT_FALSE(writeWorkbook(big, file, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readWorkbook(file)->text(0, 0), "old");
    EXPECT_TRUE(writeWorkbook(big, dir.file("big.xlsx")));
}

// Record by record (biff_records.py): string headers never cut by a record end, a CONTINUE inside a
// string starting with its size flag, string-table buckets pointing at their strings, at most 1026 merges a
// record, and nothing beyond the format's 256 columns and 65536 rows.
TEST(WorkbookWrite, Excel97RecordsFollowTheFormat)
{
    Sheet s;
    QString latin, ideographs;
    for (int i = 0; i < 20000; ++i) {
        latin += QChar(u'a' + i % 26);
        ideographs += QChar(0x4E00 + i % 500);
    }
    QStringList expected{latin};
    s.setText(0, 0, latin);
    // Every length from 1 to 300, Latin and ideographs in turn, so that headers and characters meet the
    // ends of records at many places.
    for (int n = 1, row = 1; n <= 300; ++n) {
        for (const QString* chars : {&latin, &ideographs}) {
            const QString text = chars->left(n) + QString::number(n);
            s.setText(row++, 1, text);
            expected << text;
        }
    }
    for (int i = 0; i < 3000; ++i)
        s.addMerge({700 + i, 0, 700 + i, 1});
    s.setColumnWidth(300, 3000);
    s.setRowHeight(70000, 20);
    zkwtest::TempDir dir;
    const QString file = dir.file("records.xls");
    ASSERT_TRUE(writeWorkbook(s, file));

    const auto run = zkwtest::runPython(zkwtest::workbookTool("biff_records.py"), {file});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json["problems"].toArray(), QJsonArray{});
    QStringList strings;
    for (const QJsonValue& v : json["strings"].toArray())
        strings << v.toString();
    EXPECT_EQ(strings, expected);
    EXPECT_GE(json["continues"].toInt(), 3);
    EXPECT_EQ(json["mergeRecords"].toInt(), 3);
    EXPECT_EQ(json["merges"].toArray().size(), 3000);
    EXPECT_EQ(json["merges"][2999].toArray(), (QJsonArray{3699, 3699, 0, 1}));
    EXPECT_EQ(json["colinfo"].toArray(), QJsonArray{}); // column 301 cannot be stored
    EXPECT_EQ(json["rows"].toInt(), 600);               // nor row 70001
    EXPECT_EQ(cellValue(zkwtest::readBack(file), "A1").toString(), latin);
}

// The import feedback path: read a user's workbook, write messages into a column, save under the same name.
TEST_F(FixtureWorkbooks, RoundTripKeepsValuesAndAddsMessages)
{
    for (const QString& name : {QStringLiteral("people.xlsx"), QStringLiteral("people.xls")}) {
        SCOPED_TRACE(name.toStdString());
        Sheet s = read(name);
        s.setText(1, 10, "公积金账号不存在！");
        const QString target = file("feedback-" + name);
        ASSERT_TRUE(writeWorkbook(s, target));
        const Sheet back = read("feedback-" + name);
        EXPECT_EQ(back.text(1, 10), "公积金账号不存在！");
        for (int r = 0; r <= 2; ++r)
            for (int c = 0; c < 8; ++c)
                EXPECT_EQ(back.text(r, c), s.text(r, c)) << r << "," << c;
        EXPECT_EQ(back.lastRow(), 2);
        // Only the first sheet is written; the user's other sheets are not kept.
        EXPECT_EQ(zkwtest::readBack(target)["sheets"].toInt(), 1);
    }
}
