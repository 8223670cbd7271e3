/*
 * Takes the entrusted-debit forms from their input to the centre's answer. A submission asks for
 * confirmation, clears a global request record, calls the matching Web function, reads the answer
 * from that same record and logs it. The change and the termination also read WTKKCX, so
 * LookUpDebitAgreement has to have filled it before them. The unit's data comes from local tables
 * through the shared queries DM->aqTemp and DM->aqTemp1.
 */
#include "EntrustedDebit.h"

#include "AuditForm.h"
#include "BusinessRecords.h"
#include "Clock.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "Messages.h"
#include "OnlineOperations.h"
#include "Records.h"
#include "ServerIni.h"
#include "SqlHelpers.h"
#include "WebUtils.h"


#include <exception>

using namespace Qt::StringLiterals;
using zkw::db::Query;

namespace {

const QString kNoUnit = u"请先下载单位信息!"_s;

// One check of a form: refused when `fails`; the first refusal wins.
struct Check {
    // Already evaluated when the list is built, so every condition of a form runs even if the
    // first one refuses; none may rely on an earlier one having passed.
    bool fails;
    const char* text;
    // A reference, not a copy: the name must outlive the check, as the namespace-level debit_field
    // constants do.
    const QString& field;
};

// The order of the list decides what the user sees. With a blank payer account and option 0, only
// the account's message appears and only its field is named.
CheckResult firstRefusal(std::initializer_list<Check> checks)
{
    for (const Check& c : checks)
        if (c.fails)
            return RefuseWith(ShowError, QString::fromUtf8(c.text), c.field);
    return CheckResult::pass();
}

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

// `type` is "010" for an application, "020" for a change and "030" for a termination; `message` is
// the centre's reason and lands in the column bz.
struct LogRow {
    QString unitCode, payerAccount, phone, contact, type;
    bool succeeded;
    QString message;
};

// One row per answered submission. The centre has already acted: a failure here says so and is not
// passed on, so that the result is still shown.
void logSubmission(const LogRow& row)
{
    // The values are built inside the try as well, so an exception from NewOperId is reported like
    // one from the insert.
    try {
        DM->Conn.exec(u"insert into WTKKCX_SHDCX (operid, unit_code, fkyhzh, lxdh, lxr, qyrq, type, result, bz) "
                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                      {NewOperId(), row.unitCode, row.payerAccount, row.phone, row.contact,
                       Now().toString(u"yyyy-MM-dd hh:mm:ss"_s), row.type, row.succeeded ? u"True"_s : u"False"_s,
                       row.message});
    } catch (const std::exception& e) {
        ShowError(u"业务已提交中心，但本地记录保存失败："_s + QString::fromUtf8(e.what()));
    }
}

bool confirmed(const QString& question) { return AskInfoOkCancel(question) == IDOK; }

// The verdict of a change or termination, as the forms show it.
void showVerdict(bool succeeded, const QString& reason)
{
    ShowInfo(succeeded ? u"办理成功！"_s : u"办理失败！失败原因："_s + reason);
}

} // namespace

// The unit is cleared first, so nothing of an earlier load survives. If only the basic account's
// row is missing, code and name are already filled although the result is false; callers must go
// by the result.
bool LoadDebitUnit(DebitUnit& unit, bool basicAccount)
{
    unit = {};
    Query& q = DM->aqTemp;
    if (OpenSql(q, u"select unit_code, unit_name from tb06_unit_basic order by rowid"_s) == 0) {
        ShowInfo(kNoUnit);
        return false;
    }
    unit.unitCode = q.fieldByName(u"unit_code"_s).asString();
    unit.unitName = q.fieldByName(u"unit_name"_s).asString();
    q.close();
    if (!basicAccount)
        return true;
    Query& b = DM->aqTemp1;
    if (OpenSql(b, u"select last_pay_month from tb07_unit where zhlx = '10' order by rowid"_s) == 0) {
        ShowInfo(kNoUnit);
        return false;
    }
    unit.lastPayMonth = b.fieldByName(u"last_pay_month"_s).asString();
    b.close();
    return true;
}

bool LookUpDebitAgreement(const QString& refusedPrefix)
{
    // Cleared before the call so that a failed look-up cannot leave an earlier agreement behind,
    // from which SubmitDebitChange and SubmitDebitTermination would take their account.
    WTKKCX = {};
    if (!WebWTKKCX())
        return false;
    if (!WTKKCX.bSucceed) {
        ShowError(refusedPrefix + WTKKCX.retMsg);
        return false;
    }
    return true;
}

void OpenDebitGuidePage() { OpenCentreLink(ReadServerIniValue(u"WTKKGuidePage"_s)); }

QStringList DebitOptionItems() { return {u"请选择！"_s, u"签上月"_s, u"签本月"_s}; }

CheckResult CheckDebitApplication(const DebitApplicationInput& in)
{
    namespace f = debit_field;
    // The test `<= 0` refuses the title at position 0 and also -1, the index Qt uses for no
    // selection.
    return firstRefusal({
        {blank(in.payerAccount), "请输入付款单位建行对公账号！", f::PayerAccount},
        {in.option <= 0, "请选择签约选项！", f::Option},
        {blank(in.contact), "请输入联系人！", f::Contact},
        {blank(in.phone), "请输入移动电话！", f::Phone},
    });
}

CheckResult CheckDebitChange(const DebitChangeInput& in)
{
    namespace f = debit_field;
    return firstRefusal({
        {blank(in.address), "请输入单位地址！", f::Address},
        {in.postCode.isEmpty(), "请选择单位邮编！", f::PostCode},
        {blank(in.contact), "请输入联系人！", f::Contact},
        {blank(in.phone), "请输入移动电话！", f::Phone},
    });
}

