/*
 * Presents a TStringGrid to Qt views and writes edits back to it. The table holds the data, and
 * the model keeps only a guarded pointer, so once the table is destroyed the model simply reports
 * itself empty. Changes travel both ways: the table's signals become model signals, and the
 * model's own writes raise own_ so that they are not announced twice.
 */
#include "StringGridModel.h"

StringGridModel::StringGridModel(TStringGrid* table, QObject* parent) : QAbstractTableModel(parent), table_(table)
{
    if (!table)
        return;
    // Changes made by rules code straight on the grid reach the view too.
    connect(table, &TStringGrid::changed, this, [this] {
        // A reset makes views reread everything and drop their selection, so it must not happen in
        // the middle of the model's own insert or removal.
        if (!own_) {
            beginResetModel();
            endResetModel();
        }
    });
    connect(table, &TStringGrid::cellChanged, this, [this](int col, int row) {
        if (own_)
            return;
        // Table row 0 is the title row, so its cells are header sections; table row 5 is model row
        // 4.
        if (row == 0)
            emit headerDataChanged(Qt::Horizontal, col, col);
        else
            emit dataChanged(index(row - 1, col), index(row - 1, col));
    });
}

int StringGridModel::rowCount(const QModelIndex& parent) const
{
    // A table with no rows at all would give -1 without the lower bound. Valid parents have no
    // children because the model is flat.
    return parent.isValid() || !table_ ? 0 : qMax(0, table_->RowCount() - 1);
}

int StringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !table_ ? 0 : table_->ColCount();
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !table_ || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return table_->cell(index.column(), index.row() + 1);
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && table_)
        return table_->cell(section, 0);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid() && index.column() > 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !table_ || role != Qt::EditRole)
        return false;
    // The write makes the table signal back into this model; own_ mutes that echo, and the single
    // dataChanged below takes its place.
    own_ = true;
    table_->setCell(index.column(), index.row() + 1, value.toString());
    own_ = false;
    emit dataChanged(index, index);
    return true;
}

bool StringGridModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // A row equal to rowCount() is accepted and appends.
    if (parent.isValid() || !table_ || row < 0 || row > rowCount() || count <= 0)
        return false;
    beginInsertRows({}, row, row + count - 1);
    own_ = true;
    for (int i = 0; i < count; ++i)
        table_->insertRow(row + 1);
    own_ = false;
    endInsertRows();
    return true;
}

bool StringGridModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The whole range must exist; a partly valid one is refused and nothing is removed. For model
    // row 2 and count 3, table rows 3 to 5 go.
    if (parent.isValid() || !table_ || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    own_ = true;
    table_->removeRows(row + 1, count);
    own_ = false;
    endRemoveRows();
    return true;
}
