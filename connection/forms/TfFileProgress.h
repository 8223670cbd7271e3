#pragma once

#include "FormBase.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QTimer;

// "数据导入": imports FtpParams.LocalFile of the kind SysInfo.LoadOp. The import starts a second after
// the window is shown and the window closes itself when it ends (accepted when the import succeeded); it
// cannot be closed meanwhile.
class TfFileProgress : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfFileProgress(QWidget* owner = nullptr);

    QLabel* Panel1;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;

    void Timer1Timer();
    bool succeeded() const { return succeeded_; }
    QString error() const { return error_; }

protected:
    void shown() override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showProgress(int done, int total);

    bool finished_ = false;
    bool succeeded_ = false;
    QString error_;
    QElapsedTimer lastPaint_;
};
