#pragma once

#include "BatchUnsealing.h"
#include "DataModule.h"
#include "DirectSupplementary.h"
#include "FormBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace zkw::widgets {
class CurrencyEdit;
class DataGrid;
class MonthEdit;
} // namespace zkw::widgets

// "直联补缴": the staff to pick one person from with a period and a monthly amount, or "批量补缴" for a
// workbook of persons; both end in the centre's assessment and the payment confirmation.
class TfZLBJBL : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZLBJBL(QWidget* owner = nullptr);
    ~TfZLBJBL() override;

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4; // account, name, ID, staff number
    QComboBox *ComboBox2, *cbHjState;          // department, state of the year
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;  // 查询, 退出, 批量补缴
    zkw::widgets::DataGrid* DBGridEh1;
    QLabel* lblLink;
    zkw::widgets::MonthEdit *dtpFrom, *dtpTo;
    zkw::widgets::CurrencyEdit* edMonthly;
    QLineEdit *edName, *edAccount;
    zkw::widgets::CurrencyEdit* edSubtotal;
    QPushButton* btnDo; // 办理

    void FormShow();
    void ResetPeriod();
    // Opens the staff with the query fields' conditions; the row count.
    int GetData();
    void BitBtn1Click();
    void BitBtn3Click();
    void GridClick();
    void RecalcSubtotal();
    void btnDoClick();
    // The staff as listed now, for the batch import.
    PlbjStaffLookup listedStaff() const;

signals:
    // After FormShow (formshots picks a person then).
    void formShown();

protected:
    void shown() override
    {
        if (DM)
            FormShow();
    }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<DeptLink> depts_;
};

// "批量补缴": the workbook import of up to 180 persons and its submission.
class TfZLPLBJ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZLPLBJ(PlbjStaffLookup staff = {}, QWidget* owner = nullptr);

    QTableWidget* StringGrid1;
    QProgressBar* ProgressBar1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4; // 批量导入, 格式说明, 办理, 退出

    void ResetGrid();
    void setRows(const PlbjRows& rows);
    PlbjRows rows() const;
    // "批量导入"; file empty: the open dialog.
    void BitBtn1Click(const QString& file = {});
    void BitBtn3Click();

private:
    void paintTotals();
    PlbjStaffLookup staff_;
    int gridRows_ = 0; // rows after the headers in use
};
