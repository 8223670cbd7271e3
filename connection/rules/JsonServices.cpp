/*
 * Asks the centre's JSON services for data by service name. GetWebJson looks the name up in
 * kServices, builds the keys and sends them over the signed transport or the browser, whichever
 * the settings select. HandleJsonReply then opens the envelope into the shared WebRetInfo and
 * returns the data text, or shows a message where one applies and returns empty text. The notice
 * page skips the envelope altogether. QueryWLCS shows the full path, from the request to a filled
 * record.
 */
#include "JsonServices.h"

#include "BusinessRecords.h"
#include "Catalogue.h"
#include "MachineUtils.h"
#include "Messages.h"
#include "Records.h"
#include "ServerIni.h"
#include "TextReply.h"
#include "TfWeb.h"
#include "TfWeb2.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

struct JsonService {
    const char16_t* name;
    const char16_t* servlet;
    // A function rather than a stored text, so the keys are built from the card, unit and report
    // records as they stand when the request is made.
    QString (*keys)();
    bool browserLeadsWithAmp = false; // the browser's URL reads "?&code="
};


const JsonService kServices[] = {
    {u"1_网络测试", u"LoginJsonServlet",
     [] {
         return QString(TKeyList()
                            .raw(u"csp="_s, KeyInfo.CardSn)
                            .code()
                            .raw(u"&osname="_s, WindowsVersionName())
                            .raw(u"&version="_s, GetFileVersionText()));
     }},
    {u"2_版本更新", u"UpdateVersionServlet", [] { return QString(TKeyList().raw(u"version="_s, GetFileVersionText())); }},
    {u"3_单位账户信息", u"QueryUnitInfoBothJsonServlet", UnitCodeKeys, true},
    {u"4_数据报表", u"ShuJuBaoBiaoServlet",
     [] {
         return QString(
             TKeyList().raw(u"accttype="_s, ShuJuBaoBiao.ZHLX).raw(u"&year="_s, ShuJuBaoBiao.year).code());
     }},
    {u"6_基数调整公告提示", u"QueryQolmFormMsgServlet", UnitCodeKeys},
    {u"7_单位结存单年份查询", u"JCDYEAR", UnitCodeKeys},
    {u"8_缴存基础数据查询", u"UnitDepositInfo", UnitCodeKeys},
};

const QString kNotice = QStringLiteral("5_公告");

void showWithHelpLink(const QString& text)
{
    ShowMsgUrl(SysInfo.AppName, text, QStringLiteral("常见问答"), ZLHelpPage());
}

} // namespace

// Empty text means there is nothing to read. A request that was not sent ends silently, while a
// failed one shows its transport error with the help link.
QString HandleJsonReply(const TransportReply& reply)
{
    if (reply.outcome == SendOutcome::NotSent)
        return {};
    const QString notEnvelope = QStringLiteral("网络测试失败，请重新插卡，如需帮助详询12329热线。");
    if (!reply.answered()) {
        showWithHelpLink(TransportErrorText(reply, notEnvelope));
        return {};
    }
    bool unreadable = false;
    if (!JsonParser.ParseJson(reply.text, WebRetInfo, &unreadable)) {
        if (unreadable)
            ShowError(QStringLiteral("系统异常，请稍后再试"));
        else
            showWithHelpLink(notEnvelope);
        return {};
    }
    // Refers to the shared record, which the next envelope overwrites. Only "0" hands out data; a
    // code not listed below gives empty text without a message.
    const QString& result = WebRetInfo.sResult;
    if (result == QLatin1String("0"))
        return WebRetInfo.sResultJson;
    if (result == QLatin1String("busy"))
        ShowError(kBusyText);
    else if (result == QLatin1String("E020"))
        showWithHelpLink(QStringLiteral("卡信息异常，请确认信钥卡数字证书内是否已加载公积金账号且已开通应用，如需帮助详询12329热线。"));
    else if (result == QLatin1String("1"))
        ShowError(QStringLiteral("系统异常【") + WebRetInfo.sRetMsg + QStringLiteral("】，请稍后再试"));
    return {};
}

QString GetWebJson(const QString& serviceName)
{
    const bool viaSigned = UsesSignedTransport();
    // Handled before the table because the address comes from the server settings and the answer
    // is no envelope.
    if (serviceName == kNotice) {
        // A page of the public web site, read as it is: no envelope, no message.
        const QString page = ReadServerIniValue(QStringLiteral("PublicityPage"));
        const TransportReply r = viaSigned ? SignedTransport().GetPageBodyText(page) : TfWeb::Navigate(page);
        return r.answered() ? r.text : QString();
    }
    for (const JsonService& s : kServices) {
        if (serviceName != QString::fromUtf16(s.name))
            continue;
        const QString servlet = QString::fromUtf16(s.servlet);
        const QString keys = s.keys();
        if (viaSigned)
            return HandleJsonReply(SignedTransport().PostSigned(servlet, keys));
        // The browser carries the keys in the address: BaseURL/servlet?keys, or ?&keys for the
        // service marked so in the table. The signed transport gets servlet and keys separately.
        const QString query = (s.browserLeadsWithAmp ? u"&"_s : QString()) + keys;
        return HandleJsonReply(TfWeb::Navigate(SysInfo.BaseURL + u'/' + servlet + u'?' + query));
    }
    // A name not in the table sends nothing.
    return {};
}

QString WindowsVersionName() { return QStringLiteral(" unknown OperatingSystem."); }

bool QueryWLCS(TInfo_WLCS& info)
{
    try {
        const QString json = GetWebJson(QStringLiteral("1_网络测试"));
        // Empty text stops here, so a failure that HandleJsonReply has already reported does not
        // bring up a second message from ParseJson_WLCS; info is then left as it was.
        return !json.isEmpty() && ParseJson_WLCS(json, info);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
}
