/*
 * Takes one employee's unsealing from the input checks to a direct submission or a prepared
 * record, with QF_INFO as the state shared between the steps. CheckSingleUnsealing comes first: it
 * compares the typed ID with the one on record and fills in the deposit. TakeUnsealValues then
 * overwrites QF_INFO with the input and returns the operation id that SubmitSingleUnsealing or
 * SavePreparedUnsealing needs. A supplementary account can follow once
 * PrepareSupplementaryFollowUp has switched QF_INFO to it.
 */
#include "SingleUnsealing.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "DataModule.h"
#include "DateRules.h"
#include "IdCard.h"
#include "Messages.h"
#include "PreparedSave.h"
#include "RecordUpload.h"
#include "OnlineOperations.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TextUtils.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// A submission under check: the input and what the steps learn on the way.
struct Submission {
    // A reference, so the deposit computed during the checks reaches the caller's input.
    SingleUnsealInput& in;
    // Empty until lastPayMonthKnown fills it; firstRemittanceMonth reads it as "yyyymm".
    QString lastPayMonth;
};

CheckResult salaryAboveZero(Submission& s)
{
    return s.in.salaryFen > 0 ? CheckResult::pass() : RefuseWith(ShowError, u"工资收入必须大于0!"_s, u"CurrencyEdit1"_s);
}

CheckResult ratioChosen(Submission& s)
{
    return s.in.ratio ? CheckResult::pass() : RefuseWith(ShowError, u"请选择缴存比例！"_s, u"ComboBox1"_s);
}

// Without the unit's row of the account type nothing can be computed; LastPayMonthOf tells the user once.
CheckResult lastPayMonthKnown(Submission& s)
{
    s.lastPayMonth = LastPayMonthOf(QF_INFO.ZHLX);
    return s.lastPayMonth == QLatin1String("none") ? CheckResult::refuse({}) : CheckResult::pass();
}

CheckResult computeDeposit(Submission& s)
{
    // Kept in fen in the input, where TakeUnsealValues and person() pick it up later.
    s.in.depositFen = OpeningDeposit(QF_INFO.ZHLX, s.in.ratio, s.in.salaryFen);
    return CheckResult::pass();
}

CheckResult legalId(Submission& s)
{
    return CheckIllegalChars(s.in.typedId.trimmed()) ? CheckResult::pass() : CheckResult::refuse(u"Edit3"_s);
}

CheckResult minimumSalary(Submission& s)
{
    const qint64 minimum = MinimumSalaryYuan(QF_INFO.ZHLX);
    // The minimum is in yuan and the salary in fen: a minimum of 2000 requires at least 200000.
    if (s.in.salaryFen >= minimum * 100)
        return CheckResult::pass();
    return RefuseWith(ShowInfo, u"工资不得小于"_s + QString::number(minimum) + u"元，若职工实际收入确实低于下限，请至柜面办理。"_s,
                  u"CurrencyEdit1"_s);
}

// The ID number on record in either of its forms passes; any other asks.
CheckResult idMatchesRecord(Submission& s)
{
    const QString typed = s.in.typedId.trimmed().toUpper();
    // Works only while QF_INFO.id is still the recorded number; after TakeUnsealValues it would be
    // compared with itself.
    if (typed == QF_INFO.id.toUpper() || typed == OtherIdForm(QF_INFO.id).toUpper())
        return CheckResult::pass();
    const int answer = zkw::ui::interaction().message(
        {SysInfo.AppName,
         u"证件号码不匹配，是否仍要启封？\r\r若确认您当前输入的证件号码是正确的，请尽快为该职工办理身份信息修改业务。"_s,
         zkw::ui::MsgIcon::Warning, zkw::ui::MsgButtons::YesNo});
    return answer == IDYES ? CheckResult::pass() : CheckResult::refuse(u"Edit3"_s);
}

CheckResult firstRemittanceMonth(Submission& s)
{
    const QString& m = s.lastPayMonth;
    // For "202412" the question names 2024年12月 as the last month and 01 as the next, since the
    // month is added before the two digits are cut out.
    const int answer = AskInfoOkCancel(u"贵单位基本账户汇缴至"_s + m.left(4) + u"年"_s + m.mid(4, 2) + u"月，该员工启封后将参与"_s +
                                       YmAddMonths(m, 1).mid(4, 2) + u"月份汇缴，是否启封？"_s);
    return answer == IDOK ? CheckResult::pass() : CheckResult::refuse({});
}

