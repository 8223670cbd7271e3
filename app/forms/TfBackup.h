#pragma once

#include "FormBase.h"

class QLabel;
class QPushButton;

// The one-action maintenance screens (backup, restore): a text, the action button and "退出". Creates
// the three controls under the given names and connects "退出" to close the form.
void BuildOneActionForm(zkw::ui::TForm* form, const QString& text, const QString& action, QLabel*& label,
                        QPushButton*& ok, QPushButton*& cancel);

// "数据备份": copies the database to a backup file.
class TfBackup : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfBackup(QWidget* owner = nullptr);

    QLabel* Label1;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
};
