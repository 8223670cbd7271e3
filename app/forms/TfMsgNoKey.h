#pragma once

#include "FormBase.h"

class QLabel;
class QPushButton;

// The tip for a card without a fund account, with the link to the centre's online account opening.
class TfMsgNoKey : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfMsgNoKey(QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3; // the link
    QPushButton* Button1; // 确定

    void Label3Click();
};
