/*
 * Copies what a table view currently shows into a GridSnapshot and passes it to the snapshot
 * overload of ExportGridToXls. The kept columns are settled first, then the kept rows. Those two
 * lists of logical indexes then drive titles, widths, texts and footers alike, so every output row
 * has one text per kept column.
 */
#include "GridExportWidgets.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <set>

namespace zkw::workbook {

namespace {

// Judges the stored type, not the content: a string holding "12" does not count as a number.
bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

// Qt stacks override cursors, so each set needs exactly one restore; a copy would restore twice,
// hence no copying.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

GridSnapshot snapshotOfView(const QTableView& view, bool wholeGrid, const QList<QStringList>& footerRows)
{
    GridSnapshot grid;
    const QAbstractItemModel* model = view.model();
    if (!model)
        return grid;
    const QHeaderView* header = view.horizontalHeader();
    QList<int> logical;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int col = header->logicalIndex(visual);
        if (!view.isColumnHidden(col))
            logical << col;
    }
    // Rows in the order the view shows them (the vertical header may be moved by sorting proxies' views).
    std::set<int> selected;
    // The selection lists cells, so the set reduces them to distinct rows: one selected cell
    // brings in its whole row. With nothing selected and wholeGrid false, no rows are exported.
    if (!wholeGrid && view.selectionModel())
        for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
            selected.insert(index.row());
    QList<int> rows;
    const QHeaderView* vertical = view.verticalHeader();
    for (int visual = 0; visual < model->rowCount(); ++visual) {
        const int row = vertical ? vertical->logicalIndex(visual) : visual;
        if (view.isRowHidden(row) || (!wholeGrid && !selected.count(row)))
            continue;
        rows << row;
    }
    for (const int col : logical) {
        GridColumn column;
        column.title = model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
        column.widthPixels = view.columnWidth(col);
        bool numeric = false, text = false;
        for (const int row : rows) {
            const QVariant v = model->data(model->index(row, col), Qt::EditRole);
            if (v.isNull() || v.toString().isEmpty())
                continue;
            (isNumberType(v) ? numeric : text) = true;
        }
        // Blank cells have no say: 5, blank, 7.5 makes a numeric column, 5 and "n/a" a text one,
        // and an entirely blank column stays text.
        column.numeric = numeric && !text;
        grid.columns << column;
    }
    for (const int row : rows) {
        QStringList texts;
        for (const int col : logical)
            texts << model->data(model->index(row, col), Qt::DisplayRole).toString();
        grid.rows << texts;
    }
    for (const QStringList& footer : footerRows) {
        QStringList texts;
        // A footer list shorter than the column index yields an empty text, which keeps later
        // footers under their own columns.
        for (const int col : logical)
            texts << footer.value(col);
        grid.footers << texts;
    }
    return grid;
}

} // namespace zkw::workbook

bool ExportGridToXls(const QTableView& grid, const QString& fileName, bool wholeGrid,
                     const QList<QStringList>& footerRows)
{
    zkw::workbook::WaitCursor wait;
    return ExportGridToXls(zkw::workbook::snapshotOfView(grid, wholeGrid, footerRows), fileName);
}
