/*
 * Checks the rules an opening must pass before it is submitted, for the single form and for the
 * batch list. Each table starts from an input that passes and changes it for one case, so the
 * expected message, and where listed the field to return to, belong to that change. The single
 * check ends in the duplicate rules and the remittance question, which depend on the global
 * DBFormInfo.isZL and on records in RPT_BG. The batch side checks one person at a time and then
 * the collected list.
 */
#include "OpeningFixture.h"
#include "OpeningRules.h"

using namespace zkwtest;
using zkw::ui::MsgIcon;

namespace {

const char* const kIllegalPercent = "内容中有非法字符%,需改为全角汉字的全角百分号％";

// A basic-account person who passes every check of the single form. Amounts are in fen, so 600000
// is a salary of 6000 yuan.
SingleOpeningInput basicPerson()
{
    SingleOpeningInput in;
    in.zhlx = QStringLiteral("10");
    in.name = QStringLiteral("赵六");
    in.cardType = QStringLiteral("01A");
    in.idNumber = kId4;
    in.salaryFen = 600000;
    in.ratio = 12;
    in.openingDate = QDate(2024, 6, 15);
    return in;
}

class OpeningRules : public OpeningFixture {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        // Set after the base SetUp so that nothing done there can replace it. The tests here run
        // in direct mode unless they switch it off themselves.
        DBFormInfo.isZL = true;
    }
};

} // namespace

