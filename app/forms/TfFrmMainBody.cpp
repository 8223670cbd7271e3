/*
 * Draws the home frame: the unit's tiles, the reminder lines and pictures that change every five
 * seconds. Refresh() keeps the order the steps depend on: LoadImages() fills the rolling list,
 * BuildAreas() puts texts and rectangles into `areas`, and PlaceControls() copies them to the
 * labels. Program pictures are ready at once, while notice pictures come from a worker thread and
 * join the list in its finished handler, on the frame's own thread. noticeKey_ holds the list
 * already fetched and fetchingKey_ the one under way, so a repeated Refresh() does not start the
 * same fetch again.
 */
#include "TfFrmMainBody.h"

#include "FormBase.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "MainMenu.h"
#include "Records.h"
#include "TfMain.h"
#include "TfWeb2.h"
#include "WebUtils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

using namespace home;

namespace {

const char* const kRemindColour = "#3D77F6";
const char* const kNormalColour = "#706F6F";

QLabel* makePicture(const QString& name, QWidget* parent, bool scaled = true)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setScaledContents(scaled);
    return l;
}

// Through the style sheet, which would otherwise override a font set on the label.
void styleLabel(QLabel* l, int pointSize, bool bold, const char* colour)
{
    QString style = QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour));
    if (pointSize > 0)
        style += QStringLiteral(" font-size: %1pt;").arg(pointSize);
    if (bold)
        style += QStringLiteral(" font-weight: bold;");
    l->setStyleSheet(style);
}

// Call it after styleLabel(): adjustSize() measures the text with the font then in force.
void showText(QLabel* l, const QString& text, int top, int left, bool visible = true)
{
    l->setText(text);
    l->adjustSize();
    l->move(left, top);
    l->setVisible(visible);
}

// Pictures from the centre are decoded only within a modest size, and kept at the size they are shown.
QImage decodePicture(const QByteArray& data, const QSize& shown)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(64);
    // The size is asked for before any pixels are decoded, so an oversized picture is turned away
    // early. At 4 bytes a pixel, 4096 by 4096 comes to 64 MB, the same as the reader's limit. A
    // format that cannot tell its size is refused as well.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > 4096 || size.height() > 4096)
        return {};
    // Scales to exactly this size without keeping the proportions.
    if (shown.isValid())
        reader.setScaledSize(shown);
    return reader.read();
}

// The rolling area's picture rectangle, where every rolling picture is shown stretched.
QSize rollPictureSize()
{
    // Works on areas of its own, because LoadImages() needs the size before BuildAreas() has
    // placed the frame's areas.
    THomeAreas areas;
    PlaceHomeAreas(areas);
    return areas.areaRollInfo1.RectReal().size();
}

// Fetches of a closed frame end on their own (they touch nothing of it; a stalled picture may take the
// transfer's time-out): closing never waits for them, the program does on its way out.
QList<QThread*>& strayFetches()
{
    // One list shared by all frames, so a thread can outlast the frame that started it. It has no
    // lock and must be used from the main thread only.
    static QList<QThread*> threads;
    return threads;
}

// Runs as a post routine when the application object is destroyed. Each thread is waited for
// before it is deleted, because destroying a QThread that is still running ends the program.
void waitForStrayFetches()
{
    for (QThread* t : std::as_const(strayFetches())) {
        t->wait();
        delete t;
    }
    strayFetches().clear();
}

void keepStrayFetch(QThread* thread)
{
    // The static initialiser registers the routine once, when the first stray thread is kept;
    // later calls skip it.
    static const bool waited = [] {
        qAddPostRoutine(waitForStrayFetches);
        return true;
    }();
    Q_UNUSED(waited);
    // Threads that have ended since the last call are deleted here, so the list does not grow with
    // each closed frame.
    strayFetches().removeIf([](QThread* t) {
        if (!t->isFinished())
            return false;
        delete t;
        return true;
    });
    strayFetches().append(thread);
}

} // namespace

TRollImage::TRollImage(QWidget* frame) : QObject(frame)
{
    setObjectName(QStringLiteral("RollImage1"));
    FImageMain = makePicture(QStringLiteral("ImageMain"), frame);
    FImageMain->setCursor(Qt::PointingHandCursor);
    FImageLeft = makePicture(QStringLiteral("ImageLeft"), frame);
    FIMageRight = makePicture(QStringLiteral("IMageRight"), frame);
    // The three labels are children of the frame, not of this object, so their mouse events reach
    // it only through the filter.
    for (QLabel* l : {FImageMain, FImageLeft, FIMageRight}) {
        l->installEventFilter(this);
        l->setAttribute(Qt::WA_Hover);
    }
    FImageLeft->setCursor(Qt::PointingHandCursor);
    FIMageRight->setCursor(Qt::PointingHandCursor);
    showArrows(false);
}

