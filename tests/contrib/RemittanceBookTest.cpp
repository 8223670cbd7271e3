/*
 * Exercises the remittance book from its month and amount rules up to the forms, the staff picker
 * and the prints, on a template database filled by small insert helpers. Rules and forms hand data
 * on through globals: RptInfo carries the month, the account type and the change list, HJ the kind
 * of book and payment details, and updateHJS the edited figures. Dialogs, messages and reports go
 * to a ScriptedUi, whose expectations are queued before the click or call that triggers them.
 * Amounts in the edit structures are in fen, while the database rows and the texts in updateHJS
 * are in yuan.
 */
#include "../core/rules/DataModuleFixture.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "Edits.h"
#include "OfficeTemplates.h"
#include "YJCECal.h"
#include "RemittanceBook.h"
#include "ReportFolder.h"
#include "RptPub.h"
#include "ScriptedUi.h"
#include "StringGrid.h"
#include "TFmodihjs.h"
#include "TfBJCS.h"
#include "TfBJQC.h"
#include "TfHJS.h"
#include "TfTJCX.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zkwtest;
using namespace Qt::StringLiterals;
using zkw::ui::MsgIcon;

namespace {

// Shared by the database tests below. Its two helpers insert a unit row, which decides the
// expected month and the start of the change window, and a change row, which feeds the change
// list.
class RemittanceBook : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, since the code lists are loaded through the dm it
        // provides.
        DataModuleOnTemplate::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
    }
    // The last pay time is bound as an empty string when omitted, not as NULL. The change list
    // then takes its start from the last pay month instead.
    void unit(const char* zhlx, const char* lastPayMonth, const char* lastPayTime = "")
    {
        dm->Conn.exec(u"insert into tb07_unit (zhlx, unit_code, last_pay_month, lastpaytime) values (?, ?, ?, ?)"_s,
                      {QString::fromLatin1(zhlx), u"887460931205"_s, QString::fromLatin1(lastPayMonth),
                       QString::fromLatin1(lastPayTime)});
    }
    // An omitted flag is an invalid QVariant and so goes in as NULL, which lets a test tell NULL,
    // "" and "0" apart. The amount is fixed at 600 yuan, so a total in fen is the row count times
    // 60000, and the name is built from operid so that a grid cell shows which row landed there.
    void change(const char* operid, const char* workdate, const char* ywlx, const char* account, const char* isZL,
                const QVariant& flag = {}, const char* zhlx = "10")
    {
        dm->Conn.exec(u"insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, yjce, ywlx, Salary, "
                      u"Proportion, isZL, flag) values (?, ?, ?, ?, ?, ?, 600, ?, 5000, 12, ?, ?)"_s,
                      {QString::fromLatin1(operid), QString::fromLatin1(workdate), QString::fromLatin1(zhlx),
                       QString::fromLatin1(account), u"人"_s + QString::fromLatin1(operid), u"110101199003070011"_s,
                       QString::fromLatin1(ywlx), QString::fromLatin1(isZL), flag});
    }
};

// The month after the last paid one is expected, whatever today is. Without a paid month the
// answer depends on the row: no unit row gives the month after today (202407 for June 2024), while
// a row with an empty month gives today's month (202406).
TEST_F(RemittanceBook, ExpectedMonth)
{
    const QDate today(2024, 6, 15);
    EXPECT_EQ(ExpectedRemittanceMonth(u"10"_s, today), "202407"); // no row
    unit("10", "");
    EXPECT_EQ(ExpectedRemittanceMonth(u"10"_s, today), "202406"); // no last pay month
    unit("20", "202402");
    EXPECT_EQ(ExpectedRemittanceMonth(u"20"_s, today), "202403");
    // A different today must not move the result, because 202402 is already recorded as paid.
    EXPECT_EQ(ExpectedRemittanceMonth(u"20"_s, QDate(2024, 12, 31)), "202403");
    // December has to roll into the next year: 202412 gives 202501, not 202413.
    dm->Conn.exec(u"update tb07_unit set last_pay_month = '202412' where zhlx = '10'"_s);
    EXPECT_EQ(ExpectedRemittanceMonth(u"10"_s, today), "202501");
}

