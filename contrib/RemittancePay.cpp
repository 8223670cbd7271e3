/*
 * Takes a direct payment from the typed form to the order. CheckData1 validates the form and sets
 * the shared dates, FillPaymentRequest starts a new ZLHBJInfo, the PaymentConfirm functions word
 * its figures, and PayRemittance, PaySupplementary or PayDeferred sends the order. ZLHBJInfo is
 * the one request they all work on, so it must be filled before the confirmation or payment
 * functions are called. A remittance or deferred payment has its month typed again first. The
 * deferred variant has its own form check and fill, plus checks of the unit and its rights.
 */
#include "RemittancePay.h"


#include "AccountData.h"
#include "BusinessRecords.h"
#include "DataModule.h"
#include "DateRules.h"
#include "Messages.h"
#include "OnlineOperations.h"
#include "PaymentNotice.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TextUtils.h"
#include "Amounts.h"
#include "NetworkTest.h"

QString GetLastHJMonth(const QString& zhlx)
{
    zkw::db::Query& q = DM->aqTemp;
    // Only the first row of the type counts. No row gives an empty result, which GetHJYearMonth
    // passes on and CheckData1 then refuses as a mismatch.
    if (OpenSql(q, QStringLiteral("select last_pay_month, open_date from tb07_unit where zhlx = ? order by rowid limit 1"),
                {zhlx}) == 0)
        return {};
    const QString last = TrimBlanks(q.fieldByName(QStringLiteral("last_pay_month")).asString());
    if (!last.isEmpty())
        return last;
    // A unit that has never paid gets the month before it opened, so that the following month is
    // the opening one: an open_date starting 201903 gives 201902 here and 201903 in
    // GetHJYearMonth.
    return YmSubMonths(q.fieldByName(QStringLiteral("open_date")).asString().left(6), 1);
}

QString GetHJYearMonth(const QString& zhlx)
{
    const QString last = GetLastHJMonth(zhlx);
    return last.isEmpty() ? QString() : YmAddMonths(last, 1);
}

