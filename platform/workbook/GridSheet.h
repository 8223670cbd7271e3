#pragma once

// A grid as a sheet: what a grid on screen offers for export (its visible columns in view order, the
// displayed texts of its rows and its footer rows) and the sheet made of it. The data and list grids of
// platform/ui/widgets implement GridSource; the export with its messages is ExportGridToXls of the helpers.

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

class GridSource {
public:
    virtual ~GridSource() = default;
    // The visible columns in view order.
    virtual QList<GridColumn> exportColumns() const = 0;
    // The rows to export in view order: all of them, or the selected ones.
    virtual QList<int> exportRows(bool wholeGrid) const = 0;
    // The displayed texts of one of those rows, one per exported column.
    virtual QStringList exportTexts(int row) const = 0;
    // One text list per footer row, one text per exported column; empty when the grid has no footer.
    virtual QList<QStringList> exportFooters() const = 0;
};

// A grid given as plain data (rules code and tests); selection does not apply to it.
struct GridSnapshot : GridSource {
    QList<GridColumn> columns;
    QList<QStringList> rows;
    QList<QStringList> footers;

    QList<GridColumn> exportColumns() const override { return columns; }
    QList<int> exportRows(bool) const override;
    QStringList exportTexts(int row) const override { return rows.value(row); }
    QList<QStringList> exportFooters() const override { return footers; }
};

// Row 1 the titles, then the rows, then the footer rows.
Sheet sheetOfGrid(const GridSource& grid, bool wholeGrid = true);

// The sheet of sheetOfGrid written as writeWorkbook writes it (format by extension). An Excel 2007 file is
// written row by row as the grid gives its texts, so a long list is never held twice in memory.
bool writeGridWorkbook(const GridSource& grid, const QString& fileName, bool wholeGrid = true,
                       QString* error = nullptr);

} // namespace zkw::workbook
