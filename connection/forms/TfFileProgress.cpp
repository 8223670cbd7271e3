/*
 * Imports a file on the UI thread while a modal window shows how far it is. shown() starts a
 * one-shot timer, whose tick runs the import; the import calls back into showProgress(), which
 * moves the bar and now and then lets the window repaint. finished_ holds off every way of closing
 * until the import has returned.
 */
#include "TfFileProgress.h"

#include "DataImport.h"
#include "FormRegistry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

namespace {
// The bar is repainted at most this often while records are imported.
constexpr qint64 kPaintEveryMs = 50;
} // namespace

TfFileProgress::TfFileProgress(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fFileProgress"));
    setWindowTitle(QStringLiteral("数据导入"));
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    Panel1->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(1000);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(ProgressBar1);
    resize(380, 90);
    on(Timer1, &QTimer::timeout, this, &TfFileProgress::Timer1Timer);
}

void TfFileProgress::shown() { Timer1->start(); }

void TfFileProgress::showProgress(int done, int total)
{
    // With a total of 0 the bar's range would be 0 to 0, which Qt draws as an endless busy bar; at
    // least 1 avoids that.
    ProgressBar1->setMaximum(qMax(total, 1));
    // QProgressBar ignores a value outside its range, so a count past the total is cut to it: 130
    // of 120 shows as 120.
    ProgressBar1->setValue(qMin(done, ProgressBar1->maximum()));
    // The timer is not valid before the first call, so the first progress is painted at once.
    if (lastPaint_.isValid() && lastPaint_.elapsed() < kPaintEveryMs)
        return;
    lastPaint_.start();
    // The import blocks this thread, so painting happens only here. Clicks and keys stay queued
    // and cannot reach the program halfway through an import.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfFileProgress::Timer1Timer()
{
    Timer1->stop();
    zkw::ui::guarded([this] {
        // If the import throws, this assignment never happens: succeeded_ stays false and the
        // window ends as rejected.
        succeeded_ = ImportCurrentFile(
            [this](ImportStage, int done, int total) { showProgress(done, total); }, error_);
    });
    if (!succeeded_)
        qWarning().noquote() << "data import failed:" << error_;
    // Set before done(), so that reject() and closeEvent() no longer hold the window open.
    finished_ = true;
    done(succeeded_ ? Accepted : Rejected);
}

void TfFileProgress::reject()
{
    // Escape arrives here even though the close button is gone.
    if (finished_)
        TForm::reject();
}

void TfFileProgress::closeEvent(QCloseEvent* event)
{
    if (finished_)
        TForm::closeEvent(event);
    else
        event->ignore();
}

// formshots: the import window part-way through a file.
ZKW_REGISTER_FORM(TfFileProgress, 200, []() -> std::unique_ptr<QWidget> {
    auto w = std::make_unique<TfFileProgress>();
    w->ProgressBar1->setMaximum(120);
    w->ProgressBar1->setValue(45);
    return w;
});
