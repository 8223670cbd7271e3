#pragma once

// What the data grid and the list grid share: a column list given as data, footer rows under the grid
// that scroll sideways with it, frozen columns on the left, sort markers in the titles, a hint, the
// display held during batch work, and the export of what is shown.

#include "GridSheet.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollBar;
class QTableView;

namespace zkw::widgets {

class FooterModel;
class FrozenOverlay;
class GridTableView;

enum class CellDisplay {
    Plain, // as stored; numbers without a trailing ".0"
    Codes, // the text given for the code (an unknown code shows itself)
    Money, // two decimals
};

enum class FooterKind { None, Text, Count, Sum };

struct FooterCell {
    FooterKind kind = FooterKind::None;
    QString text{}; // FooterKind::Text

    bool operator==(const FooterCell&) const = default;
};

struct ColumnDef {
    QString field{}; // the dataset field (a table prefix such as "a." is allowed) or the list column's title
    QString title{};
    int width = 80;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool readOnly = true;
    CellDisplay display = CellDisplay::Plain;
    QHash<QString, QString> codes{}; // CellDisplay::Codes
    bool thousands = false; // money with thousands separators
    FooterCell footer{}; // its cell in the first footer row
};

struct FooterRow {
    QColor color{}; // invalid: the grid's footer colour
    QHash<QString, FooterCell> cells{}; // by field

    bool operator==(const FooterRow&) const = default;
};

// Colours of one cell; an invalid colour leaves the grid's own.
struct CellColors {
    QColor background{};
    QColor text{};
};
using CellColorRule = std::function<CellColors(int row, int column)>;

struct SortMark {
    int column = -1; // in the column list
    bool ascending = true;
    bool operator==(const SortMark&) const = default;
};

// Fen as text with two decimals: "-1234.50", or "-1,234.50" with separators.
QString fenText(qint64 fen, bool thousands = false);
// A shown amount ("-1,234.5", "0.01") in fen, half away from zero; false for anything else.
bool textToFen(const QString& text, qint64& fen);

class GridBase : public QWidget, public zkw::workbook::GridSource {
    Q_OBJECT
public:
    ~GridBase() override;

    // The main view: selection mode, column masks and the current cell go through it.
    QTableView* view() const;

    void setColumns(const QList<ColumnDef>& columns);
    const QList<ColumnDef>& columns() const { return columns_; }
    // The column showing field (blanks, case and a table prefix ignored); -1 when the grid has none.
    int columnOf(const QString& field) const;
    void setColumnVisible(int column, bool visible);
    bool isColumnVisible(int column) const;
    // The columns in view order (hidden ones included).
    QList<int> columnOrder() const;
    void moveColumn(int column, int toPosition);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    // Each column as wide as its widest title or text, plus 8 pixels.
    void fitColumns();

    // Footer rows: row 0 is made of the columns' footers; setFooterRows replaces all rows (fields the grid
    // does not hold are ignored).
    void setFooterRows(const QList<FooterRow>& rows);
    const QList<FooterRow>& footerRows() const { return footers_; }
    void setFooterColor(const QColor& color);
    QString footerText(int footerRow, int column) const;
    // The sum the footers show for a column, in fen; nothing when no footer row sums it, or while the
    // display is held (the sums are brought up to date on its release).
    std::optional<qint64> footerSum(int column) const;
    QColor footerColor(int footerRow) const;

    // The first count visible columns stay put while the others scroll; 0 frees them.
    void setFrozenColumns(int count);
    int frozenColumns() const { return frozen_; }

    // A title click marks its column: ascending, descending, none in turn, the other marks dropped; with
    // Ctrl or Shift held the others stay. Every change emits sortMarksChanged.
    void setSortable(bool sortable) { sortable_ = sortable; }
    bool isSortable() const { return sortable_; }
    const QList<SortMark>& sortMarks() const { return marks_; }
    void setSortMarks(const QList<SortMark>& marks);
    void clickTitle(int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Colours by rule, such as a red row for a wrong salary or green text for a success.
    void setCellColors(CellColorRule rule);
    CellColors cellColors(int row, int column) const;

    // The grid's hint; lines may be separated by CR LF.
    void setHint(const QString& text);
    QString hint() const { return hint_; }

    // Whole rows are selected; MultiSelection is "a click selects, a second click unselects".
    virtual void setSelectionMode(QAbstractItemView::SelectionMode mode);
    // The selected rows keep their highlight while the grid has no focus.
    void setKeepSelectionVisible(bool keep);

    // Batch work: no repaint and no following of the rows until the last endUpdate.
    void beginUpdate();
    void endUpdate();
    bool updatesHeld() const { return held_ > 0; }

    // The displayed text of a cell (row and column of the model).
    virtual QString cellText(int row, int column) const;
    // The rows counted in footers and shown as data (a list grid's empty typing row is not one).
    virtual int dataRowCount() const;

    QList<zkw::workbook::GridColumn> exportColumns() const override;
    QList<int> exportRows(bool wholeGrid) const override;
    QStringList exportTexts(int row) const override;
    QList<QStringList> exportFooters() const override;

signals:
    void sortMarksChanged();
    void columnMoved();

protected:
    explicit GridBase(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return model_.data(); }
    // Called by a subclass's destructor while its model still works.
    void releaseViews();

    // Footer sums: start, finish (repaints); recomputeFooters adds every row up between the two.
    void resetFooterSums();
    void finishFooterSums();
    void recomputeFooters();
    // Adds each row's amount of each of `columns` to sums[column]: by cell (cellFen) unless a subclass reads
    // its rows faster.
    virtual void addFooterSums(const QList<int>& columns, QVector<qint64>& sums) const;
    // The amount of a cell for a sum; false for an empty or non-numeric cell.
    virtual bool cellFen(int row, int column, qint64& fen) const;
    // Whether an exported column holds numbers.
    virtual bool columnIsNumeric(int column, const QList<int>& rows) const;
    virtual void sortMarksApplied() {}
    virtual void updatesReleased() {}
    virtual void columnsApplied() {}

private:
    void syncColumns();
    void bindOverlays(bool modelChanged);
    void syncScrollBars();
    void placeOverlays();
    void placeFooter();
    // True when the sums were kept (the same columns summed as before).
    bool buildFooterCells();
    void saveHeader();
    void restoreHeader();

    QList<ColumnDef> columns_;
    QList<FooterRow> footers_;
    QVector<QVector<FooterCell>> footerCells_; // [footer row][column]
    QList<int> summed_; // the columns with a sum in some footer row
    QStringList summedFields_; // their fields
    QVector<qint64> sums_;
    QColor footerColor_;
    QList<SortMark> marks_;
    QString hint_;
    CellColorRule colors_;
    int frozen_ = 0;
    int held_ = 0;
    bool sortable_ = false;
    bool syncing_ = false;

    QPointer<QAbstractItemModel> model_;
    // Built in the constructor; the views call back before all of them exist.
    GridTableView* view_ = nullptr;
    QTableView* footerView_ = nullptr;
    FooterModel* footerModel_ = nullptr;
    FrozenOverlay* frozenView_ = nullptr;
    FrozenOverlay* frozenFooter_ = nullptr;
    QScrollBar* hBar_ = nullptr;
    QScrollBar* vBar_ = nullptr;
    QWidget* footerLine_ = nullptr;
    // Column order, widths and hidden columns kept over a model reset.
    QList<int> savedOrder_;
    QList<int> savedWidths_;
    QList<bool> savedHidden_;

    friend class FooterModel;
    friend class GridTableView;
};

} // namespace zkw::widgets
