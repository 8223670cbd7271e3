// The rules of the unit's direct-connect businesses without windows or network: the register lists, the
// checks, the request records, the log rows each outcome leaves, and the log lists' statements.

#include "BusinessRecords.h"
#include "Clock.h"
#include "CodeLists.h"
#include "DataModuleFixture.h"
#include "JsonReplies.h"
#include "ScriptedUi.h"
#include "UnitBusiness.h"

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::MsgIcon;

namespace {

// The supplementary opening's start month "2024-06" and the log rows' workdatetime "2024-06-12
// 09:30:15" both come from this instant, so changing it means changing those expected texts.
const QDateTime kNow(QDate(2024, 6, 12), QTime(9, 30, 15));

class UnitBusiness : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        // The base class has to run first, because the code lists below are loaded through dm.
        // SysInfo is global, so the account is set again for each test.
        DataModuleOnTemplate::SetUp();
        SysInfo.Account = "887460931205";
        LoadCodeListsFrom(dm->aqTemp);
    }
    void exec(const QString& sql, const zkw::db::Params& params = {}) { dm->Conn.exec(sql, params); }
    // Seeds one unit whose values the tests expect back later. Day 15 of lastpaytime becomes the
    // pay day, day 05 of open_date the deposit day, and branch code 0101 is shown through its
    // Dic_JCWD name. With basicAccount false the tb07_unit row, and so both days and the payment
    // amount, is left out.
    void addUnit(bool basicAccount = true)
    {
        exec("insert into tb06_unit_basic (unit_code, unit_name, Connector, Telephone, Address, post_code, "
             "unit_atr_code1, unit_atr_code2, unit_atr_code3, unit_atr_code4, branch_code, org_code, Credit_Code) values "
             "('887460931205', '示例科技', '刘经办', '13900001111', '文一路1号', '310012', '1', '110', '2020', '030', "
             "'0101', 'MA2B3C4D5', '91330100MA2B3C4D5X')");
        if (basicAccount)
            exec("insert into tb07_unit (zhlx, unit_code, lastpaytime, open_date, premon_pay_amount) "
                 "values ('10', '887460931205', '20240615 00:00:00', '20100305', '25200')");
        exec("insert into Dic_JCWD (GLB_CODE, GLB_NAME, BRANCH_CODE, BRANCH_NAME, STATUS) values "
             "('01', '西湖区管理部', '0101', '文一网点', '1')");
    }
};

} // namespace

TEST_F(UnitBusiness, RegisterCodeListsKeepWhatWasReadBeforeAFault)
{
    // Unreadable text, a missing "list", a "list" that is not an array and a bare top-level array
    // all give an empty list. Code and name are trimmed and joined as "(code)name". An element
    // that is no object ends the reading: with 7 between codes 10 and 20, only "(10)企业" remains. A
    // numeric code is accepted as text, and a missing code leaves empty parentheses.
    const struct {
        const char* json;
        QStringList items;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"not json", {}},
        {R"({"other":[]})", {}},
        {R"({"list":{"code":"10"}})", {}},
        {R"([{"code":"10","name":"企业"}])", {}},
        {R"({"list":[{"code":" 10 ","name":" 企业 "},{"code":"20","name":"事业"}]})", {"(10)企业", "(20)事业"}},
        {R"({"list":[{"code":"10","name":"企业"},7,{"code":"20","name":"事业"}]})", {"(10)企业"}},
        {R"({"list":[{"code":10,"name":"企业"},{"name":"无码"}]})", {"(10)企业", "()无码"}},
    };
    for (const auto& c : cases) {
        // The loop runs through all inputs in one test, so the trace is what tells which JSON text
        // failed.
        SCOPED_TRACE(c.json);
        EXPECT_EQ(JsonListToCodeList(QString::fromUtf8(c.json)), c.items);
    }
}

