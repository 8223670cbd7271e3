/*
 * Shows an in-memory table model through the base grid, with a delegate that asks the grid for the
 * text, alignment and colours of a cell as it is drawn. Adding and deleting rows runs between
 * beginUpdate and endUpdate, then recomputes the footers; the dataChanged handler skips them while
 * updates are held. The optional empty last row is left out of dataRowCount(), and adding,
 * deleting, clearing and numbering rows rely on that count to keep it apart.
 */
#include "ListGrid.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <set>

namespace zkw::widgets {

namespace {

// Cells painted as the list grid shows them: code texts, money with two decimals, the column's alignment.
class ListDelegate : public QStyledItemDelegate {
public:
    explicit ListDelegate(ListGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = grid_->cellText(index.row(), index.column());
        if (index.column() < grid_->columns().size())
            option->displayAlignment = grid_->columns()[index.column()].alignment;
        const CellColors c = grid_->cellColors(index.row(), index.column());
        if (c.background.isValid())
            option->backgroundBrush = c.background;
        if (c.text.isValid())
            option->palette.setColor(QPalette::Text, c.text);
    }

private:
    ListGrid* grid_;
};

} // namespace

ListGrid::ListGrid(QWidget* parent) : GridBase(parent) { view()->setItemDelegate(new ListDelegate(this)); }

void ListGrid::setListModel(QAbstractItemModel* model)
{
    setModel(model);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &ListGrid::recomputeFooters);
    connect(model, &QAbstractItemModel::modelReset, this, &ListGrid::recomputeFooters);
    // Writing a row sets many cells in turn, so the footers wait while updates are held; the
    // method that holds them recomputes afterwards.
    connect(model, &QAbstractItemModel::dataChanged, this, [this] {
        if (!updatesHeld())
            recomputeFooters();
    });
    // Widths come from the column list as it stands now, so the columns must be set before the
    // model.
    for (int c = 0; c < columns().size() && c < model->columnCount(); ++c)
        setColumnWidth(c, columns()[c].width);
    recomputeFooters();
}

int ListGrid::dataRowCount() const
{
    const int rows = model() ? model()->rowCount() : 0;
    return trailing_ ? std::max(0, rows - 1) : rows;
}

QString ListGrid::cellText(int row, int column) const
{
    const QString text = GridBase::cellText(row, column);
    const ColumnDef def = columns().value(column);
    if (def.display == CellDisplay::Codes)
        return def.codes.value(text.trimmed(), text);
    if (def.display == CellDisplay::Money) {
        // Text that does not parse as an amount falls through and is shown unchanged.
        qint64 fen = 0;
        if (textToFen(text, fen))
            return fenText(fen, def.thousands);
    }
    return text;
}

int ListGrid::addRow(const QStringList& texts)
{
    QAbstractItemModel* m = model();
    if (!m)
        return -1;
    // With an empty typing row in a model of 5 rows this is 4, so the insert pushes that row down
    // to 5.
    const int row = dataRowCount();
    beginUpdate();
    m->insertRows(row, 1);
    for (int c = 0; c < texts.size() && c < m->columnCount(); ++c)
        m->setData(m->index(row, c), texts[c]);
    // Done after the texts, so the numbers win over a text given for the number column.
    renumber();
    endUpdate();
    recomputeFooters();
    return row;
}

QList<int> ListGrid::selectedRows() const
{
    // The set merges rows shared by several ranges and sorts them; canDeleteSelection and
    // deleteSelectedRows need that ascending order.
    std::set<int> rows;
    if (const QItemSelectionModel* s = view()->selectionModel())
        for (const QItemSelectionRange& r : s->selection())
            for (int row = r.top(); row <= r.bottom(); ++row)
                rows.insert(row);
    return QList<int>(rows.begin(), rows.end());
}

bool ListGrid::canDeleteSelection() const
{
    const QList<int> rows = selectedRows();
    return !rows.isEmpty() && rows.last() < dataRowCount();
}

bool ListGrid::deleteSelectedRows()
{
    if (!model() || !canDeleteSelection())
        return false;
    const QList<int> rows = selectedRows();
    beginUpdate();
    // Bottom up: with rows 2 and 5 selected, removing 2 first would move row 5 to 4.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        model()->removeRows(*it, 1);
    view()->selectionModel()->clearSelection();
    renumber();
    endUpdate();
    recomputeFooters();
    return true;
}

void ListGrid::clearRows()
{
    if (model() && dataRowCount() > 0)
        model()->removeRows(0, dataRowCount());
}

void ListGrid::renumber()
{
    QAbstractItemModel* m = model();
    if (!m || numberColumn_ < 0 || numberColumn_ >= m->columnCount())
        return;
    for (int r = 0; r < dataRowCount(); ++r)
        m->setData(m->index(r, numberColumn_), QString::number(r + 1));
}

} // namespace zkw::widgets
