// The monthly deposit cap adjustment: who is listed, the recalculation, the correction file byte for byte,
// the stops before sending, the salary workbook, the modes, and both submissions against the stand-in
// centre on both transports.

#include "Bunzip2.h"
#include "DirectConnectEndToEnd.h"
#include "TestFiles.h"

#include "BusinessRecords.h"
#include "DataGrid.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "IdCard.h"
#include "JstzForms.h"
#include "RcJstz.h"
#include "RcJstzForm.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "Workbook.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>

using namespace zkwtest;
using zkw::fake::CannedReply;

namespace {

// Expected files are built as QString and encoded at the very end, so the padding in the helpers
// below counts characters, not bytes. The eight-character company name padded to 120 gets 112
// spaces and takes 128 bytes once encoded.
QByteArray gb(const QString& text) { return QStringEncoder("GB18030").encode(text); }

const QString kUnit = QStringLiteral("887460931205");
const QString kSuppUnit = QStringLiteral("209887460932");
// An ID stored in 18 characters whose 15-character form the workbook may carry.
const QString kId15 = QStringLiteral("350102800101123");
const QString kId18 = Id15To18(kId15);

// One seeded employee. The salary is text because the seed binds it as text, and the ID is a
// QString so that it can hold the converted kId18.
struct Person {
    const char* account;
    const char* name;
    QString id;
    const char* salary;
    const char* suppAccount; // nullptr: none
};

// The unit (both funds paid June 2024) and its staff: basic accounts with a supplementary twin where given.
void seedCapUnit(zkw::db::Connection& conn, const QList<Person>& staff)
{
    SysInfo.strAppYear = QStringLiteral("2024");
    SysInfo.Account = kUnit;
    SysInfo.CompanyName = QStringLiteral("明湖示例有限公司");
    // The 36549 bounds the salary that deposits are worked out from. A salary of 40000 gives 12%
    // of 36549 = 4385.88, rounded to 4386 and doubled to 8772, which SalaryWorkbook expects.
    JCJSRows = {{"202001", "203012", "36549", "2590", "2590", "12|10|8|7|5", "5|3|1", "1", "2024", ""}};
    // Emptied first, so that the exact row lists the tests compare hold nobody but the given
    // staff.
    for (const char* t : {"tb07_unit", "tb02_private", "tb01_private_basic", "tb02_private_RC_JSTZ"})
        conn.exec(QStringLiteral("delete from ") + QLatin1String(t));
    // The ratios 12 and 5 drive every expected deposit: each is applied to the salary, rounded to
    // a whole yuan and doubled. For 23496 the basic fund gives 2819.52, so 2820 and then 5640.
    conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag) values "
                             "('10', ?, '202406', '12', '0'), ('20', ?, '202406', '5', '0')"),
              {kUnit, kSuppUnit});
    for (const Person& p : staff) {
        const QString account = QString::fromLatin1(p.account);
        conn.exec(QStringLiteral("insert into tb01_private_basic (pri_account, id_card_num, name, salary) values (?, ?, ?, ?)"),
                  {account, p.id, QString::fromUtf8(p.name), QString::fromLatin1(p.salary)});
        // A basic row carries its own account in pri_account1 as well. The supplementary row below
        // puts the basic account there, and that is what ties the twin to its person.
        conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, unit_code, hj_state, name, "
                                 "month_pay) values ('10', ?, ?, ?, '010', ?, 5638)"),
                  {account, account, kUnit, QString::fromUtf8(p.name)});
        if (p.suppAccount)
            conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, unit_code, hj_state, name, "
                                     "month_pay) values ('20', ?, ?, ?, '010', ?, 1200)"),
                      {QString::fromLatin1(p.suppAccount), account, kSuppUnit, QString::fromUtf8(p.name)});
    }
}

// The first person has a supplementary twin and a salary well above the threshold. The second has
// no twin and sits exactly on 23496, so the pair covers both the optional account and the
// inclusive lower bound.
const QList<Person> kStaff = {
    {"123456789012", "张三", kId18, "30000", "209123456789"},
    {"123456789024", "李四", QStringLiteral("110101198512121230"), "23496", nullptr},
};

