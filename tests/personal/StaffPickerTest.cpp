// The staff picker's rules: what each business shows, the search, the list, the date rules of a sealing and
// the hand-overs of "处理".

#include "../staff/OpeningFixture.h"
#include "Amounts.h"
#include "CodeLists.h"
#include "IdCard.h"
#include "StaffPicker.h"
#include "Workbook.h"

using namespace zkwtest;
using namespace picker;
using zkw::ui::MsgIcon;

namespace {

// Fixture for the picker's rules without a window: the tests call the functions directly and check
// their results, the messages and the global records. SetUp adds five accounts to the three seeded
// by OpeningFixture, each chosen to be caught by particular filters, together with a department
// tree. The search tests go through search(), the others mostly start from a person made by who().
class StaffPickerTest : public OpeningFixture {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        // Has to be set before the people are added, since person() derives their unit code from
        // it.
        SysInfo.Account = QStringLiteral("887460931205");
        // Departments: 01 > 0101 > 010101, and a loop 05 <-> 06.
        exec("insert into department (masterid, deptid, deptname) values ('000', '01', '一部'), ('01', '0101', '一组'),"
             " ('0101', '010101', '一班'), ('06', '05', '环甲'), ('05', '06', '环乙')");
        // An ID ending in X, for the upper and lower case test, and an alias with a percent sign,
        // which a LIKE search would take as a wildcard if it were not escaped.
        person("10", "100000011205", "周一", kIdX, "010", "202405", "E1", "0101", "周%一");
        // The supplementary account of the same person. It has no ID, staff number or department
        // of its own here.
        person("20", "209100000012", "周一", {}, "010", "202404", {}, {}, {});
        // The ID is stored in the old 15-digit form, so that a search with 18 digits can be tested
        // against it.
        person("10", "100000022205", "吴二", QStringLiteral("320102880808088"), "010", "202405", "E2", "010101", {});
        person("10", "100000033205", "郑三", kId4, "9906", "202401", "E3", "01", {});
        // Sits in one of the two departments that are each other's parent, and in state 053, which
        // some businesses leave out.
        person("10", "100000044205", "王五", QStringLiteral("110101199505050057"), "053", "202405", "E4", "05", {});
    }
    // Adds one account. Type 10 is a basic account with its own personal row; type 20 is a
    // supplementary one that only points to its basic account. A null empid leaves out the staff
    // and department rows; when it is given, dept is read too and has to be given with it.
    void person(const char* zhlx, const char* account, const char* name, const QString& id, const char* hj,
                const char* lastPay, const char* empid, const char* dept, const char* alias)
    {
        const QString acc = QString::fromLatin1(account);
        // The supplementary number leads back to the basic one: 209100000012 belongs to
        // 100000011205. The unit follows the same pattern the other way, 887460931205 becoming
        // 209887460932.
        const QString basic = QLatin1String(zhlx) == "10" ? acc : BasicAccountOf(acc);
        exec("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, last_pay_month, month_pay, unit_code) "
             "values (?, ?, ?, ?, ?, ?, 600, ?)",
             {QString::fromLatin1(zhlx), acc, basic, QString::fromUtf8(name), QString::fromLatin1(hj),
              QString::fromLatin1(lastPay), QLatin1String(zhlx) == "10" ? SysInfo.Account : SuppAccountOf(SysInfo.Account)});
        // A supplementary account gets no personal row, so its ID can only be found through the
        // basic account. That is why a search for kIdX has to return both accounts.
        if (QLatin1String(zhlx) == "10")
            exec("insert into tb01_private_basic (pri_account, id_card_num, name, salary, sex) values (?, ?, ?, 5000, '1')",
                 {acc, id, QString::fromUtf8(name)});
        if (empid) {
            exec("insert into employee (empid, pri_account, alias) values (?, ?, ?)",
                 {QString::fromLatin1(empid), acc, QString::fromUtf8(alias ? alias : "")});
            exec("insert into deptemp (deptid, empid, orderid) values (?, ?, 1)", {QString::fromLatin1(dept), QString::fromLatin1(empid)});
        }
    }
    QList<DeptLink> depts()
    {
        QList<DeptLink> out;
        // Each row comes back as one string, so the two columns are joined with a bar and split
        // again: "0101|01" is department 0101 under 01.
        for (const QString& r : rows("select deptid || '|' || masterid from department"))
            out.append({r.section(u'|', 0, 0), r.section(u'|', 1)});
        return out;
    }
    // Runs the picker's statement against the database and returns the accounts found as one
    // string, which compares easily and shows the whole result on a failure.
    QString search(const UnsealFilter& f, const QStringList& in = {}, const QStringList& notIn = {})
    {
        zkw::db::Params params;
        const QString sql = PickerSql(f, depts(), in, notIn, params);
        // Sorting makes the expected strings independent of the order in which the database
        // returns rows. The typed values travel in params and not in the text of the statement.
        dm->aqZGZH.open(sql + QStringLiteral(" order by pri_account"), params);
        QStringList accounts;
        for (int r = 0; r < dm->aqZGZH.recordCount(); ++r)
            accounts << dm->aqZGZH.value(r, QStringLiteral("pri_account")).toString();
        return accounts.join(u' ');
    }
    // Makes a person as the grid would hand it over. The fixed values are used by the checks:
    // birth month 1980-01, payment 600, last paid month 202405 and salary 5000, with sex "1" for a
    // man unless told otherwise.
    static PickerPerson who(const char* zhlx, const char* account, const char* name, const QString& id, const char* sex = "1")
    {
        return {QString::fromLatin1(zhlx), QString::fromLatin1(account), QString::fromUtf8(name), id, QStringLiteral("1980-01"),
                QString::fromLatin1(sex), QStringLiteral("600"), QStringLiteral("202405"), QStringLiteral("5000")};
    }
};

