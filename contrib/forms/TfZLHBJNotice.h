#pragma once

#include "FormBase.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

// "直联汇补缴": the pledge before a payment, and the way to a timed-out payment's result.
class TfZLHBJNotice : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZLHBJNotice(QWidget* owner = nullptr);

    QWidget *Panel1, *Panel2;
    QCheckBox *CheckBox1, *CheckBox2; // pledge, skip
    QLabel *Label1, *Label2, *Label3;  // pledge text, timeout text, "跳过"
    QLabel *LinkHJ, *LinkBJ;           // 【直联汇缴管理】, 【直联补缴管理】
    QPushButton *BitBtn1, *BitBtn2;    // 继续, 返回

    void RefreshLinks();
    void CheckBoxClick();

protected:
    void shown() override { RefreshLinks(); }
    void childClosed(zkw::ui::TForm& child, int result) override;

private:
    void openList(const QString& className);
};
