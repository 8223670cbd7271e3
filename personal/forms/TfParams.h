#pragma once

#include "FormBase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zkw::widgets {
class DateEdit;
}

// "待销户停缴" (caption from Out.FrmCap): the operation date and, for a pending-close stop, the stop reason,
// returned in Out.
class TfParams : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfParams(QWidget* owner = nullptr);

    QGroupBox* GroupBox1;
    zkw::widgets::DateEdit* DateTimePicker1;
    QLabel* lblQuestion;
    QLabel* Label2; // "停缴原因"
    QComboBox* ComboBox1;
    QPushButton* btnSubmit;
    QPushButton* btnExit;
    QPushButton* btnJB; // "基本申请表", never shown
    QPushButton* btnBC; // "补充申请表", never shown

    void FormShow();
    void btnSubmitClick();
    void btnExitClick();
    void btnJBClick();
    void btnBCClick();

protected:
    void shown() override { FormShow(); }
    // Left any way but by a successful "提交": no date goes back.
    void done(int result) override;
};
