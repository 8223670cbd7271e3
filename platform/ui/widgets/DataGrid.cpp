/*
 * Shows a dataset in a table and keeps the two in step in both directions. Dataset events arrive
 * in queryEvent, which passes them to the model as resets, row changes, insertions and removals;
 * cell texts are read from the dataset on demand. Current row and selection travel to the view
 * through a delayed sync and back through the selection model's signals, with two flags that stop
 * one direction from echoing into the other. While updates are held, changes to the rows are just
 * noted, and one reset makes up for them on release. Sorting, footer sums, cell editing and saved
 * column layouts build on the same mapping from columns to fields.
 */
#include "DataGrid.h"

#include "FormBase.h"
#include "Interaction.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zkw::widgets {

using zkw::db::Query;
using zkw::db::QueryEvent;

namespace {

// Only grids that select several rows keep a selection in the dataset; the others have the current row.
bool keepsSelection(QAbstractItemView::SelectionMode mode)
{
    return mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection;
}

} // namespace

// The dataset's rows as a table: one column per grid column, texts through the column's display.
class DatasetModel : public QAbstractTableModel {
public:
    explicit DatasetModel(DataGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    // The model reports its own count, not the dataset's. Qt requires the count to change between
    // the begin and end calls of a reset, insertion or removal, and the dataset may already have
    // moved on by then.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(grid_->columns().size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return grid_->cellText(index.row(), index.column());
        // An editor gets the stored value, not the display text: a coded cell opens with its code,
        // a money cell without the formatting of its display.
        case Qt::EditRole: {
            const QVariant v = grid_->cellValue(index.row(), index.column());
            return v.typeId() == QMetaType::Double ? zkw::db::numberText(v.toDouble()) : v.toString();
        }
        case Qt::TextAlignmentRole:
            return int(grid_->columns()[index.column()].alignment);
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            const CellColors c = grid_->cellColors(index.row(), index.column());
            const QColor& color = role == Qt::BackgroundRole ? c.background : c.text;
            // An invalid colour becomes an empty variant, which leaves the view its own default.
            return color.isValid() ? QVariant(color) : QVariant();
        }
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < grid_->columns().size())
            return grid_->columns()[section].title;
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        const Query* q = grid_->query_;
        // Editing needs a writable grid and column, a dataset that names a table to update, and a
        // column that resolved to a field.
        if (index.isValid() && !grid_->readOnly_ && !grid_->columns()[index.column()].readOnly && q &&
            !q->updateTable().isEmpty() && grid_->fields_.value(index.column(), -1) >= 0)
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        return role == Qt::EditRole && index.isValid() && grid_->setCell(index.row(), index.column(), value);
    }
    // Esc in an editor gives up the row's pending edit.
    void revert() override
    {
        if (Query* q = grid_->query_; q && q->state() == zkw::db::DataSetState::Edit)
            q->cancel();
    }

    void beginReset()
    {
        beginResetModel();
    }
    void endReset(int rows)
    {
        // The new count must be in place before endResetModel(), because the views ask for it
        // during that call.
        rows_ = rows;
        endResetModel();
    }
    void reset(int rows)
    {
        beginReset();
        endReset(rows);
    }
    void rowChanged(int row)
    {
        // A row outside the table is ignored, since an invalid index must not go into dataChanged.
        if (row >= 0 && row < rows_)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    void beginInsert(int row) { beginInsertRows({}, row, row); }
    void endInsert()
    {
        ++rows_;
        endInsertRows();
    }
    void beginRemove(int row) { beginRemoveRows({}, row, row); }
    void endRemove()
    {
        --rows_;
        endRemoveRows();
    }
    // The rows were put in a new order; selection and current row move with them.
    void reorder(const std::function<void()>& apply, const QVector<int>& newToOld)
    {
        // Views and selection models secure their positions as persistent indexes in answer to
        // this signal. It therefore comes before the data moves, and the persistent list is read
        // after it.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        apply();
        QVector<int> oldToNew(newToOld.size());
        // Inverts the permutation. With newToOld {2, 0, 1}, old row 2 is now row 0, old row 0 is
        // row 1 and old row 1 is row 2, so oldToNew is {1, 2, 0}.
        for (int i = 0; i < newToOld.size(); ++i)
            oldToNew[newToOld[i]] = i;
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        for (const QModelIndex& p : before)
            after << index(oldToNew.value(p.row(), p.row()), p.column());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    DataGrid* grid_;
    int rows_ = 0;
};

DataGrid::DataGrid(QWidget* parent) : GridBase(parent), model_(new DatasetModel(this))
{
    // The view's selection model comes with the model, so the signals are connected after this
    // call.
    setModel(model_);
    connectSelection();
}

DataGrid::~DataGrid()
{
    // The dataset may outlive the grid and must not send events to a destroyed listener.
    if (query_)
        query_->removeListener(this);
    // Tearing down the views can still change the selection; with the signals cut, no handler runs
    // on a half-destroyed grid.
    view()->selectionModel()->disconnect(this);
    releaseViews();
}

void DataGrid::connectSelection()
{
    QItemSelectionModel* selection = view()->selectionModel();
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { viewCurrentChanged(current); });
    connect(selection, &QItemSelectionModel::selectionChanged, this, &DataGrid::viewSelectionChanged);
}

