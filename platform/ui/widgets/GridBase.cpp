/*
 * Shows a model in a table with a footer table below it and, when columns are frozen, an overlay
 * on each. The main view's header is the master for column order, widths and hiding: its signals
 * lead to syncColumns, which copies its state to the other three views and then places the
 * overlays. Outer scroll bars mirror the inner ones. Footer rows are matched to columns by field
 * name, and their sums are kept in fen beside the cells. Sorting keeps only a list of marks here
 * and leaves the ordering to a hook; the export methods read the grid as the user has arranged it.
 */
#include "GridBase.h"

#include "GridViews.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>

#include <set>

namespace zkw::widgets {

// The sign is split off first and the negation done unsigned, so even the smallest qint64 has a
// magnitude. -5 gives "-0.05", and 123456789 with thousands gives "1,234,567.89".
QString fenText(qint64 fen, bool thousands)
{
    const bool negative = fen < 0;
    const quint64 v = negative ? quint64(0) - quint64(fen) : quint64(fen);
    QString whole = QString::number(v / 100);
    if (thousands)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    return (negative ? QStringLiteral("-") : QString()) + whole + u'.' +
           QString::number(v % 100).rightJustified(2, u'0');
}

// The footer rows under the grid: one row per footer row, one column per grid column.
class FooterModel : public QAbstractTableModel {
public:
    explicit FooterModel(GridBase* grid) : QAbstractTableModel(grid), grid_(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The row count comes from footerCells_ and the column count from the grid's model, so a
        // change in the shape of either must be followed by refresh().
        return parent.isValid() ? 0 : int(grid_->footerCells_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !grid_->model_ ? 0 : grid_->model_->columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
            return grid_->footerText(index.row(), index.column());
        case Qt::BackgroundRole:
            return grid_->footerColor(index.row());
        case Qt::TextAlignmentRole:
            // The model may have more columns than the column list; those fall back to left
            // alignment.
            return index.column() < grid_->columns_.size() ? int(grid_->columns_[index.column()].alignment)
                                                            : int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }
    // For a change in the number of rows or columns; textsChanged() is the cheaper call when only
    // the contents differ.
    void refresh()
    {
        beginResetModel();
        endResetModel();
    }
    void textsChanged()
    {
        // With no rows or no columns there is no valid corner index to announce.
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    GridBase* grid_;
};

GridBase::GridBase(QWidget* parent) : QWidget(parent), footerColor_(255, 255, 192)
{
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    view_ = new GridTableView(this, frame);
    view_->setObjectName(QStringLiteral("gridView"));
    footerModel_ = new FooterModel(this);
    footerView_ = new QTableView(frame);
    footerView_->setObjectName(QStringLiteral("footerView"));
    for (QTableView* v : {static_cast<QTableView*>(view_), footerView_}) {
        v->setFrameShape(QFrame::NoFrame);
        // The inner bars are hidden but still hold the range and position; the outer bars, which
        // sit beside and below both tables, take theirs from them.
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        v->verticalHeader()->hide();
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 8);
        v->setWordWrap(false);
    }
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    auto* header = new SortHeader(this, view_);
    view_->setHorizontalHeader(header);
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    footerView_->horizontalHeader()->hide();
    footerView_->setFocusPolicy(Qt::NoFocus);
    footerView_->setSelectionMode(QAbstractItemView::NoSelection);
    footerView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    footerView_->setModel(footerModel_);

    frozenView_ = new FrozenOverlay(view_, new SortHeader(this, nullptr));
    frozenFooter_ = new FrozenOverlay(footerView_, nullptr);

    hBar_ = new QScrollBar(Qt::Horizontal, frame);
    vBar_ = new QScrollBar(Qt::Vertical, frame);
    hBar_->hide();
    vBar_->hide();
    auto* line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->hide();
    footerLine_ = line;
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(frame->frameWidth(), frame->frameWidth(), frame->frameWidth(), frame->frameWidth());
    grid->setSpacing(0);
    grid->addWidget(view_, 0, 0);
    grid->addWidget(vBar_, 0, 1);
    grid->addWidget(line, 1, 0);
    grid->addWidget(footerView_, 2, 0);
    grid->addWidget(hBar_, 3, 0);
    footerView_->hide();

    // The outer bars drive the inner ones; the footer follows the grid sideways.
    connect(hBar_, &QScrollBar::valueChanged, view_->horizontalScrollBar(), &QScrollBar::setValue);
    connect(vBar_, &QScrollBar::valueChanged, view_->verticalScrollBar(), &QScrollBar::setValue);
    // The bars set each other in a circle, which ends because a QScrollBar emits nothing when its
    // value stays the same.
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        hBar_->setValue(v);
        footerView_->horizontalScrollBar()->setValue(v);
    });
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, vBar_, &QScrollBar::setValue);
    connect(view_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &GridBase::syncScrollBars);
    connect(view_->verticalScrollBar(), &QScrollBar::rangeChanged, this, &GridBase::syncScrollBars);

    // Moves made by code, as in moveColumn or restoreHeader, pass through here as well, so
    // columnMoved does not prove that the user dragged a title.
    auto columnsMoved = [this] {
        syncColumns();
        emit columnMoved();
    };
    connect(header, &QHeaderView::sectionResized, this, &GridBase::syncColumns);
    connect(header, &QHeaderView::sectionMoved, this, columnsMoved);
    connect(header, &QHeaderView::sectionCountChanged, this, &GridBase::syncColumns);
    connect(header, &QHeaderView::geometriesChanged, this, &GridBase::syncColumns);
    // A frozen title resized in the overlay resizes the column.
    connect(frozenView_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // syncColumns resizes the overlay's sections too; without this test those resizes would be
        // sent back to the master header while it is being copied.
        if (!syncing_)
            view_->horizontalHeader()->resizeSection(logical, size);
    });
}

