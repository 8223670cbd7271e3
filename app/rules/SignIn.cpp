/*
 * Takes a unit from the inserted card to a signed-in session. ReadSignInCard reads the card into
 * KeyInfo and opens the database; RunSignIn then works from that state, so it must follow a read
 * that reported the database open. Its gates run from the card and the local database to the
 * version check, the network test and the downloads, and the first refusal ends the chain. The
 * steps pass data through shared globals (KeyInfo, WebConnInfo, OldCardPopRead, SysInfo) more than
 * through arguments, so their order matters.
 */
#include "SignIn.h"

#include "BusinessRecords.h"
#include "CardAccess.h"
#include "Catalogue.h"
#include "DataModule.h"
#include "JsonReplies.h"
#include "JsonServices.h"
#include "MachineUtils.h"
#include "Messages.h"
#include "NetworkTest.h"
#include "OnlineOperations.h"
#include "Records.h"
#include "ServerIni.h"
#include "SqlHelpers.h"
#include "TfWeb.h"
#include "TfWeb2.h"
#include "YJCECal.h"

#include <QUrl>

#include <optional>

namespace {

// NeedOldCardNotice looks the confirmation up under this exact text; with another text, earlier
// confirmations would not be found and the notice would come back.
const QString kOldCardMarker = QStringLiteral("1到5代卡的用户登录弹屏");

struct UnitRow {
    QString code;
    QString name;
};

// The first row of the unit's basic data; empty on an empty table.
UnitRow unitRow()
{
    // aqTemp is a shared query, so both fields are taken out as strings before anyone reopens it.
    if (OpenSql(DM->aqTemp, QStringLiteral("select unit_code,unit_name from tb06_unit_basic")) == 0)
        return {};
    return {DM->aqTemp.fieldByName(QStringLiteral("unit_code")).asString(),
            DM->aqTemp.fieldByName(QStringLiteral("unit_name")).asString()};
}

// The provider index the card was found by, when it is a number.
std::optional<int> cardIndex()
{
    // An empty or non-numeric CardSn leaves ok false, which keeps "no index" apart from a real
    // index 0.
    bool ok = false;
    const int index = KeyInfo.CardSn.toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
}

bool startsWithEither(const QString& text, const char* a, const char* b)
{
    return text.startsWith(QLatin1String(a)) || text.startsWith(QLatin1String(b));
}

// The helper programs some cards need running before their token can be read; one already running is
// left alone.
void startKeyHelpers()
{
    StartKeyHelper(QStringLiteral("ePass2000Auto"), QStringLiteral("certd2ka.exe"));
    StartKeyHelper(QStringLiteral("ePass2000Auto_MAZKW"), QStringLiteral("certd2ka_MAZKW.exe"));
}

} // namespace

void BeginSignInCardRead()
{
    // The helpers come first because some cards' tokens cannot be read until they run.
    startKeyHelpers();
    BeginCardRead();
}

TSignInCard ReadSignInCard()
{
    startKeyHelpers();
    ReadCard();
    TSignInCard card;
    // On this return databaseOpen is still false and WebConnInfo is untouched, while KeyInfo
    // already holds the new read.
    if (!DM || !DM->ConfigDB())
        return card;
    card.databaseOpen = true;
    // A blank name counts as none. RunSignIn later recognises the welcome text and stores an empty
    // company name in its place.
    const QString name = unitRow().name.trimmed();
    card.unitName = name.isEmpty() ? kWelcomeText : name;
    card.unitCode = KeyInfo.Account;
    card.cardId = KeyInfo.CardId;
    // Cards read through the certificate control (index 7 and above) may use either transport.
    WebConnInfo.sAllowChoose = !KeyInfo.CardSn.isEmpty() && cardIndex().value_or(-1) > 6;
    // Index 7 offers the choice and keeps the current switch; index 6, or a CardSn that is no
    // number (-1 here), does not, and the switch is forced to "0" so that an earlier "1" cannot
    // stay in force.
    if (WebConnInfo.sAllowChoose)
        card.signedTransport = WebConnInfo.sConnType == QLatin1String("1");
    else
        WebConnInfo.sConnType = QStringLiteral("0");
    card.allowChoose = WebConnInfo.sAllowChoose;
    return card;
}

bool CheckCard(const TSignInForms& forms, QString& errorLine)
{
    if (KeyInfo.CardId.trimmed().isEmpty()) {
        errorLine = QStringLiteral("没有插入卡!请先插入卡后再启动本系统!");
        return false;
    }
    // A card without an account is told by a child form, so errorLine stays as it was.
    if (KeyInfo.Account.trimmed().isEmpty()) {
        if (forms.showMsgNoKey)
            forms.showMsgNoKey();
        return false;
    }
    // "887460931205" passes: it begins with "88" and has 12 characters. The same prefix with 11
    // characters is refused.
    if (!startsWithEither(KeyInfo.Account, "88", "89") || KeyInfo.Account.trimmed().size() != 12) {
        errorLine = QStringLiteral("非公积金单位卡!无法登录本系统!");
        return false;
    }
    return true;
}

