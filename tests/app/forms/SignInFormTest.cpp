// Sign-in end to end: the sign-in form driven as a user would, its child forms scripted, against the
// stand-in centre and SoftHSM2 cards; then the main window after sign-in and the demo's own data.

#include "FormParts.h"
#include "ServerIni.h"
#include "SignInFixture.h"
#include "SignInSteps.h"
#include "TfLoginFirst.h"
#include "TfMain.h"
#include "TfMsgFifteenIdCardTips.h"
#include "TfUpdate.h"
#include "TpopScreenForm.h"
#include "TunitInfoNeedChangeTipsForm.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

namespace {

using zkw::ui::IDOK;

// Drives one form per test: open() shows it and waits for the first card read, press() clicks OK
// and checks how the try ended. Both rely on the counter reads, which is 0 when a test starts, so
// open() must run once and before any press().
class SignInForm : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        // With PinWord empty the first press has to ask for the PIN; a value left by an earlier
        // test would skip the scripted input. Ver feeds the window title and is compared with the
        // centre's version.
        KeyInfo.PinWord.clear();
        SysInfo.Ver = QStringLiteral("1.0.0.0001");
    }
    void TearDown() override
    {
        MainSteps() = TMainSteps{};
        UnitBasicInfoChangeHandler() = {};
        SignInTest::TearDown();
    }
    // Shows the form and waits for its read step; counts every read.
    void open(TfLoginFirst& f)
    {
        // The wrapper counts and then calls the real ReadSignInCard(). It must be in place before
        // show(), which is what starts the read.
        f.readCard = [this] {
            ++reads;
            return ReadSignInCard();
        };
        f.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return reads == 1; }, 10000));
    }
    void press(TfLoginFirst& f)
    {
        // Taken before the click, because the new read happens within it. With reads at 1 a failed
        // try must leave 2: 1 would mean no new read, 3 one too many.
        const int before = reads;
        f.BtnOK1->click();
        // A failed try reads the card again; a pass closes the form.
        EXPECT_TRUE(f.result() == QDialog::Accepted || reads == before + 1);
    }
    // The second card belongs to the same unit: the account is kAccount again and only the card
    // number differs, so the tests see a change of card, not of unit. The edited list is a copy,
    // which leaves providers as it was.
    void insertSecondUnitCard()
    {
        hsm.addToken(QStringLiteral("UNIT2"), kPin);
        hsm.addCertificate(QStringLiteral("UNIT2"), kPin,
                           zkwtest::safeEngineCardSpec(kAccount, QStringLiteral("ENT887460931205B"),
                                                       QStringLiteral("明湖示例有限公司"),
                                                       QDate::currentDate().addYears(2)));
        QList<zkw::card::CardProvider> second = providers;
        second[8].tokenLabel = QStringLiteral("UNIT2");
        SetCardProviders(second);
    }

    int reads = 0;
};

