#pragma once

#include "BatchUnsealing.h"
#include "FormBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class DataGrid;
}

// "补缴管理": the supplementary entries kept locally, searched, sorted, deleted and exported.
class TfBJGL : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfBJGL(QWidget* owner = nullptr);
    ~TfBJGL() override;

    QGroupBox* GroupBox1; // "查询条件："
    QLineEdit *Edit1, *Edit2, *Edit3; // account, name, staff number
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3; // account type, department, reason
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *btnExit; // 查询, 删除, 导出, 退出
    QCheckBox *cbDJ, *ckbMSelect;
    zkw::widgets::DataGrid* DBGridEh1;

    void FormActivate();
    // Opens the entries with the typed conditions; the row count.
    int GetData();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void cbDJClick();
    void ckbMSelectClick();

protected:
    void shown() override { FormActivate(); }

private:
    QList<DeptLink> depts_;
    QString baseSql_;
};
