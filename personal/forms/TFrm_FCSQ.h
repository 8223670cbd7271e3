#pragma once

#include "FormBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class DateEdit;
}

// "停薪停缴（预处理业务）": one staff member's stop with salary stop (FC basic, FC2 supplementary) prepared
// for the counter, with its application.
class TFrm_FCSQ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TFrm_FCSQ(QWidget* owner = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* edtName;                      // "职工姓名："
    QLineEdit* edtAccount;                   // "职工公积金帐号："
    QLineEdit* edtIdNo;                      // "职工身份证号："
    zkw::widgets::DateEdit* DateTimePicker1; // "封存日期："
    QComboBox* ComboBox1;                    // "停缴原因："
    QComboBox* ComboBox2;                    // "停缴期限："
    QCheckBox* CheckBox1;                    // "职工补充公积金帐号："
    QLineEdit* edtBcAccount;
    QPushButton* btnPrint; // "申请表"
    QPushButton* btnSave;
    QPushButton* btnExit;

    void FormShow();
    void CheckBox1Click();
    void btnSaveClick();
    void btnPrintClick();

protected:
    void shown() override { FormShow(); }

private:
    bool checkInput();
};
