#pragma once

#include "FormBase.h"

class QPushButton;

namespace zkw::widgets {
class DateEdit;
}

// "报表打印": the pending-close stop applications of one submission, printed again from Out.
class TfRptDXHTJ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfRptDXHTJ(QWidget* owner = nullptr);

    zkw::widgets::DateEdit* DateTimePicker1; // "填表日期："
    QPushButton* btnJBSQ;                    // "基本停缴申请表"
    QPushButton* btnBCSQ;                    // "补充停缴申请表"
    QPushButton* btnExit;

    void btnJBSQClick();
    void btnBCSQClick();
};
