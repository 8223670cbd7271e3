#include "CardAccess.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "Certificate.h"
#include "Messages.h"
#include "Pkcs11Card.h"
#include "Records.h"
#include "ServerIni.h"

#include <QDir>
#include <QUrl>

#include <algorithm>
#include <future>
#include <optional>
#include <utility>

using namespace zkw::card;

namespace {

std::optional<QList<CardProvider>> g_providers;

// The card ReadCard found, for SignWithCard.
struct FoundCard {
    CardProvider provider;
    QString tokenSerial;
    QByteArray certificate;
};
std::optional<FoundCard> g_card;

// The built-in test card signs in as this unit.
const QString kTestCardAccount = QStringLiteral("887460931205");

QString renewalPage() { return ReadServerIniValue(QStringLiteral("CertRenewPage")); }

// The certificates of the provider's token, or nothing when it cannot be read.
std::optional<TokenContents> tokenOf(const CardProvider& provider)
{
    TokenContents token;
    if (readToken(provider, token) != CardStatus::Ok)
        return std::nullopt;
    return token;
}

// The card of a provider: a token that holds at least one certificate.
bool holdsCertificate(const std::optional<TokenContents>& token) { return token && !token->certificates.isEmpty(); }

// A token read ahead by BeginCardRead, for the provider it was read through.
struct EarlyToken {
    CardProvider provider;
    std::optional<TokenContents> token;
};

// What BeginCardRead's thread read: the provider list, when none was set yet (with the fault of its
// file, for CardProviders() to show), and the tokens.
struct BegunRead {
    std::optional<QList<CardProvider>> providers;
    QString providersError;
    QList<EarlyToken> tokens;
};
std::optional<std::future<BegunRead>> g_begunRead;
QString g_providersError; // a fault of the provider file read ahead, not shown yet

QString providersFile() { return QDir(SysInfo.AppPath).filePath(QStringLiteral("CardProviders.ini")); }

void sortByIndex(QList<CardProvider>& providers)
{
    std::stable_sort(providers.begin(), providers.end(),
                     [](const CardProvider& a, const CardProvider& b) { return a.index < b.index; });
}

// The providers in the order ReadCard tries them.
QList<CardProvider> providersInOrder()
{
    QList<CardProvider> providers = CardProviders();
    sortByIndex(providers);
    return providers;
}

// The tokens ReadCard would read, up to the first that holds a certificate.
BegunRead readAhead(std::optional<QList<CardProvider>> known, const QString& file)
{
    BegunRead read;
    if (!known) {
        read.providers = loadCardProviders(file, &read.providersError);
        known = read.providers;
    }
    QList<CardProvider> providers = *known;
    sortByIndex(providers);
    for (const CardProvider& p : providers) {
        read.tokens.append({p, tokenOf(p)});
        if (holdsCertificate(read.tokens.last().token))
            break;
    }
    return read;
}

QList<EarlyToken> takeBegunRead()
{
    if (!g_begunRead)
        return {};
    BegunRead read = g_begunRead->get();
    g_begunRead.reset();
    if (read.providers && !g_providers) {
        g_providers = std::move(read.providers);
        g_providersError = read.providersError;
    }
    return read.tokens;
}

void wipe(QString& text)
{
    text.fill(QChar(u'\0'));
    text.clear();
}

} // namespace

QList<CardProvider> CardProviders()
{
    if (!g_providers)
        g_providers = loadCardProviders(providersFile(), &g_providersError);
    if (!g_providersError.isEmpty())
        ShowError(std::exchange(g_providersError, QString()));
    return *g_providers;
}

void SetCardProviders(const QList<CardProvider>& providers)
{
    g_providers = providers;
    g_providersError.clear();
}

void ForgetCardProviders()
{
    g_providers.reset();
    g_providersError.clear();
}

QString CardNetworkFailureText()
{
    return QStringLiteral("网络连接失败。请访问") + ZLHelpPage() + QStringLiteral(",如需帮助详询12329热线。");
}

