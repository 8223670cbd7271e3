// The branch change registration's checks, saves and list steps, the closing registration's values and
// the account view's figures, on a fresh database without windows.

#include "BusinessRecords.h"
#include "Clock.h"
#include "CodeLists.h"
#include "DataModuleFixture.h"
#include "ScriptedUi.h"
#include "UnitAccountView.h"
#include "UnitRegistrations.h"

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// The organisation code and the former bank carry blanks on purpose, so each test that saves or
// fills from this input also checks the trimming.
const BranchChangeInput kGood = {" MA2B3C4D5 ", "工行文一支行 ", "建行文二支行", "岷安市文一路1号", "310012", "刘经办",
                                 "0571-88886666"};
// A save turns this moment into 20240612 for the registration's workdate and 2024-06-12 09:30:15
// for the audit row.
const QDateTime kNow(QDate(2024, 6, 12), QTime(9, 30, 15));

// Signs a unit in but stores no row for it, so that the missing unit can be tested. Tests that
// need the unit call addUnit or insert rows of their own.
class UnitRegistrations : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        DataModuleOnTemplate::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        SysInfo.CompanyName = "岷安市测试有限公司";
        SysInfo.Account = "123456789205";
    }
    void exec(const QString& sql, const zkw::db::Params& params = {}) { dm->Conn.exec(sql, params); }
    void addUnit()
    {
        // The code is padded and the name has a wide blank (U+3000) inside and a plain one at its
        // end. The loader has to match the padded code with the account and clean the name.
        exec("insert into tb06_unit_basic (unit_code, unit_name, org_code, Address, Connector, Telephone, post_code) "
             "values (' 123456789205 ', '岷安市　测试有限公司 ', 'MA2B3C4D5', '岷安市文一路1号', '刘经办', '0571-88886666', '310012')");
        // The contact data are found only for a unit that has a basic account, zhlx '10', so this
        // row is needed as well.
        exec("insert into tb07_unit (zhlx, unit_code) values ('10', '123456789205')");
    }
    // Joins 13 columns into one string per row, in insertion order. In SQL a null in any of them
    // makes the whole string null, so rows inserted with missing columns can be counted this way
    // but not compared.
    QStringList registrations()
    {
        return rows("select operid || '|' || workdate || '|' || zhlx || '|' || unit_code || '|' || unit_name || '|' || "
                    "Address || '|' || post_code || '|' || Connector || '|' || Telephone || '|' || branch_code || '|' || "
                    "branch_code_new || '|' || org_code || '|' || deptname from RPT_ZHBG order by rowid");
    }
    // The brackets make the memo's single blank visible in the expected text: "[ ]".
    QStringList audit() { return rows("select operid || '|' || operdate || '|' || opertype || '|[' || opermemo || ']' from OperSerial order by rowid"); }
};

} // namespace

TEST_F(UnitRegistrations, BranchChangeCheckRefusesTheFirstMissingFieldThenAShortPostCode)
{
    namespace f = branch_change_field;
    // Cases that spoil two fields fix the order of the checks: an empty address is named before
    // the post code "1", and an empty post code before the missing contact. The last two give 5
    // and 7 digits after trimming, both refused because 6 are needed. The lambdas capture nothing,
    // which lets them convert to plain function pointers.
    struct Case {
        void (*change)(BranchChangeInput&);
        const char* message;
        const QString& field;
    } cases[] = {
        {[](BranchChangeInput& in) { in.orgCode = "  "; in.address.clear(); }, "请输入'组织机构代码'！", f::OrgCode},
        {[](BranchChangeInput& in) { in.formerBank.clear(); }, "请填写'变更前缴存支行'！", f::FormerBank},
        {[](BranchChangeInput& in) { in.newBank = " "; }, "请填写'变更后缴存支行'！", f::NewBank},
        {[](BranchChangeInput& in) { in.address.clear(); in.postCode = "1"; }, "请输入'经营地址'！", f::Address},
        {[](BranchChangeInput& in) { in.postCode.clear(); in.linkMan.clear(); }, "请输入'邮政编码'！", f::PostCode},
        {[](BranchChangeInput& in) { in.linkMan.clear(); }, "请输入'联系人'！", f::LinkMan},
        {[](BranchChangeInput& in) { in.telephone.clear(); }, "请输入'联系人电话'！", f::Telephone},
        {[](BranchChangeInput& in) { in.postCode = "31001"; }, "邮政编码输入错误！", f::PostCode},
        {[](BranchChangeInput& in) { in.postCode = " 3100123"; }, "邮政编码输入错误！", f::PostCode},
    };
    for (const Case& c : cases) {
        // A fresh copy each time, so that one case's damage does not reach the next.
        BranchChangeInput in = kGood;
        c.change(in);
        ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(c.message), IDOK, MsgIcon::Error);
        const CheckResult r = CheckBranchChange(in);
        EXPECT_FALSE(r.ok) << c.message;
        EXPECT_EQ(r.field, c.field) << c.message;
        // FillList copies nothing when the check refuses.
        ZHBG = {};
        // FillBranchChange runs the check itself, so the same message comes up a second time and
        // needs a second expectation.
        ui.expectMessage(QString::fromUtf8(c.message), IDOK, MsgIcon::Error);
        EXPECT_FALSE(FillBranchChange(in));
        EXPECT_TRUE(ZHBG.FormerPayBank.isEmpty() && ZHBG.Dept.isEmpty());
    }
    BranchChangeInput padded = kGood;
    // Eight characters, but six after trimming: the length is judged on the trimmed text, and the
    // trimmed text is what gets stored.
    padded.postCode = " 310012 ";
    EXPECT_TRUE(CheckBranchChange(padded).ok);
    ASSERT_TRUE(FillBranchChange(padded));
    EXPECT_EQ(ZHBG.PostCode, "310012");
    // The department of a new registration is its organisation code.
    EXPECT_EQ(ZHBG.Dept, "MA2B3C4D5");
    EXPECT_EQ(ZHBG.FormerPayBank, "工行文一支行");
}

