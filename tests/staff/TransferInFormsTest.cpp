// The transfer-in windows driven through their controls, with the stand-in centre of the rules tests.

#include "Edits.h"
#include "FormRegistry.h"
#include "TfZR.h"
#include "TfZRGL.h"
#include "TransferInFixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zkwtest;
using zkw::ui::MsgIcon;

namespace {

const char* const kUnsealQuestion = "是否为该新转入员工进行启封业务？\r如暂不操作，可在成功下载数据后进入“启封”业务操作。";

// The unsealing window hands over by class name; until it lands a stand-in records what it was given.
QStringList g_unsealings;
// A namespace-scope constant, so the registration runs during static initialisation, before the
// first test can ask for the class by name.
[[maybe_unused]] const bool kStandIn = [] {
    zkw::ui::FormEntry e{QStringLiteral("TfModifyYJCE"), 1000, {}};
    e.make = [](QWidget* owner) -> std::unique_ptr<QWidget> {
        auto d = std::make_unique<QDialog>(owner);
        // recordUnsealing tells the window by this object name.
        d->setObjectName(QStringLiteral("TfModifyYJCE"));
        return d;
    };
    return zkw::ui::registerForm(e);
}();

// Copies QF_INFO at the moment the window opens, which proves that it was filled before the
// hand-over and not after. One string is added per opening, so the list's size counts the
// openings.
std::function<int(QDialog*)> recordUnsealing()
{
    return [](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TfModifyYJCE");
        g_unsealings << QStringList({QF_INFO.Account, QF_INFO.ZHLX, QF_INFO.Name, QF_INFO.id, QF_INFO.salary,
                                     QF_INFO.isPLQF ? "批量" : "单个"})
                            .join(u' ');
        return int(QDialog::Accepted);
    };
}

// Drives the real form controls while the inherited hooks stand in for the centre.
class TransferInForms : public TransferInFixture {
protected:
    void SetUp() override
    {
        TransferInFixture::SetUp();
        // The list is a global and would otherwise carry openings over from the test before.
        g_unsealings.clear();
        SysInfo.isConn = SysInfo.isZRZL = SysInfo.isPLZL = true;
        // Also global: the edit test leaves IsEdit set and Data pointing at its own dataset, which
        // would turn the next form into an edit.
        DBFormInfo = {};
        DBFormInfo.FormCaption = QStringLiteral("转入");
        DBFormInfo.isZL = true;
    }
    // Chooses the account type and runs its click handler before the other fields are filled. A
    // failed ASSERT in here ends this helper, not the calling test.
    static void type(TfZR& f, const char* zhlx, const char* name, const char* id, const char* account, const char* cardType = "01A")
    {
        ASSERT_TRUE(f.ComboBox1->setCode(QString::fromLatin1(zhlx)));
        f.ComboBox1Click();
        ASSERT_TRUE(f.ComboBox4->setCode(QString::fromLatin1(cardType)));
        f.Edit3->setText(QString::fromUtf8(name));
        f.Edit4->setText(QString::fromLatin1(id));
        f.Edit5_12->setText(QString::fromLatin1(account));
    }
};

} // namespace

