#pragma once

#include "FormBase.h"
#include "FormParts.h"

class BatchList;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zkw::widgets {
class CodeCombo;
class DateEdit;
} // namespace zkw::widgets

// "批量转入": a list of people taken in from the centre's sealing account, typed in or imported, checked by
// the centre ("校验") and submitted online as at most two files.
class TfPLZR : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfPLZR(QWidget* owner = nullptr);

    zkw::widgets::CodeCombo* ComboBox1;
    zkw::widgets::DateEdit* DateTimePicker1;
    QLineEdit* Edit3;
    zkw::widgets::CodeCombo* ComboBox4;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QPushButton *BitBtn1, *BitBtn4, *BitBtn5, *BitBtn3, *BitBtn6, *btnSave, *btnOut, *btnEmpty, *BitBtn2;
    QProgressBar* ProgressBar1;
    BatchList* StringGrid1;

    void FormActivate();
    void EmptyData();
    void emptylist();
    void BitBtn4Click();
    void BitBtn5Click();
    void btnEmptyClick();
    void BitBtn3Click();
    void BitBtn1Click();
    void btnOutClick();
    void BitBtn6Click();
    void btnSaveClick();
    void BitBtn2Click();

    // The verification state: "校验" has run since the last import or submission.
    bool verified() const { return verified_; }

protected:
    void shown() override { FormActivate(); }

private:
    ButtonsLocked runLock();

    bool verified_ = false;
};