// Covers two checks in sequence: the form of year and month, then their match with the expected
// month. Blanks are trimmed and a one-digit month is padded, so " 3 " counts as 03. A well-formed
// but unexpected month is reported on the year field even when the month alone is off, as with
// 2024/4 against 202403.
TEST_F(RemittanceBook, YearAndMonthChecks)
{
    const struct {
        const char *year, *month, *expected;
        const char* message;
        QString field;
    } cases[] = {
        {"2024", "3", "202403", "", {}},
        {"2024", "03", "202403", "", {}},
        {" 2024 ", " 3 ", "202403", "", {}},
        {"2024", "4", "202403", "汇缴年月输入不正确，只能出2024年03月的汇缴表！", hjs::kYear},
        {"2023", "3", "202403", "汇缴年月输入不正确，只能出2024年03月的汇缴表！", hjs::kYear},
        {"", "3", "202403", "年份输入出错！", hjs::kYear},
        {"24", "3", "202403", "年份输入出错！", hjs::kYear},
        {"2024", "13", "202403", "月份输入出错！", hjs::kMonth},
        {"2024", "0", "202403", "月份输入出错！", hjs::kMonth},
        {"2024", "", "202403", "月份输入出错！", hjs::kMonth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.year) + "/" + c.month);
        // The expected-month check runs only when the format check found nothing, so "24" yields
        // the year message and not the mismatch message. Messages are decoded as UTF-8 because
        // they hold Chinese text, whereas the inputs are plain ASCII.
        std::optional<FieldRefusal> r = CheckYearMonth(QString::fromLatin1(c.year), QString::fromLatin1(c.month));
        if (!r)
            r = CheckExpectedMonth(QString::fromLatin1(c.year), QString::fromLatin1(c.month), QString::fromLatin1(c.expected));
        EXPECT_EQ(r ? r->message : QString(), QString::fromUtf8(c.message));
        EXPECT_EQ(r ? r->field : QString(), c.field);
    }
    EXPECT_EQ(RemittanceMonthOf(u"2024"_s, u"3"_s), "202403");
}

