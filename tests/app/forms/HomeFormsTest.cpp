// The home frame, the feedback form, the centre's pop-up pages and the about box, driven as a user would,
// with the stand-in centre behind the notice pictures, the feedback and the agreement pages.

#include "JsonReplies.h"
#include "MainMenu.h"
#include "NetworkTest.h"
#include "NoticeForms.h"
#include "OnlineFixture.h"
#include "TemplateDb.h"
#include "TfAdvertising.h"
#include "TfFrmMainBody.h"
#include "TfMain.h"
#include "TfPbQuickFeedback.h"
#include "TfrmAbout.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <iostream>

namespace {

using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

// One solid colour, so a single pixel is enough to recognise the picture after it has been scaled.
// The default of 40 by 20 serves where the size does not matter.
QByteArray png(const QColor& colour, int w = 40, int h = 20)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// A picture that hardly compresses: side x side pixels of noise, about 3 bytes a pixel.
QByteArray noisePng(int side)
{
    QImage img(side, side, QImage::Format_RGB32);
    // The fixed seed gives the same picture in each run. With side 800 that is 800 x 800 x 3 =
    // 1,920,000 bytes of colour, which PNG can hardly shrink.
    QRandomGenerator noise(7);
    for (int y = 0; y < side; ++y) {
        // Format_RGB32 stores a pixel as one 32-bit word with the top byte set to 0xff, so a line
        // can be written as quint32.
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = 0xff000000u | (noise.generate() & 0xffffffu);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// Adds the home frame's surroundings to the online fixture: an image folder for the program's own
// pictures, and the global notice list. A test puts a reply on the test centre with served(),
// lists its address with notice(), lets a frame load it with refreshed(), and counts the requests
// with fetched().
class Home : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        QDir(dir.path()).mkpath(QStringLiteral("image"));
        // The list is global, so it is cleared before and after a test and no notice reaches the
        // next one.
        ADVTInfoList.clear();
    }
    void TearDown() override
    {
        ADVTInfoList.clear();
        // The data module goes before the base fixture it was set up on is taken down.
        dm.reset();
        OnlineTest::TearDown();
    }
    // An existing picture of the same name is overwritten. The ASSERT leaves this helper but not
    // the calling test.
    void picture(const QString& name, const QByteArray& data)
    {
        QFile f(dir.file(QStringLiteral("image/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    void programPictures(bool jd1, bool jd3)
    {
        // Both are removed first, so a test that calls this repeatedly has just the pictures it
        // asked for last.
        QFile::remove(dir.file(QStringLiteral("image/jd1.png")));
        QFile::remove(dir.file(QStringLiteral("image/jd3.png")));
        if (jd1)
            picture(QStringLiteral("jd1.png"), png(Qt::blue));
        if (jd3)
            picture(QStringLiteral("jd3.png"), png(Qt::yellow));
    }
    // Puts the reply under the path and returns the full address, ready to go into a notice.
    QString served(const QString& path, const zkw::fake::CannedReply& reply)
    {
        centre->setCanned(path, reply);
        return centre->baseUrl(zkw::fake::Host::Data) + path;
    }
    void notice(const QString& img, const QString& url) { ADVTInfoList.append({QStringLiteral("公告"), img, url}); }
    // A Refresh and the notice pictures it fetches on its worker (the UI thread runs events meanwhile).
    static void refreshed(TfFrmMainBody& f)
    {
        f.Refresh();
        // Without a fetch no signal would come, and the wait below would run its full 20 seconds
        // and fail.
        if (!f.NoticeFetchPending())
            return;
        // The spy is made after Refresh, which works because the worker's signal is not delivered
        // until wait() runs the event loop.
        QSignalSpy ready(&f, &TfFrmMainBody::noticePicturesReady);
        EXPECT_TRUE(ready.wait(20000));
    }
    int fetched() const
    {
        int n = 0;
        // Notice pictures are served under /img/, so other requests to the centre do not count.
        for (const auto& r : centre->requests())
            n += r.path.startsWith(QStringLiteral("/img/"));
        return n;
    }
    // Clicks each rolling picture in turn, expecting `expected` of them: "-" nothing, "feedback" the
    // feedback form, else the address opened. What was done, in the same terms.
    QStringList clickEach(TfFrmMainBody& f, const QStringList& expected)
    {
        QStringList done;
        for (int i = 0; i < f.RollImage1->Count(); ++i) {
            zkwtest::ScriptedUi ui;
            // Beyond the end of the list value() gives an empty string, which announces neither a
            // form nor an address.
            const QString want = expected.value(i);
            if (want == QLatin1String("feedback"))
                ui.expectModal([&done](QDialog* d) {
                    // A form of another class is noted as "?", so the comparison in the test fails
                    // and shows at which picture.
                    done << (qobject_cast<TfPbQuickFeedback*>(d) ? QStringLiteral("feedback") : QStringLiteral("?"));
                    return int(QDialog::Rejected);
                });
            else if (want.startsWith(QLatin1String("http")))
                ui.expectOpenUrl();
            QTest::mouseClick(f.RollImage1->ImageMain(), Qt::LeftButton);
            for (const QUrl& u : ui.openedUrls())
                done << u.toString();
            // The list grows by one entry a picture. At i = 2 it holds two entries before the
            // click; if it still holds two after it, the click did nothing and "-" takes the
            // place.
            if (done.size() == i)
                done << QStringLiteral("-");
            // Rolls on by hand instead of waiting for the timer. After Count() steps the first
            // picture is back.
            f.Timer1Timer();
        }
        return done;
    }

    // Created by a test that needs unit data and empty otherwise; TearDown resets it in either
    // case.
    std::unique_ptr<TemplateDataModule> dm;
};

TEST_F(Home, FrameShowsBothTilesAndTheReminders)
{
    dm = std::make_unique<TemplateDataModule>(dir.path());
    dm->conn().exec(QStringLiteral("insert into tb06_unit_basic (unit_code, unit_name) values ('887460931205', '明湖示例')"));
    // The '10' row feeds labels 2 to 5 and the '20' row labels 6 to 9.
    dm->conn().exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, premon_pay_amount, "
                                   "premon_pay_num) values ('10', '887460931205', '202312', 900, 3), "
                                   "('20', '209887460932', '202312', 300, 1)"));
    SysInfo.WatchCardId = kCardId;
    SysInfo.DWXXTime_SEC = QStringLiteral("2024-01-20 08:00:00");
    picture(QStringLiteral("jbxx.png"), png(Qt::white, 518, 165));
    TfFrmMainBody f;
    // A fixed day keeps the reminder the same whenever the test runs: the last paid month is
    // 202312, so on 20 January 2024 the month missing is January.
    f.Today = [] { return QDate(2024, 1, 20); };
    refreshed(f);
    // The test calls no show(), so the frame has to come up by itself.
    EXPECT_FALSE(f.isHidden());
    EXPECT_TRUE(f.Timer1->isActive());
    EXPECT_EQ(f.Timer1->interval(), 5000);
    // Text and place of the labels on both tiles. Raw values are formatted on the way: 900 becomes
    // 900元, and 202312 becomes 2023年12月.
    const struct {
        int label;
        const char* text;
        QPoint pos;
    } labels[] = {{0, "明湖示例", {68, 53}},       {1, "ENT887460931205", {73, 131}}, {2, "887460931205", {698, 52}},
                  {3, "900元", {598, 131}},        {4, "3人", {761, 131}},             {5, "2023年12月", {928, 131}},
                  {6, "209887460932", {734, 227}}, {7, "300元", {598, 302}},           {9, "2023年12月", {928, 302}}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.label);
        EXPECT_EQ(f.Label[l.label]->text(), QString::fromUtf8(l.text));
        EXPECT_EQ(f.Label[l.label]->pos(), l.pos);
        EXPECT_FALSE(f.Label[l.label]->isHidden());
    }
    EXPECT_FALSE(f.imgAreaUnitInfo->pixmap().isNull());
    EXPECT_TRUE(f.imgAreaUnitInfoJB->pixmap().isNull()); // no such picture in this folder: skipped
    // This tile starts at y 195 and the rolling picture at 370. Further down, when the tile is
    // hidden, the picture is expected at 195.
    EXPECT_EQ(f.imgAreaUnitInfoBC->geometry(), QRect(561, 195, 518, 165));
    EXPECT_EQ(f.RollImage1->ImageMain()->geometry(), QRect(561, 370, 518, 165));

    // The reminders: the long data reminder on two labels (cut at 56), the payment one on one, status colours.
    const QString data = QStringLiteral("已自动更新单位账户信息、个人账户信息，可根据需要在“数据下载及查询”手动更新单位账户明细"
                                        "信息、职工账户明细信息。");
    // The pair is set evenly around y 271. With a label height of 20, the first moves up by (20 +
    // 4) / 2 = 12 to 259 and the second follows 24 lower at 283.
    const int h = f.Label[10]->height();
    EXPECT_EQ(f.Label[10]->pos(), QPoint(72, 271 - qRound((h + 4) / 2.0)));
    EXPECT_EQ(f.Label[11]->pos(), QPoint(72, f.Label[10]->y() + h + 4));
    // The first label takes characters 0 to 27 and the second 28 to 55.
    EXPECT_EQ(f.Label[10]->text(), data.left(28));
    EXPECT_EQ(f.Label[11]->text(), data.mid(28, 28));
    EXPECT_FALSE(f.Label[11]->isHidden());
    EXPECT_EQ(f.Label[12]->text(), QStringLiteral("单位1月公积金尚未汇缴，请及时处理，如已缴存请忽略。"));
    EXPECT_EQ(f.Label[12]->pos(), QPoint(72, 339));
    // The payment reminder fits on one label, so its second label is hidden.
    EXPECT_TRUE(f.Label[13]->isHidden());
    EXPECT_TRUE(f.Label[12]->styleSheet().contains(QStringLiteral("#3D77F6")));
    EXPECT_EQ(f.Label[16]->text(), QStringLiteral("更多事务提醒功能，敬请期待。"));
    EXPECT_TRUE(f.Label[16]->styleSheet().contains(QStringLiteral("#706F6F")));
    EXPECT_TRUE(f.Label[17]->isHidden());
    EXPECT_EQ(f.Label[16]->pos(), QPoint(72, 474));

    // Without a supplementary account its tile goes and the pictures move up into its place.
    dm->conn().exec(QStringLiteral("delete from tb07_unit where zhlx = '20'"));
    refreshed(f);
    for (int i = 6; i < 10; ++i)
        EXPECT_TRUE(f.Label[i]->isHidden()) << i;
    EXPECT_TRUE(f.imgAreaUnitInfoBC->isHidden());
    EXPECT_EQ(f.RollImage1->ImageMain()->geometry(), QRect(561, 195, 518, 165));

    // Nothing downloaded: stars, and no reminder is shown.
    dm->conn().exec(QStringLiteral("delete from tb06_unit_basic"));
    refreshed(f);
    // The '20' row is still deleted here, yet label 6 comes back with stars: missing unit data
    // counts before a missing supplementary account.
    EXPECT_EQ(f.Label[0]->text(), QStringLiteral("******"));
    EXPECT_EQ(f.Label[6]->text(), QStringLiteral("******"));
    EXPECT_FALSE(f.Label[6]->isHidden());
    for (int i = 10; i < 18; ++i)
        EXPECT_TRUE(f.Label[i]->isHidden()) << i;
}

TEST_F(Home, NoticePicturesOnlyWhenTheyArePictures)
{
    programPictures(true, true);
    const QByteArray good = png(Qt::green);
    notice(served(QStringLiteral("/img/good.png"), {good, "image/png"}), QStringLiteral("\"https://a.example.cn/1\""));
    notice(served(QStringLiteral("/img/gone.png"), {"not here", "text/plain", 404}), {});
    notice(served(QStringLiteral("/img/text.png"), {"<html>公告</html>", "text/html"}), {});
    // The reply begins as a valid picture of the right type, so its length of more than 2 MB is
    // what rules it out.
    notice(served(QStringLiteral("/img/big.png"), {good + QByteArray(2 * 1024 * 1024, 'x'), "image/png"}), {});
    notice({}, QStringLiteral("\"https://b.example.cn/2\"")); // an item without a picture
    TfFrmMainBody f;
    refreshed(f);
    // The two program pictures and the good notice; the missing, the mistyped and the oversized
    // reply and the item without a picture are left out.
    ASSERT_EQ(f.RollImage1->Count(), 3);
    EXPECT_EQ(f.RollImage1->Current()->target, TRollTarget::None);
    // Two steps pass the program's pictures, which roll ahead of the notices.
    f.RollImage1->Next();
    f.RollImage1->Next();
    EXPECT_EQ(f.RollImage1->Current()->url, QStringLiteral("\"https://a.example.cn/1\""));
    ASSERT_FALSE(f.RollImage1->ImageMain()->pixmap().isNull());
    // Green is the notice's own colour; the program's pictures are blue and yellow.
    EXPECT_EQ(f.RollImage1->ImageMain()->pixmap().toImage().pixelColor(5, 5), QColor(Qt::green));
    // The refused replies were asked for as well. The item without a picture caused no request.
    EXPECT_EQ(fetched(), 4);
}

// Every decode of a rolling picture keeps to the size limit, also the one that shows it.
TEST_F(Home, ShownPicturesKeepToTheSizeLimit)
{
    TfFrmMainBody f;
    f.RollImage1->Clear();
    // At 4097 by 2 pixels the file is tiny, so it is the dimensions and not the bytes that break
    // the limit.
    f.RollImage1->Add({png(Qt::green, 4097, 2), TRollTarget::None, QString()});
    f.RollImage1->Add({png(Qt::green), TRollTarget::None, QString()});
    f.RollImage1->ShowCurrent();
    EXPECT_TRUE(f.RollImage1->ImageMain()->pixmap().isNull());
    // A refused picture does not hold up the rolling; the next one is shown as usual.
    f.RollImage1->Next();
    EXPECT_FALSE(f.RollImage1->ImageMain()->pixmap().isNull());
}

// A publicity page of many pictured items: only the pictures the frame rolls are fetched, once for the
// list; a Refresh with the same list fetches none again, a changed list fetches its own.
TEST_F(Home, NoticePicturesAreBoundedAndFetchedOncePerList)
{
    // Without the program's pictures, Count() is the number of notice pictures alone.
    programPictures(false, false);
    for (int i = 0; i < 40; ++i)
        notice(served(QStringLiteral("/img/%1.png").arg(i), {png(Qt::green), "image/png"}),
               QStringLiteral("\"https://a.example.cn/%1\"").arg(i));
    TfFrmMainBody f;
    refreshed(f);
    EXPECT_EQ(f.RollImage1->Count(), kMaxRollNoticePictures);
    EXPECT_EQ(fetched(), kMaxRollNoticePictures);
    refreshed(f);
    EXPECT_EQ(f.RollImage1->Count(), kMaxRollNoticePictures);
    // The total is unchanged, so the second Refresh asked for nothing.
    EXPECT_EQ(fetched(), kMaxRollNoticePictures);
    // Dropping one item makes it a different list, and its pictures are all fetched again,
    // including those already loaded for the old list. Hence twice the cap in total.
    ADVTInfoList.removeFirst();
    refreshed(f);
    EXPECT_EQ(fetched(), 2 * kMaxRollNoticePictures);
}

// The pictures come on a worker: Refresh returns at once with the program's own picture rolling, the UI
// thread runs its events while the first notice picture waits out the stalled-transfer limit, and a
// second Refresh of the same list starts no second fetch. A page of 300 big pictures costs only the cap.
TEST_F(Home, NoticePicturesArriveWhileTheFrameKeepsRunning)
{
    programPictures(true, false);
    const QByteArray big = noisePng(800);
    // The two checks keep the test meaningful: the picture has to be big, but small enough to be
    // accepted.
    ASSERT_GT(big.size(), 1800 * 1000);
    ASSERT_LE(big.size(), kMaxRollPictureBytes);
    zkw::fake::CannedReply stalled;
    // The test centre accepts this request and leaves it unanswered, so the worker has to wait
    // until its own limit.
    stalled.hang = true;
    notice(served(QStringLiteral("/img/0.png"), stalled), QStringLiteral("\"https://a.example.cn/0\""));
    for (int i = 1; i < 300; ++i)
        notice(served(QStringLiteral("/img/%1.png").arg(i), {big, "image/png"}),
               QStringLiteral("\"https://a.example.cn/%1\"").arg(i));
    TfFrmMainBody f;
    // Made before the first Refresh, so it counts every signal and can show that two Refresh calls
    // end in one.
    QSignalSpy ready(&f, &TfFrmMainBody::noticePicturesReady);
    QElapsedTimer clock;
    clock.start();
    f.Refresh();
    const qint64 refreshMs = clock.elapsed();
    EXPECT_TRUE(f.NoticeFetchPending());
    // The program's own picture is rolling before any notice picture has arrived.
    EXPECT_EQ(f.RollImage1->Count(), 1);
    int ticks = 0;
    QTimer tick;
    tick.setInterval(10);
    // The timer fires only while the event loop runs, so the ticks measure how free the UI thread
    // was. Some 1900 ms would allow about 190 ticks; asking for 40 leaves room for a slow machine.
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start();
    f.Refresh();
    ASSERT_TRUE(ready.wait(30000));
    const qint64 fetchMs = clock.elapsed();
    // Refresh must return long before the stalled picture gives up.
    EXPECT_LT(refreshMs, 1000);
    EXPECT_GE(fetchMs, 1900) << "the stalled picture is waited out on the worker";
    EXPECT_GE(ticks, 40) << "the UI thread ran its events for " << fetchMs << " ms";
    EXPECT_FALSE(f.NoticeFetchPending());
    EXPECT_EQ(ready.size(), 1);
    // The stalled picture uses up one place of the cap: ten are asked for, nine arrive, and the
    // program's own makes ten again.
    EXPECT_EQ(fetched(), kMaxRollNoticePictures);
    ASSERT_EQ(f.RollImage1->Count(), kMaxRollNoticePictures); // the program's and 9 of the centre's
    f.RollImage1->Next();
    // Notice 0 stalled and was left out, so notice 1 follows the program's picture.
    EXPECT_EQ(f.RollImage1->Current()->url, QStringLiteral("\"https://a.example.cn/1\""));
    // Kept decoded at the size it is shown, the reply's bytes dropped.
    EXPECT_TRUE(f.RollImage1->Current()->data.isEmpty());
    // The picture is kept at 490 by 137 plus the rim on each side, not at the 800 by 800 of the
    // reply.
    EXPECT_EQ(f.RollImage1->ImageMain()->pixmap().size(), QSize(490 + 2 * home::kRim, 137 + 2 * home::kRim));
}

// A frame closed while its fetch runs closes at once and stops the fetch after the picture under way (here
// one that stalls); a changed list drops the older list's fetch, whose late end changes nothing.
TEST_F(Home, AClosedFrameOrAChangedListStopsTheFetch)
{
    programPictures(false, false);
    zkw::fake::CannedReply stalled;
    stalled.hang = true;
    // First in the list, so it is the one under way when the frame closes.
    notice(served(QStringLiteral("/img/stalled.png"), stalled), {});
    for (int i = 0; i < 12; ++i)
        notice(served(QStringLiteral("/img/%1.png").arg(i), {png(Qt::green), "image/png"}), {});
    // Held by pointer, so the test can destroy the frame at a chosen moment and time it.
    auto closed = std::make_unique<TfFrmMainBody>();
    closed->Refresh();
    EXPECT_TRUE(closed->NoticeFetchPending());
    QTest::qWait(200); // the worker asks for the stalled picture
    QElapsedTimer clock;
    clock.start();
    closed.reset();
    EXPECT_LT(clock.elapsed(), 1000) << "closing waits for no picture";
    QTest::qWait(2500); // the stalled picture's time-out: the worker asks for nothing more
    // At most the stalled picture itself: none of the twelve behind it was asked for.
    EXPECT_LE(fetched(), 1);
    // The second half counts its own requests from zero.
    centre->clearRequests();
    TfFrmMainBody f;
    QSignalSpy ready(&f, &TfFrmMainBody::noticePicturesReady);
    f.Refresh();
    // Twelve pictures remain, still more than the cap, so the new list fills it.
    ADVTInfoList.removeFirst();
    f.Refresh();
    ASSERT_TRUE(ready.wait(20000));
    ASSERT_EQ(f.RollImage1->Count(), kMaxRollNoticePictures);
    // Waits longer than the stalled transfer takes to give up, so a late signal from the old list
    // would be noticed.
    EXPECT_FALSE(ready.wait(3000)) << "the stalled list's fetch ended without a word";
    EXPECT_EQ(f.RollImage1->Count(), kMaxRollNoticePictures);
    // The stalled list's fetch may have been told to stop before it asked for anything.
    EXPECT_GE(fetched(), kMaxRollNoticePictures);
    // The cap for the new list, and at most the one stalled picture of the old.
    EXPECT_LE(fetched(), 1 + kMaxRollNoticePictures);
    ADVTInfoList.clear();
    refreshed(f);
    // An empty list and no program pictures leave nothing to roll.
    EXPECT_EQ(f.RollImage1->Count(), 0);
}

// Peak memory of the frame with a page of 300 pictures of 1.9 MB each, against the demo's page (no
// pictures), each measured from a reset of the peak; the cap keeps the difference within 30 MB.
TEST_F(Home, ALargeListKeepsWithinThirtyMegabytesOfTheDemo)
{
    programPictures(true, true);
    QFile demoReplies(zkwtest::sourceDir() + QStringLiteral("/fakecentre/demo/replies.json"));
    ASSERT_TRUE(demoReplies.open(QIODevice::ReadOnly));
    const QString page = QJsonDocument::fromJson(demoReplies.readAll())
                             .object()
                             .value(QStringLiteral("/static/zkwxc/zkwxc.html"))
                             .toString();
    // Skips the 6 characters of the body tag; the list parser gets the text between the opening
    // and the closing tag.
    const qsizetype from = page.indexOf(QStringLiteral("<body>")) + 6;
    QList<TADVTInfo> demo;
    ASSERT_TRUE(JsonParser.ParseJson_zkwxcList(page.mid(from, page.indexOf(QStringLiteral("</body>")) - from), demo));
    ASSERT_FALSE(demo.isEmpty());

    const QByteArray big = noisePng(800);
    ASSERT_GT(big.size(), 1800 * 1000);
    QList<TADVTInfo> large;
    for (int i = 0; i < 300; ++i)
        large.append({QStringLiteral("公告"), served(QStringLiteral("/img/%1.png").arg(i), {big, "image/png"}),
                      QStringLiteral("\"https://a.example.cn/%1\"").arg(i)});
    QList<TADVTInfo> warmUp;
    for (int i = 0; i < 2; ++i)
        warmUp.append({QStringLiteral("公告"), served(QStringLiteral("/img/w%1.png").arg(i), {png(Qt::red), "image/png"}), {}});

    // The frame for one sign-in: the list fetched, every picture shown once.
    bool measured = true;
    const auto peakOf = [&](const QList<TADVTInfo>& list) -> qint64 {
        ADVTInfoList = list;
        // The reset stands first in the expression so that it runs for each list. Once it fails,
        // measured stays false for the rest of the test.
        measured = zkwtest::resetPeakResident() && measured;
        {
            TfFrmMainBody f;
            f.show();
            refreshed(f);
            // One full round, so that each picture is also decoded and shown within the
            // measurement.
            for (int i = 0; i < f.RollImage1->Count(); ++i)
                f.Timer1Timer();
            QCoreApplication::processEvents();
        }
        // The peak is a high-water mark, so it can be read after the frame is gone.
        return zkwtest::peakResidentMb();
    };
    // This run comes first, so the one-time costs are not charged to the demo list, which would
    // make the difference look smaller.
    peakOf(warmUp); // TLS, the client and the decoders set up once
    const qint64 demoMb = peakOf(demo);
    const qint64 largeMb = peakOf(large);
    // Two from the warm-up and the cap from the large list; the demo's items have no pictures to
    // fetch.
    EXPECT_EQ(fetched(), 2 + kMaxRollNoticePictures);
    std::cout << "peak resident: demo " << demoMb << " MB, 300 pictures of " << big.size() << " bytes " << largeMb
              << " MB\n";
    RecordProperty("demo_peak_mb", int(demoMb));
    RecordProperty("large_peak_mb", int(largeMb));
    // Where the peak cannot be reset or read, the figures are recorded but not judged.
    if (measured && demoMb >= 0) {
        EXPECT_LE(largeMb - demoMb, 30);
    }
}

TEST_F(Home, ClickTargetsFollowThePictures)
{
    // The address arrives quoted and with its slashes escaped, as in JSON; the expected click has
    // the plain form.
    const QString jsonUrl = QStringLiteral(R"("https:\/\/n3.example.cn\/p?id=3")");
    // Each case leaves out other pictures. The targets must move along with the pictures that
    // remain, not stay with their place in the list.
    const struct {
        const char* name;
        bool jd1, jd3, firstNoticeFound;
        QStringList clicks;
    } cases[] = {
        {"both program pictures", true, true, true,
         {"-", "feedback", "https://n1.example.cn/1", "https://n3.example.cn/p?id=3"}},
        {"first program picture missing", false, true, true,
         {"feedback", "https://n1.example.cn/1", "https://n3.example.cn/p?id=3"}},
        {"both missing, first notice picture gone", false, false, false, {"https://n3.example.cn/p?id=3"}},
        {"feedback picture missing", true, false, true,
         {"-", "https://n1.example.cn/1", "https://n3.example.cn/p?id=3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        programPictures(c.jd1, c.jd3);
        // The list is built anew for each case; notices left from the one before would add
        // pictures.
        ADVTInfoList.clear();
        notice(served(QStringLiteral("/img/n1.png"), c.firstNoticeFound ? zkw::fake::CannedReply(png(Qt::red), "image/png")
                                                                        : zkw::fake::CannedReply("", "text/plain", 404)),
               QStringLiteral("https://n1.example.cn/1"));
        // Has an address but no picture, so it takes no turn and its address appears in none of
        // the expected clicks.
        notice({}, QStringLiteral("https://n2.example.cn/2"));
        notice(served(QStringLiteral("/img/n3.png"), {png(Qt::cyan), "image/png"}), jsonUrl);
        TfFrmMainBody f;
        refreshed(f);
        f.show();
        EXPECT_EQ(clickEach(f, c.clicks), c.clicks);
        // Back to the first after a full round.
        EXPECT_EQ(f.RollImage1->Index(), 0);
    }
}

TEST_F(Home, OnlyWebAddressesOfTheCentreOpen)
{
    programPictures(false, false);
    for (const char* url : {"file:///etc/passwd", "/bin/sh", R"("https:\/\/www.example.cn\/a.html")"})
        notice(served(QStringLiteral("/img/%1.png").arg(ADVTInfoList.size()), {png(Qt::gray), "image/png"}),
               QString::fromUtf8(url));
    TfFrmMainBody f;
    refreshed(f);
    // All three pictures roll; an address that may not open costs the picture its click, not its
    // place.
    ASSERT_EQ(f.RollImage1->Count(), 3);
    const QStringList only = {"-", "-", "https://www.example.cn/a.html"};
    EXPECT_EQ(clickEach(f, only), only);
}

TEST_F(Home, ArrowsAndRolling)
{
    programPictures(true, false);
    picture(QStringLiteral("arrowleft.png"), png(Qt::black, 34, 46));
    picture(QStringLiteral("arrowright.png"), png(Qt::black, 34, 46));
    TfFrmMainBody f;
    refreshed(f);
    f.show();
    QLabel* main = f.RollImage1->ImageMain();
    // The event is sent directly to the label, so the test does not depend on where the real
    // pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(main, &enter);
    EXPECT_FALSE(f.RollImage1->ArrowsShown()) << "one picture: no arrows";
    f.Timer1Timer();
    EXPECT_EQ(f.RollImage1->Index(), 0) << "one picture keeps showing";

    // With the second picture the frame has something to roll, and the arrows may appear.
    programPictures(true, true);
    refreshed(f);
    ASSERT_EQ(f.RollImage1->Count(), 2);
    QApplication::sendEvent(main, &enter);
    EXPECT_TRUE(f.RollImage1->ArrowsShown());
    EXPECT_TRUE(f.RollImage1->ImageLeft()->isVisible());
    // With the picture at x 561 and 518 wide, both arrows sit 33 pixels in from its edges: 561 +
    // 33 = 594 on the left, and 1079 - 33 - 34 = 1012 on the right.
    EXPECT_EQ(f.RollImage1->ImageLeft()->geometry(), QRect(594, 430, 34, 46));
    EXPECT_EQ(f.RollImage1->IMageRight()->geometry(), QRect(1012, 430, 34, 46));
    // The arrows lie over the picture, so moving onto one leaves the picture too. Hiding them then
    // would make them impossible to click.
    f.RollImage1->MouseLeave(f.RollImage1->IMageRight()->geometry().center());
    EXPECT_TRUE(f.RollImage1->ArrowsShown()) << "onto an arrow";
    // This point is 3 pixels inside the picture's left edge and well left of the arrow.
    f.RollImage1->MouseLeave(QPoint(564, 440));
    EXPECT_FALSE(f.RollImage1->ArrowsShown()) << "out over the rim";
    EXPECT_FALSE(f.RollImage1->IMageRight()->isVisible());

    // The last leave hid the arrows, so the pointer has to enter again before they can be clicked.
    QApplication::sendEvent(main, &enter);
    QTest::mouseClick(f.RollImage1->IMageRight(), Qt::LeftButton);
    EXPECT_EQ(f.RollImage1->Index(), 1);
    // With two pictures the right arrow wraps from 1 to 0, and below the left one wraps from 0 to
    // 1.
    QTest::mouseClick(f.RollImage1->IMageRight(), Qt::LeftButton);
    EXPECT_EQ(f.RollImage1->Index(), 0);
    QTest::mouseClick(f.RollImage1->ImageLeft(), Qt::LeftButton);
    EXPECT_EQ(f.RollImage1->Index(), 1);
    f.Timer1Timer();
    EXPECT_EQ(f.RollImage1->Index(), 0);
}

TEST_F(Home, MainWindowPutsTheFrameIntoItsDesktop)
{
    fWeb2 = nullptr;
    // The steps are global. They start from their defaults here, so that the frame comes from
    // InstallHomeFrame, and are put back at the end.
    MainSteps() = TMainSteps{};
    InstallHomeFrame();
    {
        TfMain w;
        w.ShowDesktop(TSystemMode::tpNORMAL);
        // A QPointer turns null when its widget is deleted, which is how the replacement of the
        // frame is noticed below.
        QPointer<QWidget> first = w.fFrmMainBody1;
        ASSERT_TRUE(qobject_cast<TfFrmMainBody*>(first));
        EXPECT_EQ(first->parentWidget(), w.Pnl_desktop);
        EXPECT_TRUE(static_cast<TfFrmMainBody*>(first.data())->Timer1->isActive()) << "refreshed";
        // Stopped by hand, so a running timer afterwards proves that the frame was refreshed
        // again.
        static_cast<TfFrmMainBody*>(first.data())->Timer1->stop();
        w.Refresh_FrmMainBody1();
        EXPECT_TRUE(static_cast<TfFrmMainBody*>(first.data())->Timer1->isActive()) << "refreshed by name";
        w.ShowDesktop(TSystemMode::tpNORMAL);
        EXPECT_TRUE(first.isNull()) << "an earlier frame is replaced";
        EXPECT_TRUE(qobject_cast<TfFrmMainBody*>(w.fFrmMainBody1));
    }
    // The window is destroyed at the end of the block above, before the steps are reset.
    MainSteps() = TMainSteps{};
}

// The feedback form as a user fills it.
TEST_F(Home, FeedbackFormTagsPanelsAndHeight)
{
    TfPbQuickFeedback f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("问题反馈"));
    EXPECT_TRUE(f.service_guide_place_btn->isChecked());
    EXPECT_TRUE(f.Panel2->isHidden());
    EXPECT_TRUE(f.otherPbEdt->isHidden());
    // The height without the details panel; opening Panel2 must add exactly that panel's height.
    const int closed = f.Panel1->height() + f.Panel3->height() + 20;
    EXPECT_EQ(f.height(), closed);

    f.sys_unstable_btn->click();
    EXPECT_TRUE(f.sys_unstable_btn->isChecked());
    EXPECT_FALSE(f.Panel2->isHidden());
    EXPECT_EQ(f.height(), closed + f.Panel2->height());
    // A favourable tag takes back the complaint chosen before, and with it the details panel.
    f.syst_oper_smooth_btn->click();
    EXPECT_FALSE(f.sys_unstable_btn->isChecked());
    EXPECT_TRUE(f.syst_oper_smooth_btn->isChecked());
    EXPECT_TRUE(f.Panel2->isHidden());
    EXPECT_EQ(f.height(), closed);

    f.nevg_other_btn->click();
    EXPECT_FALSE(f.otherPbEdt->isHidden());
    EXPECT_TRUE(f.otherPbEdt->isEnabled());
    EXPECT_FALSE(f.Panel2->isHidden());
    // A second click takes the tag back, and its text field is hidden and disabled again.
    f.nevg_other_btn->click();
    EXPECT_TRUE(f.otherPbEdt->isHidden());
    EXPECT_FALSE(f.otherPbEdt->isEnabled());

    f.concrete_pbm_memo->setPlainText(QString(400, u'字'));
    EXPECT_EQ(f.Label4->text(), QStringLiteral("字数：400/400"));
    EXPECT_FALSE(f.Label4->styleSheet().contains(QStringLiteral("red")));
    // One character over the limit is still accepted as text; the counter turns red to show it.
    f.concrete_pbm_memo->setPlainText(QString(401, u'字'));
    EXPECT_EQ(f.Label4->text(), QStringLiteral("字数：401/400"));
    EXPECT_TRUE(f.Label4->styleSheet().contains(QStringLiteral("red")));
}

TEST_F(Home, FeedbackFormAttachmentAndChecks)
{
    TfPbQuickFeedback f;
    const QString big = dir.file(QStringLiteral("big.png"));
    const QString fits = dir.file(QStringLiteral("fits.png"));
    // 4 MB is 4 x 1024 x 1024 = 4194304 bytes. The two files are exactly that size and one byte
    // more, to test both sides of the limit.
    for (const auto& [file, size] : {std::pair{big, 4194305}, std::pair{fits, 4194304}}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(out.resize(size));
    }
    {
        zkwtest::ScriptedUi ui;
        // The three clicks below use up these dialogs in order: too big, accepted, cancelled.
        ui.expectFileDialog({big}, zkw::ui::FileDialogKind::Open)
            .expectMessage(QStringLiteral("文件大小不超过4MB"), IDOK, MsgIcon::Error)
            .expectFileDialog({fits})
            .expectFileDialog({});
        f.btnUpload->click();
        EXPECT_TRUE(f.compressedFileEdt->text().isEmpty());
        f.btnUpload->click();
        EXPECT_EQ(f.compressedFileEdt->text(), fits);
        f.btnUpload->click();
        EXPECT_EQ(f.compressedFileEdt->text(), fits) << "a cancelled dialog changes nothing";
    }
    // The file disappears after it was chosen, so the form has to look for it again when
    // submitting.
    QFile::remove(fits);
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("截图文件不存在"), IDOK, MsgIcon::Error);
        f.btnSubmit->click();
    }
    // The attachment is checked as well, so it is emptied to let the next checks be reached.
    f.compressedFileEdt->clear();
    f.biz_processing_failed_btn->click();
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("请填写具体问题"), IDOK, MsgIcon::Error);
        f.btnSubmit->click();
        EXPECT_EQ(f.focusWidget(), f.concrete_pbm_memo);
    }
    // The details are still empty too, so this message shows that the text of the other tag is
    // checked before them.
    f.nevg_other_btn->click();
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("请填写其他评价内容"), IDOK, MsgIcon::Error);
        f.btnSubmit->click();
        EXPECT_EQ(f.focusWidget(), f.otherPbEdt);
    }
    // After these three clicks no tag is left checked.
    f.nevg_other_btn->click();
    f.biz_processing_failed_btn->click();
    f.service_guide_place_btn->click();
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("请选择一项问题标签"), IDOK, MsgIcon::Error);
        f.btnSubmit->click();
    }
    // None of the refused submissions reached the centre.
    EXPECT_TRUE(centre->requests().isEmpty());
}

