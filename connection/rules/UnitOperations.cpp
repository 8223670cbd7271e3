// The operations on the unit's own account: the legal-person register, the two information changes,
// the deposit-branch change, closing, the supplementary account, the master card and the old-card
// notice receipt.

#include "BusinessRecords.h"
#include "Messages.h"
#include "OperationReaders.h"
#include "Records.h"
#include "TextReply.h"

using namespace Qt::StringLiterals;

namespace {

// The paths that take keys end in "?", so the first key of a list has no "&" and the later ones
// bring their own.
QString frk2Keys() { return TKeyList().raw(u"creditcode="_s, LegalUnitInfo.creditCode).code(); }

QString unitInfoPath()
{
    // Tests the same manager field as unitInfoKeys. The two must stay in step, or one servlet
    // would receive the keys meant for the other.
    return UnitInfo.manager.isEmpty() ? QStringLiteral("/ModifyUnitInfoServlet?") : QStringLiteral("/UnitInfoJSTZServlet?");
}

QString unitInfoKeys()
{
    const TUnitInfo& u = UnitInfo;
    TKeyList keys;
    keys.enc(u"address="_s, u.address).raw(u"&teleNo="_s, u.teleNo).raw(u"&zipCode="_s, u.zipCode).enc(u"&connector="_s, u.connector);
    if (!u.manager.isEmpty())
        return keys.raw(u"&mobile="_s, u.mobile).fixed(u"&sourceType=1"_s).code();
    // Without a manager, code is called twice: once under the name unitCode and once under its
    // default key.
    return keys.code(u"&unitCode="_s).code();
}

QString unitInfo2Keys()
{
    const TUnitInfoModify& m = UnitInfoModify;
    // Whether a value goes through enc or raw is settled key by key: companyindustriescode is
    // passed through enc although the other codes here use raw. Check the single key before
    // changing either.
    return TKeyList()
        .enc(u"unitname="_s, m.unit_name)
        .enc(u"&address\t="_s, m.address) // the key holds a tab, as the centre has always received it
        .raw(u"&teleno="_s, m.tele_no)
        .raw(u"&zipcode="_s, m.zip_code)
        .enc(u"&connector="_s, m.connector)
        .raw(u"&islegalpersonality="_s, m.unitatrcode1)
        .raw(u"&companyeconomiccode="_s, m.unitatrcode2)
        .raw(u"&contacttelephone="_s, m.contactTelePhone)
        .raw(u"&gblegalpersontypecode="_s, m.GbLegalPersonTypeCode)
        .raw(u"&legalpersontypecode="_s, m.LegalPersonTypeCode)
        .raw(u"&companypropertyresult="_s, m.companyPropertyResult)
        .enc(u"&principalname="_s, m.principalname)
        .raw(u"&principalcetfno="_s, m.Principalcetfno)
        .raw(u"&principalcetftype="_s, m.principalcetftype)
        .enc(u"&companyindustriescode="_s, m.companyIndustriesCode)
        .raw(u"&type="_s, m.ywlx)
        .code();
}

QString branchChangeKeys()
{
    return TKeyList().raw(u"new_area="_s, DWJCWDBG.new_area).raw(u"&new_branch="_s, DWJCWDBG.new_branch).code();
}

QString cancelKeys() { return TKeyList().raw(u"reason="_s, DWZHXH.reason).code(); }

// No "code": the unit's account goes in jb_acct; the keys without a value go out empty.
QString unitOpenKeys()
{
    const TDWBCZHKH& d = DWBCZHKH;
    const QString none;
    return TKeyList()
        .fixed(u"acct_type=2"_s)
        .raw(u"&orgacode="_s, d.org_code)
        .enc(u"&unit_name="_s, d.unit_name)
        .enc(u"&address="_s, d.address)
        .raw(u"&tele_no="_s, d.tele_no)
        .raw(u"&zip_code="_s, d.zip_code)
        .raw(u"&total_amountday="_s, d.total_amountday)
        .raw(u"&payday="_s, d.payday)
        .enc(u"&connector="_s, d.connector)
        .raw(u"&unitatrcode1="_s, d.unitatrcode1)
        .raw(u"&unitatrcode2="_s, d.unitatrcode2)
        .raw(u"&unitatrcode3="_s, d.unitatrcode3)
        .raw(u"&unitatrcode4="_s, d.unitatrcode4)
        .enc(u"&branchcode="_s, d.branchcode)
        .raw(u"&paygradeflag="_s, d.paygradeflag)
        .raw(u"&unitgrade="_s, d.unitgrade)
        .raw(u"&prigrade="_s, d.prigrade)
        .code(u"&jb_acct="_s)
        .fixed(u"&accflag=1&enrolAddr=&enrolTelePhone=&registeredPostCode=&regionCode="_s)
        .enc(u"&gbLegalPersonName="_s, d.gbLegalPersonName)
        .fixed(u"&gbLegalPersonIdCardType=&gbLegalPersonIdCardNumber=&legalPersonMobilePhone="
               u"&contactIdCardTypeCode=&contactIdCardNumber="_s)
        .raw(u"&contactMobilePhone="_s, d.contactMobilePhone)
        .fixed(u"&notes="_s)
        .raw(u"&startpaymentdate="_s, d.startpaymentdate)
        .raw(u"&xinyong_code="_s, d.Credit_Code)
        .fixed(u"&legalPersonType=&legalPersonTypeDetails=&industry="_s);
}

// A row ties an operation's name and path to the function that builds its keys and the reader of
// its reply. 单位修改 also names unitInfoPath, because its path depends on the record; 设置主卡 has no key
// function, and its path has no "?".
const TOperation kUnitOperations[] = {
    {u"法人库单位信息获取", u"/QueryFRK2Servlet?", frk2Keys, wbQueryFRK2},
    {u"单位修改", u"/ModifyUnitInfoServlet?", unitInfoKeys, wbUpdateUnitInfo, 0, unitInfoPath},
    {u"单位修改_新", u"/ModifyUnitInfoServlet?", unitInfo2Keys, wbUpdateUnitInfo2},
    {u"单位缴存网点变更", u"/UnitDepositNetworkChangeServlet?", branchChangeKeys, wbUnitDepositNetworkChange},
    {u"单位账户销户", u"/UnitCancelServlet?", cancelKeys, wbUnitCancel},
    {u"单位补充账户设立", u"/UnitKHServlet?", unitOpenKeys, wbUnitOpen},
    {u"设置主卡", u"/SetMasteKeyServlet", nullptr, wbSetMasterKey},
    {u"记录单位弹屏提示阅读", u"/ClickOldCardFrameServlet?", UnitCodeKeys, wbOldCardPopRead, BrowserNoQuery},
};

// The branch change and the closing: the reason in field 1, the trace number in field 2 either way.
template <typename Record>
bool readRequestOutcome(const TransportReply& reply, Record& record)
{
    // "1;reason;77" sets bSucceed to false, retMsg to "reason" and operid to "77", yet returns
    // true, since refusalResult keeps its default. Callers must therefore look at bSucceed to tell
    // a refusal from an acceptance. On acceptance retMsg is left as it was. A busy text is only
    // kept in FtpParams.ErrorMsg, while the failure text for an unreadable reply is shown.
    return ReadOutcome(TTextReply(reply), {.bSucceed = &record.bSucceed,
                                           .retMsg = &record.retMsg,
                                           .reasonField = 1,
                                           .operid = &record.operid,
                                           .operidField = 2,
                                           .operidOnRefusal = true,
                                           .busy = BusyRule::Keep,
                                           .failure = kNetworkFailed});
}

} // namespace

