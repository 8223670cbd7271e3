#pragma once

#include "FormBase.h"

class QLabel;
class QPushButton;

namespace zkw::widgets {
class DataGrid;
}

// "隶属于多个部门人员列表": staff numbers linked to several departments; closing the window removes those links.
class TfDupDept : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfDupDept(QWidget* owner = nullptr);
    ~TfDupDept() override;

    zkw::widgets::DataGrid* DBGrid1;
    QLabel* Label1;
    QPushButton* BtnExport;
    QPushButton* BtnExit;

    void FormShow();
    void BtnExportClick();
    void done(int result) override;

protected:
    void shown() override { FormShow(); }

private:
    bool linksDeleted_ = false;
};
