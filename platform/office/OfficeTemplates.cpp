/*
 * Builds a workbook sheet from a JSON template and hands finished files to the desktop. The loader
 * checks the file's size, parses it and applies name, styles, columns, rows, cells and merges in
 * that order; styles must come before cells because cells refer to them by name. Helpers describe
 * a problem in a reason string and return nothing or false, and the loader puts the template's
 * file name in front of that reason. The first bad entry ends the load, so the caller gets a
 * complete sheet or none.
 */
#include "OfficeTemplates.h"

#include "Interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace zkw::office {

using workbook::CellRange;
using workbook::CellStyle;
using workbook::HAlign;
using workbook::VAlign;

namespace {

// Matching is exact, including case. A missing key reads as an empty string and gives General,
// while an unlisted word gives nothing, so a misspelt alignment fails the load instead of passing
// unnoticed.
std::optional<HAlign> hAlignOf(const QString& name)
{
    static const QList<std::pair<QString, HAlign>> names = {
        {"", HAlign::General}, {"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right},
        {"justify", HAlign::Justify}, {"centerAcross", HAlign::CenterAcross}, {"distributed", HAlign::Distributed}};
    for (const auto& [n, a] : names)
        if (n == name)
            return a;
    return std::nullopt;
}

// An absent value and "bottom" both give Bottom; an unlisted word gives nothing, as for the
// horizontal names.
std::optional<VAlign> vAlignOf(const QString& name)
{
    static const QList<std::pair<QString, VAlign>> names = {
        {"", VAlign::Bottom}, {"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom},
        {"justify", VAlign::Justify}, {"distributed", VAlign::Distributed}};
    for (const auto& [n, a] : names)
        if (n == name)
            return a;
    return std::nullopt;
}

// Absent keys read as false, 0 or empty text, so a style lists just what it changes. `why` must
// not be null; it is written on failure only.
std::optional<CellStyle> styleOf(const QJsonObject& o, QString* why)
{
    CellStyle s;
    const auto h = hAlignOf(o["h"].toString());
    const auto v = vAlignOf(o["v"].toString());
    if (!h || !v) {
        *why = QStringLiteral("未知的对齐方式");
        return std::nullopt;
    }
    s.hAlign = *h;
    s.vAlign = *v;
    s.numberFormat = o["format"].toString();
    s.bold = o["bold"].toBool();
    s.wrap = o["wrap"].toBool();
    s.border = o["border"].toBool();
    s.fontSize = o["fontSize"].toInt();
    if (o.contains("fill")) {
        bool ok = false;
        // "#C0C0C0" loses its # and is read as hexadecimal 0xC0C0C0. A value that is not a JSON
        // string reads as empty text, which does not convert and is refused.
        const quint32 rgb = o["fill"].toString().remove(u'#').toUInt(&ok, 16);
        if (!ok) {
            *why = QStringLiteral("填充颜色有误");
            return std::nullopt;
        }
        s.fill = rgb;
    }
    return s;
}

// A template lays out a form: more styled cells than this is a damaged file, not a form.
constexpr qint64 kMaxStyledCells = 100000;
constexpr qint64 kMaxTemplateBytes = 4 * 1024 * 1024;

bool applyCells(workbook::Sheet& sheet, const QJsonArray& cells, const QHash<QString, CellStyle>& styles,
                QString* why)
{
    qint64 styled = 0;
    for (const QJsonValue& v : cells) {
        const QJsonObject c = v.toObject();
        const auto range = workbook::parseRangeRef(c["ref"].toString());
        const QString styleName = c["style"].toString();
        // The range's area is added up in 64 bits: A3:Q5 is 3 rows by 17 columns, so 51 cells. The
        // sum runs over the whole array and is tested before the style is applied, so an oversized
        // range is refused before it costs anything.
        if (range && !styleName.isEmpty())
            styled += qint64(range->lastRow - range->firstRow + 1) * (range->lastCol - range->firstCol + 1);
        // A style name that was not declared is an error; a cell without a style name is fine and
        // keeps its present style.
        if (!range || (!styleName.isEmpty() && !styles.contains(styleName)) || styled > kMaxStyledCells) {
            *why = QStringLiteral("单元格%1有误").arg(c["ref"].toString());
            return false;
        }
        if (!styleName.isEmpty())
            sheet.setStyle(*range, styles.value(styleName));
        // The value goes into the top left cell of the range, and "text" wins when both keys are
        // present.
        if (c.contains("text"))
            sheet.setText(range->firstRow, range->firstCol, c["text"].toString());
        else if (c.contains("number"))
            sheet.setNumber(range->firstRow, range->firstCol, c["number"].toDouble());
    }
    return true;
}

} // namespace

QString templatePath(const QString& appPath, const QString& fileName)
{
    return QDir(appPath).filePath(QStringLiteral("Interface/") + fileName);
}

std::optional<workbook::Sheet> loadSheetTemplate(const QString& fileName, QString* error)
{
    QString why;
    // `why` is captured by reference, so the reason has to be set before this is called.
    auto fail = [&]() -> std::optional<workbook::Sheet> {
        if (error)
            *error = QStringLiteral("模板%1：").arg(QFileInfo(fileName).fileName()) + why;
        return std::nullopt;
    };
    QFile file(fileName);
    // The size is tested before readAll, which bounds the memory a wrong file can take. isOpen()
    // then tells the two failures apart for the message.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTemplateBytes) {
        why = file.isOpen() ? QStringLiteral("超过4 MB") : QStringLiteral("无法打开");
        return fail();
    }
    QJsonParseError parseError;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        why = QStringLiteral("JSON格式错误（第%1个字符）").arg(parseError.offset);
        return fail();
    }
    workbook::Sheet sheet;
    if (root.contains("name"))
        sheet.setName(root["name"].toString());
    QHash<QString, CellStyle> styles;
    const QJsonObject styleObjects = root["styles"].toObject();
    for (auto it = styleObjects.begin(); it != styleObjects.end(); ++it) {
        const auto style = styleOf(it.value().toObject(), &why);
        if (!style)
            return fail();
        styles.insert(it.key(), *style);
    }
    for (const QJsonValue& v : root["columns"].toArray()) {
        const QJsonObject c = v.toObject();
        const int from = workbook::columnIndex(c["from"].toString());
        // Without "to" the entry covers the single column "from". A missing width reads as -1 and
        // is refused by the range check below, as is a reversed pair of columns.
        const int to = c.contains("to") ? workbook::columnIndex(c["to"].toString()) : from;
        const int width = c["width"].toInt(-1);
        if (from < 0 || to < from || to >= workbook::kSheetMaxColumns || width < 0 || width > 65535) {
            why = QStringLiteral("列%1有误").arg(c["from"].toString());
            return fail();
        }
        sheet.setColumnWidths(from, to, width);
    }
    for (const QJsonValue& v : root["rows"].toArray()) {
        const int row = v.toObject()["row"].toInt();
        const double height = v.toObject()["height"].toDouble(-1);
        // Rows count from 1 here but from 0 in the sheet, hence the `row - 1` below. A missing
        // height reads as -1 and is refused.
        if (row < 1 || row > workbook::kSheetMaxRows || !(height >= 0 && height <= 409)) {
            why = QStringLiteral("第%1行有误").arg(row);
            return fail();
        }
        sheet.setRowHeight(row - 1, height);
    }
    if (!applyCells(sheet, root["cells"].toArray(), styles, &why))
        return fail();
    for (const QJsonValue& v : root["merges"].toArray()) {
        const auto range = workbook::parseRangeRef(v.toString());
        if (!range) {
            why = QStringLiteral("合并区域%1有误").arg(v.toString());
            return fail();
        }
        sheet.addMerge(*range);
    }
    return sheet;
}

bool openDocument(const QString& fileName)
{
    return ui::interaction().openUrl(QUrl::fromLocalFile(fileName));
}

} // namespace zkw::office
