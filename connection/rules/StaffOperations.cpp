// The operations on one person's fund account: the checks before an opening and a transfer out or in,
// the opening, the salary lookup, the salary change of the base adjustment, the sealing-status query,
// the real-name check and the text messages.

#include "BusinessRecords.h"
#include "Messages.h"
#include "OperationReaders.h"
#include "Records.h"
#include "TextReply.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QString kDirectFailed = QStringLiteral("网络直联失败！");
// Shared by both code checks in mobileOutcome, "check_yzm" and "check_yzm_ysb".
const QString kCodeUsed = QStringLiteral("此验证码已用过,请重新获取！");
const QString kWrongCode = QStringLiteral("验证码错误！");

// Three checks share /ConfirmServlet and differ by opcode: 100 for a transfer out, 101 for an
// opening, 102 for a transfer in.
QString confirmOpeningKeys()
{
    return TKeyList()
        .fixed(u"opcode=101"_s)
        .raw(u"&id_card_num="_s, KH.CardId)
        .raw(u"&pri_account="_s, KH.Account)
        .raw(u"&type="_s, TKeyList::accountType(KH.ZHLX))
        .code();
}

// The "code" item comes first here, so it is given its own prefix without the "&". Of the values,
// only the name goes through enc; the rest are added with raw.
QString openingKeys()
{
    const TKH& k = KH;
    return TKeyList()
        .code(u"code="_s)
        .raw(u"&id_card_num="_s, k.CardId)
        .raw(u"&account="_s, k.Account)
        .raw(u"&type="_s, TKeyList::accountType(k.ZHLX))
        .enc(u"&name="_s, k.Name)
        .raw(u"&monthpay="_s, k.Money)
        .raw(u"&salary="_s, k.salary)
        .raw(u"&grade="_s, k.grade)
        .raw(u"&permanent_residence="_s, k.huji)
        .raw(u"&acctDate="_s, k.birthDate)
        .raw(u"&sex="_s, k.sex)
        .raw(u"&cardType="_s, k.cardType);
}

// A supplementary receiving account ("209…") is checked as type 2.
QString confirmOutPath()
{
    // The type is part of the path, so the operation needs this function besides the fixed path in
    // its table row. An account shorter than three characters falls to type 1.
    return ZY.CAccount.left(3) == QLatin1String("209") ? u"/ConfirmServlet?type=2&opcode=100"_s
                                                       : u"/ConfirmServlet?type=1&opcode=100"_s;
}

QString confirmOutKeys()
{
    // Begins with "&" because the path already carries type and opcode; the other paths in the
    // table end at the "?".
    return TKeyList().raw(u"&unit_code="_s, ZY.CAccount).enc(u"&unit_name="_s, ZY.CName).code();
}

// ZHLX goes out as it stands, not through accountType as in confirmOpeningKeys, so the caller must
// store it in the form the service takes.
QString confirmInKeys()
{
    const TZRCK& z = ZRCK;
    return TKeyList()
        .fixed(u"opcode=102"_s)
        .raw(u"&id_card_num="_s, z.id_card_num)
        .raw(u"&pri_account="_s, z.pri_account)
        .enc(u"&name="_s, z.Name)
        .raw(u"&type="_s, z.ZHLX)
        .raw(u"&zjlx="_s, z.zjlx)
        .code();
}

// Both values are put in place by WebSalary, which resets the record first.
QString salaryKeys()
{
    return TKeyList()
        .raw(u"pri_account="_s, QrySalary.priAccount)
        .raw(u"&id_card_num="_s, QrySalary.idcardnum)
        .code();
}

// The unit's rate and the person's rate travel as separate items, unitgrade and prigrade.
QString salaryChangeKeys()
{
    const TSalaryJSTZInfo& s = SalaryJSTZInfo;
    return TKeyList()
        .raw(u"accttype="_s, s.acctType)
        .raw(u"&priaccount="_s, s.pri_account)
        .raw(u"&unitgrade="_s, s.unitDepositRate)
        .raw(u"&prigrade="_s, s.personalDepositRate)
        .raw(u"&salary="_s, s.salary)
        .code();
}

QString sealingQueryKeys()
{
    const TZGFCQuery& q = ZGFCQuery;
    return TKeyList()
        .raw(u"type1="_s, q.queryType)
        .raw(u"&type2="_s, q.acctType)
        .raw(u"&account="_s, q.pri_account)
        .code()
        .raw(u"&cardType="_s, q.cardType);
}

// No "code" for these two.
QString realNameKeys()
{
    return TKeyList().raw(u"priaccount="_s, FC_One.sAcct);
}

// The opcode is used twice: it is sent here, and wbMobileMsg reads it again to interpret the
// answer. MobileMsgInfo must therefore not change between request and reply.
QString mobileMessageKeys()
{
    const TMobileMsgInfo& m = MobileMsgInfo;
    return TKeyList()
        .raw(u"opcode="_s, m.opcode)
        .raw(u"&mobile="_s, m.mobile)
        .raw(u"&yzm="_s, m.yzm)
        .enc(u"&content="_s, m.content);
}