QStringList capRows(zkw::db::Connection& conn)
{
    // Each row becomes one string: account, salary, basic deposit, twin account, twin deposit. The
    // ifnull calls matter because a NULL in a concatenation would turn the whole string into NULL
    // for a person without a twin.
    return column(conn, "select pri_account || ' ' || gz || ' ' || month_pay_afterJSTZ || ' ' || "
                        "ifnull(pri_account_extra, '-') || ' ' || ifnull(month_pay_afterJSTZ_extra, '-') "
                        "from tb02_private_RC_JSTZ order by rowid");
}

QString capHeader(const char* fund, const char* count, const char* total, const QString& unit)
{
    // Fixed widths: unit 12, fund 1, count 5, total 14, two ratio digits, name 120, then CRLF. The
    // count and total arrive already zero-padded from the caller, for example "00002" and
    // "00000012840.00".
    return unit.leftJustified(12, u' ') + QLatin1String(fund) + QLatin1String(count) + QLatin1String(total) +
           QStringLiteral("00") + QStringLiteral("明湖示例有限公司").leftJustified(120, u' ') + QStringLiteral("\r\n");
}

QString capRecord(const QString& unit, const char* account, const char* fund, const char* deposit, const char* salary,
                  const QString& id, const QString& name)
{
    // Fixed widths: unit 12, account 12, fund 1, deposit 8 with one decimal, two ratio digits,
    // salary 9 with two decimals, ID 18, name 120, then CRLF. The numbers must come zero-padded,
    // as in "007200.0" and "030000.00".
    return unit.leftJustified(12, u' ') + QLatin1String(account) + QLatin1String(fund) + QLatin1String(deposit) +
           QStringLiteral("00") + QLatin1String(salary) + id.leftJustified(18, u' ') + name.leftJustified(120, u' ') +
           QStringLiteral("\r\n");
}

// Runs the calculation, file and form code directly on the seeded unit. The code under test keeps
// its state in the globals RC_JSTZ, JSTZ, SysInfo and JCJSRows, so SetUp gives them known values
// before each test.
class RcJstzTest : public OperationsTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, because the seed already writes through dm->Conn.
        OperationsTest::SetUp();
        seedCapUnit(dm->Conn, kStaff);
        LoadCodeListsFrom(DM->aqTemp);
        // Error counts and flags live in these globals and would otherwise carry over from the
        // preceding test.
        RC_JSTZ = {};
        JSTZ = {};
    }
    void TearDown() override
    {
        // The rows are global and outlive the fixture, so they are dropped before other tests can
        // calculate with them.
        JCJSRows.clear();
        OperationsTest::TearDown();
    }
};

} // namespace

