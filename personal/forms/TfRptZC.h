#pragma once

#include "FormBase.h"

class QPushButton;

namespace zkw::widgets {
class DateEdit;
}

// "转出报表"/"转入报表": the transfer notice and the pending-transfer stop applications of one submission,
// printed again from ZY.
class TfRptZC : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfRptZC(QWidget* owner = nullptr);

    zkw::widgets::DateEdit* DateTimePicker1; // "填表日期："
    QPushButton* btnTZD;                     // "通知单"
    QPushButton* btnJBSQ;                    // "基本停缴申请表"
    QPushButton* btnBCSQ;                    // "补充停缴申请表"
    QPushButton* btnExit;
    QPushButton* btnJBQD; // "基本清单", never shown
    QPushButton* btnBCQD; // "补充清单", never shown

    void btnTZDClick();
    void btnJBSQClick();
    void btnBCSQClick();
    void btnJBQDClick();
    void btnBCQDClick();
};
