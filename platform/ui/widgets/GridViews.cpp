/*
 * Implements the title header, the main table view and the overlay table that shows the frozen
 * columns. The header draws the sort marks it reads from the grid and hands title clicks back to
 * it. The main view has the grid place its scroll bars and overlays again when the geometry
 * changes, and keeps a scrolled-to cell clear of the frozen columns. An overlay and its base view
 * pass their vertical scroll position to each other, with a flag that stops the echo. Header and
 * main view test their grid pointer before use, since detach() clears it.
 */
#include "GridViews.h"

#include "GridBase.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace zkw::widgets {

SortHeader::SortHeader(GridBase* grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), grid_(grid)
{
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignCenter);
    connect(this, &QHeaderView::sectionClicked, this,
            [this](int logical) {
                if (grid_)
                    grid_->clickTitle(logical, QApplication::keyboardModifiers());
            });
}

void SortHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The base class may leave pen, font or clip changed, so the painter is restored before the
    // mark is drawn on top.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!grid_)
        return;
    const QList<SortMark>& marks = grid_->sortMarks();
    qsizetype at = -1;
    for (qsizetype i = 0; i < marks.size(); ++i)
        if (marks[i].column == logicalIndex)
            at = i;
    // The triangle is 8 pixels wide and centred 8 pixels from the right edge, so a narrower
    // section goes without it.
    if (at < 0 || rect.width() < 12)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const int size = 4;
    const QPointF c(rect.right() - 8, rect.center().y());
    QPainterPath arrow;
    if (marks[at].ascending) {
        // Screen y grows downwards: the base lies 2 pixels below the centre and the tip 3 above,
        // so ascending points up.
        arrow.moveTo(c.x() - size, c.y() + size / 2.0);
        arrow.lineTo(c.x() + size, c.y() + size / 2.0);
        arrow.lineTo(c.x(), c.y() - size / 2.0 - 1);
    } else {
        arrow.moveTo(c.x() - size, c.y() - size / 2.0);
        arrow.lineTo(c.x() + size, c.y() - size / 2.0);
        arrow.lineTo(c.x(), c.y() + size / 2.0 + 1);
    }
    arrow.closeSubpath();
    painter->fillPath(arrow, palette().color(QPalette::ButtonText));
    if (marks.size() > 1) {
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.75);
        painter->setFont(small);
        painter->setPen(palette().color(QPalette::ButtonText));
        // The number's box ends at c.x() - 8, which leaves 4 pixels before the triangle's left
        // corner.
        painter->drawText(QRectF(c.x() - 18, rect.top(), 10, rect.height()), Qt::AlignVCenter | Qt::AlignRight,
                          QString::number(at + 1));
    }
    painter->restore();
}

GridTableView::GridTableView(GridBase* grid, QWidget* parent) : QTableView(parent), grid_(grid) {}

void GridTableView::updateGeometries()
{
    QTableView::updateGeometries();
    if (grid_) {
        grid_->syncScrollBars();
        grid_->placeOverlays();
    }
}

void GridTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (grid_)
        grid_->placeOverlays();
}

// A cell under the frozen columns is scrolled out from under them; a frozen cell scrolls only up or down.
void GridTableView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const int frozenWidth =
        grid_ && grid_->frozenView_ && grid_->frozenView_->isVisible() ? grid_->frozenView_->width() : 0;
    const int before = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || frozenWidth == 0)
        return;
    // A column shown in the overlay is in sight already, so the sideways move made by the base
    // class is undone.
    if (!grid_->frozenView_->isColumnHidden(index.column())) {
        horizontalScrollBar()->setValue(before);
        return;
    }
    // Works in pixels: with 120 frozen pixels and the cell at x = 90, the bar goes back by 30 and
    // the cell lands at 120.
    const int x = columnViewportPosition(index.column());
    if (x < frozenWidth)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (frozenWidth - x));
}

FrozenOverlay::FrozenOverlay(QTableView* base, QHeaderView* header) : QTableView(base), base_(base)
{
    if (header)
        setHorizontalHeader(header);
    else
        horizontalHeader()->hide();
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed rows of the base view's default height keep both views' rows level. This and the
    // selection and edit settings below are copied once; a later change on the base view has to be
    // repeated here.
    verticalHeader()->setDefaultSectionSize(base->verticalHeader()->defaultSectionSize());
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(base->selectionBehavior());
    setSelectionMode(base->selectionMode());
    setEditTriggers(base->editTriggers());
    setWordWrap(false);
    hide();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Scrolling over the overlay moves the base view, unless the change came from follow() or
        // the overlay has been emptied.
        if (!following_ && model())
            base_->verticalScrollBar()->setValue(value);
    });
    connect(base->verticalScrollBar(), &QScrollBar::valueChanged, this, &FrozenOverlay::follow);
}

void FrozenOverlay::follow()
{
    const QScopedValueRollback<bool> guard(following_, true);
    // The overlay's own range may still be shorter: with the base at 50 and a range of 0 to 20 the
    // value becomes 20, and without the flag that 20 would drag the base view back.
    verticalScrollBar()->setValue(base_->verticalScrollBar()->value());
}

// A range that grows after binding (the rows laid out later) takes the base view's place again.
void FrozenOverlay::updateGeometries()
{
    QTableView::updateGeometries();
    if (model())
        follow();
}

// A line on the right marks where the frozen columns end.
void FrozenOverlay::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    QPainter p(viewport());
    p.setPen(QPen(palette().color(QPalette::Shadow), 2));
    p.drawLine(viewport()->width() - 1, 0, viewport()->width() - 1, viewport()->height());
}

void FrozenOverlay::bind()
{
    // setModel gives the view a fresh selection model, so the shared one has to be set after it.
    setModel(base_->model());
    setSelectionModel(base_->selectionModel());
    setItemDelegate(base_->itemDelegate());
    follow();
}

// Emptied, the overlay's range falls to 0 (now or at its next layout) without moving the base view.
void FrozenOverlay::unbind()
{
    // The flag covers a range change inside setModel; one that comes with a later layout is
    // stopped by the model test in the constructor's handler.
    const QScopedValueRollback<bool> guard(following_, true);
    setModel(nullptr);
}

} // namespace zkw::widgets
