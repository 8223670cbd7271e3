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
class TStringGrid;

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

// What both payment forms hold alike: the account-type radios "基本公积金" (checked) and "补充公积金", the kind
// radios "汇缴" (checked) and "补缴", the unit's account and name, the date picker with its label, and the payer
// row.
struct PaymentFormParts {
    PaymentFormParts(zkw::ui::TForm* form, bool withFetch);

    QRadioButton *RadioButton1, *RadioButton2; // 基本公积金, 补充公积金
    QRadioButton *RadioButton3, *RadioButton4; // 汇缴, 补缴
    QLineEdit *EditAccount, *EditUnitName;
    QLabel* LabelDate;
    zkw::widgets::DateEdit* DateTimePicker1;
    PayerRowWidgets* payer;

    // The unit's account and name on `row` of the grid.
    void placeUnit(QGridLayout* grid, int row, QWidget* parent);
    // The unit fields and the payer list filled, the picker at today.
    void showUnitAndPayer();
};

// "汇缴（直联）" / "补缴（直联）": the online remittance or supplementary payment of the unit.
class TfZLHJS : public zkw::ui::TForm, public PaymentFormParts {
    Q_OBJECT
public:
    explicit TfZLHJS(QWidget* owner = nullptr);

    QLineEdit *Edit1, *Edit2;
    QLabel *LabelYear, *LabelMonth;
    QPushButton *BitBtn3, *BitBtn2;  // main button, 退出
    QPushButton *BitBtn1, *BitBtn4;  // the hidden print commands

    void FormShow();
    void NameBtn();
    void BitBtn3Click();
    // The hidden print commands: the slip, and the change list or the supplementary-payment list.
    void BitBtn1Click();
    void BitBtn4Click();
    PaymentForm formData() const;

signals:
    // After FormShow (formshots relabels the form for a kind then).
    void formShown();

private:
    TStringGrid* printGrid_; // the rows a print command prepares

protected:
    void shown() override
    {
        if (DM)
            FormShow();
    }
};
