#pragma once

// The cell checks of the batch opening's workbook rows.

#include "OpeningRules.h"

#include <QHash>

#include <optional>

namespace zkw::workbook {
class Sheet;
}

// What one import's rows share: the allowed supplementary ratios, the unit's normal basic accounts and
// what its rows say, read once (a missing row is asked again, so its message shows as often as before).
struct OpeningImportContext {
    QStringList allowedRatios = AllowedSupplementaryRatios();
    BasicAccountTable accounts;
    bool accountsPrefetched = false;
    QHash<QString, QString> lastPayMonths; // by account type
    std::optional<int> basicRatio;
};

// Reads sheet row `row` (0-based, below the header row) into a new batch row; false after the first
// refused cell's message.
bool ReadOpeningImportRow(const zkw::workbook::Sheet& sheet, int row, OpeningImportContext& context,
                          QStringList& out);

// "导出": the list as a workbook in the import layout (format by extension); false when it could not be
// written, with the reason in error.
bool ExportOpeningList(const BatchRows& rows, const QString& fileName, QString* error = nullptr);
