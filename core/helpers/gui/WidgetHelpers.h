#pragma once

// The shared widgets filled from the system's data: code-list drop-downs and grid columns from the
// "(code)text" lists, and the saved column layout of a grid in the settings file.

#include "DataGrid.h"
#include "Edits.h"

#include <QHash>
#include <QStringList>

// The (code, text) pairs of "(code)text" items; items without a code (a list's title row) left out when
// asked.
zkw::widgets::CodeCombo::Items CodeItems(const QStringList& list, bool skipEmptyCodes = true);
// Code -> shown text for a grid column: the item's text, or the whole item "(code)text".
QHash<QString, QString> CodeTexts(const QStringList& list, bool wholeItem = false);
void FillCodeCombo(zkw::widgets::CodeCombo* combo, const QStringList& list,
                   zkw::widgets::CodeCombo::Leading leading = zkw::widgets::CodeCombo::Leading::None,
                   bool showCodes = false, bool skipEmptyCodes = true);

// The grid's column order and widths, as one value of section `section` of SvrInf.ini; false when the file
// could not be written.
bool SaveGridLayout(const zkw::widgets::DataGrid& grid, const QString& section);
// A missing section or a layout of another column list changes only the columns it knows.
void RestoreGridLayout(zkw::widgets::DataGrid& grid, const QString& section);
