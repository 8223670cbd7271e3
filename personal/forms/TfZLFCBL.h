#pragma once

#include "FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class DateEdit;
}

// "直联封存": one person of the direct-connect sealing (FC_One) confirmed by the ID number typed again and
// the leaving date; closes with OK once the sealing's date rules pass.
class TfZLFCBL : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZLFCBL(QWidget* owner = nullptr);

    QLabel* lblNotice;
    QLineEdit *edName, *edAcct, *edFCNY, *edReason, *edLastPay;
    QLineEdit* Edit1; // mobile
    QLabel* lblOptional;
    QLineEdit* Edit2; // ID number
    zkw::widgets::DateEdit* DateTimePicker2;
    QPushButton* Button1; // 确定
    QPushButton* Button2; // 取消

    void FormShow();
    void Button1Click();
    void DateTimePicker2Click();
    bool datePicked() const { return picked_; }

protected:
    void shown() override { FormShow(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool picked_ = false;
};