TEST_F(UnitRegistrations, TheUnitComesTrimmedWithoutWideBlanksOrIsMissing)
{
    // An account left over from an earlier unit: a failed load has to clear it, or a later save
    // could store a registration under the wrong unit.
    ZHBG.CorpAcco = "999999999205";
    {
        ScriptedUi ui;
        ui.expectMessage("无法获得单位基本信息！", IDOK, MsgIcon::Error);
        EXPECT_FALSE(LoadBranchChangeUnit());
        EXPECT_TRUE(ZHBG.CorpAcco.isEmpty());
    }
    addUnit();
    EXPECT_TRUE(LoadBranchChangeUnit());
    // The wide blank inside the name is gone as well as the one at its end; ordinary trimming
    // would have left the inner one.
    EXPECT_EQ(ZHBG.CorpName, "岷安市测试有限公司");
    EXPECT_EQ(ZHBG.CorpAcco, "123456789205");
    EXPECT_EQ(ZHBG.OrgCode, "MA2B3C4D5");
}

TEST_F(UnitRegistrations, NewRegistrationsAreStoredEachWithItsAuditRow)
{
    addUnit();
    ScopedClock clock(kNow);
    // The unit name and account in the stored rows come from ZHBG, since the input holds neither.
    ASSERT_TRUE(LoadBranchChangeUnit());
    {
        ScriptedUi ui;
        ui.expectMessage("保存成功！", IDOK, MsgIcon::Information);
        EXPECT_TRUE(SaveBranchChange(kGood));
        // The form stays open: a second save stores a second row.
        ui.expectMessage("保存成功！", IDOK, MsgIcon::Information);
        EXPECT_TRUE(SaveBranchChange(kGood));
    }
    const QStringList regs = registrations();
    ASSERT_EQ(regs.size(), 2);
    const QStringList ids = rows("select operid from RPT_ZHBG order by rowid");
    // Both saves see the same held time, so the ids need something besides the time to differ.
    EXPECT_NE(ids[0], ids[1]);
    // The code with blanks around it, " MA2B3C4D5 ", appears trimmed twice at the end: once as
    // org_code and once as deptname.
    EXPECT_EQ(regs[0], ids[0] + "|20240612|10|123456789205|岷安市测试有限公司|岷安市文一路1号|310012|刘经办|0571-88886666|"
                                "工行文一支行|建行文二支行|MA2B3C4D5|MA2B3C4D5");
    // The form's own type code, which the log query selects by.
    EXPECT_EQ(audit(), (QStringList{ids[0] + "|2024-06-12 09:30:15|62|[ ]", ids[1] + "|2024-06-12 09:30:15|62|[ ]"}));
}

