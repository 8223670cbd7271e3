#pragma once

// The readers and writers behind Workbook.h, one per format.

#include "Sheet.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zkw::workbook::io {

std::optional<Sheet> readXls(const QString& fileName, QString* error);
// Adds to a sheet freexl has read what freexl does not give: the number formats of its numeric cells,
// column widths and merges. `sheetName` is the name of the sheet read; a file it cannot follow adds nothing.
void readXlsLayout(const QByteArray& file, const QString& sheetName, Sheet& sheet);
std::optional<Sheet> readXlsx(const QString& fileName, QString* error);
// The sheet's name as both formats allow it: at most 31 characters, none of []:*?/\, not empty.
QString storedSheetName(const Sheet& sheet);
bool writeXlsx(const Sheet& sheet, const QString& fileName, bool macroEnabled, QString* error);
// The Excel 97 workbook stream (BIFF8 records), and the compound file that carries it.
QByteArray biffWorkbookStream(const Sheet& sheet, QString* error);
QByteArray compoundFile(const QByteArray& workbookStream);

} // namespace zkw::workbook::io
