/*
 * Builds the home frame's contents in two passes over THomeAreas: FillHomeTexts writes the texts
 * from what LoadHomeUnitData read, then PlaceHomeAreas computes rectangles and label positions.
 * That order matters, because the supplementary tile's UnitCode decides its visibility and so
 * where the rolling area goes. Separate helpers split a reminder over two labels, place the arrows
 * and step the picture index. Rolling pictures come from the program folder and from the notice
 * list, which RollNoticeList selects and FetchNoticePictures fetches through the caller's
 * functions.
 */
#include "HomeFrame.h"

#include "DataModule.h"
#include "JsonReplies.h"
#include "Records.h"

#include <QFile>

using namespace home;

void TArea::setTop(int v)
{
    FTop = v;
    recompute();
}
void TArea::setLeft(int v)
{
    FLeft = v;
    recompute();
}
void TArea::setWidth(int v)
{
    FWidth = v;
    recompute();
}
void TArea::setHeight(int v)
{
    FHeight = v;
    recompute();
}
void TArea::setTransparentWidth(int v)
{
    FTransparentWidth = v;
    recompute();
}

// Each setter ends here, so both rectangles follow the five numbers. Left 47, top 34, 490 by 137
// with a rim of 14 gives FRectReal left 33, top 20, 518 by 165.
void TArea::recompute()
{
    FRect = QRect(FLeft, FTop, FWidth, FHeight);
    FRectReal = FRect.adjusted(-FTransparentWidth, -FTransparentWidth, FTransparentWidth, FTransparentWidth);
}

namespace {

// Being non-empty, this mask also keeps the supplementary tile visible in PlaceHomeAreas while no
// unit is loaded.
const QString kHidden = QStringLiteral("******");

// Must run before the area's labels are placed: placeAt reads RectReal, which is complete once the
// rim is set.
void setArea(TArea& a, int top, int left, int width, int height)
{
    a.setTop(top);
    a.setLeft(left);
    a.setWidth(width);
    a.setHeight(height);
    a.setTransparentWidth(kRim);
}

// A label's place: (top, left) counted from the area's picture rectangle.
void placeAt(const TArea& a, int top, int left, int& posTop, int& posLeft)
{
    // The unit tile has top 34 and rim 14, so its picture starts at 20 and an offset of 33 gives
    // 53.
    posTop = a.RectReal().top() + top;
    posLeft = a.RectReal().left() + left;
}

// What differs between the two account tiles; the columns 37, 200 and 367 of the lower row are
// shared.
struct TAccountOffsets {
    int codeTop, codeLeft, rowTop;
};

void placeAccount(TAreaUnitAccount& a, const TAccountOffsets& o)
{
    placeAt(a, o.codeTop, o.codeLeft, a.posTop_UnitCode, a.posLeft_UnitCode);
    placeAt(a, o.rowTop, 37, a.posTop_Amount, a.posLeft_Amount);
    placeAt(a, o.rowTop, 200, a.posTop_Number, a.posLeft_Number);
    placeAt(a, o.rowTop, 367, a.posTop_LastPayMonth, a.posLeft_LastPayMonth);
}

void fillAccount(TAreaUnitAccount& a, const TUnit& u)
{
    // An account the unit does not have shows nothing (its tile is hidden when it is the supplementary).
    if (u.unit_code.isEmpty()) {
        // Also wipes texts left by an earlier fill; the empty UnitCode is what PlaceHomeAreas
        // tests.
        a.UnitCode = a.Amount = a.Number = a.LastPayMonth = QString();
        return;
    }
    a.UnitCode = u.unit_code;
    a.Amount = u.premon_pay_amount + QStringLiteral("元");
    a.Number = u.premon_pay_num + QStringLiteral("人");
    // "202305" becomes 2023年05月, the leading zero kept.
    a.LastPayMonth = u.last_pay_month.left(4) + QStringLiteral("年") + u.last_pay_month.mid(4, 2) + QStringLiteral("月");
}

void hideAccount(TAreaUnitAccount& a) { a.UnitCode = a.Amount = a.Number = a.LastPayMonth = kHidden; }

} // namespace

THomeUnitData LoadHomeUnitData()
{
    THomeUnitData d;
    // Without an open database the result stays unloaded, and FillHomeTexts then shows the masks.
    if (!DM || !DM->Conn.isOpen())
        return d;
    d.loaded = LoadUnitInfo(d.info);
    // The query selects a constant, so a valid value means that at least one such row exists.
    if (d.loaded)
        d.pendingTransferStop =
            DM->Conn.scalar(QStringLiteral("select 1 from tb02_private where hj_state = ? limit 1"), {QStringLiteral("9906")})
                .isValid();
    return d;
}

