#pragma once

// The main window's menu: one table gives the navigation bar's headers and buttons and the actions of
// ActionList1; every business button runs the same pattern (guard, permission, notice, hand-over, form).

#include <QString>
#include <QVariantMap>

class QWidget;
class TfMain;

// Creates the registered form `className` with `owner`, sets `properties` on it by name (such as "iType"),
// and shows it modally; a form with initInfo() is shown only when that gives True. The form is freed on
// every path. A class not registered yet shows "该功能尚未开放。". Returns the dialog's result: anything
// but QDialog::Accepted counts as Cancel.
int OpenForm(const QString& className, QWidget* owner, const QVariantMap& properties = {});

// Fills the navigation bar and ActionList1 of the main window from the menu table and connects them.
void BuildMainMenu(TfMain& w);
// Runs the handler of that name, as its button or action would; false when no entry has it.
bool RunMenuHandler(TfMain& w, const QString& handler);