void DataGrid::setQuery(Query* query)
{
    // Setting the same dataset again must not register the grid as a listener twice.
    if (query_ == query)
        return;
    if (query_)
        query_->removeListener(this);
    query_ = query;
    if (query_)
        query_->addListener(this);
    // Fields come before the reset, because the reset makes the views ask for cells, and those are
    // looked up through fields_.
    resolveFields();
    model_->reset(dataRowCount());
    recomputeFooters();
    scheduleViewSync();
}

void DataGrid::setReadOnly(bool readOnly) { readOnly_ = readOnly; }

void DataGrid::setSelectionMode(QAbstractItemView::SelectionMode mode)
{
    const bool kept = keepsSelection(view()->selectionMode());
    GridBase::setSelectionMode(mode);
    // On leaving a multi-row mode the dataset's selection is dropped; otherwise rows would stay
    // selected there with nothing on screen showing it.
    if (kept && !keepsSelection(mode) && query_)
        query_->clearSelection();
    scheduleViewSync();
}

void DataGrid::columnsApplied()
{
    resolveFields();
    model_->reset(dataRowCount());
}

void DataGrid::resolveFields()
{
    fields_.clear();
    for (const ColumnDef& c : columns()) {
        // The field name is what follows the last dot: "t.name" gives "name". Without a dot
        // lastIndexOf() returns -1 and the whole name is taken. A column without a field, or
        // without a dataset, gets -1, so fields_ keeps one entry per column.
        const QString name = c.field.mid(c.field.lastIndexOf(u'.') + 1).trimmed();
        fields_ << (query_ && !name.isEmpty() ? query_->fieldIndex(name) : -1);
    }
}

int DataGrid::dataRowCount() const { return query_ && query_->active() ? query_->recordCount() : 0; }

QVariant DataGrid::cellValue(int row, int column) const
{
    const int field = fields_.value(column, -1);
    if (!query_ || field < 0)
        return {};
    const auto state = query_->state();
    // The row being edited shows the edit buffer, the others their stored values. recNo() counts
    // from 1 and rows from 0, hence the - 1.
    if (state == zkw::db::DataSetState::Edit && row == query_->recNo() - 1)
        return query_->field(field).value();
    return query_->value(row, field);
}

QString DataGrid::cellText(int row, int column) const
{
    const QVariant v = cellValue(row, column);
    if (v.isNull())
        return {};
    const QString text = v.typeId() == QMetaType::Double ? zkw::db::numberText(v.toDouble()) : v.toString();
    const ColumnDef& def = columns()[column];
    switch (def.display) {
    case CellDisplay::Codes:
        // A code without an entry in the list is shown as it is, so unknown values stay visible.
        return def.codes.value(text.trimmed(), text);
    case CellDisplay::Money: {
        qint64 fen = 0;
        // A value that does not convert to an amount falls back to its plain text.
        return zkw::db::toFen(v, fen) ? fenText(fen, def.thousands) : text;
    }
    default:
        return text;
    }
}

// From the dataset's stored values, not the shown texts, row after row: a footer adds up 100,000 rows.
void DataGrid::addFooterSums(const QList<int>& columns, QVector<qint64>& sums) const
{
    if (!query_ || !query_->active())
        return;
    QVector<int> fields, at;
    // Columns without a field are left out. The two lists run in parallel: fields says what to add
    // up, at says which grid column the result belongs to, so one call to the dataset serves all
    // the columns asked for.
    for (const int c : columns)
        if (const int field = fields_.value(c, -1); field >= 0) {
            fields << field;
            at << c;
        }
    QVector<qint64> found(fields.size(), 0);
    query_->addFenValues(fields, found);
    // Added to what is there, not assigned. sums is indexed by grid column and must reach up to
    // the highest column asked for.
    for (int i = 0; i < at.size(); ++i)
        sums[at[i]] += found[i];
}

