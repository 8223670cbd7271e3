// The network test: the card verdicts, the permission string, what the answer sets, and the guard.

#include "BusinessRecords.h"
#include "NetworkTest.h"
#include "OnlineFixture.h"
#include "SqlHelpers.h"
#include "TemplateDb.h"

#include <functional>

namespace {

using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

// Runs the network test against a scripted centre and checks what lands in the global SysInfo. An
// answer passes through three stages: the card verdict can refuse it outright, the permission
// string decides whether the session opens, and the remaining fields fill in dates, hours and
// prompts. The first and last groups call the parsing functions directly. The NetworkTest fixture
// between them goes through WLCSExecute, or through CheckJY, which runs the test only when it is
// needed. Because SysInfo is shared, a test compares its state before and after or resets it
// between rows.
const QString kAdjustFirst = QStringLiteral("请先操作公积金基数调整，再办理人员变更业务。");

// The seventeen permission flags in the order of the permission string, then isSix.
QString flags()
{
    // Builds a fixed 19-character picture: seventeen digits, a space, then isSix. The list order
    // must stay as it is, since the expected strings in the tests are compared position by
    // position.
    const TSysInfo& s = SysInfo;
    QString out;
    for (bool f : {s.isKHZL, s.isZRZL, s.isZCZL, s.isDXHTJZL, s.isDZCTJZL, s.isQFZL, s.isPLZL, s.isHJZL, s.isBJZL,
                   s.isFCZL, s.isDWZHXH, s.isDWJCZM, s.isDWJCWDBG, s.isDWBCZHKH, s.isDWZHXXXG, s.isWTKK, s.isBLTZ})
        out += f ? u'1' : u'0';
    return out + u' ' + (s.isSix ? u'1' : u'0');
}

// Everything the test may set in SysInfo, to show that a refusal sets none of it.
QString sysInfoState()
{
    const TSysInfo& s = SysInfo;
    // The separator keeps neighbouring text fields apart, so a value that moves from one field to
    // the next still changes the result.
    return QStringList{flags(), s.DateTime, s.DataTime, QString::number(s.isConn), QString::number(s.isLJ),
                       QString::number(s.isJSTZ), QString::number(s.isNewUnits), QString::number(s.isYQHJSQ),
                       QString::number(s.isFinishedJSTZ), QString::number(s.isYQHJUnit), s.HBJProcessingtime,
                       s.otherProcessingtime, QString::number(s.isNeedUpdateUnitInfo), s.newUnitInfo,
                       QString::number(s.isNeedUpdateUnitFifteen), s.fifthUnitInfo}
        .join(u'|');
}

TEST(Permissions, StringGrantsByPosition)
{
    // Character 2 drives two flags, so from there on character n sets flag n+1. "1011..." clears
    // flags 2 and 3, and "1110..." clears flag 5. A short string leaves the rest off without
    // failing: ten ones set flags 1 to 11 and still return true. The prefixes "22" and "33" grant
    // nothing whatever follows them, but only "22" turns isSix off and shows the message.
    const struct {
        const char* rights;
        const char* flags;
        bool result;
        // Rows that leave this out expect no message.
        bool adjustMessage = false;
    } cases[] = {
        {"1111111111111111", "11111111111111111 1", true},
        {"1011111111111111", "10011111111111111 1", false},
        {"1101111111111111", "11101111111111111 1", false},
        {"1110111111111111", "11110111111111111 1", false},
        {"1111111101111111", "11111111101111111 1", false},
        {"0000000010000001", "00000000010000001 1", false},
        {"1111111111", "11111111111000000 1", true},
        {"2211111111111111", "00000000000000000 0", false, true},
        {"22", "00000000000000000 0", false, true},
        {"3311111111111111", "00000000000000000 1", false},
        {"331", "00000000000000000 1", false},
        {"", "00000000000000000 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights);
        // The flags are global, so without this reset one left on by the row before could pass for
        // a permission granted here.
        ResetGlobalRecords();
        zkwtest::ScriptedUi ui;
        if (c.adjustMessage)
            ui.expectMessage(kAdjustFirst, IDOK, MsgIcon::Information);
        EXPECT_EQ(SetZLRights(QString::fromLatin1(c.rights)), c.result);
        EXPECT_EQ(flags(), QString::fromLatin1(c.flags));
    }
}

class NetworkTest : public OnlineTest {
protected:
    void SetUp() override
    {
        // The base comes first because it prepares the folder that AppPath, the settings file and
        // the data module use below.
        OnlineTest::SetUp();
        SysInfo.AppPath = dir.path() + u'/';
        SysInfo.WebAddress = QStringLiteral("https://www.example.cn");
        SysInfo.IP = QStringLiteral("localhost");
        SysInfo.ZxIP = QStringLiteral("127.0.0.X");
        // Both numbers reappear in the refusal texts: EnquiryTel in verdict 2 and CertHotline in
        // verdict 7. Verdict 1 quotes WebAddress instead.
        writeSettings("EnquiryTel=0591-12329\nCertHotline=400-000-1234\n");
        dm = std::make_unique<TemplateDataModule>(dir.path());
        // These hooks record the calls in place of real windows. They capture the fixture, so
        // TearDown has to clear them before it goes away.
        NetworkTestForms().showStatus = [this] { ++statusForms; };
        NetworkTestForms().showAdvertising = [this](int iType) { advertising << iType; };
        WebConnInfo.sConnType = QStringLiteral("0");
    }
    void TearDown() override
    {
        NetworkTestForms() = {};
        dm.reset();
        OnlineTest::TearDown();
    }
    // The centre's next answer to the network test.
    void answer(const QString& verdict, const QString& rights, const QString& extra = {})
    {
        // Apart from verdict and rights the fields are fixed, and the passing test relies on their
        // values: the first eight digits of sFlagTime become the work date 20240315, and
        // sFlagBusinessTime splits into a switch and two periods.
        const QString data = QStringLiteral(
                                 R"({"sFlagURL":"Xhttp://127.0.0.1:8080","sFlagCardCheckInfo":"%1","sFlagTime":"20240315083000",)"
                                 R"("sFlagZL":"%2","sFlagIsJSTZ":"1","sFlagIsNewUnit":"0","sFlagBusinessTime":"1|8:30-17:00|9:00-16:00",)"
                                 R"("sFlagFinishedJSTZ":"1","sFlagYQHJNew":"1","updateUnitClick":"1|请核实联系人",)"
                                 R"("unitFifteenClick":"0"%3})")
                                 .arg(verdict, rights, extra);
        // The data goes in unquoted, so result_date is a nested object and not a string.
        centre->script(root(QStringLiteral("/LoginJsonServlet")),
                       zkw::fake::CannedReply(QStringLiteral(R"({"result":"0","result_msg":"","result_date":%1})").arg(data).toUtf8()));
    }
    // Reads the work date back from the database, to tell a stored date from one held only in
    // SysInfo.
    QString workDateRow() { return SysParamValue(QStringLiteral("DATATIME")); }

    std::unique_ptr<TemplateDataModule> dm;
    int statusForms = 0;
    QList<int> advertising;
};

TEST_F(NetworkTest, VerdictsThatRefuseChangeNothing)
{
    const struct {
        const char* verdict;
        QString message;
    } refusals[] = {
        {"1", QStringLiteral("您的服务期限已到，请尽快登陆网站https://www.example.cn续费申请，如需帮助可直接拨打12329联系我们")},
        {"2", QStringLiteral("因存在安全隐患，贵卡已失效，详情可致电0591-12329咨询。")},
        {"5", QStringLiteral("没有访问权限，无法使用直联功能!\r需要使用单位主卡设置权限。")},
        {"6", QStringLiteral("无效的卡类型。")},
        {"7", QStringLiteral("您持有的信钥卡卡用户公积金应用未开通，请咨询400-000-1234热线。")},
        {"8", QStringLiteral("非法卡。")},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.verdict);
        // Taken again for each verdict, so a change is pinned to the verdict that caused it.
        const QString before = sysInfoState();
        // The suffix shows that the first character alone decides: "1xyz" is refused as "1". Full
        // permissions are sent along, so a refusal that still applied them would show in the
        // state.
        answer(QString::fromLatin1(r.verdict) + QStringLiteral("xyz"), QStringLiteral("1111111111111111"));
        zkwtest::ScriptedUi ui;
        ui.expectMessage(r.message, IDOK, MsgIcon::Error);
        EXPECT_FALSE(WLCSExecute());
        EXPECT_EQ(sysInfoState(), before);
        EXPECT_TRUE(workDateRow().isEmpty());
    }
    // A refusal ends before the status form, which appears only when the verdict is good and the
    // permissions fall short.
    EXPECT_EQ(statusForms, 0);
}

TEST_F(NetworkTest, AllPermissionsPassAndSetTheSession)
{
    answer(QStringLiteral("0"), QStringLiteral("1111111111111111"));
    EXPECT_TRUE(WLCSExecute());
    EXPECT_TRUE(SysInfo.isLJ);
    EXPECT_TRUE(SysInfo.isConn);
    EXPECT_EQ(flags(), QStringLiteral("11111111111111111 1"));
    EXPECT_EQ(SysInfo.DateTime, QStringLiteral("20240315"));
    EXPECT_EQ(SysInfo.DataTime, QStringLiteral("20240315"));
    EXPECT_EQ(workDateRow(), QStringLiteral("20240315"));
    EXPECT_TRUE(SysInfo.isJSTZ);
    EXPECT_FALSE(SysInfo.isNewUnits);
    EXPECT_TRUE(SysInfo.isYQHJSQ);
    EXPECT_EQ(SysInfo.otherProcessingtime, QStringLiteral("8:30-17:00"));
    EXPECT_EQ(SysInfo.HBJProcessingtime, QStringLiteral("9:00-16:00"));
    EXPECT_TRUE(SysInfo.isFinishedJSTZ);
    EXPECT_TRUE(SysInfo.isYQHJUnit);
    EXPECT_TRUE(SysInfo.isNeedUpdateUnitInfo);
    EXPECT_EQ(SysInfo.newUnitInfo, QStringLiteral("请核实联系人"));
    EXPECT_FALSE(SysInfo.isNeedUpdateUnitFifteen);
    EXPECT_EQ(statusForms, 0);

    // The guard sends nothing after a pass, and tests again once direct-connect mode is off.
    centre->clearRequests();
    EXPECT_TRUE(CheckJY());
    EXPECT_TRUE(centre->requests().isEmpty());
    // Only isConn is cleared while isLJ stays true, so isConn by itself is enough to make the
    // guard send a new request.
    SysInfo.isConn = false;
    answer(QStringLiteral("0"), QStringLiteral("1111111111111111"));
    EXPECT_TRUE(CheckJY());
    EXPECT_EQ(centre->requests().size(), 1);
    EXPECT_TRUE(SysInfo.isConn);
}

TEST_F(NetworkTest, MissingMainPermissionsShowTheStatusForm)
{
    // The zero in second place clears both isZRZL and isZCZL and fails the whole test, though
    // every other permission is granted.
    answer(QStringLiteral("0"), QStringLiteral("1011111111111111"));
    EXPECT_FALSE(WLCSExecute());
    EXPECT_EQ(statusForms, 1);
    EXPECT_FALSE(SysInfo.isConn);
    EXPECT_FALSE(SysInfo.isLJ);
    EXPECT_FALSE(SysInfo.isZRZL);
    EXPECT_FALSE(SysInfo.isZCZL);

    // "22": the base adjustment first.
    answer(QStringLiteral("0"), QStringLiteral("2211111111111111"));
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(kAdjustFirst, IDOK, MsgIcon::Information);
        // The failed run left isConn false, so the guard tests again and picks up the new answer.
        EXPECT_FALSE(CheckJY());
    }
    EXPECT_EQ(statusForms, 2);
    EXPECT_FALSE(SysInfo.isSix);
}