// Listed from a salary of 23496 on, with the supplementary twin where the person has one; the unit rows'
// last pay month before August 2019 keeps its accounts out.
TEST_F(RcJstzTest, RefillListsCappedStaff)
{
    // Every case states the salary and both pay months, because the database keeps the values of
    // the case before. Only the first person's salary varies; the second stays at 23496 as a
    // control.
    const struct {
        const char* label;
        const char* salary;
        const char* basicPaid;
        const char* suppPaid;
        QStringList rows;
    } cases[] = {
        {"both funds", "30000", "202406", "202406",
         {"123456789012 30000 7200 209123456789 3000", "123456789024 23496 5640 - -"}},
        {"one cent below the cap", "23495.99", "202406", "202406", {"123456789024 23496 5640 - -"}},
        {"supplementary unit behind", "30000", "202406", "201907",
         {"123456789012 30000 7200 - -", "123456789024 23496 5640 - -"}},
        {"basic unit behind", "30000", "201907", "202406", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        dm->Conn.exec(QStringLiteral("update tb01_private_basic set salary = ? where pri_account = '123456789012'"),
                      {QString::fromLatin1(c.salary)});
        dm->Conn.exec(QStringLiteral("update tb07_unit set last_pay_month = ? where zhlx = '10'"), {QString::fromLatin1(c.basicPaid)});
        dm->Conn.exec(QStringLiteral("update tb07_unit set last_pay_month = ? where zhlx = '20'"), {QString::fromLatin1(c.suppPaid)});
        // The refill must replace the earlier list rather than add to it, since each case expects
        // exactly its own rows. With the supplementary unit behind, only the twin's columns go
        // empty; with the basic unit behind, nobody is listed even though the supplementary unit
        // is up to date.
        RefillRcJstz();
        EXPECT_EQ(capRows(dm->Conn), c.rows);
        EXPECT_EQ(RC_JSTZ.iError, 0);
    }
}

// The recalculation counts salaries out of range without correcting them.
TEST_F(RcJstzTest, RecalcCountsSalariesOutOfRange)
{
    RefillRcJstz();
    // One cent below the lower bound of 23496.
    dm->Conn.exec(QStringLiteral("update tb02_private_RC_JSTZ set gz = 23495.99 where pri_account = '123456789024'"));
    // Too large for the range. Written with two decimals it would also need ten characters, where
    // a correction record has nine for the salary.
    dm->Conn.exec(QStringLiteral("update tb02_private_RC_JSTZ set gz = 1000000 where pri_account = '123456789012'"));
    // The recalculation returns true although rows are wrong. Callers learn of the errors from
    // iError and boocheck, not from the result.
    ASSERT_TRUE(RcJstzRecalc());
    EXPECT_EQ(RC_JSTZ.iError, 2);
    EXPECT_FALSE(RC_JSTZ.boocheck);
    EXPECT_EQ(column(dm->Conn, "select gz from tb02_private_RC_JSTZ order by rowid"), QStringList({"1000000", "23495.99"}));
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(RcJstzRowIsWrong(DM->aqRC_JSTZ, row));
}

// Both funds' files: every row for the basic fund, only rows with a twin for the supplementary one; ratios "0".
TEST_F(RcJstzTest, CorrectionFilesOfBothFunds)
{
    RefillRcJstz();
    QString error;
    // True selects the basic fund and false the supplementary one. The result is optional, so it
    // is asserted before being dereferenced.
    const auto basic = RcJstzUploadBytes(true, &error);
    ASSERT_TRUE(basic) << error.toStdString();
    // The header's total is the sum of the new deposits, 7200 + 5640 = 12840, and its count is the
    // number of records that follow.
    EXPECT_EQ(*basic, gb(capHeader("1", "00002", "00000012840.00", kUnit) +
                         capRecord(kUnit, "123456789012", "1", "007200.0", "030000.00", kId18, QStringLiteral("张三")) +
                         capRecord(kUnit, "123456789024", "1", "005640.0", "023496.00", QStringLiteral("110101198512121230"),
                                   QStringLiteral("李四"))));
    const auto supp = RcJstzUploadBytes(false, &error);
    ASSERT_TRUE(supp) << error.toStdString();
    // The supplementary file uses the other unit code and the twin's account but the same person's
    // salary and ID. The deposit is 5% of 30000 = 1500, doubled to 3000.
    EXPECT_EQ(*supp, gb(capHeader("2", "00001", "00000003000.00", kSuppUnit) +
                        capRecord(kSuppUnit, "209123456789", "2", "003000.0", "030000.00", kId18, QStringLiteral("张三"))));
    // A name holding a line break refuses the file.
    dm->Conn.exec(QStringLiteral("update tb02_private_RC_JSTZ set name = '李\r四' where pri_account = '123456789024'"));
    // Records end in CRLF, so a line break inside a name would split one record in two. The whole
    // file is refused, and the message names the account at fault.
    EXPECT_FALSE(RcJstzUploadBytes(true, &error));
    EXPECT_EQ(error, QStringLiteral("职工账号123456789024的数据含有换行符，不能写入上传文件！"));
}

// The stops before anything is sent.
TEST_F(RcJstzTest, SubmissionStops)
{
    // The list is filled while the unit is paid up to 202406. Once the month is set back below, a
    // refill would leave it empty.
    RefillRcJstz();
    {
        ScriptedUi ui;
        // The count is set by hand; the rows themselves are valid. This shows that the submission
        // stops on the stored count.
        RC_JSTZ.iError = 2;
        ui.expectMessage(QStringLiteral("共有2个错误!请立即更正后再进行校验"));
        EXPECT_EQ(SendRcJstzFunds(true), 0);
    }
    {
        ScriptedUi ui;
        // Cleared so that the error stop does not answer before the pay month is looked at.
        RC_JSTZ.iError = 0;
        // February 2019 is the last month that this stop refuses. Its limit is March 2019, earlier
        // than the August 2019 limit of the listing and the menu check.
        dm->Conn.exec(QStringLiteral("update tb07_unit set last_pay_month = '201902' where zhlx = '10'"));
        ui.expectMessage(QStringLiteral("单位基本公积金账户末次汇缴月份小于2019年3月，不能进行月缴存额上限调整！"));
        EXPECT_EQ(SendRcJstzFunds(true), 0);
    }
    EXPECT_TRUE(centre->requests().isEmpty());
}

// The menu's check on the basic fund's last pay month.
TEST_F(RcJstzTest, MenuCheckOnTheLastPayMonth)
{
    // 201907 and 201908 stand on either side of the limit: July is refused, August passes.
    for (const auto& [month, refused] : {std::pair{"201907", true}, {"201908", false}, {"202406", false}}) {
        dm->Conn.exec(QStringLiteral("update tb07_unit set last_pay_month = ? where zhlx = '10'"), {QString::fromLatin1(month)});
        EXPECT_EQ(RcJstzPayMonthRefusal().isEmpty(), !refused) << month;
    }
    // The loop leaves the month at 202406, so the refusal is an empty string here.
    EXPECT_EQ(RcJstzPayMonthRefusal(), QString());
    dm->Conn.exec(QStringLiteral("update tb07_unit set last_pay_month = '201907' where zhlx = '10'"));
    EXPECT_EQ(RcJstzPayMonthRefusal(), QStringLiteral("单位未完成8月份汇缴，无法办理月缴存额上限调整。"));
}

// The salary workbook: IDs in either form, column F marked, the failures counted; a bad salary or wrong
// titles change nothing and leave the workbook as it was.
TEST_F(RcJstzTest, SalaryWorkbook)
{
    RefillRcJstz();
    const QString file = dir.file(QStringLiteral("cap.xlsx"));
    // The ASSERT inside the lambda leaves only the lambda on failure, not the test.
    const auto write = [&](const QList<QStringList>& rows) {
        zkw::workbook::Sheet s;
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                s.setText(r, c, rows[r][c]);
        ASSERT_TRUE(zkw::workbook::writeWorkbook(s, file));
    };
    const QStringList titles = {QStringLiteral("姓名"), QStringLiteral("身份证号"), QStringLiteral("工资")};
    // The first data row carries the 15-character ID while the database holds the 18-character
    // one, so it matches only if both forms are compared. The second row belongs to nobody on the
    // list and has to be counted as a failure.
    write({titles, {QStringLiteral("张三"), kId15, QStringLiteral("40000")}, {QStringLiteral("某"), QStringLiteral("1"), QStringLiteral("30000")}});
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("导入完毕！\r存在1条错误记录，详情请查看导入文件！"));
        EXPECT_TRUE(ImportRcJstzWorkbookFile(file));
    }
    // The salary is stored as 40000, but the deposits stop at the base of 36549: 4386 doubled is
    // 8772, and 5% = 1827.45, rounded to 1827 and doubled, is 3654. The person missing from the
    // workbook keeps the old figures.
    EXPECT_EQ(capRows(dm->Conn), QStringList({"123456789012 40000 8772 209123456789 3654", "123456789024 23496 5640 - -"}));
    auto marked = zkw::workbook::readWorkbook(file);
    ASSERT_TRUE(marked);
    // Rows and columns count from zero here, so column 5 is F and row 1 is the first line under
    // the titles.
    EXPECT_EQ(marked->text(1, 5), QStringLiteral("成功"));
    EXPECT_EQ(marked->text(2, 5), QStringLiteral("失败"));

    // In the first case a valid 25000 comes before the bad salary, so the import must not keep
    // rows it has read before the error. The message counts rows from one with the titles
    // included, hence row 3 for the second person.
    const struct {
        const char* label;
        QList<QStringList> rows;
        QString message;
    } refused[] = {
        {"salary no number", {titles, {QStringLiteral("张三"), kId18, QStringLiteral("25000")}, {QStringLiteral("李四"), QStringLiteral("110101198512121230"), QStringLiteral("abc")}},
         QStringLiteral("导入过程出错！\r第3行C列“工资”不是数字：abc")},
        {"second title", {{QStringLiteral("姓名"), QStringLiteral("身份证"), QStringLiteral("工资")}, {QStringLiteral("张三"), kId18, QStringLiteral("25000")}},
         QStringLiteral("格式不正确！第二列必须有“身份证号”!")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.label);
        write(c.rows);
        // Taken before the import, to prove that a refused workbook gets no marks in column F.
        const QByteArray before = fileBytes(file);
        ScriptedUi ui;
        ui.expectMessage(c.message);
        EXPECT_FALSE(ImportRcJstzWorkbookFile(file));
        // Still the figures of the successful import above; 25000 must not show up.
        EXPECT_EQ(capRows(dm->Conn), QStringList({"123456789012 40000 8772 209123456789 3654", "123456789024 23496 5640 - -"}));
        EXPECT_EQ(fileBytes(file), before);
    }
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("文件不存在！"));
    EXPECT_FALSE(ImportRcJstzWorkbookFile(dir.file(QStringLiteral("none.xls"))));
}