// `refusal` is written on every call, also when the check passes. NotSent with an ok `refusal`
// therefore means that the user cancelled the question.
DebitSubmit SubmitDebitApplication(const DebitUnit& unit, const DebitApplicationInput& in, CheckResult* refusal)
{
    const CheckResult check = CheckDebitApplication(in);
    if (refusal)
        *refusal = check;
    if (!check.ok || !confirmed(u"是否确认提交？"_s))
        return DebitSubmit::NotSent;
    WTKKSQ = {};
    WTKKSQ.unit_code = unit.unitCode.trimmed();
    WTKKSQ.fkyhzh = in.payerAccount.trimmed();
    // The payer account must carry the name the centre holds for the unit.
    WTKKSQ.fkyhzhmc = unit.unitName.trimmed();
    WTKKSQ.lxdh = in.phone.trimmed();
    WTKKSQ.lxr = in.contact.trimmed();
    WTKKSQ.qxxx = QString::number(in.option);
    if (!WebWTKKSQ())
        return DebitSubmit::Failed;
    // The row is taken from the record after the call, so it holds the trimmed values that were
    // set for sending, together with the answer.
    const TWTKKSQ& w = WTKKSQ;
    logSubmission({w.unit_code, w.fkyhzh, w.lxdh, w.lxr, u"010"_s, w.bSucceed, w.retMsg});
    return DebitSubmit::Answered;
}

DebitSubmit SubmitDebitChange(const DebitUnit& unit, const DebitChangeInput& in, CheckResult* refusal)
{
    const CheckResult check = CheckDebitChange(in);
    if (refusal)
        *refusal = check;
    if (!check.ok || !confirmed(u"是否确认提交？"_s))
        return DebitSubmit::NotSent;
    WTKKXG = {};
    WTKKXG.unit_code = unit.unitCode.trimmed();
    // Payer account and name come from the agreement looked up before, not from the form: the user
    // changes only address, post code and contact data.
    WTKKXG.fkyhzh = WTKKCX.fkyhzh.trimmed();
    WTKKXG.fkyhzhmc = WTKKCX.fkyhzhmc.trimmed();
    WTKKXG.lxdh = in.phone.trimmed();
    WTKKXG.lxr = in.contact.trimmed();
    WTKKXG.dwdz = in.address.trimmed();
    WTKKXG.dwyb = in.postCode.trimmed();
    // A refusal of the change comes back False like a failed call; only its reason tells it apart, and it
    // is shown and logged as the refusal it is.
    if (!WebWTKKXG() && WTKKXG.retMsg.isEmpty())
        return DebitSubmit::Failed;
    const TWTKKXG& w = WTKKXG;
    // The verdict is shown before logging, so a message about a failed insert follows the result
    // instead of preceding it.
    showVerdict(w.bSucceed, w.retMsg);
    logSubmission({w.unit_code, w.fkyhzh, w.lxdh, w.lxr, u"020"_s, w.bSucceed, w.retMsg});
    return DebitSubmit::Answered;
}

DebitSubmit SubmitDebitTermination()
{
    if (!confirmed(u"是否确定办理委托扣款终止？\n\r终止成功后将不再发起自动扣款。"_s))
        return DebitSubmit::NotSent;
    // Goes into the call cleared, with no field set here. The log row below therefore draws unit,
    // account and contact from the agreement.
    WTKKJY = {};
    if (!WebWTKKJY())
        return DebitSubmit::Failed;
    showVerdict(WTKKJY.bSucceed, WTKKJY.retMsg);
    const TWTKKCX& a = WTKKCX;
    logSubmission({a.unit_code, a.fkyhzh, a.lxdh, a.lxr, u"030"_s, WTKKJY.bSucceed, WTKKJY.retMsg});
    return DebitSubmit::Answered;
}

QString DebitApplicationResultText()
{
    // Reads the answer left in WTKKSQ, so it describes the latest application only and must be
    // called before another one clears the record.
    return WTKKSQ.bSucceed ? u"办理成功。"_s : u"提交失败！失败原因："_s + WTKKSQ.retMsg;
}

QString DebitLogListSql()
{
    return u"select operid, unit_code, fkyhzh, lxdh, lxr, qyrq, type, result, bz from WTKKCX_SHDCX order by rowid"_s;
}

QHash<QString, QString> DebitLogTypeTexts()
{
    // Every item, its title row too: an empty type shows the list's title.
    QHash<QString, QString> texts;
    // The first item with a code wins; without the test, QHash::insert would replace its text with
    // that of a later duplicate.
    for (const QString& item : CodeList215)
        if (!texts.contains(CodeOf(item)))
            texts.insert(CodeOf(item), TextOf(item));
    return texts;
}

// The keys must match the texts logSubmission stores in the result column.
QHash<QString, QString> DebitLogResultTexts() { return {{u"True"_s, u"成功"_s}, {u"False"_s, u"失败"_s}}; }

// The account stands in for the trace number, so it must also pass IsPlainTraceNo before it goes
// into the request and the temporary file's name.
void DownloadDebitAuditForm() { DownloadAuditForm(EntrustedDebitAuditForm(), SysInfo.Account); }

// Returns a reference to the one static, so an assignment through it changes what DownloadWTKKSHB
// runs from then on.
std::function<void()>& DebitAuditFormDownload()
{
    static std::function<void()> download = DownloadDebitAuditForm;
    return download;
}

void DownloadWTKKSHB()
{
    // The test comes first because calling an empty std::function throws std::bad_function_call.
    if (const auto& download = DebitAuditFormDownload())
        download();
    else
        ShowInfo(u"该功能尚未开放。"_s);
}
