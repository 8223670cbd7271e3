/*
 * Declares the staff number map window, which is both a form and a listener on its query. Changes
 * of the current record arrive in queryEvent and end in showSelected, so the edit boxes mirror the
 * query and hold no state of their own.
 */
#pragma once

#include "FormBase.h"

#include "Database.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zkw::widgets {
class DataGrid;
}

// "工号账号对照表": the staff numbers, aliases and department links of the unit's staff, on DM->aqGHZH.
class TfGHZH : public zkw::ui::TForm, public zkw::db::QueryListener {
    Q_OBJECT
public:
    explicit TfGHZH(QWidget* owner = nullptr);
    ~TfGHZH() override;

    zkw::widgets::DataGrid* DBGrid1;
    // 人员查询
    QLineEdit* EdtFindName;
    QLineEdit* EdtFindAccount;
    QLineEdit* EdtFindEmpid;
    QComboBox* CmbFindDept;
    QPushButton* BtnFind;
    // 工号、修正名修改
    QLineEdit* EdtAccount;
    QLineEdit* EdtName;
    QLineEdit* EdtEmpid;
    QLineEdit* EdtAlias;
    QPushButton* BtnSave;
    QPushButton* BtnImport;
    QPushButton* BtnExport;
    QPushButton* BtnHelp;
    QPushButton* BtnClear;
    QPushButton* BtnExit;
    QCheckBox* CheckBox1; // 基本公积金账号作为工号导入
    QProgressBar* ProgressBar1;

    // Opens the list and fills the department choice.
    void FormShow();
    void BtnFindClick();
    void BtnSaveClick();
    void BtnClearClick();
    void BtnImportClick();
    void BtnExportClick();
    void BtnHelpClick();

    // Public because it overrides the listener interface; the query calls it, not the form's own
    // handlers.
    void queryEvent(zkw::db::Query& query, zkw::db::QueryEvent event, int row) override;

protected:
    void shown() override { FormShow(); }

private:
    // Loads the full list again, without any search condition; selectAccount can then restore the
    // user's place.
    void reopenList();
    void selectAccount(const QString& account);
    void showSelected();
};