TEST_F(OpeningRules, SingleFormRefusalsInOrder)
{
    struct Case {
        const char* name;
        std::function<void(SingleOpeningInput&)> change;
        const char* message; // nullptr: passes up to the remittance question
        MsgIcon icon;
        const char* field;
    };
    // Turns the basic person into a holder of an 04M card. The Latin name is deliberate: it is
    // refused for 01A but accepted here.
    const auto m04 = [](SingleOpeningInput& in, const QString& id, QDate birth) {
        in.cardType = QStringLiteral("04M");
        in.name = QStringLiteral("John Smith");
        in.sex = QStringLiteral("110");
        in.idNumber = id;
        in.birthDate = birth;
    };
    // In 440305092022912 characters 8-13 read 920229, so 29 February 1992 passes and the 28th is
    // refused. The percent sign is tried on an 04M card because the Chinese-only rule for 01A
    // names would refuse it first with another message. The salary limit is exact: 258999 fen
    // fails and 259000 passes.
    const Case cases[] = {
        {"no type", [](auto& in) { in.zhlx.clear(); }, "必须选择账户类型!", MsgIcon::Error, "ComboBox1"},
        {"blank name", [](auto& in) { in.name = "  "; }, "必须输入姓名！", MsgIcon::Error, "Edit3"},
        {"01A latin name", [](auto& in) { in.name = "Zhao"; }, "姓名只能包含中文字符！", MsgIcon::Error, "Edit3"},
        {"01A 17 characters", [](auto& in) { in.idNumber = kId4.left(17); }, "必须输入18位身份证号码！", MsgIcon::Error,
         "Edit4"},
        {"01A lower-case x", [](auto& in) { in.idNumber = kIdX.toLower(); },
         "18位身份证号码输入不正确，若包含x，请使用X！", MsgIcon::Error, "Edit4"},
        {"01A wrong check character", [](auto& in) { in.idNumber = kId4.left(17) + "2"; },
         "18位身份证号码输入不正确，若包含x，请使用X！", MsgIcon::Error, "Edit4"},
        {"04M no sex", [&](auto& in) { m04(in, kId4, QDate(1992, 2, 29)); in.sex.clear(); }, "请选择性别！",
         MsgIcon::Information, "sex_combobox"},
        {"04M 16 characters", [&](auto& in) { m04(in, kId4.left(16), QDate(1992, 2, 29)); },
         "必须输入15位或18为永居证号码！", MsgIcon::Error, "Edit4"},
        {"04M 15 characters, wrong birth date", [&](auto& in) { m04(in, "440305092022912", QDate(1992, 2, 28)); },
         "请正确填写职工的出生日期", MsgIcon::Information, "birth_DateTimePicker"},
        // The birth date stands in characters 8-13, not 7-12.
        {"04M 15 characters, date one place early", [&](auto& in) { m04(in, "440305920229123", QDate(1992, 2, 29)); },
         "请正确填写职工的出生日期", MsgIcon::Information, "birth_DateTimePicker"},
        {"04M 18 characters, wrong birth date", [&](auto& in) { m04(in, kId4, QDate(1993, 2, 28)); },
         "请正确填写职工的出生日期", MsgIcon::Information, "birth_DateTimePicker"},
        {"supplementary without basic account",
         [](auto& in) { in.zhlx = "20"; in.basicAccount = " "; }, "请输入基本公积金账号！", MsgIcon::Error, "Edit5_12"},
        {"salary 0", [](auto& in) { in.salaryFen = 0; }, "工资收入必须大于0!", MsgIcon::Error, "CurrencyEdit1"},
        {"one fen below the minimum", [](auto& in) { in.salaryFen = 258999; },
         "工资不得小于2590元，若职工实际收入确实低于下限，请至柜面办理。", MsgIcon::Information, "CurrencyEdit1"},
        {"no ratio, salary typed", [](auto& in) { in.ratio.reset(); }, "请选择缴存比例！", MsgIcon::Error, "ComboBox2"},
        {"% in the name", [&](auto& in) { m04(in, "440305092022912", QDate(1992, 2, 29)); in.name = "Jo%n"; },
         kIllegalPercent, MsgIcon::Information, "Edit3"},
        {"at the minimum", [](auto& in) { in.salaryFen = 259000; }, nullptr, MsgIcon::None, ""},
        {"04M 15 characters, right birth date", [&](auto& in) { m04(in, "440305092022912", QDate(1992, 2, 29)); },
         nullptr, MsgIcon::None, ""},
        {"01A with X", [](auto& in) { in.idNumber = kIdX; }, nullptr, MsgIcon::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh person for each case, since the change and the check itself both write to the
        // input.
        SingleOpeningInput in = basicPerson();
        c.change(in);
        ScriptedUi ui;
        // A case without a message must get as far as the question. The basic account is remitted
        // up to May 2024, so the new account joins in June.
        if (c.message)
            ui.expectMessage(QString::fromUtf8(c.message), IDOK, c.icon);
        else
            ui.expectMessage("贵单位汇缴至2024年05月，该员工账户设立后将参与06月份汇缴，是否账户设立？", IDOK,
                             MsgIcon::Information);
        const CheckResult r = CheckSingleOpening(in);
        EXPECT_EQ(r.ok, !c.message);
        // The field is the name of the control to return to, and it is empty when the check
        // passes.
        EXPECT_EQ(r.field, c.field);
    }
}

TEST_F(OpeningRules, DepositMustBeEvenWholeYuan)
{
    // 50100 fen is 501 yuan, whole but odd; 50050 is 500.50, not whole; 50200 is 502 and passes.
    // Odd and broken amounts share one message, while 0 has its own.
    const std::pair<qint64, const char*> cases[] = {
        {0, "月缴存额必须大于0!"}, {50100, "月缴存额必须是2的整数倍!"}, {50050, "月缴存额必须是2的整数倍!"}, {50200, nullptr}};
    for (const auto& [fen, message] : cases) {
        ScriptedUi ui;
        if (message)
            ui.expectMessage(message, IDOK, MsgIcon::Error);
        EXPECT_EQ(CheckOpeningDeposit(fen).ok, message == nullptr) << fen;
    }
    // The check works the deposit out again: 6000 at 12 % is 720 + 720.
    SingleOpeningInput in = basicPerson();
    ScriptedUi ui;
    ui.expectMessage("", IDOK);
    EXPECT_TRUE(CheckSingleOpening(in).ok);
    // The input came without a deposit, so this value was written back into it by the check.
    EXPECT_EQ(in.depositFen, 144000);
    EXPECT_EQ(in.name, "赵六");
}

// The stored record is of type 10 and marked as made online. A second type 10 opening is refused
// however old the record is, while type 20 goes on to the question. That question names May,
// because the supplementary account is remitted only up to April.
TEST_F(OpeningRules, DirectConnectDuplicatesAndRemittanceQuestion)
{
    // An opening made online in a past year still refuses, before anything goes to the centre.
    exec("insert into RPT_BG (workdate, zhlx, pri_account, name, id_card_num, ywlx, isZL) "
         "values ('20190101', '10', '00001', '赵六', ?, '1', '1')",
         {kId4.toLower()});
    {
        ScriptedUi ui;
        ui.expectMessage("操作失败！该身份证已存在账户设立记录！", IDOK, MsgIcon::Error);
        SingleOpeningInput in = basicPerson();
        EXPECT_FALSE(CheckSingleModeRules(in));
    }
    {
        // The other account type is no duplicate; Cancel at the question stops.
        ScriptedUi ui;
        ui.expectMessage("贵单位汇缴至2024年04月，该员工账户设立后将参与05月份汇缴，是否账户设立？", IDCANCEL);
        SingleOpeningInput in = basicPerson();
        in.zhlx = QStringLiteral("20");
        EXPECT_FALSE(CheckSingleModeRules(in));
    }
}

// Outside direct mode the rule looks for a record of the same person and account type in the month
// of the opening date. The type 10 record of 3 June therefore blocks 15 June but not 1 July.
TEST_F(OpeningRules, PreparedRowMonthlyRuleCountsTheEditedRow)
{
    exec("insert into RPT_BG (workdate, zhlx, pri_account, name, id_card_num, ywlx) "
         "values ('20240603', '10', '00001', '赵六', ?, '1')",
         {kId4});
    // This type 20 record lies in the same month but is marked as made online, so it does not
    // block the third case.
    exec("insert into RPT_BG (workdate, zhlx, pri_account, name, id_card_num, ywlx, isZL) "
         "values ('20240603', '20', '00002', '赵六', ?, '1', '1')",
         {kId4});
    struct Case {
        const char* zhlx;
        QDate date;
        bool refused;
    } cases[] = {{"10", QDate(2024, 6, 15), true}, {"10", QDate(2024, 7, 1), false}, {"20", QDate(2024, 6, 15), false}};
    for (const Case& c : cases) {
        SingleOpeningInput in = basicPerson();
        // Switches the fixture's direct mode off, so that the monthly rule applies instead of the
        // online duplicate rule.
        DBFormInfo.isZL = false;
        in.zhlx = QString::fromLatin1(c.zhlx);
        in.openingDate = c.date;
        ScriptedUi ui;
        if (c.refused)
            ui.expectMessage("操作失败!在本月已存在变更记录，请先在预处理业务管理中做处理！", IDOK, MsgIcon::Error);
        EXPECT_EQ(CheckSingleModeRules(in), !c.refused) << c.zhlx << c.date.toString().toStdString();
    }
}

TEST_F(OpeningRules, BatchPersonAndIdChecks)
{
    struct Case {
        const char* name;
        std::function<void(BatchPersonInput&)> change;
        const char* message;
        const char* field;
    };
    // A 15-digit identity number has its birth date in characters 7-12, one place earlier than the
    // 04M card: 440305921329123 gives month 13 and is refused. A supplementary person may have
    // salary 0 here although a basic one may not. The 15-digit form also has to match an account
    // that is stored with the 18-digit form of the same number.
    const Case cases[] = {
        {"no type", [](auto& in) { in.zhlx.clear(); }, "必须选择账户类型!", "ComboBox1"},
        {"blank name", [](auto& in) { in.name = " "; }, "必须输入姓名！", "Edit1"},
        {"latin name", [](auto& in) { in.name = "Zhao"; }, "姓名只能包含中文字符！", "Edit1"},
        {"16 characters", [](auto& in) { in.idNumber = kId4.left(16); }, "身份证位数错！", "Edit2"},
        {"lower-case x", [](auto& in) { in.idNumber = kIdX.toLower(); }, "18位身份证号码输入不正确，若包含x，请使用X！",
         "Edit2"},
        {"15 characters, no such date", [](auto& in) { in.idNumber = "440305921329123"; }, "15位身份证号码输入不正确！",
         "Edit2"},
        {"no ratio", [](auto& in) { in.ratio.reset(); }, "请选择缴存比例!", "ComboBox3"},
        {"basic salary 0", [](auto& in) { in.salaryFen = 0; }, "工资必须大于0!", "CurrencyEdit1"},
        {"basic deposit 0", [](auto& in) { in.depositFen = 0; }, "月缴存额必须大于0!", "CurrencyEdit1"},
        {"supplementary, 11-digit account",
         [](auto& in) { in.zhlx = "20"; in.basicAccount = "12345678901"; }, "请输入12位基本账号！", "Edit3"},
        {"supplementary, account not normal",
         [](auto& in) { in.zhlx = "20"; in.basicAccount = "123456789036"; in.idNumber = kId3; },
         "未查询到该公积金账户信息，请重新下载职工账户信息后，确认该职工基本公积金账户已在单位内且状态正常！", "Edit3"},
        {"supplementary, other person's ID",
         [](auto& in) { in.zhlx = "20"; in.basicAccount = "123456789012"; }, "职工基本公积金账号与身份证号不匹配！", "Edit2"},
        {"supplementary, 15-digit form of the account's ID, salary 0",
         [](auto& in) { in.zhlx = "20"; in.basicAccount = "123456789012"; in.idNumber = "110101900307001"; in.salaryFen = 0; },
         nullptr, ""},
        {"basic", [](auto&) {}, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The values go by position: type, name, ID number, basic account, ratio, salary and
        // deposit, the last two in fen. The basic account is empty because only type 20 needs one.
        BatchPersonInput in{"10", "赵六", kId4, "", 12, 600000, 144000};
        c.change(in);
        ScriptedUi ui;
        if (c.message)
            ui.expectMessage(QString::fromUtf8(c.message), IDOK, MsgIcon::Error);
        const CheckResult r = CheckBatchPerson(in);
        EXPECT_EQ(r.ok, c.message == nullptr);
        EXPECT_EQ(r.field, c.field);
    }
}

TEST_F(OpeningRules, BatchListChecksAndRemittanceText)
{
    const QDate day(2024, 6, 15);
    // The first row is valid and the second is the one under test, so the messages must say row 2,
    // counted from 1.
    BatchRows rows{MakeBatchRow("赵六", kId4, "10", "", "12", "6000", "1440", day),
                   MakeBatchRow("张三", kId1, "20", "123456789012", "5", "0", "0", day)};
    struct Case {
        QString salary;
        const char* message;
    } cases[] = {{" ", "第2行请先获取工资！"}, {"6千", "第2行工资错误！"}, {"0", "第2行工资不能为0！"}};
    for (const Case& c : cases) {
        // Only the salary text changes. Blank, not a number and zero are three separate refusals,
        // so a salary that was not fetched yet is told apart from a wrong one.
        rows[1][kColSalary] = c.salary;
        ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(c.message), IDOK, MsgIcon::Error);
        EXPECT_FALSE(CheckBatchList(rows)) << c.message;
    }
    rows[1][kColSalary] = "6000";
    ScriptedUi ui;
    // The list holds both account types, so both parts appear, each with its own month: May leads
    // to June for the basic account, April to May for the supplementary one.
    ui.expectMessage("贵单位基本账户汇缴至2024年05月，员工账户设立后将参与06月份汇缴,\r"
                     "贵单位补充账户汇缴至2024年04月，员工账户设立后将参与05月份汇缴,\r是否账户设立？",
                     IDOK, MsgIcon::Information, zkw::ui::MsgButtons::OkCancel);
    EXPECT_TRUE(CheckBatchList(rows));
    ScriptedUi empty;
    empty.expectMessage("请先把需要账户设立的人员存放到下面的列表中！", IDOK, MsgIcon::Error);
    // An empty list is refused with its own message, without the question.
    EXPECT_FALSE(CheckBatchList({}));
}