GridBase::~GridBase() { releaseViews(); }

// The views die after the grid's own parts; from here on they neither call back into the grid nor read its
// model.
void GridBase::releaseViews()
{
    // The callbacks are cut before the models are taken away, because setModel(nullptr) changes
    // the headers and would otherwise call syncColumns on a grid that is being destroyed.
    view_->detach();
    for (QHeaderView* h : {view_->horizontalHeader(), frozenView_->horizontalHeader()})
        if (auto* sort = qobject_cast<SortHeader*>(h))
            sort->detach();
    for (QObject* sender : std::initializer_list<QObject*>{view_->horizontalHeader(), frozenView_->horizontalHeader(),
                                                           view_->horizontalScrollBar(), view_->verticalScrollBar(),
                                                           model_.data()})
        if (sender)
            sender->disconnect(this);
    for (QTableView* v : {static_cast<QTableView*>(view_), footerView_, static_cast<QTableView*>(frozenView_),
                          static_cast<QTableView*>(frozenFooter_)})
        v->setModel(nullptr);
    // From here dataRowCount() gives 0 and the base cellText() an empty text.
    model_ = nullptr;
}

QTableView* GridBase::view() const { return view_; }

void GridBase::setModel(QAbstractItemModel* model)
{
    model_ = model;
    view_->setModel(model);
    footerModel_->refresh();
    bindOverlays(true);
    // Connected after the view has taken the model: slots run in the order they were connected, so
    // on a reset the header rebuilds its sections first and restoreHeader then corrects them. The
    // other way round, the rebuild would undo the restored layout.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &GridBase::saveHeader);
    connect(model, &QAbstractItemModel::modelReset, this, &GridBase::restoreHeader);
    syncColumns();
}

// Runs just before a reset, while the header still has its old sections. The order is kept by
// position, the widths and hidden flags by logical column.
void GridBase::saveHeader()
{
    const QHeaderView* header = view_->horizontalHeader();
    savedOrder_ = columnOrder();
    savedWidths_.clear();
    savedHidden_.clear();
    for (int c = 0; c < header->count(); ++c) {
        savedWidths_ << header->sectionSize(c);
        savedHidden_ << header->isSectionHidden(c);
    }
}

