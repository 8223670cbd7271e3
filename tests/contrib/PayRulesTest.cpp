// The payment form's rules on a fresh local database: the only month the unit may remit, the checks of
// the form, the month typed again before an order, the confirmation's texts and the payer accounts.

#include "AccountData.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "PayerAccounts.h"
#include "Records.h"
#include "RemittancePay.h"
#include "RulesFixture.h"
#include "ScriptedUi.h"
#include "TemplateDb.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

// Gives each test its own temporary directory and template database with three known clearing
// numbers, and clears the global records before and after. The rules under test read and write
// globals such as ZLHBJInfo, HJ and RptInfo, so tests stay independent only through this reset.
// The helpers insert unit and payer rows that vary just in the columns the rules look at.
class PayRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before AppPath is set, as a later reset would hit that value too.
        ResetGlobalRecords();
        SysInfo.AppPath = dir.path() + u'/';
        db = std::make_unique<TemplateDataModule>(dir.path());
        LoadCodeListsFrom(DM->aqTemp);
        // Replaces the template's banks with a fixed set. 中国银行 deliberately has two clearing
        // numbers: looking the bank up must give one, yet checking an entry must accept either.
        conn().exec(QStringLiteral("delete from Dic_QingSuan"));
        conn().execScript("insert into Dic_QingSuan (qs_account, bankname) values ('105391000013', '中国建设银行');"
                          "insert into Dic_QingSuan (qs_account, bankname) values ('104391000010', '中国银行');"
                          "insert into Dic_QingSuan (qs_account, bankname) values ('104391000099', '中国银行');");
    }
    // The bank list and the replacement hook are globals that single tests fill in. Left alone,
    // they would carry over into whichever test runs next.
    void TearDown() override
    {
        ClearingBankList.clear();
        ChoosePayerAccountToReplace = nullptr;
        db.reset();
        ResetGlobalRecords();
    }
    zkw::db::Connection& conn() { return db->conn(); }
    // Adds the unit's row for one account type. Months are yyyymm and dates yyyymmdd, both as
    // text, so a test can also pass blanks.
    void unit(const char* zhlx, const char* last, const char* open)
    {
        conn().exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, open_date) values (?, "
                                   "'887460931205', ?, ?)"),
                    {zhlx, last, open});
    }
    // Stores a payer whose account and mobile number are the only things that vary, enough to tell
    // rows apart.
    void payer(const char* account, const char* mobile = "13800000000")
    {
        conn().exec(QStringLiteral("insert into EX_HBJZFZH (account, bankname, accountname, qs_account, mobile, orgacode) "
                                   "values (?, '中国建设银行', '明湖示例有限公司', '105391000013', ?, '91350100X')"),
                    {account, mobile});
    }
    // Reads the parameter directly and untrimmed, so a test can see whether the code left its
    // spaces alone. An absent row gives an empty string.
    QString hbjAccount()
    {
        return zkwtest::column(conn(), QStringLiteral("select ValueChar from SysParam where ParamID = 'hbj_account'")).value(0);
    }

    // Declared before db because members are destroyed in reverse order: the database has to be
    // gone before its directory is.
    zkwtest::TempDir dir;
    std::unique_ptr<TemplateDataModule> db;
};

TEST_F(PayRules, ExpectedMonthOfEachAccountType)
{
    unit("10", "202404", "20150301");
    // Blank instead of absent: a last month made of spaces has to count as never remitted and fall
    // back on the opening date.
    unit("20", "  ", "20240115");
    EXPECT_EQ(GetLastHJMonth(QStringLiteral("10")), QStringLiteral("202404"));
    EXPECT_EQ(GetHJYearMonth(QStringLiteral("10")), QStringLiteral("202405"));
    // Never remitted, opened in January: the month before is December, so January is expected.
    EXPECT_EQ(GetLastHJMonth(QStringLiteral("20")), QStringLiteral("202312"));
    EXPECT_EQ(GetHJYearMonth(QStringLiteral("20")), QStringLiteral("202401"));
    // Without a row for the account type there is neither a last nor an expected month, and both
    // come back empty rather than as a guess.
    conn().exec(QStringLiteral("delete from tb07_unit where zhlx = '20'"));
    EXPECT_EQ(GetLastHJMonth(QStringLiteral("20")), QString());
    EXPECT_EQ(GetHJYearMonth(QStringLiteral("20")), QString());
    unit("20", "202312", "20100101"); // a December rolls over the year
    EXPECT_EQ(GetHJYearMonth(QStringLiteral("20")), QStringLiteral("202401"));
}

