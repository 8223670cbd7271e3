#pragma once

// Forms created by class name through the form registry, as the menu and the business windows open them.

#include <QString>
#include <QVariantMap>

class QWidget;

// Creates the registered form `className` with `owner`, sets `properties` on it by name (such as "iType"),
// and shows it modally; a form with initInfo() is shown only when that gives True. The form is freed on
// every path. A class not registered yet shows "该功能尚未开放。". Returns the dialog's result: anything
// but QDialog::Accepted counts as Cancel.
int OpenForm(const QString& className, QWidget* owner, const QVariantMap& properties = {});
