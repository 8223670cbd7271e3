#pragma once

// The base adjustment's workbooks: salaries (or fine-tune ratios) taken from a unit's workbook into the
// work table, and the work list written to a workbook whose cut-down form imports again.

#include "BusinessRecords.h"
#include "GridSheet.h"
#include "JstzSheet.h"

#include <QString>

#include <functional>

// The reading choice of an import choice (key, salary or fine-tune ratio, the allowed ratios).
JstzSheetChoice JstzChoiceOf(const TExcel& excel);

// TfExcelProcess.ZkwExceltoTable: the file copied to temp/ (unless it is that copy), its titles checked,
// then every data row written to the work table in one transaction. False, with the message shown and
// the work table as before, on any failure; "导入完毕！" when done.
bool ZkwExceltoTable(const QString& fileName, const TExcel& excel,
                     const std::function<void(int position, int maximum)>& progress = {});

// The export workbook of the work list: the titles of its first nine columns, one row per grid row
// (column A empty), then the footer rows; columns C, E, G and I wide.
zkw::workbook::Sheet JstzExportSheet(const zkw::workbook::GridSource& grid);
// Written to fileName (format by extension); false with "数据导出过程中出错!" shown.
bool WriteJstzExport(const zkw::workbook::GridSource& grid, const QString& fileName);