// The typed text is checked for its form first and compared with the expected month 202405
// afterwards. An earlier month is reported as already remitted, a later one as not reached yet,
// and an empty entry gives Nothing without a message.
TEST_F(PayRules, MonthTypedAgain)
{
    const QString again = QStringLiteral("输入不正确，请重新确认汇缴月份！\r\r");
    // The badly formed entries show that six plain digits are required. "-20245" has six
    // characters and reads as a number, and the full-width digits count as digits in Unicode, so
    // testing the length or converting to a number would let them through.
    const struct {
        const char* typed;
        RetypedMonth verdict;
        QString message;
    } cases[] = {
        {"", RetypedMonth::Nothing, {}},
        {"202405", RetypedMonth::Send, {}},
        {"20245", RetypedMonth::Refused, QStringLiteral("输入不正确，请重新输入汇缴月份！")},
        {"2024-5", RetypedMonth::Refused, QStringLiteral("输入不正确，请重新输入汇缴月份！")},
        {"-20245", RetypedMonth::Refused, QStringLiteral("输入不正确，请重新输入汇缴月份！")},
        {"2024051", RetypedMonth::Refused, QStringLiteral("输入不正确，请重新输入汇缴月份！")},
        {"２０２４０５", RetypedMonth::Refused, QStringLiteral("输入不正确，请重新输入汇缴月份！")},
        {"202404", RetypedMonth::Refused,
         again + QStringLiteral("汇缴月份2024年04月已完成汇缴，为避免重复扣款，请向缴费银行确认是否已发生扣款。")},
        {"202312", RetypedMonth::Refused,
         again + QStringLiteral("汇缴月份2023年12月已完成汇缴，为避免重复扣款，请向缴费银行确认是否已发生扣款。")},
        {"202406", RetypedMonth::Refused, again + QStringLiteral("贵单位尚未汇缴到2024年06月。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Filled beforehand so that the two cases without a message prove that the function clears
        // the text and does not just leave it alone.
        QString message = QStringLiteral("old");
        EXPECT_EQ(CheckRetypedMonth(QString::fromUtf8(c.typed), QStringLiteral("202405"), message), c.verdict);
        EXPECT_EQ(message, c.message);
    }
}

// Breaks one field of a valid form at a time and checks the message, the control to be focused and
// what is written to the global records when the form passes.
TEST_F(PayRules, FormChecksInOrder)
{
    // Last remitted in April 2024, so May is the one month the form may ask for.
    unit("10", "202404", "20150301");
    const PayerRow good{QStringLiteral("3505"), QStringLiteral("中国建设银行"), QStringLiteral("明湖"),
                        QStringLiteral("105391000013"), QStringLiteral("91350100X"), QStringLiteral("13800000000")};
    const auto with = [&](auto change) {
        // A remittance for the basic account in the expected month. The unit row above has the
        // same account type; for the other type no row exists here.
        PaymentForm f{true, true, QStringLiteral("2024"), QStringLiteral("05"), QDate(2024, 6, 3), good};
        change(f);
        return f;
    };
    const QString pickPayer = QStringLiteral("请选择付款账号，或使用“+”添加付款账号信息");
    // Some cases pass on purpose. A month typed as 5 is taken as 05, a supplementary payment may
    // hold plain words in the year field, and a mobile number needs eleven characters, not eleven
    // digits.
    const struct {
        const char* name;
        PaymentForm form;
        QString message; // empty: passes
        QString field;
    } cases[] = {
        {"good", with([](PaymentForm&) {}), {}, {}},
        {"year", with([](PaymentForm& f) { f.year = QStringLiteral("24"); }), QStringLiteral("年份输入出错！"), "Edit1"},
        {"month", with([](PaymentForm& f) { f.month = QStringLiteral("13"); }), QStringLiteral("月份输入出错！"), "Edit2"},
        {"other month", with([](PaymentForm& f) { f.month = QStringLiteral("4"); }),
         QStringLiteral("汇缴年月输入不正确，只能出2024年05月的汇缴表！"), "Edit2"},
        {"one digit month", with([](PaymentForm& f) { f.month = QStringLiteral("5"); }), {}, {}},
        {"supplementary ignores the period",
         with([](PaymentForm& f) { f.remittance = false; f.year = QStringLiteral("漏缴补缴"); f.month = QStringLiteral("04"); }),
         {}, {}},
        {"no bank", with([](PaymentForm& f) { f.payer.bankName = QStringLiteral("  "); }), pickPayer, "ComboBox1"},
        {"no organisation code", with([](PaymentForm& f) { f.payer.orgaCode.clear(); }), pickPayer, "ComboBox1"},
        {"no mobile", with([](PaymentForm& f) { f.payer.mobile = QStringLiteral(" "); }), QStringLiteral("手机号不能为空"), "Edit8"},
        {"ten characters", with([](PaymentForm& f) { f.payer.mobile = QStringLiteral("1380000000"); }),
         QStringLiteral("手机号输入不正确"), "Edit8"},
        {"any eleven characters", with([](PaymentForm& f) { f.payer.mobile = QStringLiteral("abcdefghijk"); }), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both dates are cleared for each case, since values left by an earlier passing case would
        // satisfy the checks below.
        RptInfo.Date.clear();
        HJ.Date.clear();
        zkwtest::ScriptedUi ui;
        if (!c.message.isEmpty())
            ui.expectMessage(c.message, IDOK, MsgIcon::Error);
        QString field;
        // The result and the field have to agree: a form that passes returns true and names no
        // control.
        EXPECT_EQ(CheckData1(c.form, &field), c.message.isEmpty());
        EXPECT_EQ(field, c.field);
        if (c.message.isEmpty()) {
            EXPECT_EQ(HJ.Date, QStringLiteral("2024-06-03"));
            // The period is stored padded to six digits, even when the month was typed as 5. A
            // supplementary payment has no period, so the cleared value stays.
            EXPECT_EQ(RptInfo.Date, c.form.remittance ? QStringLiteral("202405") : QString());
        }
    }
}

// Follows one request from the form to the texts shown for confirmation, first as a remittance for
// the supplementary fund, then as a supplementary payment for the basic one.
TEST_F(PayRules, RequestAndConfirmationTexts)
{
    PaymentForm f{true, false, QStringLiteral("2024"), QStringLiteral("05"), QDate(2024, 6, 3),
                  {QStringLiteral(" 3505 "), QStringLiteral("中国建设银行"), QStringLiteral("明湖"),
                   QStringLiteral("105391000013"), QStringLiteral("91350100X"), QStringLiteral("13800000000")}};
    // An order number left from an earlier payment must not survive into a new request.
    ZLHBJInfo.sOperid = QStringLiteral("old");
    FillPaymentRequest(f);
    EXPECT_TRUE(ZLHBJInfo.sOperid.isEmpty());
    EXPECT_EQ(ZLHBJInfo.sAccount, QStringLiteral(" 3505 ")); // as it stands
    EXPECT_EQ(ZLHBJInfo.sYWLX, QStringLiteral("汇缴"));
    // The second flag of the form decides the account type: false gives 20, true gives 10.
    EXPECT_EQ(ZLHBJInfo.sZHLX, QStringLiteral("20"));
    EXPECT_EQ(ZLHBJInfo.iBJReason, 0);
    // Month, number and amount are set by hand, as the form does not provide them. They are text
    // and appear as given: 8600.00 keeps its decimals and 1200 below gains none.
    ZLHBJInfo.sHJDate = QStringLiteral("202405");
    ZLHBJInfo.sNumber = QStringLiteral("12");
    ZLHBJInfo.sAmount = QStringLiteral("8600.00");
    EXPECT_EQ(PaymentConfirmCaption(), QStringLiteral("直联补充公积金汇缴"));
    EXPECT_EQ(PaymentConfirmTitle(), QStringLiteral("汇缴返回信息"));
    EXPECT_EQ(PaymentConfirmText(), QStringLiteral("    贵单位汇缴信息为2024年05月补充公积金汇缴人数12人，金额8600.00元。"));

    f.remittance = false;
    f.basic = true;
    FillPaymentRequest(f);
    // The reason is 1 for a supplementary payment and 0 for a remittance, so it has to change when
    // the same form is switched over.
    EXPECT_EQ(ZLHBJInfo.iBJReason, 1);
    EXPECT_EQ(ZLHBJInfo.sZHLX, QStringLiteral("10"));
    ZLHBJInfo.sNumber = QStringLiteral("3");
    ZLHBJInfo.sAmount = QStringLiteral("1200");
    EXPECT_EQ(PaymentConfirmCaption(), QStringLiteral("直联基本公积金补缴"));
    // A supplementary payment's text names no month, unlike the remittance text above.
    EXPECT_EQ(PaymentConfirmText(), QStringLiteral("    贵单位基本公积金补缴人数3人，金额1200元。"));
    // An account type other than 10 and 20 is shown as an error in the caption instead of passing
    // for one of the two funds.
    ZLHBJInfo.sZHLX = QStringLiteral("30");
    EXPECT_EQ(PaymentConfirmCaption(), QStringLiteral("直联（账户类型错误）公积金补缴"));
}

TEST_F(PayRules, DeferredUnitAsksBeforeRemitting)
{
    // Before the flag is set the function agrees at once, with no message scripted for it.
    EXPECT_TRUE(ConfirmDeferredUnitRemittance());
    SysInfo.isYQHJUnit = true;
    // The answer to the box is the result: OK continues and Cancel stops the remittance.
    for (const int answer : {IDOK, IDCANCEL}) {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("【缓缴单位提示】缓缴期间，如单位为个别职工办理过缓缴月份补缴，且该职工个人账户未转出单位的，"
                                        "请单位确认已补缴月和本次汇缴月是否重复。如重复，请单位为该职工办理待转出停缴后，再汇缴。"
                                        "避免重复缴存。"),
                         answer);
        EXPECT_EQ(ConfirmDeferredUnitRemittance(), answer == IDOK);
    }
}

// Each faulty row differs from a good one in a single field, and the fault found names both the
// message and the control to return to.
TEST_F(PayRules, NewPayerAccountChecks)
{
    payer("6222000011112222");
    // The spaces are intended. The trailing one in the clearing number must not make it differ
    // from the stored 104391000099, and the empty mobile number shows that this check does not ask
    // for one.
    const PayerRow good{QStringLiteral(" 3505 0100 "), QStringLiteral("中国银行"), QStringLiteral("明湖"),
                        QStringLiteral("104391000099 "), QStringLiteral("91350100X"), {}};
    const auto with = [&](auto change) {
        PayerRow r = good;
        change(r);
        return r;
    };
    const struct {
        const char* name;
        PayerRow row;
        const char* message;
        const char* field;
        // Set just when bank and clearing number do not belong together, because then the chosen
        // bank itself is wrong and has to be picked again.
        bool clearBank;
    } cases[] = {
        {"good (the second clearing number of the bank)", good, nullptr, "", false},
        {"no account", with([](PayerRow& r) { r.account = QStringLiteral("  "); }), "付款账号未输入!", "Edit1", false},
        {"stored already", with([](PayerRow& r) { r.account = QStringLiteral(" 6222000011112222"); }),
         "该银行账号已存在或正在扣款中。", "Edit1", false},
        {"no bank", with([](PayerRow& r) { r.bankName.clear(); }), "付款银行名称未选择!", "ComboBox1", false},
        {"bank and number apart", with([](PayerRow& r) { r.qsAccount = QStringLiteral("105391000013"); }),
         "付款银行不正确，请从下拉列表中选择", "ComboBox1", true},
        {"no payer name", with([](PayerRow& r) { r.accountName = QStringLiteral(" "); }), "付款人户名未输入!", "Edit3", false},
        {"no organisation code", with([](PayerRow& r) { r.orgaCode.clear(); }), "组织机构代码未输入!", "Edit4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fault = CheckPayerInput(c.row);
        // Stops the test on a mismatch, so the fault below is read only where one was expected and
        // found.
        ASSERT_EQ(fault.has_value(), c.message != nullptr);
        if (fault) {
            EXPECT_EQ(fault->message, QString::fromUtf8(c.message));
            EXPECT_EQ(fault->field, QString::fromLatin1(c.field));
            EXPECT_EQ(fault->clearBank, c.clearBank);
        }
    }
    // Of the bank's two numbers the lookup gives 104391000010, although the check above also
    // accepts 104391000099. An unknown bank gives an empty string.
    EXPECT_EQ(ClearingNumberOfBank(QStringLiteral("中国银行")), QStringLiteral("104391000010"));
    EXPECT_EQ(ClearingNumberOfBank(QStringLiteral("不存在")), QString());
    // Entries have the form of a number in brackets followed by the name. The names come back
    // without the number, and the prompt entry with empty brackets is left out.
    ClearingBankList = {QStringLiteral("()请选择"), QStringLiteral("(105391000013)中国建设银行"),
                        QStringLiteral("(104391000010)中国银行")};
    EXPECT_EQ(PayerBankNames(), (QStringList{QStringLiteral("中国建设银行"), QStringLiteral("中国银行")}));
}

TEST_F(PayRules, StoredAccountsListedAndDeleted)
{
    payer("A1");
    payer("A2", "13900000000");
    EXPECT_EQ(PayerAccountList(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    EXPECT_EQ(PayerAccountRow(QStringLiteral("A2")).mobile, QStringLiteral("13900000000"));
    // An unknown account gives an empty row, not an error, so callers can tell it by its empty
    // bank name.
    EXPECT_TRUE(PayerAccountRow(QStringLiteral("A9")).bankName.isEmpty());
    EXPECT_EQ(RememberedPayerAccount(), QStringLiteral("-1"));
    // Stored with spaces around it to show two things: deleting another account leaves the value
    // exactly as it is, and deleting A2 still recognises it as the remembered one.
    conn().exec(QStringLiteral("update SysParam set ValueChar = ' A2 ' where ParamID = 'hbj_account'"));
    DeletePayerAccount(QStringLiteral("A1"));
    EXPECT_EQ(hbjAccount(), QStringLiteral(" A2 "));
    DeletePayerAccount(QStringLiteral("A2"));
    // Deleting the remembered account empties the parameter; it does not go back to the initial
    // -1.
    EXPECT_EQ(hbjAccount(), QString());
    EXPECT_EQ(PayerAccountCount(), 0);
}

// A fourth account replaces a stored one only together with being stored: a failed write keeps all three.
TEST_F(PayRules, PayerAccountReplacedInOneTransaction)
{
    // Three stored accounts are the point at which saving another one has to ask and replace.
    payer("A1");
    payer("A2");
    payer("A3");
    conn().exec(QStringLiteral("update SysParam set ValueChar = 'A1' where ParamID = 'hbj_account'"));
    ZLHBJInfo.sAccount = QStringLiteral("A4");
    ZLHBJInfo.sBankName = QStringLiteral("中国银行");
    ZLHBJInfo.sMobile = QStringLiteral("13912345678");
    // Answers the choice of the account to give up, so the test needs no dialog. A2 is neither the
    // remembered account nor the first in the list, which makes a wrong deletion visible.
    ChoosePayerAccountToReplace = [] { return QStringLiteral("A2"); };
    const QString question = QStringLiteral("系统已保存了3个银行付款账号信息，是否需要保存本次业务的付款账号(A4)？");
    // Blocks the insert of A4 and nothing else. The deletion of A2 can therefore succeed, and it
    // is undone only if both belong to one transaction, since the abort takes back just the
    // failing statement.
    conn().exec(QStringLiteral("create temp trigger no_a4 before insert on EX_HBJZFZH when new.account = 'A4' "
                               "begin select raise(abort, 'disk full'); end"));
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(question, IDOK);
        EXPECT_ANY_THROW(SavePayerAccount());
    }
    EXPECT_EQ(PayerAccountList(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}));
    // The remembered account must not move to one that was never stored.
    EXPECT_EQ(hbjAccount(), QStringLiteral("A1"));

    // With the trigger gone the same call succeeds, so the failure above came from the insert and
    // not from the setup.
    conn().exec(QStringLiteral("drop trigger no_a4"));
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(question, IDOK);
        SavePayerAccount();
    }
    EXPECT_EQ(PayerAccountList(), (QStringList{QStringLiteral("A1"), QStringLiteral("A3"), QStringLiteral("A4")}));
    EXPECT_EQ(PayerAccountRow(QStringLiteral("A4")).bankName, QStringLiteral("中国银行"));
    // The new account becomes the remembered one even though A1, remembered before, is still
    // stored.
    EXPECT_EQ(hbjAccount(), QStringLiteral("A4"));
}

// Takes a deferred unit's payment through the month check, the form, the choice of an employee and
// the confirmation. The steps build on each other through ZLHBJInfo, so their order matters.
TEST_F(PayRules, DeferredUnitPayment)
{
    QString message;
    // Passed to the month check, it takes the place of the ordinary business word in each message,
    // while the rules for the month stay the same.
    const QString word = kDeferredBusiness;
    EXPECT_EQ(CheckRetypedMonth(QStringLiteral("20245"), QStringLiteral("202405"), message, word), RetypedMonth::Refused);
    EXPECT_EQ(message, QStringLiteral("输入不正确，请重新输入缓缴企业汇缴补缴月份！"));
    CheckRetypedMonth(QStringLiteral("202404"), QStringLiteral("202405"), message, word);
    EXPECT_EQ(message, QStringLiteral("输入不正确，请重新确认缓缴企业汇缴补缴月份！\r\r缓缴企业汇缴补缴月份2024年04月已完成缓缴企业汇缴补缴，"
                                      "为避免重复扣款，请向缴费银行确认是否已发生扣款。"));
    CheckRetypedMonth(QStringLiteral("202406"), QStringLiteral("202405"), message, word);
    EXPECT_EQ(message, QStringLiteral("输入不正确，请重新确认缓缴企业汇缴补缴月份！\r\r贵单位尚未缓缴企业汇缴补缴到2024年06月。"));

    // Only the bank name and the mobile number are checked.
    PayerRow payer{QStringLiteral("6222"), QStringLiteral("中国银行"), {}, {}, {}, QStringLiteral("13800000000")};
    EXPECT_TRUE(CheckDeferredForm(payer, QDate(2024, 6, 3)));
    EXPECT_EQ(HJ.Date, QStringLiteral("2024-06-03"));
    payer.bankName.clear();
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("请选择支付银行账号，或使用“+”添加支付银行账号信息"), IDOK, MsgIcon::Error);
        EXPECT_FALSE(CheckDeferredForm(payer, QDate(2024, 6, 3)));
    }

    payer.bankName = QStringLiteral("中国银行");
    // Has to run before an employee is chosen: it sets account type 20, and the search below looks
    // among the people of that type.
    FillDeferredRequest(payer, false, QStringLiteral("2"));
    EXPECT_EQ(ZLHBJInfo.sYWLX, kDeferredBusiness);
    EXPECT_EQ(ZLHBJInfo.sZHLX, QStringLiteral("20"));
    EXPECT_EQ(ZLHBJInfo.sYQBJType, QStringLiteral("2"));
    // One person in each fund, so a search that ignored the account type would find the first one
    // as well.
    conn().execScript("insert into tb02_private (pri_account, name, zhlx) values ('100200300205', '张三', '10');"
                      "insert into tb02_private (pri_account, name, zhlx) values ('209100200300', '李四', '20');");
    QString name;
    const struct {
        const char* account;
        // The button pressed on the confirmation question, or 0 where the box merely informs and
        // is closed with OK.
        int answer;
        const char* message;
        bool chosen;
    } cases[] = {
        {" ", 0, "请输入职工账号！", false},
        {"100200300205", 0, "未查询到该职工账号，请重新确认，或通过“统一数据下载”更新职工信息！", false}, // the other fund's row
        {"209100200300", IDCANCEL, "是否确认为职工： 李四 办理缓缴企业补缴业务？", false},
        {" 209100200300 ", IDOK, "是否确认为职工： 李四 办理缓缴企业补缴业务？", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(c.message), c.answer ? c.answer : IDOK);
        // An employee counts as chosen only after the question is confirmed. An empty account, one
        // from the other fund and a cancelled question all give false.
        EXPECT_EQ(ChooseDeferredPerson(QString::fromUtf8(c.account), name), c.chosen);
    }
    EXPECT_EQ(name, QStringLiteral("李四"));
    // The last case typed the account with spaces around it, and it is stored without them.
    EXPECT_EQ(ZLHBJInfo.sPriAccount, QStringLiteral("209100200300"));

    ZLHBJInfo.sHJDate = QStringLiteral("202405");
    ZLHBJInfo.sNumber = QStringLiteral("1");
    ZLHBJInfo.sAmount = QStringLiteral("600");
    EXPECT_EQ(PaymentConfirmCaption(), QStringLiteral("直联补充公积金缓缴企业汇缴补缴"));
    // The type set to 2 earlier gives the wording for a supplementary payment; with 1 the sentence
    // below opens as a remittance. The caption stays tied to the business word.
    EXPECT_EQ(PaymentConfirmText(), QStringLiteral("    贵单位补缴信息为2024年05月补充公积金汇缴人数1人，金额600元。"));
    ZLHBJInfo.sYQBJType = QStringLiteral("1");
    EXPECT_TRUE(PaymentConfirmText().startsWith(QStringLiteral("    贵单位汇缴信息为")));
}

} // namespace
