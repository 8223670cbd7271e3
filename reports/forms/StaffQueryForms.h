#pragma once

#include "FormBase.h"
#include "StaffQueries.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace zkw::db {
class Query;
}
namespace zkw::widgets {
class CodeCombo;
class DataGrid;
class DateEdit;
class MonthEdit;
}

// What the staff account and staff posting queries share: the filter fields, 查询, 导出, 选项, 显示全部列
// and 退出 over a read-only grid with a yellow footer.
class TStaffQueryForm : public zkw::ui::TForm {
    Q_OBJECT
public:
    QLineEdit* edAccount; // 职工账号[%]
    QLineEdit* edName;    // 姓  名[%]
    zkw::widgets::CodeCombo* cbZhlx; // 账户类型: the chosen code, none for "全部"
    QLineEdit* edId;      // 证件号码
    QLineEdit* edEmpid;   // 工  号[%]
    QLineEdit* edAlias;   // 修正名[%]
    QComboBox* cbDept;    // 部    门
    QPushButton* btnQuery;   // 查询
    QPushButton* BitBtn3;    // 导出
    QPushButton* btnOption;  // 选项
    QPushButton* BitBtn2;    // 退出
    QCheckBox* cbDJ;         // 显示全部列
    zkw::widgets::DataGrid* DBGridEh1;

    // 导出 and 显示全部列.
    void BitBtn3Click();
    void cbDJClick();
    // 选项: the options dialog, then the mask again.
    void optionClick();

protected:
    TStaffQueryForm(QWidget* owner, OptionGrid grid, zkw::db::Query* query);
    // The common drop-downs and the department list.
    void fillFilters();
    UnsealFilter staffFilter() const;
    void applyMask();
    void closeEvent(QCloseEvent* event) override;

    QGridLayout* filters_;
    OptionGrid grid_;
    zkw::db::Query* query_;
    QList<DeptLink> depts_;
};

// "职工账户信息": one row per staff account.
class TfZGXX : public TStaffQueryForm {
    Q_OBJECT
public:
    explicit TfZGXX(QWidget* owner = nullptr);

    QComboBox* cbState; // 当年缴存状况

    void FormShow();
    void BitBtn1Click();
    void DBGridEh1ColumnMoved();

protected:
    void shown() override { FormShow(); }
};

// "职工账户明细信息": one row per posting on a staff account.
class TfZGZKW : public TStaffQueryForm {
    Q_OBJECT
public:
    explicit TfZGZKW(QWidget* owner = nullptr);

    QComboBox* cbSummary; // 业务类型
    QCheckBox* cbCtimeFrom;
    zkw::widgets::DateEdit* dtCtimeFrom; // 发生起始日期
    QCheckBox* cbCtimeTo;
    zkw::widgets::DateEdit* dtCtimeTo; // 发生结束日期
    QCheckBox* cbMonthFrom;
    zkw::widgets::MonthEdit* dtMonthFrom; // 业务起始日期
    QCheckBox* cbMonthTo;
    zkw::widgets::MonthEdit* dtMonthTo; // 业务结束日期

    void FormShow();
    void btnQueryClick();
    void DBGridEh1SortMarkingChanged();
    const QString& currentSql() const { return currentSql_; }

protected:
    void shown() override { FormShow(); }

private:
    QString currentSql_;
};

// The visible columns of either grid, kept in the settings.
class TfOption : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfOption(OptionGrid grid, QWidget* owner = nullptr);

    QList<QCheckBox*> CheckListBox1;
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn3; // 全选
    QPushButton* BitBtn4; // 全部取消
    QPushButton* BitBtn2; // 退出

    void FormShow();
    void BitBtn1Click();
    void tickAll(bool ticked);

protected:
    void shown() override { FormShow(); }

private:
    OptionGrid grid_;
};
