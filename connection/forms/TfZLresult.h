#pragma once

#include "FormBase.h"

class QLabel;
class QPushButton;

// "提交结果": the result box a direct-connect business shows right after its submission (ZLRetFlag, the
// centre's answer in FtpParams.ErrorMsg, the business in DBFormInfo.FormCaption). "回执单" asks for the
// log of the day (ZLRetReceipt "1").
class TfZLresult : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZLresult(QWidget* owner = nullptr);

    QLabel* Image1;
    QLabel* lblTitle;
    QLabel* lblOperid;
    QLabel* lblMsg;
    QLabel* lblDetail;
    QPushButton* btnReceipt;
    QPushButton* btnExit;

    void FormShow();
    void btnReceiptClick();

protected:
    void shown() override;
};
