// The connection's windows behind the rules code's hooks: the import window, the two transfer windows
// and the unified download window.

#include "ConnectionWindows.h"
#include "DataImport.h"
#include "FileDownload.h"
#include "TfDLAll3.h"
#include "TfFileProgress.h"
#include "TfFtpProgress.h"

#include "../rules/ImportFixture.h"
#include "ScriptedUi.h"
#include "SqlHelpers.h"
#include "TfWeb2.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

using zkwtest::accountRecord;
using zkwtest::personRecord;

// Runs the window truly modal; a close attempt a moment after it appears is recorded.
struct ModalRun {
    // Stays false when the window resists the attempt, so the tests expect false after a run that
    // lasted past the attempt.
    bool closedEarly = false;
    // exec() blocks, so the attempt has to be queued first; the timer then fires inside the
    // window's own event loop. The dialog is the timer's context, which drops the call if the
    // dialog is destroyed earlier. The ModalRun object is captured by pointer and must outlive the
    // run.
    int operator()(QDialog* d)
    {
        QTimer::singleShot(150, d, [this, d] {
            // Both ways out are tried: reject() is what Esc calls, while close() goes through the
            // close event.
            d->reject();
            d->close();
            closedEarly = !d->isVisible();
        });
        return d->exec();
    }
};

class ConnectionForms : public zkwtest::ImportDb {
protected:
    // The hooks are installed after the base set-up. The image folder must exist before the
    // pictures are copied, because QFile::copy does not create directories; the unified download
    // test reads both pictures from there.
    void SetUp() override
    {
        ImportDb::SetUp();
        InstallConnectionWindows();
        QDir().mkpath(file(QStringLiteral("image")));
        for (const char* picture : {"image/ok.png", "image/err.png"})
            QFile::copy(zkwtest::sourceDir() + QStringLiteral("/resources/") + QLatin1String(picture),
                        file(QString::fromLatin1(picture)));
    }
    // The hooks are global, so they are emptied here, or the next test would inherit these
    // windows.
    void TearDown() override
    {
        DownloadWindows() = {};
        FileImportWindowHook() = nullptr;
        ImportDb::TearDown();
    }
};

