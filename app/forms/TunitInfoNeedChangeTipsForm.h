#pragma once

#include "FormBase.h"

class QLabel;
class QPushButton;

// After sign-in, when the centre asks the unit to update its information.
class TunitInfoNeedChangeTipsForm : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TunitInfoNeedChangeTipsForm(QWidget* owner = nullptr);

    int doInfoUpdate = 0; // 1: open the unit information change now

    QLabel* tipContent;
    QPushButton* Button1; // 【办理单位信息修改】
    QPushButton* Button2; // 【暂不修改】

protected:
    void showEvent(QShowEvent* event) override;
};
