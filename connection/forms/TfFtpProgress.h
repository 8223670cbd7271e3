#pragma once

#include "FormBase.h"

#include <functional>
#include <memory>

class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;

// "上传、下载": runs a transfer step on the UI thread from its timer, the first tick after it is shown,
// and closes itself when the step has ended. The download side is this step; uploads bring their own.
class TfFtpProgress : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfFtpProgress(QWidget* owner = nullptr, std::function<void()> step = {},
                           const QString& busyText = QStringLiteral("正在下载,请稍候......"));

    QLabel* Panel1;
    QProgressBar* ProgressBar1;
    QPushButton* btnOK;
    QTimer* Timer1;

    void Timer1Timer();

protected:
    void shown() override;

private:
    std::function<void()> step_;
    QString busyText_;
};

// "数据下载": runs the transfer step on a worker thread while its bar moves, and closes when the thread
// has ended. It cannot be closed before that.
class TfFtpProgressThread : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfFtpProgressThread(QWidget* owner = nullptr, std::function<void()> step = {});
    ~TfFtpProgressThread() override;

    QLabel* Image1;
    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;

    void Timer1Timer();

protected:
    void shown() override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool working() const;

    std::function<void()> step_;
    std::unique_ptr<QThread> thread_;
    QMovie* movie_ = nullptr;
};