bool ProbeCsp(const CardProvider& provider) { return holdsCertificate(tokenOf(provider)); }

void BeginCardRead()
{
    EndCardRead();
    g_begunRead = std::async(std::launch::async, readAhead, g_providers, providersFile());
}

void EndCardRead() { takeBegunRead(); }

namespace {

QString certByCryptoApi(const CardProvider& provider, const std::optional<TokenContents>& token)
{
    SysInfo.sCertType = QStringLiteral("1");
    if (!token)
        return {};
    for (const QByteArray& der : token->certificates) {
        const auto cert = Certificate::fromDer(der);
        if (!cert)
            continue;
        KeyInfo.CardEndDate = cert->notAfterDate();
        const QString ou = cert->subjectOU();
        if (!ou.isEmpty()) {
            g_card = FoundCard{provider, token->serial, der};
            return ou.trimmed();
        }
    }
    return {};
}

// ReadCertBySafeEngine on a token already read (the card read probes and reads with one load of the module).
QString certBySafeEngine(const CardProvider& provider, const std::optional<TokenContents>& token)
{
    if (!token) {
        ShowInfo(CardNetworkFailureText());
        return {};
    }
    const auto cert = token->certificates.isEmpty() ? std::nullopt : Certificate::fromDer(token->certificates.first());
    if (!cert) {
        ShowInfo(QStringLiteral("获取证书内容失败"));
        return {};
    }
    CA_Info.sCertificate = QString::fromLatin1(cert->base64Line());
    CA_Info.bYZT = token->certificates.size() == 1;

    const auto account = cert->extension(kOidFundAccount);
    if (!account) {
        ShowInfo(QStringLiteral("获取公积金账号失败"));
        return {};
    }
    CA_Info.sKey_Account = *account;
    const auto entityId = cert->extension(kOidEntityId);
    if (!entityId) {
        ShowInfo(QStringLiteral("获取公通用实体唯一标识号失败"));
        return {};
    }
    const QString cardId = *entityId;
    g_card = FoundCard{provider, token->serial, cert->der()};

    CA_Info.sOrgCode = cert->extension(kOidOrgCode).value_or(QString());
    SysInfo.sCertType = CA_Info.sOrgCode.isEmpty() ? QStringLiteral("3") : QStringLiteral("2");

    CA_Info.sEndDate = cert->notAfterText();
    if (CA_Info.sEndDate.size() != 8) {
        ShowInfo(QStringLiteral("获取有效期之截止日期失败"));
        return cardId;
    }
    const QString limit = QDate::currentDate().addDays(89).toString(QStringLiteral("yyyyMMdd"));
    if (CA_Info.sEndDate < limit && !IsTestCard(cardId)) {
        const QString question = QStringLiteral("检测到卡证书有效期到‘") + CA_Info.sEndDate +
                                 QStringLiteral("’，是否在线升级？  ") + u'\r' +
                                 QStringLiteral("（过期会导致“网络连接失败”等问题，过期超过90天需到网点办理证书更新）");
        if (AskInfoOkCancel(question) == IDOK && !renewalPage().isEmpty())
            zkw::ui::interaction().openUrl(QUrl(renewalPage()));
    }

    const QString unitName = cert->subjectO();
    if (unitName.isEmpty()) {
        ShowInfo(QStringLiteral("获取组织名（单位账号）失败"));
        return cardId;
    }
    CA_Info.sUnit_Name = unitName;
    return cardId;
}

} // namespace

QString ReadCertByCryptoApi(const CardProvider& provider) { return certByCryptoApi(provider, tokenOf(provider)); }

QString ReadCertBySafeEngine(const CardProvider& provider) { return certBySafeEngine(provider, tokenOf(provider)); }

