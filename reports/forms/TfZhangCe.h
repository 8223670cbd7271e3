#pragma once

#include "FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "帐册打印": the unit's ledger page of a range of months, or the staff balance statement of a fund year,
// from the centre's files cached for two days.
class TfZhangCe : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZhangCe(QWidget* owner = nullptr);

    QRadioButton* rbJB; // 基本公积金
    QRadioButton* rbBC; // 补充公积金
    QRadioButton* rbZY; // 单位公积金帐页
    QRadioButton* rbHZ; // 单位汇补缴汇总单 (hidden)
    QRadioButton* rbJCD; // 职工住房公积金结存单
    QLineEdit* edtStart;
    QLineEdit* edtEnd;
    QLineEdit* edtYear;
    QRadioButton* rbA3;
    QRadioButton* rbA4;
    QPushButton* BitBtn1; // 打印预览
    QPushButton* BitBtn3; // 导出EXCEL
    QPushButton* BitBtn2; // 取消
    QLabel* lblStatus;

    QString ZHLX = QStringLiteral("10");
    int TypeTag = 0;
    QString State;
    QString OperType;

    void BitBtn1Click();

private:
    void request(bool printer);
    void setStatus(const QString& text);
};