// The modes: the one-key mode locks the salary and the batch buttons; going back to it drops corrections.
TEST_F(RcJstzTest, ModesAndBulkEdit)
{
    TfRC_JSTZ form;
    form.FormShow();
    // The form is never shown on screen, so isVisible() would be false for each button.
    // isVisibleTo() tells whether a button would appear along with the form.
    EXPECT_TRUE(form.btnYJTZ->isVisibleTo(&form));
    EXPECT_FALSE(form.btnCheck->isVisibleTo(&form));
    EXPECT_FALSE(form.btnPLXG->isEnabled());
    form.rbXGGZ->setChecked(true);
    form.ModeChanged();
    EXPECT_FALSE(form.btnYJTZ->isVisibleTo(&form));
    EXPECT_TRUE(form.btnCheck->isVisibleTo(&form));
    EXPECT_TRUE(form.btnPLXG->isEnabled());
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("请选择要批量修改的人员信息！"));
    // Nothing is selected yet, so the click must end in the message and open no dialog.
    form.btnPLXG->click();
    form.btnSelectAll->click();
    ui.expectModal([](QDialog* d) {
        auto* g = qobject_cast<TfGZXG*>(d);
        EXPECT_NE(g, nullptr);
        // EXPECT_NE records a failure but carries on, so the pointer needs its own guard.
        if (g) {
            // A salary of 100 lies below the bound and is raised to 23496 for everyone selected.
            // The deposits follow: 5640 for the basic fund, and 5% = 1174.8, rounded to 1175 and
            // doubled to 2350, for the twin.
            g->Edit1->setText(QStringLiteral("100"));
            g->btnSave->click();
        }
        return 0;
    });
    form.btnPLXG->click();
    EXPECT_EQ(capRows(dm->Conn), QStringList({"123456789012 23496 5640 209123456789 2350", "123456789024 23496 5640 - -"}));
    form.rbYJTZ->setChecked(true);
    form.ModeChanged();
    // The batch edit touched only the adjustment list, so returning to the one-key mode brings
    // back the stored salary of 30000 and its deposits.
    EXPECT_EQ(capRows(dm->Conn), QStringList({"123456789012 30000 7200 209123456789 3000", "123456789024 23496 5640 - -"}));
    EXPECT_FALSE(form.btnPLXG->isEnabled());
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    form.btnExit->click();
    // Leaving the form clears the fund type in the shared JSTZ state.
    EXPECT_TRUE(JSTZ.strZHLX.isEmpty());
}

