#pragma once

#include "FormBase.h"

class QPushButton;

// "缓缴企业业务": a deferred-payment unit's transfers in and out, sealing and its remittance.
class TfYQHJYW : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfYQHJYW(QWidget* owner = nullptr);

    QPushButton *Button1, *Button2, *Button3, *Button4; // 转入, 转出, 封存, 退出
    QPushButton* Button5;                               // 缓缴企业汇缴补缴 (never shown)

    void TransferIn();
    void TransferOut();
    void Sealing();
    void Payment();
};
