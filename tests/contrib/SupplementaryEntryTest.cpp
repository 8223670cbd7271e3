/*
 * Checks supplementary payment entries first as plain rules and then through the TfBJCS dialog. An
 * entry holds a reason and one or two periods; its subtotals are recalculated, the input is
 * verified, and the result is written as text into the global BJ, where the document's data is
 * kept. The order matters, since verification compares the stored subtotals with amount times
 * months. Amounts are in fen inside an entry and in yuan once written to BJ.
 */
#include "../core/rules/DataModuleFixture.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "Edits.h"
#include "ScriptedUi.h"
#include "ServerIni.h"
#include "SupplementaryEntry.h"
#include "TfBJCS.h"
#include "YJCECal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zkwtest;
using namespace Qt::StringLiterals;
using zkw::ui::MsgIcon;

namespace {

// Fund years from July to June; the calculator refuses a period that does not lie within one row.
void seedParameters()
{
    // Three adjoining rows cover 201907 to 202206 without a gap. A period from 202101 to 202106
    // therefore lies in the second row, and one from 202108 to 202112 in the third.
    JCJSRows = {
        {"201907", "202006", "30000", "2000", "2000", "12|8|5", "5|3", "1", "2019", ""},
        {"202007", "202106", "31000", "2100", "2100", "12|8|5", "5|3", "1", "2020", ""},
        {"202107", "202206", "32000", "2200", "2200", "12|8|5", "5|3", "1", "2021", ""},
    };
}

// Takes yuan for readability and stores fen. The subtotal starts at 0 and stays there until
// RecalcSubtotals runs, so an entry built from this helper can't be verified directly. The ratio
// has no percent sign, which is added on writing.
SupplementaryPeriod period(const char* from, const char* to, qint64 monthlyYuan, const char* ratio = "12")
{
    SupplementaryPeriod p{QString::fromLatin1(from), QString::fromLatin1(to), QString::fromLatin1(ratio),
                          monthlyYuan * 100, 0};
    return p;
}

class SupplementaryEntryRules : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        DataModuleOnTemplate::SetUp();
        seedParameters();
        LoadCodeListsFrom(dm->aqTemp);
        // BJ is global and would otherwise still hold the texts of an earlier test. The checks for
        // empty fields after a cancelled dialog rely on this reset.
        BJ = TBJ{};
    }
};