// Leaves the index and the shown picture as they are; Place() corrects both once the list has been
// filled again.
void TRollImage::Clear() { FImageStreamList.clear(); }

void TRollImage::Add(const TRollPicture& picture) { Add(picture, decodePicture(picture.data, rollPictureSize())); }

void TRollImage::Add(const TRollPicture& picture, const QImage& shown) { FImageStreamList.append({picture, shown}); }

void TRollImage::Replace(const QList<TRollShown>& pictures)
{
    FImageStreamList = pictures;
    // With index 4 and three new pictures the index goes back to 0; with index 2 it stays. An
    // empty list also gives 0, and ShowCurrent() then clears the label.
    if (FImageMainIndex >= FImageStreamList.size())
        FImageMainIndex = 0;
    ShowCurrent();
}

// Null when the list is empty. The pointer leads into the list, so it must not be kept across
// Clear(), Add() or Replace().
const TRollPicture* TRollImage::Current() const
{
    if (FImageMainIndex < 0 || FImageMainIndex >= FImageStreamList.size())
        return nullptr;
    return &FImageStreamList[FImageMainIndex].picture;
}

void TRollImage::Place(const QRect& rectReal)
{
    FImageMain->setGeometry(rectReal);
    // The arrows are placed from the transparent size, so setImageMainTransparentSize() has to be
    // called before Place().
    FImageLeft->setGeometry(LeftArrowRect(rectReal, FImageMainTransparentSize));
    FIMageRight->setGeometry(RightArrowRect(rectReal, FImageMainTransparentSize));
    // The picture is raised first and the arrows after it, otherwise it would cover them.
    FImageMain->raise();
    FImageLeft->raise();
    FIMageRight->raise();
    if (FImageMainIndex >= FImageStreamList.size())
        FImageMainIndex = 0;
    ShowCurrent();
}

void TRollImage::ShowCurrent()
{
    FImageMain->setPixmap(Current() ? QPixmap::fromImage(FImageStreamList[FImageMainIndex].image) : QPixmap());
}

void TRollImage::Next()
{
    if (FImageStreamList.isEmpty())
        return;
    FImageMainIndex = NextRollIndex(FImageMainIndex, Count());
    ShowCurrent();
}

void TRollImage::Previous()
{
    if (FImageStreamList.isEmpty())
        return;
    FImageMainIndex = PreviousRollIndex(FImageMainIndex, Count());
    ShowCurrent();
}

void TRollImage::MouseEnter()
{
    if (ArrowsOnEnter(Count()))
        showArrows(true);
}

// Moving from the picture onto an arrow also sends the picture a Leave event. The pointer's
// position therefore decides whether the arrows go, not the event alone.
void TRollImage::MouseLeave(const QPoint& pointer)
{
    if (!ArrowsKeptOnLeave(FImageMain->geometry(), FImageMainTransparentSize, pointer))
        showArrows(false);
}

void TRollImage::showArrows(bool show)
{
    FIsShowLeftRight = show;
    FImageLeft->setVisible(show);
    FIMageRight->setVisible(show);
}

bool TRollImage::eventFilter(QObject* watched, QEvent* event)
{
    auto* frame = FImageMain->parentWidget();
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == FImageMain)
            MouseEnter();
        break;
    case QEvent::Leave:
        // Mapped to the frame's coordinates, because the picture's geometry that it is compared
        // with is relative to the frame.
        MouseLeave(frame->mapFromGlobal(QCursor::pos()));
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        // A release on the main picture is only reported; what it opens is decided by
        // ImageMainClick(), which knows the targets.
        zkw::ui::guarded([&] {
            if (watched == FImageLeft)
                Previous();
            else if (watched == FIMageRight)
                Next();
            else
                emit mainClicked();
        });
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

