#pragma once

// One worksheet in memory: the only sheet model the readers fill and the writers write. Rows and columns
// count from 0 here; "A1" references are converted by cellRef()/parseCellRef().

#include <QDateTime>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace zkw::workbook {

// The positions a sheet holds: those of the Excel 2007 format. Writes outside them are ignored.
constexpr int kSheetMaxRows = 1048576;
constexpr int kSheetMaxColumns = 16384;

// The codes of the Excel 97 alignment fields, so the .xls writer stores them as they are.
enum class HAlign : quint8 { General, Left, Center, Right, Fill, Justify, CenterAcross, Distributed };
enum class VAlign : quint8 { Top, Center, Bottom, Justify, Distributed };

struct CellStyle {
    QString numberFormat; // Excel format code; empty = General
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    bool bold = false;
    int fontSize = 0;            // points; 0 = the writer's default
    std::optional<quint32> fill; // 0xRRGGBB, solid
    bool border = false;         // thin lines on all four sides

    bool operator==(const CellStyle&) const = default;
};

enum class CellKind : quint8 { Empty, Text, Number, Boolean, Error };

struct Cell {
    CellKind kind = CellKind::Empty;
    QString text;    // Text: the text; Error: the error text ("#N/A")
    double number = 0;
    QString literal; // Number read from a file: its digits as stored there (keeps long whole numbers exact)
    int style = 0;   // index into Sheet::styles()
};

struct CellRange {
    int firstRow = 0;
    int firstCol = 0;
    int lastRow = 0;
    int lastCol = 0;

    bool contains(int row, int col) const
    {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
    bool operator==(const CellRange&) const = default;
};

// "A1" from (row, col); "A1:B2" from a range.
QString cellRef(int row, int col);
QString rangeRef(const CellRange& range);
// (row, col) of "B12"; nothing when the text is not a cell reference inside the sheet's limits.
std::optional<std::pair<int, int>> parseCellRef(const QString& ref);
std::optional<CellRange> parseRangeRef(const QString& ref);
// Column letters to index: "A" = 0, "AA" = 26; -1 when not letters.
int columnIndex(const QString& letters);

// The colour of an Excel colour index (1 to 56, the default palette); nothing outside that range.
std::optional<quint32> excelColorIndexRgb(int colorIndex);
// The default palette of the Excel 97 format, indices 8 to 63 (index 8 = colour index 1).
const std::vector<quint32>& biffDefaultPalette();

class SheetFiller;

// Only filled cells are stored (row by row, each row's cells by column), so memory follows the cells
// present, never the span between them.
class Sheet {
public:
    Sheet();

    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // The cell, or an empty cell when nothing is stored there.
    const Cell& cell(int row, int col) const;
    // The text a reader of the sheet gets: a text as it is; a date as "yyyy-MM-dd" (with " hh:mm:ss" when
    // its format shows a time); a whole number with a zero-padding format ("000000") with its leading
    // zeros; any other number in General form (all digits of a whole number, never an exponent), whatever
    // its format; "TRUE"/"FALSE".
    QString text(int row, int col) const;
    // The date and time of a number cell with a date format.
    std::optional<QDateTime> dateTime(int row, int col) const;
    bool isDate(int row, int col) const;
    bool isEmpty(int row, int col) const;

    void setText(int row, int col, const QString& text);
    void setNumber(int row, int col, double value);
    void setBoolean(int row, int col, bool value);
    // A date cell: the serial number with a date format ("yyyy-mm-dd" unless the cell already has one).
    void setDate(int row, int col, const QDate& date);
    void setDateTime(int row, int col, const QDateTime& dateTime);
    void setCell(int row, int col, const Cell& cell);
    void clearCell(int row, int col);

    const QList<CellStyle>& styles() const { return styles_; }
    const CellStyle& style(int row, int col) const { return styles_.at(cell(row, col).style); }
    int styleIndex(const CellStyle& style);
    void setStyle(int row, int col, const CellStyle& style);
    void setStyle(const CellRange& range, const CellStyle& style);
    void setNumberFormat(const CellRange& range, const QString& format);

    // The last row / column holding a non-empty cell; -1 when the sheet is empty. Cells that only carry a
    // style do not count, so formatted blank rows at the end of a list are not data rows.
    int lastRow() const;
    int lastColumn() const;
    // The rows and columns the writers must visit (cells with a value or a style).
    int usedRowCount() const { return rows_.empty() ? 0 : rows_.rbegin()->first + 1; }
    int usedColumnCount(int row) const;
    // How many cells are stored.
    qsizetype storedCellCount() const;

    // Column widths in 1/256 of a character; 0 = default. Row heights in points; 0 = default.
    int columnWidth(int col) const;
    void setColumnWidth(int col, int width);
    void setColumnWidths(int firstCol, int lastCol, int width);
    int columnWidthCount() const { return int(widths_.size()); }
    double rowHeight(int row) const;
    void setRowHeight(int row, double points);
    int rowHeightCount() const { return int(heights_.size()); }

    const QList<CellRange>& merges() const { return merges_; }
    void addMerge(const CellRange& range);

    // Removes columns/rows; the ones after them move up. Merges inside the removed band are dropped, others
    // shrink or move.
    void deleteColumns(int firstCol, int count);
    void deleteRows(int firstRow, int count);

private:
    friend class SheetFiller;
    struct PlacedCell {
        int col;
        Cell cell;
    };
    using Row = std::vector<PlacedCell>;

    // The cell at a place inside the limits, made when missing; outside them a scratch cell.
    Cell& at(int row, int col);

    QString name_ = QStringLiteral("Sheet1");
    std::map<int, Row> rows_;
    Cell scratch_;
    QList<CellStyle> styles_;
    std::vector<int> widths_;
    std::vector<double> heights_;
    QList<CellRange> merges_;
};

// Fills a sheet from a file: cells arrive in file order, which is nearly always row by row and column by
// column; a row that comes out of order is sorted once at the end. Of two cells at one place the later
// wins. The reader keeps positions inside the sheet's limits.
class SheetFiller {
public:
    explicit SheetFiller(Sheet& sheet) : sheet_(sheet) {}
    void put(int row, int col, Cell&& cell);
    // Sorts what came out of order; the sheet is complete after it.
    void finish();

private:
    Sheet& sheet_;
    int lastRow_ = -1;
    Sheet::Row* row_ = nullptr;
    std::vector<int> unsorted_;
};

} // namespace zkw::workbook