TEST_F(Home, FeedbackFormSendsAtOnceAndStaysOpen)
{
    WebConnInfo.sConnType = QStringLiteral("0");
    // The reply is queued before the form submits; the one request below uses it up.
    centre->script(root(QStringLiteral("/WTFKServlet")), QByteArray("0"));
    TfPbQuickFeedback f;
    f.show();
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("是否确认提交？"), IDOK)
            .expectMessage(QStringLiteral("您的信息已提交，感谢您对岷安住房公积金网工作的支持。"));
        f.btnSubmit->click();
    }
    ASSERT_EQ(centre->requests().size(), 1);
    // The tag checked from the start is sent as 1 and an unchecked one as 0.
    EXPECT_TRUE(centre->requests()[0].body.startsWith("service_guide_place=1&convenient_process=0"));
    EXPECT_TRUE(f.isVisible());
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("是否确认提交？"), zkw::ui::IDCANCEL);
        f.btnSubmit->click();
    }
    // The count is still 1, so cancelling the question sent nothing.
    EXPECT_EQ(centre->requests().size(), 1);
    f.btnExit->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_FALSE(f.isVisible());
}

// The pop-up pages and the about box, opened by class name as the menu and the network test open them.
TEST_F(Home, PagesByKind)
{
    // The host is written to the settings before the page opens, since the expected address is
    // built from it.
    writeSettings("PersonServiceHost=grfw.example.cn\n");
    SysInfo.WatchCardId = kCardId;
    InstallNoticeForms(nullptr);
    {
        SCOPED_TRACE("registration page: the desktop's browser, no window");
        zkwtest::ScriptedUi ui;
        ui.expectOpenUrl();
        // No window is shown for this page, so the result is Rejected although the page opened.
        EXPECT_EQ(OpenForm(QStringLiteral("TfAdvertising"), nullptr, {{QStringLiteral("iType"), 2}}), QDialog::Rejected);
        ASSERT_EQ(ui.openedUrls().size(), 1);
        EXPECT_TRUE(ui.openedUrls()[0].toString().startsWith(
            QStringLiteral("https://grfw.example.cn/unit/UnitKeyInfo?unit_code=887460931205&")));
    }
    {
        SCOPED_TRACE("service agreement from the network test: in the form");
        centre->script(QStringLiteral("/qolm_px/static/xieyi2018/xieyi.html"),
                       zkw::fake::CannedReply(QStringLiteral("<html><body><h3>服务协议</h3><p>第一条</p>"
                                                             "<img src=\"https://elsewhere.example.cn/x.png\"></body></html>")
                                                  .toUtf8(),
                                              "text/html; charset=utf-8"));
        zkwtest::ScriptedUi ui;
        ui.expectModal([](QDialog* d) {
            auto* f = qobject_cast<TfAdvertising*>(d);
            EXPECT_NE(f, nullptr);
            // The lambda returns an int, so a fatal assertion cannot be used in it; the null case
            // is left by hand.
            if (!f)
                return int(QDialog::Rejected);
            EXPECT_EQ(f->iType, 3);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("单位网上综合业务服务协议"));
            EXPECT_EQ(f->size(), QSize(850, 690));
            EXPECT_TRUE(f->wb1->toPlainText().contains(QStringLiteral("第一条")));
            return int(QDialog::Rejected);
        });
        // Goes through the hook that InstallNoticeForms set, the way the network test opens the
        // agreement.
        NetworkTestForms().showAdvertising(3);
    }
    {
        SCOPED_TRACE("payment agreement that cannot be fetched");
        centre->script(QStringLiteral("/qolm_px/static/xieyi2018/xieyihbj.html"),
                       zkw::fake::CannedReply("gone", "text/plain", 404));
        zkwtest::ScriptedUi ui;
        // One error message and no form: a modal dialog is not expected here.
        ui.expectMessage(QStringLiteral("住房公积金网上缴存跨行支付业务协议页面打开失败，请检查网络后重试。"), IDOK,
                         MsgIcon::Error);
        EXPECT_EQ(OpenForm(QStringLiteral("TfAdvertising"), nullptr, {{QStringLiteral("iType"), 4}}), QDialog::Rejected);
    }
    // Only the stand-in's pages were asked for; nothing from elsewhere.
    for (const auto& r : centre->requests())
        EXPECT_TRUE(r.path.startsWith(QStringLiteral("/qolm_px/static/xieyi2018/"))) << r.path.toStdString();
    // The hooks are global and are emptied so that they do not reach later tests.
    NetworkTestForms() = {};
}