std::span<const TOperation> UnitAccountOperations() { return kUnitOperations; }

bool wbQueryFRK2(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    if (HandleBusy(r, BusyRule::Keep))
        return false;
    const QString failed = QStringLiteral("获取信息失败！");
    if (r.field(0) == QLatin1String("0")) {
        TLegalUnitInfo& l = LegalUnitInfo;
        // The order of these pointers is the order of the reply's fields, from field 1 to field
        // 18. Inserting or moving one shifts the fields of those after it. A shorter reply writes
        // empty strings into the remaining members, so values of an earlier query do not linger
        // there.
        QString* const answers[] = {&l.Unitname, &l.address, &l.Postalcode, &l.principalname, &l.Principalcetfno,
                                    &l.Organcode, &l.Tel, &l.Unitaddress, &l.IndustryCode, &l.StrCompanyEconomicList,
                                    &l.StrCompanyPropertyList, &l.StrFrzjlxList, &l.CompanyEconomicCode,
                                    &l.GbLegalPersonTypeCode, &l.GbLegalPersonTypeName, &l.LegalPersonTypeCode,
                                    &l.companyPropertyResult, &l.PersonCertType};
        int n = 1;
        for (QString* answer : answers)
            *answer = r.field(n++);
        return true;
    }
    // "1;reason" gives the fixed text followed by the reason. Any other status gives the time-out
    // text after a time-out, else the fixed text alone. The message is both kept and shown.
    FtpParams.ErrorMsg = r.field(0) == QLatin1String("1") ? failed + r.field(1) : r.failText(failed);
    ShowError(FtpParams.ErrorMsg);
    return false;
}