TEST_F(SignInForm, ThePinIsAskedOnceForACardAndAgainForAnother)
{
    TfLoginFirst f;
    open(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("版本号：1.0.0.0001"));
    EXPECT_EQ(f.lb_unit_name->text(), QStringLiteral("欢迎使用本系统"));
    EXPECT_EQ(f.lb_unit_code->text(), kAccount);
    EXPECT_EQ(f.lb_card_id->text(), kCardId);
    EXPECT_TRUE(f.BtnOK1->isEnabled());
    {
        zkwtest::ScriptedUi ui;
        // A scripted reply answers one request. This login is refused, and so is the next one,
        // scripted again below; the third press has no script and gets the centre's normal reply.
        centre->script(root(QStringLiteral("/LoginJsonServlet")), wlcs("8"));
        ui.expectInput(kPin, QStringLiteral("请输入PIN码"));
        ui.expectMessage(QStringLiteral("非法卡。"), IDOK);
        press(f);
    }
    EXPECT_NE(f.result(), QDialog::Accepted);
    {
        // The same card: the PIN given is kept; another card read after a failed try asks again.
        zkwtest::ScriptedUi ui;
        centre->script(root(QStringLiteral("/LoginJsonServlet")), wlcs("8"));
        ui.expectMessage(QStringLiteral("非法卡。"), IDOK);
        // The cards are swapped before the click, yet this try still runs on the card read last,
        // so no PIN input is scripted. The reads go 1 at opening, 2 after the first press, 3 after
        // this one; the third is the first to find the new card.
        insertSecondUnitCard();
        press(f);
    }
    EXPECT_EQ(f.lb_card_id->text(), QStringLiteral("ENT887460931205B"));
    {
        zkwtest::ScriptedUi ui;
        ui.expectInput(kPin, QStringLiteral("请输入PIN码"));
        press(f);
    }
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(SysInfo.WatchCardId, QStringLiteral("ENT887460931205B"));
    EXPECT_EQ(signIns(), 1);
    // A refused try stops at the login and costs two requests, a pass makes seven: 2 + 2 + 7 = 11
    // paths in this order. A query sent ahead of the login would break the list.
    const QStringList tries{QStringLiteral("/UpdateVersionServlet"), QStringLiteral("/LoginJsonServlet")};
    const QStringList pass{
        QStringLiteral("/UpdateVersionServlet"),    QStringLiteral("/LoginJsonServlet"),
        QStringLiteral("/QueryYWWDServlet"),        QStringLiteral("/QueryQingsuanServlet"),
        QStringLiteral("/QueryQolmFormMsgServlet"), QStringLiteral("/UnitDepositInfo"),
        QStringLiteral("/static/zkwxc/zkwxc.html")};
    EXPECT_EQ(paths(), tries + tries + pass);
    for (const zkw::fake::RecordedRequest& r : centre->requests())
        EXPECT_TRUE(r.method == QLatin1String("GET") || r.login.ok()) << r.path.toStdString();
}

TEST_F(SignInForm, FailuresKeepTheFormAndItsErrorLine)
{
    removeCards();
    TfLoginFirst f;
    open(f);
    EXPECT_TRUE(f.BtnOK1->isEnabled()); // the database opened all the same
    press(f);
    EXPECT_EQ(f.lb_errormsg->text(), QStringLiteral("没有插入卡!请先插入卡后再启动本系统!"));

    // The card inserted and the database another unit's: the try goes on what the form read, the read
    // after it finds both.
    SetCardProviders(providers);
    setUnitRow(QStringLiteral("100200300205"), QStringLiteral("别的单位"));
    press(f);
    EXPECT_EQ(f.lb_errormsg->text(), QStringLiteral("没有插入卡!请先插入卡后再启动本系统!"));
    EXPECT_EQ(f.lb_card_id->text(), kCardId);
    press(f);
    EXPECT_EQ(f.lb_errormsg->text(),
              QStringLiteral("请确认当前使用的单位系统客户端与插入的单位证书卡是否对应。"));
    EXPECT_EQ(f.lb_unit_name->text(), QStringLiteral("别的单位"));

    // A failure that writes no error line leaves the last one.
    setUnitRow(kAccount, QStringLiteral("明湖示例有限公司"));
    // UnitDepositInfo is asked after the login, so this try fails late. Nothing of it may remain:
    // no sign-in is counted below and SysInfo.Account is still empty.
    centre->script(root(QStringLiteral("/UnitDepositInfo")),
                   QByteArray(R"({"result":"2","result_msg":"","result_date":""})"));
    {
        zkwtest::ScriptedUi ui;
        ui.expectInput(kPin);
        ui.expectMessage(QStringLiteral("缴存基础数据查询失败。"), IDOK);
        press(f);
    }
    EXPECT_EQ(f.lb_errormsg->text(),
              QStringLiteral("请确认当前使用的单位系统客户端与插入的单位证书卡是否对应。"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.BtnOK1->isEnabled());
    EXPECT_EQ(signIns(), 0);
    EXPECT_TRUE(SysInfo.Account.isEmpty());

    // No input is scripted: the card is the same, so the PIN given in the failed try still serves.
    // The failing reply was used up by that try.
    press(f);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(SysInfo.CompanyName, QStringLiteral("明湖示例有限公司"));
    EXPECT_EQ(signIns(), 1);
}

TEST_F(SignInForm, ACardWithoutAFundAccountShowsItsTipAndSendsNothing)
{
    // A city-CA card whose certificate carries no fund account.
    hsm.addToken(QStringLiteral("NOACC"), kPin);
    hsm.addCertificate(QStringLiteral("NOACC"), kPin,
                       zkwtest::safeEngineCardSpec(QString(), QStringLiteral("ENT000000000000"),
                                                   QStringLiteral("某公司"),
                                                   QDate::currentDate().addYears(1)));
    QList<zkw::card::CardProvider> noAccount = providers;
    noAccount[8].tokenLabel = QStringLiteral("NOACC");
    SetCardProviders(noAccount);
    TfLoginFirst f;
    open(f);
    EXPECT_EQ(f.lb_card_id->text(), QStringLiteral("ENT000000000000"));
    EXPECT_TRUE(f.lb_unit_code->text().isEmpty());
    zkwtest::ScriptedUi ui;
    // No PIN input is scripted and the request list stays empty, so the missing account has to be
    // found before the PIN is asked and before the version query is sent.
    ui.expectModal([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("fMsgNoKey"));
        return 0;
    });
    press(f);
    EXPECT_TRUE(f.lb_errormsg->text().isEmpty());
    EXPECT_TRUE(centre->requests().isEmpty());
}

