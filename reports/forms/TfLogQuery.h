#pragma once

#include "FormBase.h"

class QComboBox;
class QGroupBox;
class QPushButton;

namespace zkw::widgets {
class DataGrid;
class DateEdit;
}

// "日志查询": the local operation log by date range and type, sorted by its titles, exported.
class TfLogQuery : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfLogQuery(QWidget* owner = nullptr);

    QGroupBox* GroupBox1; // "查询条件："
    zkw::widgets::DateEdit* DateTimePicker1;
    zkw::widgets::DateEdit* DateTimePicker2;
    QComboBox* ComboBox1;
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn3; // 导出
    QPushButton* BitBtn2; // 退出
    zkw::widgets::DataGrid* DBGridEh1;

    void FormShow();
    void BitBtn1Click();
    void BitBtn3Click();
    void DBGridEh1SortMarkingChanged();

protected:
    void shown() override { FormShow(); }

private:
    QString currentSql_;
};
