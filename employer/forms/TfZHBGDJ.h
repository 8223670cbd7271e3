#pragma once

#include "FormBase.h"

class QLineEdit;
class QPushButton;
struct BranchChangeInput;

// "缴存网点变更登记": a deposit-branch change registered for the counter, new or edited (DWZHBG.isUpdate),
// stored and printed.
class TfZHBGDJ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZHBGDJ(QWidget* owner = nullptr);

    QLineEdit* edtCorpName;
    QLineEdit* edtCorpAcco;
    QLineEdit* edtOrgCode;
    QLineEdit* edtFormerPayBank;
    QLineEdit* edtNewlyPayBank;
    QLineEdit* edtAddr;
    QLineEdit* edtPostCode;
    QLineEdit* edtLinkMan;
    QLineEdit* edtTel;
    QPushButton* btnPrint; // "登记表"
    QPushButton* btnSave;
    QPushButton* btnExit;

    void FormShow();
    bool CheckData();
    void btnPrintClick();
    void btnSaveClick();

protected:
    void shown() override { FormShow(); }

private:
    BranchChangeInput input() const;
};
