// The home frame's rules: the areas and their labels, the reminder lines, the reminders from the unit's
// tables, the rolling index and arrows, which notice links may open, and the notice pictures' list and
// fetch.

#include "HomeFrame.h"
#include "JsonReplies.h"
#include "Records.h"
#include "TemplateDb.h"
#include "TestSupport.h"
#include "WebUtils.h"

#include <gtest/gtest.h>

namespace {

// The reference lets areas of different kinds share one table without being sliced to TArea
// copies. The THomeAreas object must therefore outlive the table.
struct AreaCase {
    const char* name;
    const TArea& area;
    QRect rect, rectReal;
};

// The supplementary account's UnitCode decides the layout, so it has to be set before
// PlaceHomeAreas runs. An empty code means that there is no such account.
THomeAreas placed(bool supplementary)
{
    THomeAreas a;
    a.areaUnitInfoBC1.UnitCode = supplementary ? QStringLiteral("209887460932") : QString();
    PlaceHomeAreas(a);
    return a;
}

TEST(HomeLayout, AreasWithAndWithoutSupplementaryAccount)
{
    for (bool supplementary : {true, false}) {
        SCOPED_TRACE(supplementary ? "with a supplementary account" : "without one");
        const THomeAreas a = placed(supplementary);
        // Rect = (left, top, width, height); RectReal 14 px larger on every side.
        const int rollTop = supplementary ? 384 : 209;
        const AreaCase cases[] = {
            {"unit", a.areaUnitInfo1, {47, 34, 490, 137}, {33, 20, 518, 165}},
            {"basic", a.areaUnitInfoJB1, {575, 34, 490, 137}, {561, 20, 518, 165}},
            {"supplementary", a.areaUnitInfoBC1, {575, 209, 490, 137}, {561, 195, 518, 165}},
            {"rolling", a.areaRollInfo1, {575, rollTop, 490, 137}, {561, rollTop - 14, 518, 165}},
            {"reminders", a.areaMessage1, {47, 209, 490, 312}, {33, 195, 518, 340}},
        };
        // The supplementary row is checked in both rounds: the tile gets its rectangle even while
        // it is hidden, and only Visible changes.
        for (const AreaCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.area.Rect(), c.rect);
            EXPECT_EQ(c.area.RectReal(), c.rectReal);
            EXPECT_EQ(c.area.TransparentWidth(), 14);
        }
        EXPECT_EQ(a.areaUnitInfoBC1.Visible, supplementary);
        EXPECT_TRUE(a.areaUnitInfo1.Visible && a.areaUnitInfoJB1.Visible && a.areaMessage1.Visible);
        // Without the supplementary tile the rolling pictures take its place under the basic tile.
        if (!supplementary) {
            EXPECT_EQ(a.areaRollInfo1.Rect(), a.areaUnitInfoBC1.Rect());
        }
    }
}

// The plain rectangle is what the setters define, and the real one is derived from it by growing
// outwards. Each setter has to refresh the derived one, whatever order they are called in.
TEST(HomeLayout, SettersRecomputeBothRectangles)
{
    TArea a;
    a.setLeft(10);
    a.setTop(20);
    a.setWidth(100);
    a.setHeight(50);
    // The transparent width starts at 0, so both rectangles are the same until it is set.
    EXPECT_EQ(a.RectReal(), QRect(10, 20, 100, 50));
    a.setTransparentWidth(5);
    // With a rim of 5 the left and top move out by 5 and each dimension grows by 10: (10 - 5, 20 -
    // 5, 100 + 10, 50 + 10).
    EXPECT_EQ(a.RectReal(), QRect(5, 15, 110, 60));
    a.setTop(0);
    EXPECT_EQ(a.Rect(), QRect(10, 0, 100, 50));
    // The real rectangle may start at a negative coordinate; it is not clipped to the frame.
    EXPECT_EQ(a.RectReal(), QRect(5, -5, 110, 60));
    // Right is left plus width, 10 + 100 = 110. QRect::right() would give 109 for the same
    // rectangle, so the two must not be mixed.
    EXPECT_EQ(a.Right(), 110);
    EXPECT_EQ(a.Bottom(), 50);
}

