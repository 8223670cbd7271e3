#pragma once

#include "FormBase.h"
#include "OpeningRules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QValidator;

namespace zkw::widgets {
class CodeCombo;
class CurrencyEdit;
class DateEdit;
} // namespace zkw::widgets

// The single account opening: a new direct-connect opening, the prefilled supplementary opening after a
// basic one, or the edit of an opening prepared offline (DBFormInfo.IsEdit, the row of DBFormInfo.Data).
class TfKH : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfKH(QWidget* owner = nullptr);

    zkw::widgets::CodeCombo* ComboBox1;
    zkw::widgets::DateEdit* DateTimePicker1;
    QLineEdit* Edit3;
    zkw::widgets::CodeCombo* card_type_combobox;
    QLineEdit* Edit4;
    QComboBox* sex_combobox;
    zkw::widgets::DateEdit* birth_DateTimePicker;
    QLineEdit* Edit5_12;
    zkw::widgets::CurrencyEdit* CurrencyEdit1;
    QComboBox* ComboBox2;
    zkw::widgets::CurrencyEdit* CurrencyEdit2;
    zkw::widgets::CodeCombo* ComboBox3;
    QLabel *Label1, *lblCardType, *lblSex, *lblBirth, *lblAccount, *lblHint;
    QPushButton* btnQuery;
    QPushButton* btnSave;
    QPushButton* btnExit;

    void FormActivate();
    void EmptyData();
    void ComboBox1Click();
    void card_type_comboboxChange();
    void Edit4Exit();
    void CurrencyEdit1Exit();
    void ComboBox2Change();
    void btnQueryClick();
    void btnSaveClick();
    void btnExitClick();

    // The person as typed.
    SingleOpeningInput input() const;

protected:
    void shown() override { FormActivate(); }

private:
    bool SaveData(const SingleOpeningInput& in);
    bool is04M() const;
    void showForeignerFields(bool show);
    void setRatioMode(bool supplementary);
    void recomputeDeposit(bool zeroWithoutRatio);
    void fillFromEditedRow();

    QValidator* nonAsciiName_;
};