TEST_F(UnitRegistrations, AnEditKeepsTheStoredOrganisationCodeAndDepartment)
{
    addUnit();
    // The stored organisation code and department both differ from the unit's own, so overwriting
    // either would show.
    exec("insert into RPT_ZHBG (operid, workdate, zhlx, unit_code, unit_name, Address, post_code, Connector, Telephone, "
         "branch_code, branch_code_new, org_code, deptname) values ('20240301101500000001', '20240301', '10', "
         "'123456789205', '岷安市测试有限公司', '旧地址', '310000', '旧联系人', '0571-1', '旧支行', '新支行', 'OLDORG', '财务部')");
    ScopedClock clock(kNow);
    OpenBranchChangeList(dm->aqZHBGCX);
    // Remembers the row's id and the edit flag in DWZHBG; the save below reads them to update this
    // row where it would otherwise insert a new one.
    ASSERT_TRUE(EditCurrentBranchChange(dm->aqZHBGCX));
    EXPECT_TRUE(DWZHBG.isUpdate);
    EXPECT_EQ(DWZHBG.oper_id, "20240301101500000001");
    // The form shows the stored department in the organisation code until the unit's own replaces it.
    EXPECT_EQ(BranchChangeOfRecord().orgCode, "财务部");
    EXPECT_EQ(BranchChangeOfRecord().formerBank, "旧支行");
    // Refreshes ZHBG from the unit, which is where the code assigned below comes from.
    ASSERT_TRUE(LoadBranchChangeUnit());
    BranchChangeInput typed = kGood;
    typed.orgCode = ZHBG.OrgCode;
    {
        ScriptedUi ui;
        ui.expectMessage("保存成功！", IDOK, MsgIcon::Information);
        EXPECT_TRUE(SaveBranchChange(typed));
    }
    // The typed values replace the old ones and the workdate moves from 20240301 to 20240612,
    // while the id, OLDORG and 财务部 stay. The typed organisation code MA2B3C4D5 passes the check
    // but is not written on an edit.
    EXPECT_EQ(registrations(),
              QStringList{"20240301101500000001|20240612|10|123456789205|岷安市测试有限公司|岷安市文一路1号|310012|刘经办|"
                          "0571-88886666|工行文一支行|建行文二支行|OLDORG|财务部"});
    // An edit gets an audit row of its own under the id of the edited registration, not under a
    // new one.
    EXPECT_EQ(audit(), QStringList{"20240301101500000001|2024-06-12 09:30:15|62|[ ]"});
}

TEST_F(UnitRegistrations, AFailedSaveRollsBackTheRegistrationAndItsAuditRow)
{
    addUnit();
    // The row the edit pass will try to change; its old bank name is the mark that shows whether
    // the change was undone.
    exec("insert into RPT_ZHBG (operid, workdate, org_code, deptname, branch_code) values ('E1', '20240301', 'O', 'D', '旧支行')");
    // In SQLite, raise(abort) undoes just the failing statement and leaves the transaction open. A
    // registration already written in it disappears only if the save itself rolls back.
    exec("create trigger fail_audit before insert on OperSerial begin select raise(abort, 'disk full'); end");
    ASSERT_TRUE(LoadBranchChangeUnit());
    // Covers both paths: false tries to insert a second registration, true tries to update E1.
    for (const bool edit : {false, true}) {
        DWZHBG = {"E1", edit};
        ScriptedUi ui;
        // The failure message comes with the information icon, unlike the refusals of the field
        // check, which use the error icon.
        ui.expectMessage("保存失败!", IDOK, MsgIcon::Information);
        EXPECT_FALSE(SaveBranchChange(kGood));
        EXPECT_EQ(registrations().size(), 1);
        EXPECT_EQ(rows("select branch_code from RPT_ZHBG"), QStringList{"旧支行"});
        EXPECT_TRUE(audit().isEmpty());
    }
}

