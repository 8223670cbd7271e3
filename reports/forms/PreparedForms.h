#pragma once

#include "FormBase.h"
#include "PreparedChanges.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TStringGrid;

namespace zkw::widgets {
class DataGrid;
class DateEdit;
class MonthEdit;
} // namespace zkw::widgets

// "预处理业务管理": the way to the three managers of prepared business.
class TfZHGL : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZHGL(QWidget* owner = nullptr);
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *btnExit; // 变更管理, 补缴管理, 提取管理, 退出
};

// "提取管理": the withdrawals prepared for the counter, searched, deleted, printed and exported.
class TfTQCX : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfTQCX(QWidget* owner = nullptr);
    ~TfTQCX() override;

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5; // account, name, ID number, staff number, name correction
    QComboBox *ComboBox1, *ComboBox2;                  // account type, department
    QPushButton *BitBtn4, *BitBtn2, *BtnPrint, *BitBtn3, *btnExit; // 查询, 删除, 报表, 导出, 退出
    QCheckBox *cbDJ, *ckbdelselect;
    zkw::widgets::DataGrid* DBGridEh1;

    void FormActivate();
    void BitBtn4Click();
    void BitBtn2Click();
    void BtnPrintClick();
    void BitBtn3Click();
    void cbDJClick();
    void ckbdelselectClick();

protected:
    void shown() override { FormActivate(); }

private:
    void reopen();
    QString currentSql_;
    zkw::db::Params currentParams_;
};

// "报表选择": the withdrawal certificate of the chosen withdrawal (TQ).
class TfTQBB : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfTQBB(QWidget* owner = nullptr);
    zkw::widgets::DateEdit* DateTimePicker1; // "填表日期："
    QPushButton *BtnPrint, *BtnApply, *btnExit; // 提取证明, 申请书 (hidden), 退出
};

// "公积金汇缴变更清册": the month's prepared changes printed on the paper change list.
class TfBGQC : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfBGQC(QWidget* owner = nullptr);
    zkw::widgets::MonthEdit* DateTimePicker1; // "缴交年月："
    QPushButton *BitBtn1, *BitBtn2, *btnExit;  // 基本变更清册, 补充变更清册, 退出
    bool GetRpt(bool basic);
    void print(bool basic);

private:
    TStringGrid* grid_;
};

// "封存报表": the sealing rosters of the reprinted operation (FC) or of the month, and its disk.
class TfRptFCRG : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfRptFCRG(QWidget* owner = nullptr);
    zkw::widgets::DateEdit* DateTimePicker1; // "填表日期："
    QLineEdit* edtJCWD;                      // "缴存单位：", the deposit branch
    QLabel* lblHint;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn6, *BitBtn7, *BitBtn8, *btnExit;
    void FormShow();
    void printThis(bool basic);
    void printMonth(bool basic);
    void BitBtn8Click();

protected:
    void shown() override { FormShow(); }

private:
    bool branchGiven();
    TStringGrid* grid_;
};

// "内部封存报表": the stop application of the reprinted operation (FC, FC2).
class TfRPTNBFC : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfRPTNBFC(QWidget* owner = nullptr);
    zkw::widgets::DateEdit* DateTimePicker1; // "填表日期："
    QPushButton *BitBtn1, *btnCancel;        // 申请表, 退出
};
