#pragma once

#include "FormBase.h"

class QLabel;
class QPushButton;
class QHBoxLayout;

// A message with a link: caption, first line, the link line and its address set by the caller.
class TfMsgUrl : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfMsgUrl(QWidget* owner = nullptr);

    // Caption, the two lines and the address the second opens.
    void SetMessage(const QString& caption, const QString& line1, const QString& line2, const QString& address);

    QString url;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1; // 确定

    void Label2Click();

protected:
    // The row of buttons, for forms that add their own.
    QHBoxLayout* buttons_;
};