bool DataGrid::columnIsNumeric(int column, const QList<int>& rows) const
{
    if (columns()[column].display == CellDisplay::Money)
        return true;
    if (columns()[column].display == CellDisplay::Codes)
        return false;
    // Empty cells decide nothing, a single text makes the column non-numeric, and a column with
    // nothing but empty cells in the given rows is not numeric either.
    bool numbers = false;
    for (const int r : rows) {
        const QVariant v = cellValue(r, column);
        if (v.isNull())
            continue;
        const int type = v.typeId();
        if (type != QMetaType::LongLong && type != QMetaType::Double && type != QMetaType::Int)
            return false;
        numbers = true;
    }
    return numbers;
}

// A typed value goes into the dataset's edit buffer and is posted; a refused post keeps the typed text in
// the row and shows why.
bool DataGrid::setCell(int row, int column, const QVariant& value)
{
    const int field = fields_.value(column, -1);
    if (!query_ || field < 0)
        return false;
    // Becomes true as the last step, after post() has returned, so a failure anywhere before it
    // leaves false for the caller.
    bool posted = false;
    zkw::ui::guarded([&] {
        // Done just when the row differs, because moving to another record posts a pending edit.
        // Going to the row comes before edit(), which works on the current record.
        if (query_->recNo() - 1 != row)
            query_->setRecNo(row + 1);
        const QVariant old = query_->value(row, field);
        const QString text = value.toString().trimmed();
        QVariant typed = value.toString();
        // The type of the stored value decides whether the input is read as a number; a money
        // column counts as numeric whatever its cell holds.
        const bool numeric = old.typeId() == QMetaType::LongLong || old.typeId() == QMetaType::Double ||
                             columns()[column].display == CellDisplay::Money;
        if (numeric) {
            bool ok = false;
            const double d = text.toDouble(&ok);
            // Clearing a numeric cell stores null, not 0. Text that is no number at all is passed
            // on as typed.
            if (text.isEmpty()) {
                typed = QVariant();
            } else if (text.contains(u'e', Qt::CaseInsensitive)) {
                // An exponent is no amount the user meant: said so, and 0 entered instead.
                zkw::ui::interaction().message({QApplication::applicationDisplayName(), QStringLiteral("输入出错！"),
                                                zkw::ui::MsgIcon::Error, zkw::ui::MsgButtons::Ok});
                typed = qint64(0);
            } else if (ok)
                typed = d == std::floor(d) && std::fabs(d) < 1e15 ? QVariant(qint64(d)) : QVariant(d);
        }
        query_->edit();
        query_->field(field).setValue(typed);
        query_->post();
        posted = true;
    });
    // Redraws the row, so that the cell shows what the edit buffer now holds.
    if (!posted)
        model_->rowChanged(row);
    return posted;
}

void DataGrid::sortMarksApplied()
{
    if (sortMode_ == SortMode::InMemory)
        zkw::ui::guarded([this] { sortRows(); });
}

