#include "GridSheet.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <optional>

namespace zkw::workbook {

namespace {

// A displayed number ("1,234.50", "-3") as value and a format that shows it the same way; nothing for
// texts, for digit strings longer than Excel keeps exactly, and for leading zeros ("0123"), which a
// number would lose.
std::optional<std::pair<double, QString>> displayedNumber(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^-?(?:[1-9]\\d{0,2}(?:,\\d{3})+|[1-9]\\d{0,14}|0)(?:\\.(\\d+))?$"));
    const QString t = text.trimmed();
    const auto m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString plain = t;
    plain.remove(u',');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const int decimals = int(m.captured(1).size());
    QString format = t.contains(u',') ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        format += u'.' + QString(decimals, u'0');
    return std::make_pair(value, format);
}

// Display width of a text in characters: ideographs take two.
int textWidth(const QString& text)
{
    int w = 0;
    for (const QChar c : text)
        w += c.unicode() >= 0x2E80 ? 2 : 1;
    return w;
}

void putRow(Sheet& sheet, int row, const QList<GridColumn>& columns, const QStringList& texts)
{
    for (int c = 0; c < columns.size(); ++c) {
        const QString text = texts.value(c);
        const auto number = columns[c].numeric ? displayedNumber(text) : std::nullopt;
        if (number) {
            sheet.setNumber(row, c, number->first);
            CellStyle style;
            style.numberFormat = number->second;
            sheet.setStyle(row, c, style);
        } else if (!text.isEmpty()) {
            sheet.setText(row, c, text);
        }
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
    const QList<GridColumn> columns = grid.exportColumns();
    Sheet sheet;
    CellStyle titleStyle;
    titleStyle.bold = true;
    titleStyle.hAlign = HAlign::Center;
    for (int c = 0; c < columns.size(); ++c) {
        sheet.setText(0, c, columns[c].title);
        sheet.setStyle(0, c, titleStyle);
    }
    int row = 1;
    for (const int r : grid.exportRows(wholeGrid))
        putRow(sheet, row++, columns, grid.exportTexts(r));
    for (const QStringList& texts : grid.exportFooters())
        putRow(sheet, row++, columns, texts);
    for (int c = 0; c < columns.size(); ++c) {
        int chars = 0;
        if (columns[c].widthPixels > 0) {
            chars = columns[c].widthPixels / 7;
        } else {
            chars = textWidth(columns[c].title);
            for (int r = 1; r < row; ++r)
                chars = std::max(chars, textWidth(sheet.text(r, c)));
        }
        sheet.setColumnWidth(c, std::clamp(chars + 2, 4, 100) * 256);
    }
    return sheet;
}

} // namespace zkw::workbook