namespace {

QString zhlxOf(bool basic) { return ZhlxCode(basic ? QStringLiteral("0") : QStringLiteral("1")); }

// Always returns false, so that a check can show its message and leave in one statement.
// focusField may be null, as CheckData passes it.
bool refuse(const QString& message, const QString& field, QString* focusField)
{
    ShowError(message);
    if (focusField)
        *focusField = field;
    return false;
}

// Steps 1 and 2: the year (remittance only) and the month.
bool periodFieldsValid(const PaymentForm& form, QString* focusField)
{
    // A supplementary payment does not have its year checked, and CheckData1 then does not use it.
    if (form.remittance && !IsYearText(form.year))
        return refuse(QStringLiteral("年份输入出错！"), QStringLiteral("Edit1"), focusField);
    if (!IsMonthText(form.month))
        return refuse(QStringLiteral("月份输入出错！"), QStringLiteral("Edit2"), focusField);
    return true;
}

// Empty text passes, so the caller must test the length first.
bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

bool CheckData1(const PaymentForm& form, QString* focusField)
{
    if (!periodFieldsValid(form, focusField))
        return false;
    if (form.remittance) {
        const QString expected = GetHJYearMonth(zhlxOf(form.basic));
        // Compared as numbers, so "3" matches "03". The length test keeps an empty expected month
        // from matching.
        const bool same = expected.size() == 6 && form.year.toInt() == expected.left(4).toInt() &&
                          form.month.toInt() == expected.mid(4, 2).toInt();
        if (!same)
            return refuse(QStringLiteral("汇缴年月输入不正确，只能出") + expected.left(4) + QStringLiteral("年") +
                              expected.mid(4, 2) + QStringLiteral("月的汇缴表！"),
                          QStringLiteral("Edit2"), focusField);
    }
    const PayerRow& p = form.payer;
    if (TrimBlanks(p.bankName).isEmpty() || TrimBlanks(p.accountName).isEmpty() || TrimBlanks(p.qsAccount).isEmpty() ||
        TrimBlanks(p.orgaCode).isEmpty())
        return refuse(QStringLiteral("请选择付款账号，或使用“+”添加付款账号信息"), QStringLiteral("ComboBox1"), focusField);
    const QString mobile = TrimBlanks(p.mobile);
    if (mobile.isEmpty())
        return refuse(QStringLiteral("手机号不能为空"), QStringLiteral("Edit8"), focusField);
    if (mobile.size() != 11)
        return refuse(QStringLiteral("手机号输入不正确"), QStringLiteral("Edit8"), focusField);
    // Padded to six characters, 2024 and 3 giving 202403. A supplementary payment leaves
    // RptInfo.Date alone.
    if (form.remittance)
        RptInfo.Date = QStringLiteral("%1%2").arg(form.year.toInt(), 4, 10, QChar(u'0')).arg(form.month.toInt(), 2, 10, QChar(u'0'));
    HJ.Date = form.payDate.toString(QStringLiteral("yyyy-MM-dd"));
    return true;
}

bool CheckData(const PaymentForm& form)
{
    if (!periodFieldsValid(form, nullptr))
        return false;
    RptInfo.Date = TrimBlanks(form.year) + TrimBlanks(form.month);
    return true;
}

void FillPaymentRequest(const PaymentForm& form)
{
    // Clearing comes first, so values of an earlier request do not mix with this one. Whatever is
    // set separately, such as sPriAccount, has to be written after this call.
    ClearZlHbjInfo();
    TZLHBJInfo& r = ZLHBJInfo;
    r.sQs_account = form.payer.qsAccount;
    r.sAccount = form.payer.account;
    r.sBankName = form.payer.bankName;
    r.sAccountname = form.payer.accountName;
    r.sOrgaCode = form.payer.orgaCode;
    r.sMobile = form.payer.mobile;
    r.sYWLX = form.remittance ? QStringLiteral("汇缴") : QStringLiteral("补缴");
    r.sZHLX = zhlxOf(form.basic);
    if (!form.remittance)
        r.iBJReason = 1;
}

bool ConfirmDeferredUnitRemittance()
{
    // Units without the deferral flag are not asked and go straight on.
    if (!SysInfo.isYQHJUnit)
        return true;
    return AskInfoOkCancel(QStringLiteral(
               "【缓缴单位提示】缓缴期间，如单位为个别职工办理过缓缴月份补缴，且该职工个人账户未转出单位的，请单位确认"
               "已补缴月和本次汇缴月是否重复。如重复，请单位为该职工办理待转出停缴后，再汇缴。避免重复缴存。")) == IDOK;
}

namespace {

// The account type codes 10 and 20 are the ones expected here; another value shows up as an error
// text inside the confirmation instead of passing for a valid type.
QString typeWord()
{
    if (ZLHBJInfo.sZHLX == QLatin1String("10"))
        return QStringLiteral("基本");
    if (ZLHBJInfo.sZHLX == QLatin1String("20"))
        return QStringLiteral("补充");
    return QStringLiteral("（账户类型错误）");
}

} // namespace

// Put together from the request, for example 直联基本公积金汇缴 for type 10 with 汇缴.
QString PaymentConfirmCaption() { return QStringLiteral("直联") + typeWord() + QStringLiteral("公积金") + ZLHBJInfo.sYWLX; }

QString PaymentConfirmTitle() { return ZLHBJInfo.sYWLX + QStringLiteral("返回信息"); }

QString PaymentConfirmText()
{
    const TZLHBJInfo& r = ZLHBJInfo;
    // The deferred business is tested first because its wording depends on sYQBJType: "1" speaks
    // of a remittance, other values of a back payment. Both name the month, cut from sHJDate, so
    // 201901 reads 2019年01月.
    if (r.sYWLX == kDeferredBusiness)
        return (r.sYQBJType == QLatin1String("1") ? QStringLiteral("    贵单位汇缴信息为") : QStringLiteral("    贵单位补缴信息为")) +
               r.sHJDate.left(4) + QStringLiteral("年") + r.sHJDate.mid(4, 2) + QStringLiteral("月") + typeWord() +
               QStringLiteral("公积金汇缴人数") + r.sNumber + QStringLiteral("人，金额") + r.sAmount + QStringLiteral("元。");
    if (r.sYWLX == QStringLiteral("补缴"))
        return QStringLiteral("    贵单位") + typeWord() + QStringLiteral("公积金补缴人数") + r.sNumber +
               QStringLiteral("人，金额") + r.sAmount + QStringLiteral("元。");
    return QStringLiteral("    贵单位汇缴信息为") + r.sHJDate.left(4) + QStringLiteral("年") + r.sHJDate.mid(4, 2) +
           QStringLiteral("月") + typeWord() + QStringLiteral("公积金汇缴人数") + r.sNumber + QStringLiteral("人，金额") +
           r.sAmount + QStringLiteral("元。");
}

// Only an exact match sends. With 202403 expected, 202402 is refused as already paid, with the
// advice to ask the bank about a debit, and 202404 as not yet reached. Text that is not six digits
// gets the plain format message.
RetypedMonth CheckRetypedMonth(const QString& typed, const QString& expected, QString& message, const QString& word)
{
    message.clear();
    if (typed.isEmpty())
        return RetypedMonth::Nothing;
    if (typed == expected)
        return RetypedMonth::Send;
    // Only digits: a sign would pass IsIntegerText and then compare as a month.
    if (typed.size() != 6 || !allDigits(typed) || !IsIntegerText(typed)) {
        message = QStringLiteral("输入不正确，请重新输入") + word + QStringLiteral("月份！");
        return RetypedMonth::Refused;
    }
    const QString head = QStringLiteral("输入不正确，请重新确认") + word + QStringLiteral("月份！\r\r");
    const QString ym = typed.left(4) + QStringLiteral("年") + typed.mid(4, 2) + QStringLiteral("月");
    // Comparing the texts gives the order of the months because typed has been held to six digits
    // by now.
    if (typed < expected)
        message = head + word + QStringLiteral("月份") + ym + QStringLiteral("已完成") + word +
                  QStringLiteral("，为避免重复扣款，请向缴费银行确认是否已发生扣款。");
    else
        message = head + QStringLiteral("贵单位尚未") + word + QStringLiteral("到") + ym + QStringLiteral("。");
    return RetypedMonth::Refused;
}

namespace {

// The month of the business `word` ("汇缴", or the deferred unit's) asked again; its order ("...支付") sent
// when it is the expected one. True when an order was attempted.
bool payRetypedMonth(const QString& word)
{
    QString typed;
    const QString prompt = QStringLiteral("请确认") + word + QStringLiteral("月份，例：201901") + QString(16, u' ');
    // The text alone decides: if it is still empty after the dialog, the payment is dropped
    // without a message.
    InputTextDialog(QStringLiteral("直联") + word, prompt, {}, typed);
    QString message;
    switch (CheckRetypedMonth(TrimBlanks(typed), ZLHBJInfo.sHJDate, message, word)) {
    case RetypedMonth::Nothing:
        return false;
    case RetypedMonth::Refused:
        ShowError(message);
        return false;
    case RetypedMonth::Send:
        break;
    }
    // A remittance of this month whose outcome is still unknown may have been debited already.
    const bool remittance = word == QStringLiteral("汇缴");
    if (remittance && PendingOrderBlocks(false, ZLHBJInfo.sZHLX, ZLHBJInfo.sHJDate)) {
        ShowError(kPendingTimeoutText);
        return false;
    }
    SysInfo.Op = word + QStringLiteral("支付");
    // Three outcomes: a sent order is reported, an unanswered remittance is kept as unknown, and
    // other failures add no message here. All of them return true, so true means attempted, not
    // accepted.
    if (WebZLHJZF())
        ShowInfo(kOrderSent);
    else if (remittance && LastOrderUnanswered())
        KeepUnknownOrder();
    return true;
}

} // namespace

bool PayRemittance() { return payRetypedMonth(QStringLiteral("汇缴")); }

void PaySupplementary()
{
    // Asked before sending, since a second order could debit the unit twice. No month is retyped
    // for this business, so the month argument stays empty.
    if (PendingOrderBlocks(true, ZLHBJInfo.sZHLX, {})) {
        ShowError(kPendingTimeoutText);
        return;
    }
    SysInfo.Op = QStringLiteral("补缴支付");
    if (WebZLBJZF())
        ShowInfo(kOrderSent);
    else if (LastOrderUnanswered())
        KeepUnknownOrder();
}

// Needs only the bank name and an 11-character mobile number, not the four payer fields CheckData1
// wants. HJ.Date changes only when both are accepted.
bool CheckDeferredForm(const PayerRow& payer, const QDate& payDate, QString* focusField)
{
    if (TrimBlanks(payer.bankName).isEmpty())
        return refuse(QStringLiteral("请选择支付银行账号，或使用“+”添加支付银行账号信息"), QStringLiteral("ComboBox1"), focusField);
    const QString mobile = TrimBlanks(payer.mobile);
    if (mobile.isEmpty())
        return refuse(QStringLiteral("手机号不能为空"), QStringLiteral("Edit8"), focusField);
    if (mobile.size() != 11)
        return refuse(QStringLiteral("手机号输入不正确"), QStringLiteral("Edit8"), focusField);
    HJ.Date = payDate.toString(QStringLiteral("yyyy-MM-dd"));
    return true;
}

void FillDeferredRequest(const PayerRow& payer, bool basic, const QString& yqbjType)
{
    PaymentForm f;
    f.basic = basic;
    f.payer = payer;
    // Must run before the two assignments below: it clears the request and sets its own sYWLX,
    // which would overwrite the deferred one.
    FillPaymentRequest(f);
    ZLHBJInfo.sYWLX = kDeferredBusiness;
    ZLHBJInfo.sYQBJType = yqbjType;
}

// Searches within ZLHBJInfo.sZHLX, so the request must be filled first. The account and the name
// are stored only after the user confirms the person.
bool ChooseDeferredPerson(const QString& account, QString& name, QString* focusField)
{
    const QString staff = TrimBlanks(account);
    if (staff.isEmpty())
        return refuse(QStringLiteral("请输入职工账号！"), QStringLiteral("Edit9"), focusField);
    zkw::db::Query& q = DM->aqTemp;
    // Exactly one match is required, so an unknown account and a duplicated one are both refused.
    if (OpenSql(q, QStringLiteral("select name from tb02_private where pri_account = ? and zhlx = ?"),
                {staff, ZLHBJInfo.sZHLX}) != 1)
        return refuse(QStringLiteral("未查询到该职工账号，请重新确认，或通过“统一数据下载”更新职工信息！"), QStringLiteral("Edit9"),
                      focusField);
    const QString found = q.fieldByName(QStringLiteral("name")).asString();
    if (AskOkCancel(QStringLiteral("是否确认为职工： ") + found + QStringLiteral(" 办理缓缴企业补缴业务？")) != IDOK)
        return false;
    ZLHBJInfo.sPriAccount = staff;
    name = found;
    return true;
}

// Takes the same retyping path as a remittance, but the different word skips the pending-order
// test and the keeping of an unanswered order.
bool PayDeferred() { return payRetypedMonth(kDeferredBusiness); }

// Stops at the first condition that fails, so the user sees one message at a time: the unit's
// entitlement, then the connection, then the downloaded unit data.
bool DeferredUnitMayEnter()
{
    if (!SysInfo.isYQHJSQ) {
        ShowError(QStringLiteral("该功能仅限缓缴企业使用。"));
        return false;
    }
    if (!SysInfo.isConn) {
        ShowInfo(QStringLiteral("请切换直联模式或检查网络是否通畅！"));
        return false;
    }
    if (SysInfo.CompanyName.isEmpty()) {
        ShowInfo(QStringLiteral("请先进行统一数据下载！"));
        return false;
    }
    return true;
}

// The caller names the TSysInfo flag to test through the member pointer. A lost connection and a
// missing right give the same warning.
bool DeferredStaffRight(bool TSysInfo::*permission)
{
    if (SysInfo.isConn && SysInfo.*permission)
        return true;
    WarnNoZLRight();
    return false;
}

bool DeferredPaymentRight()
{
    // Both rights are needed; holding just one is refused.
    if (SysInfo.isHJZL && SysInfo.isBJZL)
        return true;
    ShowInfo(QStringLiteral("请先开通单位汇补缴资金业务权限！"));
    return false;
}
