#pragma once

#include "FormBase.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace zkw::widgets {
class CodeCombo;
}

// "职工封存状态查询": asks the centre whether a staff member's basic or supplementary account is sealed,
// by fund account or by ID number; the centre's answer is shown in a message box.
class TfZGFC : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZGFC(QWidget* owner = nullptr);

    QLineEdit* Edit1; // 职工账号
    QLineEdit* Edit2; // 证件号码
    zkw::widgets::CodeCombo* card_type_combobox;
    QRadioButton* RadioButton1; // 基本账户
    QRadioButton* RadioButton2; // 补充账户
    QPushButton* BitBtn1;       // 查询
    QPushButton* BitBtn2;       // 退出

    // Focus on the account, the card types filled with the first selected.
    void FormActivate();
    // A key typed into one field empties the other; Enter moves to "查询".
    void Edit1KeyPress(int key);
    void Edit2KeyPress(int key);
    // "查询".
    void s();
    void BitBtn2Click();

protected:
    void shown() override { FormActivate(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
};
