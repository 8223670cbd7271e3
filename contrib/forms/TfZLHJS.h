#pragma once

#include "DataModule.h"
#include "FormBase.h"
#include "RemittancePay.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGridLayout;

namespace zkw::widgets {
class DateEdit;
}

// The payer row of the payment forms: the stored accounts, one added or fetched for this payment, and
// deleting one. `form` runs the dialogs.
class PayerRowWidgets : public QObject {
public:
    PayerRowWidgets(zkw::ui::TForm* form, bool withFetch);

    QComboBox* ComboBox1;                      // 付款账号
    QLineEdit *EditBank, *EditName, *EditQs, *EditOrga, *EditMobile;
    QPushButton *Button1, *Button2, *Button3;  // "+", "-", "▽" (null without the fetch)

    // Lays the row out from `row` on (two rows).
    void place(QGridLayout* grid, int row);
    void GetAccountList();
    void ComboBox1Select();
    // Fills the list and selects the remembered account.
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    PayerRow current() const;

private:
    void showRow(const PayerRow& row, bool withMobile);
    void appendAndSelect(const QString& account);
    zkw::ui::TForm* form_;
};

// "汇缴（直联）" / "补缴（直联）": the online remittance or supplementary payment of the unit.
class TfZLHJS : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZLHJS(QWidget* owner = nullptr);

    QRadioButton *RadioButton1, *RadioButton2; // 基本公积金, 补充公积金
    QRadioButton *RadioButton3, *RadioButton4; // 汇缴, 补缴
    QLineEdit *EditAccount, *EditUnitName, *Edit1, *Edit2;
    QLabel *LabelYear, *LabelMonth, *LabelDate;
    zkw::widgets::DateEdit* DateTimePicker1;
    PayerRowWidgets* payer;
    QPushButton *BitBtn3, *BitBtn2;  // main button, 退出
    QPushButton *BitBtn1, *BitBtn4;  // the hidden print commands

    void FormShow();
    void NameBtn();
    void BitBtn3Click();
    PaymentForm formData() const;

signals:
    // After FormShow (formshots relabels the form for a kind then).
    void formShown();

protected:
    void shown() override
    {
        if (DM)
            FormShow();
    }
};
