/*
 * Runs the unified download from inside the window's own show handler and reports in place.
 * FormShow() hides the button, hands Tips_Msg() to the run as its message callback, then passes
 * the result to ShowOutcome() and brings the button back. The run blocks the UI thread, and the
 * window waits for "完成" afterwards.
 */
#include "TfDLAll3.h"

#include "FormRegistry.h"
#include "Records.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TfDLAll3::TfDLAll3(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fDLAll3"));
    setWindowTitle(QStringLiteral("数据下载"));
    // Addresses of the members, so that one loop can create the labels and assign them to their
    // fields.
    QLabel** messages[] = {&Label1, &Label2, &Label3};
    for (int i = 0; i < 3; ++i) {
        *messages[i] = namedLabel(QStringLiteral("Label%1").arg(i + 1), QString(), this);
        (*messages[i])->setStyleSheet(QStringLiteral("color: #b00000;"));
    }
    const char16_t* const steps[] = {u"单位账户信息", u"职工账户信息", u"单位账户明细信息", u"职工账户明细信息"};
    QLabel** names[] = {&Label4, &Label5, &Label6, &Label7};
    QLabel** images[] = {&Image1, &Image2, &Image3, &Image4};
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(1, 28);
    for (int i = 0; i < 4; ++i) {
        *names[i] = namedLabel(QStringLiteral("Label%1").arg(i + 4),
                               QStringLiteral("%1. ").arg(i + 1) + QString::fromUtf16(steps[i]), this);
        *images[i] = namedLabel(QStringLiteral("Image%1").arg(i + 1), QString(), this);
        (*images[i])->setFixedSize(24, 24);
        (*images[i])->setScaledContents(true);
        // One row for each step: its text on the left, its picture on the right. The picture stays
        // empty until ShowOutcome() fills it.
        grid->addWidget(*names[i], i, 0);
        grid->addWidget(*images[i], i, 1);
    }
    btnOK = new QPushButton(QStringLiteral("完成"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setMinimumWidth(90);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    for (QLabel* l : {Label1, Label2, Label3})
        layout->addWidget(l);
    layout->addSpacing(8);
    layout->addWidget(btnOK, 0, Qt::AlignCenter);
    resize(340, 280);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfDLAll3::shown()
{
    // Checked here and not in FormShow(), so a caller that clears the flag can still start the run
    // itself.
    if (runOnShow)
        FormShow();
}

void TfDLAll3::FormShow()
{
    btnOK->hide();
    UnifiedDownloadRun run;
    // The run is declared outside the guarded call: if the download throws, run keeps its default
    // state and the outcome is shown from that.
    zkw::ui::guarded([&] { run = RunUnifiedDownload([this](const QString& t) { Tips_Msg(t); }); });
    ShowOutcome(run);
    btnOK->show();
}

void TfDLAll3::Tips_Msg(const QString& text)
{
    const QStringList pieces = TipsMsgPieces(text);
    QLabel* labels[] = {Label1, Label2, Label3};
    // The loop has no bound but the number of pieces, so TipsMsgPieces() must give at most three,
    // one for each label.
    for (int i = 0; i < pieces.size(); ++i)
        labels[i]->setText(pieces[i]);
}

void TfDLAll3::ShowOutcome(const UnifiedDownloadRun& run)
{
    QLabel* images[] = {Image1, Image2, Image3, Image4};
    for (int i = 0; i < 4; ++i) {
        // A step that was not attempted keeps its empty picture, which sets it apart from a failed
        // one. With attempted {1,1,0,0} and done {1,0,0,0} the rows show ok, err and two blanks.
        if (!run.attempted[i])
            continue;
        images[i]->setPixmap(QPixmap(SysInfo.AppPath + (run.done[i] ? QStringLiteral("image/ok.png")
                                                                     : QStringLiteral("image/err.png"))));
    }
}

// formshots: after a run whose unit step succeeded and whose staff step failed.
ZKW_REGISTER_FORM(TfDLAll3, 200, []() -> std::unique_ptr<QWidget> {
    auto w = std::make_unique<TfDLAll3>();
    // Must be cleared before the window is shown, or taking the picture would start a real
    // download.
    w->runOnShow = false;
    UnifiedDownloadRun run;
    run.attempted[0] = run.attempted[1] = true;
    run.done[0] = true;
    w->Tips_Msg(QStringLiteral("2-->数据传输失败：没有数据！"));
    w->Tips_Msg(UnifiedDownloadNote());
    w->ShowOutcome(run);
    return w;
});
