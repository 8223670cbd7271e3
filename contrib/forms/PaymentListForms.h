#pragma once

#include "DataModule.h"
#include "FormBase.h"
#include "PaymentRecords.h"

#include "Database.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class CodeCombo;
class DataGrid;
}

// A payment record list: filters, sorting, export, the result query and the voucher of a row. The centre's
// copies refresh from its download; the local lists only read and update their rows.
class PaymentListForm : public zkw::ui::TForm, public zkw::db::QueryListener {
    Q_OBJECT
public:
    PaymentListForm(PaymentList list, QWidget* owner);
    ~PaymentListForm() override;

    zkw::widgets::CodeCombo* cbZHLX; // the account type's code; "全部" gives none
    QComboBox* cbResult;
    QLineEdit *edtOperid = nullptr, *edtVoucher = nullptr;
    QCheckBox *chkTime, *chkFreeze = nullptr;
    QDateEdit *dtpBegin, *dtpEnd;
    QLabel* lblTime = nullptr;
    QPushButton *btnQuery, *btnExport, *btnExit, *btnUpdate = nullptr, *btnResult = nullptr, *btnVoucher = nullptr,
                *btnDetail = nullptr, *btnReprint = nullptr;
    zkw::widgets::DataGrid* DBGridEh1;

    void FormActivate();
    void btnQueryClick();
    void btnUpdateClick();
    void btnResultClick();
    void btnVoucherClick();
    void btnExportClick();
    void btnDetailClick();
    void btnReprintClick();
    void Enable_Btn();
    zkw::db::Query& query() const;
    QString current(const char* field) const;

    void queryEvent(zkw::db::Query& query, zkw::db::QueryEvent event, int row) override;

protected:
    void shown() override
    {
        if (DM)
            FormActivate();
    }
    void childClosed(zkw::ui::TForm& child, int result) override;
    void done(int result) override;

private:
    void reopen();
    PaymentList list_;
    QString baseSql_;
    bool activating_ = false;
};


// "汇缴查询", "补缴查询", "缓缴企业汇缴补缴查询": the centre's copies.
class TfZLHJGL_BG : public PaymentListForm {
    Q_OBJECT
public:
    explicit TfZLHJGL_BG(QWidget* owner = nullptr);
};
class TfZLBJGL_BG : public PaymentListForm {
    Q_OBJECT
public:
    explicit TfZLBJGL_BG(QWidget* owner = nullptr);
};
class TfZLHJGL_BG_YQ : public PaymentListForm {
    Q_OBJECT
public:
    explicit TfZLHJGL_BG_YQ(QWidget* owner = nullptr);
};
// "直联汇缴管理", "直联补缴管理": the unit's own direct-connect payments.
class TfZLHJGL : public PaymentListForm {
    Q_OBJECT
public:
    explicit TfZLHJGL(QWidget* owner = nullptr);
};
class TfZLBJGL : public PaymentListForm {
    Q_OBJECT
public:
    explicit TfZLBJGL(QWidget* owner = nullptr);
};

// The rows of one supplementary payment ("直联补缴管理"): the centre's by voucher number, the local ones by
// trace number.
class PaymentDetailForm : public zkw::ui::TForm {
    Q_OBJECT
public:
    PaymentDetailForm(bool centre, QWidget* owner);
    ~PaymentDetailForm() override;

    QString operid, voucher_num; // set by the opener
    QLineEdit *edtAccount, *edtName, *edtZhlx, *edtBjyy, *edtTime, *edtResult;
    QCheckBox* chkFreeze;
    QPushButton *btnQuery, *btnExport, *btnExit;
    zkw::widgets::DataGrid* DBGridEh1;

    void FormActivate();
    void btnQueryClick();
    zkw::db::Query& query() const;

protected:
    void shown() override
    {
        if (DM)
            FormActivate();
    }
    void done(int result) override;

private:
    bool centre_;
    QString baseSql_;
};

class TfZLBJGLMX_BG : public PaymentDetailForm {
    Q_OBJECT
public:
    explicit TfZLBJGLMX_BG(QWidget* owner = nullptr);
};
class TfZLBJGLMX : public PaymentDetailForm {
    Q_OBJECT
public:
    explicit TfZLBJGLMX(QWidget* owner = nullptr);
};