TEST_F(StaffPickerTest, EachFilterAloneAndTheBusinessStates)
{
    // Lets each case set a single field on an otherwise empty filter, so a wrong result points at
    // that field.
    const auto f = [](auto set) {
        UnsealFilter filter;
        set(filter);
        return filter;
    };
    // Department 01 must reach 0101 and 010101 below it and so finds three people, one on each
    // level. Departments 05 and 06 are each other's parent, so the walk down the tree must not
    // visit a department twice, or it would not end. "000" is the unit and finds even those
    // without a department.
    const struct {
        const char* name;
        UnsealFilter filter;
        const char* expected;
    } cases[] = {
        {"none", {}, "100000011205 100000022205 100000033205 100000044205 123456789012 123456789024 123456789036 209100000012"},
        {"account contains", f([](UnsealFilter& x) { x.account = "0002"; }), "100000022205"},
        {"name contains", f([](UnsealFilter& x) { x.name = QStringLiteral("二"); }), "100000022205"},
        {"18 digits find 15 stored", f([](UnsealFilter& x) { x.idNumber = kId3; }), "100000022205 123456789036"},
        {"x finds X", f([](UnsealFilter& x) { x.idNumber = kIdX.toLower(); }), "100000011205 209100000012"},
        {"staff number", f([](UnsealFilter& x) { x.empid = "E3"; }), "100000033205"},
        {"% typed is literal", f([](UnsealFilter& x) { x.alias = "%"; }), "100000011205"},
        {"account type", f([](UnsealFilter& x) { x.zhlx = "20"; }), "209100000012"},
        {"state", f([](UnsealFilter& x) { x.hjState = "9906"; }), "100000033205"},
        {"department two levels down", f([](UnsealFilter& x) { x.deptid = "01"; }), "100000011205 100000022205 100000033205"},
        {"department loop", f([](UnsealFilter& x) { x.deptid = "05"; }), "100000044205"},
        {"the unit itself", f([](UnsealFilter& x) { x.deptid = "000"; }),
         "100000011205 100000022205 100000033205 100000044205 123456789012 123456789024 123456789036 209100000012"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search(c.filter), QString::fromLatin1(c.expected)) << c.name;
    // Of the eight accounts 010 keeps five; the exclusion below drops only the one in 053, since
    // nobody is in 9908.
    EXPECT_EQ(search({}, {"010"}), "100000011205 100000022205 123456789012 123456789024 209100000012");
    EXPECT_EQ(search({}, {}, {"053", "9908"}),
              "100000011205 100000022205 100000033205 123456789012 123456789024 123456789036 209100000012");
    // A value that would change the statement stays a value.
    EXPECT_EQ(search(f([](UnsealFilter& x) { x.name = "' or '1'='1"; })), "");
}

TEST_F(StaffPickerTest, WhatEachBusinessShows)
{
    // A business appears twice where a flag changes its answer. A pending transfer gains its
    // import buttons with isPLZL alone. A direct single sealing takes only state 010 and uses the
    // sealing layout, while the pre-processing one takes everything but 053 and 9908 and uses the
    // common list.
    const struct {
        QString business;
        bool multi, isZL, isPLZL;
        const char* caption;
        const char* idTitle;
        const char* in;
        const char* notIn;
        bool imports, notice, selectAllHidden;
        PickerLayout layout;
    } cases[] = {
        {kUnseal, false, true, false, "启封（直联业务）", "证件号码", "9906,9907,9908,990d", "", false, true, true, PickerLayout::None},
        {kWithdraw, false, false, false, "提取（预处理业务）", "身份证号", "", "", false, false, true, PickerLayout::None},
        {kTransferOut, true, true, false, "转出（直联业务）", "身份证号", "", "053", true, false, false, PickerLayout::List},
        {kPendingTransfer, true, true, false, "待转出停缴（直联业务）", "身份证号", "010", "", false, false, false, PickerLayout::List},
        {kPendingTransfer, true, true, true, "待转出停缴（直联业务）", "身份证号", "010", "", true, false, false, PickerLayout::List},
        {kPendingClose, true, false, false, "待销户停缴（预处理业务）", "身份证号", "010", "", true, false, false, PickerLayout::List},
        {kSealing, false, true, false, "封  存（直联业务）", "证件号码", "010", "", true, false, false, PickerLayout::Sealing},
        {kSealing, true, false, false, "封  存（预处理业务）", "证件号码", "", "053,9908", false, false, false, PickerLayout::List},
        {kSalaryStop, false, false, false, "停薪停缴（原内部封存）（预处理业务）", "身份证号", "010", "", false, false, true,
         PickerLayout::None},
        {kSupplementary, false, false, false, "补缴清册", "身份证号", "", "", true, false, true, PickerLayout::Supplementary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const PickerShow s = PickerShowOf(c.business, c.multi, c.isZL, c.isPLZL);
        EXPECT_EQ(s.windowCaption, QString::fromUtf8(c.caption));
        EXPECT_EQ(s.idTitle, QString::fromUtf8(c.idTitle));
        EXPECT_EQ(s.statesIn.join(u','), QString::fromLatin1(c.in));
        EXPECT_EQ(s.statesNotIn.join(u','), QString::fromLatin1(c.notIn));
        EXPECT_EQ(s.importButtons, c.imports);
        EXPECT_EQ(s.redNotice, c.notice);
        EXPECT_EQ(s.selectAllHidden, c.selectAllHidden);
        EXPECT_EQ(PickerLayoutOf(c.business, c.multi, c.isZL), c.layout);
        // The state box normally begins with an entry for all states; the salary stop does not
        // have it, and the equality checks both directions.
        EXPECT_EQ(s.stateItems.value(0) == QStringLiteral("全部"), c.business != kSalaryStop);
        // The hint has a heading line and one line on choosing a single row; businesses with
        // multiple selection get a third line.
        EXPECT_EQ(s.hint.split(QStringLiteral("\r\n")).size(), c.multi ? 3 : 2);
    }
    // The salary stop's state list: the items of code "0", none today.
    EXPECT_EQ(PickerShowOf(kSalaryStop, false, false, false).stateItems, QStringList{});
    EXPECT_EQ(PickerShowOf(kSalaryStop, false, false, false).processCaption, "停薪停缴");
    EXPECT_TRUE(PickerShowOf(kSalaryStop, false, false, false).wideProcess);
    EXPECT_EQ(PickerShowOf(kWithdraw, false, false, false).hint, "提示: \r\n通过鼠标\"单击\"选择行.");
    EXPECT_EQ(PickerListHeaders(PickerLayout::List).size(), 9);
    EXPECT_EQ(PickerListHeaders(PickerLayout::Sealing).size(), 14);
    // Index 16 is the 17th column, and SupplementaryRowOfBJ has to deliver rows of that same
    // width.
    EXPECT_EQ(PickerListHeaders(PickerLayout::Supplementary).value(16), "补缴金额合计");
}

TEST_F(StaffPickerTest, PeopleIntoTheList)
{
    PickerRows list;
    const PickerPerson zhou = who("10", "100000011205", "周一", kIdX);
    // The same person twice in one call gives a single row, and a duplicate is not reported among
    // those left out. With the third argument false no age is checked.
    EXPECT_EQ(AddToPickerList({zhou, zhou}, list, false), QStringList{});
    ASSERT_EQ(list.size(), 1);
    // Fixes the column order: number, account type, unit, account, name, ID, birth month, sex and
    // payment. The sex code "1" has become the word for a man.
    EXPECT_EQ(list[0], (QStringList{"1", kBasicName, "887460931205", "100000011205", "周一", kIdX, "1980-01", "男", "600"}));
    // The unit column follows the account type, so a supplementary account shows the supplementary
    // number of the unit.
    AddToPickerList({who("20", "209100000012", "周一", kIdX)}, list, false);
    EXPECT_EQ(list[1].value(kPkUnit), "209887460932");
    EXPECT_EQ(list[1].value(kPkType), kSuppName);

    // Pending close, direct: a woman of 49 among three, a man on his 60th birthday, an unreadable birth date.
    const QString today = QStringLiteral("20240615");
    PickerRows close;
    // The limit is 60 for a man and 50 for a woman, and the birthday itself counts. Born on
    // 1964-06-15 the man is 60 on this day; the woman born on 1974-06-16 is one day short, the one
    // born on 1974-06-15 is not. The last ID has month 13, and somebody whose age cannot be told
    // is left out as well.
    const QStringList leftOut = AddToPickerList(
        {who("10", "100000101205", "甲", QStringLiteral("110101196406150013")),              // man, 60 today
         who("10", "100000102205", "乙", QStringLiteral("110101197406160024"), "0"),         // woman, 50 tomorrow
         who("10", "100000103205", "丙", QStringLiteral("110101197406150028"), "0"),         // woman, 50 today
         who("10", "100000104205", "丁", QStringLiteral("110101196413450011"))},             // month 13
        close, true, today);
    EXPECT_EQ(leftOut, (QStringList{"乙", "丁"}));
    ASSERT_EQ(close.size(), 2);
    EXPECT_EQ(close[0].value(kPkName), "甲");
    // Numbers are given only to those taken in, so the third person passed gets number 2.
    EXPECT_EQ(close[1].value(kPkNo), "2");
    EXPECT_EQ(close[1].value(kPkName), "丙");
    EXPECT_TRUE(NotRetiredQuestion().contains(QStringLiteral("\"待销户停缴\"直联模式。\n\n是否导出")));
}

TEST_F(StaffPickerTest, LeaveOutWorkbookAndItsWrite)
{
    // The names come as one string with a comma after each, and the last comma must not produce an
    // empty row: two names end at row 2 below the titles.
    const zkw::workbook::Sheet sheet = NotRetiredSheet(QStringLiteral("乙,丁,"));
    EXPECT_EQ(sheet.lastRow(), 2);
    EXPECT_EQ(sheet.text(0, 0), "姓名");
    EXPECT_EQ(sheet.text(0, 1), "原因");
    EXPECT_EQ(sheet.text(1, 0), "乙");
    EXPECT_EQ(sheet.text(2, 0), "丁");
    EXPECT_EQ(sheet.text(2, 1), "未到退休年龄");
    EXPECT_EQ(sheet.columnWidth(1), 4000);

    const QString file = dir.file(QStringLiteral("名单.xlsx"));
    {
        ScriptedUi ui;
        ui.expectFileDialog({file});
        ui.expectMessage(QStringLiteral("导出成功！"));
        EXPECT_TRUE(ExportNotRetired(QStringLiteral("乙,")));
    }
    EXPECT_EQ(zkw::workbook::readWorkbook(file)->text(1, 0), "乙");
    // A file that cannot be written is an error, never a success.
    {
        ScriptedUi ui;
        // The folder in this path does not exist, so the write fails after the file name was
        // chosen.
        ui.expectFileDialog({dir.file(QStringLiteral("没有/名单.xls"))});
        ui.expectMessage({}, IDOK, MsgIcon::Error);
        EXPECT_FALSE(ExportNotRetired(QStringLiteral("乙,")));
        ASSERT_EQ(ui.messages().size(), 1);
        // Only the beginning of the message is compared, leaving the details after it open.
        EXPECT_TRUE(ui.messages()[0].text.startsWith(QStringLiteral("导出失败！")));
    }
}

TEST_F(StaffPickerTest, DateRulesOfADirectSealing)
{
    // The unit last paid 202405 (basic) and 202404 (supplementary).
    const struct {
        const char* zhlx;
        const char* staffMonth;
        const char* leaving;
        const char* error;
    } cases[] = {
        {"10", "202405", "2024-06-30", ""},
        {"10", "202405", "2024-05-01", ""},
        {"10", "202405", "2024-07-01", "退工月份不得超过职工末次汇缴月份1个月！"},
        {"10", "202404", "2024-05-01", "职工末次汇缴月份小于单位末次汇缴月份不匹配，不准予在线封存！"},
        {"20", "202404", "2024-05-31", ""},
        {"10", "202412", "2025-01-15", ""},
        {"10", "202412", "2025-02-01", "退工月份不得超过职工末次汇缴月份1个月！"},
    };
    for (const auto& c : cases) {
        TFC_One one;
        one.sZHLX = QString::fromLatin1(c.zhlx);
        one.sLastPayMonth = QString::fromLatin1(c.staffMonth);
        one.sRetireDate = QString::fromLatin1(c.leaving);
        QString error;
        // The function must return true exactly when the case expects no message, and the text it
        // leaves in `error` is compared next.
        EXPECT_EQ(CheckZLFC(one, error), *c.error == 0) << c.staffMonth << ' ' << c.leaving;
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
}

TEST_F(StaffPickerTest, ProcessNeedsItsRows)
{
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("请选择要处理的信息！"), IDOK, MsgIcon::Error);
    EXPECT_FALSE(CheckPickerProcess(kWithdraw, false, false, true));
    ui.expectMessage(QStringLiteral("请先把需要转出的人员存放到下面的列表中！"), IDOK, MsgIcon::Error);
    EXPECT_FALSE(CheckPickerProcess(kTransferOut, true, true, false));
    // A supplementary payment passes with the same last two arguments that stop the transfer out
    // above, so the business itself takes part in the decision.
    EXPECT_TRUE(CheckPickerProcess(kSupplementary, false, true, false));
}

TEST_F(StaffPickerTest, UnsealingHandOver)
{
    // The staff member's month equal to the unit's passes; one later is refused.
    PickerPerson p = who("10", "100000033205", "郑三", kId4);
    {
        ScriptedUi ui;
        EXPECT_TRUE(PrepareUnsealing(p));
    }
    EXPECT_EQ(QF_INFO.Account, "100000033205");
    EXPECT_EQ(QF_INFO.id, kId4);
    EXPECT_EQ(QF_INFO.yjce, "600");
    EXPECT_FALSE(QF_INFO.isPLQF);
    // One month past the unit's 202405 is refused, and the message names both months.
    p.lastPayMonth = QStringLiteral("202406");
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("职工末次汇缴月份（202406）超过单位末次汇缴月份（202405），为不影响正常汇缴，暂不允许启封！\n\r"
                                        "请单位完成202405月份汇缴后再办理该职工的启封！"),
                         IDOK, MsgIcon::Error);
        EXPECT_FALSE(PrepareUnsealing(p));
    }
    // A prepared unsealing this month blocks; a direct one does not.
    p.lastPayMonth = QStringLiteral("202401");
    // The work date is put in the current month, because only records of this month count against
    // a new unsealing.
    const QString thisMonth = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    exec("insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, ywlx, isZL) values ('1', ?, '10', "
         "'100000033205', '郑三', ?, '3', '1')",
         {thisMonth + QStringLiteral("01"), kId4});
    {
        ScriptedUi ui;
        EXPECT_TRUE(PrepareUnsealing(p));
    }
    // The same record, now marked as prepared and no longer as direct, is what blocks the second
    // attempt.
    exec("update RPT_BG set isZL = '0'");
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("操作失败！在预处理业务管理中有重复记录，请先删除!"), IDOK, MsgIcon::Error);
        EXPECT_FALSE(PrepareUnsealing(p));
    }
    // A supplementary account: its basic twin must be normal; the twin's salary goes along.
    exec("delete from RPT_BG");
    {
        ScriptedUi ui;
        // The basic account behind this one is 100000011205, still in state 010 from SetUp.
        EXPECT_TRUE(PrepareUnsealing(who("20", "209100000012", "周一", kIdX)));
        EXPECT_EQ(QF_INFO.salary, "5000");
    }
    // Takes that basic account out of its normal state; the supplementary one is unchanged and is
    // refused only because of it.
    exec("update tb02_private set hj_state = '9906' where pri_account = '100000011205'");
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("未查询到该公积金账户信息，请重新下载职工账户信息后，确认该职工基本公积金账户已在单位内且状态正常！"),
                         IDOK, MsgIcon::Error);
        EXPECT_FALSE(PrepareUnsealing(who("20", "209100000012", "周一", kIdX)));
    }
    // Without the unit's row its last paid month cannot be read, and the unsealing is refused
    // instead of going on without the comparison.
    exec("delete from tb07_unit");
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("获取单位末次汇缴月份失败"), IDOK, MsgIcon::Error);
        EXPECT_FALSE(PrepareUnsealing(p));
    }
}