TEST_F(UnitBusiness, BasicInfoChecksInOrderEachWithItsField)
{
    namespace f = basic_info_field;
    // This input passes all checks. Each case below spoils a copy of it, so the message that
    // appears belongs to the spoiled field.
    const BasicInfoInput good{"887460931205", "示例科技", "张法人", "居民身份证", "企业法人", "企业", "是", true};
    const struct {
        // The lambdas capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*change)(BasicInfoInput&);
        const char* message;
        // The field the check must report along with its message, taken from the constants in
        // basic_info_field.
        const QString& field;
    } cases[] = {
        {[](BasicInfoInput& in) { in.unitName = " "; }, "修改后的“单位名称”不能为空，请重新进入。", f::UnitName},
        {[](BasicInfoInput& in) { in.principalName = ""; }, "修改后的“法人姓名”不能为空，请重新进入。", f::Principal},
        // an empty unit-nature list leaves only "(请选择)"
        {[](BasicInfoInput& in) { in.natureChosen = false; in.certKindText = ""; }, "请选择“单位性质”。", f::Nature},
        // an empty certificate-kind list
        {[](BasicInfoInput& in) { in.certKindText = ""; }, "修改后的“法人代表人证件类型”不能为空，请重新选择。", f::CertKind},
        {[](BasicInfoInput& in) { in.category = ""; }, "修改后的“法人类别”不能为空，请重新进入。", f::Category},
        {[](BasicInfoInput& in) { in.natureText = " "; }, "修改后的“单位性质”不能为空，请重新选择。", f::Nature},
        {[](BasicInfoInput& in) { in.qualificationText = ""; }, "修改后的“是否具备法人资格”不能为空，请重新选择。",
         f::Qualification},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        BasicInfoInput in = good;
        c.change(in);
        // Each case has its own script, and the message is registered before the check runs
        // because the check shows it while running.
        ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(c.message), IDOK, MsgIcon::Error);
        const CheckResult r = CheckBasicInfo(in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.field, c.field);
    }
    EXPECT_TRUE(CheckBasicInfo(good).ok);
}

TEST_F(UnitBusiness, ContactInfoChecksInOrder)
{
    namespace f = contact_field;
    // Each pair holds the stored value first and the edited value second. As all pairs are equal
    // here, a case that edits one field gets past the "nothing changed" check and meets only the
    // rule for that field.
    const ContactInfoInput same{"887460931205", {"文一路1号", "文一路1号"}, {"310012", "310012"}, {"刘经办", "刘经办"},
                                {"13900001111", "13900001111"}, {"88886666", "88886666"}};
    // The comparison with the stored value ignores surrounding blanks, so " 文一路1号 " counts as
    // unchanged, while a lone blank is a change to an empty address. A post code needs six digits,
    // a name at least two characters and no digit. An empty mobile number has a different message
    // from one of the wrong length, and both 10 and 12 digits are tried around the required 11.
    const struct {
        const char* name;
        void (*change)(ContactInfoInput&);
        const char* message;
        const QString& field;
    } cases[] = {
        {"nothing changed but blanks", [](ContactInfoInput& in) { in.address.edited = " 文一路1号 "; },
         "联系信息未发生修改，无需提交！", f::Address},
        {"no address", [](ContactInfoInput& in) { in.address.edited = " "; }, "联系地址填写不符合规范，请正确输入联系地址！",
         f::Address},
        {"5-digit post code", [](ContactInfoInput& in) { in.postCode.edited = "31001"; },
         "邮政编码填写不符合规范，请正确输入邮政编码！", f::PostCode},
        {"letter in post code", [](ContactInfoInput& in) { in.postCode.edited = "31001A"; },
         "邮政编码填写不符合规范，请正确输入邮政编码！", f::PostCode},
        {"one-character name", [](ContactInfoInput& in) { in.connector.edited = "刘"; },
         "联系人姓名填写不符合规范，请正确输入联系人姓名！", f::Connector},
        {"digit in name", [](ContactInfoInput& in) { in.connector.edited = "刘经办2"; },
         "联系人姓名填写不符合规范，请正确输入联系人姓名！", f::Connector},
        {"no mobile", [](ContactInfoInput& in) { in.mobile.edited = ""; },
         "联系人移动电话填写不符合规范，请正确输入联系人移动电话！", f::Mobile},
        {"10-digit mobile", [](ContactInfoInput& in) { in.mobile.edited = "1390000111"; },
         "联系人移动电话填写不符合规范，请正确输入11位移动电话号码！", f::Mobile},
        {"12-digit mobile", [](ContactInfoInput& in) { in.mobile.edited = "139000011112"; },
         "联系人移动电话填写不符合规范，请正确输入11位移动电话号码！", f::Mobile},
        {"no unit phone", [](ContactInfoInput& in) { in.phone.edited = " "; },
         "单位联系电话填写不符合规范，请正确输入单位联系电话！", f::Phone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The change is made on a copy, so no edit carries over into the next case.
        ContactInfoInput in = same;
        c.change(in);
        ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(c.message), IDOK, MsgIcon::Error);
        const CheckResult r = CheckContactInfo(in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.field, c.field);
    }
}

