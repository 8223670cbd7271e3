#pragma once

#include "FormBase.h"

class QGroupBox;
class QLabel;
class QPushButton;

// The confirmation of a payment: the centre's assessment, then the signed order (at most one).
class TfZLHBJMsg : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZLHBJMsg(QWidget* owner = nullptr);

    QGroupBox* Panel1; // "…返回信息"
    QLabel *Label1, *Label2; // the assessment, the remittance note
    QPushButton *BitBtn1, *BitBtn3, *BitBtn2; // 确认支付, 确定 (hidden), 返回

    void FormShow();
    void BitBtn1Click();

private:
    bool paying_ = false;
};

// The deferred-unit payment's confirmation: the same window, its own order (PayDeferred).
class TfZLHBJMsg_YQ : public TfZLHBJMsg {
    Q_OBJECT
public:
    explicit TfZLHBJMsg_YQ(QWidget* owner = nullptr);
};
