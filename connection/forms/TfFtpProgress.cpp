/*
 * Two modal windows that run a transfer and close when it ends. TfFtpProgress works on the UI
 * thread from its first timer tick, either running the step it was given or uploading, and
 * repaints its text by hand because the thread is blocked meanwhile. TfFtpProgressThread hands its
 * step to a worker thread and polls it from a timer, which also moves the bar and finally accepts.
 */
#include "TfFtpProgress.h"

#include "BusinessRecords.h"
#include "FormRegistry.h"
#include "Records.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QProgressBar* progressBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setTextVisible(false);
    return bar;
}

} // namespace

TfFtpProgress::TfFtpProgress(QWidget* owner, std::function<void()> step, const QString& busyText)
    : zkw::ui::TForm(owner), step_(std::move(step)), busyText_(busyText)
{
    setObjectName(QStringLiteral("fFtpProgress"));
    setWindowTitle(QStringLiteral("上传、下载"));
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setMinimumHeight(40);
    ProgressBar1 = progressBar(this);
    btnOK = new QPushButton(QStringLiteral("完成"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Stays hidden unless an upload calls showDoneButton(), since the other runs close the window
    // themselves.
    btnOK->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The shortest wait that still returns to the event loop, so the work starts after the window
    // has been shown and not inside shown().
    Timer1->setInterval(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(btnOK, 0, Qt::AlignCenter);
    resize(360, 120);
    on(Timer1, &QTimer::timeout, this, &TfFtpProgress::Timer1Timer);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfFtpProgress::shown() { Timer1->start(); }

void TfFtpProgress::Timer1Timer()
{
    // The timer repeats, so it is stopped before the work: an event loop run inside the step would
    // otherwise enter this handler again.
    Timer1->stop();
    if (!step_) {
        if (FtpParams.isUP)
            upload();
        return;
    }
    Panel1->setText(busyText_);
    Panel1->repaint(); // the step blocks this thread: the text must be on screen before it starts
    {
        zkw::ui::BusyCursor busy;
        // Moved into a local so that the step and all it captured are destroyed at the end of this
        // block, before the window closes.
        const auto step = std::move(step_);
        zkw::ui::guarded(step);
    }
    // Reached without looking at how the step went, so the dialog's result says only that it has
    // ended.
    accept();
}

void TfFtpProgress::upload()
{
    ProgressBar1->hide();
    setPanelText(QStringLiteral("正在上传,请稍候......"));
    // Starts as false, so an upload that throws before giving an answer closes the window and does
    // not leave it open.
    bool stays = false;
    {
        zkw::ui::BusyCursor busy;
        // The window passes itself as the TUploadWindow, through which the upload step changes the
        // text and shows the button.
        zkw::ui::guarded([&] { stays = RunUploadStep(*this); });
    }
    if (!stays)
        accept();
}

void TfFtpProgress::setPanelText(const QString& text)
{
    Panel1->setText(text);
    Panel1->repaint(); // the posts block this thread: the text must be on screen before each
}

void TfFtpProgress::showDoneButton() { btnOK->show(); }

TfFtpProgressThread::TfFtpProgressThread(QWidget* owner, std::function<void()> step)
    : zkw::ui::TForm(owner), step_(std::move(step))
{
    setObjectName(QStringLiteral("fFtpProgressThread"));
    setWindowTitle(QStringLiteral("数据下载"));
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    const QString gif = SysInfo.AppPath + QStringLiteral("image/loading.gif");
    // Without the picture file movie_ stays null, and shown() then leaves the animation out.
    if (QFileInfo::exists(gif)) {
        movie_ = new QMovie(gif, QByteArray(), this);
        Image1->setMovie(movie_);
    }
    Label1 = new QLabel(QStringLiteral("开始下载"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBar1 = progressBar(this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    resize(360, 120);
    on(Timer1, &QTimer::timeout, this, &TfFtpProgressThread::Timer1Timer);
}

TfFtpProgressThread::~TfFtpProgressThread()
{
    // Destroying a QThread that still runs aborts the program, so the destructor waits here before
    // thread_ is released.
    if (thread_)
        thread_->wait();
}

void TfFtpProgressThread::shown()
{
    ProgressBar1->setRange(0, 1000);
    if (movie_)
        movie_->start();
    // Without a step neither the timer nor a thread starts, and the window just stands as it was
    // set up.
    if (!step_)
        return;
    // The step runs on the new thread, so it must not touch widgets; the bar and the text are
    // changed only from this window's timer.
    thread_.reset(QThread::create(std::move(step_)));
    Timer1->start();
    thread_->start();
}

// A thread created but not yet started counts as working too, because isFinished() turns true only
// after it has run.
bool TfFtpProgressThread::working() const { return thread_ && !thread_->isFinished(); }

void TfFtpProgressThread::Timer1Timer()
{
    if (!working()) {
        // Fills the bar whatever it showed, since its position says nothing about the transfer.
        ProgressBar1->setValue(ProgressBar1->maximum());
        Timer1->stop();
        accept();
        return;
    }
    // The bar shows that the transfer lives, not how far it is.
    const int pos = ProgressBar1->value();
    auto* random = QRandomGenerator::global();
    // bounded() leaves out its upper limit: steps are 1 to 10 below 100, then 1 to 15 below 900.
    // At 50 ms a tick that is about one second of connecting and five of downloading; the bar then
    // rests between 900 and 914 until the thread ends.
    if (pos < 100) {
        Label1->setText(QStringLiteral("正在连接..."));
        ProgressBar1->setValue(pos + random->bounded(1, 11));
    } else if (pos < 900) {
        Label1->setText(QStringLiteral("正在下载..."));
        ProgressBar1->setValue(pos + random->bounded(1, 16));
    }
}

void TfFtpProgressThread::reject()
{
    // Escape comes through here and is ignored while the thread runs; closeEvent() does the same
    // for a request to close the window.
    if (!working())
        TForm::reject();
}

void TfFtpProgressThread::closeEvent(QCloseEvent* event)
{
    if (working())
        event->ignore();
    else
        TForm::closeEvent(event);
}

// formshots: the two transfer windows while a download runs.
ZKW_REGISTER_FORM(TfFtpProgress, 200, []() -> std::unique_ptr<QWidget> {
    auto w = std::make_unique<TfFtpProgress>();
    w->Panel1->setText(QStringLiteral("正在下载,请稍候......"));
    return w;
});
ZKW_REGISTER_FORM(TfFtpProgressThread, 200, []() -> std::unique_ptr<QWidget> {
    auto w = std::make_unique<TfFtpProgressThread>();
    // The range is set here because shown() has not run yet. It sets the same range later, so 420
    // stays, and without a step no timer moves it.
    w->ProgressBar1->setRange(0, 1000);
    w->ProgressBar1->setValue(420);
    w->Label1->setText(QStringLiteral("正在下载..."));
    return w;
});
// formshots: the upload window after the centre accepted a base adjustment of the basic fund.
ZKW_REGISTER_FORM_VIEW(TfFtpProgress_JSTZ, 200, []() -> std::unique_ptr<QWidget> {
    struct ResultWindow : TUploadQryWindow {
        void setMemoLines(const QStringList&, bool) override {}
        void disableSave() override {}
        QString predictResultTime(bool) const override { return QStringLiteral("在14:30后"); }
    } qry;
    auto w = std::make_unique<TfFtpProgress>();
    w->ProgressBar1->hide();
    FtpParams.accountType = QStringLiteral("1");
    JSTZ.strZHLX = QStringLiteral("10");
    TransportReply reply;
    reply.outcome = SendOutcome::Answered;
    reply.text = QStringLiteral("0;基数调整数据已受理;JSTZ20260315001;1");
    // The global points at a local object here, so it must be cleared before this function
    // returns.
    fUploadQry = &qry;
    {
        // The scope covers only the reading of the reply and ends before the window is handed
        // over.
        const TUploadWindowScope scope(*w);
        wbJSTZUpload(reply, Transport::Signed);
    }
    fUploadQry = nullptr;
    return w;
});
