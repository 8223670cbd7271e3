#pragma once

// The base-adjustment work list's workbooks: the import choice TfXZExcel, the import's progress
// TfExcelProcess, the export choice TfOutput, and the list's "导入EXCEL" and "导出EXCEL".

#include "FormBase.h"

#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TFrm_JSTZ;

class TfXZExcel : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfXZExcel(QWidget* owner = nullptr);
    // The list the import goes to: the basic list imports salaries, the supplementary one fine-tune ratios.
    void setBasic(bool basic);
    void btnHelpClick();
    void btnChooseClick();
    QRadioButton *rbGNo, *rbAccount, *rbCardId; // "导入匹配选项："
    QRadioButton *rbSalary, *rbRatio;           // "导入项", disabled
    QLabel* lblNote;
    QPushButton *btnHelp, *btnChoose, *btnExit;

private:
    bool basic_ = true;
};

class TfExcelProcess : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfExcelProcess(QWidget* owner = nullptr);
    // The import itself, then the form closes whatever its outcome.
    void Run();
    bool succeeded() const { return succeeded_; }
    QProgressBar* ProgressBar1;
    QPushButton* btnDone; // "完成", never shown

protected:
    void shown() override;

private:
    bool started_ = false;
    bool succeeded_ = false;
};

class TfOutput : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfOutput(const QString& fileName, QWidget* owner = nullptr);
    void btnPartClick();
    void btnAllClick();
    QLabel *lblNote, *lblFile;
    QPushButton *btnPart, *btnAll;

private:
    QString file_;
};

// "导入EXCEL" and "导出EXCEL" of the work list.
void JstzImportExcel(TFrm_JSTZ& list);
void JstzExportExcel(TFrm_JSTZ& list);