TEST_F(NetworkTest, AgreementCodesAfterAGoodVerdict)
{
    // An empty verdict counts as good, as does "9" below. After "33" the third character picks the
    // reaction: "1" opens the advertising form, "2" shows a message that the agreement is closed.
    // Both then end in the status form.
    answer(QStringLiteral(""), QStringLiteral("331"));
    EXPECT_FALSE(WLCSExecute());
    EXPECT_EQ(advertising, QList<int>{3});
    EXPECT_EQ(flags(), QStringLiteral("00000000000000000 1"));
    EXPECT_EQ(statusForms, 1);

    answer(QStringLiteral("9"), QStringLiteral("332"));
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("贵单位网上综合业务服务协议被关闭，请咨询单位所在区公积金管理部。"), IDOK, MsgIcon::Information);
    EXPECT_FALSE(WLCSExecute());
    EXPECT_EQ(advertising.size(), 1);
    EXPECT_EQ(statusForms, 2);
}

TEST_F(NetworkTest, NoMasterCardYet)
{
    const QString question = QStringLiteral(
        "贵单位尚未设置主卡，是否需要将本卡设为主卡？\r单位如有其他基于CA体系的身份认证卡将自动设为副卡，"
        "副卡的公积金业务权限可由主卡在卡权限管理中设置。\r注意：设为主卡后不能撤销！");
    // Cancel: as a good verdict.
    answer(QStringLiteral("4"), QStringLiteral("1111111111111111"));
    {
        // Limited to this block so that the script for the second run starts afresh.
        zkwtest::ScriptedUi ui;
        ui.expectMessage(question, IDCANCEL, MsgIcon::Question);
        EXPECT_TRUE(WLCSExecute());
    }
    // OK: the card becomes the master card, and the user runs the test again.
    SysInfo.isLJ = false;
    answer(QStringLiteral("4"), QStringLiteral("1111111111111111"));
    centre->script(root(QStringLiteral("/SetMasteKeyServlet")), QByteArray("0;设置主卡成功"));
    // Empties the log of the cancelled run but keeps the answers scripted above, so the count
    // below covers the login request and the master card request only.
    centre->clearRequests();
    zkwtest::ScriptedUi ui;
    ui.expectMessage(question, IDOK).expectMessage(QStringLiteral("设置主卡成功，请重新操作!"), IDOK, MsgIcon::Information);
    EXPECT_FALSE(WLCSExecute());
    ASSERT_EQ(centre->requests().size(), 2);
    EXPECT_EQ(centre->requests()[1].path, root(QStringLiteral("/SetMasteKeyServlet")));
    // The cancelled run had set isLJ and it was cleared since, so this proves that making the card
    // the master card does not open the session.
    EXPECT_FALSE(SysInfo.isLJ);
}

