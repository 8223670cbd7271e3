// The notice and prompt forms, the update form and the download status form, driven as a user would.

#include "BusinessRecords.h"
#include "Ed25519Publisher.h"
#include "OnlineFixture.h"
#include "SqlHelpers.h"
#include "NoticeForms.h"
#include "TFYHYD.h"
#include "TemplateDb.h"
#include "TfMsgFifteenIdCardTips.h"
#include "TfMsgNoKey.h"
#include "TfNotice.h"
#include "TfPLDR_notice.h"
#include "TfShuJuXiaZai.h"
#include "TfUpdate.h"
#include "TpopScreenForm.h"
#include "TunitInfoNeedChangeTipsForm.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

// The forms on a fresh database of a program folder, and the stand-in centre.
class Forms : public OnlineTest {
protected:
    // The base fixture runs first because the program folder comes from it. The global settings
    // are filled in before the data module is built on that folder. AppPath carries its trailing
    // slash, as the tests that build their own folder also give it.
    void SetUp() override
    {
        OnlineTest::SetUp();
        SysInfo.AppPath = dir.path() + u'/';
        SysInfo.WebAddress = QStringLiteral("https://www.example.cn");
        WebConnInfo.sConnType = QStringLiteral("0");
        dm = std::make_unique<TemplateDataModule>(dir.path());
    }
    // The reverse of SetUp: the data module goes before the base fixture tears down the folder it
    // was opened on.
    void TearDown() override
    {
        dm.reset();
        OnlineTest::TearDown();
    }
    // Asks for the presence of the parameter through the out flag and drops the value, so a row
    // holding an empty string still counts as present.
    bool hasParam(const QString& id)
    {
        bool found = false;
        SysParamValue(id, &found);
        return found;
    }
    std::unique_ptr<TemplateDataModule> dm;
};

// Runs without the database fixture: a program folder with one picture is enough. Notice 5 takes
// its title and its picture, image/khcom.jpg, from the number, which therefore has to be set
// before the form is shown.
TEST(NoticeForm, ContinueOnlyWhileTheTermsAreAccepted)
{
    zkwtest::TempDir dir;
    SysInfo.AppPath = dir.path() + u'/';
    QDir(dir.path()).mkpath(QStringLiteral("image"));
    // Much taller than the form's scroll box, so the scroll bar gets a range. With a short picture
    // the maximum would be 0 and the wheel checks below would have nothing to move.
    QImage terms(700, 1600, QImage::Format_RGB32);
    terms.fill(Qt::white);
    ASSERT_TRUE(terms.save(dir.file(QStringLiteral("image/khcom.jpg")), "JPG"));
    TfNotice f;
    f.NoticeID = 5;
    f.show();
    // Lets the event loop deliver the show and layout events; the scroll range read further down
    // depends on them.
    QTest::qWait(20);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("账户设立"));
    EXPECT_FALSE(f.Image1->pixmap().isNull());
    EXPECT_FALSE(f.Button1->isEnabled());
    f.CheckBox1->click();
    EXPECT_TRUE(f.Button1->isEnabled());
    f.CheckBox1->click();
    EXPECT_FALSE(f.Button1->isEnabled());

    // The wheel anywhere moves the terms one line.
    QScrollBar* bar = f.ScrollBox1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // A delta of -120 is one notch towards the user. Qt by itself would scroll several lines for
    // it, so the expected value of exactly one singleStep shows that the form handles the wheel
    // itself. The same event then goes to the form, outside the scroll area, and must bring the
    // bar to two steps.
    QWheelEvent down(QPointF(5, 5), f.mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.ScrollBox1->viewport(), &down);
    EXPECT_EQ(bar->value(), bar->singleStep());
    QApplication::sendEvent(&f, &down);
    EXPECT_EQ(bar->value(), 2 * bar->singleStep());

    // A number with no notice behind it must clear the title and picture left by notice 5.
    // LoadNotice is called directly because the form is already on screen.
    f.NoticeID = 20;
    f.LoadNotice();
    EXPECT_TRUE(f.windowTitle().isEmpty());
    EXPECT_TRUE(f.Image1->pixmap().isNull());
}

