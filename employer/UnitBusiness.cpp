/*
 * Runs the unit's own account businesses against the centre and lists their local logs. A factory
 * such as BasicInfoBusiness bundles the check, question, fill, operation and log row of one
 * business, and RunOnlineBusiness calls them in that order. The operations take no arguments, so a
 * request travels through a global record: fill resets and writes UnitInfoModify, DWJCWDBG, DWZHXH
 * or DWBCZHKH, and the log row is built from globals as well. The form arrives as an input
 * function, called once for the check and again for the fill. OpenBusinessLog reads back the rows
 * written here.
 */
#include "UnitBusiness.h"

#include "BusinessRecords.h"
#include "Clock.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DirectConnectLog.h"
#include "OnlineOperations.h"
#include "Records.h"
#include "ServerIni.h"
#include "SqlHelpers.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The fixed-width, 24-hour layout makes text order equal time order, which the workdatetime bounds
// in OpenBusinessLog depend on.
QString nowText() { return Now().toString(u"yyyy-MM-dd hh:mm:ss"_s); }

CheckResult refuse(const QString& text, const QString& field = {}) { return RefuseWith(ShowError, text, field); }

// Takes ASCII digits only, so full-width digits fail. An empty text passes because no character
// fails, so a caller has to test the length too, as CheckContactInfo does with 6 and 11.
bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Looks for ASCII digits only; a name written with 三 or a full-width digit counts as having none.
bool hasDigit(const QString& s)
{
    for (QChar c : s)
        if (c >= u'0' && c <= u'9')
            return true;
    return false;
}

// Gives the two values that kRetcodeCn and the result filter of OpenBusinessLog compare with; all
// three have to stay in step.
QString retcode(bool accepted) { return accepted ? u"1"_s : u"0"_s; }

// Null and empty both read as unknown through ifnull, '1' as success, and whatever else is stored
// as failure. The fragment has no comma at either end; BusinessLogSql supplies them.
const QString kRetcodeCn = u"case when ifnull(retcode, '') = '' then '未知结果 ' when retcode = '1' then '办理成功' "
                           u"else '办理失败' end as retcode_cn"_s;

} // namespace

QString UnitAccountGuidePage()
{
    return ReadServerIniValue(u"UnitAccountGuidePage"_s, WebSitePage(u"/html/dwhyn/bzwd/dwzhyw/61368.html"_s));
}

QString BranchListPage()
{
    return ReadServerIniValue(u"BranchListPage"_s, WebSitePage(u"/html/dwhyn/bzwd/jcwd/61370.html"_s));
}

// The tests run top to bottom and the first failure ends them, so the user gets one message and
// one field at a time. Trimming is for the test only; FillBasicInfoRequest sends the names as
// entered.
CheckResult CheckBasicInfo(const BasicInfoInput& in)
{
    namespace f = basic_info_field;
    if (in.unitName.trimmed().isEmpty())
        return refuse(u"修改后的“单位名称”不能为空，请重新进入。"_s, f::UnitName);
    if (in.principalName.trimmed().isEmpty())
        return refuse(u"修改后的“法人姓名”不能为空，请重新进入。"_s, f::Principal);
    // Tested apart from natureText below, because the list's placeholder is itself a non-blank
    // text that the emptiness test would let through.
    if (!in.natureChosen)
        return refuse(u"请选择“单位性质”。"_s, f::Nature);
    if (in.certKindText.trimmed().isEmpty())
        return refuse(u"修改后的“法人代表人证件类型”不能为空，请重新选择。"_s, f::CertKind);
    if (in.category.trimmed().isEmpty())
        return refuse(u"修改后的“法人类别”不能为空，请重新进入。"_s, f::Category);
    if (in.natureText.trimmed().isEmpty())
        return refuse(u"修改后的“单位性质”不能为空，请重新选择。"_s, f::Nature);
    if (in.qualificationText.trimmed().isEmpty())
        return refuse(u"修改后的“是否具备法人资格”不能为空，请重新选择。"_s, f::Qualification);
    return CheckResult::pass();
}

