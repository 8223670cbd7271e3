/*
 * Keeps the unit's locally registered branch changes and prepares a closing registration. A branch
 * change passes through the global ZHBG: LoadBranchChangeUnit puts the unit into it,
 * FillBranchChange the checked form values, and SaveBranchChange writes it to RPT_ZHBG. Rows of
 * the list opened by OpenBranchChangeList can be read back into ZHBG, and EditCurrentBranchChange
 * also marks DWZHBG, which turns the next save into an update. The closing part only gathers
 * defaults and copies the form into the global XH, without writing to the database.
 */
#include "UnitRegistrations.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "Clock.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "Messages.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TextUtils.h"

using namespace Qt::StringLiterals;
using zkw::db::Query;

namespace {

QString cleaned(const QString& text)
{
    return RemoveWideSpaces(text.trimmed());
}

QString field(Query& q, const char* name)
{
    return q.fieldByName(QString::fromLatin1(name)).asString();
}

CheckResult refuse(const QString& text, const QString& name)
{
    return RefuseWith(ShowError, text, name);
}

} // namespace

// Uses the first row of tb06_unit_basic by rowid and touches only the three unit fields of ZHBG.
// It has to succeed before a new registration is saved, because the insert takes the unit's code
// and name from ZHBG.
bool LoadBranchChangeUnit()
{
    Query& q = DM->aqTemp;
    if (OpenSql(q, u"select unit_name, unit_code, org_code from tb06_unit_basic order by rowid"_s) == 0) {
        // The screen shows them empty; a save must not take another registration's unit.
        ZHBG.CorpName.clear();
        ZHBG.CorpAcco.clear();
        ZHBG.OrgCode.clear();
        ShowError(u"无法获得单位基本信息！"_s);
        return false;
    }
    ZHBG.CorpName = cleaned(field(q, "unit_name"));
    ZHBG.CorpAcco = cleaned(field(q, "unit_code"));
    ZHBG.OrgCode = cleaned(field(q, "org_code"));
    return true;
}

// The values are matched by position, with Dept standing for orgCode as in FillBranchChange.
// Reordering the fields of BranchChangeInput would swap texts here without a compile error.
BranchChangeInput BranchChangeOfRecord()
{
    return {ZHBG.Dept, ZHBG.FormerPayBank, ZHBG.NewlyPayBank, ZHBG.Addr, ZHBG.PostCode, ZHBG.LinkMan, ZHBG.L_Tel};
}

CheckResult CheckBranchChange(const BranchChangeInput& in)
{
    namespace f = branch_change_field;
    // The entries refer to in and to the field constants, so the table must not outlive this call.
    // Their order is the order in which gaps are reported.
    const struct {
        const QString& value;
        const char16_t* message;
        const QString& field;
    } required[] = {
        {in.orgCode, u"请输入'组织机构代码'！", f::OrgCode},   {in.formerBank, u"请填写'变更前缴存支行'！", f::FormerBank},
        {in.newBank, u"请填写'变更后缴存支行'！", f::NewBank}, {in.address, u"请输入'经营地址'！", f::Address},
        {in.postCode, u"请输入'邮政编码'！", f::PostCode},     {in.linkMan, u"请输入'联系人'！", f::LinkMan},
        {in.telephone, u"请输入'联系人电话'！", f::Telephone},
    };
    for (const auto& r : required)
        if (r.value.trimmed().isEmpty())
            return refuse(QString::fromUtf16(r.message), r.field);
    // The trimmed length counts: " 100020" passes, "10002" is refused.
    if (in.postCode.trimmed().size() != 6)
        return refuse(u"邮政编码输入错误！"_s, f::PostCode);
    return CheckResult::pass();
}

