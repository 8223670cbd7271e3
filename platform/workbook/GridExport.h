#pragma once

// Workbook helpers the forms share: a grid exported to a workbook, the clean-up of a partially exported
// staff list, and the import row limit. The grid arrives as a plain snapshot; GridExportWidgets.h takes one
// from a table view.

#include "Sheet.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zkw::workbook {

struct GridColumn {
    QString title;
    int widthPixels = 0; // 0: fitted to the texts
    bool numeric = false; // texts that read as numbers are written as numbers; others (IDs, accounts) as text
};

// What a grid shows: its visible columns in view order, the displayed texts of the exported rows, and its
// footer rows (empty when the grid has none).
struct GridSnapshot {
    QList<GridColumn> columns;
    QList<QStringList> rows;
    QList<QStringList> footers;
};

// Row 1 the titles, then the rows, then the footer rows.
Sheet sheetOfGrid(const GridSnapshot& grid);

constexpr int kImportRowLimit = 1000;

} // namespace zkw::workbook

// Writes the grid to fileName (format by extension); on any failure the error "数据导出过程中出错!" and false.
bool ExportGridToXls(const zkw::workbook::GridSnapshot& grid, const QString& fileName);

// Turns an exported staff list into the importable form (see the algorithm in the .cpp). False when the file
// does not exist, cannot be read ("数据格式不正确，不能导入！") or cannot be written back ("保存失败!").
bool TrimExportWorkbook(const QString& fileName);

// True for at most 1000 rows; above that the error "单次批量导入数据条数不能大于1000条" and false.
bool CheckImportLimit(int count);