// The reason is a zero-based index, with -1 for none chosen. Amounts must be whole, even yuan:
// both 301 and 300.50 are refused. The fund year is judged one month back, so 202107 to 202112 is
// treated as 202106 to 202111 and crosses the June boundary, while a start in 202108 passes. At
// 19998 yuan for six months the product, 119988, no longer fits the subtotal field, and the
// mismatch is what gets refused.
TEST_F(SupplementaryEntryRules, SavedEntryAndRefusals)
{
    const QString sep(QChar(u'-'));
    struct Case {
        const char* name;
        int reason;
        bool two;
        SupplementaryPeriod p1, p2;
        const char* message; // empty: accepted
        QString field;
    } cases[] = {
        {"one period of three months", 0, false, period("202101", "202103", 300), {}, "", {}},
        {"an odd amount", 0, false, period("202101", "202103", 301), {}, "月缴补缴额必须是2的整数倍!", bjcs::kMonthly1},
        {"a fraction of a yuan", 0, false, {u"202101"_s, u"202103"_s, u"12"_s, 30050, 0}, {},
         "月缴补缴额必须是2的整数倍!", bjcs::kMonthly1},
        {"no reason", -1, false, period("202101", "202103", 300), {}, "请选择补缴原因！", bjcs::kReason},
        {"end before start", 0, false, period("202103", "202101", 300), {}, "明细1中的起始时间应小于结束时间！",
         bjcs::kFrom1},
        {"crosses a fund year one month back", 0, false, period("202107", "202112", 300), {},
         "明细1中的补缴时间不能跨越公积金年度！", bjcs::kFrom1},
        {"one month later passes", 0, false, period("202108", "202112", 300), {}, "", {}},
        {"no amount", 0, false, period("202101", "202103", 0), {}, "明细1中补缴额小计必须大于0！", bjcs::kMonthly1},
        {"no ratio", 0, false, period("202101", "202103", 300, ""), {}, "请输入明细1中的缴存比例！", bjcs::kRatio1},
        {"the subtotal field is full", 0, false, period("202101", "202106", 19998), {},
         "明细1补缴金额小计不等于月补缴金额乘以补缴时间！", bjcs::kMonthly1},
        {"period 2 crosses", 0, true, period("202101", "202103", 300), period("202107", "202112", 300),
         "明细2中的补缴时间不能跨越公积金年度！", bjcs::kFrom2},
        {"period 2 no ratio", 0, true, period("202101", "202103", 300), period("202108", "202109", 300, ""),
         "请输入明细2中的缴存比例！", bjcs::kRatio2},
        {"period 2 odd", 0, true, period("202101", "202103", 300), period("202108", "202109", 303),
         "月缴补缴额必须是2的整数倍!", bjcs::kMonthly2},
        {"period 2 no amount", 0, true, period("202101", "202103", 300), period("202108", "202109", 0),
         "明细2中月补缴额小计必须大于0！", bjcs::kMonthly2},
        {"two periods", 1, true, period("202101", "202103", 300), period("202108", "202109", 400), "", {}},
        {"the fourth reason", 3, false, period("202101", "202103", 300), {}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplementaryEntry e{c.reason, c.two, c.p1, c.p2};
        // Without this step the subtotals would still be 0, and even a good entry would be refused
        // for having no amount.
        RecalcSubtotals(e);
        const std::optional<FieldRefusal> r = VerifyInput(e);
        EXPECT_EQ(r ? r->message : QString(), QString::fromUtf8(c.message));
        EXPECT_EQ(r ? r->field : QString(), c.field);
    }

    SupplementaryEntry e{0, false, period("202101", "202103", 300), {}};
    RecalcSubtotals(e);
    // Planted to show what a one-period entry leaves alone: BJbgdate2 keeps its old text, while
    // the second period's joined date is emptied and its two amounts become "0.00".
    BJ.BJbgdate2 = u"kept"_s;
    WriteSupplementaryEntry(e);
    EXPECT_EQ(BJ.Course, "(1)漏缴补缴");
    EXPECT_EQ(BJ.BJDate1, "202101" + sep + "202103");
    EXPECT_EQ(BJ.BJbgdate1, "202101");
    EXPECT_EQ(BJ.BJeddate1, "202103");
    EXPECT_EQ(BJ.BJBL1, "12%");
    EXPECT_EQ(BJ.YBJE1, "300");
    EXPECT_EQ(BJ.BJXJ1, "900");
    EXPECT_EQ(BJ.BJhj, "900");
    EXPECT_EQ(BJ.BJDate2, "");
    EXPECT_EQ(BJ.YBJE2, "0.00");
    EXPECT_EQ(BJ.BJXJ2, "0.00");
    EXPECT_EQ(BJ.BJbgdate2, "kept");

    // The fourth reason is written without ratio and monthly amount, though both were entered. The
    // subtotal and total still come from 3 x 300 = 900. Its wording is read from the code list,
    // which is why the fixture loads the lists.
    SupplementaryEntry fourth{3, false, period("202101", "202103", 300), {}};
    RecalcSubtotals(fourth);
    WriteSupplementaryEntry(fourth);
    EXPECT_EQ(BJ.Course, "(4)" + TextOfCode(CodeList204, "4"));
    EXPECT_EQ(BJ.BJBL1, "");
    EXPECT_EQ(BJ.YBJE1, "0.00");
    EXPECT_EQ(BJ.BJXJ1, "900");
    EXPECT_EQ(BJ.BJhj, "900");

    // Now the second period is written too: 300 over three months and 400 over two give 900 + 800
    // = 1700.
    SupplementaryEntry two{1, true, period("202101", "202103", 300), period("202108", "202109", 400)};
    RecalcSubtotals(two);
    WriteSupplementaryEntry(two);
    EXPECT_EQ(BJ.BJDate2, "202108" + sep + "202109");
    EXPECT_EQ(BJ.BJBL2, "12%");
    EXPECT_EQ(BJ.YBJE2, "400");
    EXPECT_EQ(BJ.BJXJ2, "800");
    EXPECT_EQ(BJ.BJhj, "1700");
}

// Two full fund-year periods add up beyond what one subtotal field shows; the total is their whole sum, and
// only a sum beyond what a money field holds at all is refused.
TEST_F(SupplementaryEntryRules, TotalIsTheWholeSumOfTheSubtotals)
{
    // 9200 yuan over six months is 55200, and 10120 over five is 50600; together they make 105800.
    // Both subtotals fit their fields, so capping the total like a subtotal would lose money here.
    SupplementaryEntry e{0, true, period("202101", "202106", 9200), period("202108", "202112", 10120)};
    RecalcSubtotals(e);
    EXPECT_EQ(e.p1.subtotal, 5520000);
    EXPECT_EQ(e.p2.subtotal, 5060000);
    EXPECT_EQ(SupplementaryTotal(e), 10580000);
    EXPECT_FALSE(VerifyInput(e));
    WriteSupplementaryEntry(e);
    EXPECT_EQ(BJ.BJhj, "105800");

    // Both monthly amounts are set directly in fen and the subtotals come from SupplementaryMoney,
    // because RecalcSubtotals would cap them. Uncapped, each subtotal matches amount times months,
    // so the entry passes the period checks and reaches the check on the total.
    SupplementaryEntry huge{0, true, period("202101", "202102", 0), period("202108", "202109", 0)};
    huge.p1.monthly = huge.p2.monthly = 40000000000000; // fen, even; each subtotal as computed, not capped
    huge.p1.subtotal = SupplementaryMoney(huge.p1);
    huge.p2.subtotal = SupplementaryMoney(huge.p2);
    const std::optional<FieldRefusal> r = VerifyInput(huge);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message, "补缴金额合计超出允许的金额范围！");
}

