#pragma once

// Import workbooks written by hand for the tests: a header row, then the rows.

#include "Workbook.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace zkwtest {

// The header in row 1, the rows below it; an empty text leaves its cell empty, an empty row an empty row.
inline zkw::workbook::Sheet SheetOf(const QStringList& header, const QList<QStringList>& rows)
{
    zkw::workbook::Sheet sheet;
    const QList<QStringList> lines = QList<QStringList>{header} + rows;
    for (int r = 0; r < lines.size(); ++r)
        for (int c = 0; c < lines[r].size(); ++c)
            if (!lines[r][c].isEmpty())
                sheet.setText(r, c, lines[r][c]);
    return sheet;
}

// The sheet written to `file` (format by extension); the file.
inline QString WriteSheet(const zkw::workbook::Sheet& sheet, const QString& file)
{
    EXPECT_TRUE(zkw::workbook::writeWorkbook(sheet, file));
    return file;
}

// A row with one cell changed.
inline QStringList With(QStringList row, int col, const QString& value)
{
    row[col] = value;
    return row;
}

} // namespace zkwtest
