#pragma once

#include "ChooserForm.h"

// "账户设立": the chooser of the single and the batch opening.
class TfKHGL : public TChooserForm {
    Q_OBJECT
public:
    explicit TfKHGL(QWidget* owner = nullptr);

    QLabel* Label1; // the batch permission

    void FormShow();
    void btn1Click() override;
    void btn3Click() override;

protected:
    void shown() override { FormShow(); }
};
