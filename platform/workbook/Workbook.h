#pragma once

// Reading and writing the first sheet of a workbook. The format follows the file's extension: ".xls" and
// ".xlm" are the Excel 97 format, ".xlsx" and ".xlsm" the Excel 2007 format. Only the first sheet is read;
// a written file holds that one sheet, so other sheets and formatting the model does not know are not kept.

#include "Sheet.h"

#include <QString>

#include <optional>

namespace zkw::workbook {

enum class Format { Excel97, Excel2007 };

// The format of a file name's extension; nothing for other extensions.
std::optional<Format> formatOfFileName(const QString& fileName);
// The format for writing: by extension, Excel 2007 for any other extension.
Format writeFormatOf(const QString& fileName);

// Reads the first sheet. For an unknown extension the file's first bytes decide. On failure `error` gets
// a reason for the log (callers show their own message).
std::optional<Sheet> readWorkbook(const QString& fileName, QString* error = nullptr);
std::optional<Sheet> readWorkbook(const QString& fileName, Format format, QString* error = nullptr);

// Writes the sheet as a one-sheet workbook; the old file is replaced only when the new one is complete.
bool writeWorkbook(const Sheet& sheet, const QString& fileName, QString* error = nullptr);
bool writeWorkbook(const Sheet& sheet, const QString& fileName, Format format, QString* error = nullptr);
// The same for an import's file written back with its marks, a large sheet written once: in the Excel 2007
// format its texts are kept in their cells instead of in one shared table, which writes much faster. What
// reads back is the same.
bool rewriteWorkbook(const Sheet& sheet, const QString& fileName, QString* error = nullptr);

// Limits of the formats.
constexpr int kExcel97MaxRows = 65536;
constexpr int kExcel97MaxColumns = 256;
constexpr int kExcel2007MaxRows = kSheetMaxRows;
constexpr int kExcel2007MaxColumns = kSheetMaxColumns;

} // namespace zkw::workbook