void ReadCard()
{
    const QString previousId = KeyInfo.CardId;
    const QString previousSn = KeyInfo.CardSn;
    SysInfo.WatchCardId.clear();
    g_card.reset();
    KeyInfo.CardId.clear();
    // A read begun ahead serves this read once; a provider it did not reach is read now.
    QList<EarlyToken> early = takeBegunRead();
    const auto tokenFor = [&early](const CardProvider& p) {
        for (qsizetype i = 0; i < early.size(); ++i) {
            if (early[i].provider.module == p.module && early[i].provider.tokenLabel == p.tokenLabel)
                return early.takeAt(i).token;
        }
        return tokenOf(p);
    };
    bool safeEngine = false;
    for (const CardProvider& p : providersInOrder()) {
        if (p.kind == CardKind::CryptoApi) {
            KeyInfo.CardId = certByCryptoApi(p, tokenFor(p));
            if (KeyInfo.CardId.isEmpty())
                continue;
            KeyInfo.Account = IsTestCard(KeyInfo.CardId) ? kTestCardAccount : KeyInfo.CardId.left(12);
        } else {
            // ProbeCsp and ReadCertBySafeEngine on one read of the token.
            const auto token = tokenFor(p);
            if (!holdsCertificate(token))
                continue;
            CA_Info = TCA_Info{};
            KeyInfo.CardId = certBySafeEngine(p, token);
            if (KeyInfo.CardId.isEmpty())
                continue;
            KeyInfo.CardEndDate = QDate::fromString(CA_Info.sEndDate, QStringLiteral("yyyyMMdd"));
            KeyInfo.Cert = CA_Info.sCertificate;
            KeyInfo.Account = CA_Info.sKey_Account;
            KeyInfo.Unitname = CA_Info.sUnit_Name;
            safeEngine = true;
        }
        KeyInfo.CardSn = QString::number(p.index);
        break;
    }
    // The PIN belongs to the card it was given for: the same card read again keeps it; no card or
    // another card loses it, and with it the old card's certificate and unit name.
    if (KeyInfo.CardId.isEmpty() || KeyInfo.CardId != previousId || KeyInfo.CardSn != previousSn) {
        WipeKeyPin();
        if (!safeEngine) {
            KeyInfo.Cert.clear();
            KeyInfo.Unitname.clear();
        }
    }
    if (KeyInfo.CardId.isEmpty())
        g_card.reset();
}

QString SignWithCard(const QString& text, bool forcePin)
{
    QString pin = forcePin ? QString() : KeyInfo.PinWord;
    if (pin.isEmpty())
        InputTextDialog(QStringLiteral("PIN码确认"), QStringLiteral("请输入PIN码"), QString(), pin, QChar(u'*'));
    if (pin.isEmpty())
        return {};
    if (!g_card) {
        wipe(pin);
        ShowInfo(CardNetworkFailureText());
        return {};
    }
    QByteArray pinBytes = pin.toUtf8();
    QByteArray cms;
    const CardStatus status =
        signWithToken({g_card->provider, g_card->tokenSerial, g_card->certificate, text.toUtf8()}, pinBytes, cms);
    pinBytes.fill('\0');
    switch (status) {
    case CardStatus::Ok:
        KeyInfo.PinWord = pin;
        wipe(pin);
        return QString::fromLatin1(cms.toBase64());
    case CardStatus::PinIncorrect:
    case CardStatus::PinInvalid:
        wipe(pin);
        WipeKeyPin();
        ShowError(QStringLiteral("PIN码错误"));
        return {};
    case CardStatus::PinLocked:
        wipe(pin);
        WipeKeyPin();
        ShowError(QStringLiteral("PIN码已锁定"));
        return {};
    case CardStatus::NoKey:
    case CardStatus::Failed:
        // The card accepted the PIN; only the signature failed.
        KeyInfo.PinWord = pin;
        wipe(pin);
        ShowInfo(QStringLiteral("数字签名失败"));
        return {};
    case CardStatus::ModuleMissing:
    case CardStatus::NoToken:
    case CardStatus::SessionFailed:
    case CardStatus::SeveralTokens:
        break;
    }
    wipe(pin);
    ShowInfo(CardNetworkFailureText());
    return {};
}
