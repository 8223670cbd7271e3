#pragma once

#include "ChooserForm.h"

// "转入": the chooser of the single and the batch transfer in.
class TfZRGL : public TChooserForm {
    Q_OBJECT
public:
    explicit TfZRGL(QWidget* owner = nullptr);

    QLabel* lbl1; // the batch permission

    void FormShow();
    void btn1Click() override;
    void btn3Click() override;

protected:
    void shown() override { FormShow(); }
};
