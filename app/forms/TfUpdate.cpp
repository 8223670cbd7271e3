/*
 * Compares the installed version with the centre's and, when they differ, shows a modal window
 * after which the program ends. DoUpdateVersion is the entry: it fills Info_UpdateVersion, and
 * FormShow turns that record into labels, adding one line per release note. Button2Click downloads
 * the setup file while Timer1Timer moves the bar. The two meet only through FtpParams.isSuccess
 * and setupFile_, which the timer reads once the bar is full.
 */
#include "TfUpdate.h"

#include "FileUtils.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "MachineUtils.h"
#include "Records.h"
#include "ServerIni.h"
#include "TextUtils.h"
#include "UpdateVersion.h"

#include <QApplication>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

namespace {

// The first note sits at 104 and the buttons at 136, so the starting layout has room for exactly
// one note of 20 pixels. AddMemoLine makes the room for each further one.
constexpr int kMemoTop = 104;
constexpr int kLineStep = 20;
constexpr int kButtonsTop = 136;
constexpr int kClientWidth = 460;
constexpr int kClientHeight = 230;

} // namespace

TfUpdate::TfUpdate(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fUpdate"));
    auto* heading = MakeLabel(QStringLiteral("Label1"), QStringLiteral("系统升级"), this);
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    heading->setFont(big);
    heading->move(24, 12);
    heading->adjustSize();
    Label2 = MakeLabel(QStringLiteral("Label2"), QString(), this);
    Label2->setGeometry(24, 50, 210, 20);
    Label4 = MakeLabel(QStringLiteral("Label4"), QString(), this);
    Label4->setGeometry(240, 50, kClientWidth - 260, 20);
    auto* news = MakeLabel(QStringLiteral("Label3"), QStringLiteral("新增功能"), this);
    QFont bold = news->font();
    bold.setBold(true);
    news->setFont(bold);
    news->move(24, 78);
    news->adjustSize();
    lbMemo0 = MakeLabel(QStringLiteral("lbMemo0"), QString(), this);
    lbMemo0->setGeometry(40, kMemoTop, kClientWidth - 60, 20);
    lbMemos.append(lbMemo0);
    Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("退出"), this);
    Button2 = MakeButton(QStringLiteral("Button2"), QStringLiteral("立即升级"), this);
    Button3 = MakeButton(QStringLiteral("Button3"), QStringLiteral("下载安装包"), this);
    // Buttons 100 wide every 120 pixels start at 60, 180 and 300. The last ends at 400, which
    // leaves the same 60 pixel margin on both sides of the 460 wide form.
    int x = 60;
    for (QPushButton* b : {Button2, Button3, Button1}) {
        b->setGeometry(x, kButtonsTop, 100, 30);
        x += 120;
    }
    Label5 = MakeLabel(QStringLiteral("Label5"), QString(), this);
    Label5->setStyleSheet(QStringLiteral("color: #c00000"));
    Label5->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    setFixedSize(kClientWidth, kClientHeight);

    // Yields 0 to bound-1, so a tick may leave the bar where it is.
    randomStep = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
    // The key PIN is wiped before the exit request. QApplication::exit only tells the event loop
    // to leave and then returns, so DoUpdateVersion still runs on and has to answer false itself.
    endApplication = [] {
        WipeKeyPin();
        QApplication::exit(0);
        QApplication::processEvents();
    };
    on(Button1, &QPushButton::clicked, this, &TfUpdate::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TfUpdate::Button2Click);
    on(Button3, &QPushButton::clicked, this, &TfUpdate::Button3Click);
    on(Timer1, &QTimer::timeout, this, &TfUpdate::Timer1Timer);
}

void TfUpdate::resizeEvent(QResizeEvent* event)
{
    zkw::ui::TForm::resizeEvent(event);
    // The failure line and the bar stay at the bottom.
    Label5->setGeometry(24, height() - 52, width() - 48, 20);
    // Both positions are taken from the current height, so they follow when AddMemoLine makes the
    // form taller. At the starting height of 230 the failure line is at 178, just under the
    // buttons, which end at 166.
    ProgressBar1->setGeometry(0, height() - 16, width(), 16);
}

bool TfUpdate::DoUpdateVersion()
{
    // A failed check returns false without opening the form, and an equal version returns true at
    // once. Only a different version reaches ShowModal, and then the result of the dialog is not
    // looked at: the program ends either way.
    switch (CheckUpdateVersion(Info_UpdateVersion)) {
    case VersionCheck::Failed:
        return false;
    case VersionCheck::Current:
        return true;
    case VersionCheck::Different:
        break;
    }
    ShowModal();
    endApplication();
    return false;
}