bool CheckUnitMatch(QString& errorLine)
{
    // A new database (no row, or no code yet) takes any unit.
    const QString code = unitRow().code.trimmed();
    if (!code.isEmpty() && code != KeyInfo.Account) {
        errorLine = QStringLiteral("请确认当前使用的单位系统客户端与插入的单位证书卡是否对应。");
        return false;
    }
    return true;
}

bool CheckVersion(const TSignInForms& forms)
{
    CheckDns(); // warns only
    // Without a handler the version counts as not accepted, and sign-in stops.
    return forms.doUpdateVersion && forms.doUpdateVersion();
}

bool NeedOldCardNotice()
{
    const std::optional<int> index = cardIndex();
    // A card without a numeric index never needs the notice, nor does one of index 7 or above.
    if (!index || *index < 0 || *index > 6)
        return false;
    bool confirmed = false;
    // Only the flag matters here; the parameter's value is ignored.
    SysParamValue(kOldCardMarker, &confirmed);
    return !confirmed;
}

bool UpdateDictionary()
{
    // The second dictionary is not asked for when the first one fails.
    return WebQueryYWWD() && WebQueryQingsuan();
}

bool getJstzNoticeInfo()
{
    const QString json = GetWebJson(QStringLiteral("6_基数调整公告提示"));
    if (json.isEmpty()) {
        ShowError(QStringLiteral("基数调整公告获取失败。"));
        return false;
    }
    // Cleared only once a reply has arrived: a failed download keeps the former list, and a
    // repeated sign-in does not double the notices.
    JSTZNoticeList.clear();
    return JsonParser.ParseJson_JSTZNoticeList(json, JSTZNoticeList);
}

bool getJcjsInfo()
{
    const QString json = GetWebJson(QStringLiteral("8_缴存基础数据查询"));
    if (json.isEmpty()) {
        ShowError(QStringLiteral("缴存基础数据查询失败。"));
        return false;
    }
    return JsonParser.ParseJson_JCJS(json, JCJSRows);
}

void getADVTInfo()
{
    // Always through the signed transport's client, whatever the transport switch says; the page has no
    // envelope and its failure is not told.
    QString text =
        SignedTransport().GetPageBodyText(ReadServerIniValue(QStringLiteral("PublicityPage"))).text;
    // The parser is given an array in either case: a single object {"a":1} becomes [{"a":1}], and
    // an empty text becomes [].
    if (!text.contains(u'['))
        text = u'[' + text + u']';
    // Cleared even after a failed fetch, so items of an earlier sign-in do not linger.
    ADVTInfoList.clear();
    JsonParser.ParseJson_zkwxcList(text, ADVTInfoList);
}

bool RunSignIn(const TSignInForms& forms, const QString& unitNameShown, QString& errorLine)
{
    SysInfo.System_Mode = TSystemMode::tpNORMAL;
    // Short-circuit order matters: the unit is compared only for an accepted card, and the version
    // is checked only when both fit.
    if (!CheckCard(forms, errorLine) || !CheckUnitMatch(errorLine) || !CheckVersion(forms))
        return false;
    // Reset first, or the "1" left by an earlier attempt would stop this one below.
    OldCardPopRead = {};
    if (NeedOldCardNotice() && !(forms.showOldCardNotice && forms.showOldCardNotice()))
        return false;
    if (OldCardPopRead.retcode == QLatin1String("1"))
        return false;
    if (!WLCSExecute() || !UpdateDictionary() || !getJstzNoticeInfo() || !getJcjsInfo())
        return false;
    getADVTInfo();
    SysInfo.Account = KeyInfo.Account;
    SysInfo.WatchCardId = KeyInfo.CardId;
    // The placeholder shown for a nameless database must not be recorded as the company's name.
    SysInfo.CompanyName = unitNameShown.trimmed() == kWelcomeText ? QString() : unitNameShown;
    LogLogin();
    return true;
}

QString NoticePageHtml(const QString& url)
{
    const QUrl address(url);
    // Refused before any request is made. QUrl lower-cases the scheme, so an address written with
    // "HTTPS" is accepted too.
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty())
        return {};
    const zkw::net::Reply r =
        TfWeb::client().get(url, {{"Accept", "text/html,application/xhtml+xml,*/*"}}, kMaxNoticePageBytes);
    if (!r.ok())
        return {};
    return DecodeReply(r.body, r.contentType);
}
