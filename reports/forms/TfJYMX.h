#pragma once

#include "FormBase.h"

class QPushButton;

namespace zkw::widgets {
class CodeCombo;
class DataGrid;
}

// "单位账户明细信息": the unit's postings stored by the download, filtered by account and business type.
class TfJYMX : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfJYMX(QWidget* owner = nullptr);

    zkw::widgets::CodeCombo* cbZhlx; // 账户类型
    zkw::widgets::CodeCombo* cbYwlx; // 业务类型
    QPushButton* BitBtn4; // 查询
    QPushButton* BitBtn3; // 导出
    QPushButton* BitBtn2; // 退出
    zkw::widgets::DataGrid* DBGridEh1;

    void FormActivate();
    void BitBtn4Click();
    void BitBtn3Click();

protected:
    void shown() override { FormActivate(); }
};
