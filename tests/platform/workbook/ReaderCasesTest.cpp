// Damaged, hostile and unusual workbooks (reader_cases.py builds them from the formats at test time): each
// ends in the expected sheet or in a refusal with its reason, never a partial sheet, and all of them are
// read within a bounded amount of memory.

#include "PythonTools.h"
#include "Workbook.h"

#include <QFile>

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

TEST_F(ReaderCases, DamagedAndHostileFilesAreRefusedWithTheirReason)
{
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"chain_loop.xls", "longer than its stream (or loops)"},
        {"chain_self.xls", "longer than its stream (or loops)"},
        {"entry_start_beyond.xls", "leads outside the file"},
        {"entry_size_beyond.xls", "larger than the file"},
        {"truncated.xls", "outside the file"},
        {"excel95.xls", "Excel 5.0/95"},
        {"excel95_named_workbook.xls", "Excel 5.0/95"},
        {"encrypted.xls", "encrypted"},
        {"encrypted_package.xlsx", "encrypted"},
        {"word.xls", "no workbook stream"},
        {"sst_index.xls", "a string the table does not have"},
        {"row0.xlsx", "row number \"0\""},
        {"row_negative.xlsx", "row number \"-5\""},
        {"row_huge.xlsx", "row number \"2147483647\""},
        {"row_text.xlsx", "row number \"x\""},
        {"col_min0.xlsx", "column width names columns \"0\""},
        {"col_nomin.xlsx", "column width names columns \"\""},
        {"cell_far.xlsx", "cell reference \"ZZZ9999999\""},
        {"sheet100mb.xlsx", "unpacks to more than 64 MB"},
        {"sst_missing.xlsx", "shared string table the file does not have"},
        {"sst_truncated.xlsx", "sharedStrings.xml is damaged"},
        {"sst_index.xlsx", "string the shared string table does not have"},
        {"styles_truncated.xlsx", "styles.xml is damaged"},
        {"style_index.xlsx", "cell format the style part does not have"},
    };
    for (const auto& c : cases) {
        QString error;
        const auto sheet = readWorkbook(file(QString::fromUtf8(c.file)), &error);
        EXPECT_FALSE(sheet) << c.file;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.file << ": " << error.toStdString();
    }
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