// Draws on three sources: names typed on the form, codes found for the shown texts, and register
// codes from LegalUnitInfo for what the form does not supply. LookUpLegalUnit must have run for
// this unit first, or the register codes are not this unit's.
void FillBasicInfoRequest(const BasicInfoInput& in, const QStringList& natures, const QStringList& certKinds)
{
    const TLegalUnitInfo& l = LegalUnitInfo;
    TUnitInfoModify& m = UnitInfoModify;
    // UnitInfoModify is shared with the contact change; without the reset, an address or phone
    // from an earlier contact request would still stand in this one.
    m = {};
    m.cust_acct = in.unitCode;
    m.unit_name = in.unitName;
    m.unitatrcode1 = CodeOfText(CodeList001, in.qualificationText);
    m.unitatrcode2 = l.CompanyEconomicCode;
    m.GbLegalPersonTypeCode = l.GbLegalPersonTypeCode;
    m.LegalPersonTypeCode = l.LegalPersonTypeCode;
    m.companyPropertyResult = CodeOfText(natures, in.natureText);
    m.principalname = in.principalName;
    m.Principalcetfno = l.Principalcetfno;
    m.principalcetftype = CodeOfText(certKinds, in.certKindText);
    m.companyIndustriesCode = l.IndustryCode;
    m.ywlx = u"1"_s;
}

// Once a change is found, all five rows are validated, the unchanged ones included: a malformed
// post code left as it was blocks a change of the address alone.
CheckResult CheckContactInfo(const ContactInfoInput& in)
{
    namespace f = contact_field;
    // changed() ignores outer spaces, so a blank added after the address does not count as a
    // change.
    if (!in.address.changed() && !in.postCode.changed() && !in.connector.changed() && !in.mobile.changed() &&
        !in.phone.changed())
        return refuse(u"联系信息未发生修改，无需提交！"_s, f::Address);
    if (in.address.edited.trimmed().isEmpty())
        return refuse(u"联系地址填写不符合规范，请正确输入联系地址！"_s, f::Address);
    const QString post = in.postCode.edited.trimmed();
    // " 100020 " passes after trimming, while "10002" fails on length and "10002a" on its letter.
    if (post.size() != 6 || !allDigits(post))
        return refuse(u"邮政编码填写不符合规范，请正确输入邮政编码！"_s, f::PostCode);
    const QString name = in.connector.edited.trimmed();
    // Two is the shortest name accepted. size() counts UTF-16 units, so a rare character outside
    // the basic plane counts as two.
    if (name.size() < 2 || hasDigit(name))
        return refuse(u"联系人姓名填写不符合规范，请正确输入联系人姓名！"_s, f::Connector);
    const QString mobile = in.mobile.edited.trimmed();
    // An empty number would fail the length test as well; testing it first gives it the message
    // without the 11-digit hint.
    if (mobile.isEmpty())
        return refuse(u"联系人移动电话填写不符合规范，请正确输入联系人移动电话！"_s, f::Mobile);
    if (mobile.size() != 11 || !allDigits(mobile))
        return refuse(u"联系人移动电话填写不符合规范，请正确输入11位移动电话号码！"_s, f::Mobile);
    if (in.phone.edited.trimmed().isEmpty())
        return refuse(u"单位联系电话填写不符合规范，请正确输入单位联系电话！"_s, f::Phone);
    return CheckResult::pass();
}

// Only rows that differ are sent. Since CheckContactInfo refuses blank values, a field left empty
// in a checked request can only mean an unchanged row.
void FillContactInfoRequest(const ContactInfoInput& in)
{
    TUnitInfoModify& m = UnitInfoModify;
    m = {};
    m.cust_acct = in.unitCode;
    // Pairs each form row with its request field by address. m refers to the global itself, so
    // writes through these pointers land in UnitInfoModify. A further contact field needs an entry
    // here and in the changed test of CheckContactInfo.
    const std::pair<const ContactRow*, QString*> rows[] = {{&in.address, &m.address},
                                                           {&in.postCode, &m.zip_code},
                                                           {&in.connector, &m.connector},
                                                           {&in.mobile, &m.tele_no},
                                                           {&in.phone, &m.contactTelePhone}};
    for (const auto& [row, field] : rows)
        if (row->changed())
            *field = row->edited;
    m.ywlx = u"2"_s;
}

