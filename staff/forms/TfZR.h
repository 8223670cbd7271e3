#pragma once

#include "FormBase.h"
#include "TransferIn.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class CodeCombo;
class DateEdit;
} // namespace zkw::widgets

// "转入": a new direct-connect transfer in of one person from the centre's sealing account, or the edit of
// a transfer prepared offline (DBFormInfo.IsEdit, the row of DBFormInfo.Data).
class TfZR : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZR(QWidget* owner = nullptr);

    zkw::widgets::CodeCombo* ComboBox1;
    zkw::widgets::DateEdit* DateTimePicker1;
    QLineEdit* Edit3;
    zkw::widgets::CodeCombo* ComboBox4;
    QLineEdit* Edit4;
    QLineEdit* Edit5_12;
    QLabel* lblAccount;
    QPushButton* btnSave;
    QPushButton* btnExit;
    QPushButton* btnPrint; // "转移通知单", never shown

    void FormActivate();
    void EmptyData();
    void GetData();
    void ComboBox1Click();
    void btnSaveClick();
    void btnExitClick();
    void btnPrintClick();

    // The person as typed.
    TransferInInput input() const;

protected:
    void shown() override { FormActivate(); }

private:
    void SaveData(const TransferInInput& in);
    void offerUnsealing(const TZHY& entry);
};
