#pragma once

#include "FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "停缴": the unit's contact block of the stop-payment forms, confirmed or corrected before each such
// business; Cancel stops the business.
class TfTJXZ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfTJXZ(QWidget* owner = nullptr);

    QLineEdit* Edit1; // 上级主管单位
    QLineEdit* Edit2; // 联系地址
    QLineEdit* Edit3; // 邮政编码
    QLineEdit* Edit4; // 联系人
    QLineEdit* Edit5; // 联系电话
    QLabel* Label6;   // the invitation to write "无"
    QPushButton* Button1; // 确定
    QPushButton* Button2; // 取消

    // The five fields from TJJBXX.
    void FormShow();
    void Button1Click();
    void Button2Click();

protected:
    void shown() override { FormShow(); }
};
