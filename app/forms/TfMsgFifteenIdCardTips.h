#pragma once

#include "TfMsgUrl.h"

// The tip about staff still registered with 15-digit ID numbers, with the download of their list.
class TfMsgFifteenIdCardTips : public TfMsgUrl {
    Q_OBJECT
public:
    explicit TfMsgFifteenIdCardTips(QWidget* owner = nullptr);

    QPushButton* Button2; // 下载职工信息

    void Button2Click();
};