TEST_F(UnitRegistrations, ListStepsOnTheCurrentRow)
{
    // Nothing listed: each step says so and does nothing.
    OpenBranchChangeList(dm->aqZHBGCX);
    {
        // Taking the row for a report has its own wording; deleting and editing share the other
        // one. All three return false on an empty list.
        ScriptedUi ui;
        ui.expectMessage("数据表中没有记录！", IDOK, MsgIcon::Error);
        EXPECT_FALSE(BranchChangeOfCurrentRow(dm->aqZHBGCX));
        ui.expectMessage("没有记录!不能操作!", IDOK, MsgIcon::Error);
        EXPECT_FALSE(DeleteCurrentBranchChange(dm->aqZHBGCX));
        ui.expectMessage("没有记录!不能操作!", IDOK, MsgIcon::Error);
        EXPECT_FALSE(EditCurrentBranchChange(dm->aqZHBGCX));
        // The edit flag must not be set when there was no row to edit, or the next save would try
        // to update a registration that does not exist.
        EXPECT_FALSE(DWZHBG.isUpdate);
    }
    // B is inserted first but has the later day, so finding A on top shows the sorting and not the
    // insertion order. The blanks in B's account, name and new bank are there to be trimmed.
    exec("insert into RPT_ZHBG (operid, workdate, zhlx, unit_code, unit_name, Address, post_code, Connector, Telephone, "
         "branch_code, branch_code_new, org_code, deptname) values "
         "('B', '20240612', '10', '123456789205 ', ' 岷安市测试有限公司', '地址二', '310013', '王会计', '0571-2', '建行', '农行 ', 'ORG', '财务部'),"
         "('A', '20240301', '10', '123456789205', '岷安市测试有限公司', '地址一', '310012', '刘经办', '0571-1', '工行', '建行', 'ORG', '')");
    OpenBranchChangeList(dm->aqZHBGCX);
    EXPECT_EQ(dm->aqZHBGCX.fieldByName("operid").asString(), "A"); // by day
    dm->aqZHBGCX.next();
    EXPECT_EQ(dm->aqZHBGCX.fieldByName("zhlx_cn").asString(), "基本公积金");
    // Copies the current row, now B, into ZHBG. The department is the stored 财务部 here, not the
    // organisation code as in a new registration.
    ASSERT_TRUE(BranchChangeOfCurrentRow(dm->aqZHBGCX));
    EXPECT_EQ(ZHBG.CorpName, "岷安市测试有限公司");
    EXPECT_EQ(ZHBG.CorpAcco, "123456789205");
    EXPECT_EQ(ZHBG.NewlyPayBank, "农行");
    EXPECT_EQ(ZHBG.Dept, "财务部");
    EXPECT_EQ(ZHBG.L_Tel, "0571-2");

    {
        ScriptedUi ui;
        ui.expectMessage("是否确认删除?", IDCANCEL);
        EXPECT_FALSE(DeleteCurrentBranchChange(dm->aqZHBGCX));
        EXPECT_EQ(rows("select operid from RPT_ZHBG order by operid"), (QStringList{"A", "B"}));
        ui.expectMessage("是否确认删除?", IDOK);
        // The refused delete left the list on B, so the confirmed one removes B and A remains.
        EXPECT_TRUE(DeleteCurrentBranchChange(dm->aqZHBGCX));
    }
    EXPECT_EQ(rows("select operid from RPT_ZHBG"), QStringList{"A"});
}

TEST_F(UnitRegistrations, ClosingRegistrationTakesTheSignedInUnitAndItsBasicContactData)
{
    ScopedClock clock(kNow);
    // Nothing is stored yet, so the name and account can come only from the sign-in, and the
    // contact fields stay empty without any message.
    ClosingRegistration r = DefaultClosingRegistration();
    EXPECT_EQ(r.company, "岷安市测试有限公司");
    EXPECT_EQ(r.account, "123456789205");
    EXPECT_EQ(r.suppAccount, "209123456780");
    // The proposed day is the current day by the held clock; the form's user may change it.
    EXPECT_EQ(r.withdrawDay, kNow.date());
    EXPECT_TRUE(r.address.isEmpty() && r.orgCode.isEmpty());

    // A unit row without a basic account gives nothing; with it, the contact data.
    exec("insert into tb06_unit_basic (unit_code, Address, org_code, Connector, Telephone, post_code) values "
         "('123456789205', '岷安市文一路1号', 'MA2B3C4D5', '刘经办', '0571-88886666', '310012')");
    // Type '20' alone is not enough: the contact data hang on the basic account '10', added two
    // lines further down.
    exec("insert into tb07_unit (zhlx, unit_code) values ('20', '123456789205')");
    EXPECT_TRUE(DefaultClosingRegistration().address.isEmpty());
    exec("insert into tb07_unit (zhlx, unit_code) values ('10', '123456789205')");
    r = DefaultClosingRegistration();
    EXPECT_EQ(r.address, "岷安市文一路1号");
    EXPECT_EQ(r.orgCode, "MA2B3C4D5");
    EXPECT_EQ(r.linkMan, "刘经办");
    EXPECT_EQ(r.telephone, "0571-88886666");
    EXPECT_EQ(r.postCode, "310012");

    // Blanks around the reason are trimmed when the values are copied into XH, not when they are
    // set here.
    r.reason = " 单位注销 ";
    r.withdrawDay = QDate(2024, 6, 30);
    FillClosingRegistration(r);
    EXPECT_EQ(XH.Company, "岷安市测试有限公司");
    EXPECT_EQ(XH.Account, "123456789205");
    EXPECT_EQ(XH.Szqx, "209123456780");
    // The date goes into XH as text in the order year, month, day, as the printed form shows it.
    EXPECT_EQ(XH.Dwcxr, "2024-06-30");
    EXPECT_EQ(XH.XHYY, "单位注销");
    EXPECT_EQ(XH.Zip, "310012");
}

