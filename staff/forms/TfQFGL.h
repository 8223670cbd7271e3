#pragma once

#include "ChooserForm.h"

// "启封": the chooser of the single unsealing (the staff picker) and the batch unsealing.
class TfQFGL : public TChooserForm {
    Q_OBJECT
public:
    explicit TfQFGL(QWidget* owner = nullptr);

    QLabel* lbl1; // the batch permission

    void FormShow();
    void btn1Click() override;
    void btn3Click() override;

protected:
    void shown() override { FormShow(); }
};