bool wbUpdateUnitInfo(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    if (HandleBusy(r, BusyRule::Keep))
        return false;
    // Only the first character as received decides.
    const QString first = r.answered() ? r.raw().left(1) : QString();
    if (first == QLatin1String("0"))
        return true;
    // There is no separator in this reply: "1abc" leaves "abc" as the message. A missing answer
    // makes first empty and so ends in failText, as does a reply starting with a blank, because
    // the raw text is not trimmed.
    FtpParams.ErrorMsg = first == QLatin1String("1") ? r.raw().mid(1) : r.failText(QStringLiteral("信息修改失败！"));
    return false;
}

bool wbUpdateUnitInfo2(const TransportReply& reply, Transport)
{
    const TTextReply r(reply);
    if (HandleBusy(r, BusyRule::Keep))
        return false;
    const QString status = r.field(0);
    if (status == QLatin1String("0") || status == QLatin1String("1")) {
        // The trace number is kept for acceptance and refusal alike, before the two part. An
        // unusable reply leaves the earlier operid in place.
        FtpParams.operid = r.field(1);
        if (status == QLatin1String("0"))
            return true;
        // The reason stands in field 2 here, and a refusal returns false, both unlike
        // readRequestOutcome.
        FtpParams.ErrorMsg = r.field(2);
        return false;
    }
    FtpParams.ErrorMsg = r.failText(QStringLiteral("信息修改失败！"));
    return false;
}

bool wbUnitDepositNetworkChange(const TransportReply& reply, Transport)
{
    return readRequestOutcome(reply, DWJCWDBG);
}

bool wbUnitCancel(const TransportReply& reply, Transport) { return readRequestOutcome(reply, DWZHXH); }

bool wbUnitOpen(const TransportReply& reply, Transport)
{
    TDWBCZHKH& d = DWBCZHKH;
    const TTextReply r(reply);
    // Field 2 has two meanings: the reason on refusal, the new account on acceptance. With
    // reasonOnAccept it reaches retMsg in both cases, so "0;77;9001" sets operid to "77" and both
    // retMsg and unit_code_bc to "9001".
    const bool result = ReadOutcome(r, {.bSucceed = &d.bSucceed,
                                        .retMsg = &d.retMsg,
                                        .reasonField = 2,
                                        .reasonOnAccept = true,
                                        .operid = &d.operid,
                                        .operidField = 1,
                                        .operidOnRefusal = true,
                                        .busy = BusyRule::Keep,
                                        .failure = kNetworkFailed});
    // ReadOutcome also returns true for a refusal; without the test of bSucceed the refusal's
    // reason would be stored as an account number.
    if (result && d.bSucceed)
        d.unit_code_bc = r.field(2);
    return result;
}

bool wbSetMasterKey(const TransportReply& reply, Transport via)
{
    const TTextReply r(reply);
    // This reader shows the busy text at once, where the others in this group keep it in
    // FtpParams.ErrorMsg.
    if (HandleBusy(r, BusyRule::Show))
        return false;
    if (r.field(0) == QLatin1String("0")) {
        // The advice after the centre's text depends on the transport: a new network test for
        // Signed, a repeat of the operation for the rest.
        ShowInfo(r.field(1) + (via == Transport::Signed ? QStringLiteral("，请重新网络测试!") : QStringLiteral("，请重新操作!")));
        return true;
    }
    ShowError(r.field(0) == QLatin1String("1") ? r.field(1) : r.failText(kNetworkFailed));
    return false;
}

bool wbOldCardPopRead(const TransportReply& reply, Transport via)
{
    const bool browser = via == Transport::Browser;
    const TTextReply r(reply);
    // Through the browser "busy" gets no special handling: it falls to the last branch, where it
    // is shown as a failed connection and stored as retcode.
    if (!browser && HandleBusy(r, BusyRule::Keep))
        return false;
    TOldCardPopRead& o = OldCardPopRead;
    const QString status = r.field(0);
    if (status == QLatin1String("0")) {
        o.retcode = status;
        // Over the browser a success leaves msg as it was.
        if (!browser)
            o.msg = r.field(1);
        return true;
    }
    if (status == QLatin1String("1")) {
        o.retcode = status;
        o.msg = r.field(1);
        // Other transports only store the refusal's text in the record; the browser path shows it
        // as well.
        if (browser)
            ShowError(o.msg);
        return false;
    }
    // The stored text ends in "！" for each transport, but only the browser shows it so. After a
    // time-out both calls give the time-out text. Without an answer retcode becomes empty.
    const QString stored = r.failText(QStringLiteral("网络连接失败！"));
    ShowError(browser ? stored : r.failText(kNetworkFailed));
    o.msg = stored;
    o.retcode = status;
    return false;
}
