#pragma once

// In-memory string tables: row 0 holds the captions in columns 1..n, column 0 the row numbers of rows
// 1..m. Imports and report data are filled into them and read back by caption.

#include "Database.h"

#include <QObject>
#include <QString>
#include <QVector>

class TStringGrid : public QObject {
    Q_OBJECT
public:
    explicit TStringGrid(QObject* owner = nullptr) : QObject(owner) {}

    int ColCount() const { return colCount_; }
    int RowCount() const { return int(cells_.size()); }
    // Keeps the cells that still fit.
    void setSize(int colCount, int rowCount);
    // Empty for a cell outside the table.
    QString cell(int col, int row) const;
    // Ignored outside the table.
    void setCell(int col, int row, const QString& value);
    void clear();
    // An empty row at row (0..RowCount), the rows below moving down.
    void insertRow(int row);
    // Rows that exist among first..first+count-1 go, the rows below moving up.
    void removeRows(int first, int count);

signals:
    // After a change of size or of many cells (setSize, clear, insertRow, removeRows).
    void changed();
    void cellChanged(int col, int row);

private:
    int colCount_ = 0;
    QVector<QVector<QString>> cells_; // [row][col]
};

TStringGrid* NewInputGrid(const QString& captions, int rowCount, QObject* owner);
void ResetInputGrid(const QString& captions, int rowCount, TStringGrid* table);
// Opens sql on query and returns a table of its field names and the texts of its rows.
TStringGrid* SqlToGrid(zkw::db::Query& query, const QString& sql, QObject* owner,
                       const zkw::db::Params& params = {});
// The trimmed cell of row in the column whose caption matches (blanks and case ignored); column 0
// when none does.
QString GridCell(const TStringGrid* table, const QString& caption, int row);
void SetGridCell(TStringGrid* table, const QString& caption, int row, const QString& value);
