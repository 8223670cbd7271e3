// Damaged, hostile and unusual workbooks (reader_cases.py builds them from the formats at test time): each
// ends in the expected sheet or in a refusal with its reason, never a partial sheet, and all of them are
// read within a bounded amount of memory.

#include "PythonTools.h"
#include "../../core/helpers/QtPrinters.h"
#include "Workbook.h"

#include <QFile>

#include <cmath>

#include <gtest/gtest.h>

using namespace zkw::workbook;

namespace {

class ReaderCases : public ScriptedWorkbooks<ReaderCases> {
public:
    static constexpr const char* kScript = "reader_cases.py";
};

QString longText()
{
    QString text;
    for (int i = 0; i < 10000; ++i)
        text += QChar(char16_t(0x4E00 + (i * 7) % 20000));
    return text;
}

} // namespace

// Each reader's failure kinds and the reason the user reads (in Chinese, naming the row, column or part).
struct RefusalCase {
    const char* file;
    const char* reason;
};

void expectRefusals(ReaderCases& t, std::initializer_list<RefusalCase> cases)
{
    for (const auto& c : cases) {
        QString error;
        const auto sheet = readWorkbook(t.file(QString::fromUtf8(c.file)), &error);
        EXPECT_FALSE(sheet) << c.file;
        EXPECT_EQ(error, QString::fromUtf8(c.reason)) << c.file;
    }
}

TEST_F(ReaderCases, DamagedExcel97FilesAreRefusedWithTheirReason)
{
    expectRefusals(*this, {
        {"chain_loop.xls", "扇区链比数据流长（或成环）"},
        {"chain_self.xls", "扇区链比数据流长（或成环）"},
        {"entry_start_beyond.xls", "扇区链指向文件之外"},
        {"entry_size_beyond.xls", "数据流大于文件本身"},
        {"truncated.xls", "分配表扇区位于文件之外"},
        {"excel95.xls", "这是Excel 5.0/95格式的工作簿，请另存为Excel 97-2003或更高版本格式"},
        {"excel95_named_workbook.xls", "这是Excel 5.0/95格式的工作簿，请另存为Excel 97-2003或更高版本格式"},
        {"encrypted.xls", "工作簿已加密（设有密码），请去掉密码后再导入"},
        {"word.xls", "不是Excel工作簿：文件中没有工作簿数据流"},
        {"sst_index.xls", "第1行第A列：引用的字符串在共享字符串表中不存在"},
    });
}

TEST_F(ReaderCases, DamagedExcel2007FilesAreRefusedWithTheirReason)
{
    expectRefusals(*this, {
        {"encrypted_package.xlsx", "工作簿已加密（设有密码），请去掉密码后再导入"},
        {"row0.xlsx", "行号“0”不在1到1048576之间"},
        {"row_negative.xlsx", "行号“-5”不在1到1048576之间"},
        {"row_huge.xlsx", "行号“2147483647”不在1到1048576之间"},
        {"row_text.xlsx", "行号“x”不在1到1048576之间"},
        {"col_min0.xlsx", "列宽设置的列“0”到“2”不是工作表的列"},
        {"col_nomin.xlsx", "列宽设置的列“”到“2”不是工作表的列"},
        {"cell_far.xlsx", "单元格位置“ZZZ9999999”不在工作表内"},
        {"sheet100mb.xlsx", "文件部件xl/worksheets/sheet1.xml解压后超过64 MB"},
        {"sst_missing.xlsx", "第1行第A列：引用的共享字符串表在文件中不存在"},
        {"sst_truncated.xlsx", "文件部件xl/sharedStrings.xml第2行已损坏"},
        {"sst_index.xlsx", "第1行第A列：引用的字符串在共享字符串表中不存在"},
        {"styles_truncated.xlsx", "文件部件xl/styles.xml第2行已损坏"},
        {"style_index.xlsx", "第1行第A列：单元格格式在样式部件中不存在"},
    });
}

TEST_F(ReaderCases, SharedStringsOverContinueRecordsAndCharacterWidthSwitches)
{
    const Sheet s = read("long_text.xls");
    EXPECT_EQ(s.text(0, 0), QString(6000, u'B'));
    EXPECT_EQ(s.text(1, 0), longText());
    EXPECT_EQ(s.text(2, 0), QString(3000, u'A') + QString(3000, u'汉'));
    EXPECT_EQ(s.name(), "数据");
}

