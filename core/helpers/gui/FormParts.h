#pragma once

// Small pieces the forms share.

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

// Buttons disabled while a run lasts (one submission at a time) and enabled again however it ends.
class ButtonsLocked {
public:
    explicit ButtonsLocked(QList<QPushButton*> buttons);
    ~ButtonsLocked();
    ButtonsLocked(const ButtonsLocked&) = delete;
    ButtonsLocked& operator=(const ButtonsLocked&) = delete;

private:
    QList<QPushButton*> buttons_;
};

// A label shown as a link; a click emits linkActivated (the form opens the address itself).
QLabel* MakeLinkLabel(const QString& name, const QString& text, QWidget* parent);
void SetLinkText(QLabel* label, const QString& text);
// A label or button named as the system names it.
QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent);
QPushButton* MakeButton(const QString& name, const QString& text, QWidget* parent);
// A field of that object name taking at most maxLength characters, and a drop-down of that name.
class QLineEdit;
QLineEdit* MakeEdit(const char* name, int maxLength, QWidget* parent);
class QComboBox;
QComboBox* MakeCombo(const char* name, QWidget* parent);
// Widgets given the names the system knows them by.
void NameWidgets(std::initializer_list<std::pair<QWidget*, const char*>> named);
// A field that takes digits only, typed or pasted.
class QLineEdit;
void SetDigitsOnly(QLineEdit* edit);
// A row of buttons pushed to the right, as the data-entry forms end.
class QHBoxLayout;
QHBoxLayout* MakeButtonRow(std::initializer_list<QPushButton*> buttons);
// The focus to the child of that object name (a refused check's field); an empty name names none.
void FocusNamed(QWidget* form, const QString& name);
// A progress callback (position, maximum) that moves the bar.
class QProgressBar;
std::function<void(int position, int maximum)> ProgressTo(QProgressBar* bar);
// A field of a data-entry grid: its label, right-aligned, in column 2c and the field in 2c + 1.
class QGridLayout;
void AddGridField(QGridLayout* grid, int row, int column, QLabel* label, QWidget* field);
// A search panel's fields from a table: each gets a label of that object name and caption.
struct PlacedField {
    int row, column;
    const char* name;
    const char* caption;
    QWidget* field;
};
void AddGridFields(QGridLayout* grid, QWidget* parent, std::initializer_list<PlacedField> fields);
// The system's information icon at the size of a message box.
QLabel* MakeInformationIcon(QWidget* parent);
// A picture of the program folder (SysInfo.AppPath + file) on the label; false when it is missing.
bool LoadAppPicture(QLabel* label, const QString& file);
// Starts decoding pictures of the program folder on a thread of their own (the program's start, for its
// first window); the next LoadAppPicture of each takes the decoded picture instead of reading the file.
// A picture that could not be decoded there is read by LoadAppPicture as usual. Main thread only.
void BeginAppPictures(const QStringList& files);
// Waits for the pictures begun and drops those no LoadAppPicture took.
void EndAppPictures();