// ---- end to end ----

namespace {

class RcJstzEndToEnd : public DirectConnectEndToEnd {
protected:
    void SetUp() override
    {
        DirectConnectEndToEnd::SetUp();
        seedCapUnit(dm->Conn, kStaff);
        LoadCodeListsFrom(DM->aqTemp);
        RC_JSTZ = {};
        JSTZ = {};
    }
    // The form in the given mode, "一键调整" or "信息校验及上传" pressed with both questions answered Yes.
    void submit(bool oneKey, const QStringList& outcomes)
    {
        TfRC_JSTZ form;
        form.FormShow();
        if (!oneKey) {
            form.rbXGGZ->setChecked(true);
            form.ModeChanged();
        }
        ScriptedUi ui;
        // Only the one-key mode asks about the salaries, and it asks before the question about
        // recalculating that both modes share.
        if (oneKey)
            ui.expectMessage(QStringLiteral("单位年度基数调整时提供的职工工资是否正确？"), IDYES);
        ui.expectMessage(QStringLiteral("系统将重新计算原缴存金额已达上限职工的月缴存额，是否确认？"), IDYES);
        // One message per fund sent, basic first, so the list's length also tells how many funds
        // should have been submitted.
        for (const QString& o : outcomes)
            ui.expectMessage(o);
        (oneKey ? form.btnYJTZ : form.btnCheck)->click();
        EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
        form.btnExit->click();
    }
};

} // namespace

