#pragma once

#include "FormBase.h"

class QLabel;
class QPushButton;

// "账户设立": the chooser of the single and the batch opening.
class TfKHGL : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfKHGL(QWidget* owner = nullptr);

    QLabel* Label1; // the batch permission
    QPushButton* btn1;
    QPushButton* btn3;
    QPushButton* btnExit;

    void FormShow();
    void btn1Click();
    void btn3Click();
    void btnExitClick();

protected:
    void shown() override { FormShow(); }
};
