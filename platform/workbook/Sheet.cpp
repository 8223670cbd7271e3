/*
 * Keeps a sheet as a sparse map of rows, each a list of cells in ascending column order, beside
 * one list of styles that cells refer to by index. Lookups are binary searches, so a row must stay
 * sorted with one cell per column; setters ensure this by going through at(). SheetFiller appends
 * without that check for speed, so its finish() must run before the sheet is read. Rows and
 * columns count from 0, while the reference functions convert to and from the 1-based A1 form.
 * Deleting rows or columns also moves sizes and merges.
 */
#include "Sheet.h"

#include "NumberFormat.h"
#include "WorkbookIo.h"


#include <algorithm>
#include <cmath>

namespace zkw::workbook {

namespace {

const Cell kEmptyCell;

bool insideSheet(int row, int col)
{
    return row >= 0 && col >= 0 && row < kSheetMaxRows && col < kSheetMaxColumns;
}

} // namespace

// Reads letters as base 26 with digits 1 to 26: "AB" is 1 * 26 + 2 = 28, less one gives 27. Bad
// input gives -1. The result isn't checked against kSheetMaxColumns, so "ZZZ" gives 18277.
int columnIndex(const QString& letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return -1;
    int index = 0;
    for (const QChar c : letters) {
        const QChar u = c.toUpper();
        if (u < u'A' || u > u'Z')
            return -1;
        index = index * 26 + (u.unicode() - u'A' + 1);
    }
    return index - 1;
}

QString cellRef(int row, int col)
{
    QString letters;
    // There is no zero digit in column letters, hence the c - 1 in both places: for column 27, c
    // is 28 and gives B, then c is 1 and gives A, so "AB".
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

QString rangeRef(const CellRange& range)
{
    return cellRef(range.firstRow, range.firstCol) + u':' + cellRef(range.lastRow, range.lastCol);
}

// Returns row and column counted from 0, or nothing when the text isn't exactly one reference
// inside the sheet. "$B$3" gives {2, 1}; "B03" and "B3x" are refused.
std::optional<std::pair<int, int>> parseCellRefView(QStringView ref)
{
    // "$A$1": one to three letters, a row of one to seven digits not starting with 0, either "$" optional.
    ref = ref.trimmed();
    qsizetype i = 0;
    const auto isLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (i < ref.size() && ref[i] == u'$')
        ++i;
    const qsizetype lettersFrom = i;
    while (i < ref.size() && isLetter(ref[i]))
        ++i;
    const qsizetype letters = i - lettersFrom;
    if (letters < 1 || letters > 3)
        return std::nullopt;
    int col = 0;
    for (qsizetype k = lettersFrom; k < i; ++k)
        col = col * 26 + ((ref[k].unicode() & ~0x20) - u'A' + 1); // ASCII letters: bit 5 is the case
    if (i < ref.size() && ref[i] == u'$')
        ++i;
    // At most seven digits keeps the row sum below within an int, and at least one makes reading
    // ref[i] valid.
    const qsizetype digits = ref.size() - i;
    if (digits < 1 || digits > 7 || ref[i] == u'0')
        return std::nullopt;
    int row = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < u'0' || ref[i] > u'9')
            return std::nullopt;
        row = row * 10 + (ref[i].unicode() - u'0');
    }
    if (!insideSheet(row - 1, col - 1))
        return std::nullopt;
    return std::make_pair(row - 1, col - 1);
}

std::optional<std::pair<int, int>> parseCellRef(const QString& ref) { return parseCellRefView(ref); }

std::optional<CellRange> parseRangeRef(const QString& ref)
{
    const QStringList parts = ref.split(u':');
    const auto a = parseCellRef(parts.value(0));
    // A lone cell counts as a range of one, so "B2" gives the same as "B2:B2".
    const auto b = parts.size() == 2 ? parseCellRef(parts.at(1)) : a;
    if (!a || !b || parts.size() > 2)
        return std::nullopt;
    // The corners may come in either order: "C3:A1" is stored as A1 to C3, which loops over a
    // range and the merge code rely on.
    return CellRange{std::min(a->first, b->first), std::min(a->second, b->second), std::max(a->first, b->first),
                     std::max(a->second, b->second)};
}

