#include "GridSheet.h"

#include "NumberFormat.h"
#include "Workbook.h"
#include "WorkbookIo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace zkw::workbook {

namespace {

// A displayed number ("1,234.50", "-3") as value and a format that shows it the same way; nothing for
// texts, for digit strings longer than Excel keeps exactly, and for leading zeros ("0123"), which a
// number would lose. The shape is -?(d{1,3}(,ddd)+ | d{1,15} | 0)(.d+)? without a leading zero, read by
// hand: a pattern match per cell weighed more than the rest of a long export.
std::optional<std::pair<double, CellStyle>> displayedNumber(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    const qsizetype n = t.size();
    auto digit = [&](qsizetype i) { return i < n && t[i] >= u'0' && t[i] <= u'9'; };
    qsizetype i = 0;
    if (i < n && t[i] == u'-')
        ++i;
    bool grouped = false;
    if (i < n && t[i] == u'0') {
        ++i;
    } else if (digit(i)) {
        const qsizetype first = i;
        while (digit(i))
            ++i;
        const qsizetype lead = i - first;
        if (i < n && t[i] == u',') {
            if (lead > 3)
                return std::nullopt;
            while (i < n && t[i] == u',') {
                if (!(digit(i + 1) && digit(i + 2) && digit(i + 3)))
                    return std::nullopt;
                i += 4;
            }
            if (digit(i))
                return std::nullopt;
            grouped = true;
        } else if (lead > 15) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    qsizetype decimals = 0;
    if (i < n && t[i] == u'.') {
        ++i;
        while (digit(i + decimals))
            ++decimals;
        if (decimals == 0)
            return std::nullopt;
        i += decimals;
    }
    if (i != n)
        return std::nullopt;
    // Plain ASCII digits now: the value without the group commas.
    double value = 0;
    char buffer[64];
    qsizetype used = 0;
    if (n <= qsizetype(sizeof buffer)) {
        for (const QChar c : t)
            if (c != u',')
                buffer[used++] = char(c.unicode());
        if (std::from_chars(buffer, buffer + used, value).ec != std::errc())
            return std::nullopt;
    } else {
        bool ok = false;
        value = t.toString().remove(u',').toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Few formats recur: keep them rather than build one per cell.
    static const auto formatOf = [](bool withGroups, qsizetype places) {
        QString format = withGroups ? QStringLiteral("#,##0") : QStringLiteral("0");
        if (places > 0)
            format += u'.' + QString(places, u'0');
        CellStyle style;
        style.numberFormat = format;
        return style;
    };
    constexpr qsizetype kKept = 8;
    if (decimals < kKept) {
        static const auto kept = [] {
            std::array<std::array<CellStyle, kKept>, 2> all;
            for (int g = 0; g < 2; ++g)
                for (qsizetype d = 0; d < kKept; ++d)
                    all[g][d] = formatOf(g == 1, d);
            return all;
        }();
        return std::make_pair(value, kept[grouped][decimals]);
    }
    return std::make_pair(value, formatOf(grouped, decimals));
}

// Display width of a text in characters: ideographs take two.
int textWidth(QStringView text)
{
    int w = 0;
    for (const QChar c : text)
        w += c.unicode() >= 0x2E80 ? 2 : 1;
    return w;
}

// Where the cells of a grid go: a sheet in memory, or a file row by row.
class CellSink {
public:
    virtual ~CellSink() = default;
    virtual void text(int row, int col, const QString& text, const CellStyle& style) = 0;
    virtual void number(int row, int col, double value, const CellStyle& style) = 0;
    virtual void columnWidth(int col, int width256) = 0;
};

class SheetSink : public CellSink {
public:
    explicit SheetSink(Sheet& sheet) : sheet_(sheet) {}
    void text(int row, int col, const QString& text, const CellStyle& style) override
    {
        sheet_.setText(row, col, text);
        if (!(style == CellStyle{}))
            sheet_.setStyle(row, col, style);
    }
    void number(int row, int col, double value, const CellStyle& style) override
    {
        sheet_.setNumber(row, col, value);
        sheet_.setStyle(row, col, style);
    }
    void columnWidth(int col, int width256) override { sheet_.setColumnWidth(col, width256); }

private:
    Sheet& sheet_;
};

class XlsxSink : public CellSink {
public:
    explicit XlsxSink(io::XlsxRowWriter& writer) : writer_(writer) {}
    void text(int row, int col, const QString& text, const CellStyle& style) override { writer_.text(row, col, text, style); }
    void number(int row, int col, double value, const CellStyle& style) override
    {
        writer_.number(row, col, value, style);
    }
    void columnWidth(int col, int width256) override { writer_.setColumnWidth(col, width256); }

private:
    io::XlsxRowWriter& writer_;
};

// Row 1 the titles, then the rows, then the footer rows, then the column widths: a column without a width
// of its own is as wide as the widest text a reader of the sheet gets from it.
void putGrid(const GridSource& grid, bool wholeGrid, CellSink& sink)
{
    const QList<GridColumn> columns = grid.exportColumns();
    CellStyle titleStyle;
    titleStyle.bold = true;
    titleStyle.hAlign = HAlign::Center;
    std::vector<int> chars(size_t(columns.size()), 0);
    for (int c = 0; c < columns.size(); ++c) {
        sink.text(0, c, columns[c].title, titleStyle);
        chars[size_t(c)] = textWidth(columns[c].title);
    }
    int row = 1;
    const QString none;
    auto putRow = [&](const QStringList& texts) {
        // Cells past the sheet's limits are not kept, so they do not widen a column either.
        const bool kept = row < kSheetMaxRows;
        for (int c = 0; c < columns.size(); ++c) {
            const QString& text = c < texts.size() ? texts[c] : none;
            const bool fitted = kept && c < kSheetMaxColumns && columns[c].widthPixels <= 0;
            const auto number = columns[c].numeric ? displayedNumber(text) : std::nullopt;
            if (number) {
                sink.number(row, c, number->first, number->second);
                if (fitted) {
                    const QString& format = number->second.numberFormat;
                    const double v = number->first;
                    const bool shown = isDateFormat(format) || (isZeroPadding(format) && v == std::floor(v));
                    chars[size_t(c)] = std::max(chars[size_t(c)], textWidth(formatNumber(v, shown ? format : QString())));
                }
            } else if (!text.isEmpty()) {
                sink.text(row, c, text, CellStyle{});
                if (fitted)
                    chars[size_t(c)] = std::max(chars[size_t(c)], textWidth(text));
            }
        }
        ++row;
    };
    for (const int r : grid.exportRows(wholeGrid))
        putRow(grid.exportTexts(r));
    for (const QStringList& texts : grid.exportFooters())
        putRow(texts);
    for (int c = 0; c < columns.size(); ++c) {
        const int w = columns[c].widthPixels > 0 ? columns[c].widthPixels / 7 : chars[size_t(c)];
        sink.columnWidth(c, std::clamp(w + 2, 4, 100) * 256);
    }
}

} // namespace

QList<int> GridSnapshot::exportRows(bool) const
{
    QList<int> all(rows.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

Sheet sheetOfGrid(const GridSource& grid, bool wholeGrid)
{
    Sheet sheet;
    SheetSink sink(sheet);
    putGrid(grid, wholeGrid, sink);
    return sheet;
}

bool writeGridWorkbook(const GridSource& grid, const QString& fileName, bool wholeGrid, QString* error)
{
    if (writeFormatOf(fileName) == Format::Excel97)
        return writeWorkbook(sheetOfGrid(grid, wholeGrid), fileName, error);
    return io::writePackageReplacing(
        fileName,
        [&](const QString& tempName, bool macroEnabled, QString* err) {
            io::XlsxRowWriter writer(tempName, QStringLiteral("Sheet1"));
            if (writer.isOpen()) {
                XlsxSink sink(writer);
                putGrid(grid, wholeGrid, sink);
            }
            return writer.close(macroEnabled, err);
        },
        error);
}

} // namespace zkw::workbook
