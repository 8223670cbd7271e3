#pragma once

// The workbook routines the forms share: a grid exported to a workbook, the clean-up of a partially
// exported staff list, and the import row limit, with their messages.

#include "GridSheet.h"
#include "Workbook.h"

#include <QString>

constexpr int kImportRowLimit = 1000;

inline const QString kExcelSaveFilter = QStringLiteral("Excel文件 (*.xls);;Excel文件 (*.xlsx)");

// The save dialog of an export (our own overwrite question, "是否覆盖该文件？", when `askOverwrite`); a
// name without an extension gets ".xls" when `addXls`; the dialog proposes `proposedName`. Empty when the user
// cancelled.
QString ChooseExportFile(bool askOverwrite = true, bool addXls = true, const QString& filter = kExcelSaveFilter,
                         const QString& proposedName = {});
// The save dialog of ChooseExportFile and the workbook written: `done` shown after writing, "保存失败!" and
// the reason on failure. False when cancelled or not written.
bool SaveSheetAs(const zkw::workbook::Sheet& sheet, const QString& done);

// The save dialog of ChooseExportFile (addXls, filter, askOverwrite) and the grid written: "保存成功!", or
// "保存失败!" after the export's own error. Nothing when cancelled.
void SaveGridAs(const zkw::workbook::GridSource& grid, bool addXls = true, const QString& filter = kExcelSaveFilter,
                bool askOverwrite = true);

// Writes the grid (all rows, or the selected ones) to fileName, format by extension, under the hourglass;
// on any failure the error "数据导出过程中出错!" and false. More rows than an .xls sheet holds (titles and
// footers counted) are refused before writing, with a message naming the limit.
bool ExportGridToXls(const zkw::workbook::GridSource& grid, const QString& fileName, bool wholeGrid = true);

// Turns an exported staff list into the importable form (see the algorithm in the .cpp). False when the file
// does not exist, cannot be read ("数据格式不正确，不能导入！") or cannot be written back ("保存失败!").
bool TrimExportWorkbook(const QString& fileName);

// True for at most 1000 rows; above that the error "单次批量导入数据条数不能大于1000条" and false.
bool CheckImportLimit(int count);
