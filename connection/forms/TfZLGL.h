#pragma once

#include "Database.h"
#include "FormBase.h"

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

// "职工变更业务查询": the direct-connect business log (DM->aqZL over ZLOperSerial) with its filters, the
// refresh from the centre, the export, the receipts and the documents of a successful business. The list
// is read again whenever the window comes back from a window it opened.
class TfZLGL : public zkw::ui::TForm, public zkw::db::QueryListener {
    Q_OBJECT
public:
    explicit TfZLGL(QWidget* owner = nullptr);
    ~TfZLGL() override;

    zkw::widgets::CodeCombo* cbZHLX; // the chosen code; "全部" gives none
    zkw::widgets::CodeCombo* cbYWLX;
    QComboBox* cbResult;
    QLineEdit* edtAccount;
    QLineEdit* edtName;
    QLineEdit* edtIdNo;
    QCheckBox* chkTime;
    QDateEdit* dtpBegin;
    QDateEdit* dtpEnd;
    QCheckBox* chkFreeze;
    QLabel* lblNote;
    QPushButton* btnQuery;
    QPushButton* btnExport;
    QPushButton* btnUpdate;
    QPushButton* btnReceipt;
    QPushButton* btnZYTZS;
    QPushButton* btnTJBB;
    QPushButton* btnYWQD;
    QPushButton* btnFCSHB;
    QPushButton* btnJSTZB;
    QPushButton* btnGZBG;
    QPushButton* btnExit;
    zkw::widgets::DataGrid* DBGridEh1;

    // What the window does each time it becomes active: lists, dates, the list (today's rows of the
    // business after the result box's "回执单").
    void FormActivate();
    void btnQueryClick();
    void btnExportClick();
    void btnUpdateClick();
    void btnReceiptClick();
    void btnZYTZSClick();
    void btnTJBBClick();
    void btnYWQDClick();
    void btnFCSHBClick();
    void btnJSTZBClick();
    void btnGZBGClick();
    void chkTimeClick();
    void chkFreezeClick();

    void queryEvent(zkw::db::Query& query, zkw::db::QueryEvent event, int row) override;

protected:
    void shown() override;
    void done(int result) override;

private:
    QString current(const char* field) const;
    void updateButtons();
    // A print dialog by class name; the list is read again when it has closed.
    void openPrintDialog(const QString& className);
};

// The log window while it is shown (the receipt print reads its list).
extern TfZLGL* fZLGL;