// Numbers before texts, texts in the order of Chinese collation (pinyin), ties in reading order.
void DataGrid::sortRows()
{
    if (!query_ || !query_->active() || query_->recordCount() < 2)
        return;
    const int n = query_->recordCount();
    // The sort keys of one mark, taken once for each row, so that comparing reads no values from
    // the dataset and repeats no collation work.
    struct Keys {
        bool ascending;
        std::vector<char> kind; // 0 empty, 1 number, 2 text
        std::vector<double> number;
        QList<QCollatorSortKey> text;
    };
    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    std::vector<Keys> keys;
    for (const SortMark& m : sortMarks()) {
        const int field = fields_.value(m.column, -1);
        // A marked column without a field is left out of the sort; the remaining marks still apply
        // in their order.
        if (field < 0)
            continue;
        Keys k{m.ascending, std::vector<char>(size_t(n)), std::vector<double>(size_t(n)), {}};
        k.text.reserve(n);
        for (int r = 0; r < n; ++r) {
            const QVariant v = query_->value(r, field);
            const int type = v.typeId();
            QString s;
            if (v.isNull()) {
                k.kind[size_t(r)] = 0;
            } else if (type == QMetaType::LongLong || type == QMetaType::Double) {
                k.kind[size_t(r)] = 1;
                k.number[size_t(r)] = v.toDouble();
            } else {
                k.kind[size_t(r)] = 2;
                s = v.toString();
            }
            // Appended for numbers and empty cells as well, with an empty text, so that the list
            // can be indexed by row like the other two.
            k.text << collator.sortKey(s);
        }
        keys.push_back(std::move(k));
    }
    // Ties, and all rows without marks, keep the order they were read in.
    QVector<int> order(n);
    // order lists current row numbers in their new sequence. Sorting by bookmark first brings back
    // the reading order: rows with bookmarks 3, 1, 2 give {1, 2, 0}. With no marks left, this
    // alone undoes an earlier sort.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return query_->bookmarkAt(a) < query_->bookmarkAt(b); });
    if (!keys.empty()) {
        // Must be the stable sort, or rows with equal keys would lose the reading order set up
        // just before.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (const Keys& k : keys) {
                // The kind is compared before the value, so ascending order puts empty cells
                // first, then numbers, then texts. A descending mark turns that round too, with
                // empty cells last.
                int c = k.kind[size_t(a)] - k.kind[size_t(b)];
                if (c == 0 && k.kind[size_t(a)] == 1)
                    c = k.number[size_t(a)] < k.number[size_t(b)] ? -1 : (k.number[size_t(b)] < k.number[size_t(a)] ? 1 : 0);
                else if (c == 0 && k.kind[size_t(a)] == 2)
                    c = k.text[a].compare(k.text[b]);
                if (c != 0)
                    return k.ascending ? c < 0 : c > 0;
            }
            return false;
        });
    }
    // Makes queryEvent ignore the Reordered event of this sort. A reset there would throw away the
    // positions that the model's reorder() carries over.
    sorting_ = true;
    if (updatesHeld()) {
        // While updates are held, the dataset alone is reordered and the display catches up later.
        query_->reorder(order);
        catchUp_ = true;
    } else {
        model_->reorder([&] { query_->reorder(order); }, order);
    }
    sorting_ = false;
    scheduleViewSync();
}

void DataGrid::updatesReleased()
{
    if (!catchUp_)
        return;
    // One reset, footer pass and sync stand for all the changes noted while updates were held,
    // however many there were.
    catchUp_ = false;
    model_->reset(dataRowCount());
    recomputeFooters();
    syncViewFromQuery();
}

void DataGrid::queryEvent(Query& query, QueryEvent event, int row)
{
    // An event from a dataset the grid no longer shows is ignored.
    if (&query != query_)
        return;
    const bool held = updatesHeld();
    switch (event) {
    case QueryEvent::Opening:
        // A newly opened statement can bring other fields or another order of fields, so the
        // mapping is rebuilt first.
        resolveFields();
        if (sortMode_ == SortMode::InMemory && !sortMarks().isEmpty()) {
            // Clearing the marks must not go out as a signal of the grid, as if the user had
            // changed the sorting.
            const QSignalBlocker block(this);
            setSortMarks({}); // the new rows come unsorted
        }
        resetFooterSums();
        if (held) {
            catchUp_ = true;
        } else {
            // The reset stays open from here until Opened or Closed, so the views do not read rows
            // while they are being replaced.
            model_->beginReset();
            resetting_ = true;
        }
        break;
    case QueryEvent::RowFetched:
        break; // the rows are added up once all are read
    case QueryEvent::Opened:
    case QueryEvent::Closed:
        // Asked before held: a reset that was begun has to be ended even if updates were put on
        // hold in the meantime.
        if (resetting_) {
            resetting_ = false;
            model_->endReset(dataRowCount());
        } else if (held) {
            catchUp_ = true;
        } else {
            model_->reset(dataRowCount());
        }
        if (event == QueryEvent::Opened && !catchUp_) {
            recomputeFooters(); // one pass over the rows read (a held display adds them up on its release)
        } else {
            if (event == QueryEvent::Closed)
                resetFooterSums();
            finishFooterSums();
        }
        scheduleViewSync();
        break;
    case QueryEvent::RowChanged:
        if (held) {
            catchUp_ = true;
        } else {
            model_->rowChanged(row);
            recomputeFooters();
        }
        break;
    case QueryEvent::RowAboutToBeInserted:
    case QueryEvent::RowAboutToBeRemoved:
        // The model must hear of the change before the dataset makes it, so the announcement comes
        // here and the completion in the events below.
        if (held)
            catchUp_ = true;
        else if (event == QueryEvent::RowAboutToBeInserted)
            model_->beginInsert(row);
        else
            model_->beginRemove(row);
        break;
    case QueryEvent::RowInserted:
    case QueryEvent::RowRemoved:
        // For a held display the announcing event has already set catchUp_, so nothing remains to
        // be done.
        if (!held) {
            if (event == QueryEvent::RowInserted)
                model_->endInsert();
            else
                model_->endRemove();
            recomputeFooters();
        }
        break;
    case QueryEvent::Reordered:
        if (sorting_)
            break;
        if (held)
            catchUp_ = true;
        else
            model_->reset(dataRowCount());
        scheduleViewSync();
        break;
    case QueryEvent::CurrentChanged:
    case QueryEvent::SelectionChanged:
        // A change that began in the view is already on screen; syncing it back would be an echo.
        if (!syncingFromView_)
            scheduleViewSync();
        break;
    case QueryEvent::Destroyed:
        // Cleared before anything else, so that neither the lines below nor the destructor touch
        // the dataset that is going away.
        query_ = nullptr;
        resolveFields();
        model_->reset(0);
        recomputeFooters();
        break;
    }
}