TEST_F(SignInForm, AnOldCardTakesTheBrowserAndNoChildFormReadsTheCard)
{
    insertOldCard();
    canned(root(QStringLiteral("/ClickOldCardFrameServlet")), "0;");
    TfLoginFirst f;
    open(f);
    // An old card forces the browser transport: the choice is hidden and sConnType becomes 0. The
    // file keeps wllj at 1, as checked below, so forcing it does not overwrite the saved choice.
    EXPECT_TRUE(f.CheckBox1->isHidden());
    EXPECT_EQ(WebConnInfo.sConnType, QStringLiteral("0"));
    zkwtest::ScriptedUi ui;
    ui.expectModal([this](QDialog* d) {
        auto* notice = qobject_cast<TpopScreenForm*>(d);
        EXPECT_NE(notice, nullptr);
        // Every card taken out while the notice is open: only a read would notice.
        removeCards();
        notice->CheckBox1->setChecked(true);
        notice->Button1Click();
        return int(notice->result());
    });
    press(f);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(SysInfo.WatchCardId, kOldCardId);
    EXPECT_EQ(ReadServerIniValue(QStringLiteral("wllj")), QStringLiteral("1"));
    for (const zkw::fake::RecordedRequest& r : centre->requests())
        EXPECT_EQ(r.method, QStringLiteral("GET")) << r.path.toStdString();
    EXPECT_TRUE(ui.inputs().isEmpty()); // the browser transport signs nothing
}

TEST_F(SignInForm, TheTransportBoxWritesTheSwitchAndTheAssistantLinkOpens)
{
    TfLoginFirst f;
    open(f);
    ASSERT_FALSE(f.CheckBox1->isHidden());
    EXPECT_TRUE(f.CheckBox1->isChecked());
    f.CheckBox1->click();
    EXPECT_EQ(WebConnInfo.sConnType, QStringLiteral("0"));
    EXPECT_EQ(ReadServerIniValue(QStringLiteral("wllj")), QStringLiteral("0"));
    f.CheckBox1->click();
    EXPECT_EQ(ReadServerIniValue(QStringLiteral("wllj")), QStringLiteral("1"));

    zkwtest::ScriptedUi ui;
    ui.expectOpenUrl();
    // The link's own target is only #, so the address opened has to come from the form's code.
    emit f.Label3->linkActivated(QStringLiteral("#"));
    ASSERT_EQ(ui.openedUrls().size(), 1);
    EXPECT_EQ(ui.openedUrls()[0].toString(),
              QStringLiteral("https://www.example.cn/html/dwhyn/bbgxjazsy/xtxz/78193.html"));
}

