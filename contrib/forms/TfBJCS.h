#pragma once

#include "FormBase.h"
#include "SupplementaryEntry.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class CurrencyEdit;
class MonthEdit;
} // namespace zkw::widgets

// "补缴清册生成": one person's supplementary payment, handed back in BJ when closed with "保存".
class TfBJCS : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfBJCS(QWidget* owner = nullptr);

    QGroupBox* gbStaff; // "职工信息"
    QLineEdit *edName, *edAccount, *edCurrency, *edIdCard;
    QGroupBox* gbDetail; // "补缴明细："
    QComboBox* cbReason;
    QCheckBox* cbTwoPeriods;
    QGroupBox *gbPeriod1, *gbPeriod2;
    zkw::widgets::MonthEdit *dtpFrom1, *dtpTo1, *dtpFrom2, *dtpTo2;
    QLineEdit *edRatio1, *edRatio2;
    zkw::widgets::CurrencyEdit *edMonthly1, *edSubtotal1, *edMonthly2, *edSubtotal2, *edTotal;
    QLabel* lblLink; // "历年上下限查询"
    QPushButton *btnSave, *btnExit;

    void FormActivate();
    void EnablePeriod2();
    void RecalcSubtotals();
    qint64 GetMoney1() const;
    qint64 GetMoney2() const;
    bool VerifyInput();
    void btnSaveClick();
    // The entry as the fields hold it.
    SupplementaryEntry entry() const;

protected:
    void shown() override { FormActivate(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTotal();
    void checkPeriodDates(int period);
};
