#pragma once

#include "FormBase.h"

class QGroupBox;
class QPushButton;

namespace zkw::widgets {
class DataGrid;
}

// "缴存网点变更查询": the stored branch change registrations, printed again, edited or deleted. The list is
// opened whenever the form is shown or a registration it opened has closed.
class TfZHBGCX : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZHBGCX(QWidget* owner = nullptr);

    QGroupBox* GroupBox1; // "查询条件："
    zkw::widgets::DataGrid* DBGridEh1;
    QPushButton* btnReport;
    QPushButton* btnModify;
    QPushButton* btnDelete;
    QPushButton* btnExit;

    void FormActivate();
    void btnReportClick();
    void btnModifyClick();
    void btnDeleteClick();

protected:
    void shown() override { FormActivate(); }
    void childClosed(zkw::ui::TForm&, int) override { FormActivate(); }
};
