/*
 * Declares a dialog whose widgets hold the registration until the print handler gathers them
 * through the private input().
 */
#pragma once

#include "FormBase.h"

class QLineEdit;
class QPushButton;
// The incomplete type is enough to declare input(); code that calls it needs the full definition.
struct ClosingRegistration;

namespace zkw::widgets {
class DateEdit;
}

// "单位账户销户登记": fills and prints the account closing registration; nothing is stored.
class TfDWXHDJ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfDWXHDJ(QWidget* owner = nullptr);

    QLineEdit* edtCompany;
    QLineEdit* edtAccount;
    QLineEdit* edtSuppAccount;
    QLineEdit* edtOrgCode;
    QLineEdit* edtAddress;
    QLineEdit* edtZip;
    QLineEdit* edtContactMan;
    QLineEdit* edtTelephone;
    QLineEdit* edtReason;
    zkw::widgets::DateEdit* dtpWithdrawDay;
    QPushButton* btnPrint; // "登记表"
    QPushButton* btnExit;

    void btnPrintClick();

private:
    ClosingRegistration input() const;
};
