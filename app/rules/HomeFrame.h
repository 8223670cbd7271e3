#pragma once

// The home frame's rules: where its areas and labels go, the texts of the unit tiles and the four
// reminders, and the rolling pictures with what a click on each opens. The frame (TfFrmMainBody) only
// shows what these give.

#include "SqlHelpers.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// An area of the frame: its picture has a transparent rim of TransparentWidth around Rect.
class TArea {
public:
    virtual ~TArea() = default;

    int Top() const { return FTop; }
    int Left() const { return FLeft; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int TransparentWidth() const { return FTransparentWidth; }
    void setTop(int v);
    void setLeft(int v);
    void setWidth(int v);
    void setHeight(int v);
    void setTransparentWidth(int v);

    QRect Rect() const { return FRect; }
    // Rect grown by the rim on every side: where the area's picture goes.
    QRect RectReal() const { return FRectReal; }
    // Right and bottom edges as left + width and top + height.
    int Right() const { return FLeft + FWidth; }
    int Bottom() const { return FTop + FHeight; }

    bool Visible = false;

private:
    void recompute();

    int FTop = 0;
    int FLeft = 0;
    int FWidth = 0;
    int FHeight = 0;
    int FTransparentWidth = 0;
    QRect FRect;
    QRect FRectReal;
};

class TAreaUnitInfo : public TArea {
public:
    QString UnitName, Cardid;
    // Label positions in absolute pixels.
    int posTop_UnitName = 0, posLeft_UnitName = 0, posTop_Cardid = 0, posLeft_Cardid = 0;
};

// The basic and the supplementary account tiles; they differ only in where their labels sit.
class TAreaUnitAccount : public TArea {
public:
    QString UnitCode, Amount, Number, LastPayMonth;
    int posTop_UnitCode = 0, posLeft_UnitCode = 0, posTop_Amount = 0, posLeft_Amount = 0;
    int posTop_Number = 0, posLeft_Number = 0, posTop_LastPayMonth = 0, posLeft_LastPayMonth = 0;
};
class TAreaUnitInfoJB : public TAreaUnitAccount {};
class TAreaUnitInfoBC : public TAreaUnitAccount {};

enum class TRightMsgStatus { remind, nomal };
struct TRightMsgInfo {
    QString msg;
    TRightMsgStatus status = TRightMsgStatus::nomal;
};

class TAreaMessage : public TArea {
public:
    // Shown at line positions 1 to 4.
    TRightMsgInfo Msg1, Msg2, Msg4, Msg5;
    int posTop_Msg1 = 0, posTop_Msg2 = 0, posTop_Msg3 = 0, posTop_Msg4 = 0;
    int posLeft_Msg1 = 0, posLeft_Msg2 = 0, posLeft_Msg3 = 0, posLeft_Msg4 = 0;
};

struct THomeAreas {
    TAreaUnitInfo areaUnitInfo1;
    TAreaUnitInfoJB areaUnitInfoJB1;
    TAreaUnitInfoBC areaUnitInfoBC1;
    TArea areaRollInfo1;
    TAreaMessage areaMessage1;
};

namespace home {
constexpr int kGap = 38;
constexpr int kRim = 14;
constexpr int kLineChars = 28;
constexpr int kLineSpacing = 4;
constexpr int kArrowWidth = 34;
constexpr int kArrowHeight = 46;
constexpr int kArrowInset = 19;
constexpr int kFrameWidth = 1200;
constexpr int kFrameHeight = 900;
} // namespace home

// What the frame shows of the unit, read from the local tables.
struct THomeUnitData {
    bool loaded = false; // LoadUnitInfo found the unit
    TUnitInfoNew info;
    bool pendingTransferStop = false; // someone is in stop-before-transfer-out ("9906")
};
THomeUnitData LoadHomeUnitData();

// The reminders.
TRightMsgInfo DataReminder(const QString& dwxxTimeSec);
// lastPayMonth "YYYYMM" of the basic account (empty or malformed: none).
TRightMsgInfo PaymentReminder(const QString& lastPayMonth, const QDate& today);
TRightMsgInfo BaseAdjustmentNote();
TRightMsgInfo FurtherReminder(bool pendingTransferStop);

// BuildAreas: the texts (or "******" and empty reminders when nothing is loaded), then the places of the
// areas and their labels. The supplementary tile is shown only when it has an account.
void FillHomeTexts(THomeAreas& areas, const THomeUnitData& data, const QDate& today);
void PlaceHomeAreas(THomeAreas& areas);

// One reminder on its pair of labels.
struct TReminderLines {
    QString text1, text2;  // characters 1-28 and 29-56
    bool show1 = false, show2 = false; // a blank text is hidden
    QPoint pos1, pos2;
};
// `line` is the reminder's line position, `labelHeight` the height of its first label.
TReminderLines SplitReminder(const QString& text, const QPoint& line, int labelHeight);

// The two arrows over the rolling area's picture rectangle `rectReal`.
QRect LeftArrowRect(const QRect& rectReal, int rim);
QRect RightArrowRect(const QRect& rectReal, int rim);
// Arrows appear when the pointer enters the picture and two or more pictures roll.
bool ArrowsOnEnter(int pictureCount);
// Leaving the picture hides them unless the pointer is still inside it, less its rim (on an arrow).
bool ArrowsKeptOnLeave(const QRect& rectReal, int rim, const QPoint& pointer);
// Next and previous index, wrapping around; -1 stays -1 for an empty list.
int NextRollIndex(int index, int count);
int PreviousRollIndex(int index, int count);

// What a click on a rolling picture opens.
enum class TRollTarget { None, Feedback, Notice };
struct TRollPicture {
    QByteArray data; // the file's bytes; empty for a notice picture, which the frame keeps decoded
    TRollTarget target = TRollTarget::None;
    QString url; // the notice item's Url as the centre sent it (JSON text)
};
// Largest picture taken from the program folder or the centre.
constexpr qint64 kMaxRollPictureBytes = 2LL * 1024 * 1024;
// At most this many notice pictures are fetched and kept: the frame rolls no more (a page of the
// publicity list may name hundreds, each up to kMaxRollPictureBytes).
constexpr int kMaxRollNoticePictures = 10;

// The notice items whose pictures roll: the first kMaxRollNoticePictures items of ADVTInfoList with a
// picture address. `key` (their addresses and Urls) tells one list from another.
struct TRollNoticeItem {
    QString img;
    QString url;
};
struct TRollNoticeList {
    QStringList key;
    QList<TRollNoticeItem> items;
};
TRollNoticeList RollNoticeList();

// LoadImages' own pictures: "image/jd1.png" (no target) and "image/jd3.png" (the feedback form) when
// present in the program folder and pictures (`isPicture`).
QList<TRollPicture> LoadProgramRollPictures(const std::function<bool(const QByteArray&)>& isPicture);

// The list's pictures, fetched one after the other by `fetch` (nothing on failure), each reply handed to
// `take`, which keeps what it shows of it and says whether it was a picture. The items taken, in order,
// their data left to `take`. Reads no global and touches no widget, so that it may run on a worker thread
// (`fetch` and `take` likewise); it stops before the next picture once `cancelled` is set.
QList<TRollPicture> FetchNoticePictures(const QList<TRollNoticeItem>& items,
                                        const std::function<std::optional<QByteArray>(const QString& url)>& fetch,
                                        const std::function<bool(const QByteArray&)>& take,
                                        const std::atomic_bool& cancelled);