// The book needs local data that depends on its kind. A regular book needs the month before it to
// be paid: with 202402 paid, 202403 passes, but 202405 asks for the data of 202404. A
// supplementary book needs an RPT_BJ row of the same account type in the same month, so the row of
// 15 March for type 10 serves neither April nor type 20.
TEST_F(RemittanceBook, LocalDataBehindTheEditedBook)
{
    unit("10", "202402");
    unit("20", "");
    dm->Conn.exec(u"insert into RPT_BJ (operid, workdate, zhlx, pri_account) values ('1', '20240315', '10', '1')"_s);
    const struct {
        bool basic, isHJ;
        const char* date;
        bool ok;
        const char* message;
    } cases[] = {
        {true, true, "202403", true, ""},
        {true, true, "202405", false, "请先下载2024年04月单位数据!"},
        {false, true, "202405", true, ""}, // no last pay month
        {true, false, "202403", true, ""},
        {true, false, "202404", false, "没有补缴记录!"},
        {false, false, "202403", false, "没有补缴记录!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + (c.basic ? " basic" : " supp") + (c.isHJ ? " HJ" : " BJ"));
        // A new ScriptedUi for each case keeps its expectation apart from those of the other
        // cases. An empty message text means that no box is expected.
        ScriptedUi ui;
        if (*c.message)
            ui.expectMessage(QString::fromUtf8(c.message), zkw::ui::IDOK, c.isHJ ? MsgIcon::Error : MsgIcon::Information);
        // CheckRemittanceData takes no arguments and reads these three globals, so they have to be
        // set before the call.
        RptInfo.IsJBZkw = c.basic;
        HJ.isHJ = c.isHJ;
        RptInfo.Date = QString::fromLatin1(c.date);
        EXPECT_EQ(CheckRemittanceData(), c.ok);
    }
}

// The window runs from 1 April to the payment date of 20 April, both ends included. Increases fill
// the columns ending in 1 and decreases those ending in 2, side by side from grid row 1. Rows
// outside the window, of the other account type or flagged "0" must leave no trace in counts, sums
// or cells.
TEST_F(RemittanceBook, ChangeListSinceTheLastPayment)
{
    unit("10", "202404"); // no last pay time: the window starts on 1 April
    change("a0", "20240331", "1", "123456789205", "1");          // before the window's start
    change("a2", "20240402", "1", "123456700205", "0", u""_s);    // pre-processing opening: listed, no account
    change("a5", "20240402", "1", "123456701205", "0", u"0"_s);   // flagged "0": counted on neither side
    change("a3", "20240403", "1", "123456780205", "1");          // direct-connect: its account
    change("a1", "20240404", "3", "123456789012", "0");          // unsealing: its account, whole
    change("x9", "20240405", "1", "123456789205", "1", {}, "20"); // the other account type
    // Twelve decreases, more than the three increases, so that the longer side sets the length of
    // the list. Number 1 carries flag "1" and the others "", and both kinds count. Number 3 is
    // direct-connect and must move to the front; number 12 lies exactly on the payment date.
    for (int i = 1; i <= 12; ++i)
        change(qPrintable(u"d%1"_s.arg(i, 2, 10, QChar(u'0'))), i == 12 ? "20240420" : "20240410", i % 2 ? "5" : "4",
               "123456781205", i == 3 ? "1" : "0", i == 1 ? QVariant(u"1"_s) : QVariant(u""_s));
    change("d99", "20240410", "6", "123456782205", "0", u"0"_s); // a decrease flagged "0": left out
    change("d98", "20240421", "5", "123456783205", "0");         // after the payment date

    TStringGrid grid;
    ScriptedUi ui;
    ASSERT_TRUE(BuildRemittanceChangeList(true, QDate(2024, 4, 20), &grid));
    EXPECT_EQ(RptInfo.RptGrid, &grid);
    // The three increases are a3, a1 and a2: 3 x 600 yuan = 180000 fen. The twelve decreases give
    // 720000 in the same way.
    EXPECT_EQ(RptInfo.NumKH, 3);
    EXPECT_EQ(RptInfo.TotalKH, 180000);
    EXPECT_EQ(RptInfo.NumZC, 12);
    EXPECT_EQ(RptInfo.TotalZC, 720000);
    // The record count is the longer side, 12 and not 3 + 12, because one grid row holds an
    // increase and a decrease together. RowCount is one more, for the heading row.
    EXPECT_EQ(RptInfo.TotalRecord, 12);
    EXPECT_EQ(RptInfo.TotalNum, 2);
    EXPECT_EQ(RptInfo.NowNum, 1);
    EXPECT_EQ(grid.RowCount(), 13);
    EXPECT_EQ(GridCell(&grid, u"memo1"_s, 1), "1");
    EXPECT_EQ(GridCell(&grid, u"name1"_s, 1), "人a3");
    // The trailing 205 is cut for the direct-connect opening, while the unsealing in row 2 keeps
    // its twelve digits because they don't end that way.
    EXPECT_EQ(GridCell(&grid, u"account1"_s, 1), "123456780");
    EXPECT_EQ(GridCell(&grid, u"zlbj1"_s, 1), "是");
    EXPECT_EQ(GridCell(&grid, u"account1"_s, 2), "123456789012");
    EXPECT_EQ(GridCell(&grid, u"name1"_s, 3), "人a2");
    // An opening with flag "" is listed and counted, but its account cell stays blank although the
    // database row has an account.
    EXPECT_EQ(GridCell(&grid, u"account1"_s, 3), "");
    EXPECT_EQ(GridCell(&grid, u"zlbj1"_s, 3), "否");
    EXPECT_EQ(GridCell(&grid, u"yjce1"_s, 3), "600");
    EXPECT_EQ(GridCell(&grid, u"salary"_s, 3), "5000");
    EXPECT_EQ(GridCell(&grid, u"proportion"_s, 3), "12");
    // Below the third increase the left half must stay empty while the right half goes on to row
    // 12.
    for (int row = 4; row <= 12; ++row)
        EXPECT_EQ(GridCell(&grid, u"name1"_s, row), "") << row;
    EXPECT_EQ(GridCell(&grid, u"name2"_s, 1), "人d03"); // direct-connect first
    EXPECT_EQ(GridCell(&grid, u"zlbj2"_s, 1), "是");
    EXPECT_EQ(GridCell(&grid, u"name2"_s, 2), "人d01");
    EXPECT_EQ(GridCell(&grid, u"account2"_s, 2), "123456781");
    EXPECT_EQ(GridCell(&grid, u"memo2"_s, 2), "5");
    EXPECT_EQ(GridCell(&grid, u"name2"_s, 12), "人d12"); // on the payment date

    // No change of the supplementary type in the window: nothing set.
    RptInfo = {};
    // Removes x9, the sole change of type 20. The type 10 changes are still there, so the refusal
    // also shows that the list doesn't fall back on the other account type.
    dm->Conn.exec(u"delete from RPT_BG where zhlx = '20'"_s);
    ui.expectMessage(u"没有变更记录，不能出报表！"_s, zkw::ui::IDOK, MsgIcon::Information);
    EXPECT_FALSE(BuildRemittanceChangeList(false, QDate(2024, 4, 20), &grid));
    // RptInfo was reset before this call, so zero and null here mean that the refused build wrote
    // neither the count nor the grid pointer.
    EXPECT_EQ(RptInfo.TotalRecord, 0);
    EXPECT_EQ(RptInfo.RptGrid, nullptr);
}

// The part to cut depends on the account type: a basic account loses a trailing 205, a
// supplementary one a leading 209. An account without the mark of its own type comes back whole,
// so 123456780205 keeps its ending when read as supplementary. An empty account stays empty.
TEST(RemittanceBookAccounts, NineDigitCore)
{
    const struct {
        const char* account;
        bool basic;
        const char* shown;
    } cases[] = {
        {"123456780205", true, "123456780"}, {"123456789012", true, "123456789012"},
        {"209123456780", false, "123456780"}, {"123456780205", false, "123456780205"}, {"", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeListAccount(QString::fromLatin1(c.account), c.basic), c.shown) << c.account;
}

// Last and current sums must be non-zero whole yuan, so 2520050 fen (25200.50) is refused, and a
// headcount of "0" is treated like a missing one. The increase and decrease may stay zero or
// empty, and the sums needn't balance: 25200 to 25800 passes with no increase given.
TEST(RemittanceBookEdits, Checks)
{
    const struct {
        qint64 lastSum, thisSum;
        const char *lastNum, *thisNum;
        const char* message;
        QString field;
    } cases[] = {
        {2520000, 2580000, "35", "36", "", {}},
        {0, 2580000, "35", "36", "请输入上月汇缴额", hjs::kLastSum},
        {2520050, 2580000, "35", "36", "汇缴额不能为小数！", hjs::kLastSum},
        {2520000, 0, "35", "36", "请输入本月汇缴额", hjs::kThisSum},
        {2520000, 2580001, "35", "36", "汇缴额不能为小数！", hjs::kThisSum},
        {2520000, 2580000, "", "36", "请输入上月汇缴人数", hjs::kLastNum},
        {2520000, 2580000, "35", "0", "请输入本月汇缴人数", hjs::kThisNum},
    };
    for (const auto& c : cases) {
        // The aggregate is filled by position: last sum, increase, decrease, current sum, then the
        // four headcounts in the same order. Inserting or moving a member would shift these values
        // without a compile error wherever the types still match.
        const EditedRemittance e{c.lastSum, 0, 0, c.thisSum, QString::fromLatin1(c.lastNum), {}, {},
                                 QString::fromLatin1(c.thisNum)};
        const auto r = CheckEditedRemittance(e);
        EXPECT_EQ(r ? r->message : QString(), QString::fromUtf8(c.message)) << c.lastSum << " " << c.thisSum;
        EXPECT_EQ(r ? r->field : QString(), c.field);
    }
    // Fen become whole-yuan text without decimals: 60000 turns into "600", and a zero decrease
    // into "0", not an empty string.
    FillUpdateHJS({2520000, 60000, 0, 2580000, u"35"_s, u"1"_s, u""_s, u"36"_s});
    EXPECT_EQ(updateHJS.lasthj, "25200");
    EXPECT_EQ(updateHJS.thisadd, "600");
    EXPECT_EQ(updateHJS.thisdel, "0");
    EXPECT_EQ(updateHJS.thishj, "25800");
    EXPECT_EQ(updateHJS.lasthjnum, "35");
    EXPECT_EQ(updateHJS.thishjnum, "36");
}

// Walks through the radio buttons, the two month checks and the Enter key order on one form.
// CheckData1 insists on the expected month, while CheckData accepts another well-formed month and
// still stores it in RptInfo.Date.
TEST_F(RemittanceBook, FormMonthsAndKeys)
{
    unit("10", "202402");
    ScriptedUi ui;
    TfHJS f;
    // The form has to be visible and its events processed, or the later focusWidget comparisons
    // would have nothing to compare with.
    f.show();
    QApplication::processEvents();
    f.FormShow();
    EXPECT_EQ(fHJS, &f);
    EXPECT_EQ(f.edYear->text(), "2024");
    EXPECT_EQ(f.edMonth->text(), "03");
    EXPECT_TRUE(HJ.isHJ);
    EXPECT_EQ(f.btnBG->text(), "变更清册");
    // Switching to the supplementary book changes the list button's caption and locks the year,
    // but keeps the month already shown.
    f.rbBJ->click();
    EXPECT_EQ(f.btnBG->text(), "补缴清册");
    EXPECT_FALSE(f.edYear->isEnabled());
    EXPECT_EQ(f.edMonth->text(), "03");
    f.rbHJ->click();
    f.rbBC->click(); // no supplementary row: the month after this one
    EXPECT_FALSE(RptInfo.IsJBZkw);
    EXPECT_EQ(f.expectedMonth(), QDate::currentDate().addMonths(1).toString(u"yyyyMM"_s));
    // Back to the basic account, whose unit row makes 202403 the expected month for the checks
    // that follow.
    f.rbJB->click();

    f.edMonth->setText(u"3"_s);
    EXPECT_TRUE(f.CheckData1());
    EXPECT_EQ(RptInfo.Date, "202403");
    f.edMonth->setText(u"5"_s);
    ui.expectMessage(u"汇缴年月输入不正确，只能出2024年03月的汇缴表！"_s, zkw::ui::IDOK, MsgIcon::Error);
    EXPECT_FALSE(f.CheckData1());
    // The wrong value is in the month box, yet the focus goes to the year, because the mismatch
    // refusal names the year field.
    EXPECT_EQ(QApplication::focusWidget(), f.edYear);
    EXPECT_TRUE(f.CheckData()); // no expected-month check
    EXPECT_EQ(RptInfo.Date, "202405");

    const QList<QWidget*> chain = {f.edYear, f.edMonth, f.edBank, f.edAccount, f.edCheque, f.dtpPayDate, f.btnHJS};
    f.edYear->setFocus();
    // The loop ends as soon as the print button has the focus. Enter is never sent to that button,
    // so no print starts here.
    for (int i = 1; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), chain[i]) << i;
    }
    f.edAccountName->setFocus();
    QTest::keyClick(f.edAccountName, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.edCheque);
}