// Repeats the check so that a refused input leaves ZHBG untouched. in.orgCode goes to Dept, while
// OrgCode keeps what was loaded with the unit.
bool FillBranchChange(const BranchChangeInput& in)
{
    if (!CheckBranchChange(in).ok)
        return false;
    ZHBG.FormerPayBank = in.formerBank.trimmed();
    ZHBG.NewlyPayBank = in.newBank.trimmed();
    ZHBG.PostCode = in.postCode.trimmed();
    ZHBG.Addr = in.address.trimmed();
    ZHBG.Dept = in.orgCode.trimmed();
    ZHBG.LinkMan = in.linkMan.trimmed();
    ZHBG.L_Tel = in.telephone.trimmed();
    return true;
}

bool SaveBranchChange(const BranchChangeInput& in)
{
    // The check has already shown its own message, so a refusal ends here without the save-failed
    // one.
    if (!CheckBranchChange(in).ok)
        return false;
    zkw::db::Connection& conn = DM->Conn;
    try {
        zkw::db::Transaction tx(conn);
        // An update keeps the number of the row being edited. The same number goes into OperSerial
        // below and ties the two rows together.
        const QString operId = DWZHBG.isUpdate ? DWZHBG.oper_id : NewOperId();
        FillBranchChange(in);
        const QString today = Today().toString(u"yyyyMMdd"_s);
        // unit_code and unit_name are written by the insert only, so an edited row stays with the
        // unit it was registered for.
        if (DWZHBG.isUpdate) {
            conn.exec(u"update RPT_ZHBG set workdate = ?, branch_code = ?, branch_code_new = ?, Address = ?, "
                      u"post_code = ?, Connector = ?, Telephone = ? where operid = ?"_s,
                      {today, ZHBG.FormerPayBank, ZHBG.NewlyPayBank, ZHBG.Addr, ZHBG.PostCode, ZHBG.LinkMan,
                       ZHBG.L_Tel, operId});
        } else {
            conn.exec(u"insert into RPT_ZHBG (operid, workdate, zhlx, unit_code, unit_name, Address, post_code, "
                      u"Connector, Telephone, branch_code, branch_code_new, org_code, deptname) "
                      u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                      {operId, today, ZhlxCode(u"0"_s), ZHBG.CorpAcco, ZHBG.CorpName, ZHBG.Addr, ZHBG.PostCode,
                       ZHBG.LinkMan, ZHBG.L_Tel, ZHBG.FormerPayBank, ZHBG.NewlyPayBank, ZHBG.OrgCode, ZHBG.Dept});
        }
        // Written for new registrations and updates alike, and committed together with the
        // RPT_ZHBG row.
        conn.exec(u"insert into OperSerial (operid, operdate, opertype, opermemo) values (?, ?, ?, ?)"_s,
                  {operId, Now().toString(u"yyyy-MM-dd hh:mm:ss"_s), CodeOfText(CodeList104, kFormBranchChangeText),
                   u" "_s});
        tx.commit();
    } catch (const std::exception&) {
        // ZHBG is not part of the transaction and may already hold the typed values after a failed
        // save.
        ShowInfo(u"保存失败!"_s);
        return false;
    }
    ShowInfo(u"保存成功！"_s);
    return true;
}

QString BranchChangeListSql()
{
    return u"select * from RPT_ZHBG"_s;
}

// workdate is saved as yyyyMMdd, so this order runs from the oldest date to the newest.
void OpenBranchChangeList(Query& q)
{
    q.open(BranchChangeListSql() + u" order by workdate"_s);
}

// Tells a closed or empty list apart from a list without a current row, each with its own message.
// The unit fields are replaced too, so ZHBG afterwards describes the row's unit and not the one
// LoadBranchChangeUnit read.
bool BranchChangeOfCurrentRow(Query& q)
{
    if (!q.active() || q.isEmpty()) {
        ShowError(u"数据表中没有记录！"_s);
        return false;
    }
    if (q.recNo() < 1) {
        ShowError(u"请选择要处理的信息！"_s);
        return false;
    }
    const auto t = [&q](const char* name) { return field(q, name).trimmed(); };
    ZHBG.CorpName = t("unit_name");
    ZHBG.CorpAcco = t("unit_code");
    ZHBG.OrgCode = t("org_code");
    ZHBG.FormerPayBank = t("branch_code");
    ZHBG.NewlyPayBank = t("branch_code_new");
    ZHBG.PostCode = t("post_code");
    ZHBG.Addr = t("Address");
    ZHBG.Dept = t("deptname");
    ZHBG.LinkMan = t("Connector");
    ZHBG.L_Tel = t("Telephone");
    return true;
}

