#pragma once

#include "FormBase.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace zkw::widgets {
class DateEdit;
}

// The date-range chooser before the unit's or the staff's postings: "下载" gives the range in
// SysInfo.Params, "查询" gives "query", "退出" leaves it empty.
class TPostingsChooser : public zkw::ui::TForm {
    Q_OBJECT
public:
    TPostingsChooser(QWidget* owner, bool staff);

    QGroupBox* GroupBox1;
    zkw::widgets::DateEdit* DateTimePicker1; // start
    zkw::widgets::DateEdit* DateTimePicker2; // end
    QLabel* Label3; // the note
    QPushButton* BitBtn1; // 下载
    QPushButton* BitBtn3; // 查询
    QPushButton* BitBtn2; // 退出

    void FormActivate();
    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void shown() override { FormActivate(); }

private:
    bool staff_;
};

// "单位账户明细信息"
class TfDWJYMX : public TPostingsChooser {
    Q_OBJECT
public:
    explicit TfDWJYMX(QWidget* owner = nullptr) : TPostingsChooser(owner, false) {}
};

// "职工账户明细信息"
class TfZGJYMX : public TPostingsChooser {
    Q_OBJECT
public:
    explicit TfZGJYMX(QWidget* owner = nullptr) : TPostingsChooser(owner, true) {}
};

// "职工信息下载与查询": "download" or "query" in SysInfo.Params.
class TfDownloadQry : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfDownloadQry(QWidget* owner = nullptr);

    QPushButton* BitBtn1; // 下载
    QPushButton* BitBtn3; // 查询
    QPushButton* BitBtn2; // 退出

    void BitBtn1Click();
    void BitBtn3Click();
};