const std::vector<quint32>& biffDefaultPalette()
{
    static const std::vector<quint32> palette = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
        0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
        0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
    };
    return palette;
}

// Colour indexes count from 1: index 1 is the first palette entry, black, and 3 is 0xFF0000. Zero,
// negative or too large indexes give nothing.
std::optional<quint32> excelColorIndexRgb(int colorIndex)
{
    const auto& palette = biffDefaultPalette();
    if (colorIndex < 1 || colorIndex > int(palette.size()))
        return std::nullopt;
    return palette[size_t(colorIndex - 1)];
}

Sheet::Sheet()
{
    // Index 0 is thus the default style, and the list has an entry before any style is set.
    styles_.append(CellStyle{});
}

namespace {

// Finds the first cell at or right of col, or the end. Callers must still compare the column for
// an exact hit. The row has to be sorted; as a template it serves const and mutable rows alike.
template <typename Row>
auto findColumn(Row& row, int col)
{
    return std::lower_bound(row.begin(), row.end(), col, [](const auto& p, int c) { return p.col < c; });
}

} // namespace

const Cell& Sheet::cell(int row, int col) const
{
    const auto r = rows_.find(row);
    if (r == rows_.end())
        return kEmptyCell;
    const auto it = findColumn(r->second, col);
    return it != r->second.end() && it->col == col ? it->cell : kEmptyCell;
}

// Returns the cell for writing and creates it if absent, so use cell() for mere reading. The
// reference should be used at once: adding or removing cells in the same row can move it.
Cell& Sheet::at(int row, int col)
{
    if (!insideSheet(row, col)) {
        // Positions outside the sheet get a throwaway cell, reset on each call, so setters need no
        // range check and stray writes never reach the sheet.
        scratch_ = Cell{};
        return scratch_;
    }
    Row& r = rows_[row];
    // Filling from left to right is the common case and appends without a search.
    if (r.empty() || r.back().col < col) {
        r.push_back({col, Cell{}});
        return r.back().cell;
    }
    const auto it = findColumn(r, col);
    if (it != r.end() && it->col == col)
        return it->cell;
    return r.insert(it, {col, Cell{}})->cell;
}

// Appends the cell to its row without looking for an earlier one at the same column; finish()
// settles order and duplicates. Cells outside the sheet are dropped.
void SheetFiller::put(int row, int col, Cell&& cell)
{
    if (!insideSheet(row, col))
        return;
    // The row pointer is kept between calls to save the map lookup while cells of one row follow
    // each other. Map entries don't move when other rows are added.
    if (row != lastRow_ || !row_) {
        const size_t previous = row_ ? row_->size() : 0;
        row_ = &sheet_.rows_[row];
        lastRow_ = row;
        // The rows of a list are alike: room for as many cells as the row before has, at once.
        if (row_->empty())
            row_->reserve(previous);
    }
    // A row is noted once the new column doesn't lie right of the last one. Comparing with the
    // last noted row only avoids runs of repeats; finish() removes the others.
    if (!row_->empty() && row_->back().col >= col && (unsorted_.empty() || unsorted_.back() != row))
        unsorted_.push_back(row);
    row_->push_back({col, std::move(cell)});
}

void SheetFiller::finish()
{
    std::sort(unsorted_.begin(), unsorted_.end());
    unsorted_.erase(std::unique(unsorted_.begin(), unsorted_.end()), unsorted_.end());
    for (const int r : unsorted_) {
        Sheet::Row& row = sheet_.rows_[r];
        // The sort must be stable so that equal columns keep the order they were put in. Columns
        // 2, 0, 2 become 0, 2, 2, and the loop below skips the first 2 because its neighbour has
        // the same column.
        std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.col < b.col; });
        // Of equal columns the last one stays.
        auto out = row.begin();
        for (auto it = row.begin(); it != row.end(); ++it) {
            if (std::next(it) != row.end() && std::next(it)->col == it->col)
                continue;
            if (out != it)
                *out = std::move(*it);
            ++out;
        }
        row.erase(out, row.end());
    }
    unsorted_.clear();
    // Forgetting the row makes the next put() look it up afresh, so filling can go on, with
    // another finish() after it.
    row_ = nullptr;
    lastRow_ = -1;
}

