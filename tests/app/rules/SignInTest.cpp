// The sign-in chain without windows: each check and download in its order, what a failure leaves and
// what a pass sets, against the stand-in centre and a SoftHSM2 card.

#include "Notices.h"
#include "ServerIni.h"
#include "SignInFixture.h"
#include "UpdateVersion.h"

#include <functional>

namespace {

using zkw::ui::IDOK;

// The order matters: a chain that stops after n requests is compared with the first n entries.
const QStringList kAllPaths{
    QStringLiteral("/UpdateVersionServlet"),    QStringLiteral("/LoginJsonServlet"),
    QStringLiteral("/QueryYWWDServlet"),        QStringLiteral("/QueryQingsuanServlet"),
    QStringLiteral("/QueryQolmFormMsgServlet"), QStringLiteral("/UnitDepositInfo"),
    QStringLiteral("/static/zkwxc/zkwxc.html")};

class SignInChain : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        forms.showMsgNoKey = [this] { ++noKeyTips; };
        forms.doUpdateVersion = [] {
            TInfo_UpdateVersion info;
            return CheckUpdateVersion(info) == VersionCheck::Current;
        };
        forms.showOldCardNotice = [this] {
            // The number of requests already sent shows where in the chain the notice came up: 1
            // means just after the version check.
            noticeAfter << paths().size();
            // This sends the receipt to the centre. The function returns true whatever comes of
            // it, so a refused receipt has to stop the chain by other means than this result.
            ConfirmOldCardNotice();
            return true;
        };
    }
    // Reads the card and the database as the form does, then runs the chain.
    bool signIn(QString& errorLine, const std::function<void()>& afterRead = {})
    {
        const TSignInCard card = ReadSignInCard();
        EXPECT_TRUE(card.databaseOpen);
        KeyInfo.PinWord = kPin; // given at an earlier request
        // Runs between the reading and the chain, so a case can change what the card gave without
        // making another card.
        if (afterRead)
            afterRead();
        return RunSignIn(forms, card.unitName, errorLine);
    }

    TSignInForms forms;
    int noKeyTips = 0;
    QList<int> noticeAfter; // requests sent before each old-card notice
};