// The view follows the dataset once the current work is done, so that a walk over the rows costs nothing.
void DataGrid::scheduleViewSync()
{
    // Requests made before the timer fires merge into one: stepping through 1,000 rows leaves a
    // single sync. The timer is tied to the grid, so it does not fire after the grid is destroyed.
    if (viewSyncPending_)
        return;
    viewSyncPending_ = true;
    QTimer::singleShot(0, this, [this] {
        viewSyncPending_ = false;
        if (!updatesHeld())
            syncViewFromQuery();
    });
}

void DataGrid::syncViewFromQuery()
{
    QItemSelectionModel* selection = view()->selectionModel();
    const int rows = model_->rowCount();
    // Different counts mean the model has not caught up with the dataset yet, and row numbers
    // would point to the wrong rows.
    if (!query_ || !query_->active() || rows != query_->recordCount())
        return;
    // The calls below raise the selection signals; the flag keeps their handlers from writing the
    // same state back to the dataset.
    syncingToView_ = true;
    const int current = query_->recNo() - 1;
    int column = selection->currentIndex().column();
    // Without a current cell the leftmost column in display order is used, so that scrolling does
    // not jump sideways to a moved column. The std::max below covers a grid without columns.
    if (column < 0)
        column = view()->horizontalHeader()->logicalIndex(0);
    const QModelIndex index = current >= 0 ? model_->index(current, std::max(column, 0)) : QModelIndex();
    if (keepsSelection(view()->selectionMode())) {
        QItemSelection wanted;
        // Joins neighbouring selected rows into ranges: rows 2, 3, 4 and 7 become 2 to 4 and 7.
        // Large selections thus stay a short list for the selection model.
        for (int r = 0; r < rows;) {
            if (!query_->isRowSelected(r)) {
                ++r;
                continue;
            }
            int last = r;
            while (last + 1 < rows && query_->isRowSelected(last + 1))
                ++last;
            wanted.select(model_->index(r, 0), model_->index(last, model_->columnCount() - 1));
            r = last + 1;
        }
        selection->select(wanted, QItemSelectionModel::ClearAndSelect);
        // Moves the current cell without touching the selection just set; the current row need not
        // be a selected one.
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    } else {
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    if (index.isValid())
        view()->scrollTo(index);
    syncingToView_ = false;
}

void DataGrid::viewCurrentChanged(const QModelIndex& current)
{
    if (syncingToView_ || !query_ || !query_->active() || !current.isValid())
        return;
    // Stops when the dataset is there already. Setting the record again would be pointless and
    // could post an edit in progress.
    if (query_->recNo() - 1 == current.row())
        return;
    syncingFromView_ = true;
    // A pending edit is posted first; when its post is refused the view goes back to the edited row.
    const bool moved = zkw::ui::guarded([&] { query_->setRecNo(current.row() + 1); });
    syncingFromView_ = false;
    // After a refused move the view stands on a row the dataset did not go to; the sync brings it
    // back.
    if (!moved)
        scheduleViewSync();
}

void DataGrid::viewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (syncingToView_ || !query_ || !query_->active() || !keepsSelection(view()->selectionMode()))
        return;
    syncingFromView_ = true;
    // The signal carries just the differences, so the dataset is told about these ranges and its
    // other rows keep their state.
    for (const QItemSelectionRange& r : deselected)
        query_->selectRows(r.top(), r.bottom(), false);
    for (const QItemSelectionRange& r : selected)
        query_->selectRows(r.top(), r.bottom(), true);
    syncingFromView_ = false;
}

