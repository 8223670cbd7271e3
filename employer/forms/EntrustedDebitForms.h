#pragma once

// The entrusted-debit windows: application and its result, contact change, termination, the look-up of
// the agreement and the log of submissions.

#include "EntrustedDebit.h"
#include "FormBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class DataGrid;
}

// "委托扣款申请".
class TfSSWTKK : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfSSWTKK(QWidget* owner = nullptr);
    bool initInfo();

    QLabel* lblUnitCode;
    QLabel* lblUnitName;
    QLineEdit* edtFKZH;
    QComboBox* cbbQYXX;
    QLineEdit* edtLXR;
    QLineEdit* edtLXDH;
    QLabel* lblGuide; // "详细请点击"
    QPushButton* btnSubmit;
    QPushButton* btnClear;
    QPushButton* btnExit;

    void FormShow();
    void Clear();
    void btnSubmitClick();

protected:
    void shown() override { FormShow(); }

public:
    DebitUnit unit_; // the unit row initInfo read
};

// "委托扣款申请": the result of the application and its audit form.
class TfWTKKSQ_Msg : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfWTKKSQ_Msg(QWidget* owner = nullptr);

    QLabel* Image1;
    QLabel* lblMsg;
    QPushButton* btnReceipt; // "回执单"
    QPushButton* btnExit;

    void FormShow();

protected:
    void shown() override { FormShow(); }
};

// "委托扣款联系信息修改".
class TfWTKKXG : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfWTKKXG(QWidget* owner = nullptr);
    bool initInfo();

    QLineEdit* edtUnitCode;
    QLineEdit* edtUnitName;
    QLineEdit* edtFKZH;
    QLineEdit* edtFKZHMC;
    QLineEdit* edtLXR;
    QLineEdit* edtDWDZ;
    QLineEdit* edtDWYB;
    QLineEdit* edtLXDH;
    QPushButton* btnSubmit;
    QPushButton* btnExit;

    void FormShow();
    void btnSubmitClick();

protected:
    void shown() override { FormShow(); }

public:
    DebitUnit unit_; // the unit row initInfo read
};

// "委托扣款终止".
class TFWTKKJY : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TFWTKKJY(QWidget* owner = nullptr);
    bool initInfo();

    QLineEdit* edtUnitCode;
    QLineEdit* edtUnitName;
    QLineEdit* edtLastPayMonth;
    QLineEdit* edtFKZH;
    QLineEdit* edtFKZHMC;
    QLineEdit* edtLXR;
    QLineEdit* edtLXDH;
    QPushButton* btnSubmit;
    QPushButton* btnExit;

    void FormShow();
    void btnSubmitClick();

protected:
    void shown() override { FormShow(); }

public:
    DebitUnit unit_; // the unit row initInfo read
};

// "委托扣款信息查询".
class TfWTKKCX : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfWTKKCX(QWidget* owner = nullptr);
    bool initInfo();

    QLineEdit* edtUnitCode;
    QLineEdit* edtFKZH;
    QLineEdit* edtFKZHMC;
    QLineEdit* edtLXR;
    QLineEdit* edtLXDH;
    QLineEdit* edtDWDZ;
    QLineEdit* edtDWYB;
    QLineEdit* edtQYXX;
    QLineEdit* edtHDFS;
    QLineEdit* edtQYRQ;
    QPushButton* btnExit;

    void FormShow();

protected:
    void shown() override { FormShow(); }

public:
    DebitUnit unit_; // the unit row initInfo read
};

// "委托扣款查询审核": the local log of the submissions.
class TfWTCXGL : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfWTCXGL(QWidget* owner = nullptr);
    ~TfWTCXGL() override;

    zkw::widgets::DataGrid* DBGridEh1;
    QPushButton* btnDownload; // "审核单下载"
    QPushButton* btnExit;

    void FormShow();

protected:
    void shown() override { FormShow(); }
};
