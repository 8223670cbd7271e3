#pragma once

// The import drivers' input: a first byte choosing .xls (odd) or .xlsx, the rest the workbook's bytes.

#include "FuzzSupport.h"
#include "Workbook.h"

#include <algorithm>

namespace zkwfuzz {

inline std::optional<zkw::workbook::Sheet> sheetInput(const uint8_t* data, size_t size, const QString& stem)
{
    if (size < 1)
        return std::nullopt;
    return zkw::workbook::readWorkbook(inputFile(data + 1, size - 1, stem + (data[0] % 2 ? QStringLiteral(".xls") : QStringLiteral(".xlsx"))));
}

// The import refuses more than 1000 data rows before reading them.
inline int lastImportRow(const zkw::workbook::Sheet& sheet) { return std::min(sheet.lastRow(), 1001); }

} // namespace zkwfuzz
