/*
 * Declares a form that puts entry fields beside a BatchList and a progress bar. The widget classes
 * are forward-declared because the members are pointers, so code that uses a widget must include
 * its header itself. Initial state is set through FormActivate, which the shown() hook runs.
 */
#pragma once

#include "FormBase.h"

class BatchList;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zkw::widgets {
class CodeCombo;
class CurrencyEdit;
class DateEdit;
} // namespace zkw::widgets

// The batch account opening: a list typed in or imported from a workbook, sent row by row.
class TfGRKH : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfGRKH(QWidget* owner = nullptr);

    // None of these pointers has an initialiser, so the constructor must assign each one before a
    // handler or FormActivate touches it.
    zkw::widgets::CodeCombo* ComboBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    zkw::widgets::CurrencyEdit* CurrencyEdit1;
    QComboBox* ComboBox3;
    zkw::widgets::CurrencyEdit* CurrencyEdit2;
    zkw::widgets::DateEdit* DateTimePicker1;
    QLabel *Label1, *lblBasic;
    QPushButton *BitBtn1, *BitBtn4, *BitBtn5, *BitBtn3, *btnEmpty, *btnOut, *btnSave, *BitBtn6, *BitBtn2;
    QProgressBar* ProgressBar1;
    BatchList* StringGrid1;

    void FormActivate();
    void EmptyData();
    void emptylist();
    void ComboBox1Change();
    void CurrencyEdit1Exit();
    void ComboBox3Exit();
    void BitBtn4Click();
    void BitBtn5Click();
    void btnEmptyClick();
    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn6Click();
    void btnOutClick();
    void btnSaveClick();
    void BitBtn2Click();

protected:
    void shown() override { FormActivate(); }

private:
    void recomputeDeposit();
};