TEST_F(SignInChain, EachFailureStopsTheChainAtItsStep)
{
    // Each row breaks one step and leaves the others passing. An empty errorLine means that the
    // chain must not touch the caller's text, and an empty message list that no message is
    // expected.
    const struct {
        const char* name;
        std::function<void()> before;    // the card, the database, the centre's replies
        std::function<void()> afterRead; // what the card gave
        QString errorLine;
        QStringList messages;
        // Counts the failing request too: the second dictionary is the fourth path, so its refusal
        // gives 4.
        int sent; // requests of kAllPaths sent, in order
        int noKeyTips = 0;
    } cases[] = {
        {"no card",
         [this] { removeCards(); },
         {},
         QStringLiteral("没有插入卡!请先插入卡后再启动本系统!"),
         {},
         0},
        {"card without a fund account", {}, [] { KeyInfo.Account.clear(); }, {}, {}, 0, 1},
        {"another unit's database",
         [this] { setUnitRow(QStringLiteral("100200300205"), QStringLiteral("别的单位")); },
         {},
         QStringLiteral("请确认当前使用的单位系统客户端与插入的单位证书卡是否对应。"),
         {},
         0},
        {"a different version at the centre",
         [this] {
             // A scripted reply has to serve one request only. The later rows need this step to
             // pass again, on the canned reply from the fixture.
             centre->script(root(QStringLiteral("/UpdateVersionServlet")),
                            envelope(R"({"setup_url":"","ser_version":"0.9.0.0001","memos":"a"})"));
         },
         {},
         {},
         {},
         1},
        {"network test refused",
         [this] { centre->script(root(QStringLiteral("/LoginJsonServlet")), wlcs("8")); },
         {},
         {},
         {QStringLiteral("非法卡。")},
         2},
        {"first dictionary refused",
         [this] { centre->script(root(QStringLiteral("/QueryYWWDServlet")), QByteArray("1;")); },
         {},
         {},
         {QStringLiteral("更新缴存网点失败，请稍后再试")},
         3},
        {"second dictionary refused",
         [this] { centre->script(root(QStringLiteral("/QueryQingsuanServlet")), QByteArray("1;")); },
         {},
         {},
         {QStringLiteral("更新清算行号失败，请稍后再试")},
         4},
        {"no base-adjustment notices",
         [this] {
             centre->script(root(QStringLiteral("/QueryQolmFormMsgServlet")),
                            QByteArray(R"({"result":"2","result_msg":"","result_date":""})"));
         },
         {},
         {},
         {QStringLiteral("基数调整公告获取失败。")},
         5},
        {"no deposit parameters",
         [this] {
             centre->script(root(QStringLiteral("/UnitDepositInfo")),
                            QByteArray(R"({"result":"2","result_msg":"","result_date":""})"));
         },
         {},
         {},
         {QStringLiteral("缴存基础数据查询失败。")},
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the cards that the "no card" row removes, so that each row starts from the
        // same state.
        SetCardProviders(providers);
        // Removes the other unit's row, which would otherwise stop each later case before its
        // first request.
        dm->conn().exec(QStringLiteral("delete from tb06_unit_basic"));
        centre->clearRequests();
        noKeyTips = 0;
        if (c.before)
            c.before();
        zkwtest::ScriptedUi ui;
        for (const QString& m : c.messages)
            ui.expectMessage(m, IDOK);
        // Starting with an old text tells an error line left alone from one that was cleared; an
        // empty string could not show the difference.
        QString errorLine = QStringLiteral("上次的错误");
        EXPECT_FALSE(signIn(errorLine, c.afterRead));
        EXPECT_EQ(errorLine, c.errorLine.isEmpty() ? QStringLiteral("上次的错误") : c.errorLine);
        // Both the number and the order are checked: with 2 sent, the list must be the version
        // check and then the network test, with nothing after them.
        EXPECT_EQ(paths(), kAllPaths.mid(0, c.sent));
        EXPECT_EQ(noKeyTips, c.noKeyTips);
        // A failed sign-in must leave no log row and no account or card in the session, however
        // far the chain got.
        EXPECT_EQ(signIns(), 0);
        EXPECT_TRUE(SysInfo.Account.isEmpty());
        EXPECT_TRUE(SysInfo.WatchCardId.isEmpty());
    }
}

TEST_F(SignInChain, APassSetsTheSessionAndLogsOnce)
{
    QString errorLine;
    ASSERT_TRUE(signIn(errorLine));
    EXPECT_TRUE(errorLine.isEmpty());
    EXPECT_EQ(paths(), kAllPaths);
    EXPECT_EQ(signIns(), 1);
    EXPECT_EQ(SysInfo.Account, kAccount);
    EXPECT_EQ(SysInfo.WatchCardId, kCardId);
    EXPECT_TRUE(SysInfo.CompanyName.isEmpty()); // the welcome text stands for no name
    // The date part of the centre's sFlagTime: 20250612090000 gives 20250612.
    EXPECT_EQ(SysParamValue(QStringLiteral("DATATIME")), QStringLiteral("20250612"));
    EXPECT_EQ(
        dm->conn().scalar(QStringLiteral("select opermemo from OperSerial where opertype = '54'")).toString(),
        QStringLiteral("用户登录系统,卡号:") + kCardId);
    // The first sign-in's requests carry no account: it becomes the session's only now.
    const QList<zkw::fake::RecordedRequest> sent = centre->requests();
    // Index 1 is the network test. Nothing stands between "code=" and the next "&", so the account
    // was still empty when it was sent.
    EXPECT_TRUE(sent[1].body.contains("&code=&")) << sent[1].body.constData();
    // Stops at 6 because the seventh request is the publicity page, which is a plain page and not
    // a servlet.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(sent[i].login.ok()) << i;
    ASSERT_EQ(ADVTInfoList.size(), 1);
    EXPECT_EQ(ADVTInfoList[0].msg, QStringLiteral("公告"));
    // The address keeps the quotation marks it has in the page's JSON, so code that opens it has
    // to allow for them.
    EXPECT_EQ(ADVTInfoList[0].Url, QStringLiteral("\"https://x.example/1\""));
    ASSERT_EQ(JSTZNoticeList.size(), 1);
    EXPECT_EQ(JSTZNoticeList[0].msg, QStringLiteral("请调整"));
    ASSERT_EQ(JCJSRows.size(), 1);
    // Columns keep the order of the centre's array: index 2 is the third entry, after the two
    // months.
    EXPECT_EQ(JCJSRows[0].value(2), QStringLiteral("31000"));
    EXPECT_EQ(dm->conn().scalar(QStringLiteral("select count(*) from Dic_JCWD")).toInt(), 1);

    // The name in the database is the company's; the unit code matches.
    setUnitRow(kAccount, QStringLiteral("明湖示例有限公司"));
    // The requests are not cleared before this second pass. Its seven start at index 7, which
    // makes index 8 its network test, the one read at the end.
    ASSERT_TRUE(signIn(errorLine));
    EXPECT_EQ(SysInfo.CompanyName, QStringLiteral("明湖示例有限公司"));
    EXPECT_EQ(signIns(), 2);
    // A later test sends the account of the last sign-in.
    EXPECT_TRUE(centre->requests()[8].body.contains("&code=" + kAccount.toUtf8() + "&"));
}

TEST_F(SignInChain, SignsInWithoutThePublicityPage)
{
    // Only the last download fails. The chain treats this page as optional, unlike the six
    // servlets before it.
    centre->script(QStringLiteral("/static/zkwxc/zkwxc.html"),
                   zkw::fake::CannedReply("gone", "text/plain", 404));
    // An entry from an earlier sign-in: the list must end up empty even when no new page arrives,
    // or old notices would go on showing.
    ADVTInfoList.append({QStringLiteral("旧"), QString(), QString()});
    QString errorLine;
    EXPECT_TRUE(signIn(errorLine));
    EXPECT_TRUE(ADVTInfoList.isEmpty());
    EXPECT_EQ(signIns(), 1);
}

TEST_F(SignInChain, RepeatedSignInsKeepOneCopyOfEachList)
{
    // Each pass downloads the same single entries, so a list that was appended to instead of
    // replaced would hold three.
    for (int i = 0; i < 3; ++i) {
        QString errorLine;
        ASSERT_TRUE(signIn(errorLine)) << i;
    }
    EXPECT_EQ(ADVTInfoList.size(), 1);
    EXPECT_EQ(JSTZNoticeList.size(), 1);
    EXPECT_EQ(JCJSRows.size(), 1);
    // The dictionary table in the database follows the same rule as the lists in memory.
    EXPECT_EQ(dm->conn().scalar(QStringLiteral("select count(*) from Dic_QingSuan")).toInt(), 1);
}

TEST(SignInCardCheck, UnitAccounts)
{
    // The rows that pass have twelve digits and begin with 88 or 89. The others break one of
    // these: 877 and 987 at the start, or eleven and thirteen digits.
    const struct {
        const char* account;
        bool passes;
    } cases[] = {
        {"887460931205", true}, {"897460931205", true},   {"877460931205", false},
        {"88746093120", false}, {"8874609312051", false}, {"987460931205", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        ResetGlobalRecords();
        // The card number stays the same in each row, so the verdict can only come from the
        // account.
        KeyInfo.CardId = QStringLiteral("ENT887460931205");
        KeyInfo.Account = QString::fromLatin1(c.account);
        QString errorLine;
        EXPECT_EQ(CheckCard({}, errorLine), c.passes);
        EXPECT_EQ(errorLine, c.passes ? QString() : QStringLiteral("非公积金单位卡!无法登录本系统!"));
    }
}

// Adds the old card to the chain's set-up. As it is read in place of the unit's card, a sign-in
// here goes through the notice and its receipt.
class OldCard : public SignInChain {
protected:
    void SetUp() override
    {
        SignInChain::SetUp();
        // Comes after the base set-up, because it adds to the token store and the provider list
        // that are made there.
        insertOldCard();
        canned(root(QStringLiteral("/ClickOldCardFrameServlet")), "0;");
    }
    bool hasMarker()
    {
        bool found = false;
        // Asks whether the parameter exists, through the out argument; its value is ignored.
        SysParamValue(QStringLiteral("1到5代卡的用户登录弹屏"), &found);
        return found;
    }
};

TEST_F(OldCard, TakesTheBrowserTransportForTheRunOnly)
{
    const TSignInCard card = ReadSignInCard();
    EXPECT_EQ(KeyInfo.CardSn, QStringLiteral("3"));
    EXPECT_EQ(card.cardId, kOldCardId);
    EXPECT_EQ(card.unitCode, kAccount);
    EXPECT_FALSE(card.allowChoose);
    EXPECT_FALSE(WebConnInfo.sAllowChoose);
    // The fixture set this to "1". Reading the old card turns it to "0" in memory, while the
    // settings file checked next still says 1.
    EXPECT_EQ(WebConnInfo.sConnType, QStringLiteral("0"));
    EXPECT_EQ(ReadServerIniValue(QStringLiteral("wllj")), QStringLiteral("1"));

    // The unit's city-CA card again: the choice is offered, showing the switch as it stands now.
    QList<zkw::card::CardProvider> unitOnly = providers;
    // Clearing the module takes provider 3 out of the probing, so provider 8 is read. The change
    // is made on a copy, and the fixture's list keeps the old card.
    unitOnly[3].module.clear();
    SetCardProviders(unitOnly);
    const TSignInCard unit = ReadSignInCard();
    EXPECT_TRUE(unit.allowChoose);
    // Still false although the file says 1: reading the unit's card does not bring back the switch
    // that the old card changed.
    EXPECT_FALSE(unit.signedTransport);
}

TEST_F(OldCard, NoticeBeforeTheNetworkTestUntilConfirmed)
{
    QString errorLine;
    ASSERT_TRUE(signIn(errorLine));
    EXPECT_EQ(noticeAfter, QList<int>{1}); // after the version check, before the network test
    EXPECT_TRUE(hasMarker());
    // The receipt goes out between the version check and the network test, so this run has one
    // request more than kAllPaths.
    EXPECT_EQ(paths().value(1), QStringLiteral("/ClickOldCardFrameServlet"));
    EXPECT_EQ(paths().value(2), QStringLiteral("/LoginJsonServlet"));
    EXPECT_EQ(centre->requests().value(2).method, QStringLiteral("GET")); // the browser transport

    centre->clearRequests();
    ASSERT_TRUE(signIn(errorLine));
    // The marker from the first sign-in suppresses the notice, so there is no second entry and no
    // receipt among the paths.
    EXPECT_EQ(noticeAfter.size(), 1);
    EXPECT_EQ(paths(), kAllPaths);
    EXPECT_EQ(signIns(), 2);
}

TEST_F(OldCard, ARefusedReceiptOrALeftNoticeStopsSignIn)
{
    // The text after the semicolon is what the user gets to see.
    centre->script(root(QStringLiteral("/ClickOldCardFrameServlet")), QByteArray("1;记录失败"));
    QString errorLine;
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("记录失败"), IDOK);
        EXPECT_FALSE(signIn(errorLine));
    }
    // Without the marker the notice comes up again at the next sign-in, which the second half of
    // this test relies on.
    EXPECT_FALSE(hasMarker());
    EXPECT_FALSE(paths().contains(QStringLiteral("/LoginJsonServlet")));

    // Stands for a user who leaves the notice. ConfirmOldCardNotice is not called, so no receipt
    // is sent and the version check stays the only request.
    forms.showOldCardNotice = [] { return false; };
    centre->clearRequests();
    EXPECT_FALSE(signIn(errorLine));
    EXPECT_EQ(paths(), QStringList{QStringLiteral("/UpdateVersionServlet")});
    EXPECT_EQ(signIns(), 0);
}

TEST(NoticePage, OnlyVerifiedHttpsAddresses)
{
    // The last address has the right scheme but no host. For each of these the result is an empty
    // page text.
    for (const char* url : {"http://localhost/page.html", "file:///etc/passwd", "", "https://"})
        EXPECT_TRUE(NoticePageHtml(QString::fromLatin1(url)).isEmpty()) << url;
}

} // namespace