TEST_F(Home, AboutBox)
{
    writeSettings("WebSiteName=岷安住房公积金网\nDeveloper=岷安住房公积金管理中心\nSupportEmail=help@example.cn\n");
    picture(QStringLiteral("about.png"), png(Qt::blue, 475, 96));
    zkwtest::ScriptedUi ui;
    // The steps run while OpenForm below is inside the modal dialog, so they are queued before it
    // is called.
    ui.expectModal([](QDialog* d) {
        auto* f = qobject_cast<TfrmAbout*>(d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return int(QDialog::Rejected);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("关于"));
        EXPECT_EQ(f->size(), QSize(475, 280));
        EXPECT_EQ(f->lbVersion->text(), QStringLiteral("1.0.0  Build 0001"));
        EXPECT_EQ(f->lbWebSite->text(), QStringLiteral("岷安住房公积金网"));
        EXPECT_EQ(f->lbDeveloper->text(), QStringLiteral("岷安住房公积金管理中心"));
        EXPECT_FALSE(f->Image1->pixmap().isNull());
        // Emitted by hand, which avoids having to hit the link's place within the label.
        emit f->lbEmail->linkActivated(QStringLiteral("#"));
        f->btnOK->click();
        return f->result();
    });
    // Queued in advance as well, because the link is followed while the dialog is still open.
    ui.expectOpenUrl();
    EXPECT_EQ(OpenForm(QStringLiteral("TfrmAbout"), nullptr), QDialog::Accepted);
    ASSERT_EQ(ui.openedUrls().size(), 1);
    // The mail address comes from the SupportEmail setting written at the start of the test.
    EXPECT_EQ(ui.openedUrls()[0], QUrl(QStringLiteral("mailto:help@example.cn")));
}

} // namespace
