#pragma once

// The readers and writers behind Workbook.h, one per format.

#include "Sheet.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zkw::workbook::io {

std::optional<Sheet> readXls(const QString& fileName, QString* error);
std::optional<Sheet> readXlsx(const QString& fileName, QString* error);
bool writeXlsx(const Sheet& sheet, const QString& fileName, bool macroEnabled, QString* error);
// The Excel 97 workbook stream (BIFF8 records), and the compound file that carries it.
QByteArray biffWorkbookStream(const Sheet& sheet, QString* error);
QByteArray compoundFile(const QByteArray& workbookStream);

} // namespace zkw::workbook::io