// With the supplementary book chosen, the list button opens the staff picker instead of building a
// change list. The picker's caption, selection mode and data source travel in DBFormInfo, which
// must be filled by the time the dialog opens.
TEST_F(RemittanceBook, SupplementaryListOpensThePicker)
{
    unit("10", "202402");
    ScriptedUi ui;
    TfHJS f;
    f.FormShow();
    f.rbBJ->click();
    // The handler answers the dialog in place of a user, and its return value is the dialog
    // result. It is queued before the click because the dialog opens during that click.
    ui.expectModal([](QDialog* d) {
        EXPECT_TRUE(qobject_cast<TfTJCX*>(d));
        EXPECT_EQ(DBFormInfo.FormCaption, "补缴清册");
        EXPECT_FALSE(DBFormInfo.Multi);
        EXPECT_EQ(DBFormInfo.Data, &DM->aqTemp);
        return int(QDialog::Rejected);
    });
    f.btnBG->click();
}

// Follows one dialog through successive refusals: last sum, current headcount, year on the book's
// form, and at last the missing supplementary records. Each corrected value lets the next click
// get one check further.
TEST_F(RemittanceBook, EditDialogChecks)
{
    unit("10", "202402");
    ScriptedUi ui;
    TfHJS hjsForm;
    hjsForm.FormShow();
    // These globals are set after FormShow, which leaves HJ.isHJ true, and before FormActivate,
    // which turns year "2024" and month "3" into RptInfo.Date 202403.
    RptInfo.hjyear = u"2024"_s;
    RptInfo.hjmonth = u"3"_s;
    HJ.isHJ = false; // the supplementary variant: no centre involved
    TFmodihjs f(&hjsForm);
    f.show();
    QApplication::processEvents();
    f.FormActivate();
    EXPECT_EQ(RptInfo.Date, "202403");
    EXPECT_EQ(f.edLastSum->text(), "");
    ui.expectMessage(u"请输入上月汇缴额"_s, zkw::ui::IDOK, MsgIcon::Error);
    f.btnPrint->click();
    EXPECT_EQ(QApplication::focusWidget(), f.edLastSum);
    f.edLastSum->setValue(2520000);
    f.edThisSum->setValue(2580000);
    f.edLastNum->setText(u"35"_s);
    ui.expectMessage(u"请输入本月汇缴人数"_s, zkw::ui::IDOK, MsgIcon::Error);
    f.btnPrint->click();
    EXPECT_EQ(QApplication::focusWidget(), f.edThisNum);
    // Checked figures go to updateHJS; the year and month are checked on the book's form.
    f.edThisNum->setText(u"36"_s);
    hjsForm.edYear->setText(u"20x4"_s);
    ui.expectMessage(u"年份输入出错！"_s, zkw::ui::IDOK, MsgIcon::Error);
    f.btnPrint->click();
    // updateHJS is already filled although the year was refused, so the dialog's figures are
    // written before the book's form is checked.
    EXPECT_EQ(updateHJS.thishj, "25800");
    EXPECT_EQ(updateHJS.thishjnum, "36");
    hjsForm.edYear->setText(u"2024"_s);
    // Year and month now pass, and the print stops at the local data check because the test
    // inserted no RPT_BJ row.
    ui.expectMessage(u"没有补缴记录!"_s, zkw::ui::IDOK, MsgIcon::Information);
    f.btnPrint->click();
}

} // namespace