TEST_F(ConnectionForms, ImportWindowStartsAfterASecondAndCannotBeClosed)
{
    QStringList lines = {personRecord("887461001205", "110101198001011234", "王小明"), "--"};
    // The loop yields fifty distinct 12-digit accounts, from 887461010205 (i = 0) to 887461059205
    // (i = 49). With the person, the two "--" lines and the trailer the file has 54 lines, and
    // both the bar's maximum and its final value must reach that number.
    for (int i = 0; i < 50; ++i)
        lines << accountRecord(QStringLiteral("8874610%1").arg(i + 10, 2) + QStringLiteral("205"), QStringLiteral("职工"));
    lines << "--" << "DATATIME20260610";
    zkwtest::writeLines(file(QStringLiteral("9203")), lines);
    SysInfo.LoadOp = QStringLiteral("ZGZH");
    FtpParams.LocalFile = file(QStringLiteral("9203"));

    zkwtest::ScriptedUi ui;
    ModalRun run;
    int barMax = 0, barValue = 0;
    ui.expectModal([&](QDialog* d) {
        auto* form = qobject_cast<TfFileProgress*>(d);
        EXPECT_NE(form, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("数据导入"));
        EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
        const int result = run(d);
        // The bar is read here, right after the window's loop ends and while the dialog is still
        // at hand; the comparisons wait until RunFileImport has returned.
        barMax = form->ProgressBar1->maximum();
        barValue = form->ProgressBar1->value();
        return result;
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(RunFileImport());
    // The whole run lasts at least a second, so the close attempt at 150 ms falls well inside it.
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_FALSE(run.closedEarly);
    EXPECT_EQ(barMax, lines.size());
    EXPECT_EQ(barValue, lines.size());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb02_private")), QStringList{"50"});

    // A failed import: the window's result and the message the callers show after their own text.
    zkwtest::writeLines(file(QStringLiteral("9203")), lines.mid(0, 5));
    ui.expectModal(ModalRun());
    EXPECT_FALSE(RunFileImport());
    EXPECT_EQ(FtpParams.ErrorMsg, QStringLiteral("数据导入失败！"));
    // The cut file keeps the person, one "--" and three accounts, but loses the second "--" and
    // the trailer. The count remains 50: a failed import neither empties the table nor leaves its
    // own three rows there.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb02_private")), QStringList{"50"});
}

TEST_F(ConnectionForms, TransferWindowsRunTheStepAndCloseThemselves)
{
    zkwtest::ScriptedUi ui;
    QString shownWhileRunning;
    ui.expectModal([](QDialog* d) { return d->exec(); });
    DownloadWindows().progress([&] {
        // The step runs while the window's modal loop is active, so the window can be found as the
        // active modal widget. The placeholder text makes a missing window show up as a failed
        // comparison instead of a null access.
        auto* form = qobject_cast<TfFtpProgress*>(QApplication::activeModalWidget());
        shownWhileRunning = form ? form->Panel1->text() : QStringLiteral("<no window>");
    });
    EXPECT_EQ(shownWhileRunning, QStringLiteral("正在下载,请稍候......"));

    ModalRun run;
    // Written by the step on its worker thread and read here, hence atomic.
    std::atomic_bool onWorker = false;
    const QThread* ui_thread = QThread::currentThread();
    int barAtEnd = 0;
    ui.expectModal([&](QDialog* d) {
        auto* form = qobject_cast<TfFtpProgressThread*>(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("数据下载"));
        const int result = run(d);
        barAtEnd = form->ProgressBar1->value();
        EXPECT_EQ(form->ProgressBar1->maximum(), 1000);
        return result;
    });
    DownloadWindows().threadProgress([&] {
        onWorker = QThread::currentThread() != ui_thread;
        // The step outlasts the 150 ms close attempt, so that attempt hits the window while the
        // work is still going on.
        QThread::msleep(600);
    });
    EXPECT_TRUE(onWorker);
    EXPECT_FALSE(run.closedEarly);
    // The bar ends at its full 1000 although the step itself reports no progress.
    EXPECT_EQ(barAtEnd, 1000);
}

TEST_F(ConnectionForms, UnifiedDownloadWindowAfterAMixedRun)
{
    // Stands in for the unit query, so the unit step gets its data without a request and can
    // succeed.
    UnitInfoService() = [](TUnitInfoNew& info) {
        info.unitBasic.unit_code = QStringLiteral("887460931205");
        info.unitBasic.unit_name = QStringLiteral("明湖示例有限公司");
        info.unit_JB.unit_code = QStringLiteral("887460931205");
        return true;
    };
    fWeb2 = nullptr; // the staff step cannot download
    zkwtest::ScriptedUi ui;
    ui.expectModal([](QDialog* d) { return d->exec(); }); // the import window of the unit step
    TfDLAll3 w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("数据下载"));
    for (QLabel* l : {w.Label1, w.Label2, w.Label3})
        EXPECT_TRUE(l->text().isEmpty());
    w.show();
    // The steps run once the window is up; the closing note comes last.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Label1->text().isEmpty(); }, 10000));
    EXPECT_TRUE(w.btnOK->isVisible());
    // The service is global and TearDown does not reset it, so it is cleared here.
    UnitInfoService() = nullptr;

    const QString note = UnifiedDownloadNote();
    // The note is cut into pieces of 20 characters: 0 to 19, 20 to 39 and 40 to 59. A shorter note
    // gives empty pieces, which left() and mid() return as well.
    EXPECT_EQ(w.Label1->text(), note.left(20));
    EXPECT_EQ(w.Label2->text(), note.mid(20, 20));
    EXPECT_EQ(w.Label3->text(), note.mid(40, 20));
    const QImage ok = QPixmap(SysInfo.AppPath + QStringLiteral("image/ok.png")).toImage();
    const QImage err = QPixmap(SysInfo.AppPath + QStringLiteral("image/err.png")).toImage();
    // Both pictures must really load; two null images would compare equal and prove nothing.
    ASSERT_FALSE(ok.isNull() || err.isNull());
    EXPECT_EQ(w.Image1->pixmap().toImage(), ok);
    EXPECT_EQ(w.Image2->pixmap().toImage(), err);
    // The unit step succeeded and the staff step failed; the last two places carry no picture at
    // all.
    EXPECT_TRUE(w.Image3->pixmap().isNull());
    EXPECT_TRUE(w.Image4->pixmap().isNull());
    EXPECT_EQ(rows(QStringLiteral("select unit_name from tb06_unit_basic")), QStringList{"明湖示例有限公司"});

    // Labels that get no piece keep their text.
    w.Tips_Msg(QStringLiteral("2-->请先下载单位信息!"));
    // This text has 13 characters, so it fills one piece and the second label still holds its part
    // of the note.
    EXPECT_EQ(w.Label1->text(), QStringLiteral("2-->请先下载单位信息!"));
    EXPECT_EQ(w.Label2->text(), note.mid(20, 20));
    w.btnOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

} // namespace
