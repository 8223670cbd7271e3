#pragma once

#include "FormBase.h"
#include "PayerAccounts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "新增支付银行信息": a payer account typed for the current payment (nothing is stored here).
class TfHBJZHXX : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfHBJZHXX(QWidget* owner = nullptr);

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4; // 付款账号, 开户行清算行号, 付款方户名, 组织机构代码
    QComboBox* ComboBox1;                      // 付款银行名称
    QLabel *LabelBoc, *LabelLink;
    QPushButton *BitBtn1, *BitBtn2;            // 确定, 取消

    void FormShow();
    void ComboBox1Change();
    void BitBtn1Click();
    bool CheckInput();
    PayerRow typed() const;
};

// "汇补缴账户管理": which stored account a new one replaces; `account` stays empty when none.
class TfDeleteHBJInfo : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfDeleteHBJInfo(QWidget* owner = nullptr);

    QRadioButton* RadioButtons[3];
    QPushButton *BitBtn1, *BitBtn2; // 替换, 取消
    QString account;

    void FormShow();
    void BitBtn1Click();
};