QString DataGrid::saveLayout() const
{
    QStringList items;
    // Columns are written in display order as field and width, for example "name:120;amount:80".
    // The position in the string is what stores the order.
    for (const int c : columnOrder())
        items << QStringLiteral("%1:%2").arg(columns()[c].field.trimmed()).arg(columnWidth(c));
    return items.join(u';');
}

QStringList DataGrid::restoreLayout(const QString& layout)
{
    QStringList ignored;
    QList<int> known;
    QList<int> widths;
    for (const QString& item : layout.split(u';', Qt::SkipEmptyParts)) {
        // Split at the last colon. An item without one is taken as a bare field name: its place is
        // restored and its width left alone.
        const qsizetype colon = item.lastIndexOf(u':');
        const int column = columnOf(colon < 0 ? item : item.left(colon));
        // An unknown or repeated column is reported and skipped, so known holds each column once.
        if (column < 0 || known.contains(column)) {
            ignored << (column < 0 ? QStringLiteral("无此列：") : QStringLiteral("重复的列：")) + item;
            continue;
        }
        bool ok = false;
        const int width = colon < 0 ? 0 : item.mid(colon + 1).trimmed().toInt(&ok);
        // A bad width is reported, but the column still takes part in the ordering. The 0 stored
        // for it further down means that the present width is kept.
        if (colon >= 0 && !(ok && width > 0 && width <= 2000))
            ignored << QStringLiteral("宽度无效：") + item;
        known << column;
        widths << (ok && width > 0 && width <= 2000 ? width : 0);
    }
    // The saved columns take the places the same columns hold now, in the saved order; others stay put.
    QList<int> places;
    const QList<int> order = columnOrder();
    // Collects the display positions that the saved columns occupy now, from left to right. With
    // the order 0, 1, 2, 3 and columns 3 and 1 saved, places is {1, 3}, so column 3 is sent to
    // position 1 and column 1 to position 3.
    for (int v = 0; v < order.size(); ++v)
        if (known.contains(order[v]))
            places << v;
    for (int i = 0; i < known.size(); ++i) {
        moveColumn(known[i], places[i]);
        if (widths[i] > 0)
            setColumnWidth(known[i], widths[i]);
    }
    return ignored;
}

// Turns sort marks into an SQL clause, the first mark being the leading key. Marks on "t.name_cn"
// ascending and "amount" descending give " ORDER BY t.name, amount DESC ". With no usable mark the
// result is empty, so it can be appended to a statement without a check.
QString OrderByOfMarks(const QList<ColumnDef>& columns, const QList<SortMark>& marks)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    QString clause;
    for (const SortMark& m : marks) {
        if (m.column < 0 || m.column >= columns.size())
            continue;
        QString field = columns[m.column].field.trimmed();
        // The field name goes into the statement as text and cannot be a bound parameter. Hence
        // nothing but a plain identifier, with at most one qualifier before a dot, is let through;
        // expressions and quoted names are skipped.
        if (!name.match(field).hasMatch())
            continue;
        // A field ending in "_cn" is sorted by the field of the same name without that ending.
        if (field.endsWith(QLatin1String("_cn")))
            field.chop(3);
        clause += field + (m.ascending ? QStringLiteral(", ") : QStringLiteral(" DESC , "));
    }
    if (clause.isEmpty())
        return {};
    // Both endings used above close with a comma and a space, so removing two characters works
    // whichever came last.
    clause.chop(2);
    return QStringLiteral(" ORDER BY ") + clause;
}

void SortByMarkedColumns(DataGrid& grid, Query& query, const QString& baseSql)
{
    // Taken as a copy, because open() runs on the very query that the parameters belong to.
    const zkw::db::Params params = query.params();
    // The clause is appended as it stands, so baseSql must end where an ORDER BY may follow and
    // must not bring its own. It is built before open() starts, and so before the Opening event
    // can clear the grid's marks.
    query.open(baseSql + OrderByOfMarks(grid.columns(), grid.sortMarks()), params);
}

} // namespace zkw::widgets