TfFrmMainBody::TfFrmMainBody(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fFrmMainBody1"));
    resize(kFrameWidth, kFrameHeight);
    // The background is created first, so the controls made after it lie above it.
    imgBackground = makePicture(QStringLiteral("imgBackground"), this);
    imgBackground->setAutoFillBackground(true);
    imgBackground->setStyleSheet(QStringLiteral("background: #f3f6fa;"));
    imgBackground->setGeometry(rect());
    imgAreaUnitInfo = makePicture(QStringLiteral("imgAreaUnitInfo"), this);
    imgAreaUnitInfoJB = makePicture(QStringLiteral("imgAreaUnitInfoJB"), this);
    imgAreaUnitInfoBC = makePicture(QStringLiteral("imgAreaUnitInfoBC"), this);
    imgAreaMessage = makePicture(QStringLiteral("imgAreaMessage"), this);
    for (int i = 0; i < int(Label.size()); ++i) {
        Label[i] = new QLabel(this);
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(i));
    }
    RollImage1 = new TRollImage(this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Only the interval is set here; the timer does not run until Refresh() starts it.
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, [this] { zkw::ui::guarded([this] { Timer1Timer(); }); });
    connect(RollImage1, &TRollImage::mainClicked, this, &TfFrmMainBody::ImageMainClick);
    // Keeps the empty frame out of sight until BuildAreas() has its content and calls show().
    hide();
}

TfFrmMainBody::~TfFrmMainBody()
{
    // A finished thread can still be listed here when its queued handler has not run yet; it is
    // deleted at once. One still running is handed to the stray list, since it must not be deleted
    // before it ends.
    for (const NoticeFetch& f : fetches_) {
        *f.cancelled = true;
        if (f.thread->isFinished())
            delete f.thread;
        else
            keepStrayFetch(f.thread);
    }
}

void TfFrmMainBody::Refresh()
{
    zkw::ui::guarded([this] {
        LoadImages();
        BuildAreas();
        PlaceControls();
        // Restarts a timer that is already running, so the picture just shown gets its full five
        // seconds.
        Timer1->start();
    });
}

void TfFrmMainBody::LoadImages()
{
    LoadAppPicture(imgAreaUnitInfo, QStringLiteral("image/jbxx.png"));
    LoadAppPicture(imgAreaUnitInfoJB, QStringLiteral("image/jbzh.png"));
    LoadAppPicture(imgAreaUnitInfoBC, QStringLiteral("image/bczh.png"));
    LoadAppPicture(imgAreaMessage, QStringLiteral("image/swtx.png"));
    programPictures_.clear();
    // The filter accepts everything because each picture is decoded and checked just below;
    // checking there too would decode it twice.
    for (const TRollPicture& p : LoadProgramRollPictures([](const QByteArray&) { return true; })) {
        QImage shown = decodePicture(p.data, rollPictureSize());
        if (!shown.isNull()) // not a picture: left out
            programPictures_.append({p, std::move(shown)});
    }
    const TRollNoticeList list = fWeb2 ? RollNoticeList() : TRollNoticeList{};
    // With list A fetched and list B arriving, A's pictures and key are cleared and B is fetched.
    // If B is already being fetched, neither branch below applies and that fetch goes on. If the
    // new key is empty, it equals the cleared key and any running fetch is cancelled.
    if (list.key != noticeKey_) {
        noticeKey_.clear(); // the pictures of an older list go at once
        notices_.clear();
    }
    if (list.key == noticeKey_) {
        cancelNoticeFetches(); // fetched already, or nothing to fetch
    } else if (list.key != fetchingKey_) {
        cancelNoticeFetches();
        startNoticeFetch(list);
    }
    // Rebuilt from both sources, program pictures first. The new list becomes visible only when
    // PlaceControls() calls Place().
    RollImage1->Clear();
    for (const TRollShown& p : programPictures_ + notices_)
        RollImage1->Add(p.picture, p.image);
    LoadAppPicture(RollImage1->ImageLeft(), QStringLiteral("image/arrowleft.png"));
    LoadAppPicture(RollImage1->IMageRight(), QStringLiteral("image/arrowright.png"));
}

