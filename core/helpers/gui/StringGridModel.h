#pragma once

// The in-memory grid TStringGrid as a table model, so that a list grid shows it while rules code keeps
// reading and writing the grid itself: row 0 gives the titles, rows 1.. the model's rows; column 0 (the
// row numbers) is never typed into.

#include "StringGrid.h"

#include <QAbstractTableModel>
#include <QPointer>

class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StringGridModel(TStringGrid* table, QObject* parent = nullptr);

    TStringGrid* table() const { return table_; }
    void setEditable(bool editable) { editable_ = editable; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    QPointer<TStringGrid> table_;
    bool editable_ = false;
    bool own_ = false; // a change made through the model, already announced
};