using Step = CheckResult (*)(Submission&);
// The order matters: the ratio must be chosen before the deposit is computed, and the last paid
// month known before the final question uses it. Questions to the user come last, after the plain
// refusals.
const Step kSubmitSteps[] = {salaryAboveZero, ratioChosen,     lastPayMonthKnown, computeDeposit,
                             legalId,         minimumSalary,   idMatchesRecord,   firstRemittanceMonth};

UnsealPerson person(const SingleUnsealInput& in)
{
    // The ID and ratio come from QF_INFO, so they are the typed ones only after TakeUnsealValues
    // has run.
    return {QF_INFO.ZHLX, QF_INFO.Account, QF_INFO.Name, QF_INFO.id, QF_INFO.proportion, in.salaryFen, in.depositFen};
}

} // namespace

bool UnsealingIsDirect() { return SysInfo.isConn && SysInfo.isQFZL; }

CheckResult CheckSingleUnsealing(SingleUnsealInput& in)
{
    Submission s{in, {}};
    for (Step step : kSubmitSteps) {
        // The first refusal ends the run, so the user sees one problem at a time.
        if (CheckResult r = step(s); !r.ok)
            return r;
    }
    return CheckResult::pass();
}

QString TakeUnsealValues(const SingleUnsealInput& in)
{
    // Blanks typed around the number are no part of it (the checks compare it trimmed).
    QF_INFO.id = in.typedId.trimmed();
    QF_INFO.workdate = in.operDate.toString(u"yyyyMMdd"_s);
    QF_INFO.yjce = FenShortText(in.depositFen);
    QF_INFO.salary = FenShortText(in.salaryFen);
    // A missing ratio becomes an empty text, not "0".
    QF_INFO.proportion = in.ratio ? QString::number(*in.ratio) : QString();
    return NewOperId();
}

bool CheckUnsealNotChangedSinceDownload()
{
    if (!AcceptedSinceStaffDownload(QF_INFO.Account))
        return true;
    ShowError(u"操作失败!账号："_s + QF_INFO.Account + u"，已存在变更记录，请在成功下载数据后进行操作！"_s);
    return false;
}

bool ConfirmUnsealing(bool direct)
{
    if (direct)
        return AskYesNo(u"直联业务，提交正式受理，您是否确认提交？"_s) == IDYES;
    return AskOkCancel(u"您确认提交吗？"_s) == IDOK;
}

UnsealOutcome SubmitSingleUnsealing(const QString& operId, const SingleUnsealInput& in)
{
    return UploadUnsealing({QF_INFO.ZHLX == QLatin1String("10"), {person(in)}, operId,
                            PreparedUnsealRows::ByIdAndTypeSinceLastPay, true});
}

bool SavePreparedUnsealing(const QString& operId, const SingleUnsealInput& in)
{
    return WriteAndSay(
        [&](zkw::db::Connection& conn) { InsertUnsealRow(conn, operId, QF_INFO.workdate, person(in), false); },
        u"提交成功！"_s, u"提交失败！"_s, ShowError);
}

QString SealedSupplementaryTwin(const QString& basicAccount)
{
    // Uses the data module's shared query, so any result still open in it is lost.
    zkw::db::Query& q = DM->aqTemp;
    if (OpenSql(q, u"select pri_account from tb02_private where pri_account1 = ? and zhlx = '20' "
                   "and hj_state in ('990d', '9906', '9907', '9908') order by rowid limit 1"_s,
                {basicAccount}) <= 0)
        return {};
    return q.fieldByName(u"pri_account"_s).asString().trimmed();
}

void PrepareSupplementaryFollowUp(const QString& suppAccount)
{
    // Only the type and account change; the name, ID and other values in QF_INFO carry over from
    // the basic account.
    QF_INFO.ZHLX = u"20"_s;
    QF_INFO.Account = suppAccount;
}

std::optional<qint64> FetchUnsealSalary(const QString& typedId)
{
    // The basic twin of a supplementary account; a basic account is its own.
    const QString basic = QF_INFO.ZHLX == QLatin1String("20") ? BasicAccountOf(QF_INFO.Account) : QF_INFO.Account;
    SysInfo.Op = u"工资"_s;
    // The salary is read from QrySalary afterwards, so it counts only when this call succeeds.
    if (!WebSalary(basic, typedId.trimmed()))
        return std::nullopt;
    return FenOfText(QrySalary.salary);
}
