#pragma once

#include "FileUpload.h"
#include "FormBase.h"

#include <functional>
#include <memory>

class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;

// "上传、下载": runs a transfer on the UI thread from its timer, the first tick after it is shown. A
// download is the step it is given, and the window closes when it has ended. Without a step and with
// FtpParams.isUP it uploads (RunUploadStep): it closes at once unless the after-upload reader has an
// outcome to show, which stays until "完成" is pressed.
class TfFtpProgress : public zkw::ui::TForm, public TUploadWindow {
    Q_OBJECT
public:
    explicit TfFtpProgress(QWidget* owner = nullptr, std::function<void()> step = {},
                           const QString& busyText = QStringLiteral("正在下载,请稍候......"));

    QLabel* Panel1;
    QProgressBar* ProgressBar1;
    QPushButton* btnOK;
    QTimer* Timer1;

    void Timer1Timer();

    void setPanelText(const QString& text) override;
    void showDoneButton() override;

protected:
    void shown() override;

private:
    void upload();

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