// Needs no database: the function works on the figures and the flag it is given.
TEST(UnitAccountFineTune, TheRowByTheFlag)
{
    // " 1 " is trimmed before it is compared. An empty flag does not count as off: the row is
    // shown with an empty text, while "0" and "2" hide it.
    struct Case {
        const char* flag;
        bool shown;
        const char* text;
    } cases[] = {{"2", false, ""}, {"0", false, ""}, {" 1 ", true, "是"}, {"9", true, "9"}, {"", true, ""}};
    for (const Case& c : cases) {
        UnitFundFigures f;
        SetFineTuneRow(f, c.flag);
        EXPECT_EQ(f.adjustShown, c.shown) << c.flag;
        EXPECT_EQ(f.adjust, QString::fromUtf8(c.text)) << c.flag;
    }
}

TEST_F(UnitRegistrations, AccountViewShowsCodesAsTextsAndLeavesAMissingAccountEmpty)
{
    // The deposit branch is stored as code '01' in the unit row, and its name is looked up in this
    // table.
    exec("insert into Dic_JCWD (BRANCH_CODE, BRANCH_NAME, STATUS) values ('01', '文一网点', '1')");
    exec("insert into tb06_unit_basic (unit_code, unit_name, Address, unit_atr_code1, unit_atr_code2, unit_atr_code3, "
         "unit_atr_code4, branch_code, org_code) values "
         "('123456789205', '岷安市测试有限公司', '岷安市文一路1号', '1', '173', '6161', '060', '01', 'MA2B3C4D5')");
    // Raw values that the view has to format: 25200 becomes ￥25200.00, 20100301 becomes
    // 2010-03-01, and ratio 12 becomes 12%. The first payment month 201003 stays as stored.
    exec("insert into tb07_unit (zhlx, unit_code, state, Total_worker_num, premon_pay_amount, open_date, close_date, "
         "jcbl, person_payment_ratio, wt_flag, start_payment_date) values "
         "('10', '123456789205', '0100', 36, 25200, '20100301', '', '12', '12', '1', '201003')");
    // Reads all three parts in one call: the unit's basic data, the basic account and the
    // supplementary account.
    const UnitAccountFigures v = LoadUnitAccountFigures();
    EXPECT_EQ(v.basic.account, "123456789205");
    EXPECT_EQ(v.basic.legalStatus, "是");
    EXPECT_EQ(v.basic.economicType, "私营有限责任(公司)");
    EXPECT_EQ(v.basic.affiliation, "街道");
    EXPECT_EQ(v.basic.unitNature, "城镇私营企业");
    EXPECT_EQ(v.basic.orgCode, "MA2B3C4D5");
    EXPECT_EQ(v.basic.depositBranch, "文一网点");
    EXPECT_TRUE(v.fund.present);
    EXPECT_EQ(v.fund.account, "123456789205");
    EXPECT_EQ(v.fund.state, "正常");
    EXPECT_EQ(v.fund.totalWorkers, "36");
    EXPECT_EQ(v.fund.lastPayAmount, "￥25200.00");
    EXPECT_EQ(v.fund.openDate, "2010-03-01");
    EXPECT_EQ(v.fund.closeDate, "--"); // an open account has no closing day
    EXPECT_EQ(v.fund.unitRatio, "12%");
    EXPECT_EQ(v.fund.firstPayMonth, "201003");
    EXPECT_TRUE(v.fund.adjustShown);
    EXPECT_EQ(v.fund.adjust, "是");
    // No row of type '20' exists, so this part keeps its empty defaults.
    EXPECT_FALSE(v.supplementary.present);
    EXPECT_TRUE(v.supplementary.account.isEmpty());
    // The fine-tune row stays hidden for a missing account, although SetFineTuneRow shows it for
    // an empty flag. A missing account must therefore not be treated as one with an empty flag.
    EXPECT_FALSE(v.supplementary.adjustShown);
}
