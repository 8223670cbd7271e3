#pragma once

#include "FormBase.h"
#include "JsonReplies.h"

#include <QList>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The version update: when the centre names another version its release notes are shown and the
// program ends whatever the user does.
class TfUpdate : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfUpdate(QWidget* owner = nullptr);

    // True lets sign-in go on; any other version shows the form and ends the program.
    bool DoUpdateVersion();
    // One more release-note line under the first.
    void AddMemoLine(const QString& text);
    void Button1Click(); // 退出
    void Button2Click(); // 立即升级
    void Button3Click(); // 下载安装包
    void Timer1Timer();

    TInfo_UpdateVersion Info_UpdateVersion;
    // The waiting bar's step, 0..bound-1 (tests fix it).
    std::function<int(int bound)> randomStep;
    // Ends the program (tests record it).
    std::function<void()> endApplication;

    QLabel* Label2;
    QLabel* lbMemo0;
    QList<QLabel*> lbMemos;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;

protected:
    void shown() override { FormShow(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormShow();
    QString setupFile_; // relative to the program folder, once verified
};
