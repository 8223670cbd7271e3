#pragma once

#include "DataModule.h"
#include "FormBase.h"

class PayerRowWidgets;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zkw::widgets {
class DateEdit;
}

// "缓缴企业汇缴补缴（直联）": the deferred unit's remittance, or the supplementary payment of one person.
class TfZLHJS_YQ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZLHJS_YQ(QWidget* owner = nullptr);

    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
    QLineEdit *EditAccount, *EditUnitName, *Edit9, *Edit10; // 职工账号, 姓名
    QLabel* LabelDate;
    zkw::widgets::DateEdit* DateTimePicker1;
    PayerRowWidgets* payer;
    QPushButton *BitBtn3, *BitBtn4, *BitBtn2; // 缓缴企业汇缴, 缓缴企业补缴, 退出

    void FormShow();
    void NameBtn();
    // Both payment buttons: "1" remittance, "2" one person's supplementary payment.
    void Pay(const QString& yqbjType);

protected:
    void shown() override
    {
        if (DM)
            FormShow();
    }
};
