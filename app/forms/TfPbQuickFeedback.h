#pragma once

// "问题反馈": rating tags, the problem description and one attachment, sent to the centre
// (rules in Feedback.h).

#include "Feedback.h"
#include "FormBase.h"

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TfPbQuickFeedback : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfPbQuickFeedback(QWidget* owner = nullptr);

    QWidget* Panel1; // tags
    QWidget* Panel2; // the problem description
    QWidget* Panel3; // attachment and buttons
    QPushButton* sys_unstable_btn;
    QPushButton* process_complicated_btn;
    QPushButton* biz_processing_failed_btn;
    QPushButton* nevg_other_btn;
    QPushButton* syst_oper_smooth_btn;
    QPushButton* convenient_process_btn;
    QPushButton* service_guide_place_btn;
    std::array<QPushButton*, kFeedbackTagCount> tagButtons;
    QLineEdit* otherPbEdt;
    QPlainTextEdit* concrete_pbm_memo;
    QLabel* Label4; // the counter
    QLineEdit* compressedFileEdt;
    QPushButton* btnUpload; // 上传附件
    QPushButton* btnSubmit; // 提交
    QPushButton* btnExit;   // 退出

    TFeedbackTags tags;

    void TagClick(int tag);
    void MemoChange();
    void UploadClick();
    void SubmitClick();

private:
    void showTags();
    void fitHeight();
};
