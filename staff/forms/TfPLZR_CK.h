#pragma once

#include "FormBase.h"

#include <QList>
#include <QStringList>

class BatchList;
class QLabel;
class QPushButton;

// "批量转入校验未通过数据列表": the rows the last "校验" took out of the batch list, with their reasons.
// Closing before an export asks first: the list is gone afterwards.
class TfPLZR_CK : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfPLZR_CK(const QList<QStringList>& failures, QWidget* owner = nullptr);

    BatchList* StringGrid1;
    QLabel* Label1;
    QPushButton* Button1; // 导出
    QPushButton* Button2; // 关闭

    void Button1Click();
    void Button2Click();
    bool FormCloseQuery();

    void done(int result) override;

private:
    QList<QStringList> failures_;
    bool exported_ = false;
};