TEST_F(TransferInForms, ChooserFollowsTheBatchPermissionAndOpensTheSingleForm)
{
    for (bool plzl : {true, false}) {
        // The flag is set before the chooser is built and shown, and both the label and the batch
        // button must follow it.
        SysInfo.isPLZL = plzl;
        TfZRGL chooser;
        chooser.FormShow();
        EXPECT_EQ(chooser.lbl1->text(), plzl ? "直联批量转入业务已开通" : "直联批量转入业务未开通");
        EXPECT_EQ(chooser.btn3->isEnabled(), plzl);
    }
    TfZRGL chooser;
    // Starts from false, so that the direct-business title below proves that the chooser sets the
    // flag itself.
    DBFormInfo.isZL = false;
    ScriptedUi ui;
    ui.expectModal([](QDialog* d) {
        auto* f = qobject_cast<TfZR*>(d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return 0;
        f->FormActivate();
        EXPECT_EQ(f->windowTitle(), "转入（直联业务）");
        EXPECT_TRUE(DBFormInfo.Multi);
        EXPECT_FALSE(DBFormInfo.IsEdit);
        EXPECT_EQ(f->ComboBox1->code(), "10");
        EXPECT_EQ(f->ComboBox4->code(), "01A");
        EXPECT_TRUE(f->Edit5_12->isEnabled());
        // A direct transfer is dated today and its date is locked.
        EXPECT_FALSE(f->DateTimePicker1->isEnabled());
        EXPECT_EQ(f->DateTimePicker1->date(), QDate::currentDate());
        return 0;
    });
    chooser.btn1->click();
}

TEST_F(TransferInForms, AccountTakesDigitsOnly)
{
    TfZR f;
    f.FormActivate();
    // Sends real key events, since setText would bypass an input validator. The letter, the hyphen
    // and the blank are dropped and the six digits stay.
    QTest::keyClicks(f.Edit5_12, "12a3-4 56");
    EXPECT_EQ(f.Edit5_12->text(), "123456");
}

// A success with an account offers the unsealing; Yes hands QF_INFO to the unsealing window, then the form resets.
TEST_F(TransferInForms, SuccessOffersUnsealing)
{
    // The same person's basic account, with a salary of 6000. The transfer below is for the
    // supplementary account, and the 6000 in QF_INFO can come from this row alone.
    addStaff(dm->Conn, "123456789205", "张三", kId1, "6000", "010");
    TfZR f;
    f.FormActivate();
    ScriptedUi ui;
    type(f, "20", "张三", "110101199003070011", "209123456780");
    // The order in which the dialogs appear: confirm, then the offer, then the unsealing window.
    // They are scripted up front because the click runs through the lot before it returns.
    ui.expectMessage(kConfirm, IDYES);
    ui.expectMessage(kUnsealQuestion, IDYES, MsgIcon::Information);
    ui.expectModal(recordUnsealing());
    f.btnSave->click();
    EXPECT_EQ(results, QStringList{"1/F55"});
    EXPECT_EQ(g_unsealings, QStringList{"209123456780 20 张三 110101199003070011 6000 单个"});
    EXPECT_TRUE(f.Edit3->text().isEmpty());
    // The type typed was 20, so 10 shows a real reset and not merely an untouched box.
    EXPECT_EQ(f.ComboBox1->code(), "10");

    // No: nothing opened, the form resets all the same.
    type(f, "10", "张三", "110101199003070011", "123456789012");
    ui.expectMessage(kConfirm, IDYES);
    ui.expectMessage(kUnsealQuestion, IDNO, MsgIcon::Information);
    f.btnSave->click();
    // Still the one opening from the first round.
    EXPECT_EQ(g_unsealings.size(), 1);
    EXPECT_TRUE(f.Edit4->text().isEmpty());
}

// A supplementary person without a normal basic twin: the transfer is logged, the unsealing stops, the input stays.
TEST_F(TransferInForms, UnsealingOfferWithoutBasicTwinKeepsInput)
{
    TfZR f;
    f.FormActivate();
    ScriptedUi ui;
    // No staff row has been added, so the search for the basic account finds nothing.
    type(f, "20", "张三", "110101199003070011", "209123456780");
    ui.expectMessage(kConfirm, IDYES);
    ui.expectMessage(kUnsealQuestion, IDYES, MsgIcon::Information);
    ui.expectMessage("未查询到该公积金账户信息，请重新下载职工账户信息后，确认该职工基本公积金账户已在单位内且状态正常！", IDOK,
                     MsgIcon::Error);
    f.btnSave->click();
    EXPECT_TRUE(g_unsealings.isEmpty());
    // The missing basic account stops the unsealing, not the transfer: the centre has accepted it,
    // and its row keeps result 1.
    EXPECT_EQ(rows("select result from ZLOperSerial"), QStringList{"1"});
    EXPECT_EQ(f.Edit5_12->text(), "209123456780");
    EXPECT_EQ(f.Edit3->text(), "张三");
}

// Unsealing needs an account number. With none typed, the form skips the question, points to the
// data download instead and still resets.
TEST_F(TransferInForms, WithoutAccountOnlyTheDownloadHint)
{
    TfZR f;
    f.FormActivate();
    ScriptedUi ui;
    type(f, "10", "张三", "110101199003070011", "");
    ui.expectMessage(kConfirm, IDYES);
    ui.expectMessage("该职工个人账户转入成功，请在“数据下载及查询”中，点击“统一数据下载”更新数据后，再通过单位业务的“启封”功能，办理启封业务。",
                     IDOK, MsgIcon::Information);
    f.btnSave->click();
    // The empty part after the last bar is the account: the centre is asked about the person
    // without one.
    EXPECT_EQ(confirms, QStringList{"张三|110101199003070011|01A|1|"});
    EXPECT_TRUE(f.Edit3->text().isEmpty());
}

// A refused check or a failed submission keeps the input; "<>" never reaches the centre.
TEST_F(TransferInForms, RefusalsKeepTheInput)
{
    TfZR f;
    f.FormActivate();
    ScriptedUi ui;
    // With card type 01A this number would be refused for its length. Under 03I it gets as far as
    // the character check, which shows one message for "<" and one for ">".
    type(f, "10", "张三", "AB<>12", "", "03I");
    ui.expectMessage("内容中有非法字符<,需改为圆括号(");
    ui.expectMessage("内容中有非法字符>,需改为圆括号)");
    f.btnSave->click();
    EXPECT_TRUE(confirms.isEmpty());
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_EQ(f.Edit4->text(), "AB<>12");

    // The centre now refuses with a trace number and a record text, and both must reach the
    // failure row.
    reply = {0, QStringLiteral("T9"), QStringLiteral("该职工不在集中封存专户")};
    type(f, "10", "张三", "110101199003070011", "123456789012");
    ui.expectMessage(kConfirm, IDYES);
    f.btnSave->click();
    EXPECT_EQ(results, QStringList{"0/F55"});
    EXPECT_EQ(f.Edit5_12->text(), "123456789012");
    EXPECT_EQ(rows("select operid || ' ' || result || ' ' || remark from ZLOperSerial"),
              QStringList{"T9 0 该职工不在集中封存专户"});
}

// The edit of a prepared transfer on the business management's query: the row's values, the monthly rule
// when the account changes (the row itself counts), and the form closes whatever the outcome.
TEST_F(TransferInForms, EditOfPreparedRow)
{
    // The row is dated the 3rd of the current month, so that it falls under the monthly rule
    // whenever the test runs.
    const QString month = QDate::currentDate().toString("yyyyMM");
    exec("insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, ywlx, isZL) "
         "values ('P1', ?, '10', '123456789012', '张三', ?, '2', '0')",
         {month + "03", kId1});
    exec("insert into RPT_ZY (operid, workdate, zhlx, pri_account, zylx) values ('P1', ?, '10', '123456789012', '02')",
         {month + "03"});
    // The form takes its values from the current record of this dataset through DBFormInfo.Data,
    // so the dataset has to be open before FormActivate.
    dm->aqBG.open(QStringLiteral("select a.operid, a.pri_account, id_card_num, name, zhlx, workdate from RPT_BG a"));
    DBFormInfo.Data = &dm->aqBG;
    DBFormInfo.IsEdit = true;
    DBFormInfo.isZL = false;
    // The refused change comes first. It leaves the row as it was, so the second round starts from
    // the same data with the account unchanged.
    for (const char* account : {"123456789099", "123456789012"}) {
        SCOPED_TRACE(account);
        TfZR f;
        f.FormActivate();
        EXPECT_EQ(f.windowTitle(), "转入（预处理业务）");
        EXPECT_FALSE(f.ComboBox1->isEnabled());
        EXPECT_EQ(f.DateTimePicker1->date(), QDate::fromString(month + "03", "yyyyMMdd"));
        EXPECT_EQ(f.Edit3->text(), "张三");
        EXPECT_TRUE(f.Edit5_12->isEnabled());
        // The name changes in both rounds, which makes it visible in RPT_BG whether the edit was
        // stored: 张三 after the refusal, 张三丰 after the success.
        f.Edit3->setText("张三丰");
        f.Edit5_12->setText(QString::fromLatin1(account));
        ScriptedUi ui;
        const bool changed = QString::fromLatin1(account) != "123456789012";
        if (changed)
            ui.expectMessage("操作失败!在本月已存在变更记录，请先在预处理业务管理中做处理！", IDOK, MsgIcon::Error);
        else
            ui.expectMessage("修改成功！");
        f.btnSave->click();
        // Accepted even after the refusal: the result tells that the form closed, not that it
        // saved.
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
        EXPECT_EQ(rows("select name from RPT_BG"), QStringList{changed ? "张三" : "张三丰"});
    }
    // A prepared transfer is edited locally, without asking the centre about the person.
    EXPECT_TRUE(confirms.isEmpty());
}

// The hidden "转移通知单" prints one notice of the person typed, moved in from the centre's sealing account,
// dated as the form is.
TEST_F(TransferInForms, HiddenNoticeButtonPrintsOneNoticeFromTheSealingAccount)
{
    SysInfo.CompanyName = QStringLiteral("岷安市测试有限公司");
    const QString notice = QStringLiteral("岷安市公积金转移通知书.xml");
    // The directory has to exist first, because QFile::copy does not create one.
    ASSERT_TRUE(QDir().mkpath(SysInfo.RptPath));
    ASSERT_TRUE(QFile::copy(sourceDir() + "/resources/Reports/" + notice, SysInfo.RptPath + notice));
    QImage cut(40, 4, QImage::Format_RGB32);
    cut.fill(Qt::black);
    ASSERT_TRUE(cut.save(SysInfo.RptPath + "cut.bmp", "BMP"));

    TfZR f;
    f.FormActivate();
    EXPECT_FALSE(f.btnPrint->isVisible());
    EXPECT_EQ(f.btnPrint->text(), "转移通知单");
    // The expected fields are name, account, paying unit and its account, receiving unit and its
    // account, title and count. For type 20 both units appear under numbers that start with 209
    // and the title changes, while the report file stays the same.
    struct Case {
        const char* zhlx;
        const char* account;
        QString fields;
    } cases[] = {
        {"10", "123456789205",
         "张三|123456789205|岷安市公积金管理中心住房公积金集中封存专户|604172953205|岷安市测试有限公司|887460931205|"
         "岷安市公积金转移通知书|1"},
        {"20", "209123456780",
         "张三|209123456780|岷安市公积金管理中心住房公积金集中封存专户|209604172954|岷安市测试有限公司|209887460932|"
         "岷安市补充住房公积金转移通知书|1"},
    };
    for (const Case& c : cases) {
        // The name is typed with blanks round it, and the notice must show it without them.
        type(f, c.zhlx, " 张三 ", "110101199003070011", c.account);
        ScriptedUi ui;
        ui.expectMessage("打印完毕后请沿剪裁线剪裁。").expectReport(notice);
        f.btnPrint->click();
        // An ASSERT, as the report is read by index below. The ScriptedUi is new in each round, so
        // one report is expected both times.
        ASSERT_EQ(ui.reports().size(), 1) << c.zhlx;
        EXPECT_EQ(ui.reports()[0].variables.value("sDate").toDate(), f.DateTimePicker1->date());
        const auto rows = ui.reports()[0].dataSources.value("RMDBDataSet_ZYTZ");
        ASSERT_EQ(rows.size(), 1) << c.zhlx;
        QStringList fields;
        // The fields are joined in this fixed order, so that a single comparison covers the whole
        // row.
        for (const char* name : {"fEmpName", "fEmpAcco", "fOutCmpName", "fOutCmpAcco", "fInCmpName", "fInCmpAcco",
                                 "fTitle", "fTotalCount"})
            fields << rows[0].value(QString::fromLatin1(name)).toString();
        EXPECT_EQ(fields.join(u'|'), c.fields) << c.zhlx;
    }
    EXPECT_TRUE(uploads.isEmpty());
}
