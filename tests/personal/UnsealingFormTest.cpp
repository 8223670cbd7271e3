// The unsealing window driven through its controls in its three modes, with a stand-in centre that keeps
// each uploaded file and answers as told.

#include "OpeningFixture.h"
#include "UnsealingStandIn.h"
#include "SingleUnsealing.h"
#include "TfModifyYJCE.h"

#include "DirectConnectLog.h"
#include "Edits.h"
#include "FormRegistry.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>

#include <stdexcept>

using namespace zkwtest;
using zkw::ui::MsgButtons;
using zkw::ui::MsgIcon;

namespace {

const char* const kConfirm = "直联业务，提交正式受理，您是否确认提交？";
const char* const kBasicMonths = "贵单位基本账户汇缴至2024年05月，该员工启封后将参与06月份汇缴，是否启封？";
const char* const kSuppMonths = "贵单位基本账户汇缴至2024年04月，该员工启封后将参与05月份汇缴，是否启封？";
const char* const kMismatch =
    "证件号码不匹配，是否仍要启封？\r\r若确认您当前输入的证件号码是正确的，请尽快为该职工办理身份信息修改业务。";
const char* const kFollowUp = "是否为该员工进行补充启封直联业务？";
const char* const kAgain = "启封业务已操作成功，请勿重复提交！";

// 赵六: a basic account and its supplementary twin, both sealed.
const QString kBasic = QStringLiteral("123456789205");
const QString kTwin = QStringLiteral("209123456780");

// The uploaded bytes are compared whole and are in GB18030, while the literals here are UTF-8, so
// an expected file has to be converted first.
QByteArray gb(const char* text) { return QStringEncoder("GB18030").encode(QString::fromUtf8(text)); }

// Kept at namespace scope so that the window callback in the last test can fill it without a
// capture. It outlives a single test, which is why SetUp empties it.
QStringList g_opened;

// Each test starts with direct unsealing switched on, one person with two linked sealed accounts,
// and four prepared records P1 to P4. A test typically alters the switches, the account state or
// the centre's answer, then calls open() and type(), scripts the messages in the order they must
// come, and clicks. prepared() and unsealRows() then tell the seeded records from those the form
// wrote.
class UnsealingForm : public OpeningFixture, protected UnsealingStandIn {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        SysInfo.Account = QStringLiteral("887460931205");
        // isQFZL works together with DBFormInfo.isZL below: with both off the form records the
        // unsealing for the counter and uploads nothing.
        SysInfo.isConn = SysInfo.isQFZL = true;
        DBFormInfo = {};
        DBFormInfo.FormCaption = QStringLiteral("启封");
        DBFormInfo.isZL = true;
        addStaff(dm->Conn, kBasic, "赵六", kId4, "6000", "9906");
        // pri_account1 of the supplementary account names the basic one, which links the two. Both
        // start in state 9906; the follow-up question is expected for 9906 and 990d but not for
        // 010.
        exec("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state) values ('20', ?, ?, '赵六', '9906')",
             {kTwin, kBasic});
        // Prepared unsealings of 赵六: before the unit's last basic payment (2024-06-10) and after it, one per fund.
        exec("insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, ywlx, isZL) values "
             "('P1', '20240601', '10', ?1, '赵六', ?3, '3', '0'), ('P2', '20240610', '10', ?1, '赵六', ?3, '3', null),"
             "('P3', '20240601', '20', ?2, '赵六', ?3, '3', '0'), ('P4', '20240612', '20', ?2, '赵六', ?3, '3', '')",
             {kBasic, kTwin, kId4});
        g_opened.clear();
    }
    // The form as its opener shows it.
    static std::unique_ptr<TfModifyYJCE> open(const QString& zhlx, const QString& account, const char* salary = "",
                                              bool batch = false)
    {
        // QF_INFO is shared by the opener and the form and carries values both ways, so it is
        // reset here; otherwise results of an earlier form would show up in the next one.
        QF_INFO = {};
        QF_INFO.Account = account;
        QF_INFO.Name = QStringLiteral("赵六");
        QF_INFO.id = kId4;
        QF_INFO.ZHLX = zhlx;
        QF_INFO.salary = QString::fromLatin1(salary);
        QF_INFO.isPLQF = batch;
        QF_INFO.isPLSubmit = true; // cleared when shown
        auto f = std::make_unique<TfModifyYJCE>();
        // The order matters: FormShow may close the form at once, as for a supplementary account
        // with salary 0, and a show() after it would bring the window back.
        f->show();
        f->FormShow();
        return f;
    }
    // Fills the fields without calling their exit handlers. The salary is in fen, so 600000 means
    // 6000.00, whereas open() takes it as text in yuan. A ratio that the list lacks gives index
    // -1, which leaves nothing selected.
    static void type(TfModifyYJCE& f, const QString& id, qint64 salaryFen, const char* ratio = "12")
    {
        f.Edit3->setText(id);
        f.CurrencyEdit1->setValue(salaryFen);
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QString::fromLatin1(ratio)));
    }
    // The seeded records are known by their operid starting with P; rowid gives them in the order
    // of insertion.
    QStringList prepared() { return column(dm->Conn, "select operid from RPT_BG where operid like 'P%' order by rowid"); }
    QStringList unsealRows()
    {
        // In SQLite a null operand makes the whole || result null, so a column the form left unset
        // spoils its line and fails the comparison. Records with a P operid are left out, as
        // prepared() covers them.
        QStringList out = column(dm->Conn, "select 'BG ' || workdate || ' ' || zhlx || ' ' || pri_account || ' ' || name || ' ' || "
                                           "id_card_num || ' ' || yjce || ' ' || ywlx || ' ' || salary || ' ' || proportion || "
                                           "' ' || flag || ' ' || isZL from RPT_BG where operid not like 'P%' order by rowid");
        // Log rows follow all the RPT_BG rows, whatever order they were written in. Only remark
        // may be null here; the brackets make an empty one visible.
        out << column(dm->Conn, "select 'ZL ' || operid || ' ' || zhlx || ' ' || ywlx || ' ' || pri_account || ' ' || "
                                "id_card_num || ' ' || salary || ' ' || proportion || ' ' || month_pay || ' ' || result || "
                                "' [' || ifnull(remark, '') || ']' from ZLOperSerial order by rowid");
        return out;
    }

};

} // namespace