namespace {

bool hasRows(Query& q)
{
    if (q.active() && !q.isEmpty() && q.recNo() >= 1)
        return true;
    ShowError(u"没有记录!不能操作!"_s);
    return false;
}

} // namespace

// The number is read before the question, so the row deleted is the one that was current when the
// user asked. OperSerial rows stay, and q is not reopened here, so the caller has to refresh the
// list.
bool DeleteCurrentBranchChange(Query& q)
{
    if (!hasRows(q))
        return false;
    const QString operId = field(q, "operid");
    if (AskOkCancel(u"是否确认删除?"_s) != zkw::ui::IDOK)
        return false;
    ExecSql(DM->aqTemp, u"delete from RPT_ZHBG where operid = ?"_s, {operId});
    return true;
}

// Loads the row for editing and remembers its operid in DWZHBG. CorpName, CorpAcco and OrgCode are
// left alone. isUpdate must be false again before a new registration is saved, or SaveBranchChange
// would overwrite this row.
bool EditCurrentBranchChange(Query& q)
{
    if (!hasRows(q))
        return false;
    ZHBG.FormerPayBank = field(q, "branch_code");
    ZHBG.NewlyPayBank = field(q, "branch_code_new");
    ZHBG.PostCode = field(q, "post_code");
    ZHBG.Addr = field(q, "Address");
    ZHBG.Dept = field(q, "deptname");
    ZHBG.LinkMan = field(q, "Connector");
    ZHBG.L_Tel = field(q, "Telephone");
    DWZHBG.isUpdate = true;
    DWZHBG.oper_id = field(q, "operid");
    return true;
}

// Company and account come from SysInfo. The address and contact fields need a unit account of the
// type ZhlxCode gives for "0", the same type a new branch change is saved with; without one they
// stay empty.
ClosingRegistration DefaultClosingRegistration()
{
    ClosingRegistration r;
    r.company = SysInfo.CompanyName;
    r.account = SysInfo.Account;
    r.suppAccount = SuppAccountOf(SysInfo.Account);
    r.withdrawDay = Today();
    Query& q = DM->aqTemp;
    if (OpenSql(q,
                u"select b.Address, b.org_code, b.Connector, b.Telephone, b.post_code from tb06_unit_basic b "
                u"join tb07_unit u on u.unit_code = b.unit_code where u.zhlx = ? order by b.rowid"_s,
                {ZhlxCode(u"0"_s)}) > 0) {
        r.address = field(q, "Address");
        r.orgCode = field(q, "org_code");
        r.linkMan = field(q, "Connector");
        r.telephone = field(q, "Telephone");
        r.postCode = field(q, "post_code");
    }
    return r;
}

// Nothing is checked here, so the input has to be tested beforehand. XH is not reset; only these
// ten fields are replaced.
void FillClosingRegistration(const ClosingRegistration& in)
{
    XH.Company = in.company.trimmed();
    XH.Account = in.account.trimmed();
    XH.address = in.address.trimmed();
    XH.Szqx = in.suppAccount.trimmed();
    XH.Org = in.orgCode.trimmed();
    // An invalid date becomes an empty text, not an error.
    XH.Dwcxr = in.withdrawDay.toString(u"yyyy-MM-dd"_s);
    XH.ContactMan = in.linkMan.trimmed();
    XH.Telephone = in.telephone.trimmed();
    XH.Zip = in.postCode.trimmed();
    XH.XHYY = in.reason.trimmed();
}