// The three scripted answers are used up in order, one by each call below: accept, decline, close.
// Each handler returns the dialog's own result, so it is the form's buttons that decide the answer
// and not the script.
TEST(NoticeForm, ShowBusinessNoticeIsTrueOnlyWhenAccepted)
{
    zkwtest::ScriptedUi ui;
    ui.expectModal([](QDialog* d) {
          auto* f = static_cast<TfNotice*>(d);
          EXPECT_EQ(f->NoticeID, 12);
          f->CheckBox1->click();
          f->Button1->click();
          return d->result();
      })
        .expectModal([](QDialog* d) {
            static_cast<TfNotice*>(d)->Button2->click();
            // Button2 has already set the result here. The third handler presses nothing, and an
            // untouched QDialog has the result Rejected, which is what the close box gives.
            return d->result();
        })
        .expectModal([](QDialog* d) { return d->result(); }); // closed with the window's close box
    EXPECT_TRUE(ShowBusinessNotice(12));
    EXPECT_FALSE(ShowBusinessNotice(12));
    EXPECT_FALSE(ShowBusinessNotice(12));
}

// The timer slot is called by hand instead of waiting for real seconds. No event loop runs between
// the calls, so the real timer cannot slip in an extra tick and upset the count.
TEST_F(Forms, OldCardNoticeCountsDownBeforeItCanBeConfirmed)
{
    TpopScreenForm f;
    f.show();
    EXPECT_EQ(f.leftSecondLabel->text(), QStringLiteral("剩余10秒"));
    EXPECT_TRUE(f.lastSecondCounter->isActive());
    // Ticking the box early is remembered but does not enable the button while seconds remain.
    f.CheckBox1->click();
    EXPECT_FALSE(f.Button1->isEnabled());
    // Ten ticks take the label from 10 to 0 and the button is still locked. It is the eleventh
    // tick that empties the label, stops the timer and, as the box is already ticked, enables the
    // button.
    for (int i = 0; i < 10; ++i)
        f.lastSecondCounterTimer();
    EXPECT_EQ(f.leftSecondLabel->text(), QStringLiteral("剩余0秒"));
    EXPECT_FALSE(f.Button1->isEnabled());
    f.lastSecondCounterTimer();
    EXPECT_TRUE(f.leftSecondLabel->text().isEmpty());
    EXPECT_FALSE(f.lastSecondCounter->isActive());
    EXPECT_TRUE(f.Button1->isEnabled());
    f.CheckBox1->click();
    EXPECT_FALSE(f.Button1->isEnabled());
    f.CheckBox1->click();
    EXPECT_TRUE(f.Button1->isEnabled());

    // Not checked at the end: the button waits for the box.
    TpopScreenForm g;
    g.show();
    for (int i = 0; i < 11; ++i)
        g.lastSecondCounterTimer();
    EXPECT_FALSE(g.Button1->isEnabled());
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("请先阅读并理解！"), IDOK, MsgIcon::Error);
    // The handler is called directly because clicking a disabled button does nothing. This proves
    // that the handler checks the box itself, shows the error and leaves the form open.
    g.Button1Click();
    EXPECT_TRUE(g.isVisible());
    g.close(); // the window's close box
    EXPECT_FALSE(g.closePopScreenFlag);
    EXPECT_EQ(g.result(), QDialog::Rejected);
}

