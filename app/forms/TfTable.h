#pragma once

#include "FormBase.h"

#include <QStringList>

class QListWidget;
class QPushButton;

// "数据表管理": empties the checked tables.
class TfTable : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfTable(QWidget* owner = nullptr);

    QListWidget* CheckListBox1;
    QPushButton* BitBtn1; // 全选
    QPushButton* BitBtn2; // 清空
    QPushButton* BitBtn3; // 删除数据
    QPushButton* BitBtn4; // 退出

    // Lists the titles of the tables that may be emptied, none checked.
    void FillList();
    void SetTitles(const QStringList& titles);
    QStringList CheckedTitles() const;
    void SetAllChecked(bool checked);
    void BitBtn3Click();

protected:
    void shown() override;
};