// Three kinds of overlap have their own message: the start of period 1 inside period 2, its end
// inside period 2, and period 1 enclosing period 2. The limits are inclusive, so a shared 202006
// counts as an overlap while 202005 followed by 202006 doesn't. Fund years play no part, as 202001
// to 202012 gets the overlap message although it spans two.
TEST_F(SupplementaryEntryRules, OverlappingPeriods)
{
    const QString q(QChar(u'"'));
    const struct {
        const char *from1, *to1, *from2, *to2;
        QString message;
    } cases[] = {
        {"202003", "202005", "202001", "202006",
         "补缴明细1的 " + q + "日期起始" + q + " 与明细2中的 " + q + "日期范围" + q + " 有重复 ！ "},
        {"202001", "202006", "202006", "202012",
         "补缴明细1的 " + q + "日期截止" + q + " 与明细2中的 " + q + "日期范围" + q + " 有重复！ "},
        {"202001", "202012", "202003", "202004",
         "补缴明细1的 " + q + "日期范围" + q + " 已包含， 明细2中的 " + q + "日期范围" + q + " ！ "},
        {"202001", "202005", "202006", "202012", {}},
    };
    for (const auto& c : cases) {
        SupplementaryEntry e{0, true, period(c.from1, c.to1, 300), period(c.from2, c.to2, 300)};
        const std::optional<FieldRefusal> r = CheckPeriodOverlap(e);
        EXPECT_EQ(r ? r->message : QString(), c.message) << c.from1 << c.from2;
        // The second period's months are still in the entry, but they are ignored once the entry
        // is marked as having one period.
        e.twoPeriods = false;
        EXPECT_FALSE(CheckPeriodOverlap(e));
    }
}

// The unit's last pay month is used only if it is a real yyyymm value. "2024-5" also has six
// characters, so a length check alone would let it through; it falls back to the current month
// just like a missing row.
TEST_F(SupplementaryEntryRules, StartMonthFromTheUnitRow)
{
    const QString today = QDate::currentDate().toString(u"yyyyMM"_s);
    dm->Conn.exec(u"insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('10', '887460931205', '202405')"_s);
    dm->Conn.exec(u"insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('20', '209887460931', '2024-5')"_s);
    EXPECT_EQ(SupplementaryStartMonth(u"10"_s), "202405");
    EXPECT_EQ(SupplementaryStartMonth(u"20"_s), today); // not "yyyymm"
    EXPECT_EQ(SupplementaryStartMonth(u"30"_s), today); // no row
}

