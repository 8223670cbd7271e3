#pragma once

#include "FormBase.h"

class QLabel;
class QPushButton;

// The chooser of a staff business: the single form ("btn1"), the batch form ("btn3") with the label that
// says whether batch direct connect is open, and "退出".
class TChooserForm : public zkw::ui::TForm {
    Q_OBJECT
public:
    QPushButton* btn1;
    QPushButton* btn3;
    QPushButton* btnExit;

    virtual void btn1Click() = 0;
    virtual void btn3Click() = 0;
    void btnExitClick();

protected:
    TChooserForm(QWidget* owner, const char* objectName, const QString& caption, const char* labelName,
                 const QString& business);
    // Without batch permission the label says so, and the batch button is disabled when the single
    // business is direct-connect.
    void showBatchPermission(bool singleDirect);

    QLabel* batchLabel_;
    QString business_;
};
