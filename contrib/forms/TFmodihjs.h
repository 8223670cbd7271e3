#pragma once

#include "FormBase.h"

class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class CurrencyEdit;
}

// "修改汇缴书": the remittance book's figures as computed, overwritten by hand before it is printed.
class TFmodihjs : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TFmodihjs(QWidget* owner = nullptr);

    // "修改前" (read-only) and "修改后" of the four amounts and the four head counts.
    QLineEdit *edLastSumOld, *edAddSumOld, *edDelSumOld, *edThisSumOld;
    QLineEdit *edLastNumOld, *edAddNumOld, *edDelNumOld, *edThisNumOld;
    zkw::widgets::CurrencyEdit *edLastSum, *edAddSum, *edDelSum, *edThisSum;
    QLineEdit *edLastNum, *edAddNum, *edDelNum, *edThisNum;
    QPushButton *btnPrint, *btnExit;

    void FormActivate();
    bool CheckData();
    void btnPrintClick();

protected:
    void shown() override { FormActivate(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
};