TEST_F(StaffPickerTest, OtherHandOvers)
{
    // The flag separates the two account types for the withdrawal form: false for type 20, true
    // for type 10.
    PrepareWithdrawal(who("20", "209100000012", "周一", kIdX));
    EXPECT_EQ(TQ.Account, "209100000012");
    EXPECT_FALSE(TQ.isZkw);
    PrepareWithdrawal(who("10", "100000011205", "周一", kIdX));
    EXPECT_TRUE(TQ.isZkw);

    PickerRows list;
    // The supplementary account is put first on purpose, so that the checks on order below can
    // tell list order from an order by type.
    AddToPickerList({who("20", "209100000012", "周一", kIdX), who("10", "100000022205", "吴二", kId3)}, list, false);
    const QList<TZHY> people = TransferListOf(list);
    ASSERT_EQ(people.size(), 2);
    EXPECT_EQ(people[0].ZHLX, "20");
    EXPECT_EQ(people[1].Account, "100000022205");
    EXPECT_EQ(people[1].CardId, kId3);
    EXPECT_EQ(people[1].monthPay, "600");

    // A deferred-payment unit: one person with its notice, never two.
    SysInfo.isYQHJSQ = true;
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("目前，该业务一次只能办理一人，暂不支持批量办理。"), IDOK, MsgIcon::Error);
        EXPECT_FALSE(CheckDeferredTransfer(2));
        ui.expectMessage({}, IDOK, MsgIcon::Information);
        EXPECT_TRUE(CheckDeferredTransfer(1));
    }
    SysInfo.isYQHJSQ = false;
    EXPECT_TRUE(CheckDeferredTransfer(2));

    // The pre-processing sealing of one supplementary and one basic account.
    FC.manager = QStringLiteral("王经理");
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("将下方列表中的人员全部封存，确定吗？"), IDCANCEL);
        EXPECT_FALSE(PrepareSealing(list));
        ui.expectMessage(QStringLiteral("将下方列表中的人员全部封存，确定吗？"), IDOK);
        EXPECT_TRUE(PrepareSealing(list));
    }
    // The total is the sum of the two types. The joined fields keep the order of the list, so the
    // same position in each belongs to one person, while sEmpAccosJb and sEmpAccosBc split the
    // accounts by type.
    EXPECT_EQ(FC.RecCount, 2);
    EXPECT_EQ(FC.JbCount, 1);
    EXPECT_EQ(FC.BcCount, 1);
    EXPECT_EQ(FC.ZkwTypes, "20;10");
    EXPECT_EQ(FC.CAccount, "209887460932;887460931205");
    EXPECT_EQ(FC.sEmpNames, "周一;吴二");
    // Six digits, year, month and day, taken from the ID: both people carry the birth month
    // 1980-01, yet the second comes out as 880808.
    EXPECT_EQ(FC.sBirthdays, "800101;880808");
    EXPECT_EQ(FC.sSexs, "1;1");
    EXPECT_EQ(FC.sEmpAccosJb, "100000022205");
    EXPECT_EQ(FC.sEmpAccosBc, "209100000012");
    EXPECT_EQ(FC.manager, "王经理");
}

