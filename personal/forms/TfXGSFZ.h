#pragma once

#include "FormBase.h"

class QPushButton;

namespace zkw::widgets {
class DataGrid;
}

// "个人基本信息变更": staff ID numbers corrected in one grid, stored as prepared changes and printed as the
// application; names corrected only for the paper.
class TfXGSFZ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfXGSFZ(QWidget* owner = nullptr);

    zkw::widgets::DataGrid* DBGridEh1;
    QPushButton* btnApply; // "申请表"
    QPushButton* btnSave;
    QPushButton* btnExit;

    void FormShow();
    void btnApplyClick();
    void btnSaveClick();
    // Ctrl+Del in the grid: the current row leaves the work table.
    void deleteCurrentRow();

protected:
    void shown() override { FormShow(); }
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void postPendingEdit();
    void sortByMarks();
    void showCount();
};
