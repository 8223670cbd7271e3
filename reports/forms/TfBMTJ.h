#pragma once

#include "DeptStats.h"
#include "FormBase.h"

class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zkw::widgets {
class MonthEdit;
}

// "部门统计": each department's remittance and this month's supplementary payments, the monthly
// statistics per department and person, and the summary's export.
class TfBMTJ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfBMTJ(QWidget* owner = nullptr);

    QTableWidget* StringGrid1;
    zkw::widgets::MonthEdit* DateTimePicker1; // 选择月份
    QRadioButton* RadioButton1; // 基本
    QRadioButton* RadioButton2; // 补充
    QPushButton* btnHJ; // 汇缴明细
    QPushButton* btnBJ; // 补缴明细
    QPushButton* btnZQ; // 支取明细
    QPushButton* BitBtn1; // 导出
    QPushButton* BitBtn2; // 退出

    void FormShow();
    void printStats(DeptStatKind kind);
    void BitBtn1Click();
    const QList<DeptSummaryRow>& summary() const { return rows_; }

protected:
    void shown() override { FormShow(); }

private:
    QList<DeptSummaryRow> rows_;
};
