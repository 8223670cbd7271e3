#pragma once

// The readers and writers behind Workbook.h, one per format.

#include "Sheet.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The writer library's handles (xlsxwriter.h).
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace zkw::workbook {
// parseCellRef over a view, for the many references of a file being read.
std::optional<std::pair<int, int>> parseCellRefView(QStringView ref);
} // namespace zkw::workbook

namespace zkw::workbook::io {

// What one read may hold (the file, the parts or streams taken out of it, strings and cells), as an
// estimate: a file that needs more is refused, so a small hostile file cannot take the machine's memory.
class ReadBudget {
public:
    static constexpr qint64 kBytes = 200ll * 1024 * 1024;
    // A stored cell with its share of its row.
    static constexpr qint64 kCellBytes = 96;

    bool take(qint64 bytes)
    {
        left_ -= bytes;
        return left_ >= 0;
    }
    void give(qint64 bytes) { left_ += bytes; }
    static QString refusal() { return QStringLiteral("工作簿过大：读取需要超过200 MB内存"); }

private:
    qint64 left_ = kBytes;
};

// The streams of a compound file (the container of Excel 97 workbooks). Every sector chain is checked:
// a loop, a sector beyond the file, a chain longer or shorter than its stream: refused.
class CompoundReader {
public:
    // error() tells why the file cannot be read as a compound file.
    explicit CompoundReader(const QByteArray& file);
    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    // Whether the root storage holds a stream of this name (names compare without regard to case).
    bool hasStream(const QString& name) const;
    // The stream's bytes; nothing with *error set when it is missing or damaged, or would not fit the budget.
    std::optional<QByteArray> stream(const QString& name, ReadBudget& budget, QString* error) const;

private:
    struct Entry {
        QString name;
        quint8 type = 0;
        quint32 left = 0, right = 0, child = 0, start = 0;
        quint64 size = 0;
    };
    bool fail(const QString& why);
    qsizetype sectorOffset(quint32 sector) const { return qsizetype(sector + 1) * sectorSize_; }
    std::optional<std::vector<quint32>> chain(const std::vector<quint32>& table, quint32 start, qint64 maxLinks,
                                              qint64 available, QString* error) const;
    const Entry* find(const QString& name) const;

    const QByteArray& file_;
    QString error_;
    int sectorSize_ = 512;
    qint64 sectorCount_ = 0;
    quint32 miniCutoff_ = 4096;
    std::vector<quint32> fat_;
    std::vector<Entry> entries_;
    std::vector<int> rootChildren_;
};

// The whole file, or nothing with *error set when it cannot be read or is larger than a read may hold.
std::optional<QByteArray> readFileWithin(const QString& fileName, QString* error);

// The first sheet of an Excel 97 workbook / an Excel 2007 package held in memory.
std::optional<Sheet> readXlsData(const QByteArray& file, QString* error);
std::optional<Sheet> readXlsxData(const QByteArray& file, QString* error);
// The same, read from a file (its size counts against the budget).
std::optional<Sheet> readXls(const QString& fileName, QString* error);
std::optional<Sheet> readXlsx(const QString& fileName, QString* error);
// The sheet's name as both formats allow it: at most 31 characters, none of []:*?/\, not empty.
QString storedSheetName(const Sheet& sheet);
// With `textsInCells` a sheet without merged ranges is written row by row with its texts in their cells
// (rewriteWorkbook).
bool writeXlsx(const Sheet& sheet, const QString& fileName, bool macroEnabled, QString* error,
               bool textsInCells = false);

// An Excel 2007 sheet written row by row in the library's constant-memory mode: each row goes to the file
// once the next one starts, so a list of any length costs the memory of one row. Rows come in ascending
// order; texts are stored inline instead of in a shared table. Cells and widths read back as writeXlsx
// writes them.
class XlsxRowWriter {
public:
    XlsxRowWriter(const QString& fileName, const QString& sheetName);
    ~XlsxRowWriter();
    XlsxRowWriter(const XlsxRowWriter&) = delete;
    XlsxRowWriter& operator=(const XlsxRowWriter&) = delete;

    bool isOpen() const { return book_ && sheet_; }
    // A text as UTF-8 (cut to the 32767 characters a cell holds); empty: a blank cell when it has a style.
    void text(int row, int col, const QString& text, const CellStyle& style);
    void number(int row, int col, double value, const CellStyle& style);
    // Width in 1/256 of a character as the model keeps it; may come after the rows.
    void setColumnWidth(int col, int width256);
    // Completes the package (marked macro-enabled when asked); false with `error` set on failure.
    bool close(bool macroEnabled, QString* error);

private:
    lxw_format* format(const CellStyle& style);

    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    QString fileName_;
    std::vector<std::pair<CellStyle, lxw_format*>> formats_;
};

// Writes a package through `write` to a temporary file beside fileName, which it replaces only once the
// package is complete.
bool writePackageReplacing(const QString& fileName,
                           const std::function<bool(const QString& tempName, bool macroEnabled, QString* error)>& write,
                           QString* error);
// The Excel 97 workbook stream (BIFF8 records), and the compound file that carries it.
QByteArray biffWorkbookStream(const Sheet& sheet, QString* error);
QByteArray compoundFile(const QByteArray& workbookStream);

} // namespace zkw::workbook::io
