#pragma once

#include "FormBase.h"

class QLineEdit;
class QPushButton;

// "冲还贷标签打印": the loan-repayment labels of one month.
class TfDraw : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfDraw(QWidget* owner = nullptr);

    QLineEdit* Edit1; // 打印年月
    QPushButton* BitBtn1; // 打印预览
    QPushButton* BitBtn2; // 关闭

    void BitBtn1Click();
};