// "1" is the signed direct transport and "0" the browser's; the same expectations must hold for
// both.
INSTANTIATE_TEST_SUITE_P(Transports, RcJstzEndToEnd, ::testing::Values("1", "0"), TransportName);

TEST_P(RcJstzEndToEnd, OneKeyBothFunds)
{
    // Answers are scripted in the order of the funds: the first goes to the basic fund, the second
    // to the supplementary one.
    centre->script(servlet("RCJSTZUploadServlet"), answer("0;RC20240701001"));
    centre->script(servlet("RCJSTZUploadServlet"), answer("0;RC20240701002"));
    submit(true, {QStringLiteral("基本公积金月缴存额上限调整办理成功！"), QStringLiteral("补充公积金月缴存额上限调整办理成功！")});
    // An ASSERT, because the lines below read both requests by index.
    ASSERT_EQ(paths(), QStringList({servlet("RCJSTZUploadServlet"), servlet("RCJSTZUploadServlet")}));
    // The one-key mode uploads no file, so filename stays empty and yjtz is 1. The num key counts
    // the people of that fund: two with a basic account, one with a twin.
    EXPECT_TRUE(keys(0).startsWith("accountType=1&filename=&num=2&yjtz=1")) << keys(0).toStdString();
    EXPECT_TRUE(keys(1).startsWith("accountType=2&filename=&num=1&yjtz=1")) << keys(1).toStdString();
    // Each successful answer's number replaces the one before, so the supplementary fund's
    // remains.
    EXPECT_EQ(FtpParams.operid, "RC20240701002");
}

// A basic refusal names the centre's reasons and stops: the supplementary fund is not sent.
TEST_P(RcJstzEndToEnd, BasicRefusalStops)
{
    // The leading 1 means refused. The third and fourth fields appear in the message, while the
    // number in the second does not.
    centre->script(servlet("RCJSTZUploadServlet"), answer("1;RC9;工资不符;123456789012 工资不符"));
    submit(true, {QStringLiteral("基本公积金月缴存额上限调整办理失败！\n\r工资不符\n\r123456789012 工资不符")});
    EXPECT_EQ(paths(), QStringList{servlet("RCJSTZUploadServlet")});
}

// A unit without supplementary accounts: the basic fund alone, no second message.
TEST_P(RcJstzEndToEnd, NoSupplementaryAccounts)
{
    // Deleted before submit opens the form, so that the list is filled without any twin.
    dm->Conn.exec(QStringLiteral("delete from tb02_private where zhlx = '20'"));
    centre->script(servlet("RCJSTZUploadServlet"), answer("0;RC20240701001"));
    submit(true, {QStringLiteral("基本公积金月缴存额上限调整办理成功！")});
    EXPECT_EQ(paths(), QStringList{servlet("RCJSTZUploadServlet")});
}

