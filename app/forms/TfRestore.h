#pragma once

#include "FormBase.h"

class QLabel;
class QPushButton;

// "数据恢复": replaces the database with a backup and brings it up to date.
class TfRestore : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfRestore(QWidget* owner = nullptr);

    QLabel* Label1;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
};
