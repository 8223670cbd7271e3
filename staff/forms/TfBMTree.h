#pragma once

#include "DeptTree.h"
#include "FormBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class DataTree;
}

// "部门设定": the unit's department tree; add a department under a parent, change a department's number,
// name and note, delete an empty department.
class TfBMTree : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfBMTree(QWidget* owner = nullptr);

    QLabel* Label1; // 单位名称：
    zkw::widgets::DataTree* TreeView1;
    QComboBox* ComboBox1; // 所属部门
    QLineEdit* Edit1;     // 部门编号
    QLineEdit* Edit2;     // 部门名称
    QLineEdit* Edit3;     // 备注
    QPushButton* BitBtn1; // 新增
    QPushButton* BitBtn2; // 修改
    QPushButton* BitBtn3; // 删除
    QPushButton* BitBtn4; // 退出

    // The database the window works on (the data module's unless set).
    void setConnection(zkw::db::Connection* conn) { conn_ = conn; }
    // Heading, tree, parent list and the first department.
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void TreeView1Change(const QString& deptid);

    QString loadedId() const { return loadedId_; }
    QString selectedId() const { return selectedId_; }

protected:
    void shown() override { FormShow(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    zkw::db::Connection& conn();
    TDeptInput typed() const;
    bool refused(const TDeptCheck& check);
    // Reloads the departments, the parent list and the tree, then loads `deptid` (none: clears the fields)
    // and selects it without the selection loading it again.
    void reopen(const QString& deptid);
    void load(const QString& deptid);

    zkw::db::Connection* conn_ = nullptr;
    QList<TDept> depts_;
    QString loadedId_;
    QString selectedId_;
};
