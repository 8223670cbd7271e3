/*
 * Presents a table of texts on top of ListGrid, with a model created here and filled through the
 * grid's own row functions. Changes to the rows are followed by a refit of the columns.
 */
#include "BatchList.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

BatchList::BatchList(const QStringList& headers, QWidget* parent)
    : zkw::widgets::ListGrid(parent), model_(new QStandardItemModel(1, int(headers.size()), this))
{
    // Labels double as field names and titles, so the column definitions match the model's columns
    // in number and order.
    model_->setHorizontalHeaderLabels(headers);
    QList<zkw::widgets::ColumnDef> columns;
    for (const QString& h : headers)
        columns.append({.field = h, .title = h});
    setColumns(columns);
    setNumberColumn(0);
    setTrailingEmptyRow(true);
    setListModel(model_);
    view()->horizontalHeader()->setMinimumHeight(30);
    view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    fitColumns();
}

// Goes by dataRowCount() and not the model's row count, which would take in the empty typing row.
QList<QStringList> BatchList::rows() const
{
    QList<QStringList> out;
    for (int r = 0; r < dataRowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model_->columnCount(); ++c)
            row << model_->index(r, c).data().toString();
        out << row;
    }
    return out;
}

void BatchList::setRows(const QList<QStringList>& rows)
{
    // Replaces all rows as one update and fits once at the end, where appendRow in a loop would
    // fit after every row.
    beginUpdate();
    clearRows();
    for (const QStringList& r : rows)
        addRow(r);
    endUpdate();
    fitColumns();
}

void BatchList::appendRow(const QStringList& row)
{
    addRow(row);
    fitColumns();
}

void BatchList::clearList()
{
    clearRows();
    fitColumns();
}

void BatchList::removeSelectedRows()
{
    // Nothing is refitted when the grid declines the deletion.
    if (deleteSelectedRows())
        fitColumns();
}