// Each case is one combination of mode and fund. Direct mode offers a single ratio, 12 for the
// basic and 5 for the supplementary account, and locks the list; the prepared supplementary case
// offers 1 to 8. A salary of 0 closes the form only in the direct supplementary case, since the
// prepared one lets the user enter it.
TEST_F(UnsealingForm, ShowsThePersonByModeAndFundWithTheHiddenButtonsAway)
{
    const struct {
        const char* label;
        bool direct, batch;
        const char* zhlx;
        const char* salary;
        const char* title;
        const char* submitText;
        bool salaryEnabled;
        QStringList ratios;
        bool ratioEnabled, depositShown, open;
    } cases[] = {
        {"basic, direct", true, false, "10", "", "启封（直联业务）", "提交", true, {"请选择", "12"}, false, true, true},
        {"basic, batch", true, true, "10", "", "启封（直联业务）", "确定", true, {"请选择", "12"}, false, true, true},
        {"supplementary, direct", true, false, "20", "6000", "启封（直联业务）", "提交", false, {"请选择", "5"}, false, false, true},
        // Without the basic account's salary there is nothing to unseal.
        {"supplementary, direct, salary 0", true, false, "20", "0", "启封（直联业务）", "提交", false, {"请选择", "5"}, false, false,
         false},
        {"supplementary, prepared", false, false, "20", "0", "启封（预处理业务）", "提交", true,
         {"请选择", "1", "2", "3", "4", "5", "6", "7", "8"}, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SysInfo.isQFZL = DBFormInfo.isZL = c.direct;
        const QString account = QLatin1String(c.zhlx) == "10" ? kBasic : kTwin;
        auto f = open(QLatin1String(c.zhlx), account, c.salary, c.batch);
        EXPECT_EQ(f->isVisible(), c.open);
        EXPECT_EQ(f->windowTitle(), c.title);
        EXPECT_EQ(f->btnSubmit->text(), c.submitText);
        EXPECT_EQ(f->Edit1->text(), account);
        EXPECT_EQ(f->Edit2->text(), "赵六");
        EXPECT_TRUE(f->Edit3->text().isEmpty());
        // open() sets this to true beforehand, so false here proves that showing the form cleared
        // it.
        EXPECT_FALSE(QF_INFO.isPLSubmit);
        EXPECT_EQ(f->DateTimePicker1->date(), QDate::currentDate());
        EXPECT_FALSE(f->DateTimePicker1->isEnabled());
        EXPECT_EQ(f->CurrencyEdit1->isEnabled(), c.salaryEnabled);
        QStringList ratios;
        for (int i = 0; i < f->ComboBox1->count(); ++i)
            ratios << f->ComboBox1->itemText(i);
        EXPECT_EQ(ratios, c.ratios);
        EXPECT_EQ(f->ComboBox1->isEnabled(), c.ratioEnabled);
        // isVisibleTo asks whether the control would show if the form did. Plain isVisible is
        // false for every child of a closed form, so in the salary 0 case the checks for hidden
        // controls would pass without proving anything.
        EXPECT_EQ(f->CurrencyEdit2->isVisibleTo(f.get()), c.depositShown);
        EXPECT_EQ(f->lblDeposit->isVisibleTo(f.get()), c.depositShown);
        EXPECT_FALSE(f->btnGetSalary->isVisibleTo(f.get()));
        EXPECT_FALSE(f->btnModify->isVisibleTo(f.get()));
    }
}

// The deposit follows the salary and the ratio as the user leaves them.
TEST_F(UnsealingForm, DepositFollowsSalaryAndRatio)
{
    // With the switch off the supplementary list holds several ratios, among them the 3 chosen
    // below.
    SysInfo.isQFZL = false;
    auto f = open("20", kTwin);
    f->CurrencyEdit1->setValue(600000);
    // Setting a value from code does not leave the field, so the exit handler is called by hand.
    f->CurrencyEdit1Exit();
    EXPECT_EQ(f->CurrencyEdit2->value(), 0); // no ratio yet
    f->ComboBox1->setCurrentIndex(f->ComboBox1->findText("3"));
    f->ComboBox1Exit();
    EXPECT_EQ(f->CurrencyEdit2->value(), 36000); // 180 + 180
    f->CurrencyEdit1->setValue(500000);
    f->CurrencyEdit1Exit();
    // 3% of 5000 is 150, counted twice: 300 yuan, or 30000 fen.
    EXPECT_EQ(f->CurrencyEdit2->value(), 30000);
    // An empty salary counts as nothing and takes the deposit back to 0 although a ratio is still
    // chosen.
    f->CurrencyEdit1->clear();
    f->CurrencyEdit1Exit();
    EXPECT_EQ(f->CurrencyEdit2->value(), 0);
    // The salary is put back first, so that the 0 at the end can only come from the missing ratio.
    f->CurrencyEdit1->setValue(500000);
    f->CurrencyEdit1Exit();
    // Index 0 is the prompt "请选择", which is no ratio.
    f->ComboBox1->setCurrentIndex(0);
    f->ComboBox1Exit();
    EXPECT_EQ(f->CurrencyEdit2->value(), 0);
}

// Enter in the ID number and the salary moves on to the next field and submits nothing.
TEST_F(UnsealingForm, EnterMovesOnWithoutSubmitting)
{
    auto f = open("10", kBasic);
    ScriptedUi ui; // any message fails
    f->Edit3->setFocus();
    f->Edit3->setText(kId4);
    QTest::keyClick(f->Edit3, Qt::Key_Return);
    // The form's own focusWidget() is asked because it names the child that has the focus within
    // the window even when the window itself is not active.
    EXPECT_EQ(f->focusWidget(), f->CurrencyEdit1);
    QTest::keyClicks(f->CurrencyEdit1, "6000");
    QTest::keyClick(f->CurrencyEdit1, Qt::Key_Return);
    // The keys typed are yuan: 6000 at 12% is 720, twice 720 is 1440, or 144000 fen. No ratio was
    // picked in this test, so the form had preselected 12 for the basic account.
    EXPECT_EQ(f->CurrencyEdit2->value(), 144000);
    EXPECT_EQ(ui.messages().size(), 0u);
    EXPECT_TRUE(uploads.isEmpty());
}

// The refusals and questions of a submission, in their order; nothing is sent on any of them.
TEST_F(UnsealingForm, SubmitChecksInOrder)
{
    // An icon left as nullopt is not laid down by the case.
    struct Msg {
        const char* text;
        int answer;
        std::optional<MsgIcon> icon;
    };
    // The 15-digit form of 440305199202291231: without the century 19 after the sixth digit and
    // without the last digit. The two must count as the same person, whichever of them the record
    // holds.
    const QString id15 = QStringLiteral("440305920229123");
    const struct {
        const char* label;
        QString recordId, typed;
        qint64 salaryFen;
        const char* ratio;
        std::vector<Msg> messages;
        const char* focus;
    } cases[] = {
        {"no salary", kId4, kId4, 0, "12", {{"工资收入必须大于0!", IDOK, MsgIcon::Error}}, "CurrencyEdit1"},
        {"no ratio", kId4, kId4, 600000, "请选择", {{"请选择缴存比例！", IDOK, MsgIcon::Error}}, "ComboBox1"},
        {"illegal character", kId4, "4403<5", 600000, "12",
         {{"内容中有非法字符<,需改为圆括号(", IDOK, std::nullopt}}, "Edit3"},
        {"below the minimum salary", kId4, kId4, 258999, "12",
         {{"工资不得小于2590元，若职工实际收入确实低于下限，请至柜面办理。", IDOK, MsgIcon::Information}}, "CurrencyEdit1"},
        {"the minimum salary itself", kId4, kId4, 259000, "12", {{kBasicMonths, IDCANCEL, MsgIcon::Information}}, ""},
        {"15-digit form typed", kId4, id15, 600000, "12", {{kBasicMonths, IDCANCEL, MsgIcon::Information}}, ""},
        {"18-digit form typed of a 15-digit record", id15, kId4, 600000, "12", {{kBasicMonths, IDCANCEL, MsgIcon::Information}},
         ""},
        {"lower-case x", "11010119800101103X", " 11010119800101103x ", 600000, "12",
         {{kBasicMonths, IDCANCEL, MsgIcon::Information}}, ""},
        {"another number, No", kId4, kId3, 600000, "12", {{kMismatch, IDNO, MsgIcon::Warning}}, "Edit3"},
        {"another number, Yes", kId4, kId3, 600000, "12",
         {{kMismatch, IDYES, MsgIcon::Warning}, {kBasicMonths, IDCANCEL, MsgIcon::Information}}, ""},
        {"not confirmed", kId4, kId4, 600000, "12",
         {{kBasicMonths, IDOK, MsgIcon::Information}, {kConfirm, IDNO, MsgIcon::Information}}, ""},
    };
    // Cases that pass the checks are stopped by Cancel at the question about the months, or by No
    // at the confirmation, so that none gets as far as an upload. The salary limit is tried on
    // both sides: 2589.99 is refused, 2590.00 goes on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto f = open("10", kBasic);
        // Set after open(), which always puts kId4 there; the submission compares the typed number
        // with this one.
        QF_INFO.id = c.recordId;
        // The list is locked for a direct basic account, and a disabled control cannot take the
        // focus that the case without a ratio expects on it.
        f->ComboBox1->setEnabled(true);
        type(*f, c.typed, c.salaryFen, c.ratio);
        // The focus starts elsewhere, so finding it on the field at fault shows that the refusal
        // moved it.
        f->Edit1->setFocus();
        ScriptedUi ui;
        for (const Msg& m : c.messages)
            ui.expectMessage(QString::fromUtf8(m.text), m.answer, m.icon);
        f->btnSave->click();
        // An empty name means that the case says nothing about the focus.
        if (QLatin1String(c.focus) != "") {
            EXPECT_EQ(f->focusWidget() ? f->focusWidget()->objectName() : QString(), c.focus);
        }
        EXPECT_TRUE(uploads.isEmpty());
        EXPECT_TRUE(f->isVisible());
    }
    // Checked once for all cases together: none of them may have removed a prepared record or
    // written a row.
    EXPECT_EQ(prepared(), QStringList({"P1", "P2", "P3", "P4"}));
    EXPECT_TRUE(unsealRows().isEmpty());
}

