// The sheet templates of ours, rendered through the model and the writer the file name asks for.

#include "OfficeTemplates.h"
#include "PythonTools.h"
#include "Workbook.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace zkw::office;
using namespace zkw::workbook;

namespace {

// A cell is stored as an array with its value in second place. A reference that is missing gives
// an undefined value, which reads as an empty string or 0.
QJsonValue cellValue(const QJsonObject& json, const char* ref)
{
    return json["cells"].toObject()[ref].toArray().at(1);
}

} // namespace

TEST(SheetTemplate, EveryTemplateLoadsAndWritesInBothFormats)
{
    struct Case {
        QString file;
        const char* titleRef;
        const char* title;
        const char* merge;
    };
    // One text and one merged range for each template, enough to notice a row or column that has
    // shifted.
    const Case cases[] = {
        {kSealingDiskTemplate, "A28", "序号", "A3:E3"},
        {kBalanceStatementTemplate, "F4", "7月", "A3:B5"},
        {kLedgerTemplate, "E3", "汇缴", "E2:J2"},
    };
    zkwtest::TempDir dir;
    for (const Case& c : cases) {
        for (const char* ext : {"xls", "xlsx"}) {
            SCOPED_TRACE(c.file.toStdString() + " " + ext);
            QString error;
            const auto sheet = loadSheetTemplate(templatePath(zkwtest::appDir(), c.file), &error);
            ASSERT_TRUE(sheet) << error.toStdString();
            // Each template writes over the files of the one before. Reading back follows at once,
            // and a failed write ends the test, so no case reads an older result.
            const QString out = dir.file(QStringLiteral("out.") + ext);
            ASSERT_TRUE(writeWorkbook(*sheet, out, &error)) << error.toStdString();
            const QJsonObject json = zkwtest::readBack(out);
            EXPECT_EQ(cellValue(json, c.titleRef).toString(), c.title);
            EXPECT_TRUE(json["merges"].toArray().contains(c.merge));
        }
    }
}

// The ledger export's closing row: A:D merged with "总计:", totals as numbers, the row filled with colour
// index 15; the account head written as text.
TEST(SheetTemplate, LedgerTotalsRowWithFill)
{
    auto sheet = loadSheetTemplate(templatePath(zkwtest::appDir(), kLedgerTemplate));
    ASSERT_TRUE(sheet);
    // Rows and columns count from 0 here, while the checks use sheet references: (3, 0) is A4 and
    // (4, 4) is E5.
    sheet->setText(3, 0, "2024");
    sheet->setNumber(3, 4, 1200);
    sheet->setText(4, 0, "总计:");
    // First row and column, then last row and column: A5 to D5.
    sheet->addMerge({4, 0, 4, 3});
    sheet->setNumber(4, 4, 1200);
    CellStyle grey;
    grey.fill = excelColorIndexRgb(15);
    // Fifteen columns are A to O. The style is fetched first and only its fill changed; setting
    // grey itself would drop whatever else the template gave the cell.
    for (int c = 0; c < 15; ++c) {
        CellStyle s = sheet->style(4, c);
        s.fill = grey.fill;
        sheet->setStyle(4, c, s);
    }
    zkwtest::TempDir dir;
    for (const char* ext : {"xls", "xlsx"}) {
        SCOPED_TRACE(ext);
        const QString out = dir.file(QStringLiteral("ledger.") + ext);
        ASSERT_TRUE(writeWorkbook(*sheet, out));
        const QJsonObject json = zkwtest::readBack(out);
        EXPECT_EQ(cellValue(json, "A5").toString(), "总计:");
        EXPECT_EQ(cellValue(json, "E5").toDouble(), 1200);
        EXPECT_TRUE(json["merges"].toArray().contains("A5:D5"));
        // O5 is the last of the fifteen cells, so the loop's far end is checked.
        EXPECT_EQ(json["fills"].toObject()["O5"].toString(), "C0C0C0");
        EXPECT_EQ(json["fills"].toObject()["E3"].toString(), "C0C0C0"); // the template's own heading fill
    }
}

TEST(SheetTemplate, MissingOrMalformedTemplate)
{
    QString error;
    EXPECT_FALSE(loadSheetTemplate("/nonexistent/batchFreeze.json", &error));
    EXPECT_FALSE(error.isEmpty());
    zkwtest::TempDir dir;
    // Each text has one thing wrong, among them a row numbered 0, a style that is not defined, an
    // unknown alignment and half a merged range.
    const QList<QByteArray> bad = {
        "{ not json",
        R"({"cells": [{"ref": "A0", "text": "x"}]})",
        R"({"cells": [{"ref": "A1", "style": "nosuch"}]})",
        R"({"styles": {"s": {"h": "sideways"}}})",
        R"({"merges": ["A1:"]})",
        // Places outside the sheet, and a style over more cells than any form has.
        R"({"rows": [{"row": 0, "height": 20}]})",
        R"({"rows": [{"row": 2, "height": 1e9}]})",
        R"({"columns": [{"from": "A", "to": "ZZZ", "width": 3000}]})",
        R"({"columns": [{"from": "A", "width": -5}]})",
        R"({"cells": [{"ref": "ZZZ9999999", "text": "x"}]})",
        R"({"styles": {"s": {}}, "cells": [{"ref": "A1:XFD1048576", "style": "s"}]})",
    };
    for (const QByteArray& text : bad) {
        QFile f(dir.file("bad.json"));
        // Truncate matters because the same file is used again: a shorter text would otherwise
        // keep the tail of a longer one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        // The last text styles 16,384 × 1,048,576 cells, about 17 billion, so it has to be refused
        // before the range is walked.
        EXPECT_FALSE(loadSheetTemplate(dir.file("bad.json"))) << text.toStdString();
    }
}
