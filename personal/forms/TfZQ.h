#pragma once

#include "FormBase.h"

class QComboBox;
class QGroupBox;
class QPushButton;

namespace zkw::widgets {
class DateEdit;
}

// "提取（预处理业务）": the withdrawal of TQ's account prepared for the counter, with its certificate.
class TfZQ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZQ(QWidget* owner = nullptr);

    QGroupBox* GroupBox1;                    // "提取证明："
    QComboBox* ComboBox1;                    // "提 取 原 因："
    zkw::widgets::DateEdit* DateTimePicker1; // "申请时间："
    QPushButton* btnCertificate;             // "提取证明"
    QPushButton* btnSave;
    QPushButton* btnExit;
    QPushButton* btnApplication; // "申请书", never shown

    void FormShow();
    void btnCertificateClick();
    void btnSaveClick();
    void btnApplicationClick();

protected:
    void shown() override { FormShow(); }

private:
    bool checkInput();
};