void TfFrmMainBody::startNoticeFetch(const TRollNoticeList& list)
{
    fetchingKey_ = list.key;
    // Shared by the frame and the worker, so the flag stays valid whichever of them ends first.
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    // Filled by the worker and read only after it has finished, so it needs no lock. The worker
    // captures copies and shared pointers but never the frame itself, which is why the frame may
    // be destroyed meanwhile.
    auto fetched = std::make_shared<QList<TRollShown>>();
    // A client of its own with the run's settings: the run's client stays free for the user's business.
    // Each reply is decoded at the size it is shown and dropped: only the cap's small pictures stay.
    QThread* thread = QThread::create([items = list.items, options = fWeb2->client().options(), size = rollPictureSize(),
                                       cancelled, fetched] {
        try {
            TfWeb2 web(options);
            QList<QImage> shown;
            const QList<TRollPicture> taken = FetchNoticePictures(
                items, [&web](const QString& url) { return web.loadStreamFromUrl(url, kMaxRollPictureBytes); },
                [&shown, size](const QByteArray& reply) {
                    // An image is kept only for an accepted reply, so `shown` stays in step with
                    // `taken` and the loop below can pair them by index.
                    QImage image = decodePicture(reply, size);
                    if (image.isNull())
                        return false;
                    shown.append(std::move(image));
                    return true;
                },
                *cancelled);
            for (qsizetype i = 0; i < taken.size(); ++i)
                fetched->append({taken[i], shown[i]});
        } catch (...) {
            fetched->clear(); // nothing may escape the worker: no notice pictures this time
        }
    });
    thread->setObjectName(QStringLiteral("NoticePictures"));
    // finished is emitted on the worker's side; with the frame as receiver, the handler is queued
    // to the frame's thread and may touch widgets. Destroying the frame drops the connection.
    connect(
        thread, &QThread::finished, this,
        [this, thread, key = list.key, fetched] {
            // Taken off the list before the thread is deleted, so that neither the destructor nor
            // a cancel can reach a dead pointer.
            fetches_.removeIf([thread](const NoticeFetch& f) { return f.thread == thread; });
            thread->deleteLater();
            // If B replaced A while A's thread was still running, A's handler finds B's key here
            // and drops its pictures.
            if (key != fetchingKey_)
                return; // a later list, or none, took its place
            fetchingKey_.clear();
            // Recorded even when the fetch failed and `fetched` is empty, so the next Refresh()
            // with the same list does not ask again.
            noticeKey_ = key;
            notices_ = *fetched;
            RollImage1->Replace(programPictures_ + notices_);
            emit noticePicturesReady();
        },
        Qt::QueuedConnection);
    fetches_.append({thread, cancelled});
    thread->start();
}

// Sets the flags without waiting. The entries stay in fetches_ until their threads finish, and
// while fetchingKey_ is empty a result that still arrives is ignored.
void TfFrmMainBody::cancelNoticeFetches()
{
    for (const NoticeFetch& f : fetches_)
        *f.cancelled = true;
    fetchingKey_.clear();
}

void TfFrmMainBody::BuildAreas() { BuildAreas(LoadHomeUnitData()); }

void TfFrmMainBody::BuildAreas(const THomeUnitData& unit)
{
    UnitInfoNew = unit.info;
    // The date comes through Today, so a caller can fix the day on which the reminders are based.
    FillHomeTexts(areas, unit, Today());
    PlaceHomeAreas(areas);
    show();
}

void TfFrmMainBody::PlaceControls()
{
    // The table refers to `areas` rather than copying it, so `areas` must be filled before this
    // step.
    const struct {
        QLabel* picture;
        const TArea& area;
    } pictures[] = {{imgAreaUnitInfo, areas.areaUnitInfo1},
                    {imgAreaUnitInfoJB, areas.areaUnitInfoJB1},
                    {imgAreaUnitInfoBC, areas.areaUnitInfoBC1},
                    {imgAreaMessage, areas.areaMessage1}};
    for (const auto& p : pictures) {
        p.picture->setGeometry(p.area.RectReal());
        p.picture->setVisible(p.area.Visible);
    }

    const TAreaUnitInfo& unit = areas.areaUnitInfo1;
    styleLabel(Label[0], 14, true, "#494848");
    showText(Label[0], unit.UnitName, unit.posTop_UnitName, unit.posLeft_UnitName);
    styleLabel(Label[1], 0, false, kRemindColour);
    showText(Label[1], unit.Cardid, unit.posTop_Cardid, unit.posLeft_Cardid);
    const TAreaUnitAccount* accounts[] = {&areas.areaUnitInfoJB1, &areas.areaUnitInfoBC1};
    for (int k = 0; k < 2; ++k) {
        const TAreaUnitAccount& a = *accounts[k];
        // Each tile owns four labels in a row: k = 0 starts at Label[2] and k = 1 at Label[6]. The
        // first is the unit code, the other three are the values.
        QLabel** l = &Label[2 + 4 * k];
        styleLabel(l[0], 12, false, kNormalColour);
        showText(l[0], a.UnitCode, a.posTop_UnitCode, a.posLeft_UnitCode, a.Visible);
        for (int i = 1; i < 4; ++i)
            styleLabel(l[i], 0, false, kRemindColour);
        showText(l[1], a.Amount, a.posTop_Amount, a.posLeft_Amount, a.Visible);
        showText(l[2], a.Number, a.posTop_Number, a.posLeft_Number, a.Visible);
        showText(l[3], a.LastPayMonth, a.posTop_LastPayMonth, a.posLeft_LastPayMonth, a.Visible);
    }

    const TAreaMessage& m = areas.areaMessage1;
    // The messages skip number 3 but the positions do not: Msg4 goes to the third position and
    // Msg5 to the fourth.
    const struct {
        const TRightMsgInfo& msg;
        int top, left;
    } lines[] = {{m.Msg1, m.posTop_Msg1, m.posLeft_Msg1},
                 {m.Msg2, m.posTop_Msg2, m.posLeft_Msg2},
                 {m.Msg4, m.posTop_Msg3, m.posLeft_Msg3},
                 {m.Msg5, m.posTop_Msg4, m.posLeft_Msg4}};
    for (int i = 0; i < 4; ++i) {
        // Two labels per reminder: i = 0 uses 10 and 11, i = 3 uses 16 and 17.
        QLabel* first = Label[10 + 2 * i];
        QLabel* second = Label[11 + 2 * i];
        const char* colour = lines[i].msg.status == TRightMsgStatus::remind ? kRemindColour : kNormalColour;
        styleLabel(first, 11, false, colour);
        styleLabel(second, 11, false, colour);
        // This text is set only to measure the height of one line in the style just applied, which
        // SplitReminder() needs to place the second line. showText() then replaces it.
        first->setText(lines[i].msg.msg.left(kLineChars));
        first->adjustSize();
        const TReminderLines r =
            SplitReminder(lines[i].msg.msg, QPoint(lines[i].left, lines[i].top), first->height());
        showText(first, r.text1, r.pos1.y(), r.pos1.x(), r.show1);
        showText(second, r.text2, r.pos2.y(), r.pos2.x(), r.show2);
    }

    const TArea& roll = areas.areaRollInfo1;
    // Set before Place(), which computes the arrows' rectangles from it.
    RollImage1->setImageMainTransparentSize(roll.TransparentWidth());
    RollImage1->Place(roll.RectReal());
    RollImage1->ImageMain()->setVisible(roll.Visible);
}