TEST_F(UnitBusiness, RequestRecordsHoldOnlyWhatTheFormSends)
{
    // Only the post code changed: the number, the code as typed and the type.
    ContactInfoInput in{"887460931205", {"文一路1号", "文一路1号"}, {"310012", "310013 "}, {"刘经办", "刘经办 "},
                        {"13900001111", "13900001111"}, {"88886666", "88886666"}};
    // Stale values are planted in the global request record. Filling must clear them, or a contact
    // change would send an old address and unit name to the centre.
    UnitInfoModify.address = "旧";
    UnitInfoModify.unit_name = "旧";
    FillContactInfoRequest(in);
    TUnitInfoModify expected;
    expected.cust_acct = "887460931205";
    // The blank typed after the post code is sent as it is. The connector also has a trailing
    // blank, but it differs from the stored name by nothing else, so it counts as unchanged and
    // stays empty below.
    expected.zip_code = "310013 ";
    expected.ywlx = "2";
    EXPECT_EQ(UnitInfoModify.cust_acct, expected.cust_acct);
    EXPECT_EQ(UnitInfoModify.zip_code, expected.zip_code);
    EXPECT_EQ(UnitInfoModify.ywlx, expected.ywlx);
    // These are the fields that did not change, together with unit_name, which does not belong to
    // a contact change. Two of them held the planted values.
    for (const QString* f : {&UnitInfoModify.address, &UnitInfoModify.connector, &UnitInfoModify.tele_no,
                             &UnitInfoModify.contactTelePhone, &UnitInfoModify.unit_name})
        EXPECT_EQ(*f, QString());

    // The basic change: a typed text that is no item has no code.
    LegalUnitInfo = {};
    // These codes are not among the form's inputs. The request takes them over from the global
    // LegalUnitInfo, so that record must be filled before the request is built.
    LegalUnitInfo.CompanyEconomicCode = "110";
    LegalUnitInfo.GbLegalPersonTypeCode = "1";
    LegalUnitInfo.LegalPersonTypeCode = "11";
    LegalUnitInfo.Principalcetfno = "330106198001010011";
    LegalUnitInfo.IndustryCode = "I65";
    // The two lists turn shown texts back into codes: "护照" matches "(02)护照" and gives "02", while
    // "自填性质" matches no item and leaves companyPropertyResult empty. The answer "否" becomes
    // unitatrcode1 "0".
    FillBasicInfoRequest({"887460931205", "新名称", "张法人", "护照", "企业法人", "自填性质", "否", true},
                         {"(10)企业"}, {"(01)居民身份证", "(02)护照"});
    const TUnitInfoModify& m = UnitInfoModify;
    EXPECT_EQ(m.cust_acct, "887460931205");
    EXPECT_EQ(m.unit_name, "新名称");
    EXPECT_EQ(m.unitatrcode1, "0");
    EXPECT_EQ(m.unitatrcode2, "110");
    EXPECT_EQ(m.companyPropertyResult, QString());
    EXPECT_EQ(m.principalcetftype, "02");
    EXPECT_EQ(m.Principalcetfno, "330106198001010011");
    EXPECT_EQ(m.companyIndustriesCode, "I65");
    EXPECT_EQ(m.GbLegalPersonTypeCode, "1");
    EXPECT_EQ(m.LegalPersonTypeCode, "11");
    EXPECT_EQ(m.ywlx, "1");
    // The contact request above left "310013 " in this same record, so an empty value shows that
    // the basic change clears it too.
    EXPECT_EQ(m.zip_code, QString());
}

