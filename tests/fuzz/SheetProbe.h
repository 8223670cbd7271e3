#pragma once

// Reads back what a reader put into a sheet, as the imports do, and writes it as an Excel 97 stream.

#include "Sheet.h"
#include "WorkbookIo.h"

#include <algorithm>

namespace zkwfuzz {

inline void probe(const zkw::workbook::Sheet& sheet)
{
    const int rows = std::min(sheet.lastRow() + 1, 200);
    const int cols = std::min(sheet.lastColumn() + 1, 64);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            (void)sheet.text(r, c);
            (void)sheet.dateTime(r, c);
        }
    // The writer visits every place up to the last used row and column: only sheets of a sensible span.
    if (sheet.usedRowCount() > 65536)
        return;
    qint64 places = 0;
    for (int r = 0; r < sheet.usedRowCount(); ++r)
        places += sheet.usedColumnCount(r);
    if (places <= 1000000) {
        QString error;
        (void)zkw::workbook::io::biffWorkbookStream(sheet, &error);
    }
}

} // namespace zkwfuzz