// A reset model would put the titles back in their first order and widths.
void GridBase::restoreHeader()
{
    QHeaderView* header = view_->horizontalHeader();
    // If the reset changed the number of columns, the saved layout no longer fits and the header
    // stays as the reset left it.
    if (header->count() == savedOrder_.size()) {
        // Filling positions from the left leaves those already settled alone: for a saved order 2,
        // 0, 1 the first step moves column 2 to the front, and the other two are then in place.
        for (int v = 0; v < savedOrder_.size(); ++v)
            header->moveSection(header->visualIndex(savedOrder_[v]), v);
        for (int c = 0; c < header->count(); ++c) {
            header->setSectionHidden(c, savedHidden_[c]);
            // A hidden section reports size 0, so restoring that width would make the column zero
            // pixels wide when it is shown again.
            if (!savedHidden_[c])
                header->resizeSection(c, savedWidths_[c]);
        }
    }
    footerModel_->refresh();
    syncColumns();
}

void GridBase::setColumns(const QList<ColumnDef>& columns)
{
    columns_ = columns;
    marks_.clear();
    // The hook runs before the header is read, so that a subclass which changes its model's
    // columns there gets the new sections sized below. The marks are cleared directly, without
    // sortMarksApplied() or sortMarksChanged.
    columnsApplied();
    QHeaderView* header = view_->horizontalHeader();
    for (int c = 0; c < columns_.size() && c < header->count(); ++c) {
        header->moveSection(header->visualIndex(c), c);
        view_->setColumnHidden(c, false);
        view_->setColumnWidth(c, columns_[c].width);
    }
    // The footers given with the columns form one row. If no column has one, the list stays empty
    // and the footer is hidden; a later setFooterRows replaces this row.
    FooterRow first;
    bool any = false;
    for (const ColumnDef& c : columns_) {
        first.cells.insert(c.field, c.footer);
        any = any || c.footer.kind != FooterKind::None;
    }
    setFooterRows(any ? QList<FooterRow>{first} : QList<FooterRow>{});
}

namespace {

// Makes names comparable by dropping spaces, a table prefix and case: " T.Amount " gives "amount".
// Without a dot lastIndexOf returns -1, so mid(0) keeps the whole name.
QString fieldKey(const QString& field)
{
    const QString t = field.trimmed();
    return t.mid(t.lastIndexOf(u'.') + 1).toLower();
}

} // namespace

int GridBase::columnOf(const QString& field) const
{
    // Two columns whose names differ only in prefix share a key; the first in the list is
    // returned.
    const QString key = fieldKey(field);
    for (int c = 0; c < columns_.size(); ++c)
        if (fieldKey(columns_[c].field) == key)
            return c;
    return -1;
}

void GridBase::setColumnVisible(int column, bool visible)
{
    view_->setColumnHidden(column, !visible);
    syncColumns();
}

bool GridBase::isColumnVisible(int column) const { return !view_->isColumnHidden(column); }

QList<int> GridBase::columnOrder() const
{
    QList<int> order;
    const QHeaderView* header = view_->horizontalHeader();
    for (int v = 0; v < header->count(); ++v)
        order << header->logicalIndex(v);
    return order;
}

// The column is a logical index, while toPosition counts places in the view, hidden columns
// included.
void GridBase::moveColumn(int column, int toPosition)
{
    QHeaderView* header = view_->horizontalHeader();
    header->moveSection(header->visualIndex(column), toPosition);
}

int GridBase::columnWidth(int column) const { return view_->horizontalHeader()->sectionSize(column); }

void GridBase::setColumnWidth(int column, int width) { view_->setColumnWidth(column, width); }

// Measures the title and every row's text, so the cost grows with rows times columns. The 8 pixels
// leave room beside the longest text.
void GridBase::fitColumns()
{
    const QFontMetrics fm(view_->font());
    const int rows = dataRowCount();
    for (int c = 0; model_ && c < model_->columnCount(); ++c) {
        int width = fm.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString().trimmed());
        for (int r = 0; r < rows; ++r)
            width = std::max(width, fm.horizontalAdvance(cellText(r, c).trimmed()));
        view_->setColumnWidth(c, width + 8);
    }
}