// True leaves LegalUnitInfo ready for FillBasicInfoRequest. On false the user has already been
// given the message with the link, so the caller need not add one.
bool LookUpLegalUnit(const QString& creditCode)
{
    // Reset before the code is set, so that nothing of a unit looked up earlier remains; the other
    // way round, the reset would wipe the credit code.
    LegalUnitInfo = {};
    LegalUnitInfo.creditCode = creditCode;
    if (WebQueryFRK2())
        return true;
    ShowMsgUrl(u"提示"_s, u"根据您单位的实际情况，请携带好相关材料至岷安市公积金管理中心区管理部办理，详情请点击"_s,
               SysInfo.WebAddress, UnitAccountGuidePage());
    return false;
}

QStringList LoadDistricts()
{
    zkw::db::Query q(&DM->Conn);
    ManagementDeptList = LoadManagementDeptList(q);
    return ManagementDeptList;
}

// If a branch code has several active rows, the first by rowid is used. No row gives two empty
// names, not an error.
QPair<QString, QString> CurrentBranchNames(const QString& branchCode)
{
    zkw::db::Query q(&DM->Conn);
    if (OpenSql(q, u"select GLB_NAME, BRANCH_NAME from Dic_JCWD where STATUS = '1' and BRANCH_CODE = ? order by rowid"_s,
                {branchCode}) == 0)
        return {};
    return {q.fieldByName(u"GLB_NAME"_s).asString(), q.fieldByName(u"BRANCH_NAME"_s).asString()};
}

QStringList BranchesOfDistrict(const QString& districtCode)
{
    zkw::db::Query q(&DM->Conn);
    return LoadCodeList(q, u"select BRANCH_CODE, BRANCH_NAME from Dic_JCWD where STATUS = '1' and GLB_CODE = ? order by rowid"_s,
                        u"BRANCH_CODE"_s, u"BRANCH_NAME"_s, {districtCode});
}

// The district is tested first because BranchesOfDistrict needs it before it can offer any
// branches.
CheckResult CheckBranchChangeRequest(const BranchChangeRequest& in)
{
    if (in.district.isEmpty())
        return refuse(u"请选择变更后辖区！"_s, branch_field::District);
    if (in.branch.isEmpty())
        return refuse(u"请选择变更后缴存网点！"_s, branch_field::Branch);
    return CheckResult::pass();
}

CheckResult CheckClosingRequest(const ClosingRequest& in)
{
    if (in.reason.isEmpty())
        return refuse(u"请选择注销原因！"_s, closing_field::Reason);
    return CheckResult::pass();
}

// A text of blanks counts as none; other text is returned as it is, untrimmed.
QString SupplementaryAccountOrNone(const QString& suppAccount)
{
    return suppAccount.trimmed().isEmpty() ? u"无"_s : suppAccount;
}

// Returns a text, not a flag: the caller tests whether that text is empty. payDay and the two
// ratios are not in the table; CheckSupplementaryOpening tests the ratios itself.
QString SupplementaryOpeningInput::isEmpty() const
{
    const std::pair<const QString*, const char*> fields[] = {
        {&unitCode, "必须输入单位住房公积金账户!"},
        {&unitName, "必须输入单位全称!"},
        {&connector, "必须输入联系人!"},
        {&telephone, "必须输入联系电话!"},
        {&address, "必须输入联系地址!"},
        {&accountKind, "必须输入账户性质!"},
        {&qualification, "必须输入法人资格!"},
        {&affiliation, "必须输入隶属关系!"},
        {&branch, "必须输入公积金办理建行所属支行!"},
        {&postCode, "必须输入邮政编码!"},
        {&startMonth, "必须输入启缴年月!"},
        {&depositDay, "必须输入缴交日!"},
        {&economicType, "必须输入经济类型!"},
        {&nature, "必须输入单位性质!"},
        {&ratioFlag, "必须输入缴存率标志!"},
    };
    QString message;
    // The loop runs to the end and each later hit overwrites the message: with telephone and
    // nature both empty, the user reads the one about nature. A break would report the first empty
    // field instead.
    for (const auto& [value, text] : fields)
        if (value->trimmed().isEmpty())
            message = QString::fromUtf8(text);
    return message;
}

