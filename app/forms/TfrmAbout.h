#pragma once

// "关于": the program's version and the centre's contacts.

#include "FormBase.h"

class QLabel;
class QPushButton;

class TfrmAbout : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* owner = nullptr);

    QLabel* Image1;
    QLabel* lbVersion;
    QLabel* lbWebSite;
    QLabel* lbDeveloper;
    QLabel* lbEmail;
    QPushButton* btnOK;

    // Opens "mailto:" + the address with the desktop's mail program.
    void lbEmailClick();

private:
    QString email_;
};
