#pragma once

#include "FormBase.h"

#include "Database.h"

#include <QPoint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class DataGrid;
}
struct DraggedStaff;

// "员工部门对照表": two department lists side by side; staff dragged from one to the other change department.
class TfYGBM : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfYGBM(QWidget* owner = nullptr);
    ~TfYGBM() override;

    // Staff numbers linked to several departments are listed (and unlinked) before the window opens.
    bool initInfo();

    QComboBox* ComboBox1; // left department
    zkw::widgets::DataGrid* DBGrid1;
    QComboBox* ComboBox2; // right department
    zkw::widgets::DataGrid* DBGrid2;
    // 查询条件
    QLineEdit* Edit1; // 工号
    QLineEdit* Edit2; // 个人账号
    QLineEdit* Edit3; // 姓名
    QComboBox* ComboBox3;
    QPushButton* Button1; // 部门内查询
    QPushButton* Button2; // 单位内查询
    QPushButton* Button3; // 退出
    QLabel* Label1;
    QLabel* Label2;

    zkw::db::Query aqLeft;
    zkw::db::Query aqRight;

    void FormShow();
    void ComboBox1Change();
    void ComboBox2Change();
    void Button1Click();
    void Button2Click();
    // A drop on the left (right) list; source is the view the drag came from.
    void DBGrid1DragDrop(QObject* source);
    void DBGrid2DragDrop(QObject* source);

protected:
    void shown() override { FormShow(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ListState {
        zkw::widgets::DataGrid* grid;
        zkw::db::Query* query;
        QString sql; // the statement it was last opened with, without ORDER BY
        zkw::db::Params params;
    };
    void openList(ListState& list, const QString& sql, const zkw::db::Params& params);
    void reread(ListState& list);
    QList<DraggedStaff> selectedRows(const ListState& list) const;
    // The two departments of a drop; false when the drop does nothing.
    bool dropDepartments(QString& left, QString& right);
    void dropOn(ListState& target, const ListState& from, QObject* source);
    void startDrag(ListState& list);

    ListState left_;
    ListState right_;
    QPoint pressPos_;
    QObject* pressedIn_ = nullptr;
    bool pressKept_ = false;
};