TEST_F(Forms, OldCardNoticeIsMarkedReadUnlessTheCentreRefuses)
{
    const QString marker = QStringLiteral("1到5代卡的用户登录弹屏");
    // The part before the semicolon decides: 0 marks the notice read and 1 shows the centre's text
    // and leaves it unmarked. A reply that is not in this form is reported as a network failure,
    // yet the notice is still marked, so a bad connection does not bring it back.
    const struct {
        const char* label;
        QByteArray reply;
        bool marked;
        QString message;
    } cases[] = {
        {"read", "0;ok", true, {}},
        {"refused", "1;记录失败", false, QStringLiteral("记录失败")},
        {"network failure", "<html>error</html>", true, QStringLiteral("网络连接失败！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts without the marker. Otherwise the row written by the first case would
        // still be there in the refused case and hide whether that case wrote one.
        dm->conn().exec(QStringLiteral("delete from SysParam where ParamID = ?"), {marker});
        centre->script(root(QStringLiteral("/ClickOldCardFrameServlet")), zkw::fake::CannedReply(c.reply));
        TpopScreenForm f;
        f.show();
        for (int i = 0; i < 11; ++i)
            f.lastSecondCounterTimer();
        f.CheckBox1->click();
        zkwtest::ScriptedUi ui;
        if (!c.message.isEmpty())
            ui.expectMessage(c.message, IDOK, MsgIcon::Error);
        f.Button1->click();
        // The form closes in all three cases; what differs is the message and the marker.
        EXPECT_TRUE(f.closePopScreenFlag);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(hasParam(marker), c.marked);
    }
    // Reads the row left by the last case, the network failure: the stored value is a fixed text,
    // not the current date.
    EXPECT_EQ(SysParamValue(marker), QStringLiteral("2024.02.01"));
}

TEST(ImportNotice, ThreeAnswers)
{
    // Button1 runs the clearing callback and goes on, Button2 goes on without clearing, and
    // Button3 abandons the import. A null name means that no button is pressed, and closing the
    // window must act like Button2.
    const struct {
        const char* button;
        bool cleared;
        bool abandoned;
    } cases[] = {{"Button1", true, false}, {"Button2", false, false}, {"Button3", false, true}, {nullptr, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "close box");
        zkwtest::ScriptedUi ui; // no message on any path
        ui.expectModal([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("导入提示"));
            if (c.button)
                d->findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
            return d->result();
        });
        bool cleared = false;
        bool finished = false;
        // Abandoning leaves ShowImportNotice by unwinding, so the statement after it is skipped
        // and guarded returns false. Both flags are checked to tell this from a normal return.
        const bool ok = zkw::ui::guarded([&] {
            ShowImportNotice([&] { cleared = true; });
            finished = true;
        });
        EXPECT_EQ(cleared, c.cleared);
        EXPECT_EQ(ok, !c.abandoned);
        EXPECT_EQ(finished, !c.abandoned);
    }
}

TEST(UnitInfoPrompt, AnswersOneOrZero)
{
    // Set before the form is created; the form shows it behind an indent of six spaces.
    SysInfo.newUnitInfo = QStringLiteral("请核实联系人");
    for (const bool change : {true, false}) {
        TunitInfoNeedChangeTipsForm f;
        f.show();
        EXPECT_EQ(f.tipContent->text(), QStringLiteral("      请核实联系人"));
        (change ? f.Button1 : f.Button2)->click();
        EXPECT_EQ(f.doInfoUpdate, change ? 1 : 0);
        EXPECT_FALSE(f.isVisible());
    }
    // Closing the window without an answer counts as no change, the same 0 that Button2 gives.
    TunitInfoNeedChangeTipsForm closed;
    closed.show();
    closed.close();
    EXPECT_EQ(closed.doInfoUpdate, 0);
}

TEST(StatusForm, TimeLabels)
{
    // The dates are yyyymmdd texts. An empty time gives the caller's "not downloaded" text, a time
    // before the work date is marked expired, and the same day is shown plain. A time after the
    // work date, or a missing work date, gives an empty label: 20240320 against 20240315 shows
    // nothing.
    const struct {
        const char* time;
        const char* workDate;
        const char* text;
    } cases[] = {
        {"", "20240315", "还未下载"},
        {"20240306", "20240315", "2024年03月06日 （已过期）"},
        {"20240315", "20240315", "2024年03月15日"},
        {"20240320", "20240315", ""},
        {"20240306", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfShuJuXiaZai::TimeText(QString::fromLatin1(c.time), QString::fromLatin1(c.workDate),
                                          QStringLiteral("还未下载")),
                  QString::fromUtf8(c.text))
            << c.time;
}

TEST(StatusForm, PanelsAndTheDirectConnectSwitch)
{
    for (const bool rights : {true, false}) {
        SCOPED_TRACE(rights);
        // Clears what the previous pass left. The download times not set below stay empty, which
        // is why labels 6 to 8 report that nothing has been downloaded.
        ResetGlobalRecords();
        // Set to true so that the check after construction can show that merely creating the form
        // turns direct connection off.
        SysInfo.isConn = true;
        SysInfo.DataTime = QStringLiteral("20240315");
        SysInfo.DWXXTime = QStringLiteral("20240306");
        for (bool* f : {&SysInfo.isKHZL, &SysInfo.isZRZL, &SysInfo.isZCZL, &SysInfo.isDZCTJZL, &SysInfo.isDXHTJZL,
                        &SysInfo.isQFZL})
            *f = rights;
        TfShuJuXiaZai f; // sealing (isFCZL) is not looked at
        EXPECT_FALSE(SysInfo.isConn);
        EXPECT_EQ(f.Label0->text(), QStringLiteral("上次联机获得的信息更新时间为：2024年03月15日"));
        EXPECT_FALSE(f.Label0->isHidden());
        EXPECT_EQ(f.Label5->text(), QStringLiteral("2024年03月06日 （已过期）"));
        EXPECT_EQ(f.Label6->text(), QStringLiteral("单位账户明细信息还未下载！"));
        EXPECT_EQ(f.Label7->text(), QStringLiteral("职工账户信息还未下载！"));
        EXPECT_EQ(f.Label8->text(), QStringLiteral("职工账户明细信息还未下载！"));
        // With the rights present Shape5 is the visible panel, without them Shape6. The checks use
        // isHidden because the form itself is not shown, and isVisible would then be false for
        // both panels.
        QFrame* shown = rights ? f.Shape5 : f.Shape6;
        EXPECT_FALSE(shown->isHidden());
        EXPECT_TRUE((rights ? f.Shape6 : f.Shape5)->isHidden());
        EXPECT_EQ(f.OKbtn->isEnabled(), rights);
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the edge
        // before the gap of 10. A panel at y 100 with height 50 has bottom() 149 and puts the
        // buttons at y 160. The form's height below follows the same rule from the button.
        EXPECT_EQ(f.OKbtn->y(), shown->geometry().bottom() + 1 + 10);
        EXPECT_EQ(f.BitBtn1->y(), f.OKbtn->y());
        EXPECT_EQ(f.height(), f.OKbtn->geometry().bottom() + 1 + 10);
    }
    ResetGlobalRecords();
    TfShuJuXiaZai empty;
    EXPECT_TRUE(empty.Label0->isHidden());
}

TEST(StatusForm, SwitchNeedsTheBaseAdjustment)
{
    for (const bool six : {true, false}) {
        ResetGlobalRecords();
        SysInfo.isSix = six;
        TfShuJuXiaZai f;
        zkwtest::ScriptedUi ui;
        ui.expectMessage(six ? QStringLiteral("直联模式切换成功！") : QStringLiteral("请先操作公积金基数调整，再办理人员变更业务。"),
                         IDOK, MsgIcon::Information);
        // Called directly because the test grants no rights, and without them the button is
        // disabled. The dialog is accepted whether or not the switch succeeds, so a caller has to
        // look at isConn and not at the result.
        f.OKbtnClick();
        EXPECT_EQ(SysInfo.isConn, six);
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    SysInfo.isConn = true;
    TfShuJuXiaZai f;
    // Set again after construction, since the constructor has just cleared it. Without this line
    // the check after the click would pass even if BitBtn1 did nothing.
    SysInfo.isConn = true;
    f.BitBtn1->click();
    EXPECT_FALSE(SysInfo.isConn);
}

TEST_F(Forms, StatusFormLinkOpensTheUnitKeyPage)
{
    // The host of the link comes from the settings; the query is built from the global records
    // below. The space and the ampersand in the values are deliberate: they must arrive as + and
    // %26, or the card id would be cut at the & and start a new query field.
    writeSettings("PersonServiceHost=grfw.example.cn\n");
    SysInfo.Account = QStringLiteral("887460931205");
    SysInfo.sCertType = QStringLiteral("A B");
    KeyInfo.CardSn = QStringLiteral("8");
    SysInfo.WatchCardId = QStringLiteral("ENT&1");
    TfShuJuXiaZai f;
    zkwtest::ScriptedUi ui;
    ui.expectOpenUrl();
    f.Label14Click();
    ASSERT_EQ(ui.openedUrls().size(), 1);
    EXPECT_EQ(ui.openedUrls()[0].toString(QUrl::FullyEncoded),
              QStringLiteral("https://grfw.example.cn/unit/UnitKeyInfo?unit_code=887460931205&sn_type=A+B&card_type=8"
                             "&card_id=ENT%261"));
}

// Image4 shows a message and Image1 opens a page under the web address; neither may write the
// flag. Image5 alone closes the guide and stores it.
TEST_F(Forms, NewUserGuideIsRemembered)
{
    TFYHYD f;
    f.show();
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("客服咨询"), IDOK, MsgIcon::Information).expectOpenUrl();
    QTest::mouseClick(f.Image4, Qt::LeftButton);
    QTest::mouseClick(f.Image1, Qt::LeftButton);
    EXPECT_EQ(ui.openedUrls().value(0).toString(), QStringLiteral("https://www.example.cn/zl-czzy.html"));
    EXPECT_EQ(f.Image4->pos(), QPoint(19, 21));
    // Image5 mirrors Image4: 19 pixels from the right edge where Image4 is 19 from the left. The 1
    // makes up for right() being the last column inside the rectangle.
    EXPECT_EQ(f.Image5->geometry().right() + 1, f.width() - 19);
    EXPECT_NE(SysParamValue(QStringLiteral("YHYD_FLAG")), QStringLiteral("clicked"));
    QTest::mouseClick(f.Image5, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(SysParamValue(QStringLiteral("YHYD_FLAG")), QStringLiteral("clicked"));
    EXPECT_EQ(dm->conn().scalar(QStringLiteral("select ParamName from SysParam where ParamID = 'YHYD_FLAG'")).toString(),
              QStringLiteral("新用户引导"));
}

TEST_F(Forms, LinkMessagesOpenTheirAddresses)
{
    // Connects ShowMsgUrl to the form that the script below expects. SetMsgUrlForm with an empty
    // value at the end removes it again, so that later tests in the same process do not inherit
    // it.
    InstallNoticeForms(nullptr);
    zkwtest::ScriptedUi ui;
    ui.expectModal([](QDialog* d) {
          auto* f = qobject_cast<TfMsgUrl*>(d);
          EXPECT_NE(f, nullptr);
          EXPECT_EQ(f->windowTitle(), QStringLiteral("标题"));
          EXPECT_EQ(f->Label1->text(), QStringLiteral("第一行"));
          EXPECT_TRUE(f->Label2->text().contains(QStringLiteral("常见问答")));
          // Following the link does not close the message; Button1 does that afterwards.
          f->Label2Click();
          f->Button1->click();
          return d->result();
      })
        .expectOpenUrl();
    ShowMsgUrl(QStringLiteral("标题"), QStringLiteral("第一行"), QStringLiteral("常见问答"), QStringLiteral("https://help.example/q"));
    EXPECT_EQ(ui.openedUrls().value(0), QUrl(QStringLiteral("https://help.example/q")));

    writeSettings("UnitAccountOpenPage=https://wsyw.example.cn/qolm_bs/unitAccountKH/doInit\n");
    TfMsgNoKey noKey;
    ui.expectOpenUrl();
    noKey.Label3Click();
    // The same scripted UI is still in use and keeps its list, so this second address is at index
    // 1.
    EXPECT_EQ(ui.openedUrls().value(1), QUrl(QStringLiteral("https://wsyw.example.cn/qolm_bs/unitAccountKH/doInit")));
    SetMsgUrlForm({});
}

TEST_F(Forms, FifteenDigitListIsSavedWhereTheUserChose)
{
    SysInfo.Account = QStringLiteral("887460931205");
    const QString target = dir.file(QStringLiteral("职工信息表.xlsx"));
    // The transfer goes to the download folder first, under a name prefixed with the unit's
    // account, and reaches the chosen place only after it succeeds.
    const QString download = dir.file(QStringLiteral("download/887460931205_职工信息表.xlsx"));
    QStringList calls;
    // Stands in for the transfer: it records its arguments, writes the local file and reports
    // through the global FtpParams, where the form looks for the outcome. An error text is set
    // even on success, so the form must go by isSuccess and not by whether the text is empty.
    ConnectionHooks().ftpDownloadFile = [&](const QString& servlet, const QString& params, const QString& local) {
        calls << servlet + u' ' + params + u' ' + local;
        QFile f(local);
        FtpParams.isSuccess = f.open(QIODevice::WriteOnly) && f.write("PK new list") > 0 ? 1 : 0;
        FtpParams.ErrorMsg = QStringLiteral("下载失败原因");
    };
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    TfMsgFifteenIdCardTips f;
    zkwtest::ScriptedUi ui;
    // An existing file and Cancel: nothing is downloaded.
    ui.expectFileDialog({target}, zkw::ui::FileDialogKind::Save).expectMessage(QStringLiteral("是否覆盖该文件？"), zkw::ui::IDCANCEL);
    f.Button2->click();
    EXPECT_TRUE(calls.isEmpty());
    // The dialog cancelled: nothing either.
    ui.expectFileDialog({});
    f.Button2->click();
    EXPECT_TRUE(calls.isEmpty());

    ui.expectFileDialog({target}).expectMessage(QStringLiteral("是否覆盖该文件？"), IDOK).expectMessage(QStringLiteral("下载成功！"), IDOK, MsgIcon::Information);
    f.Button2->click();
    // One call in total, so the two cancelled attempts before it started no transfer. The recorded
    // text is servlet, parameters and local path joined by spaces; the parameters here are just a
    // question mark.
    EXPECT_EQ(calls, QStringList{QStringLiteral("/DownloadUnitFifteenServler ? ") + download});
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "PK new list");
    // The copy in the download folder must be gone once the chosen file holds the new list.
    EXPECT_FALSE(QFile::exists(download));

    // A failed download keeps the chosen file as it was.
    ConnectionHooks().ftpDownloadFile = [](const QString&, const QString&, const QString&) {
        FtpParams.isSuccess = 0;
        FtpParams.ErrorMsg = QStringLiteral("下载失败原因");
    };
    // A name that does not exist yet, so no overwrite question is scripted. After the failure no
    // file may have been created under it.
    const QString fresh = dir.file(QStringLiteral("新的.xlsx"));
    ui.expectFileDialog({fresh}).expectMessage(QStringLiteral("下载失败原因"), IDOK, MsgIcon::Error);
    f.Button2->click();
    EXPECT_FALSE(QFile::exists(fresh));
}

class UpdateForm : public Forms {
protected:
    // The public key is written into the program folder before a form is used. It has to belong to
    // the same publisher object that signs the installers below, or even the good one would be
    // rejected.
    void SetUp() override
    {
        Forms::SetUp();
        QFile pem(dir.file(QStringLiteral("update-publisher.pem")));
        ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
        pem.write(publisher.publicPem());
    }
    void version(const QString& serVersion, const QString& setup = QStringLiteral("/setup/zkw.exe"))
    {
        centre->script(root(QStringLiteral("/UpdateVersionServlet")),
                       zkw::fake::CannedReply(QStringLiteral(R"({"result":"0","result_msg":"","result_date":)"
                                                             R"({"setup_url":"%1","ser_version":"%2","memos":"a;b;c"}})")
                                                  .arg(centre->baseUrl(zkw::fake::Host::Data) + setup, serVersion)
                                                  .toUtf8()));
    }
    zkwtest::Publisher publisher;
};

TEST_F(UpdateForm, ThreeReleaseNotesMakeTheFormFortyPixelsTaller)
{
    TfUpdate one;
    one.Info_UpdateVersion.memos = QStringLiteral("only one");
    one.show();
    QTest::qWait(20);
    TfUpdate three;
    // The notes are split at the semicolons and trimmed, so " b " becomes "b". Each note after the
    // first takes 20 pixels: three notes move the third label, the buttons and the form's height
    // by 2 x 20 = 40.
    three.Info_UpdateVersion = {QString(), QStringLiteral("1.0.1.0002"), QStringLiteral(" a ; b ;c ")};
    three.show();
    QTest::qWait(20);
    EXPECT_EQ(three.height() - one.height(), 40);
    ASSERT_EQ(three.lbMemos.size(), 3);
    EXPECT_EQ(three.lbMemos[1]->text(), QStringLiteral("b"));
    EXPECT_EQ(three.lbMemos[2]->y(), three.lbMemo0->y() + 40);
    EXPECT_EQ(three.Button2->y(), one.Button2->y() + 40);
    EXPECT_EQ(three.Label2->text(), QStringLiteral("发现最新版本：1.0.1.0002"));
    EXPECT_EQ(three.Label4->text(), QStringLiteral("当前版本：1.0.0.0001"));
}

// The versions are compared for difference, not for order: 0.9.0.0001 is older than the running
// 1.0.0.0001 and still brings up the form. The answer "VIP" lets the program go on, like an equal
// version.
TEST_F(UpdateForm, ADifferentVersionShowsTheFormAndEndsTheProgram)
{
    int ended = 0;
    const auto check = [&](const QString& serVersion, bool result, bool shown) {
        SCOPED_TRACE(serVersion.toStdString());
        version(serVersion);
        TfUpdate f;
        // Replaces the real exit with a counter, so the test process survives. The count must stay
        // 0 while the program may continue and reach 2 after the two differing versions.
        f.endApplication = [&] { ++ended; };
        zkwtest::ScriptedUi ui;
        if (shown)
            ui.expectModal([](QDialog* d) {
                static_cast<TfUpdate*>(d)->Button1->click(); // 退出
                return d->result();
            });
        EXPECT_EQ(f.DoUpdateVersion(), result);
    };
    check(QStringLiteral("1.0.0.0001"), true, false);
    check(QStringLiteral("VIP"), true, false);
    EXPECT_EQ(ended, 0);
    check(QStringLiteral("0.9.0.0001"), false, true);
    check(QStringLiteral("1.0.1.0001"), false, true);
    EXPECT_EQ(ended, 2);
}

TEST_F(UpdateForm, UpgradeOpensOnlyAVerifiedInstaller)
{
    const QByteArray installer(4096, 'Z');
    for (const bool good : {true, false}) {
        SCOPED_TRACE(good);
        centre->script(QStringLiteral("/setup/zkw.exe"), zkw::fake::CannedReply(installer, "application/octet-stream"));
        // In the second pass the signature is genuine but made over other bytes, so the download
        // itself works and only the verification can fail.
        centre->script(QStringLiteral("/setup/zkw.exe.sig"),
                       zkw::fake::CannedReply(publisher.sign(good ? installer : QByteArray("other")), "application/octet-stream"));
        TfUpdate f;
        f.Info_UpdateVersion.setupUrl = centre->baseUrl(zkw::fake::Host::Data) + QStringLiteral("/setup/zkw.exe");
        // Replaces the random progress step with the largest one possible, which makes the run
        // repeatable and lets 21 ticks fill the bar to 1000.
        f.randomStep = [](int bound) { return bound - 1; };
        f.show();
        zkwtest::ScriptedUi ui;
        if (good)
            ui.expectOpenUrl();
        f.Button2->click();
        // The outcome is known as soon as the click returns, before the progress bar has run. A
        // wrong signature is reported with the same text as an empty download.
        EXPECT_EQ(FtpParams.isSuccess, good ? 1 : 0);
        EXPECT_EQ(FtpParams.ErrorMsg, good ? QString() : QStringLiteral("没有数据！"));
        for (int i = 0; i < 21; ++i)
            f.Timer1Timer();
        EXPECT_EQ(f.ProgressBar1->value(), 1000);
        EXPECT_FALSE(f.Timer1->isActive());
        if (good) {
            ASSERT_EQ(ui.openedUrls().size(), 1);
            EXPECT_EQ(ui.openedUrls()[0], QUrl::fromLocalFile(dir.file(QStringLiteral("download/zkw.exe"))));
            EXPECT_EQ(f.result(), QDialog::Accepted);
        } else {
            // After a failed verification nothing is opened, the form says that the upgrade
            // failed, and the rejected installer does not stay in the download folder.
            EXPECT_TRUE(ui.openedUrls().isEmpty());
            EXPECT_EQ(f.Label5->text(), QStringLiteral("升级失败，请稍后再试，或下载安装包。"));
            EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("download/zkw.exe"))));
        }
        // The outcome is global, so it is cleared to keep the first pass from being mistaken for
        // the result of the second.
        FtpParams = {};
    }
}

// The package page is the fixed path under the web address set by the fixture. Opening it needs no
// version reply; Button1 then leaves the form as rejected.
TEST_F(UpdateForm, PackagePageAndExit)
{
    TfUpdate f;
    zkwtest::ScriptedUi ui;
    ui.expectOpenUrl();
    f.Button3->click();
    EXPECT_EQ(ui.openedUrls().value(0).toString(),
              QStringLiteral("https://www.example.cn/html/dwhyn/bbgxjazsy/xtxz/78193.html"));
    f.show();
    f.Button1->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

} // namespace