TEST_F(UnitBusiness, SupplementaryOpeningShowsTheUnitAndNamesOnlyTheLastEmptyField)
{
    const ScopedClock clock(kNow);
    addUnit();
    SupplementaryOpeningInput in;
    // An ASSERT, because all later expectations read what this call filled in.
    ASSERT_TRUE(SupplementaryOpeningOfUnit(Today(), in));
    // The month comes from the date passed in, not from the unit's rows.
    EXPECT_EQ(in.startMonth, "2024-06");
    EXPECT_EQ(in.payDay, "15");
    EXPECT_EQ(in.depositDay, "05");
    EXPECT_EQ(in.ratioFlag, "同比例统一");
    EXPECT_EQ(in.accountKind, "一般账户");
    // The texts from here to the branch are translations of stored codes: unit_atr_code1 "1" gives
    // "是", 110 gives "国有全资" and 0101 gives "文一网点".
    EXPECT_EQ(in.qualification, "是");
    EXPECT_EQ(in.economicType, "国有全资");
    EXPECT_EQ(in.branch, "文一网点");
    // isEmpty() returns the message to show, or an empty string when nothing is missing. The two
    // ratios are still unset here and it does not report them; CheckSupplementaryOpening does
    // that.
    EXPECT_EQ(in.isEmpty(), QString());

    SupplementaryOpeningInput two = in;
    // With two fields empty, the one examined later decides the message, so the ratio flag hides
    // the connector. Once the flag has a value the connector is named, and its single blank counts
    // as empty.
    two.connector = " ";
    two.ratioFlag = "";
    EXPECT_EQ(two.isEmpty(), "必须输入缴存率标志!");
    two.ratioFlag = "x";
    EXPECT_EQ(two.isEmpty(), "必须输入联系人!");

    // The ratios are checked first, each with its list.
    {
        ScriptedUi ui;
        ui.expectMessage("请选择单位缴存比例！", IDOK, MsgIcon::Error);
        EXPECT_EQ(CheckSupplementaryOpening(in).field, supplementary_field::UnitRatio);
    }
    // Setting only the unit's ratio moves the check on to the personal one, which shows that the
    // two are reported one at a time.
    in.unitRatio = "3";
    {
        ScriptedUi ui;
        ui.expectMessage("请选择个人缴存比例！", IDOK, MsgIcon::Error);
        EXPECT_EQ(CheckSupplementaryOpening(in).field, supplementary_field::PersonRatio);
    }
    in.personRatio = "3";
    EXPECT_TRUE(CheckSupplementaryOpening(in).ok);

    // Filling writes to the global DWBCZHKH record. The connector from tb06_unit_basic arrives as
    // gbLegalPersonName, the flag "同比例统一" becomes paygradeflag "1", and total_amountday is the
    // premon_pay_amount of the basic account.
    FillSupplementaryOpening(in);
    EXPECT_EQ(DWBCZHKH.unit_code, "887460931205");
    EXPECT_EQ(DWBCZHKH.gbLegalPersonName, "刘经办");
    EXPECT_EQ(DWBCZHKH.contactMobilePhone, "13900001111");
    EXPECT_EQ(DWBCZHKH.paygradeflag, "1");
    EXPECT_EQ(DWBCZHKH.unitatrcode3, "2020");
    EXPECT_EQ(DWBCZHKH.branchcode, "0101");
    EXPECT_EQ(DWBCZHKH.total_amountday, "25200");

    // Without a basic account row five fields stay empty and the flag is what is missing last.
    exec("delete from tb07_unit");
    // The same object is passed in again with its old values, so the empty start month also proves
    // that a second load does not keep the first one's data.
    ASSERT_TRUE(SupplementaryOpeningOfUnit(Today(), in));
    EXPECT_EQ(in.startMonth, QString());
    EXPECT_EQ(in.isEmpty(), "必须输入缴存率标志!");
    exec("delete from tb06_unit_basic");
    // Without the unit's own row there is nothing to show, and the function says so by returning
    // false. A missing basic account alone still returns true.
    EXPECT_FALSE(SupplementaryOpeningOfUnit(Today(), in));
}

namespace {

// The answer of the centre as the stub operation leaves it.
enum class Answer { False, Refused, Accepted };

} // namespace