// Prepares what the dialog shows on opening: a unit row that sets its start month to 202103, and
// the person's details in BJ. These are filled after the base SetUp, which would otherwise wipe
// them.
class SupplementaryEntryForm : public SupplementaryEntryRules {
protected:
    void SetUp() override
    {
        SupplementaryEntryRules::SetUp();
        dm->Conn.exec(u"insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('10', '887460931205', '202103')"_s);
        BJ.Name = u"张三"_s;
        BJ.Account = u"123456789012"_s;
        BJ.Currency = u"600"_s;
        BJ.ZHLX = u"10"_s;
    }
};

// Moving just the start to 202101 leaves the end at 202103, so three months at 300 yuan give 90000
// fen. A second period of two months at 400 raises the total to 170000.
TEST_F(SupplementaryEntryForm, ShownTotalsAndSaved)
{
    ScriptedUi ui;
    TfBJCS f;
    f.FormActivate();
    EXPECT_EQ(f.edName->text(), "张三");
    EXPECT_EQ(f.edAccount->text(), "123456789012");
    EXPECT_EQ(f.edCurrency->text(), "600");
    EXPECT_EQ(f.dtpFrom1->month(), "202103");
    EXPECT_EQ(f.dtpTo2->month(), "202103");
    EXPECT_EQ(f.cbReason->count(), CodeList204.size() - 1); // all but the title
    EXPECT_EQ(f.cbReason->currentText(), "(1)漏缴补缴");
    EXPECT_FALSE(f.dtpFrom2->isEnabled());
    EXPECT_FALSE(f.edMonthly2->isEnabled());

    f.dtpFrom1->setMonth(u"202101"_s);
    f.edRatio1->setText(u"12"_s);
    f.edMonthly1->setValue(30000);
    f.RecalcSubtotals();
    EXPECT_EQ(f.edSubtotal1->value(), 90000);
    EXPECT_EQ(f.edTotal->value(), 90000);

    // Ticked with a second period, then unticked: the total is period 1's again.
    f.cbTwoPeriods->click();
    EXPECT_TRUE(f.dtpFrom2->isEnabled());
    f.dtpFrom2->setMonth(u"202108"_s);
    f.dtpTo2->setMonth(u"202109"_s);
    f.edRatio2->setText(u"12"_s);
    f.edMonthly2->setValue(40000);
    f.RecalcSubtotals();
    EXPECT_EQ(f.edTotal->value(), 170000);
    // No explicit recalculation follows, so unticking the box has to bring the total back by
    // itself. The saved record must then carry no amounts for the second period, although one had
    // been entered.
    f.cbTwoPeriods->click();
    EXPECT_EQ(f.edTotal->value(), 90000);

    f.btnSave->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(BJ.BJhj, "900");
    EXPECT_EQ(BJ.YBJE2, "0.00");
    EXPECT_EQ(BJ.BJXJ2, "0.00");
    EXPECT_EQ(BJ.Name, "张三");
}

// Repeats the 105800 yuan case through the widgets. The total field has to hold more than a
// subtotal field does; if it cut the value short, the saved total would no longer be the sum of
// the two periods.
TEST_F(SupplementaryEntryForm, TotalFieldShowsTheWholeSum)
{
    ScriptedUi ui;
    TfBJCS f;
    f.FormActivate();
    f.cbTwoPeriods->click();
    f.dtpFrom1->setMonth(u"202101"_s);
    f.dtpTo1->setMonth(u"202106"_s);
    f.edRatio1->setText(u"12"_s);
    f.edMonthly1->setValue(920000);
    f.dtpFrom2->setMonth(u"202108"_s);
    f.dtpTo2->setMonth(u"202112"_s);
    f.edRatio2->setText(u"12"_s);
    f.edMonthly2->setValue(1012000);
    f.RecalcSubtotals();
    EXPECT_EQ(f.edSubtotal1->value(), 5520000);
    EXPECT_EQ(f.edSubtotal2->value(), 5060000);
    EXPECT_EQ(f.edTotal->value(), 10580000);
    f.btnSave->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(BJ.BJhj, "105800");
}