TEST_F(ReaderCases, CellRecordsAndFormulaResults)
{
    const Sheet s = read("cells.xls");
    const struct {
        int row, col;
        const char* text;
    } cells[] = {
        {0, 0, "3.5"},           {1, 0, "公式文字"}, {2, 0, "TRUE"},      {3, 0, "#DIV/0!"},
        {4, 0, ""},              {5, 0, "-42"},      {5, 1, "1234.56"},   {6, 1, "7"},
        {6, 2, "8"},             {6, 3, "9.5"},      {7, 0, "2023-05-06"}, {7, 1, "000123456205"},
        {8, 0, "TRUE"},          {8, 1, "#N/A"},     {9, 0, "旧式文字"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(s.text(c.row, c.col), QString::fromUtf8(c.text)) << cellRef(c.row, c.col).toStdString();
    EXPECT_EQ(s.cell(1, 0).kind, CellKind::Text);
    EXPECT_EQ(s.cell(2, 0).kind, CellKind::Boolean);
    EXPECT_EQ(s.cell(3, 0).kind, CellKind::Error);
    EXPECT_TRUE(s.isDate(7, 0));
    EXPECT_EQ(s.lastRow(), 9); // the DIMENSIONS record said nothing was there, the chart's record is not a cell
    EXPECT_EQ(s.merges(), QList<CellRange>{(CellRange{10, 0, 11, 2})});
    EXPECT_EQ(read("date1904.xls").text(0, 0), "2023-05-06");
}

TEST_F(ReaderCases, LargeAndSparseSheets)
{
    const Sheet rows = read("rows65536.xls");
    EXPECT_EQ(rows.lastRow(), 65535);
    EXPECT_EQ(rows.text(65535, 0), "65535");
    EXPECT_EQ(rows.text(65535, 1), "末行");

    const Sheet far = read("far_column.xlsx");
    EXPECT_EQ(far.text(2999, kExcel2007MaxColumns - 1), "3000");
    EXPECT_EQ(far.storedCellCount(), 3000);

    // Rows and cells without numbers follow the ones before them.
    const Sheet implicit = read("implicit.xlsx");
    EXPECT_EQ(implicit.text(0, 0), "甲");
    EXPECT_EQ(implicit.text(0, 1), "乙");
    EXPECT_EQ(implicit.text(1, 2), "2023-05-06");
}

// Each row holds a spelling as text (A) and as a number cell's value (B): the cell is the number the text
// reads as, to the last bit, or the text itself when it reads as no number.
TEST_F(ReaderCases, NumberCellsReadAsTheirTextReadsAsANumber)
{
    const Sheet s = read("number_spellings.xlsx");
    ASSERT_GT(s.lastRow(), 0);
    for (int r = 0; r <= s.lastRow(); ++r) {
        const QString spelling = s.text(r, 0);
        SCOPED_TRACE(spelling.toStdString());
        const Cell& c = s.cell(r, 1);
        bool ok = false;
        const double expected = spelling.toDouble(&ok);
        if (!ok) {
            EXPECT_EQ(c.kind, CellKind::Text);
            EXPECT_EQ(c.text, spelling);
            continue;
        }
        EXPECT_EQ(c.kind, CellKind::Number);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(c.number));
        } else {
            EXPECT_EQ(c.number, expected);
            EXPECT_EQ(std::signbit(c.number), std::signbit(expected));
        }
        EXPECT_EQ(c.literal, spelling.size() > 15 ? spelling : QString());
    }
}

// Row numbers, shared-string indexes and style indexes that are read although not written plainly: row
// r + 1 (its number spelled the same way) holds the spelling as text, then index 1 of each spelled so.
TEST_F(ReaderCases, IndexesInEverySpellingTheyAreReadIn)
{
    const Sheet s = read("index_spellings.xlsx");
    ASSERT_EQ(s.lastRow(), 5);
    for (int r = 0; r <= s.lastRow(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_FALSE(s.text(r, 0).isEmpty());
        EXPECT_EQ(s.text(r, 1), "乙") << s.text(r, 0).toStdString();
        EXPECT_EQ(s.text(r, 2), "2023-05-06") << s.text(r, 0).toStdString();
    }
}

TEST_F(ReaderCases, EveryCaseReadsInBoundedMemory)
{
    const bool measured = zkwtest::resetPeakResident();
    for (const char* name : {"sheet100mb.xlsx", "rows65536.xls", "far_column.xlsx", "long_text.xls", "cell_far.xlsx",
                             "chain_loop.xls", "entry_size_beyond.xls", "row_huge.xlsx", "sst_truncated.xlsx"})
        (void)readWorkbook(file(QString::fromUtf8(name)));
    if (measured) {
        const qint64 peak = zkwtest::peakResidentMb();
        EXPECT_GT(peak, 0);
        EXPECT_LT(peak, 300);
    }
}