// Each business's log row for each outcome, written with the answer the operation left.
TEST_F(UnitBusiness, LogRowsFollowTheOutcome)
{
    const ScopedClock clock(kNow);
    addUnit();
    // The blanks around the account are deliberate input: the expected log rows hold it trimmed.
    const auto branch = [] { return BranchChangeRequest{" 887460931205 ", "01", "0101"}; };
    const auto closing = [] { return ClosingRequest{"887460931205", "0110"}; };
    // Only the post code differs, which is enough to pass the contact checks and reach the
    // operation.
    const ContactInfoInput contact{"887460931205", {"a", "a"}, {"310012", "310013"}, {"刘经办", "刘经办"},
                                   {"13900001111", "13900001111"}, {"1", "1"}};
    const struct {
        const char* name;
        // A factory instead of a finished business, because every answer needs a fresh one.
        std::function<OnlineBusiness()> make;
        // Stands in for the call to the centre. It leaves its answer in the same global records
        // that the log row is then written from, and its return value tells whether there was an
        // answer.
        std::function<bool(Answer)> operation;
        // Columns are joined into one text per row. In SQL a null operand makes the whole
        // concatenation null, so a column that may be null needs ifnull.
        const char* logSql;
        QStringList rows[3]; // False, refused, accepted
    } cases[] = {
        {"information change", [&] { return ContactInfoBusiness([&] { return contact; }); },
         [](Answer a) {
             // For the information change, a false result is logged as well, with an empty OPERID
             // and the error text. The other three businesses log nothing when their operation
             // returns false.
             if (a != Answer::False)
                 FtpParams.operid = "DW0001";
             if (a != Answer::Accepted)
                 FtpParams.ErrorMsg = "拒绝";
             return a == Answer::Accepted;
         },
         "select OPERID || '|' || workdatetime || '|' || unit_code || '|' || ywtype || '|' || RETCODE || '|' || retmsg "
         "from ZLOperSerial_DWXXXG",
         {{"|2024-06-12 09:30:15|887460931205|2|0|拒绝"},
          {"DW0001|2024-06-12 09:30:15|887460931205|2|0|拒绝"},
          {"DW0001|2024-06-12 09:30:15|887460931205|2|1|"}}},
        {"branch change", [&] { return BranchChangeBusiness(branch); },
         [](Answer a) {
             DWJCWDBG.operid = "WD0001";
             // A refusal is still an answer: the operation returns true and only bSucceed is
             // false, which is logged as RETCODE 0 with the reason.
             DWJCWDBG.bSucceed = a == Answer::Accepted;
             DWJCWDBG.retMsg = a == Answer::Refused ? "有核定中的业务" : "";
             return a != Answer::False;
         },
         "select OPERID || '|' || unit_code || '|' || NEW_GLB_CODE || '|' || NEW_BRANCH_CODE || '|' || RETCODE || '|' || "
         "RETMSG from ZLOperSerial_DWJCWDBG",
         {{}, {"WD0001|887460931205|01|0101|0|有核定中的业务"}, {"WD0001|887460931205|01|0101|1|"}}},
        {"closing", [&] { return ClosingBusiness(closing); },
         [](Answer a) {
             DWZHXH.operid = "XH0001";
             DWZHXH.bSucceed = a == Answer::Accepted;
             DWZHXH.retMsg = a == Answer::Refused ? "未转出" : "";
             return a != Answer::False;
         },
         "select OPERID || '|' || unit_code || '|' || reason || '|' || RETCODE || '|' || RETMSG from ZLOperSerial_DWZHXH",
         {{}, {"XH0001|887460931205|0110|0|未转出"}, {"XH0001|887460931205|0110|1|"}}},
        {"supplementary account",
         [] {
             return SupplementaryOpeningBusiness([] {
                 SupplementaryOpeningInput in;
                 SupplementaryOpeningOfUnit(Today(), in);
                 // Loading the unit leaves both ratios empty, and the check would stop the
                 // business before its operation ran.
                 in.unitRatio = in.personRatio = "3";
                 return in;
             });
         },
         [](Answer a) {
             DWBCZHKH.operid = "BC0001";
             DWBCZHKH.bSucceed = a == Answer::Accepted;
             // The unit_code column of this log takes the new account number, so it is empty on
             // refusal. In the expected rows "332" is both ratios followed by account type 2, and
             // the audit row of type 57 appears only on acceptance.
             DWBCZHKH.unit_code_bc = a == Answer::Accepted ? "209460931205" : "";
             DWBCZHKH.retMsg = a == Answer::Refused ? "已有补充账户" : "";
             return a != Answer::False;
         },
         "select OPERID || '|' || unit_code || '|' || RETCODE || '|' || retmsg || '|' || unitgrade || prigrade || "
         "acct_type || '|' || total_amountday || '|' || startpaymentdate || '|' || ifnull(bc_acct, '-') from "
         "ZLOperSerial_DWBCZHKH union all select opertype || '|' || opermemo from OperSerial where opertype = '57'",
         {{},
          {"BC0001||0|已有补充账户|332|25200|2024-06|-"},
          {"BC0001|209460931205|1||332|25200|2024-06|-", "57|公积金账号:209460931205单位补充账户设立"}}},
    };
    for (const auto& c : cases) {
        for (Answer a : {Answer::False, Answer::Refused, Answer::Accepted}) {
            SCOPED_TRACE(std::string(c.name) + " / answer " + std::to_string(int(a)));
            // The queries read whole tables without a filter, so rows from the previous run must
            // go first.
            exec("delete from ZLOperSerial_DWXXXG");
            exec("delete from ZLOperSerial_DWJCWDBG");
            exec("delete from ZLOperSerial_DWZHXH");
            exec("delete from ZLOperSerial_DWBCZHKH");
            exec("delete from OperSerial");
            // The information stub sets ErrorMsg only when it does not accept. Without this reset,
            // the "拒绝" of the refused run would show up in the accepted run's row.
            FtpParams.operid = FtpParams.ErrorMsg = "";
            OnlineBusiness b = c.make();
            // Only the operation and the question are replaced; checks, request filling and
            // logging run as the business defines them. The question returns IDOK, which counts as
            // consent because yes is set to the same value.
            b.operation = [&] { return c.operation(a); };
            b.ask = [](const QString&) { return IDOK; };
            b.yes = IDOK;
            const BusinessRunResult r = RunOnlineBusiness(b);
            EXPECT_EQ(rows(QString::fromUtf8(c.logSql)), c.rows[int(a)]);
            // The expected rows also decide the run result: no row means no answer was received.
            // The information change therefore counts as answered even for False.
            EXPECT_EQ(r.run, c.rows[int(a)].isEmpty() ? BusinessRun::NotAnswered : BusinessRun::Answered);
        }
    }
}

