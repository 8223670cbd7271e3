#pragma once

// The main window's menu: one table gives the navigation bar's headers and buttons and the actions of
// ActionList1; every business button runs the same pattern (guard, permission, notice, hand-over, form).

#include "FormOpening.h"

#include <QString>
#include <QStringList>

class QWidget;
class TfMain;

// Fills the navigation bar and ActionList1 of the main window from the menu table and connects them.
void BuildMainMenu(TfMain& w);
// Runs the handler of that name, as its button or action would; false when no entry has it.
bool RunMenuHandler(TfMain& w, const QString& handler);
// Every form class a menu row may open, each once: the table's contact forms and forms, then those the
// rows' own steps open.
QStringList MenuFormClasses();
