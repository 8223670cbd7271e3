/*
 * Each of the three businesses has an input form, a result window and a log list. The input forms
 * load their data when shown() calls FormShow(), not in the constructor. The result windows take
 * only an owner, since their constructors read a shared record that has to be filled beforehand.
 */
#pragma once

// The deposit-branch change, the closing and the supplementary account: input, result and log windows.

#include "UnitBusinessForms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfDWJCWDBG : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfDWJCWDBG(QWidget* owner = nullptr);

    void FormShow();
    void cbbNewAreaChange();
    // Snapshot of the current fields, handed to the business through a callback.
    BranchChangeRequest input() const;
    void btnSubmitClick();

    // Child widgets created in the constructor; Qt deletes them together with the form.
    QLineEdit* edtUnitCode;
    QLineEdit* edtUnitName;
    QLineEdit* edtCurArea;
    QLineEdit* edtCurBranch;
    QComboBox* cbbNewArea;
    QComboBox* cbbNewBranch;
    QLabel* lblBranchLink; // "业务网点查看"
    QPushButton* btnSubmit;
    QPushButton* btnExit;

protected:
    // A form that was built but not yet shown has empty fields, and input() then returns an empty
    // unit code.
    void shown() override { FormShow(); }
};

class TfDWJCWDBG_Msg : public TBusinessResultForm {
    Q_OBJECT
public:
    explicit TfDWJCWDBG_Msg(QWidget* owner = nullptr);
};

class TfZLWDBGGL : public TBusinessLogList {
    Q_OBJECT
public:
    explicit TfZLWDBGGL(QWidget* owner = nullptr);
};

class TfDWXH : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfDWXH(QWidget* owner = nullptr);

    void FormShow();
    ClosingRequest input() const;
    void btnSubmitClick();

    QLineEdit* edtUnitCode;
    // Display only; input() does not pass it on.
    QLineEdit* edtSuppCode;
    QLineEdit* edtUnitName;
    QLineEdit* edtCreditCode;
    QComboBox* cbbReason;
    QPushButton* btnSubmit;
    QPushButton* btnExit;

protected:
    void shown() override { FormShow(); }
};

class TfDWZHXH_Msg : public TBusinessResultForm {
    Q_OBJECT
public:
    explicit TfDWZHXH_Msg(QWidget* owner = nullptr);
};

class TfZLDWZHXHGL : public TBusinessLogList {
    Q_OBJECT
public:
    explicit TfZLDWZHXHGL(QWidget* owner = nullptr);
};

class TfDWBCZHKH : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfDWBCZHKH(QWidget* owner = nullptr);

    void FormShow();
    SupplementaryOpeningInput input() const;
    void btnSubmitClick();
    void btnClearClick();

    QLineEdit* edtUnitCode;
    QLineEdit* edtUnitName;
    QLineEdit* edtConnector;
    QLineEdit* edtTelephone;
    QLineEdit* edtAddress;
    QLineEdit* edtPostCode;
    QLineEdit* edtQualification;
    QLineEdit* edtAffiliation;
    QLineEdit* edtEconomicType;
    QLineEdit* edtNature;
    QLineEdit* edtBranch;
    QLineEdit* edtStartMonth;
    QLineEdit* edtPayDay;
    QLineEdit* edtDepositDay;
    QLineEdit* edtRatioFlag;
    QLineEdit* edtAccountKind;
    // Linked with cbbPersonRatio in the constructor, so both are at the same index and one choice
    // sets the two.
    QComboBox* cbbUnitRatio;
    QComboBox* cbbPersonRatio;
    QPushButton* btnSubmit;
    QPushButton* btnClear;
    QPushButton* btnExit;

protected:
    void shown() override { FormShow(); }
};

// The new supplementary account, with its audit form.
class TDWBCZHKHCG : public TBusinessResultForm {
    Q_OBJECT
public:
    explicit TDWBCZHKHCG(QWidget* owner = nullptr);
};

class TfZLDWBCKHGL : public TBusinessLogList {
    Q_OBJECT
public:
    explicit TfZLDWBCKHGL(QWidget* owner = nullptr);
};
