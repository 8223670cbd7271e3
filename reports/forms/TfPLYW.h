#pragma once

#include "BatchExport.h"
#include "FormBase.h"

class QLabel;
class QPushButton;
class QRadioButton;

// "批量业务导出": the prepared business of one fund written as the counter's three text files.
class TfPLYW : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfPLYW(QWidget* owner = nullptr);

    QLabel* lblMonth; // the month being prepared
    QRadioButton* rbJB; // 基本公积金
    QRadioButton* rbBC; // 补充公积金
    QPushButton* BitBtn4; // 导出
    QPushButton* btnExit; // 退出

    void BitBtn4Click();
    const BatchExportStart& start() const { return start_; }

private:
    BatchExportStart start_;
};