QString Sheet::text(int row, int col) const
{
    const Cell& c = cell(row, col);
    switch (c.kind) {
    case CellKind::Empty:
        return {};
    case CellKind::Text:
    case CellKind::Error:
        return c.text;
    case CellKind::Boolean:
        return c.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellKind::Number: {
        // Imports read this text: grouping, decimals, currency or percent of a format would make a salary
        // unreadable as a number, so only dates and zero-padded whole numbers show through their format.
        const QString& format = styles_.at(c.style).numberFormat;
        // 1234.5 in "#,##0.00" therefore reads 1234.5, while 42 in "0000" reads 0042. A fraction
        // such as 12.5 in "0000" is given unpadded, as the format would round it.
        const bool shown = isDateFormat(format) || (isZeroPadding(format) && c.number == std::floor(c.number));
        return formatNumber(c.number, shown ? format : QString(), c.literal);
    }
    }
    return {};
}

bool Sheet::isDate(int row, int col) const
{
    const Cell& c = cell(row, col);
    return c.kind == CellKind::Number && isDateFormat(styles_.at(c.style).numberFormat);
}

std::optional<QDateTime> Sheet::dateTime(int row, int col) const
{
    if (!isDate(row, col))
        return std::nullopt;
    const QDateTime dt = dateTimeFromSerial(cell(row, col).number);
    return dt.isValid() ? std::optional(dt) : std::nullopt;
}

// A cell with a style but no content counts as empty, and so does one holding an empty text.
bool Sheet::isEmpty(int row, int col) const
{
    const Cell& c = cell(row, col);
    return c.kind == CellKind::Empty || (c.kind == CellKind::Text && c.text.isEmpty());
}

void Sheet::setText(int row, int col, const QString& text)
{
    Cell& c = at(row, col);
    c.kind = CellKind::Text;
    c.text = text;
    c.literal.clear();
}

// The style stays, so a number format set earlier still applies.
void Sheet::setNumber(int row, int col, double value)
{
    Cell& c = at(row, col);
    c.kind = CellKind::Number;
    c.number = value;
    c.text.clear();
    // generalText prefers a whole-number literal to the value, so a leftover "5" would still show
    // after the cell was set to 7.
    c.literal.clear();
}

void Sheet::setBoolean(int row, int col, bool value)
{
    setNumber(row, col, value ? 1 : 0);
    // The kind comes last because setNumber sets it to Number.
    at(row, col).kind = CellKind::Boolean;
}

void Sheet::setDate(int row, int col, const QDate& date)
{
    setNumber(row, col, serialFromDate(date));
    // A date format already on the cell is kept; otherwise the number would read as a bare serial
    // such as 45000. The rest of the style is carried over.
    if (!isDateFormat(style(row, col).numberFormat)) {
        CellStyle s = style(row, col);
        s.numberFormat = QStringLiteral("yyyy-mm-dd");
        setStyle(row, col, s);
    }
}

void Sheet::setDateTime(int row, int col, const QDateTime& dateTime)
{
    setNumber(row, col, serialFromDateTime(dateTime));
    // Here the format must show a time: a date-only one would hide the time of day, so it is
    // replaced.
    if (!formatHasTime(style(row, col).numberFormat)) {
        CellStyle s = style(row, col);
        s.numberFormat = QStringLiteral("yyyy-mm-dd hh:mm:ss");
        setStyle(row, col, s);
    }
}

// Replaces the whole cell, style index included. That index is taken as it is and must refer to
// this sheet's own styles.
void Sheet::setCell(int row, int col, const Cell& cell)
{
    at(row, col) = cell;
}

