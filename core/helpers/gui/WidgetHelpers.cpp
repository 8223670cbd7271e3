/*
 * Turns lists of "(code)text" items into what the shared widgets take, and keeps grid layouts in
 * the server settings file. Splitting an item is left to CodeOf and TextOf, so combos and grid
 * columns read an item alike.
 */
#include "WidgetHelpers.h"

#include "CodeLists.h"
#include "IniFile.h"
#include "ServerIni.h"

namespace {
const QString kLayoutKey = QStringLiteral("Columns");
} // namespace

zkw::widgets::CodeCombo::Items CodeItems(const QStringList& list, bool skipEmptyCodes)
{
    zkw::widgets::CodeCombo::Items items;
    for (const QString& item : list) {
        const QString code = CodeOf(item);
        if (!skipEmptyCodes || !code.isEmpty())
            items.append({code, TextOf(item)});
    }
    return items;
}

QHash<QString, QString> CodeTexts(const QStringList& list, bool wholeItem)
{
    QHash<QString, QString> texts;
    for (const QString& item : list) {
        const QString code = CodeOf(item);
        // The first item of a repeated code wins, matching IndexOfCode. For "(1)成功" the entry is 1
        // -> 成功, or 1 -> (1)成功 with wholeItem.
        if (!code.isEmpty() && !texts.contains(code))
            texts.insert(code, wholeItem ? item.trimmed() : TextOf(item));
    }
    return texts;
}

void FillCodeCombo(zkw::widgets::CodeCombo* combo, const QStringList& list, zkw::widgets::CodeCombo::Leading leading,
                   bool showCodes, bool skipEmptyCodes)
{
    if (combo)
        combo->setItems(CodeItems(list, skipEmptyCodes), leading, showCodes);
}

bool SaveGridLayout(const zkw::widgets::DataGrid& grid, const QString& section)
{
    return zkw::IniFile(ServerIniFile()).writeString(section, kLayoutKey, grid.saveLayout());
}

void RestoreGridLayout(zkw::widgets::DataGrid& grid, const QString& section)
{
    const QString layout = zkw::IniFile(ServerIniFile()).readString(section, kLayoutKey);
    // With nothing saved the grid keeps the columns as the form set them.
    if (!layout.isEmpty())
        grid.restoreLayout(layout);
}