// Label positions are counted from the real rectangle, rim included: the unit name lies at 20 + 33
// = 53 and 33 + 35 = 68.
TEST(HomeLayout, LabelPositions)
{
    const THomeAreas a = placed(true);
    const TAreaUnitInfo& u = a.areaUnitInfo1;
    const TAreaUnitAccount& jb = a.areaUnitInfoJB1;
    const TAreaUnitAccount& bc = a.areaUnitInfoBC1;
    const TAreaMessage& m = a.areaMessage1;
    // (top, left) in frame pixels, from the picture rectangles (33,20), (561,20), (561,195), (33,195).
    const struct {
        const char* label;
        int top, left, wantTop, wantLeft;
    } cases[] = {
        {"unit name", u.posTop_UnitName, u.posLeft_UnitName, 53, 68},
        {"card id", u.posTop_Cardid, u.posLeft_Cardid, 131, 73},
        {"basic account", jb.posTop_UnitCode, jb.posLeft_UnitCode, 52, 698},
        {"basic amount", jb.posTop_Amount, jb.posLeft_Amount, 131, 598},
        {"basic head count", jb.posTop_Number, jb.posLeft_Number, 131, 761},
        {"basic month", jb.posTop_LastPayMonth, jb.posLeft_LastPayMonth, 131, 928},
        {"supplementary account", bc.posTop_UnitCode, bc.posLeft_UnitCode, 227, 734},
        {"supplementary amount", bc.posTop_Amount, bc.posLeft_Amount, 302, 598},
        {"supplementary head count", bc.posTop_Number, bc.posLeft_Number, 302, 761},
        {"supplementary month", bc.posTop_LastPayMonth, bc.posLeft_LastPayMonth, 302, 928},
        {"reminder 1", m.posTop_Msg1, m.posLeft_Msg1, 271, 72},
        {"reminder 2", m.posTop_Msg2, m.posLeft_Msg2, 339, 72},
        {"reminder 3", m.posTop_Msg3, m.posLeft_Msg3, 407, 72},
        {"reminder 4", m.posTop_Msg4, m.posLeft_Msg4, 474, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.top, c.wantTop);
        EXPECT_EQ(c.left, c.wantLeft);
    }
}

// A line holds 28 characters and a reminder at most two lines, so whatever follows the 56th
// character is dropped.
TEST(HomeLayout, ReminderLines)
{
    const QString thirty = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    ASSERT_EQ(thirty.size(), 30);
    // The same point as the label of reminder 1. A reminder that needs one line stays exactly
    // here, and its unused second position is this point too.
    const QPoint line(72, 271);
    // For height 15 the first line goes to 271 - 10 = 261 and the second to 261 + 15 + 4 = 280;
    // for height 16 the shift is again 10 and the second line lands at 281. A second part of
    // blanks alone is kept as text but not shown, and it does not move the first line.
    const struct {
        const char* name;
        QString text;
        int height;
        QString text1, text2;
        bool show1, show2;
        QPoint pos1, pos2;
    } cases[] = {
        // Two lines: the first moves up by round((15 + 4) / 2) = 10, the second sits 4 below it.
        {"30 characters", thirty, 15, thirty.left(28), thirty.mid(28), true, true, {72, 261}, {72, 280}},
        {"even height", thirty, 16, thirty.left(28), thirty.mid(28), true, true, {72, 261}, {72, 281}},
        {"20 characters", thirty.left(20), 15, thirty.left(20), {}, true, false, line, line},
        {"over 56 is cut", thirty + thirty, 15, thirty.left(28), (thirty + thirty).mid(28, 28), true, true,
         {72, 261}, {72, 280}},
        {"blank second part", thirty.left(28) + QStringLiteral("  "), 15, thirty.left(28), QStringLiteral("  "), true,
         false, line, line},
        {"empty", {}, 15, {}, {}, false, false, line, line},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TReminderLines r = SplitReminder(c.text, line, c.height);
        EXPECT_EQ(r.text1, c.text1);
        EXPECT_EQ(r.text2, c.text2);
        EXPECT_EQ(r.show1, c.show1);
        EXPECT_EQ(r.show2, c.show2);
        EXPECT_EQ(r.pos1, c.pos1);
        EXPECT_EQ(r.pos2, c.pos2);
    }
}

