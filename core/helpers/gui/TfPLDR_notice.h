#pragma once

#include "FormBase.h"

#include <functional>

class QLabel;
class QPushButton;

// Before a batch import into a list that already has rows: empty it first, import after them, or go
// back and look.
class TfPLDR_notice : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfPLDR_notice(QWidget* owner = nullptr);

    int FResult = 0; // 1 empty first, 0 import after the rows, -1 go back

    QLabel* Label1;
    QPushButton* Button1; // 清空后导入
    QPushButton* Button2; // 直接导入
    QPushButton* Button3; // 返回查看
};

// Asks what to do with the rows already in a batch list. "清空后导入" runs clearList, "直接导入" (or
// closing the window) goes on; "返回查看" abandons the caller's whole operation without a message
// (zkw::ui::SilentAbort).
void ShowImportNotice(const std::function<void()>& clearList);