namespace {

// The remittance book's "补缴清册" through the real staff picker: the entry, the list, the document.
TEST_F(RemittanceBook, SupplementaryListThroughThePicker)
{
    unit("10", "202402");
    SysInfo.CompanyName = u"示例单位"_s;
    SysInfo.Account = u"887460931205"_s;
    // One parameter row from 202307 to 202406 covers the months entered below. Without a row
    // holding the whole period the entry would be refused.
    JCJSRows = {{"202307", "202406", "32000", "2200", "2200", "12|8|5", "5|3", "1", "2023", ""}};
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"Interface"_s));
    // The document is built from a template looked up under the test's own directory, so the
    // template is copied there from the application's directory first.
    ASSERT_TRUE(QFile::copy(zkw::office::templatePath(appDir(), zkw::office::kSupplementaryListTemplate),
                            zkw::office::templatePath(dir.path(), zkw::office::kSupplementaryListTemplate)));
    for (const char* account : {"100000011205", "100000022205"}) {
        dm->Conn.exec(u"insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, last_pay_month, "
                      u"month_pay) values ('10', ?, ?, '吴二', '010', '202402', 600)"_s,
                      {QString::fromLatin1(account), QString::fromLatin1(account)});
        dm->Conn.exec(u"insert into tb01_private_basic (pri_account, id_card_num, name, salary, sex) "
                      u"values (?, '110101199003070011', '吴二', 5000, '1')"_s,
                      {QString::fromLatin1(account)});
    }
    const QString out = dir.file(u"list.docx"_s);
    ScriptedUi ui;
    TfHJS book;
    book.FormShow();
    book.rbBJ->click();
    ui.expectModal([&](QDialog* d) {
        auto* picker = qobject_cast<TfTJCX*>(d);
        // EXPECT with an early return is used because ASSERT returns void and won't compile in a
        // lambda that returns int.
        EXPECT_TRUE(picker);
        if (!picker)
            return int(QDialog::Rejected);
        picker->FormShow();
        zkw::db::Query& q = *picker->DBGridEh1->query();
        EXPECT_GT(q.recordCount(), 0);
        q.setRecNo(1);
        // Queues the handler for the entry dialog and then presses the button that opens it. The
        // start moves back to 202401 while the end stays at 202402, so 300 yuan a month over two
        // months makes 600.
        const auto entry = [&](bool save) {
            ui.expectModal([save](QDialog* dialog) {
                auto* e = qobject_cast<TfBJCS*>(dialog);
                EXPECT_TRUE(e);
                if (!e)
                    return int(QDialog::Rejected);
                e->FormActivate();
                EXPECT_EQ(e->dtpFrom1->month(), "202402");
                e->dtpFrom1->setMonth(u"202401"_s);
                e->edRatio1->setText(u"12"_s);
                e->edMonthly1->setValue(30000);
                e->RecalcSubtotals();
                (save ? e->btnSave : e->btnExit)->click();
                return e->result();
            });
            picker->BitBtn4->click();
        };
        // Leaving the entry dialog must add no row, and the same input saved afterwards must add
        // exactly one. Running the exit first shows that nothing of it is carried over.
        entry(false);
        EXPECT_TRUE(picker->listRows().isEmpty());
        entry(true);
        EXPECT_EQ(picker->listRows().size(), 1);
        EXPECT_EQ(picker->listRows().value(0).value(16), "600");
        ui.expectModal([&](QDialog* dialog) {
            auto* list = qobject_cast<TfBJQC*>(dialog);
            EXPECT_TRUE(list);
            if (!list)
                return int(QDialog::Rejected);
            list->FormActivate();
            // Saving the document asks for a file name and then opens the result, so both
            // expectations must be waiting before MakeList runs. The list dialog is itself
            // answered inside the picker's handler, three levels below the click on the book.
            ui.expectFileDialog({out}, zkw::ui::FileDialogKind::Save);
            ui.expectOpenUrl();
            list->MakeList(u"10"_s);
            return int(QDialog::Accepted);
        });
        picker->BitBtn5->click();
        return int(QDialog::Rejected);
    });
    book.btnBG->click();
    // The totals outlive the picker, even though it was closed as rejected. RptBJQC.Total is in
    // yuan, unlike the 30000 fen typed into the entry field.
    EXPECT_EQ(RptBJQC.Num, 1);
    EXPECT_EQ(RptBJQC.Total, 600);
    EXPECT_TRUE(QFile::exists(out));
}

} // namespace