void TfUpdate::FormShow()
{
    setWindowTitle(SysInfo.AppName);
    Label2->setText(QStringLiteral("发现最新版本：") + Info_UpdateVersion.serVersion);
    Label4->setText(QStringLiteral("当前版本：") + GetFileVersionText());
    const QStringList items = SplitTrim(TrimBlanks(Info_UpdateVersion.memos), QStringLiteral(";"));
    // value(0) gives an empty text when there are no notes, where items[0] would be out of range.
    // The first note reuses lbMemo0; the loop adds the others from index 1.
    lbMemo0->setText(items.value(0));
    for (int i = 1; i < items.size(); ++i)
        AddMemoLine(items[i]);
}

void TfUpdate::AddMemoLine(const QString& text)
{
    auto* line = new QLabel(text, lbMemo0->parentWidget());
    line->setObjectName(QStringLiteral("lbMemo%1").arg(lbMemos.size()));
    line->setFont(lbMemo0->font());
    // lbMemos.size() is read before the append and so equals the new line's index: the second note
    // lands at 104 + 1 * 20 = 124, the third at 144.
    line->setGeometry(lbMemo0->x(), lbMemo0->y() + int(lbMemos.size()) * kLineStep, lbMemo0->width(), lbMemo0->height());
    // A child widget created after its window became visible stays hidden until it is shown
    // explicitly.
    line->show();
    lbMemos.append(line);
    for (QPushButton* b : {Button1, Button2, Button3})
        b->move(b->x(), b->y() + kLineStep);
    // The form grows by the same step as the buttons move. Three notes mean two calls: height 230
    // becomes 270 and the buttons go from 136 to 176. The resize also brings resizeEvent, which
    // moves the bar and the failure line.
    setFixedSize(width(), height() + kLineStep);
}

void TfUpdate::Button1Click() { reject(); }

void TfUpdate::Button2Click()
{
    Timer1->start();
    // Cleared before the download so that Timer1Timer cannot take the success of an earlier
    // transfer for this one.
    FtpParams.isSuccess = 0;
    const auto file = DownloadVerifiedSetup(Info_UpdateVersion.setupUrl);
    if (file) {
        // setupFile_ stays relative to the program folder, as OpenAppFile gets it, while
        // FtpParams.LocalFile holds the full path. The window stays open here; Timer1Timer closes
        // it when the bar is full.
        setupFile_ = *file;
        FtpParams.LocalFile = SysInfo.AppPath + *file;
        FtpParams.isSuccess = 1;
        return;
    }
    FtpParams.ErrorMsg = QStringLiteral("没有数据！");
    // Queued, so the dialog is closed from the event loop after this click handler has returned.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TfUpdate::Button3Click()
{
    zkw::ui::interaction().openUrl(QUrl(WebSitePage(QStringLiteral("/html/dwhyn/bbgxjazsy/xtxz/78193.html"))));
}

void TfUpdate::Timer1Timer()
{
    // QProgressBar ignores a value above its maximum, so the sum is capped: 980 + 45 gives 1000
    // and not a refused 1025. With steps of 0 to 49, 24.5 on average, the 1000 units take about 41
    // ticks of 100 ms, some four seconds.
    ProgressBar1->setValue(qMin(ProgressBar1->maximum(), ProgressBar1->value() + randomStep(50)));
    if (ProgressBar1->value() < ProgressBar1->maximum())
        return;
    Timer1->stop();
    // A full bar says nothing about the download; success needs both the flag and a file name.
    if (FtpParams.isSuccess == 1 && !setupFile_.isEmpty()) {
        OpenAppFile(setupFile_); // opened with the desktop's program for it, never run
        accept();
        return;
    }
    Label5->setText(QStringLiteral("升级失败，请稍后再试，或下载安装包。"));
    Label5->show();
}

// formshots: a newer version with three release-note lines.
ZKW_REGISTER_FORM(TfUpdate, 160, []() -> std::unique_ptr<QWidget> {
    auto f = std::make_unique<TfUpdate>();
    f->Info_UpdateVersion.serVersion = QStringLiteral("1.0.1.0002");
    f->Info_UpdateVersion.memos = QStringLiteral("新增单位缴存网点变更业务;优化汇缴支付结果查询;修正若干已知问题");
    return f;
});