// Refused saves keep the dialog open and put the focus on the field at fault. Neither they nor the
// final exit may write to BJ, which is why its reason and total are still empty at the end.
TEST_F(SupplementaryEntryForm, RefusalsFocusTheirFieldAndCancelWritesNothing)
{
    ScriptedUi ui;
    TfBJCS f;
    f.show();
    QApplication::processEvents();
    f.FormActivate();
    f.dtpFrom1->setMonth(u"202101"_s);
    f.edMonthly1->setValue(30000);
    f.RecalcSubtotals();
    ui.expectMessage(u"请输入明细1中的缴存比例！"_s, zkw::ui::IDOK, MsgIcon::Error);
    f.btnSave->click();
    EXPECT_EQ(QApplication::focusWidget(), f.edRatio1);
    f.edRatio1->setText(u"12"_s);
    f.edMonthly1->setValue(30100);
    f.RecalcSubtotals();
    ui.expectMessage(u"月缴补缴额必须是2的整数倍!"_s, zkw::ui::IDOK, MsgIcon::Error);
    f.btnSave->click();
    EXPECT_EQ(QApplication::focusWidget(), f.edMonthly1);

    // Overlaps are information, the entry stays.
    f.edMonthly1->setValue(30000);
    f.cbTwoPeriods->click();
    f.dtpFrom2->setMonth(u"202102"_s);
    f.dtpTo2->setMonth(u"202104"_s);
    f.RecalcSubtotals();
    // Period 1 ends in 202103, inside 202102 to 202104. The second ratio and amount are left
    // unfilled, yet the expected box is information and not an error, so the overlap is checked
    // before the missing input.
    ui.expectMessage({}, zkw::ui::IDOK, MsgIcon::Information);
    f.btnSave->click();
    EXPECT_NE(f.result(), QDialog::Accepted);

    f.btnExit->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(BJ.Course, "");
    EXPECT_EQ(BJ.BJhj, "");
}

// Enter moves along two separate paths that both end at the save button. From the first period's
// amount it goes straight to that button, even while the second period is ticked.
TEST_F(SupplementaryEntryForm, EnterMovesOnAndPressesNoButton)
{
    ScriptedUi ui;
    TfBJCS f;
    f.show();
    QApplication::processEvents();
    f.FormActivate();
    // The second period's fields are disabled until this box is ticked, and a disabled widget
    // can't take the focus, so the second path couldn't be walked without it.
    f.cbTwoPeriods->click();
    const QList<QWidget*> chain1 = {f.cbReason, f.dtpFrom1, f.dtpTo1, f.edRatio1, f.edMonthly1, f.btnSave};
    const QList<QWidget*> chain2 = {f.dtpFrom2, f.dtpTo2, f.edRatio2, f.edMonthly2, f.btnSave};
    for (const QList<QWidget*>& chain : {chain1, chain2}) {
        chain.first()->setFocus();
        for (int i = 1; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), chain[i]) << i;
        }
    }
    EXPECT_EQ(f.result(), 0); // nothing pressed
}

// The address comes from the server settings and not from the link's own "#". It is read at each
// click, so the second value takes effect on the same open form. A plain http address gives a
// message, and the count of opened pages stays at one.
TEST_F(SupplementaryEntryForm, LinkOpensOnlyAnHttpsLimitsPage)
{
    ScriptedUi ui;
    TfBJCS f;
    ASSERT_TRUE(WriteServerIniValue(u"YearlyLimitsPage"_s, u"https://www.example.cn/limits.html"_s));
    ui.expectOpenUrl();
    emit f.lblLink->linkActivated(u"#"_s);
    ASSERT_EQ(ui.openedUrls().size(), 1);
    EXPECT_EQ(ui.openedUrls()[0].toString(), "https://www.example.cn/limits.html");
    ASSERT_TRUE(WriteServerIniValue(u"YearlyLimitsPage"_s, u"http://www.example.cn/limits.html"_s));
    ui.expectMessage(u"网址不是https安全地址，不能打开：http://www.example.cn/limits.html"_s);
    emit f.lblLink->linkActivated(u"#"_s);
    EXPECT_EQ(ui.openedUrls().size(), 1);
}

} // namespace