// The question answered "no" sends nothing; a log row that cannot be written leaves nothing and names the
// trace number of the business the centre accepted.
TEST_F(UnitBusiness, NoAnswerSendsNothingAndAFailedLogLeavesNothing)
{
    const ScopedClock clock(kNow);
    addUnit();
    // Counts calls to the operation across both halves of the test, so it shows that "no" sends
    // nothing and that a failed log does not send a second time.
    int sent = 0;
    // Unlike the runs above, the business keeps its own question here, so the scripted messages
    // check its exact wording and its IDYES/IDNO answer.
    OnlineBusiness b = SupplementaryOpeningBusiness([] {
        SupplementaryOpeningInput in;
        SupplementaryOpeningOfUnit(Today(), in);
        in.unitRatio = in.personRatio = "2";
        return in;
    });
    b.operation = [&] {
        ++sent;
        DWBCZHKH.operid = "BC0002";
        DWBCZHKH.bSucceed = true;
        DWBCZHKH.unit_code_bc = "209460931205";
        return true;
    };
    {
        ScriptedUi ui;
        ui.expectMessage("直联业务，提交正式受理。单位补充住房公积金账户设立，您是否确认提交？", IDNO);
        EXPECT_EQ(RunOnlineBusiness(b).run, BusinessRun::Refused);
    }
    EXPECT_EQ(sent, 0);
    // The audit row fails: the log row goes with it.
    exec("create trigger fail_audit before insert on OperSerial begin select raise(abort, '注入的故障'); end");
    {
        ScriptedUi ui;
        ui.expectMessage("直联业务，提交正式受理。单位补充住房公积金账户设立，您是否确认提交？", IDYES);
        ui.expectMessage("单位补充账户已在中心设立（网上业务流水号BC0002），但本地记录保存失败，请在直联业务查询中更新记录后核对："
                         "注入的故障",
                         IDOK, MsgIcon::Error);
        // The result stays Answered, because the centre has already opened the account and only
        // the local record is missing.
        EXPECT_EQ(RunOnlineBusiness(b).run, BusinessRun::Answered);
    }
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(rows("select count(*) from ZLOperSerial_DWBCZHKH"), QStringList{"0"});
    EXPECT_EQ(rows("select count(*) from OperSerial"), QStringList{"0"});
}

