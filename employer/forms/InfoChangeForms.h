#pragma once

// The unit's information changes: basic data from the legal-person register, contact data as typed,
// their result and their log.

#include "SqlHelpers.h"
#include "UnitBusinessForms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfDWJBXXXG : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfDWJBXXXG(QWidget* owner = nullptr);

    // The unit row, then the register lookup; false: the form is not shown.
    bool initInfo();
    // The unit row into the form's own record; false (told) when there is none.
    bool loadUnit();
    void FormShow();
    BasicInfoInput input() const;
    void btnSubmitClick();

    QLabel* lblUnitCode;
    QLabel* lblCreditCode;
    QLineEdit* edtOldUnitName;
    QLineEdit* edtOldPrincipal;
    QLineEdit* edtOldCertKind;
    QLineEdit* edtOldCategory;
    QLineEdit* edtOldNature;
    QLineEdit* edtOldQualification;
    QLineEdit* edtNewUnitName;
    QLineEdit* edtNewPrincipal;
    QComboBox* cbbNewCertKind;
    QLineEdit* edtNewCategory;
    QComboBox* cbbNewNature;
    QComboBox* cbbNewQualification;
    QLabel* lblClick; // "请点击"
    QLabel* lblDetail; // "详情"
    QPushButton* btnSubmit;
    QPushButton* btnExit;

    QStringList dwxzList; // unit natures of the register
    QStringList frlbList; // certificate kinds of the legal representative

protected:
    void shown() override { FormShow(); }

private:
    TUnitInfoNew unit_;
};

class TfDWLXXXXG : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfDWLXXXXG(QWidget* owner = nullptr);

    bool initInfo();
    void FormShow();
    ContactInfoInput input() const;
    void btnSubmitClick();

    QLabel* lblUnitCode;
    QLabel* lblCreditCode;
    QLabel* lblUnitName;
    QLineEdit* edtOldAddress;
    QLineEdit* edtOldPostCode;
    QLineEdit* edtOldConnector;
    QLineEdit* edtOldMobile;
    QLineEdit* edtOldPhone;
    QLineEdit* edtNewAddress;
    QLineEdit* edtNewPostCode;
    QLineEdit* edtNewConnector;
    QLineEdit* edtNewMobile;
    QLineEdit* edtNewPhone;
    QPushButton* btnSubmit;
    QPushButton* btnExit;

protected:
    void shown() override { FormShow(); }

private:
    TUnitInfoNew unit_;
};

// The outcome of either change, as FtpParams holds it.
class TfDWXXXG_Msg : public TBusinessResultForm {
    Q_OBJECT
public:
    explicit TfDWXXXG_Msg(QWidget* owner = nullptr);
};

class TfDWXXXGGL : public TBusinessLogList {
    Q_OBJECT
public:
    explicit TfDWXXXGGL(QWidget* owner = nullptr);
};