namespace {

// The prints reach the seam with the records as the forms filled them.
class RemittanceBookPrints : public RemittanceBook {
protected:
    // The base SetUp comes first because unit() and the insert need its database. The 600 yuan
    // supplementary row in March lets the book for 202403 pass the local data check and gives the
    // edit dialog a figure to show.
    void SetUp() override
    {
        RemittanceBook::SetUp();
        FillReportFolder(SysInfo.RptPath);
        SysInfo.CompanyName = u"示例单位"_s;
        SysInfo.Account = u"887460931205"_s;
        unit("10", "202402");
        dm->Conn.exec(u"insert into RPT_BJ (operid, workdate, zhlx, pri_account, bjhe) values "
                      u"('1', '20240305', '10', '123456789012', 600)"_s);
    }
    // RptInfo is global and outlives the forms and grids of a test body, so the report and the
    // grid pointer are cleared before the base takes the rest down.
    void TearDown() override
    {
        ClearReport();
        RptInfo.RptGrid = nullptr;
        RemittanceBook::TearDown();
    }
};

// Runs three prints on one form: the supplementary book, the change list and the edited book. The
// growing report count ties each click to its print, and the globals are read afterwards to see
// what the report was given.
TEST_F(RemittanceBookPrints, BookChangeListAndEditedBook)
{
    ScriptedUi ui;
    TfHJS f;
    f.FormShow();
    // The payment date serves twice: as HJ.Date in the book and as the last day of the change
    // list's window, which the change of 10 March falls into.
    f.dtpPayDate->setDate(QDate(2024, 3, 20));
    f.rbBJ->click(); // the supplementary variant asks the centre nothing
    f.edBank->setText(u" 工行文一支行 "_s);
    f.edCheque->setText(u"12345"_s);
    ui.expectMessage(kCutNotice).expectReport(u"岷安市公积金汇缴书.xml"_s);
    f.btnHJS->click();
    EXPECT_FALSE(HJ.isHJ);
    EXPECT_EQ(HJ.Bank, "工行文一支行");
    EXPECT_EQ(HJ.aNumber, "12345");
    EXPECT_EQ(HJ.Date, "2024-03-20");
    EXPECT_EQ(RptInfo.Date, "202403");
    ASSERT_EQ(ui.reports().size(), 1);

    // The change list of the basic account.
    f.rbHJ->click();
    change("c1", "20240310", "1", "123456780205", "1");
    ui.expectReport({});
    f.btnBG->click();
    ASSERT_EQ(ui.reports().size(), 2);
    EXPECT_EQ(RptInfo.TotalRecord, 1);

    // The edited book: the figures before, the edited ones printed, the figures again after the print.
    f.rbBJ->click();
    RptInfo.hjyear = u"2024"_s;
    RptInfo.hjmonth = u"03"_s;
    HJ.isHJ = false;
    TFmodihjs edit(&f);
    edit.FormActivate();
    EXPECT_EQ(edit.edThisSumOld->text(), "￥600.00");
    edit.edLastSum->setValue(2520000);
    edit.edThisSum->setValue(2580000);
    edit.edLastNum->setText(u"35"_s);
    edit.edThisNum->setText(u"36"_s);
    // Inserted after the dialog has read its figures and before the print. The old sum can become
    // 600 + 400 = 1000 only if the dialog queries again once the print is done, while updateHJS
    // keeps the typed 25200.
    dm->Conn.exec(u"insert into RPT_BJ (operid, workdate, zhlx, pri_account, bjhe) values "
                  u"('2', '20240306', '10', '123456789024', 400)"_s);
    ui.expectMessage(kCutNotice).expectReport(u"岷安市公积金汇缴书.xml"_s);
    edit.btnPrint->click();
    ASSERT_EQ(ui.reports().size(), 3);
    EXPECT_EQ(updateHJS.lasthj, "25200");
    EXPECT_EQ(updateHJS.thishjnum, "36");
    EXPECT_EQ(edit.edThisSumOld->text(), "￥1000.00");
}

} // namespace