// On false, out is left cleared. On success the global DepositBranchList has been reloaded too.
bool SupplementaryOpeningOfUnit(const QDate& today, SupplementaryOpeningInput& out)
{
    out = {};
    TUnitInfoNew info;
    if (!LoadUnitInfo(info))
        return false;
    const TUnitBasic& b = info.unitBasic;
    zkw::db::Query q(&DM->Conn);
    // Has to come before the branch text is looked up below, as that lookup searches this list.
    DepositBranchList = LoadDepositBranchList(q);
    out.unitCode = b.unit_code;
    out.unitName = b.unit_name;
    out.connector = b.connector;
    out.telephone = b.Telephone;
    out.address = b.address;
    out.postCode = b.post_code;
    out.qualification = TextOfCode(CodeList001, b.unit_atr_code1);
    out.affiliation = TextOfCode(CodeList003, b.unit_atr_code3);
    out.economicType = TextOfCode(CodeList002, b.unit_atr_code2);
    out.nature = TextOfCode(CodeList004, b.unit_atr_code4);
    out.branch = TextOfCode(DepositBranchList, b.branch_code);
    // For another account type the start month, deposit day, ratio flag and account kind stay
    // empty, so isEmpty returns a message and CheckSupplementaryOpening refuses the form.
    if (info.unit_JB.ZHLX == u"10"_s) {
        out.startMonth = today.toString(u"yyyy-MM"_s);
        // mid(6, 2) takes the seventh and eighth characters, the day in a yyyyMMdd text:
        // "20240315" gives "15". A text of six characters or fewer gives an empty day.
        out.payDay = info.unit_JB.lastpaytime.mid(6, 2);
        out.depositDay = info.unit_JB.open_date.mid(6, 2);
        out.ratioFlag = u"同比例统一"_s;
        out.accountKind = u"一般账户"_s;
    }
    return true;
}

// The ratios, which the user chooses, are tested before the fields taken from the unit data.
CheckResult CheckSupplementaryOpening(const SupplementaryOpeningInput& in)
{
    if (in.unitRatio.isEmpty())
        return refuse(u"请选择单位缴存比例！"_s, supplementary_field::UnitRatio);
    if (in.personRatio.isEmpty())
        return refuse(u"请选择个人缴存比例！"_s, supplementary_field::PersonRatio);
    // This refusal names no field, since isEmpty hands back only the message.
    if (const QString message = in.isEmpty(); !message.isEmpty())
        return refuse(message);
    return CheckResult::pass();
}

// The attribute codes are read from the unit row because the form holds only their texts. If
// LoadUnitInfo fails they stay empty, and the rest of the request is filled all the same.
void FillSupplementaryOpening(const SupplementaryOpeningInput& in)
{
    TDWBCZHKH& d = DWBCZHKH;
    // This also drops the last answer: bSucceed, operid and the new account's code live in the
    // same record, and a leftover bSucceed could make the next run look accepted.
    d = {};
    d.unit_code = in.unitCode.trimmed();
    d.unitgrade = in.unitRatio;
    d.prigrade = in.personRatio;
    d.unit_name = in.unitName.trimmed();
    d.address = in.address.trimmed();
    d.tele_no = in.telephone.trimmed();
    d.zip_code = in.postCode.trimmed();
    d.payday = in.payDay.trimmed();
    d.connector = in.connector.trimmed();
    d.paygradeflag = u"1"_s;
    d.gbLegalPersonName = in.connector.trimmed();
    d.contactMobilePhone = in.telephone.trimmed();
    d.startpaymentdate = in.startMonth.trimmed();
    TUnitInfoNew info;
    if (LoadUnitInfo(info)) {
        const TUnitBasic& b = info.unitBasic;
        d.branchcode = b.branch_code;
        d.org_code = b.org_code;
        d.Credit_Code = b.Credit_Code;
        d.unitatrcode1 = b.unit_atr_code1;
        d.unitatrcode2 = b.unit_atr_code2;
        d.unitatrcode3 = b.unit_atr_code3;
        d.unitatrcode4 = b.unit_atr_code4;
    }
    // "The first row" of the unit accounts: the lowest account type.
    zkw::db::Query q(&DM->Conn);
    // With no row in tb07_unit, total_amountday stays empty from the reset above.
    if (OpenSql(q, u"select premon_pay_amount from tb07_unit order by zhlx, rowid limit 1"_s) > 0)
        d.total_amountday = q.fieldByName(u"premon_pay_amount"_s).asString();
}

