#pragma once

#include "FormBase.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

// The terms of a business (a picture), accepted before the business form opens.
class TfNotice : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfNotice(QWidget* owner = nullptr);

    int NoticeID = 0; // 1..19

    QScrollArea* ScrollBox1;
    QLabel* Image1;
    QCheckBox* CheckBox1; // 以上条款本单位已知晓并接受
    QPushButton* Button1; // 继续
    QPushButton* Button2; // 返回

    // The business name of a notice id; empty outside 1..19.
    static QString BusinessName(int noticeId);
    // Caption and picture of NoticeID (also when the form is shown).
    void LoadNotice();

protected:
    void shown() override { LoadNotice(); }
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollOneLine(int delta);
};

// Shows the notice of the business modally; true when the user accepted it ("继续").
bool ShowBusinessNotice(int noticeId);
