#pragma once

#include "FormBase.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class TStringGrid;

namespace zkw::widgets {
class DateEdit;
}

// "公积金汇缴书": the paper remittance book of a month, its change list and, in supplementary mode, the
// supplementary-payment list through the staff picker. Nothing is written to the database.
class TfHJS : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfHJS(QWidget* owner = nullptr);
    ~TfHJS() override;

    QRadioButton *rbJB, *rbBC; // "基本公积金", "补充公积金"
    QRadioButton *rbHJ, *rbBJ; // "汇缴", "补缴"
    QLineEdit *edYear, *edMonth, *edBank, *edAccount, *edAccountName, *edCheque;
    zkw::widgets::DateEdit* dtpPayDate; // "汇缴时间"
    QPushButton *btnModify, *btnHJS, *btnBG, *btnExit;

    // The month a remittance book may be printed for, "yyyymm".
    const QString& expectedMonth() const { return expected_; }

    void FormShow();
    void NameBtn();
    bool CheckData();
    bool CheckData1();
    bool GetRpt1();
    bool GetSendToJHBGRpt();
    void btnModifyClick();
    void btnHJSClick();
    void btnBGClick();

protected:
    void shown() override { FormShow(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refuse(const QString& message, const QString& field);
    QString expected_;
    TStringGrid* changeGrid_;
};

// The open remittance-book form, which the edit dialog checks through; null while none is open.
extern TfHJS* fHJS;
