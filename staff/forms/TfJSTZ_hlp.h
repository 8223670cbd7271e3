#pragma once

#include "FormBase.h"

class QLabel;
class QPushButton;
class QScrollArea;

// "文件导入格式说明": the instruction text and the picture of the worksheet an import expects, for the
// import named in openinfo (Pic_Kind, Pic_Name).
class TfJSTZ_hlp : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfJSTZ_hlp(QWidget* owner = nullptr);

    QLabel* Label1;
    QScrollArea* ScrollBox1;
    QLabel* Image1;
    QPushButton* BitBtn1; // 确定

    // Picture, text, sizes and caption; false, after the message, when the picture is missing: the window
    // is then not shown and the caller goes on as after a close.
    bool FormShow();
    bool initInfo() { return FormShow(); }
    void BitBtn1Click();
};

// The format help of an import kind ("批量账户设立", ...) with the kind's own picture, shown modally.
void ShowFormatHelp(QWidget* owner, const QString& picKind);