// Lays the footer rows out by column and returns whether the existing sums still hold. On false
// the sums are all zero, and the caller must recompute them.
bool GridBase::buildFooterCells()
{
    const int columns = model_ ? model_->columnCount() : int(columns_.size());
    footerCells_.clear();
    for (const FooterRow& row : footers_) {
        QVector<FooterCell> cells(columns);
        for (auto it = row.cells.begin(); it != row.cells.end(); ++it) {
            const int c = columnOf(it.key());
            // Footer cells for fields that the grid does not show are dropped.
            if (c >= 0 && c < columns)
                cells[c] = it.value();
        }
        footerCells_.append(cells);
    }
    QList<int> summed;
    QStringList fields;
    // With columns in the outer loop, summed lists each column once and in ascending order,
    // whatever the order of the footer rows, so it can be compared directly with the previous
    // list.
    for (int c = 0; c < columns; ++c)
        for (const auto& cells : footerCells_)
            if (cells[c].kind == FooterKind::Sum && !summed.contains(c)) {
                summed << c;
                fields << columns_.value(c).field;
            }
    // The sums are kept current as rows change: new footer rows over the same summed columns (only the
    // texts beside them differ) take them as they stand.
    const bool kept = !summed.isEmpty() && summed == summed_ && fields == summedFields_ && sums_.size() == columns;
    // Replaced only after the comparison above, which needs the old lists. The fields are compared
    // as well because a new column list can put another field at the same index.
    summed_ = summed;
    summedFields_ = fields;
    if (!kept)
        sums_ = QVector<qint64>(columns, 0);
    return kept;
}

void GridBase::setFooterRows(const QList<FooterRow>& rows)
{
    footers_ = rows;
    // The cells must be built before refresh(), since the footer model takes its row count from
    // them. Visibility is set before placeFooter(), which shows the frozen footer only when the
    // footer itself is visible.
    const bool sumsKept = buildFooterCells();
    footerModel_->refresh();
    const bool shown = !footerCells_.isEmpty();
    footerView_->setVisible(shown);
    footerLine_->setVisible(shown);
    placeFooter();
    if (!sumsKept)
        recomputeFooters();
}

void GridBase::setFooterColor(const QColor& color)
{
    footerColor_ = color;
    footerModel_->textsChanged();
}

QColor GridBase::footerColor(int footerRow) const
{
    const QColor own = footers_.value(footerRow).color;
    return own.isValid() ? own : footerColor_;
}

QString GridBase::footerText(int footerRow, int column) const
{
    // value() gives a default cell for an index out of range, so a caller need not check the
    // footer row or the column first.
    const FooterCell cell = footerCells_.value(footerRow).value(column);
    switch (cell.kind) {
    case FooterKind::Text:
        return cell.text;
    case FooterKind::Count:
        return QString::number(dataRowCount());
    case FooterKind::Sum:
        return fenText(sums_.value(column), columns_.value(column).thousands);
    default:
        return {};
    }
}

std::optional<qint64> GridBase::footerSum(int column) const
{
    // While updates are held the sums may lag behind the rows, so no figure is given; the same
    // goes for a column that no footer sums.
    if (held_ > 0 || !summed_.contains(column))
        return std::nullopt;
    return sums_.value(column);
}

void GridBase::resetFooterSums() { sums_.fill(0); }

// Adds to sums without clearing them, so resetFooterSums() must come first. Cells whose text is
// not an amount, empty ones included, are left out.
void GridBase::addFooterSums(const QList<int>& columns, QVector<qint64>& sums) const
{
    const int rows = dataRowCount();
    for (int r = 0; r < rows; ++r)
        for (const int c : columns) {
            qint64 fen = 0;
            if (cellFen(r, c, fen))
                sums[c] += fen;
        }
}

void GridBase::finishFooterSums() { footerModel_->textsChanged(); }

// Reset, add and finish are separate steps, so that a subclass already reading its rows can add
// the sums in the same pass and then finish.
void GridBase::recomputeFooters()
{
    resetFooterSums();
    if (!summed_.isEmpty())
        addFooterSums(summed_, sums_);
    finishFooterSums();
}