void TfFrmMainBody::Timer1Timer() { RollImage1->Next(); }

void TfFrmMainBody::ImageMainClick()
{
    const TRollPicture* p = RollImage1->Current();
    if (!p)
        return;
    // A picture with any other target does nothing when clicked.
    if (p->target == TRollTarget::Feedback) {
        OpenForm(QStringLiteral("TfPbQuickFeedback"), window());
    } else if (p->target == TRollTarget::Notice) {
        // Without a URL from CentreLinkUrl() nothing is opened.
        if (const std::optional<QUrl> url = CentreLinkUrl(p->url))
            OpenLink(*url);
    }
}

void TfFrmMainBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the background follows the frame's size; the other controls keep the positions taken
    // from `areas`.
    imgBackground->setGeometry(rect());
}

void InstallHomeFrame()
{
    // The frame is created with a parent, which owns it and deletes it.
    MainSteps().createHomeFrame = [](TfMain&, QWidget* parent) -> QWidget* { return new TfFrmMainBody(parent); };
}

// formshots: a unit with both accounts, a remittance still due and staff waiting for transfer.
ZKW_REGISTER_FORM(TfFrmMainBody, 148, []() -> std::unique_ptr<QWidget> {
    SysInfo.WatchCardId = QStringLiteral("ENT887460931205");
    SysInfo.DWXXTime_SEC = QStringLiteral("2024-01-10 09:12:30");
    THomeUnitData unit;
    unit.loaded = true;
    unit.pendingTransferStop = true;
    unit.info.unitBasic.unit_name = QStringLiteral("明湖示例科技有限公司");
    TUnit& jb = unit.info.unit_JB;
    jb.unit_code = QStringLiteral("887460931205");
    jb.premon_pay_amount = QStringLiteral("48600.00");
    jb.premon_pay_num = QStringLiteral("36");
    jb.last_pay_month = QStringLiteral("202312");
    TUnit& bc = unit.info.unit_BC;
    bc.unit_code = QStringLiteral("209887460932");
    bc.premon_pay_amount = QStringLiteral("7200.00");
    bc.premon_pay_num = QStringLiteral("12");
    bc.last_pay_month = QStringLiteral("202312");
    auto f = std::make_unique<TfFrmMainBody>();
    // A fixed day keeps the sample's reminders the same whenever it is drawn.
    f->Today = [] { return QDate(2024, 1, 15); };
    // The steps are called one by one instead of through Refresh(), so the sample uses the unit
    // built above and the timer does not start.
    f->LoadImages();
    f->BuildAreas(unit);
    f->PlaceControls();
    return f;
});
