#pragma once

// The batch list of the staff forms: the list grid with a header row, a row-number column (0), an empty
// last row for typing, add, delete with renumbering, clear and columns fitted to their content. The rows
// go to and come from the rules code as texts.

#include "ListGrid.h"

#include <QList>
#include <QStringList>

class QStandardItemModel;

class BatchList : public zkw::widgets::ListGrid {
    Q_OBJECT
public:
    // headers: one per column, column 0 (the row number) included.
    BatchList(const QStringList& headers, QWidget* parent = nullptr);

    QList<QStringList> rows() const;
    void setRows(const QList<QStringList>& rows);
    void appendRow(const QStringList& row);
    bool isEmpty() const { return dataRowCount() == 0; }
    void clearList();
    // "删除": the selected rows, when they are all data rows, removed; the rest renumbered and fitted.
    void removeSelectedRows();

private:
    QStandardItemModel* model_;
};
