#pragma once

#include "FormBase.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

// The one-time notice for old cards at sign-in: read for ten seconds, then confirmed.
class TpopScreenForm : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TpopScreenForm(QWidget* owner = nullptr);

    bool closePopScreenFlag = false;

    QLabel* Memo1; // the notice text
    QLabel* leftSecondLabel;
    QCheckBox* CheckBox1; // 我已阅读并完全理解
    QPushButton* Button1; // "    确认"
    QPushButton* Button2; // 取消
    QTimer* lastSecondCounter;

    // One second of the countdown (the timer's tick).
    void lastSecondCounterTimer();
    void CheckBox1Click();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int counter_ = 10;
};