void Sheet::clearCell(int row, int col)
{
    const auto r = rows_.find(row);
    if (r == rows_.end())
        return;
    const auto it = findColumn(r->second, col);
    if (it != r->second.end() && it->col == col)
        r->second.erase(it);
    // Rows left without cells are removed, so the map holds no empty row after a clear.
    if (r->second.empty())
        rows_.erase(r);
}

// Equal styles share one entry. New ones go to the end, so indexes already held by cells stay
// valid.
int Sheet::styleIndex(const CellStyle& style)
{
    const qsizetype i = styles_.indexOf(style);
    if (i >= 0)
        return int(i);
    styles_.append(style);
    return int(styles_.size() - 1);
}

void Sheet::setStyle(int row, int col, const CellStyle& style)
{
    at(row, col).style = styleIndex(style);
}

// Creates a cell at each position of the range that has none, so a large range costs memory. The
// range is clipped to the sheet, and the style is looked up just once.
void Sheet::setStyle(const CellRange& range, const CellStyle& style)
{
    const int index = styleIndex(style);
    for (int r = std::max(range.firstRow, 0); r <= std::min(range.lastRow, kSheetMaxRows - 1); ++r)
        for (int c = std::max(range.firstCol, 0); c <= std::min(range.lastCol, kSheetMaxColumns - 1); ++c)
            at(r, c).style = index;
}

// Goes cell by cell because each keeps its other style attributes and may need a different style
// entry.
void Sheet::setNumberFormat(const CellRange& range, const QString& format)
{
    for (int r = std::max(range.firstRow, 0); r <= std::min(range.lastRow, kSheetMaxRows - 1); ++r)
        for (int c = std::max(range.firstCol, 0); c <= std::min(range.lastCol, kSheetMaxColumns - 1); ++c) {
            CellStyle s = style(r, c);
            s.numberFormat = format;
            setStyle(r, c, s);
        }
}

// Cells that have only a style are passed over, so formatting below the data doesn't extend the
// sheet. Gives -1 when there is no content.
int Sheet::lastRow() const
{
    for (auto r = rows_.rbegin(); r != rows_.rend(); ++r)
        for (const PlacedCell& p : r->second)
            if (!isEmpty(r->first, p.col))
                return r->first;
    return -1;
}

int Sheet::lastColumn() const
{
    int last = -1;
    // Each row is read from the right and left as soon as it can't beat the widest column found so
    // far.
    for (const auto& [row, cells] : rows_)
        for (auto p = cells.rbegin(); p != cells.rend() && p->col > last; ++p)
            if (!isEmpty(row, p->col)) {
                last = p->col;
                break;
            }
    return last;
}

// Unlike lastColumn, this counts stored cells even if they are empty: a row whose only cell is a
// styled one in column 3 gives 4.
int Sheet::usedColumnCount(int row) const
{
    const auto r = rows_.find(row);
    return r == rows_.end() || r->second.empty() ? 0 : r->second.back().col + 1;
}

qsizetype Sheet::storedCellCount() const
{
    qsizetype n = 0;
    for (const auto& [row, cells] : rows_)
        n += qsizetype(cells.size());
    return n;
}

int Sheet::columnWidth(int col) const
{
    // A negative column turns into a huge size_t and so gives 0, the same as a column with no
    // width set.
    return size_t(col) < widths_.size() ? widths_[size_t(col)] : 0;
}

void Sheet::setColumnWidth(int col, int width)
{
    if (col < 0 || col >= kSheetMaxColumns)
        return;
    if (size_t(col) >= widths_.size())
        widths_.resize(size_t(col) + 1, 0);
    widths_[size_t(col)] = width;
}

void Sheet::setColumnWidths(int firstCol, int lastCol, int width)
{
    for (int c = std::max(firstCol, 0); c <= std::min(lastCol, kSheetMaxColumns - 1); ++c)
        setColumnWidth(c, width);
}

double Sheet::rowHeight(int row) const
{
    return size_t(row) < heights_.size() ? heights_[size_t(row)] : 0;
}

void Sheet::setRowHeight(int row, double points)
{
    if (row < 0 || row >= kSheetMaxRows)
        return;
    if (size_t(row) >= heights_.size())
        heights_.resize(size_t(row) + 1, 0);
    heights_[size_t(row)] = points;
}