// A row ties the name placed in SysInfo.Op to its path, the function that builds the keys and the
// reader of the reply. Only the transfer-out check also has a function for its path.
const TOperation kStaffOperations[] = {
    {u"账户设立验证", u"/ConfirmServlet?", confirmOpeningKeys, wbConfirmKH},
    {u"账户设立", u"/KHServlet?", openingKeys, wbKH},
    {u"转出验证", u"/ConfirmServlet?type=1&opcode=100", confirmOutKeys, wbConfirmZC, 0, confirmOutPath},
    {u"转入验证1", u"/ConfirmServlet?", confirmInKeys, wbConfirmZR1},
    {u"工资", u"/QueryIndvlSalaryServlet?", salaryKeys, wbSalary},
    {u"个别员工工资变更", u"/FL_GBRYGZBGServlet?", salaryChangeKeys, wbJstzSalaryUpdate},
    {u"职工封存状态查询", u"/QueryIndvlClosedServlet?", sealingQueryKeys, wbZGFCQuery},
    {u"验证实名认证", u"/CheckVerifyServlet?", realNameKeys, wbCheckVerify},
    {u"手机短信", u"/MobileMsgServlet?", mobileMessageKeys, wbMobileMsg},
};

// The text of a reply read whole, or the reader's message for no usable reply.
QString wholeReply(const TTextReply& r)
{
    // An unanswered request gives an empty text, which matches none of the codes the callers
    // compare with, so they end at failText.
    return r.answered() ? r.text() : QString();
}

// What the status "0" of a text message means, by the kind of message: the message shown, if any, and the
// result.
bool mobileOutcome(const QString& opcode, const QString& answer)
{
    const bool zero = answer == QLatin1String("0");
    // For the two sending kinds the status the caller has already checked is enough; the answer
    // field is not looked at.
    if (opcode == QLatin1String("send_yzm") || opcode == QLatin1String("send_private_fc_msg"))
        return true;
    if (opcode == QLatin1String("check_yzm")) {
        if (zero)
            return true;
        // "1" means the code was used before; every other answer but "0" is reported as a wrong
        // code.
        ShowError(answer == QLatin1String("1") ? kCodeUsed : kWrongCode);
        return false;
    }
    if (opcode == QLatin1String("check_yzm_ysb")) {
        if (zero) {
            ShowInfo(
                QStringLiteral("验证已通过，待基数调整正式上线后会有短信下发，届时请登录系统确认上传。"));
            return true;
        }
        // This kind knows one answer more than "check_yzm": "-2", a failed verification.
        if (answer == QLatin1String("1"))
            ShowError(kCodeUsed);
        else if (answer == QLatin1String("-2"))
            ShowError(QStringLiteral("验证失败！"));
        else
            ShowError(kWrongCode);
        return false;
    }
    // Any other opcode counts as failed, even though the service reported status "0".
    return false;
}

} // namespace

std::span<const TOperation> StaffOperations()
{
    // The span only points at the static table; nothing is copied, and it stays valid while the
    // program runs.
    return kStaffOperations;
}

bool wbConfirmKH(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    // The reply is a single code without fields, so the whole text is compared.
    const QString text = wholeReply(r);
    if (text == QLatin1String("0"))
        return true;
    static const QHash<QString, QString> refusals{{u"1"_s, u"验证失败"_s},
                                                  {u"2"_s, u"已有基本账户"_s},
                                                  {u"3"_s, u"已有补充账户"_s},
                                                  {u"4"_s, u"已操作过直联账户设立，不允许重复账户设立"_s}};
    const auto refusal = refusals.constFind(text);
    // The card number goes in front of the reason: code "2" shows KH.CardId followed by "已有基本账户".
    // Text outside the table gets the general failure message.
    ShowError(refusal != refusals.cend() ? KH.CardId + *refusal : r.failText(kDirectFailed));
    return false;
}

bool wbKH(const TransportReply& reply, Transport via)
{
    // The browser's reply separates its fields by "; ".
    const TTextReply r(reply, via == Transport::Browser ? u"; "_s : u";"_s);
    if (HandleBusy(r, BusyRule::Show))
        return false;
    // Anything that starts with neither "0" nor "1" is not an answer of this service. It is
    // reported here, before FtpParams is touched.
    if (!r.text().startsWith(u'0') && !r.text().startsWith(u'1')) {
        ShowError(r.failText(kDirectFailed));
        return false;
    }
    // Accepted: field 2 is the new account; refused: the centre's reason, which the caller logs and shows.
    FtpParams.operid = r.field(1);
    // ErrorMsg is filled in both cases. Fields "0", "77", "A" give operid "77", ErrorMsg "A" and
    // true; with "1" in front the same fields are stored and the result is false, without a
    // message here.
    FtpParams.ErrorMsg = r.field(2);
    return r.field(0) == QLatin1String("0");
}

