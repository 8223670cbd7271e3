#pragma once

#include "FormBase.h"

class QLabel;
class QPushButton;

// "工号对照表格式说明": the layout of the staff-number map workbook.
class TfGHZH_hlp : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfGHZH_hlp(QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* Image1;
    QPushButton* BtnOK;
};
