#pragma once

#include "FormBase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct SingleUnsealInput;

namespace zkw::widgets {
class CurrencyEdit;
class DateEdit;
} // namespace zkw::widgets

// "启封": the unsealing of QF_INFO's account, sent to the centre with the unsealing permission, else
// prepared for the counter; in batch mode (QF_INFO.isPLQF) it only hands the values back in QF_INFO.
class TfModifyYJCE : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfModifyYJCE(QWidget* owner = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* Edit1; // account
    QLineEdit* Edit2; // name
    QLineEdit* Edit3; // ID number as typed
    zkw::widgets::CurrencyEdit* CurrencyEdit1; // salary
    QComboBox* ComboBox1;                      // ratio
    zkw::widgets::CurrencyEdit* CurrencyEdit2; // monthly deposit
    zkw::widgets::DateEdit* DateTimePicker1;
    QLabel* lblDeposit;
    QPushButton* btnSave;      // "保存并提交"
    QPushButton* btnSubmit;    // "提交", "确定" in batch mode
    QPushButton* btnExit;
    QPushButton* btnExit2;
    QPushButton* btnGetSalary; // "获取", never shown
    QPushButton* btnModify;    // "修改职工信息", never shown

    // Set by a successful submission; a further one is refused until the follow-up is accepted.
    bool QFSubmitDone = false;

    void FormShow();
    void CurrencyEdit1Exit();
    void ComboBox1Exit();
    void btnSubmitClick();
    void btnGetSalaryClick();
    void btnModifyClick();
    void btnExitClick();

protected:
    void shown() override { FormShow(); }

private:
    SingleUnsealInput input() const;
    void submitDirect(const QString& operId, const SingleUnsealInput& in);
    void prepareFollowUp(const QString& suppAccount);
    void lockSalaryForSupplementary();
    void setDeposit(bool zeroWithoutRatio);
};