bool wbConfirmZC(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    const QString text = wholeReply(r);
    // The codes differ from the other readers: "2" and "4" are the good answers, while "0" is an
    // error.
    if (text == QLatin1String("2"))
        return true;
    if (text == QLatin1String("4")) {
        // Only ever cleared here, so the caller must set ExistBC before the check for the value to
        // mean anything afterwards.
        ZY.ExistBC = false;
        return true;
    }
    if (text == QLatin1String("0"))
        ShowError(QStringLiteral("转入单位错误，请核对"));
    else if (text == QLatin1String("1"))
        ShowError(QStringLiteral("请与职工核实转入单位信息或拨打12329核对"));
    else
        ShowError(r.failText(kNetworkFailedMark));
    return false;
}

bool wbConfirmZR1(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    const QString status = r.field(0);
    if (status == QLatin1String("0") || status == QLatin1String("1")) {
        // Field 1 has two uses: with status "0" it is kept as the returned name, with "1" it is
        // the reason shown to the user. Return_name holds that reason after a refusal.
        ZRCK.Return_name = r.field(1);
        if (status == QLatin1String("0"))
            return true;
        ShowError(ZRCK.Return_name);
        return false;
    }
    ShowError(r.failText(kNetworkFailedMark));
    return false;
}

bool wbSalary(const TransportReply& reply, Transport)
{
    // This service separates its fields by "|".
    const TTextReply r(reply, u"|"_s);
    if (HandleBusy(r, BusyRule::Show))
        return false;
    // Exactly four fields are required, for refusals too; a shorter or longer reply is reported as
    // a failed lookup and its status is not read.
    if (r.fieldCount() != 4) {
        ShowError(r.failText(QStringLiteral("获取工资收入失败！")));
        return false;
    }
    const QString status = r.field(0);
    // "1" is the success code here, and "0" is one of the refusals below. An accepted "1|A|5000|B"
    // gives Name "A", salary "5000" and huji "B".
    if (status == QLatin1String("1")) {
        QrySalary.Name = r.field(1);
        QrySalary.salary = r.field(2);
        QrySalary.huji = r.field(3);
        return true;
    }
    static const QHash<QString, QString> refusals{
        {u"0"_s, u"该职工基本账户尚未启封，请先为其办理基本公积金启封业务。"_s},
        {u"2"_s, u"该职工基本公积金账户不在本单位，无法获取工资。"_s},
        {u"3"_s, u"该基本公积金账户未查询到，请检查。"_s},
        {u"4"_s, u"该职工基本公积金账户与身份证号不符。"_s}};
    if (const auto refusal = refusals.constFind(status); refusal != refusals.cend())
        ShowError(*refusal);
    return false;
}

bool wbJstzSalaryUpdate(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    if (HandleBusy(r, BusyRule::Keep))
        return false;
    TSalaryJSTZInfo& s = SalaryJSTZInfo;
    // Stored before the status is examined, so it replaces the earlier operid even when the change
    // is refused or the reply is unusable.
    s.operid = r.field(1);
    const QString status = r.field(0);
    if (status == QLatin1String("0") || status == QLatin1String("1")) {
        // Kept for both statuses. A refusal, status "1", returns false without a message, and the
        // caller finds the text in ErrorMsg.
        s.ErrorMsg = r.field(2);
        return status == QLatin1String("0");
    }
    ShowError(r.failText(kNetworkFailed));
    return false;
}

bool wbZGFCQuery(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    if (HandleBusy(r, BusyRule::Show))
        return false;
    const QString status = r.field(0);
    if (status == QLatin1String("0")) {
        // Status "0" alone is not success: the service can still put the word "error" in field 1.
        if (r.field(1) == QLatin1String("error")) {
            ShowError(QStringLiteral("网络连接出错！"));
            return false;
        }
        // The answer is itself the text for the user; it is shown and not stored.
        ShowInfo(r.field(1));
        return true;
    }
    ShowError(status == QLatin1String("1") ? r.field(1) : r.failText(kNetworkFailedMark));
    return false;
}

bool wbCheckVerify(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    const QString status = r.field(0);
    // With status "1" the result is also true but sMobile keeps its old value, so a caller who
    // relies on it must clear it before the query.
    if (status == QLatin1String("0"))
        FC_One.sMobile = r.field(1);
    if (status == QLatin1String("0") || status == QLatin1String("1"))
        return true;
    ShowError(r.failText(kNetworkFailed));
    return false;
}

bool wbMobileMsg(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    if (HandleBusy(r, BusyRule::Show))
        return false;
    // Field 0 tells whether the request was handled, field 1 what came of it. For "check_yzm", "0"
    // followed by "1" passes this test and then fails in mobileOutcome as a used code.
    if (r.field(0) != QLatin1String("0")) {
        ShowError(r.failText(kNetworkFailed));
        return false;
    }
    return mobileOutcome(MobileMsgInfo.opcode, r.field(1));
}
