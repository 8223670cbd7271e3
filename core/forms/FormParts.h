#pragma once

// Small pieces the notice forms share.

#include <QLabel>
#include <QPushButton>
#include <QString>

// A label shown as a link; a click emits linkActivated (the form opens the address itself).
QLabel* MakeLinkLabel(const QString& name, const QString& text, QWidget* parent);
void SetLinkText(QLabel* label, const QString& text);
// A label or button named as the system names it.
QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent);
QPushButton* MakeButton(const QString& name, const QString& text, QWidget* parent);
// The system's information icon at the size of a message box.
QLabel* MakeInformationIcon(QWidget* parent);
// The header strip of the main and sign-in windows: Pnl_Top, 64 px high, the header picture Image3
// filling it and the title picture ImageHeadTitle on it at the left.
struct THeaderStrip {
    QWidget* Pnl_Top;
    QLabel* Image3;
    QLabel* ImageHeadTitle;
};
THeaderStrip MakeHeaderStrip(QWidget* parent);
// A picture of the program folder (SysInfo.AppPath + file) on the label; false when it is missing.
bool LoadAppPicture(QLabel* label, const QString& file);