// Reads a shown amount into fen and leaves fen untouched on failure. "1,234.565" has whole 1234
// and decimals 565: 123400 + 60 + 5, plus 1 for the third decimal, gives 123466 minus nothing else
// dropped.
bool textToFen(const QString& shown, qint64& fen)
{
    QString text = shown.trimmed();
    text.remove(u',');
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.mid(1);
    const qsizetype dot = text.indexOf(u'.');
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString frac = dot < 0 ? QString() : text.mid(dot + 1);
    // "", "-" and "." hold no digit and fail, while ".5" gives 50. At most 15 whole digits are
    // taken, so the product with 100 stays well within qint64.
    if ((whole + frac).isEmpty() || whole.size() > 15)
        return false;
    for (const QChar ch : whole + frac)
        if (ch < u'0' || ch > u'9')
            return false;
    qint64 v = (whole.isEmpty() ? 0 : whole.toLongLong()) * 100 + (frac.size() > 0 ? frac[0].digitValue() * 10 : 0) +
               (frac.size() > 1 ? frac[1].digitValue() : 0);
    // Only the third decimal decides the rounding, and the sign is applied afterwards, so halves
    // go away from zero: "-1.005" gives -101.
    if (frac.size() > 2 && frac[2].digitValue() >= 5)
        ++v;
    fen = negative ? -v : v;
    return true;
}

// The model's own texts, as shown: "1,234.50" counts as 1234.50.
bool GridBase::cellFen(int row, int column, qint64& fen) const
{
    // The qualified call goes past a subclass's cellText() and reads the model's text directly.
    return textToFen(GridBase::cellText(row, column), fen);
}

void GridBase::setFrozenColumns(int count)
{
    frozen_ = std::max(0, count);
    bindOverlays(false);
    syncColumns();
}

// The overlays hold the model only while columns are frozen: a bound overlay's row titles follow every reset
// of the model, which costs as much as the main view's over a long list.
void GridBase::bindOverlays(bool modelChanged)
{
    const bool wanted = frozen_ > 0 && model_;
    // A new model needs a fresh bind even when the overlays are already bound, because they would
    // still hold the old one.
    if (wanted && (modelChanged || !frozenView_->isBound())) {
        frozenView_->bind();
        frozenFooter_->bind();
    } else if (!wanted && frozenView_->isBound()) {
        frozenView_->unbind();
        frozenFooter_->unbind();
    }
}

void GridBase::setSortMarks(const QList<SortMark>& marks)
{
    QList<SortMark> valid;
    for (const SortMark& m : marks)
        if (m.column >= 0 && m.column < columns_.size())
            valid << m;
    // Compared after the invalid marks are dropped, so an unchanged order causes neither another
    // sort nor a signal.
    if (valid == marks_)
        return;
    marks_ = valid;
    view_->horizontalHeader()->viewport()->update();
    frozenView_->horizontalHeader()->viewport()->update();
    // The hook runs before the signal, so listeners find the subclass's own handling of the new
    // marks already done.
    sortMarksApplied();
    emit sortMarksChanged();
}

// Clicks take a column from unmarked to ascending, to descending and back to unmarked. A plain
// click drops the marks of the other columns; with Ctrl or Shift they stay.
void GridBase::clickTitle(int column, Qt::KeyboardModifiers modifiers)
{
    if (!sortable_ || column < 0 || column >= columns_.size())
        return;
    const bool keepOthers = modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    const auto mark = std::find_if(marks_.begin(), marks_.end(), [&](const SortMark& m) { return m.column == column; });
    QList<SortMark> marks;
    if (keepOthers)
        for (const SortMark& m : marks_)
            if (m.column != column)
                marks << m;
    // A new mark goes last. With A and B both ascending, a Ctrl click on A leaves B in the list
    // and puts A back at index 0 as descending, so its rank holds; the next one adds nothing,
    // which removes A.
    if (mark == marks_.end())
        marks << SortMark{column, true};
    else if (mark->ascending) // turns descending in its place
        marks.insert(keepOthers ? mark - marks_.begin() : 0, SortMark{column, false});
    setSortMarks(marks);
}

void GridBase::setCellColors(CellColorRule rule)
{
    colors_ = std::move(rule);
    view_->viewport()->update();
    frozenView_->viewport()->update();
}

CellColors GridBase::cellColors(int row, int column) const { return colors_ ? colors_(row, column) : CellColors{}; }

void GridBase::setHint(const QString& text)
{
    hint_ = text;
    // Only the tooltip's copy has its line ends changed; hint_ keeps the text as given.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    view_->viewport()->setToolTip(shown);
    frozenView_->viewport()->setToolTip(shown);
}

