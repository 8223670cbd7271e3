#pragma once

#include "FormBase.h"
#include "PreparedChanges.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class DataGrid;
}

// "变更管理": the staff business prepared for the counter, searched, edited again, deleted, re-dated,
// exported and reprinted.
class TfBGCG : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfBGCG(QWidget* owner = nullptr);
    ~TfBGCG() override;

    QGroupBox* GroupBox1; // "查询条件："
    QComboBox *cbZHLX, *cbYWLX, *cbDept;
    QLineEdit *edtAccount, *edtName, *edtAlias, *edtID, *edtEmpid;
    QPushButton *btnQuery, *btnEdit, *btnDelete, *btnReport, *btnRedate, *btnExport, *btnExit;
    QCheckBox *cbDJ, *ckbdelselect;
    zkw::widgets::DataGrid* DBGridEh1;

    void FormActivate();
    void EnableButton();
    void btnQueryClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnReportClick();
    void btnRedateClick();
    void btnExportClick();
    void cbDJClick();
    void ckbdelselectClick();
    // The current query (base and the last search's conditions), without ORDER BY.
    QString currentSql() const { return currentSql_; }

protected:
    void shown() override { FormActivate(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool noRows();
    void reopen();

    QList<DeptLink> depts_;
    QString currentSql_;
    zkw::db::Params currentParams_;
};
