#pragma once

#include "FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The sealing disk of this operation (FC) or of the month, basic or supplementary, with the contact and
// phone kept in FC.
class TfOutExcel_FCRG : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfOutExcel_FCRG(QWidget* owner = nullptr);

    QLineEdit* edtContact; // "联系人："
    QLineEdit* edtPhone;   // "联系电话："
    QPushButton* btnJb;    // "基本公积金" under "导出此次操作盘片："
    QPushButton* btnBc;
    QPushButton* btnJbMonth; // under "导出当月全部封存人员盘片："
    QPushButton* btnBcMonth;
    QLabel* lblHint;

    void FormShow();
    void exportDisk(bool basic, bool month);

protected:
    void shown() override { FormShow(); }
    // However the form closes, the contact and phone stay for the next disk.
    void done(int result) override;
};