// The basic account unsealed online: its file, the rows (prepared rows before the last basic payment stay),
// the result box; a second submit is refused until the sealed twin's follow-up is accepted, which keeps and
// locks the salary; the twin's unsealing then closes the form.
TEST_F(UnsealingForm, DirectBasicThenSupplementaryFollowUp)
{
    auto f = open("10", kBasic);
    // The blanks around the number must be gone in the file, in the rows and in the field shown
    // for the follow-up.
    type(*f, QStringLiteral(" 440305199202291231 "), 600000);
    ScriptedUi ui;
    ui.expectMessage(kBasicMonths, IDOK);
    ui.expectMessage(kConfirm, IDYES);
    ui.expectMessage(kFollowUp, IDYES);
    f->btnSubmit->click();
    // Stops the test here if nothing was sent, since the next line reads the first entry.
    ASSERT_EQ(sent.size(), 1);
    // The amounts follow from 6000 at 12%: 720 for each of the two shares and 1440 together.
    EXPECT_EQ(sent[0], gb("887460931205<>1<>1<>\r\n"
                          "1<>2<><>123456789205<><>12<>12<><><>1440<>01A<>440305199202291231<><><>720<>720<>6000<>6000<><><><><><>01<>\r\n"));
    EXPECT_EQ(uploads, QStringList{"启封 1 1"});
    EXPECT_EQ(boxes, QStringList{"1/A00"});
    // P2, dated on the day of the last basic payment, is removed although its isZL is null; P1 is
    // older and stays. P3 and P4 belong to the other fund and are not touched by this unsealing.
    EXPECT_EQ(prepared(), QStringList({"P1", "P3", "P4"}));
    EXPECT_EQ(QF_INFO.workdate, QDate::currentDate().toString("yyyyMMdd"));

    // Ready for the twin: the same person and salary, the supplementary ratio.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Edit1->text(), kTwin);
    EXPECT_EQ(f->Edit3->text(), "440305199202291231");
    EXPECT_EQ(f->CurrencyEdit1->value(), 600000);
    // The supplementary account is unsealed with the salary just sent for the basic one, so the
    // user may not change it in between.
    EXPECT_FALSE(f->CurrencyEdit1->isEnabled());
    EXPECT_EQ(f->ComboBox1->currentText(), "5");
    EXPECT_FALSE(f->CurrencyEdit2->isVisibleTo(f.get()));
    EXPECT_EQ(QF_INFO.ZHLX, "20");
    EXPECT_EQ(QF_INFO.Account, kTwin);

    // A second trace number lets the two log rows be told apart below.
    traceNo = QStringLiteral("T20240615010");
    ui.expectMessage(kSuppMonths, IDOK);
    ui.expectMessage(kConfirm, IDYES);
    f->btnSubmit->click();
    ASSERT_EQ(sent.size(), 2);
    // The same salary at 5% gives 300 for each share and 600 together.
    EXPECT_EQ(sent[1], gb("209887460932<>2<>1<>\r\n"
                          "1<>2<><>209123456780<><>5<>5<><><>600<>01A<>440305199202291231<><><>300<>300<>6000<>6000<><><><><><>01<>\r\n"));
    EXPECT_FALSE(f->isVisible());
    // Now P4 goes, its empty isZL counting like the null of P2, while the older P3 stays.
    EXPECT_EQ(prepared(), QStringList({"P1", "P3"}));
    // The rows carry 20240615 and not today's date, which QF_INFO.workdate holds. The last 1 of a
    // BG line marks it as direct; a prepared one ends in 0.
    EXPECT_EQ(unsealRows(),
              QStringList({"BG 20240615 10 123456789205 赵六 440305199202291231 1440 3 6000 12 1 1",
                           "BG 20240615 20 209123456780 赵六 440305199202291231 600 3 6000 5 1 1",
                           "ZL T20240615009 10 A00 123456789205 440305199202291231 6000 12 1440 1 []",
                           "ZL T20240615010 20 A00 209123456780 440305199202291231 6000 5 600 1 []"}));
}

