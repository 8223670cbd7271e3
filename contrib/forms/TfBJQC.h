#pragma once

#include "FormBase.h"

class QPushButton;

namespace zkw::widgets {
class DateEdit;
}

// "公积金补缴清册": the list document of the open staff picker's persons, for one account type.
class TfBJQC : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfBJQC(QWidget* owner = nullptr);

    zkw::widgets::DateEdit* dtpDate; // "填表日期："
    QPushButton *btnBasic, *btnSupp;

    void FormActivate();
    void MakeList(const QString& zhlx);

protected:
    void shown() override { FormActivate(); }
};
