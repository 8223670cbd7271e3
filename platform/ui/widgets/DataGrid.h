#pragma once

// The data grid: a dataset (platform/db query) shown through the column list, read in one pass with its
// footers, sorted in memory or by re-opening the query, edited through the dataset's edit and post. The
// dataset is the truth: its current row, bookmarks and selection follow the view and the view follows
// them, so rules code reads the dataset and never the view.

#include "GridBase.h"

#include "Database.h"

namespace zkw::widgets {

class DatasetModel;

class DataGrid : public GridBase, public zkw::db::QueryListener {
    Q_OBJECT
public:
    enum class SortMode {
        InMemory, // the loaded rows are put in order (no second run of the query)
        ByQuery,  // only the marks change; the form re-opens the query (SortByMarkedColumns)
    };

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // The dataset shown; nullptr shows nothing. The grid does not own it.
    void setQuery(zkw::db::Query* query);
    zkw::db::Query* query() const { return query_; }

    void setSortMode(SortMode mode) { sortMode_ = mode; }
    SortMode sortMode() const { return sortMode_; }
    // Editable columns take typed values unless the whole grid is read-only.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    void setSelectionMode(QAbstractItemView::SelectionMode mode) override;

    // The column order and widths as one text ("field:width;..." in view order) and back; a text from
    // another column list applies to the columns both lists hold and leaves the others as they are. Returns
    // the items it could not use, each with its reason.
    QString saveLayout() const;
    QStringList restoreLayout(const QString& layout);

    QString cellText(int row, int column) const override;
    int dataRowCount() const override;
    // The value shown at row and column (the pending edit for the row being edited).
    QVariant cellValue(int row, int column) const;

    void queryEvent(zkw::db::Query& query, zkw::db::QueryEvent event, int row) override;

protected:
    void addFooterSums(const QList<int>& columns, QVector<qint64>& sums) const override;
    bool columnIsNumeric(int column, const QList<int>& rows) const override;
    void sortMarksApplied() override;
    void updatesReleased() override;
    void columnsApplied() override;

private:
    friend class DatasetModel;
    void resolveFields();
    void sortRows();
    void scheduleViewSync();
    void syncViewFromQuery();
    void viewCurrentChanged(const QModelIndex& current);
    void viewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    bool setCell(int row, int column, const QVariant& value);
    void connectSelection();

    zkw::db::Query* query_ = nullptr;
    DatasetModel* model_;
    QVector<int> fields_; // dataset field of each column, -1 when the dataset has none
    SortMode sortMode_ = SortMode::InMemory;
    bool readOnly_ = false;
    bool resetting_ = false;
    bool sorting_ = false;
    bool syncingToView_ = false;
    bool syncingFromView_ = false;
    bool viewSyncPending_ = false;
    bool catchUp_ = false;
};

// " ORDER BY f1, f2 DESC , ..." over the grid's marked columns in marking order ("_cn" fields by their
// code column); empty without marks. Field names come only from the grid's column list.
QString OrderByOfMarks(const QList<ColumnDef>& columns, const QList<SortMark>& marks);

// Re-opens query with baseSql (the list's statement with its conditions, without ORDER BY) and the grid's
// marked order, with the values the query was opened with.
void SortByMarkedColumns(DataGrid& grid, zkw::db::Query& query, const QString& baseSql);

} // namespace zkw::widgets
