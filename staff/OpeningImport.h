#pragma once

// The cell checks of the batch opening's workbook rows.

#include "OpeningRules.h"

namespace zkw::workbook {
class Sheet;
}

// Reads sheet row `row` (0-based, below the header row) into a new batch row; false after the first
// refused cell's message. allowedRatios: AllowedSupplementaryRatios().
bool ReadOpeningImportRow(const zkw::workbook::Sheet& sheet, int row, const QStringList& allowedRatios,
                          QStringList& out);

// "导出": the list as a workbook in the import layout (format by extension); false when it could not be
// written, with the reason in error.
bool ExportOpeningList(const BatchRows& rows, const QString& fileName, QString* error = nullptr);
