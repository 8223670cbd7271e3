#pragma once

#include "DataModule.h"
#include "FormBase.h"
#include "TfZLHJS.h"

class QLineEdit;
class QPushButton;

// "缓缴企业汇缴补缴（直联）": the deferred unit's remittance, or the supplementary payment of one person.
class TfZLHJS_YQ : public zkw::ui::TForm, public PaymentFormParts {
    Q_OBJECT
public:
    explicit TfZLHJS_YQ(QWidget* owner = nullptr);

    QLineEdit *Edit9, *Edit10; // 职工账号, 姓名
    QPushButton *BitBtn3, *BitBtn4, *BitBtn2; // 缓缴企业汇缴, 缓缴企业补缴, 退出

    void FormShow();
    void NameBtn();
    // Both payment buttons: "1" remittance, "2" one person's supplementary payment.
    void Pay(const QString& yqbjType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void shown() override
    {
        if (DM)
            FormShow();
    }
};
