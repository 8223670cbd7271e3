#pragma once

// The monthly deposit cap adjustment's window: the staff whose deposit was capped, one-key or corrected
// salaries, and the submission of both funds.

#include "FormBase.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zkw::widgets {
class DataGrid;
}

class TfRC_JSTZ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfRC_JSTZ(QWidget* owner = nullptr);
    ~TfRC_JSTZ() override;

    // The menu's check on the basic fund's last pay month.
    bool initInfo();
    void FormShow();
    // The mode controls; choosing the one-key mode again refills the table.
    void ModeChanged();
    void PLCL();
    void SaveAll();
    // "一键调整" / "信息校验及上传".
    void Submit();
    void Import();
    void Export();
    void Find();
    void SelectAll();
    void BulkEdit();

    bool errorShading = false;
    zkw::widgets::DataGrid* DBGridEh1;
    QRadioButton* rbYJTZ; // "单位确认工资无误，无需修改"
    QRadioButton* rbXGGZ; // "修改工资"
    QLineEdit *edAccount, *edName, *edIdCard;
    QPushButton *btnYJTZ, *btnCheck, *btnImport, *btnExport, *btnFind, *btnSelectAll, *btnPLXG, *btnExit;

protected:
    void shown() override;
    void reject() override;

private:
    void applyMode();
    bool shownOnce_ = false;
    bool closed_ = false;
};
