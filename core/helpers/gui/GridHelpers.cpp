/*
 * Reads and adjusts screen controls that already exist. The combo lookups copy the items into a
 * string list and hand it to the overloads that search lists, while the other functions measure or
 * move widgets directly. A null grid, panel or combo is tolerated throughout, so callers need not
 * check first.
 */
#include "GridHelpers.h"

#include "ServerIni.h"
#include "TextUtils.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

namespace {

// A null combo gives an empty list, the same as a combo without items.
QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    if (combo)
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    return items;
}

} // namespace

int ComboIndexOfCode(const QString& code, const QComboBox* combo) { return ComboIndexOfCode(code, comboItems(combo)); }

int ComboIndexOfItem(const QString& item, const QComboBox* combo) { return ComboIndexOfItem(item, comboItems(combo)); }

void AutoSizeGridCols(QTableWidget* grid)
{
    if (!grid)
        return;
    const QFontMetrics fm(grid->font());
    for (int c = 0; c < grid->columnCount(); ++c) {
        // Width starts at 0, so a column without caption or cell items ends up 8 pixels wide.
        int width = 0;
        if (const QTableWidgetItem* head = grid->horizontalHeaderItem(c))
            width = fm.horizontalAdvance(TrimBlanks(head->text()));
        for (int r = 0; r < grid->rowCount(); ++r)
            if (const QTableWidgetItem* item = grid->item(r, c))
                width = qMax(width, fm.horizontalAdvance(TrimBlanks(item->text())));
        grid->setColumnWidth(c, width + 8);
    }
}

void SpreadControls(const QList<QWidget*>& controls, const QWidget* panel)
{
    if (!panel || controls.isEmpty())
        return;
    const int step = panel->width() / (int(controls.size()) + 1);
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* w = controls[i];
        // Only x changes. With a panel 400 wide and three controls the step is 100, so a control
        // 80 wide in second place gets x = 200 - 40 = 160.
        w->move((i + 1) * step - w->width() / 2, w->y());
    }
}

void ApplyColumnMask(QTableView* grid, const QString& key)
{
    int flags = 0;
    const bool* shown = nullptr;
    if (key == QLatin1String("ZGXX")) {
        ParseColumnMask(ReadServerIniValue(key, DefaultColumnMask(key)), int(ZGXXColumnFlags.size()));
        shown = ZGXXColumnFlags.data();
        flags = 19;
    } else if (key == QLatin1String("ZGZKW")) {
        ParseColumnMask(ReadServerIniValue(key, DefaultColumnMask(key)), int(ZGZKWColumnFlags.size()));
        shown = ZGZKWColumnFlags.data();
        flags = 13;
    }
    if (!grid || !shown)
        return;
    // Columns from the flag count onwards keep their present visibility.
    for (int c = 0; c < flags; ++c)
        grid->setColumnHidden(c, !shown[c]);
}