// The correction mode uploads the file of each fund and names it in the follow-up; the per-person
// details of a refusal go one to a line.
TEST_P(RcJstzEndToEnd, CorrectionFiles)
{
    // The upload answers with the stored file name and a line feed. The follow-up must send the
    // name without that line feed, as the check on keys(1) shows.
    centre->script(servlet("UploadNewServlet"), QByteArray("887460931205_RC.bz2\n"));
    centre->script(servlet("RCJSTZUploadServlet"), answer("0;RC20240701001"));
    centre->script(servlet("UploadNewServlet"), QByteArray("209887460932_RC.bz2\n"));
    // The bar separates the details of several people; the message puts each on its own line. The
    // basic fund's success, reported earlier, stands regardless.
    centre->script(servlet("RCJSTZUploadServlet"), answer("1;RC20240701002;部分失败;209123456789 超限|其他"));
    submit(false, {QStringLiteral("基本公积金月缴存额上限调整办理成功！"),
                   QStringLiteral("补充公积金月缴存额上限调整办理失败！\n\r部分失败\n\r209123456789 超限\n\r其他")});
    ASSERT_EQ(paths(), QStringList({servlet("UploadNewServlet"), servlet("RCJSTZUploadServlet"), servlet("UploadNewServlet"),
                                    servlet("RCJSTZUploadServlet")}));
    // The requests alternate: 0 and 2 are the uploads, 1 and 3 their follow-ups. The body is
    // compressed, so it is unpacked before being compared with the same bytes that
    // CorrectionFilesOfBothFunds expects.
    EXPECT_EQ(bunzip2(upload(0).body),
              gb(capHeader("1", "00002", "00000012840.00", kUnit) +
                 capRecord(kUnit, "123456789012", "1", "007200.0", "030000.00", kId18, QStringLiteral("张三")) +
                 capRecord(kUnit, "123456789024", "1", "005640.0", "023496.00", QStringLiteral("110101198512121230"),
                           QStringLiteral("李四"))));
    EXPECT_TRUE(keys(1).startsWith("accountType=1&filename=887460931205_RC.bz2&num=2&yjtz=0")) << keys(1).toStdString();
    EXPECT_EQ(bunzip2(upload(2).body),
              gb(capHeader("2", "00001", "00000003000.00", kSuppUnit) +
                 capRecord(kSuppUnit, "209123456789", "2", "003000.0", "030000.00", kId18, QStringLiteral("张三"))));
    // Here yjtz is 0 and the file name is the supplementary unit's own, so the two funds' files
    // cannot be mixed up.
    EXPECT_TRUE(keys(3).startsWith("accountType=2&filename=209887460932_RC.bz2&num=1&yjtz=0")) << keys(3).toStdString();
}

// A salary typed below the cap in the correction mode turns the row red and blocks the submission.
TEST_P(RcJstzEndToEnd, SalaryBelowTheCapBlocks)
{
    TfRC_JSTZ form;
    form.FormShow();
    form.rbXGGZ->setChecked(true);
    form.ModeChanged();
    auto& q = DM->aqRC_JSTZ;
    ScriptedUi ui;
    // Raised only around the edit and lowered before the button is pressed.
    SysInfo.IsFirst = true;
    ui.expectMessage(QStringLiteral("输入非法值！")); // reported, kept
    q.setRecNo(1);
    q.edit();
    // One cent below 23496. The value stays in the row after the message, so the later
    // recalculation finds it again.
    q.fieldByName(QStringLiteral("gz")).setValue(23495.99);
    q.post();
    SysInfo.IsFirst = false;
    ui.expectMessage(QStringLiteral("系统将重新计算原缴存金额已达上限职工的月缴存额，是否确认？"), IDYES);
    // The recalculation runs once the question is answered Yes, counts the one bad row, and the
    // submission ends there.
    ui.expectMessage(QStringLiteral("共有1个错误!请立即更正后再进行校验"));
    form.btnCheck->click();
    EXPECT_TRUE(form.errorShading);
    // The edited person is the first row of the grid, which must now be shaded red.
    EXPECT_EQ(form.DBGridEh1->cellColors(0, 0).background, QColor(255, 0, 0));
    EXPECT_TRUE(centre->requests().isEmpty());
    EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join('\n').toStdString();
    form.btnExit->click();
}