TEST_F(SignInForm, AProviderFileGivingAnIndexTheWrongKindIsRefused)
{
    QFile ini(dir.file(QStringLiteral("CardProviders.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The section gives index 2 a kind that this index may not have. The built-in list then takes
    // over, and there index 2 is CryptoApi.
    ini.write("[Provider2]\nKind=SafeEngine\n");
    ini.close();
    // The provider list is kept once it is read. Forgetting it makes the next use load the file
    // just written, in place of the list the fixture set.
    ForgetCardProviders();
    zkwtest::ScriptedUi ui;
    ui.expectMessage(
        QStringLiteral("读卡设置文件“%1”有误：Provider2 的 Kind 不能是 SafeEngine，已改用内置的读卡设置。")
            .arg(dir.file(QStringLiteral("CardProviders.ini"))),
        IDOK);
    TfLoginFirst f;
    open(f);
    EXPECT_TRUE(f.lb_card_id->text().isEmpty()); // the built-in list holds no installed provider here
    EXPECT_EQ(CardProviders()[2].kind, zkw::card::CardKind::CryptoApi);
}

TEST_F(SignInForm, ADatabaseThatCannotBeUpgradedKeepsOKDisabled)
{
    // A database of another program: it opens, the upgrade cannot run on it.
    {
        // The inner scope ends this connection before the form opens the same file.
        zkw::db::Connection other;
        other.open(dir.file(QStringLiteral("other.mdb")));
        other.exec(QStringLiteral("create table tb06_unit_basic (x)"));
    }
    SysInfo.Mdb = QStringLiteral("other.mdb");
    zkwtest::ScriptedUi ui;
    ui.expectMessage({}, IDOK); // the failed step
    ui.expectMessage(QStringLiteral("单位切换失败！"), IDOK);
    TfLoginFirst f;
    open(f);
    EXPECT_FALSE(f.BtnOK1->isEnabled());
    // The card was read, since open() waited for it, but the label still shows the waiting text:
    // without a usable database the result is not put on the form.
    EXPECT_EQ(f.lb_card_id->text(), QStringLiteral("正在读取卡信息..."));
}

TEST_F(SignInForm, ADifferentVersionShowsTheUpdateAndEndsTheProgram)
{
    centre->script(root(QStringLiteral("/UpdateVersionServlet")),
                   envelope(R"({"setup_url":"","ser_version":"1.0.2.0001","memos":"新功能"})"));
    TfLoginFirst f;
    open(f);
    zkwtest::ScriptedUi ui;
    ui.expectInput(kPin);
    ui.expectModal([](QDialog* d) {
        auto* update = qobject_cast<TfUpdate*>(d);
        EXPECT_NE(update, nullptr);
        update->Button1->click(); // 退出
        return 0;
    });
    // press() does not fit here: it wants a pass or one more read, and this click ends as Rejected
    // with reads still at 1.
    f.BtnOK1->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(reads, 1); // the program is ending: no further read
    EXPECT_EQ(paths(), QStringList{QStringLiteral("/UpdateVersionServlet")});
    EXPECT_TRUE(KeyInfo.PinWord.isEmpty());
}

// The main window after sign-in.
class AfterSignIn : public SignInForm {
protected:
    void SetUp() override
    {
        SignInForm::SetUp();
        main = std::make_unique<TfMain>();
        fWeb2->client().setOptions(options); // trusting the stand-in centre
    }
    void TearDown() override
    {
        // The reverse of SetUp: the window goes first, while what it was built on still stands,
        // and the base class goes last.
        main.reset();
        DM = nullptr;
        SignInForm::TearDown();
    }
    std::unique_ptr<TfMain> main;
};

TEST_F(AfterSignIn, BothPromptsByTheirFlags)
{
    int changes = 0;
    UnitBasicInfoChangeHandler() = [&](TfMain& m) {
        EXPECT_EQ(&m, main.get());
        ++changes;
    };
    {
        zkwtest::ScriptedUi ui; // no flag: nothing shown
        AfterSignInPrompts(*main);
    }
    SysInfo.isNeedUpdateUnitInfo = true;
    SysInfo.newUnitInfo = QStringLiteral("请核实联系人");
    SysInfo.isNeedUpdateUnitFifteen = true;
    SysInfo.fifthUnitInfo = QStringLiteral("有2名职工证件为15位");
    SysInfo.AppName = QStringLiteral("雇主缴存助手终端");
    zkwtest::ScriptedUi ui;
    // Both rounds expect both dialogs, so showing them does not clear the flags. Button1 in the
    // first round calls the change handler and Button2 in the second does not, which leaves
    // changes at 1.
    for (const bool change : {true, false}) {
        ui.expectModal([change](QDialog* d) {
            auto* tips = qobject_cast<TunitInfoNeedChangeTipsForm*>(d);
            EXPECT_NE(tips, nullptr);
            (change ? tips->Button1 : tips->Button2)->click();
            return int(tips->result());
        });
        ui.expectModal([](QDialog* d) {
            auto* tip = qobject_cast<TfMsgFifteenIdCardTips*>(d);
            EXPECT_NE(tip, nullptr);
            EXPECT_EQ(tip->windowTitle(), QStringLiteral("雇主缴存助手终端"));
            EXPECT_EQ(tip->Label1->text(), QStringLiteral("        有2名职工证件为15位"));
            EXPECT_TRUE(tip->Label2->text().contains(QStringLiteral("个人住房公积金账户信息修改业务指南")));
            EXPECT_EQ(tip->url,
                      QStringLiteral("https://www.example.cn/html/newxxgk/ywzn/jc/zhsl/209024.html"));
            return 0;
        });
        AfterSignInPrompts(*main);
    }
    EXPECT_EQ(changes, 1);
    // The 15-digit tip needs its text.
    SysInfo.isNeedUpdateUnitInfo = false;
    SysInfo.fifthUnitInfo.clear();
    AfterSignInPrompts(*main);
}

TEST_F(AfterSignIn, TheNoticePageLoadsNothingElseAndOpensLinksThroughTheSeam)
{
    const QString page = pages + QStringLiteral("/html/qolmgg/12335.html");
    canned(QStringLiteral("/html/qolmgg/12335.html"),
           QStringLiteral(
               "<html><body><p>通知公告</p><img src=\"%1/pic.png\"><img src=\"file:///etc/hostname\">"
               "<script>document.write('x')</script><a href=\"/html/qolmgg/1.html\">更多</a></body></html>")
               .arg(pages)
               .toUtf8());
    InstallSignInSteps();
    MainSteps().navigateNotice(*main, page);
    EXPECT_TRUE(main->WebBrowser1->toPlainText().contains(QStringLiteral("通知公告")));
    EXPECT_EQ(paths(), QStringList{QStringLiteral("/html/qolmgg/12335.html")});
    zkwtest::ScriptedUi ui;
    ui.expectOpenUrl();
    // The link in the page is relative and is resolved against the page's own address, so the
    // opened one starts with pages. The file: link after it is dropped and the count stays at 1.
    emit main->WebBrowser1->anchorClicked(QUrl(QStringLiteral("/html/qolmgg/1.html")));
    ASSERT_EQ(ui.openedUrls().size(), 1);
    EXPECT_EQ(ui.openedUrls()[0].toString(), pages + QStringLiteral("/html/qolmgg/1.html"));
    emit main->WebBrowser1->anchorClicked(QUrl(QStringLiteral("file:///etc/hostname")));
    EXPECT_EQ(ui.openedUrls().size(), 1);

    // Refused, or not https: the browser stays empty.
    centre->script(QStringLiteral("/html/qolmgg/12335.html"),
                   zkw::fake::CannedReply("no", "text/plain", 403));
    MainSteps().navigateNotice(*main, page);
    EXPECT_TRUE(main->WebBrowser1->toPlainText().isEmpty());
    MainSteps().navigateNotice(*main,
                               QString(page).replace(QStringLiteral("https:"), QStringLiteral("http:")));
    EXPECT_TRUE(main->WebBrowser1->toPlainText().isEmpty());
    // The first load and the refused one make two requests. The http: address adds none, so it is
    // turned away before anything is sent.
    EXPECT_EQ(centre->requests().size(), 2);
}

// The demo: the stand-in centre on the demo's replies, a card like the demo's, settings as the demo
// command writes them; the sign-in form driven to the main window, then the operator changed twice.
TEST_F(SignInForm, TheDemoSignsInToTheMainWindow)
{
    ASSERT_TRUE(centre->loadCanned(qEnvironmentVariable("ZKW_SOURCE_DIR") +
                                   QStringLiteral("/fakecentre/demo/replies.json")));
    const QString business = QString::number(centre->port(zkw::fake::Host::Business));
    // The ports come from the running centre, so the settings are written with them here.
    // ReadServerIni() must follow, and both must come before the window is built, or it would
    // start on the fixture's values.
    writeSettings(("IP=localhost\nIP1=localhost\nPort=" +
                   QString::number(centre->port(zkw::fake::Host::Data)) + "\nPort1=" + business +
                   "\nCAFile=" + pki.caFile + "\nZXIP=127.0.0.X\nwllj=1\nPublicityPage=" + pages +
                   "/static/zkwxc/zkwxc.html\nAffiche=" + pages + "/html/qolmgg/12335.html\n")
                      .toUtf8());
    ReadServerIni();
    InstallSignInSteps();
    TfMain main;
    // Scripts one whole sign-in. The handler has to show the form itself, waits until OK is
    // enabled and clicks. The PIN is asked during that click, inside the handler, so its
    // expectation stands after the modal's.
    const auto signInForm = [](zkwtest::ScriptedUi& ui) {
        ui.expectModal([](QDialog* d) {
            auto* f = qobject_cast<TfLoginFirst*>(d);
            EXPECT_NE(f, nullptr);
            f->show();
            EXPECT_TRUE(QTest::qWaitFor([f] { return f->BtnOK1->isEnabled(); }, 10000));
            f->BtnOK1->click();
            return f->result();
        });
        ui.expectInput(kPin);
    };
    {
        zkwtest::ScriptedUi ui;
        signInForm(ui);
        main.startSignIn();
        // startSignIn() only starts a timer, so everything from the form to the notice happens
        // during this wait. The notice is loaded last; once it has text, the earlier steps are
        // done.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return main.isVisible() && !main.WebBrowser1->toPlainText().isEmpty(); }, 20000));
    }
    EXPECT_TRUE(main.WebBrowser1->toPlainText().contains(QStringLiteral("通知公告")));
    EXPECT_EQ(main.StatusPanels[1]->text(), QStringLiteral("单位账号：") + kAccount);
    EXPECT_EQ(main.StatusPanels[2]->text(), QStringLiteral("卡号：") + kCardId);
    EXPECT_EQ(SysInfo.DataTime, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_TRUE(SysInfo.isLJ && SysInfo.isConn);
    EXPECT_FALSE(SysInfo.isNeedUpdateUnitInfo || SysInfo.isNeedUpdateUnitFifteen);
    EXPECT_EQ(ADVTInfoList.size(), 2);
    EXPECT_EQ(ADVTInfoList[0].msg.left(4), QStringLiteral("单位网上"));
    EXPECT_EQ(JCJSRows.size(), 2);
    EXPECT_EQ(JSTZNoticeList.size(), 1);
    EXPECT_EQ(dm->conn().scalar(QStringLiteral("select count(*) from Dic_JCWD")).toInt(), 3);
    EXPECT_EQ(signIns(), 1);

    // The PIN is scripted in each round: a change of operator drops the kept one although the card
    // is the same.
    for (int i = 0; i < 2; ++i) {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("确定更换操作员?"), IDOK);
        signInForm(ui);
        main.ChangeOpExecute();
    }
    EXPECT_EQ(signIns(), 3);
    // Three sign-ins have run, yet the sizes are those of one, because each run replaces the
    // content. Appending would leave 6 entries in ADVTInfoList instead of 2.
    EXPECT_EQ(ADVTInfoList.size(), 2);
    EXPECT_EQ(JSTZNoticeList.size(), 1);
    EXPECT_EQ(JCJSRows.size(), 2);
    EXPECT_EQ(dm->conn().scalar(QStringLiteral("select count(*) from Dic_QingSuan")).toInt(), 3);
}

} // namespace