TEST_F(UnsealingForm, SecondSubmitRefusedAndFollowUpDeclined)
{
    // No sealed twin: the form stays, a second submit only hears the refusal.
    exec("update tb02_private set hj_state = '010' where pri_account = ?", {kTwin});
    auto f = open("10", kBasic);
    type(*f, kId4, 600000);
    ScriptedUi ui;
    ui.expectMessage(kBasicMonths, IDOK);
    ui.expectMessage(kConfirm, IDYES);
    f->btnSubmit->click();
    EXPECT_TRUE(f->isVisible());
    ui.expectMessage(kAgain, IDOK, MsgIcon::Information);
    // The first submission went through btnSubmit and this one through btnSave: both buttons must
    // heed the same done mark.
    f->btnSave->click();
    EXPECT_EQ(uploads.size(), 1);

    // A sealed twin declined: the form closes. (A later staff download lets the account be unsealed again.)
    SysInfo.ZGXXTime = QStringLiteral("20240616");
    // 990d is another state that counts as sealed.
    exec("update tb02_private set hj_state = '990d' where pri_account = ?", {kTwin});
    f = open("10", kBasic);
    type(*f, kId4, 600000);
    ui.expectMessage(kBasicMonths, IDOK);
    ui.expectMessage(kConfirm, IDYES);
    ui.expectMessage(kFollowUp, IDNO);
    f->btnSubmit->click();
    EXPECT_FALSE(f->isVisible());
}