TEST_F(UnitBusiness, LogListsShowTextsAndFilter)
{
    // The four rows cover success, failure, an empty and a null result code, and an unknown
    // business type 3. Empty and null must both read as the unknown result, whose text ends in a
    // blank.
    exec("insert into ZLOperSerial_DWXXXG (OPERID, workdatetime, unit_code, ywtype, RETCODE, retmsg) values "
         "('A', '2024-06-12 09:00:00', 'u', '1', '1', ''), ('B', '2024-06-12 10:00:00', 'u', '2', '0', 'x'), "
         "('C', '2024-06-12 11:00:00', 'u', '3', '', ''), ('D', '2024-06-12 12:00:00', 'u', '2', null, '')");
    zkw::db::Query q(&dm->Conn);
    OpenBusinessLog(q, BusinessLog::InfoChange);
    QStringList shown;
    for (; !q.eof(); q.next())
        shown << q.fieldByName("operid").asString() + "|" + q.fieldByName("retcode_cn").asString() + "|" +
                     q.fieldByName("ywtype_cn").asString();
    EXPECT_EQ(shown, (QStringList{"A|办理成功|单位基本信息修改", "B|办理失败|单位联系信息修改", "C|未知结果 |未知业务类型 ",
                                  "D|未知结果 |单位联系信息修改"}));

    // Branch names gone from the dictionary list empty; filters by result and day, newest first.
    exec("insert into Dic_JCWD (GLB_CODE, GLB_NAME, BRANCH_CODE, BRANCH_NAME, STATUS) values ('01', '西湖', '0101', '文一', '1')");
    // The times lie on both sides of the day's limits: W1 is one second before 12 June, W2 its
    // first second, W3 its last, and W4 the first of the next day. W2 also uses branch 0901, which
    // the dictionary does not have.
    exec("insert into ZLOperSerial_DWJCWDBG (OPERID, workdatetime, unit_code, NEW_GLB_CODE, NEW_BRANCH_CODE, RETCODE, RETMSG) "
         "values ('W1', '2024-06-11 23:59:59', 'u', '01', '0101', '1', ''), ('W2', '2024-06-12 00:00:00', 'u', '09', '0901', "
         "'0', 'r'), ('W3', '2024-06-12 23:59:59', 'u', '01', '0101', '1', ''), ('W4', '2024-06-13 00:00:00', 'u', '01', "
         "'0101', '1', '')");
    // Reopens the shared query with a filter and returns each row's number with one chosen column,
    // so order and content are compared at once.
    const auto list = [&](BusinessLog log, const LogFilter& f, const char* extra) {
        OpenBusinessLog(q, log, f);
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.fieldByName("operid").asString() + "|" + q.fieldByName(QString::fromLatin1(extra)).asString();
        return out;
    };
    // A default filter limits nothing. W2 stays in the list with an empty name, so an unknown
    // branch does not drop its log row.
    EXPECT_EQ(list(BusinessLog::BranchChange, {}, "NEW_BRANCH_CODE_cn"),
              (QStringList{"W4|文一", "W3|文一", "W2|", "W1|文一"}));
    const QDate day(2024, 6, 12);
    // Using the same day as start and end covers that whole day, so W2 and W3 remain. The first
    // value selects the result: 0 takes both, 1 successes, 2 failures. In the last call the day
    // filter is off and the empty dates are ignored.
    EXPECT_EQ(list(BusinessLog::BranchChange, {0, true, day, day}, "retcode_cn"), (QStringList{"W3|办理成功", "W2|办理失败"}));
    EXPECT_EQ(list(BusinessLog::BranchChange, {1, true, day, day}, "retcode_cn"), (QStringList{"W3|办理成功"}));
    EXPECT_EQ(list(BusinessLog::BranchChange, {2, false, {}, {}}, "retcode_cn"), (QStringList{"W2|办理失败"}));

    // A closing whose reason is not in list 213 is not listed.
    exec("insert into ZLOperSerial_DWZHXH (OPERID, workdatetime, unit_code, reason, RETCODE, RETMSG) values "
         "('X1', '2024-06-12 09:00:00', 'u', '0110', '1', ''), ('X2', '2024-06-12 10:00:00', 'u', '7777', '0', '')");
    // X2 has reason 7777 and is left out entirely, unlike a branch change with an unknown branch,
    // which is listed with an empty text.
    EXPECT_EQ(list(BusinessLog::Closing, {}, "reason_cn"), (QStringList{"X1|撤销"}));
}