const QString kPaid = QStringLiteral("单位缴存提醒。");
const QString kDataNew = QStringLiteral(
    "已自动更新单位账户信息、个人账户信息，可根据需要在“数据下载及查询”手动更新单位账户明细信息、职工账户明细信息。");
const QString kBaseNote = QStringLiteral("已通过“政企云窗”完成合并申报和调整的企业，无需重复办理基数调整。");
const QString kPending = QStringLiteral("贵单位有员工处于待转出停缴状态，该业务到期后账户将自动变为正常状态，请及时为其办理"
                                        "转移或封存业务，若已办理请忽略。");
const QString kMore = QStringLiteral("更多事务提醒功能，敬请期待。");
// The month is inserted as a plain number, so January reads "1月" and not "01月".
QString due(int month)
{
    return QStringLiteral("单位%1月公积金尚未汇缴，请及时处理，如已缴存请忽略。").arg(month);
}

// The reminder names the month after the last paid one, with December rolling over to 1. It shows
// up to the last day of that month: for 202312 it is there on 31 January 2024 and gone on 1
// February.
TEST(HomeReminders, PaymentReminderByMonthAndDay)
{
    // A last month that is empty, too short or has month 13 gives the neutral text with the normal
    // status, not a reminder.
    const struct {
        const char* last;
        QDate today;
        QString text;
        TRightMsgStatus status;
    } cases[] = {
        {"202312", {2024, 1, 31}, due(1), TRightMsgStatus::remind},
        {"202312", {2024, 2, 1}, kPaid, TRightMsgStatus::nomal},
        {"202312", {2023, 12, 5}, due(1), TRightMsgStatus::remind},
        {"202405", {2024, 6, 30}, due(6), TRightMsgStatus::remind},
        {"202405", {2024, 7, 1}, kPaid, TRightMsgStatus::nomal},
        {"", {2024, 1, 1}, kPaid, TRightMsgStatus::nomal},
        {"2024", {2024, 1, 1}, kPaid, TRightMsgStatus::nomal},
        {"202413", {2024, 1, 1}, kPaid, TRightMsgStatus::nomal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.last) + " " + c.today.toString(Qt::ISODate).toStdString());
        const TRightMsgInfo r = PaymentReminder(QString::fromLatin1(c.last), c.today);
        EXPECT_EQ(r.msg, c.text);
        EXPECT_EQ(r.status, c.status);
    }
}

// The unit's tables as the download leaves them; the reminders and tiles read from them.
class HomeData : public ::testing::Test {
protected:
    // The records are global and may hold values from an earlier test, so they are reset first.
    // The card id has to be set after that, or the reset would wipe it.
    void SetUp() override
    {
        ResetGlobalRecords();
        SysInfo.WatchCardId = QStringLiteral("ENT887460931205");
        dm = std::make_unique<TemplateDataModule>(dir.path());
    }
    void TearDown() override
    {
        // The database is closed here, before the globals are reset and before the temporary
        // folder goes away.
        dm.reset();
        ResetGlobalRecords();
    }

public:
    // These helpers are public because the lambdas in the case table call them through a HomeData
    // reference. Inside a derived test class, C++ does not allow protected members to be reached
    // that way.
    void unit() { exec("insert into tb06_unit_basic (unit_code, unit_name) values ('887460931205', '明湖示例有限公司')"); }
    // Type "10" is the basic account and "20" the supplementary one. Amount and head count are the
    // same for both, so the tiles can be told apart by code and month only.
    void account(const char* zhlx, const char* code, const char* last)
    {
        dm->conn().exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, premon_pay_amount, "
                                       "premon_pay_num) values (?, ?, ?, 12345.5, 7)"),
                        {QString::fromLatin1(zhlx), QString::fromLatin1(code), QString::fromLatin1(last)});
    }
    void person(const char* state)
    {
        // The number of rows already present serves as the account number: the first person gets
        // "0", the next "1", so that no two rows share one.
        dm->conn().exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, hj_state) values ('10', ?, ?)"),
                        {QStringLiteral("%1").arg(dm->conn().scalar(QStringLiteral("select count(*) from tb02_private"))
                                                      .toInt()),
                         QString::fromLatin1(state)});
    }
    void exec(const char* sql) { dm->conn().exec(QString::fromUtf8(sql)); }