TRightMsgInfo DataReminder(const QString& dwxxTimeSec)
{
    if (dwxxTimeSec.isEmpty())
        return {QStringLiteral("单位数据待更新。"), TRightMsgStatus::remind};
    return {QStringLiteral("已自动更新单位账户信息、个人账户信息，可根据需要在“数据下载及查询”手动更新单位账户明细信息、"
                           "职工账户明细信息。"),
            TRightMsgStatus::remind};
}

// Names the month after the last paid one, until that month ends: "202312" gives month 1 while
// today is before 2024-02-01. From that day on, or when the month does not parse, the neutral text
// is returned.
TRightMsgInfo PaymentReminder(const QString& lastPayMonth, const QDate& today)
{
    const QDate month = QDate::fromString(lastPayMonth + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    if (lastPayMonth.size() == 6 && month.isValid() && today < month.addMonths(2))
        return {QStringLiteral("单位") + QString::number(month.addMonths(1).month()) +
                    QStringLiteral("月公积金尚未汇缴，请及时处理，如已缴存请忽略。"),
                TRightMsgStatus::remind};
    return {QStringLiteral("单位缴存提醒。"), TRightMsgStatus::nomal};
}

TRightMsgInfo BaseAdjustmentNote()
{
    return {QStringLiteral("已通过“政企云窗”完成合并申报和调整的企业，无需重复办理基数调整。"), TRightMsgStatus::remind};
}

TRightMsgInfo FurtherReminder(bool pendingTransferStop)
{
    if (pendingTransferStop)
        return {QStringLiteral("贵单位有员工处于待转出停缴状态，该业务到期后账户将自动变为正常状态，请及时为其办理转移或"
                               "封存业务，若已办理请忽略。"),
                TRightMsgStatus::remind};
    return {QStringLiteral("更多事务提醒功能，敬请期待。"), TRightMsgStatus::nomal};
}

void FillHomeTexts(THomeAreas& areas, const THomeUnitData& data, const QDate& today)
{
    TAreaUnitInfo& unit = areas.areaUnitInfo1;
    TAreaMessage& msg = areas.areaMessage1;
    if (!data.loaded) {
        unit.UnitName = unit.Cardid = kHidden;
        hideAccount(areas.areaUnitInfoJB1);
        hideAccount(areas.areaUnitInfoBC1);
        // Resets to empty messages, for which SplitReminder hides both lines.
        msg.Msg1 = msg.Msg2 = msg.Msg4 = msg.Msg5 = TRightMsgInfo();
        return;
    }
    unit.UnitName = data.info.unitBasic.unit_name;
    unit.Cardid = SysInfo.WatchCardId;
    fillAccount(areas.areaUnitInfoJB1, data.info.unit_JB);
    fillAccount(areas.areaUnitInfoBC1, data.info.unit_BC);
    msg.Msg1 = DataReminder(SysInfo.DWXXTime_SEC);
    msg.Msg2 = PaymentReminder(data.info.unit_JB.last_pay_month, today);
    msg.Msg4 = BaseAdjustmentNote();
    msg.Msg5 = FurtherReminder(data.pendingTransferStop);
}

void PlaceHomeAreas(THomeAreas& areas)
{
    TAreaUnitInfo& unit = areas.areaUnitInfo1;
    TAreaUnitInfoJB& jb = areas.areaUnitInfoJB1;
    TAreaUnitInfoBC& bc = areas.areaUnitInfoBC1;
    TArea& roll = areas.areaRollInfo1;
    TAreaMessage& msg = areas.areaMessage1;

    setArea(unit, 34, 47, 490, 137);
    setArea(jb, unit.Top(), unit.Right() + kGap, 490, 137);
    setArea(bc, unit.Bottom() + kGap, jb.Left(), 490, 137);
    // Has to be settled before the next line, which stacks the rolling area under whichever tile
    // is the lowest shown.
    bc.Visible = !bc.UnitCode.isEmpty();
    // With the supplementary tile the top is 209 + 137 + 38 = 384 and the bottom 521, level with
    // the message area (209 + 312). Without it the rolling area moves up to 209.
    setArea(roll, (bc.Visible ? bc.Bottom() : jb.Bottom()) + kGap, bc.Left(), 490, 137);
    setArea(msg, unit.Bottom() + kGap, unit.Left(), 490, 312);
    unit.Visible = jb.Visible = msg.Visible = roll.Visible = true;

    placeAt(unit, 33, 35, unit.posTop_UnitName, unit.posLeft_UnitName);
    placeAt(unit, 111, 40, unit.posTop_Cardid, unit.posLeft_Cardid);
    placeAccount(jb, {32, 137, 111});
    placeAccount(bc, {32, 173, 107});
    // These numbers count lines, not texts: Msg4 and Msg5 take the third and fourth line.
    placeAt(msg, 76, 39, msg.posTop_Msg1, msg.posLeft_Msg1);
    placeAt(msg, 144, 39, msg.posTop_Msg2, msg.posLeft_Msg2);
    placeAt(msg, 212, 39, msg.posTop_Msg3, msg.posLeft_Msg3);
    placeAt(msg, 279, 39, msg.posTop_Msg4, msg.posLeft_Msg4);
}

// Text beyond 56 characters is dropped. A single line stays on `line`; two lines are centred
// around it.
TReminderLines SplitReminder(const QString& text, const QPoint& line, int labelHeight)
{
    TReminderLines r;
    r.text1 = text.left(kLineChars);
    r.text2 = text.mid(kLineChars, kLineChars);
    r.show1 = !r.text1.trimmed().isEmpty();
    r.show2 = !r.text2.trimmed().isEmpty();
    r.pos1 = line;
    r.pos2 = line;
    if (r.show2) {
        // With a label height of 20 the first line moves up by 12 and the second lands 12 below
        // the original position. Deriving pos2 from pos1 keeps the spacing exact even when the
        // half is rounded.
        r.pos1.ry() -= qRound((labelHeight + kLineSpacing) / 2.0);
        r.pos2.ry() = r.pos1.y() + labelHeight + kLineSpacing;
    }
    return r;
}

QRect LeftArrowRect(const QRect& rectReal, int rim)
{
    // A picture at top 370 and 165 high gives 370 + 60 = 430, as 59.5 rounds up.
    const int top = rectReal.top() + qRound((rectReal.height() - kArrowHeight) / 2.0);
    return QRect(rectReal.left() + rim + kArrowInset, top, kArrowWidth, kArrowHeight);
}

QRect RightArrowRect(const QRect& rectReal, int rim)
{
    // Summed by hand because QRect::right() is one less than left + width. The right arrow thereby
    // mirrors the left one, both 33 pixels from the picture's edge with a rim of 14.
    const int right = rectReal.left() + rectReal.width();
    const QRect left = LeftArrowRect(rectReal, rim);
    return QRect(right - rim - kArrowWidth - kArrowInset, left.top(), kArrowWidth, kArrowHeight);
}

bool ArrowsOnEnter(int pictureCount) { return pictureCount >= 2; }

bool ArrowsKeptOnLeave(const QRect& rectReal, int rim, const QPoint& pointer)
{
    // Shrinking by the rim undoes the growth made in recompute, which leaves the area's own Rect.
    return rectReal.adjusted(rim, rim, -rim, -rim).contains(pointer);
}

int NextRollIndex(int index, int count)
{
    if (count <= 0)
        return -1;
    // An index outside the list restarts at the first picture: with three pictures, 2, -1 and 7
    // all give 0.
    return index + 1 >= count || index < 0 ? 0 : index + 1;
}

int PreviousRollIndex(int index, int count)
{
    if (count <= 0)
        return -1;
    // Out of range goes to the last picture: with three pictures, 0, -1 and 7 all give 2.
    return index <= 0 || index >= count ? count - 1 : index - 1;
}

TRollNoticeList RollNoticeList()
{
    TRollNoticeList list;
    for (const TADVTInfo& item : ADVTInfoList) {
        // Skipped before the limit is tested, so items without a picture do not use up places.
        if (item.img.isEmpty())
            continue;
        if (list.items.size() == kMaxRollNoticePictures)
            break;
        list.items.append({item.img, item.Url});
        // Two entries per item, in list order, so a changed picture address, Url or order gives a
        // different key.
        list.key << item.img << item.Url;
    }
    return list;
}

QList<TRollPicture> LoadProgramRollPictures(const std::function<bool(const QByteArray&)>& isPicture)
{
    QList<TRollPicture> list;
    const struct {
        const char* file;
        TRollTarget target;
    } ours[] = {{"image/jd1.png", TRollTarget::None}, {"image/jd3.png", TRollTarget::Feedback}};
    for (const auto& o : ours) {
        // The path is joined without a slash, so AppPath has to end with one.
        QFile f(SysInfo.AppPath + QString::fromLatin1(o.file));
        if (!f.exists() || f.size() > kMaxRollPictureBytes || !f.open(QIODevice::ReadOnly))
            continue;
        // The read is bounded as well, in case the file grows after its size was tested.
        const QByteArray data = f.read(kMaxRollPictureBytes);
        if (isPicture(data))
            list.append({data, o.target, QString()});
    }
    return list;
}

QList<TRollPicture> FetchNoticePictures(const QList<TRollNoticeItem>& items,
                                        const std::function<std::optional<QByteArray>(const QString&)>& fetch,
                                        const std::function<bool(const QByteArray&)>& take,
                                        const std::atomic_bool& cancelled)
{
    QList<TRollPicture> taken;
    for (const TRollNoticeItem& item : items) {
        // Tested between pictures; a fetch already running is not interrupted.
        if (cancelled)
            break;
        const std::optional<QByteArray> data = fetch(item.img);
        // An item is added exactly when `take` accepts its bytes, so the result lines up with the
        // pictures `take` kept, in the same order.
        if (data && take(*data))
            taken.append({QByteArray(), TRollTarget::Notice, item.url});
    }
    return taken;
}