void GridBase::setSelectionMode(QAbstractItemView::SelectionMode mode)
{
    view_->setSelectionMode(mode);
    frozenView_->setSelectionMode(mode);
}

void GridBase::setKeepSelectionVisible(bool keep)
{
    // A window without focus paints with the Inactive colours. Giving these the Active highlight
    // keeps the selection clearly visible, and false brings back the application's own inactive
    // colours.
    QPalette p = view_->palette();
    const QPalette base = QApplication::palette(view_);
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, role, base.color(keep ? QPalette::Active : QPalette::Inactive, role));
    view_->setPalette(p);
    frozenView_->setPalette(p);
}

void GridBase::beginUpdate()
{
    // Holds nest: only the first stops the painting, and only the matching last endUpdate() starts
    // it again.
    if (held_++ == 0)
        setUpdatesEnabled(false);
}

void GridBase::endUpdate()
{
    // A surplus endUpdate() does nothing, so the count cannot fall below zero.
    if (held_ == 0 || --held_ > 0)
        return;
    // Called with held_ already at 0 but painting still off, so a subclass can catch up here and
    // have the result painted once.
    updatesReleased();
    setUpdatesEnabled(true);
}

QString GridBase::cellText(int row, int column) const
{
    return model_ ? model_->data(model_->index(row, column)).toString() : QString();
}

int GridBase::dataRowCount() const { return model_ ? model_->rowCount() : 0; }

bool GridBase::columnIsNumeric(int column, const QList<int>&) const
{
    // The base class goes by the declared display alone; the row list is there for overrides that
    // look at the data.
    return columns_.value(column).display == CellDisplay::Money;
}

QList<zkw::workbook::GridColumn> GridBase::exportColumns() const
{
    QList<zkw::workbook::GridColumn> out;
    // All rows are passed for judging whether a column is numeric, even if the caller later
    // exports only the selected ones.
    const QList<int> rows = exportRows(true);
    // exportTexts() and exportFooters() walk the same order with the same test for hidden columns,
    // so their entries line up with this list; a change to one must be made in all three.
    for (const int c : columnOrder()) {
        if (view_->isColumnHidden(c))
            continue;
        zkw::workbook::GridColumn col;
        col.title = model_ ? model_->headerData(c, Qt::Horizontal).toString() : columns_.value(c).title;
        col.widthPixels = columnWidth(c);
        col.numeric = columnIsNumeric(c, rows);
        out << col;
    }
    return out;
}

QList<int> GridBase::exportRows(bool wholeGrid) const
{
    QList<int> rows;
    const int count = dataRowCount();
    if (wholeGrid) {
        rows.reserve(count);
        for (int r = 0; r < count; ++r)
            rows << r;
        return rows;
    }
    // Selection ranges come in the order they were made and may touch the same row more than once;
    // the set gives each row once, from top to bottom. Selecting 5 to 6 and then 2 gives 2, 5, 6.
    std::set<int> selected;
    if (view_->selectionModel())
        for (const QItemSelectionRange& range : view_->selectionModel()->selection())
            for (int r = range.top(); r <= range.bottom(); ++r)
                if (r < count)
                    selected.insert(r);
    return QList<int>(selected.begin(), selected.end());
}

QStringList GridBase::exportTexts(int row) const
{
    QStringList texts;
    for (const int c : columnOrder())
        if (!view_->isColumnHidden(c))
            texts << cellText(row, c);
    return texts;
}

QList<QStringList> GridBase::exportFooters() const
{
    QList<QStringList> out;
    for (int f = 0; f < footerCells_.size(); ++f) {
        QStringList texts;
        for (const int c : columnOrder())
            if (!view_->isColumnHidden(c))
                texts << footerText(f, c);
        out << texts;
    }
    return out;
}