protected:
    // The texts must be filled before the areas are placed, because filling sets the supplementary
    // UnitCode from which the placing chooses the layout.
    THomeAreas fill(const QDate& today)
    {
        THomeAreas a;
        FillHomeTexts(a, LoadHomeUnitData(), today);
        PlaceHomeAreas(a);
        return a;
    }

    // Declared before the database module so that it is destroyed after it; the folder must not be
    // removed while the database in it is still open.
    zkwtest::TempDir dir;
    std::unique_ptr<TemplateDataModule> dm;
};

TEST_F(HomeData, RemindersFromTheTables)
{
    // The supplementary account does not count for the payment reminder: in the last case its
    // month 202312 would be due on 2 January 2024, yet the neutral text is expected. Of the two
    // person states used, only "9906" brings the pending text.
    const struct {
        const char* name;
        std::function<void(HomeData&)> setup;
        QDate today;
        QString msg1, msg2, msg5;
        TRightMsgStatus status2, status5;
    } cases[] = {
        {"downloaded, paid, nobody waiting",
         [](HomeData& t) {
             SysInfo.DWXXTime_SEC = QStringLiteral("2024-01-10 09:00:00");
             t.unit();
             t.account("10", "887460931205", "202312");
             t.person("010");
         },
         {2024, 2, 1}, kDataNew, kPaid, kMore, TRightMsgStatus::nomal, TRightMsgStatus::nomal},
        {"not downloaded, due, one waiting",
         [](HomeData& t) {
             t.unit();
             t.account("10", "887460931205", "202312");
             t.person("010");
             t.person("9906");
         },
         {2024, 1, 31}, QStringLiteral("单位数据待更新。"), due(1), kPending, TRightMsgStatus::remind,
         TRightMsgStatus::remind},
        {"no basic account row",
         [](HomeData& t) {
             t.unit();
             t.account("20", "209887460932", "202312");
         },
         {2024, 1, 2}, QStringLiteral("单位数据待更新。"), kPaid, kMore, TRightMsgStatus::nomal,
         TRightMsgStatus::nomal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture and one database. Without emptying the tables, the rows of
        // one case would change the reminders of the next.
        for (const char* t : {"tb06_unit_basic", "tb07_unit", "tb02_private"})
            dm->conn().exec(QStringLiteral("delete from ") + QString::fromLatin1(t));
        // The download time is a global, so it is cleared as well; left set by the first case, it
        // would make the second look downloaded.
        SysInfo.DWXXTime_SEC.clear();
        c.setup(*this);
        const TAreaMessage m = fill(c.today).areaMessage1;
        EXPECT_EQ(m.Msg1.msg, c.msg1);
        // The first reminder has the remind status in either form, whether the data was updated or
        // is still waiting.
        EXPECT_EQ(m.Msg1.status, TRightMsgStatus::remind);
        EXPECT_EQ(m.Msg2.msg, c.msg2);
        EXPECT_EQ(m.Msg2.status, c.status2);
        EXPECT_EQ(m.Msg4.msg, kBaseNote);
        EXPECT_EQ(m.Msg4.status, TRightMsgStatus::remind);
        EXPECT_EQ(m.Msg5.msg, c.msg5);
        EXPECT_EQ(m.Msg5.status, c.status5);
    }
}

TEST_F(HomeData, TilesOfBothAccounts)
{
    unit();
    account("10", "887460931205", "202312");
    account("20", "209887460932", "202311");
    const THomeAreas a = fill({2024, 1, 5});
    EXPECT_EQ(a.areaUnitInfo1.UnitName, QStringLiteral("明湖示例有限公司"));
    // The card id is the one that SetUp put into SysInfo; the rows inserted here do not hold it.
    EXPECT_EQ(a.areaUnitInfo1.Cardid, QStringLiteral("ENT887460931205"));
    const TAreaUnitAccount& jb = a.areaUnitInfoJB1;
    // Comparing the four texts as lists reports them together. The raw values gain their units on
    // the way: 12345.5 becomes "12345.5元", 7 becomes "7人" and 202312 becomes "2023年12月".
    EXPECT_EQ(QStringList({jb.UnitCode, jb.Amount, jb.Number, jb.LastPayMonth}),
              QStringList({"887460931205", "12345.5元", "7人", "2023年12月"}));
    const TAreaUnitAccount& bc = a.areaUnitInfoBC1;
    EXPECT_EQ(QStringList({bc.UnitCode, bc.Amount, bc.Number, bc.LastPayMonth}),
              QStringList({"209887460932", "12345.5元", "7人", "2023年11月"}));
    EXPECT_TRUE(bc.Visible);
    // Finding the supplementary row also pushes the rolling pictures down from 209 to 384, which
    // ties the table data to the layout.
    EXPECT_EQ(a.areaRollInfo1.Top(), 384);
}

TEST_F(HomeData, NoUnitDataShowsStarsAndNoReminders)
{
    // The download time and a due basic account are both given, so reminders would appear if the
    // missing unit row did not suppress them.
    SysInfo.DWXXTime_SEC = QStringLiteral("2024-01-10 09:00:00");
    account("10", "887460931205", "202312"); // a basic row without the unit's row
    const THomeAreas a = fill({2024, 1, 5});
    const QString stars = QStringLiteral("******");
    EXPECT_EQ(a.areaUnitInfo1.UnitName, stars);
    EXPECT_EQ(a.areaUnitInfo1.Cardid, stars);
    // The casts give both pointers one type, which the braced list needs for the loop.
    for (const TAreaUnitAccount* t : {static_cast<const TAreaUnitAccount*>(&a.areaUnitInfoJB1),
                                      static_cast<const TAreaUnitAccount*>(&a.areaUnitInfoBC1)})
        EXPECT_EQ(QStringList({t->UnitCode, t->Amount, t->Number, t->LastPayMonth}), QStringList(4, stars));
    for (const TRightMsgInfo* r : {&a.areaMessage1.Msg1, &a.areaMessage1.Msg2, &a.areaMessage1.Msg4, &a.areaMessage1.Msg5}) {
        EXPECT_TRUE(r->msg.isEmpty());
        EXPECT_EQ(r->status, TRightMsgStatus::nomal);
    }
    // No database at all reads the same.
    dm.reset();
    // Loading without an open database reports loaded as false and does not fail, so the frame's
    // texts can be filled at any time.
    EXPECT_FALSE(LoadHomeUnitData().loaded);
}

TEST(RollingPictures, IndexWrapsBothWays)
{
    // With one picture both directions stay on 0, and with none both give -1, which is no valid
    // index. An index beyond the end, such as 5 of 3, goes to the first picture forwards and to
    // the last one backwards.
    const struct {
        int index, count, next, previous;
    } cases[] = {{0, 3, 1, 2}, {1, 3, 2, 0}, {2, 3, 0, 1}, {0, 1, 0, 0}, {0, 0, -1, -1}, {5, 3, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
        EXPECT_EQ(NextRollIndex(c.index, c.count), c.next);
        EXPECT_EQ(PreviousRollIndex(c.index, c.count), c.previous);
    }
}

TEST(RollingPictures, ArrowsAndTheirPlaces)
{
    // Arrows need at least two pictures, since with fewer there is nothing to turn to.
    EXPECT_FALSE(ArrowsOnEnter(0));
    EXPECT_FALSE(ArrowsOnEnter(1));
    EXPECT_TRUE(ArrowsOnEnter(2));
    const QRect real(561, 370, 518, 165);
    // Vertically centred: 370 + round((165 - 46) / 2) = 430; left 561 + 14 + 19; right 1079 - 14 - 34 - 19.
    EXPECT_EQ(LeftArrowRect(real, 14), QRect(594, 430, 34, 46));
    EXPECT_EQ(RightArrowRect(real, 14), QRect(1012, 430, 34, 46));
    // The left arrow covers x from 594 to 627 and the right one x from 1012 to 1045, both with y
    // from 430 to 475. The point (565, 440) lies inside the real rectangle but on its 14 px rim,
    // which is not enough to keep the arrows.
    const struct {
        const char* where;
        QPoint pointer;
        bool kept;
    } leaves[] = {{"on the left arrow", {600, 440}, true},  {"on the right arrow", {1040, 470}, true},
                  {"on the rim", {565, 440}, false},       {"outside", {500, 440}, false},
                  {"under the picture", {700, 536}, false}};
    for (const auto& l : leaves) {
        SCOPED_TRACE(l.where);
        EXPECT_EQ(ArrowsKeptOnLeave(real, 14, l.pointer), l.kept);
    }
}

TEST(NoticeLinks, OnlyWebAddressesOpen)
{
    const struct {
        const char* json;
        const char* url; // empty: refused
    } cases[] = {
        {R"("https:\/\/www.qolmgjj.example.cn\/html\/12.html")", "https://www.qolmgjj.example.cn/html/12.html"},
        {"http://www.example.cn/a?b=1", "http://www.example.cn/a?b=1"},
        {R"("HTTPS://Example.cn/x")", "https://example.cn/x"},
        {"file:///etc/passwd", ""},
        {"/bin/sh", ""},
        {R"("C:\\Windows\\system32\\calc.exe")", ""},
        {"javascript:alert(1)", ""},
        {"mailto:a@b.cn", ""},
        {"https:///no-host", ""},
        {"null", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const std::optional<QUrl> url = CentreLinkUrl(QString::fromUtf8(c.json));
        // The first character decides: an empty expected address starts with the terminating zero
        // and marks a refused link.
        if (*c.url)
            EXPECT_EQ(url.value_or(QUrl()).toString(), QString::fromLatin1(c.url));
        else
            EXPECT_FALSE(url.has_value()) << url->toString().toStdString();
    }
}

// Only the first kMaxRollNoticePictures items with a picture address are fetched; a failed fetch or a
// reply not taken is left out; a cancel stops before the next picture.
TEST(NoticePictures, ListFetchTakeAndCancel)
{
    // The notice list is global, so leftovers from elsewhere would shift the picture numbers that
    // are checked below.
    ADVTInfoList.clear();
    // Only the odd items get a picture address, which leaves 15 candidates: 1, 3, up to 29. The
    // first ten of them end at item 19, hence the "u19" below.
    for (int i = 0; i < 30; ++i)
        ADVTInfoList.append({QStringLiteral("公告"), i % 2 ? QStringLiteral("https://p/%1").arg(i) : QString(),
                             QStringLiteral("u%1").arg(i)});
    const TRollNoticeList list = RollNoticeList();
    // An assertion and not an expectation, because first() and last() must not be called on an
    // empty list.
    ASSERT_EQ(list.items.size(), kMaxRollNoticePictures);
    EXPECT_EQ(list.items.first().img, "https://p/1");
    EXPECT_EQ(list.items.last().url, "u19");
    EXPECT_EQ(list.key.size(), 2 * kMaxRollNoticePictures);
    // The global list can be emptied now: the items in the result are copies, and the fetching
    // below works on them alone.
    ADVTInfoList.clear();

    std::atomic_bool cancelled{false};
    QStringList asked;
    // The last digit of the address scripts the outcome: 3 fails, 9 raises the cancel flag but
    // still delivers its data, and the rest deliver their own address as data.
    const auto fetch = [&](const QString& url) -> std::optional<QByteArray> {
        asked << url;
        if (url.endsWith(u'3'))
            return std::nullopt;
        if (url.endsWith(u'9'))
            cancelled = true; // the frame closes while this one is fetched
        return url.toUtf8();
    };
    // Plays the receiver that turns down a reply it cannot use, here the one for picture 5.
    const auto take = [](const QByteArray& data) { return !data.endsWith('5'); };
    const QList<TRollPicture> taken = FetchNoticePictures(list.items, fetch, take, cancelled);
    // Picture 11 is never asked for, because the flag was raised during picture 9. The failure of
    // 3 and the refusal of 5 do not stop the run.
    EXPECT_EQ(asked, QStringList({"https://p/1", "https://p/3", "https://p/5", "https://p/7", "https://p/9"}));
    QStringList urls;
    for (const TRollPicture& p : taken) {
        urls << p.url;
        EXPECT_EQ(p.target, TRollTarget::Notice);
        // The bytes are handed to take and not kept in the returned entry.
        EXPECT_TRUE(p.data.isEmpty());
    }
    // The picture during whose fetch the cancel came is still taken, so u9 is in the list. The
    // entries hold the notice's link, not the address of its picture.
    EXPECT_EQ(urls, QStringList({"u1", "u7", "u9"}));
}

} // namespace
