#include "GridExport.h"

#include "Messages.h"
#include "Workbook.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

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

Sheet sheetOfGrid(const GridSnapshot& grid)
{
    Sheet sheet;
    CellStyle titleStyle;
    titleStyle.bold = true;
    titleStyle.hAlign = HAlign::Center;
    for (int c = 0; c < grid.columns.size(); ++c) {
        sheet.setText(0, c, grid.columns[c].title);
        sheet.setStyle(0, c, titleStyle);
    }
    int row = 1;
    for (const QStringList& texts : grid.rows)
        putRow(sheet, row++, grid.columns, texts);
    for (const QStringList& texts : grid.footers)
        putRow(sheet, row++, grid.columns, texts);
    for (int c = 0; c < grid.columns.size(); ++c) {
        int chars = 0;
        if (grid.columns[c].widthPixels > 0) {
            chars = grid.columns[c].widthPixels / 7;
        } else {
            chars = textWidth(grid.columns[c].title);
            for (int r = 1; r < row; ++r)
                chars = std::max(chars, textWidth(sheet.text(r, c)));
        }
        sheet.setColumnWidth(c, std::clamp(chars + 2, 4, 100) * 256);
    }
    return sheet;
}

} // namespace zkw::workbook

bool ExportGridToXls(const zkw::workbook::GridSnapshot& grid, const QString& fileName)
{
    using namespace zkw::workbook;
    QString error;
    if (!writeWorkbook(sheetOfGrid(grid), fileName, &error)) {
        ShowError(QStringLiteral("数据导出过程中出错!"));
        return false;
    }
    return true;
}

// On the first sheet, the first "总数：" or "总人数：" in column B of rows 2 to 100001 marks the footer of
// an exported list; then column A goes, then the columns now C to E, then those now E to H, and the footer
// row (with the two rows above it for "总人数："). The file is written back in any case.
bool TrimExportWorkbook(const QString& fileName)
{
    using namespace zkw::workbook;
    if (!QFileInfo(fileName).isFile())
        return false;
    auto sheet = readWorkbook(fileName);
    if (!sheet) {
        ShowInfo(QStringLiteral("数据格式不正确，不能导入！"));
        return false;
    }
    const int lastRow = std::min(sheet->usedRowCount() - 1, 100000);
    for (int r = 1; r <= lastRow; ++r) {
        const QString mark = sheet->text(r, 1).trimmed();
        if (mark != u"总数：" && mark != u"总人数：")
            continue;
        sheet->deleteColumns(0, 1);
        sheet->deleteColumns(2, 3);
        sheet->deleteColumns(4, 4);
        const int first = mark == u"总数：" ? r : std::max(0, r - 2);
        sheet->deleteRows(first, r - first + 1);
        break;
    }
    if (!writeWorkbook(*sheet, fileName)) {
        ShowError(QStringLiteral("保存失败!"));
        return false;
    }
    return true;
}

bool CheckImportLimit(int count)
{
    if (count <= zkw::workbook::kImportRowLimit)
        return true;
    ShowError(QStringLiteral("单次批量导入数据条数不能大于1000条"));
    return false;
}