// An upload that breaks off with an error of the program (shown by the form's guard) leaves the buttons
// usable and the business not done.
TEST_F(UnsealingForm, ButtonsComeBackWhenTheUploadBreaksOff)
{
    // The hook throws in place of an answer, so the submission is left by an exception and
    // whatever it disabled must be restored on that path too.
    UnsealingCentreHooks().upload = [] { throw std::runtime_error("connection reset"); };
    auto f = open("10", kBasic);
    type(*f, kId4, 600000);
    ScriptedUi ui;
    ui.expectMessage(kBasicMonths, IDOK);
    ui.expectMessage(kConfirm, IDYES);
    ui.expectMessage("connection reset");
    f->btnSubmit->click();
    for (QPushButton* b : {f->btnSave, f->btnSubmit, f->btnExit, f->btnExit2})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    // If this were set, the next try would be turned away as a repeat although nothing had reached
    // the centre.
    EXPECT_FALSE(f->QFSubmitDone);
    EXPECT_TRUE(unsealRows().isEmpty());
}

// A refusal logs the centre's words and keeps the form open for another try; no answer logs nothing.
TEST_F(UnsealingForm, RefusedOrUnanswered)
{
    // A refusal is isSuccess 0 together with an error text; the same 0 with an empty text, further
    // down, plays a centre that gave no answer.
    isSuccess = 0;
    errorMsg = QStringLiteral("启封失败");
    recordInfo = QStringLiteral("|账户状态不符123456789205");
    auto f = open("10", kBasic);
    type(*f, kId4, 600000);
    ScriptedUi ui;
    ui.expectMessage(kBasicMonths, IDOK);
    ui.expectMessage(kConfirm, IDYES);
    f->btnSubmit->click();
    EXPECT_EQ(boxes, QStringList{"0/A00"});
    // The remark is the part of the record information after the bar. The log row joins the error
    // text and this remark with a semicolon.
    EXPECT_EQ(QF_INFO.remark, "账户状态不符123456789205");
    EXPECT_EQ(unsealRows(), QStringList{"ZL T20240615009 10 A00 123456789205 440305199202291231 6000 12 1440 0 "
                                        "[启封失败;账户状态不符123456789205]"});
    errorMsg.clear();
    ui.expectMessage(kBasicMonths, IDOK);
    ui.expectMessage(kConfirm, IDYES);
    f->btnSubmit->click(); // not refused as a repeat
    // The second upload did go out, but without an answer there is neither another result box nor
    // another log row.
    EXPECT_EQ(uploads.size(), 2);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(unsealRows().size(), 1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(prepared(), QStringList({"P1", "P2", "P3", "P4"}));
}

// The centre accepted, the local rows failed: nothing is left half written, the user hears the trace number.
TEST_F(UnsealingForm, LocalFailureAfterAcceptedAnswerNamesTheTraceNumber)
{
    // raise(abort) undoes only the failing statement, so changes to RPT_BG made in the same saving
    // vanish only if one transaction encloses them all.
    exec("create trigger fail_log before insert on ZLOperSerial begin select raise(abort, 'disk full'); end");
    auto f = open("10", kBasic);
    type(*f, kId4, 600000);
    ScriptedUi ui;
    ui.expectMessage(kBasicMonths, IDOK);
    ui.expectMessage(kConfirm, IDYES);
    // The empty text leaves the wording open; the part that matters, the trace number, is looked
    // for below.
    ui.expectMessage({}, IDOK, MsgIcon::Error);
    // The centre has accepted the basic account, so the follow-up is still offered in spite of the
    // local failure.
    ui.expectMessage(kFollowUp, IDNO);
    f->btnSubmit->click();
    // Months, confirmation, error, follow-up: the error is the third message, hence index 2.
    ASSERT_EQ(ui.messages().size(), 4);
    EXPECT_TRUE(ui.messages()[2].text.contains("T20240615009")) << ui.messages()[2].text.toStdString();
    EXPECT_TRUE(unsealRows().isEmpty());
    EXPECT_EQ(prepared(), QStringList({"P1", "P2", "P3", "P4"}));
    EXPECT_EQ(boxes, QStringList{"1/A00"});
}

// Batch mode only hands the values back: nothing sent, nothing written.
TEST_F(UnsealingForm, BatchModeReturnsTheValues)
{
    // Cancel comes first so that after the loop QF_INFO holds the values of the accepted round.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        auto f = open("10", kBasic, "", true);
        type(*f, QStringLiteral("440305920229123"), 612345);
        ScriptedUi ui;
        ui.expectMessage(kBasicMonths, answer);
        f->btnSubmit->click();
        // open() sets the flag and showing clears it, so true here comes from the OK alone.
        EXPECT_EQ(QF_INFO.isPLSubmit, answer == IDOK);
        EXPECT_EQ(f->isVisible(), answer != IDOK);
    }
    // The number goes back as typed, in its 15-digit form, and the salary as yuan. 12% of 6123.45
    // is 734.814; in whole yuan that is 735 a share and 1470 together.
    EXPECT_EQ(QStringList({QF_INFO.id, QF_INFO.salary, QF_INFO.proportion, QF_INFO.yjce, QF_INFO.workdate}),
              QStringList({"440305920229123", "6123.45", "12", "1470", QDate::currentDate().toString("yyyyMMdd")}));
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_TRUE(unsealRows().isEmpty());
    EXPECT_EQ(prepared(), QStringList({"P1", "P2", "P3", "P4"}));
}

