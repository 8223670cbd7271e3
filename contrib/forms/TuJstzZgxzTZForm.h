#pragma once

// "个别员工工资变更": one employee's salary corrected after the year's base adjustment, on the basic and,
// when there is one, the supplementary account.

#include "FormBase.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrm_JSTZ;

namespace zkw::widgets {
class CurrencyEdit;
}

class TuJstzZgxzTZForm : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TuJstzZgxzTZForm(QWidget* owner = nullptr);
    // The note and both accounts of SalaryJSTZInfo.pri_account.
    void FormShow();
    void ShowNote();
    void SalaryChanged();
    void btnSubmitClick();

    QLabel* lblNote;
    QLineEdit *edName, *edIdCard, *edAccount, *edMonthPay, *edRatio, *edNewPay;
    zkw::widgets::CurrencyEdit* edSalary;
    QGroupBox* gbSupp; // "补充公积金"
    QLineEdit *edSuppAccount, *edSuppMonthPay, *edSuppRatio, *edSuppNewPay;
    QLabel* StatusBar1;
    QPushButton *btnSubmit, *btnExit;

    QString rateStr, unitRateStr, bcRateStr, bcUnitRateStr;

private:
    QString suppAccount_;
};

// "个别员工工资变更" of the basic work list, on the grid's current row.
void JstzOpenSalaryChange(TFrm_JSTZ& list);