void Sheet::addMerge(const CellRange& range)
{
    // Merges must not overlap, so a new one displaces those it touches. A single-cell range is not
    // stored, which makes it a way to undo the merge covering that cell.
    merges_.removeIf([&](const CellRange& m) {
        return !(m.lastRow < range.firstRow || m.firstRow > range.lastRow || m.lastCol < range.firstCol ||
                 m.firstCol > range.lastCol);
    });
    if (range.firstRow != range.lastRow || range.firstCol != range.lastCol)
        merges_.append(range);
}

namespace {

// Cuts [first, first+count) out of the span [lo, hi]; false when nothing of it remains.
bool cutSpan(int& lo, int& hi, int first, int count)
{
    const int last = first + count - 1;
    // Counts what survives on either side of the cut. Taking 2 from 4 out of [2, 6] keeps 2 before
    // and 1 after, giving [2, 4]. Taking 3 from 3 out of [4, 8] keeps none before and 3 after; the
    // start is 6 - 3, giving [3, 5].
    const int keptBefore = std::max(0, std::min(hi, first - 1) - lo + 1);
    const int keptAfter = std::max(0, hi - std::max(lo, last + 1) + 1);
    if (keptBefore + keptAfter == 0)
        return false;
    const int newLo = lo < first ? lo : std::max(lo, last + 1) - count;
    lo = newLo;
    hi = newLo + keptBefore + keptAfter - 1;
    return true;
}

void shrinkMerges(QList<CellRange>& merges, bool columns, int first, int count)
{
    QList<CellRange> kept;
    for (CellRange m : merges) {
        int& lo = columns ? m.firstCol : m.firstRow;
        int& hi = columns ? m.lastCol : m.lastRow;
        // lo and hi refer into the copy m, so cutSpan changes it in place. A merge cut down to one
        // cell is dropped.
        if (cutSpan(lo, hi, first, count) && (m.firstRow != m.lastRow || m.firstCol != m.lastCol))
            kept.append(m);
    }
    merges = kept;
}

} // namespace

void Sheet::deleteColumns(int firstCol, int count)
{
    if (count <= 0 || firstCol < 0)
        return;
    // The end is 64-bit so that a very large count can't overflow.
    const qint64 end = qint64(firstCol) + count;
    for (auto r = rows_.begin(); r != rows_.end();) {
        Row& row = r->second;
        const auto from = findColumn(row, firstCol);
        const auto to = std::find_if(from, row.end(), [&](const PlacedCell& p) { return p.col >= end; });
        // Later cells move left by the same amount, so the row stays sorted.
        for (auto it = row.erase(from, to); it != row.end(); ++it)
            it->col -= count;
        r = row.empty() ? rows_.erase(r) : std::next(r);
    }
    if (size_t(firstCol) < widths_.size())
        widths_.erase(widths_.begin() + firstCol, widths_.begin() + qsizetype(std::min<qint64>(qint64(widths_.size()), end)));
    shrinkMerges(merges_, true, firstCol, count);
}

void Sheet::deleteRows(int firstRow, int count)
{
    if (count <= 0 || firstRow < 0)
        return;
    const qint64 end = qint64(firstRow) + count;
    // Map keys can't be changed, so the rows move into a new map. Deleting rows 2 and 3 turns row
    // 5 into 3; the order stays ascending, which makes the end the right hint for each insertion.
    std::map<int, Row> kept;
    for (auto& [r, row] : rows_) {
        if (r < firstRow)
            kept.emplace_hint(kept.end(), r, std::move(row));
        else if (r >= end)
            kept.emplace_hint(kept.end(), int(r - count), std::move(row));
    }
    rows_ = std::move(kept);
    if (size_t(firstRow) < heights_.size())
        heights_.erase(heights_.begin() + firstRow,
                       heights_.begin() + qsizetype(std::min<qint64>(qint64(heights_.size()), end)));
    shrinkMerges(merges_, false, firstRow, count);
}

} // namespace zkw::workbook
