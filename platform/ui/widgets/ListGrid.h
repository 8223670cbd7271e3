#pragma once

// The list grid: the same column list, footers and export over an in-memory list of rows held by any
// table model (the batch lists of the staff forms). Column i of the list shows column i of the model.
// Such a list may keep a number column (1..n, renumbered after every change) and an empty last row for
// typing, which is not a row of the list.

#include "GridBase.h"

namespace zkw::widgets {

class ListGrid : public GridBase {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);

    void setListModel(QAbstractItemModel* model);
    QAbstractItemModel* listModel() const { return model(); }
    void setNumberColumn(int column) { numberColumn_ = column; }
    void setTrailingEmptyRow(bool trailing) { trailing_ = trailing; }

    // Appends a row of texts (before the empty typing row) and returns its row.
    int addRow(const QStringList& texts = {});
    // Removes the selected rows and renumbers; nothing when a selected row is the empty typing row or
    // nothing is selected. True when rows were removed.
    bool deleteSelectedRows();
    // True when rows are selected and none of them is the empty typing row.
    bool canDeleteSelection() const;
    // Removes every row of the list (the empty typing row stays).
    void clearRows();

    int dataRowCount() const override;
    QString cellText(int row, int column) const override;

private:
    void renumber();
    QList<int> selectedRows() const;

    int numberColumn_ = -1;
    bool trailing_ = false;
};

} // namespace zkw::widgets