TEST_F(NetworkTest, TheTestCardIsNotJudged)
{
    KeyInfo.CardId = QStringLiteral("307@RK887460931205");
    // For other cards "1" and "8" refuse and "4" asks a question. With this card id all three
    // pass, and no dialog is scripted.
    for (const char* verdict : {"1", "8", "4"}) {
        answer(QString::fromLatin1(verdict), QStringLiteral("1111111111111111"));
        EXPECT_TRUE(WLCSExecute()) << verdict;
    }
}

TEST_F(NetworkTest, FailedRequestChangesNothing)
{
    const QString before = sysInfoState();
    // The failure is in "result", so the answer is dropped before any verdict is read.
    centre->script(root(QStringLiteral("/LoginJsonServlet")),
                   zkw::fake::CannedReply(R"({"result":"busy","result_msg":"","result_date":""})"));
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("系统繁忙，请稍后再试，请避开业务高峰期操作。"));
    EXPECT_FALSE(WLCSExecute());
    EXPECT_EQ(sysInfoState(), before);
}

TEST(NetworkTestAnswer, PromptsAndHoursAreStrictItems)
{
    // The flag is on only if the first item, trimmed, is exactly "1": " 1 " counts, "1 x" does
    // not. The text is the second item, trimmed, and is taken even when the flag is off, as in
    // "0|x". Without a second item the old text stays.
    const struct {
        const char* field;
        bool needed;
        const char* text;
    } prompts[] = {
        {" 1 | 请更新 ", true, "请更新"}, {"1", true, "旧"}, {"0|x", false, "x"}, {"", false, "旧"}, {"|1", false, "1"},
        {"1 x|y", false, "y"},
    };
    for (const auto& p : prompts) {
        SCOPED_TRACE(p.field);
        ResetGlobalRecords();
        // A starting text tells a field left alone from one that was emptied.
        SysInfo.newUnitInfo = SysInfo.fifthUnitInfo = QStringLiteral("旧");
        TInfo_WLCS info;
        info.updateUnitClick = info.unitFifteenClick = QString::fromUtf8(p.field);
        info.sFlagZL = QStringLiteral("33");
        SetSystemByWLCS(info);
        EXPECT_EQ(SysInfo.isNeedUpdateUnitInfo, p.needed);
        EXPECT_EQ(SysInfo.newUnitInfo, QString::fromUtf8(p.text));
        EXPECT_EQ(SysInfo.isNeedUpdateUnitFifteen, p.needed);
        EXPECT_EQ(SysInfo.fifthUnitInfo, QString::fromUtf8(p.text));
    }
    // Looser than the prompts: "1x" still counts as on, spaces are kept and a fourth item is
    // ignored. Missing periods become empty, so the last row also has to wipe the " a " and " b "
    // of the row before it, as nothing is reset in this loop.
    const struct {
        const char* hours;
        bool deferred;
        const char* other;
        const char* hbj;
    } hours[] = {{"1", true, "", ""}, {"0|8:30", false, "8:30", ""}, {"1x| a | b |c", true, " a ", " b "}, {"", false, "", ""}};
    for (const auto& h : hours) {
        SCOPED_TRACE(h.hours);
        TInfo_WLCS info;
        info.sFlagBusinessTime = QString::fromLatin1(h.hours);
        info.sFlagYQHJNew = QStringLiteral("1 ");
        SetSystemByWLCS(info);
        EXPECT_EQ(SysInfo.isYQHJSQ, h.deferred);
        EXPECT_EQ(SysInfo.otherProcessingtime, QString::fromLatin1(h.other));
        EXPECT_EQ(SysInfo.HBJProcessingtime, QString::fromLatin1(h.hbj));
        EXPECT_FALSE(SysInfo.isYQHJUnit); // only the whole field "1"
    }
}

} // namespace