TEST_F(StaffPickerTest, SalaryStopFindsTheSupplementaryTwin)
{
    FC.Telephone = QStringLiteral("12345");
    FC2.sEmpNames = QStringLiteral("旧");
    // The ID is passed with a small x, and the supplementary account still has to be found. FC
    // gets the basic account and FC2 the supplementary one with the unit number that belongs to
    // it, and its ID has the capital X.
    PrepareSalaryStop(who("10", "100000011205", "周一", kIdX.toLower()));
    EXPECT_EQ(FC.sEmpAccos, "100000011205");
    EXPECT_EQ(FC.CAccount, "887460931205");
    EXPECT_EQ(FC.ZkwTypes, "10");
    EXPECT_EQ(FC.Telephone, "12345");
    EXPECT_EQ(FC2.sEmpAccos, "209100000012");
    EXPECT_EQ(FC2.CAccount, "209887460932");
    EXPECT_EQ(FC2.Moneys, "600");
    EXPECT_EQ(FC2.sIDNos, kIdX);
    // A supplementary account alone goes to FC2; FC stays empty.
    PrepareSalaryStop(who("20", "209100000012", "周一", {}));
    EXPECT_EQ(FC.sEmpAccos, QString());
    EXPECT_EQ(FC2.sEmpAccos, "209100000012");
    EXPECT_EQ(FC2.ZkwTypes, "20");
}

TEST_F(StaffPickerTest, SupplementaryRowFromTheEntry)
{
    // Stands for the two steps of an entry: the picker fills BJ from the person, then the entry
    // form adds the reason and the total. The row is built from BJ alone, apart from the ID, which
    // is passed separately.
    FillBJOf(who("10", "100000011205", "周一", kIdX));
    EXPECT_EQ(BJ.Currency, "600");
    BJ.Course = QStringLiteral("(1)未及时缴存");
    BJ.BJhj = QStringLiteral("3600");
    const QStringList row = SupplementaryRowOfBJ(kIdX);
    EXPECT_EQ(row.size(), 17);
    EXPECT_EQ(row.value(1), "基本");
    // The ID is at index 4 here and at index 5 in the common list, so the column constants of that
    // list do not fit this row.
    EXPECT_EQ(row.value(4), kIdX);
    EXPECT_EQ(row.value(5), "(1)未及时缴存");
    EXPECT_EQ(row.value(16), "3600");
}

} // namespace