void GridBase::syncColumns()
{
    // Resizes and moves made below can come back here through the headers' signals; syncing_ stops
    // that. frozenFooter_ is the last view the constructor makes, so testing it covers the others.
    if (syncing_ || !frozenFooter_)
        return;
    syncing_ = true;
    const QHeaderView* master = view_->horizontalHeader();
    // A column being hidden is told of (resized to 0) before the header marks it hidden.
    auto hiddenInMaster = [master](int logical) {
        return master->isSectionHidden(logical) || master->sectionSize(logical) == 0;
    };
    // The first frozen_ visible columns in view order are frozen. With the order 3, 0, 1, 2,
    // column 0 hidden and frozen_ at 2, these are 3 and 1.
    int visibleSeen = 0;
    QList<int> frozenLogical;
    for (int v = 0; v < master->count(); ++v) {
        const int logical = master->logicalIndex(v);
        if (!hiddenInMaster(logical) && visibleSeen++ < frozen_)
            frozenLogical << logical;
    }
    for (QTableView* t : {footerView_, static_cast<QTableView*>(frozenView_), static_cast<QTableView*>(frozenFooter_)}) {
        QHeaderView* h = t->horizontalHeader();
        // An overlay that is not bound to the model has no matching sections to move or resize.
        if (h->count() != master->count())
            continue;
        for (int v = 0; v < master->count(); ++v) {
            const int logical = master->logicalIndex(v);
            if (h->visualIndex(logical) != v)
                h->moveSection(h->visualIndex(logical), v);
        }
        const bool overlay = t != footerView_;
        for (int logical = 0; logical < master->count(); ++logical) {
            // The footer hides just what the master hides, while an overlay also hides every
            // column that is not frozen.
            const bool hidden = hiddenInMaster(logical) || (overlay && !frozenLogical.contains(logical));
            h->setSectionHidden(logical, hidden);
            if (!hidden)
                h->resizeSection(logical, master->sectionSize(logical));
        }
    }
    syncing_ = false;
    placeOverlays();
}

void GridBase::syncScrollBars()
{
    if (!vBar_)
        return;
    for (auto [inner, outer] : {std::pair{view_->horizontalScrollBar(), hBar_}, std::pair{view_->verticalScrollBar(), vBar_}}) {
        // Setting a new range can clamp the outer bar's value; unblocked, that value would scroll
        // the view before the inner bar's position is copied.
        const QSignalBlocker block(outer);
        outer->setRange(inner->minimum(), inner->maximum());
        outer->setPageStep(inner->pageStep());
        outer->setSingleStep(inner->singleStep());
        outer->setValue(inner->value());
        // An outer bar shows only when there is something to scroll.
        outer->setVisible(inner->maximum() > inner->minimum());
    }
    footerView_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->value());
}

void GridBase::placeOverlays()
{
    if (!frozenFooter_)
        return;
    const QHeaderView* master = view_->horizontalHeader();
    int width = 0, visibleSeen = 0;
    for (int v = 0; v < master->count() && visibleSeen < frozen_; ++v) {
        const int logical = master->logicalIndex(v);
        if (master->isSectionHidden(logical) || master->sectionSize(logical) == 0)
            continue;
        width += master->sectionSize(logical);
        ++visibleSeen;
    }
    // Frozen columns wider than the viewport are cut at its edge, so the overlay does not cover
    // what lies beside it.
    width = std::min(width, view_->viewport()->width());
    const bool show = frozen_ > 0 && width > 0;
    frozenView_->setVisible(show);
    frozenFooter_->setVisible(show && footerView_->isVisible());
    if (!show)
        return;
    const int headerHeight = master->isHidden() ? 0 : master->height();
    frozenView_->horizontalHeader()->setFixedHeight(headerHeight);
    // The overlay has its own titles, so it starts one header height above the viewport: with a
    // viewport at y 24, 300 high, and a 24 pixel header, it runs from 0 and is 324 high.
    frozenView_->setGeometry(view_->viewport()->x(), view_->viewport()->y() - headerHeight, width,
                             view_->viewport()->height() + headerHeight);
    frozenFooter_->setGeometry(footerView_->viewport()->x(), footerView_->viewport()->y(), width,
                               footerView_->viewport()->height());
}

void GridBase::placeFooter()
{
    const int rows = int(footerCells_.size());
    // The height is fixed to exactly the footer rows, so the footer never scrolls vertically: two
    // rows of 24 pixels give 48.
    footerView_->setFixedHeight(rows * footerView_->verticalHeader()->defaultSectionSize());
    placeOverlays();
}

} // namespace zkw::widgets