// Without the permission the unsealing is prepared for the counter; a database error closes the form.
TEST_F(UnsealingForm, PreparedRecordAndItsFailure)
{
    SysInfo.isQFZL = DBFormInfo.isZL = false;
    auto f = open("20", kTwin, "0");
    type(*f, kId4, 600000, "3");
    ScriptedUi ui;
    ui.expectMessage(kSuppMonths, IDOK);
    ui.expectMessage("您确认提交吗？", IDOK, MsgIcon::Question);
    ui.expectMessage("提交成功！", IDOK, MsgIcon::Information);
    f->btnSubmit->click();
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    // 6000 at 3% is 180 a share, 360 together. No log row belongs to a prepared record, as nothing
    // was sent.
    EXPECT_EQ(unsealRows(), QStringList{"BG " + today + " 20 209123456780 赵六 440305199202291231 360 3 6000 3 1 0"});
    EXPECT_TRUE(uploads.isEmpty());
    // Unlike a direct unsealing, preparing one removes no earlier prepared record, not even P4.
    EXPECT_EQ(prepared(), QStringList({"P1", "P2", "P3", "P4"}));
    EXPECT_TRUE(f->isVisible());
    ui.expectMessage(kAgain);
    f->btnSubmit->click();

    // Created only now, so that the first record could be written; from here each insert into
    // RPT_BG fails.
    exec("create trigger fail_bg before insert on RPT_BG begin select raise(abort, 'disk full'); end");
    f = open("20", kTwin, "0");
    type(*f, kId4, 600000, "3");
    ui.expectMessage(kSuppMonths, IDOK);
    ui.expectMessage("您确认提交吗？", IDOK);
    ui.expectMessage("提交失败！", IDOK, MsgIcon::Error);
    f->btnSubmit->click();
    EXPECT_FALSE(f->isVisible());
    // The one row left is that of the first form.
    EXPECT_EQ(unsealRows().size(), 1);
}

// "修改职工信息" hands over to the ID correction window by its class name.
TEST_F(UnsealingForm, HiddenCorrectionButtonOpensTheIdCorrection)
{
    auto f = open("10", kBasic);
    ScriptedUi ui;
    // The callback stands in for running the dialog: it notes which window was opened and returns
    // its result, so the test does not wait for a user.
    ui.expectModal([](QDialog* d) {
        g_opened << d->objectName();
        return 0;
    });
    // click() works on a hidden button as long as it is enabled, whereas a simulated mouse click
    // needs a visible one.
    f->btnModify->click();
    EXPECT_EQ(g_opened, QStringList{"fXGSFZ"});
}
