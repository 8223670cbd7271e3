#pragma once

// The views inside a grid: titles with sort markers, the main view, and the frozen-columns overlay that
// sits on the left of a view and shares its model and selection (the usual Qt frozen-column pattern).

#include <QHeaderView>
#include <QTableView>

namespace zkw::widgets {

class GridBase;

// Titles that show the grid's sort marks (a triangle, and the mark's place when there are several) and
// report clicks to the grid.
class SortHeader : public QHeaderView {
    Q_OBJECT
public:
    SortHeader(GridBase* grid, QWidget* parent);
    // From now on the header no longer reaches the grid (which is being destroyed).
    void detach() { grid_ = nullptr; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    GridBase* grid_;
};

class GridTableView : public QTableView {
    Q_OBJECT
public:
    GridTableView(GridBase* grid, QWidget* parent);
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void detach() { grid_ = nullptr; }

protected:
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    GridBase* grid_;
};

class FrozenOverlay : public QTableView {
    Q_OBJECT
public:
    // header: the overlay's titles (nullptr: none, as over the footer).
    FrozenOverlay(QTableView* base, QHeaderView* header);
    // Takes the base view's model, selection and delegate (after the base got its model); unbind lets them
    // go, so that an unused overlay costs nothing when the model is reset.
    void bind();
    void unbind();
    bool isBound() const { return model() != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;

private:
    // The overlay's rows follow the base view's; its own range changes are not pushed back.
    void follow();
    QTableView* base_;
    bool following_ = false;
};

} // namespace zkw::widgets
