#pragma once

// Helpers for controls on screens: code-in-parentheses combo items, column widths, spreading controls
// across a panel and the column masks of the settings file.

#include <QList>
#include <QString>

class QComboBox;
class QTableView;
class QTableWidget;
class QWidget;

int ComboIndexOfCode(const QString& code, const QComboBox* combo);
int ComboIndexOfItem(const QString& item, const QComboBox* combo);
// Each column as wide as its widest trimmed caption or cell in the grid's font, plus 8 pixels.
void AutoSizeGridCols(QTableWidget* grid);
// Centres control i (1..n) at i x (panel width div (n + 1)).
void SpreadControls(const QList<QWidget*>& controls, const QWidget* panel);
// Shows or hides the grid's columns by the mask of key in SvrInf.ini: "ZGXX" columns 0-18, "ZGZKW"
// columns 0-12; any other key does nothing.
void ApplyColumnMask(QTableView* grid, const QString& key);