// A failed check or a declined question returns Refused, the initial value of run. A false
// operation gives NotAnswered unless logWhenFalse is set. Anything else is Answered, even when the
// log row could not be saved, because the operation has already been carried out by then.
BusinessRunResult RunOnlineBusiness(const OnlineBusiness& b)
{
    BusinessRunResult r;
    r.check = b.check();
    if (!r.check.ok)
        return r;
    if (b.ask(b.question) != b.yes) {
        // Replaces the passed check with a refusal without text, so ok turns false and there is no
        // message to show.
        r.check = CheckResult::refuse({});
        return r;
    }
    // Runs only after consent, so a declined question leaves the global request records as they
    // were.
    b.fill();
    r.result = b.operation();
    if (!r.result && !b.logWhenFalse) {
        r.run = BusinessRun::NotAnswered;
        return r;
    }
    r.run = BusinessRun::Answered;
    zkw::db::Connection& conn = DM->Conn;
    try {
        // Opened after the operation has returned, so no local transaction stays open during the
        // online call. A throw from writeLog skips the commit.
        zkw::db::Transaction tx(conn);
        b.writeLog(conn, r.result);
        tx.commit();
    } catch (const std::exception& e) {
        // The centre's acceptance stands even when the local rows are lost, so that message comes
        // with the trace number; otherwise only the failed save is reported.
        if (b.accepted(r.result)) {
            FtpParams.operid = b.traceNo();
            ShowError(LocalRowsLostText(b.acceptedText, e));
        } else {
            ShowError(u"本地记录保存失败："_s + QString::fromUtf8(e.what()));
        }
    }
    return r;
}

namespace {

// The information changes: every outcome is logged, the trace number and message in FtpParams.
OnlineBusiness infoChange(std::function<CheckResult()> check, std::function<void()> fill, const QString& ywtype)
{
    OnlineBusiness b;
    b.check = std::move(check);
    b.ask = AskInfoOkCancel;
    b.question = u"是否确认提交修改？"_s;
    b.yes = IDOK;
    b.fill = std::move(fill);
    // The call itself returns just true or false. The trace number and message are read from
    // FtpParams afterwards, so an old ErrorMsg left in place could be logged as the retmsg of this
    // change.
    b.operation = [] {
        FtpParams.ErrorMsg.clear();
        FtpParams.operid.clear(); // an earlier trace number must not be logged for this one
        const bool ok = WebUpdateUnitInfo2();
        FtpParams.isSuccess = ok ? 1 : 0;
        return ok;
    };
    // A false result is logged with RETCODE "0", so the runner does not return NotAnswered for the
    // information changes.
    b.logWhenFalse = true;
    b.accepted = [](bool result) { return result; };
    // ywtype is captured by value because the function outlives this call. BusinessLogSql turns
    // the stored "1" or "2" into its text.
    b.writeLog = [ywtype](zkw::db::Connection& conn, bool result) {
        conn.exec(u"insert into ZLOperSerial_DWXXXG (OPERID, workdatetime, unit_code, ywtype, RETCODE, retmsg) "
                  u"values (?, ?, ?, ?, ?, ?)"_s,
                  {FtpParams.operid, nowText(), SysInfo.Account, ywtype, retcode(result), FtpParams.ErrorMsg});
    };
    b.traceNo = [] { return FtpParams.operid; };
    b.acceptedText = u"单位信息修改已提交中心（"_s;
    return b;
}

// The businesses whose answer carries its own outcome: logged only when answered.
template <typename Record>
void answeredBusiness(OnlineBusiness& b, Record& record, const QString& acceptedText)
{
    b.ask = AskYesNo;
    b.yes = IDYES;
    // record is held by reference and read after the operation, so it must outlive b; the callers
    // pass global records. A true result alone is not acceptance: with bSucceed false the business
    // is answered and logged with RETCODE "0", but not accepted.
    b.accepted = [&record](bool result) { return result && record.bSucceed; };
    b.traceNo = [&record] { return record.operid; };
    b.acceptedText = acceptedText;
}

} // namespace

// The three functions are copied into the lambdas and called when the runner reaches each step, so
// the form and its lists may still change after this returns.
OnlineBusiness BasicInfoBusiness(std::function<BasicInfoInput()> input, std::function<QStringList()> natures,
                                 std::function<QStringList()> certKinds)
{
    return infoChange([input] { return CheckBasicInfo(input()); },
                      [input, natures, certKinds] { FillBasicInfoRequest(input(), natures(), certKinds()); }, u"1"_s);
}

