#pragma once

// The grid export from a table view: the view's visible columns in header order, the displayed texts of
// all rows or of the selected rows, and the footer rows the grid shows.

#include "GridExport.h"

class QTableView;

namespace zkw::workbook {

// footerRows: one list per footer row, indexed by the model's (logical) column.
GridSnapshot snapshotOfView(const QTableView& view, bool wholeGrid, const QList<QStringList>& footerRows = {});

} // namespace zkw::workbook

// Exports the view with the hourglass cursor shown; the cursor comes back on every path.
bool ExportGridToXls(const QTableView& grid, const QString& fileName, bool wholeGrid,
                     const QList<QStringList>& footerRows = {});
