/*
 * Keeps a rectangular table of texts that tells its listeners about changes, and fills such tables
 * from caption lists or query results. The builders size the table first and then write the
 * captions, row numbers and data through setCell, which drops anything outside that size. Lookups
 * by caption search row 0 and then go through the same bounds-checked cell access.
 */
#include "StringGrid.h"

#include "TextUtils.h"

void TStringGrid::setSize(int colCount, int rowCount)
{
    colCount_ = qMax(0, colCount);
    cells_.resize(qMax(0, rowCount));
    // Every row gets the same width, which lets the other methods check a column against colCount_
    // alone.
    for (auto& row : cells_)
        row.resize(colCount_);
    emit changed();
}

QString TStringGrid::cell(int col, int row) const
{
    if (row < 0 || row >= cells_.size() || col < 0 || col >= colCount_)
        return {};
    return cells_[row][col];
}

void TStringGrid::setCell(int col, int row, const QString& value)
{
    if (row < 0 || row >= cells_.size() || col < 0 || col >= colCount_)
        return;
    cells_[row][col] = value;
    emit cellChanged(col, row);
}

void TStringGrid::clear()
{
    for (auto& row : cells_)
        row.fill(QString());
    emit changed();
}

void TStringGrid::insertRow(int row)
{
    // A row equal to the row count is allowed and appends.
    if (row < 0 || row > cells_.size())
        return;
    cells_.insert(row, QVector<QString>(colCount_));
    emit changed();
}

void TStringGrid::removeRows(int first, int count)
{
    first = qMax(0, first);
    // Limits the count to the rows that are left: with 10 rows, first 8 and count 5 remove 2. A
    // start past the end makes it negative, and nothing happens.
    count = qMin(count, int(cells_.size()) - first);
    if (count <= 0)
        return;
    cells_.remove(first, count);
    emit changed();
}

void ResetInputGrid(const QString& captions, int rowCount, TStringGrid* table)
{
    if (!table)
        return;
    const QStringList names = SplitTrim(captions, QStringLiteral(";"));
    table->setSize(int(names.size()) + 1, rowCount + 1);
    // setSize keeps cells that still fit, so old contents must be cleared before the captions go
    // in.
    table->clear();
    for (int c = 0; c < names.size(); ++c)
        table->setCell(c + 1, 0, names[c]);
    for (int r = 1; r <= rowCount; ++r)
        table->setCell(0, r, QString::number(r));
}

TStringGrid* NewInputGrid(const QString& captions, int rowCount, QObject* owner)
{
    // The owner becomes the QObject parent and deletes the table; without one the caller must.
    auto* table = new TStringGrid(owner);
    ResetInputGrid(captions, rowCount, table);
    return table;
}

TStringGrid* SqlToGrid(zkw::db::Query& query, const QString& sql, QObject* owner, const zkw::db::Params& params)
{
    const int count = query.open(sql, params);
    const QStringList names = query.fieldNames();
    auto* table = new TStringGrid(owner);
    // The count returned by open fixes the size before the rows are read; the extra row and column
    // hold captions and row numbers.
    table->setSize(int(names.size()) + 1, count + 1);
    for (int c = 0; c < names.size(); ++c)
        table->setCell(c + 1, 0, names[c]);
    int r = 1;
    for (query.first(); !query.eof(); query.next(), ++r) {
        table->setCell(0, r, QString::number(r));
        for (int c = 0; c < names.size(); ++c)
            table->setCell(c + 1, r, query.field(c).asString());
    }
    return table;
}

namespace {

int captionColumn(const TStringGrid* table, const QString& caption)
{
    const QString wanted = TrimBlanks(caption).toUpper();
    // Starts at 1, leaving 0 free to mean "not found". The first of equal captions wins, and
    // blanks inside a caption still count.
    for (int c = 1; c < table->ColCount(); ++c)
        if (TrimBlanks(table->cell(c, 0)).toUpper() == wanted)
            return c;
    return 0;
}

} // namespace

QString GridCell(const TStringGrid* table, const QString& caption, int row)
{
    if (!table)
        return {};
    // With an unknown caption this reads column 0, so row 2 of a numbered table gives "2".
    return TrimBlanks(table->cell(captionColumn(table, caption), row));
}

void SetGridCell(TStringGrid* table, const QString& caption, int row, const QString& value)
{
    if (table)
        table->setCell(captionColumn(table, caption), row, value);
}