// The "2" logged here agrees with the ywlx that FillContactInfoRequest sends; the two are set
// separately and have to be changed together.
OnlineBusiness ContactInfoBusiness(std::function<ContactInfoInput()> input)
{
    return infoChange([input] { return CheckContactInfo(input()); }, [input] { FillContactInfoRequest(input()); },
                      u"2"_s);
}

OnlineBusiness BranchChangeBusiness(std::function<BranchChangeRequest()> input)
{
    OnlineBusiness b;
    answeredBusiness(b, DWJCWDBG, u"单位缴存网点已在中心变更（"_s);
    b.check = [input] { return CheckBranchChangeRequest(input()); };
    b.question = u"直联业务，提交正式受理，您是否确认提交？"_s;
    // Resetting the whole record also removes the bSucceed, operid and retMsg of an earlier
    // change, which writeLog and accepted would otherwise read.
    b.fill = [input] {
        const BranchChangeRequest in = input();
        DWJCWDBG = {};
        DWJCWDBG.unit_code = in.unitCode.trimmed();
        DWJCWDBG.new_area = in.district;
        DWJCWDBG.new_branch = in.branch;
    };
    b.operation = WebUnitDepositNetworkChange;
    // The bool is ignored because this row is written only after a true result; the centre's
    // decision is in bSucceed.
    b.writeLog = [](zkw::db::Connection& conn, bool) {
        const TDWJCWDBG& d = DWJCWDBG;
        conn.exec(u"insert into ZLOperSerial_DWJCWDBG (OPERID, workdatetime, unit_code, NEW_GLB_CODE, NEW_BRANCH_CODE, "
                  u"RETCODE, RETMSG) values (?, ?, ?, ?, ?, ?, ?)"_s,
                  {d.operid, nowText(), d.unit_code, d.new_area, d.new_branch, retcode(d.bSucceed), d.retMsg});
    };
    return b;
}

OnlineBusiness ClosingBusiness(std::function<ClosingRequest()> input)
{
    OnlineBusiness b;
    answeredBusiness(b, DWZHXH, u"单位账户已在中心注销（"_s);
    b.check = [input] { return CheckClosingRequest(input()); };
    b.question = u"直联业务，提交正式受理。单位住房公积金账户注销后，该账户将无法恢复，您是否确认提交？"_s;
    // The reason is stored as a code; the closing list later joins it to CodeTab for its text.
    b.fill = [input] {
        const ClosingRequest in = input();
        DWZHXH = {};
        DWZHXH.unit_code = in.unitCode.trimmed();
        DWZHXH.reason = in.reason;
    };
    b.operation = WebUnitCancel;
    b.writeLog = [](zkw::db::Connection& conn, bool) {
        const TDWZHXH& d = DWZHXH;
        conn.exec(u"insert into ZLOperSerial_DWZHXH (OPERID, workdatetime, unit_code, reason, RETCODE, RETMSG) "
                  u"values (?, ?, ?, ?, ?, ?)"_s,
                  {d.operid, nowText(), d.unit_code, d.reason, retcode(d.bSucceed), d.retMsg});
    };
    return b;
}

OnlineBusiness SupplementaryOpeningBusiness(std::function<SupplementaryOpeningInput()> input)
{
    OnlineBusiness b;
    answeredBusiness(b, DWBCZHKH, u"单位补充账户已在中心设立（"_s);
    b.check = [input] { return CheckSupplementaryOpening(input()); };
    b.question = u"直联业务，提交正式受理。单位补充住房公积金账户设立，您是否确认提交？"_s;
    b.fill = [input] { FillSupplementaryOpening(input()); };
    b.operation = WebUnitOpen;
    b.writeLog = [](zkw::db::Connection& conn, bool) {
        const TDWBCZHKH& d = DWBCZHKH;
        // The unit_code column takes the new account's code, which is used only on success, so a
        // refused opening is logged with an empty one. Columns, markers and values match by
        // position, 24 of each; a further column has to be added in all three places.
        conn.exec(u"insert into ZLOperSerial_DWBCZHKH (OPERID, workdatetime, unit_code, RETCODE, retmsg, unitgrade, "
                  u"prigrade, acct_type, unit_name, address, tele_no, zip_code, payday, connector, unitatrcode1, "
                  u"unitatrcode2, unitatrcode3, unitatrcode4, contactMobilePhone, startpaymentdate, gbLegalPersonName, "
                  u"paygradeflag, total_amountday, branchcode) "
                  u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                  {d.operid, nowText(), d.bSucceed ? d.unit_code_bc : QString(), retcode(d.bSucceed), d.retMsg,
                   d.unitgrade, d.prigrade, u"2"_s, d.unit_name, d.address, d.tele_no, d.zip_code, d.payday,
                   d.connector, d.unitatrcode1, d.unitatrcode2, d.unitatrcode3, d.unitatrcode4, d.contactMobilePhone,
                   d.startpaymentdate, d.gbLegalPersonName, d.paygradeflag, d.total_amountday, d.branchcode});
        // The audit row goes with the log row or not at all.
        if (d.bSucceed)
            LogOperationOn(conn, u"57"_s, u"公积金账号:"_s + d.unit_code_bc + u"单位补充账户设立"_s, Now(), NewOperId());
    };
    return b;
}

