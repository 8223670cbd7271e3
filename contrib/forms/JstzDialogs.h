#pragma once

// The base-adjustment work list's search, abnormal-staff list and lowered-ratio notice.

#include "FormBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class DataGrid;
}

// "人员查找": opens the work list on the filter and leaves it in SysInfo.SortSql / SortParams.
class TfCXYG : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfCXYG(QWidget* owner = nullptr);
    void btnFindClick();
    QLineEdit* edEmpId;
    QLineEdit* edAccount;
    QLineEdit* edName;
    QComboBox* cbState;
    QPushButton* btnFind;
    QPushButton* btnExit;

protected:
    void shown() override;
};

class TFrm_JSTZ_LostPeople : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TFrm_JSTZ_LostPeople(QWidget* owner = nullptr);
    ~TFrm_JSTZ_LostPeople() override;
    zkw::widgets::DataGrid* DBGridEh1;
    QPushButton* btnExit;
};

class TfJSTZ_BLmsg2 : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfJSTZ_BLmsg2(QWidget* owner = nullptr);
    QLabel* lblLink;
    QPushButton* btnOK;
};
