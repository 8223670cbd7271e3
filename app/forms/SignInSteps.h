#pragma once

// The steps of the main window's sign-in sequence that sign-in provides: the sign-in form, the prompts
// after it and the centre's notice page.

#include <functional>

class QTextBrowser;
class QString;
class QUrl;
class TfMain;

// Installs MainSteps().signIn, afterSignInPrompts and navigateNotice, and the dictionary importers of
// the connection. The program calls it before it creates the main window.
void InstallSignInSteps();

// The sign-in form, modal, owned by the main window; true when it closed with OK.
bool SignInStep(TfMain& main);
// The unit-information prompt and the 15-digit-ID tip, each when the network test asked for it.
void AfterSignInPrompts(TfMain& main);
// Run when the unit chooses to change its information at once; empty (the default) runs the menu's
// "单位基本信息修改" button. Tests put a recorder here.
std::function<void(TfMain&)>& UnitBasicInfoChangeHandler();

// Shows the page in the notice browser: no scripts, nothing loaded from elsewhere, links opened through
// the interaction seam (http and https only, relative ones against `base`). An empty page leaves it
// empty.
void ShowNoticePage(QTextBrowser* browser, const QString& html, const QUrl& base);