// None of these queries has a where clause, so OpenBusinessLog can append its own. The closing
// list keeps its CodeTab conditions in the join for the same reason to hold.
QString BusinessLogSql(BusinessLog log)
{
    switch (log) {
    case BusinessLog::InfoChange:
        return u"select operid, workdatetime, unit_code, "_s + kRetcodeCn +
               u", case ywtype when '1' then '单位基本信息修改' when '2' then '单位联系信息修改' else '未知业务类型 ' end "
               u"as ywtype_cn, retcode, retmsg from ZLOperSerial_DWXXXG"_s;
    // The left join keeps a log row whose district and branch are not in Dic_JCWD, with null
    // names. STATUS is not tested, so a branch no longer active still shows its name.
    case BusinessLog::BranchChange:
        return u"select operid, workdatetime, unit_code, "_s + kRetcodeCn +
               u", retcode, retmsg, j.GLB_NAME as NEW_GLB_CODE_cn, j.BRANCH_NAME as NEW_BRANCH_CODE_cn "
               u"from ZLOperSerial_DWJCWDBG l left join Dic_JCWD j on l.NEW_GLB_CODE = j.GLB_CODE "
               u"and l.NEW_BRANCH_CODE = j.BRANCH_CODE"_s;
    case BusinessLog::Closing:
        return u"select operid, workdatetime, unit_code, "_s + kRetcodeCn +
               u", retcode, retmsg, c.dmqz as reason_cn from ZLOperSerial_DWZHXH l "
               u"join CodeTab c on c.flm = '213' and c.dm = l.reason"_s;
    case BusinessLog::Supplementary:
        return u"select operid, workdatetime, unit_code, unitgrade, prigrade, "_s + kRetcodeCn +
               u", retcode, retmsg from ZLOperSerial_DWBCZHKH"_s;
    }
    // Reached only with a value outside the four enumerators.
    throw std::logic_error("unknown business log");
}

// Conditions and params grow in step because the markers are filled by position. The returned text
// keeps its markers but has no order by, so a caller that reruns it with its own sort must supply
// the same values again.
QString OpenBusinessLog(zkw::db::Query& q, BusinessLog log, const LogFilter& filter)
{
    QStringList conditions;
    QVariantList params;
    // Result 2 matches a stored "0" only. A row with an empty retcode, shown as unknown, therefore
    // appears only when the filter is 0.
    if (filter.result != 0) {
        conditions << u"retcode = ?"_s;
        params.append(filter.result == 1 ? u"1"_s : u"0"_s);
    }
    // Both days count in full: 2024-03-15 as start and end covers 00:00:00 to 23:59:59 of that
    // day.
    if (filter.byTime) {
        conditions << u"workdatetime >= ?"_s << u"workdatetime <= ?"_s;
        params.append(filter.start.toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s);
        params.append(filter.end.toString(u"yyyy-MM-dd"_s) + u" 23:59:59"_s);
    }
    QString base = BusinessLogSql(log);
    if (!conditions.isEmpty())
        base += u" where "_s + conditions.join(u" and "_s);
    // The other two lists get no order by, so their row order is left to the database.
    const bool newestFirst = log == BusinessLog::BranchChange || log == BusinessLog::Closing;
    zkw::ui::BusyScope busy;
    q.open(newestFirst ? base + u" order by workdatetime desc"_s : base, zkw::db::Params(params));
    return base;
}
