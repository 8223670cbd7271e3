#pragma once

#include "FormBase.h"
#include "TransferOut.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class DateEdit;
}

// "转出" / "待转出停缴": the people the staff picker handed over (property t_ZCList or t_DZCTJList) sent to
// the centre, the business chosen by ZY.isDZC; opened from the change management with ZY.isUpdate for
// a prepared transfer out.
class TfZC : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZC(QWidget* owner = nullptr);

    QGroupBox* GroupBox1; // "转移通知书："
    QLineEdit* Edit1;     // unit name
    QLineEdit* Edit2;     // unit account
    QLineEdit* Edit3;     // month paid up to
    zkw::widgets::DateEdit* DateTimePicker1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *lblHint, *lblTJDeadline, *lblQuestion;
    QComboBox* cboTJDeadline;
    QPushButton* btnSubmit;
    QPushButton* btnExit;
    // Never shown.
    QPushButton *btnTZD, *btnJBQD, *btnBCQD, *btnJBSQ, *btnBCSQ;

    void FormShow();
    bool CheckFormat_Data();
    void btnSubmitClick();
    void doZCNew();
    void doDZCTJNew();
    void btnTZDClick();
    void btnQDClick(bool basic);
    void btnSQClick(bool basic);
    void btnJBQDClick() { btnQDClick(true); }
    void btnBCQDClick() { btnQDClick(false); }
    void btnJBSQClick() { btnSQClick(true); }
    void btnBCSQClick() { btnSQClick(false); }

    // The persons handed over, in the order the last submission sorted them.
    const QList<TZHY>& persons() const { return list_; }
    bool submitDone() const { return state_.submitDone; }

protected:
    void shown() override { FormShow(); }

private:
    TransferOutInput input() const;
    void submit(bool pendingTransfer);
    bool readyPrint();

    QList<TZHY> list_;
    TransferOutState state_;
};
