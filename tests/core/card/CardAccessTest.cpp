/*
 * Runs card reading and signing against SoftHSM tokens instead of real cards. The fixture resets
 * the global records and points provider n at token Pn, so a test inserts a card by making a token
 * and a certificate. ReadCard then fills KeyInfo, SysInfo and CA_Info, and SignWithCard signs with
 * the card read last and the PIN kept in KeyInfo.PinWord. ScriptedUi plays the user: messages and
 * PIN entries are scripted before the call that raises them. Tests of the provider list or the
 * settings write ini files into the token folder, which also serves as the application folder.
 */
#include "BusinessRecords.h"
#include "CardAccess.h"
#include "Certificate.h"
#include "Cms.h"
#include "Records.h"
#include "ScriptedUi.h"
#include "SoftHsm.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

using namespace zkw::card;

namespace {

const QString kPin = QStringLiteral("12345678");
// The link in this text begins with the host that SetUp gives SysInfo.WebAddress, so the two have
// to be changed together.
const QString kNetworkFailure = QStringLiteral("网络连接失败。请访问http://help.example/html/dwhyn/bzwd/zlywwd/"
                                               "61366.html,如需帮助详询12329热线。");

// Providers 0..9 with SoftHSM tokens named after their index where a test puts one.
class CardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The records are globals shared by the tests of one process; values left by an earlier
        // test could make a check pass that should fail.
        ResetGlobalRecords();
        SysInfo.WebAddress = QStringLiteral("http://help.example");
        // Ini files written to the token folder are found through this path. The slash at the end
        // belongs to it, as file names are appended directly.
        SysInfo.AppPath = hsm.folder() + u'/';
        QList<CardProvider> list = defaultCardProviders();
        // The providers share one module, so the label alone decides which token a provider sees.
        // A label without a token stands for an empty reader.
        for (CardProvider& p : list) {
            p.module = zkwtest::SoftHsm::module();
            p.tokenLabel = QStringLiteral("P%1").arg(p.index);
        }
        SetCardProviders(list);
    }
    void TearDown() override { ResetGlobalRecords(); }

    // A token alone is not yet a card: without a certificate ReadCard passes it by.
    void token(int index) { hsm.addToken(QStringLiteral("P%1").arg(index), kPin); }
    // The token must exist before its certificate is added. The DER bytes returned serve to check
    // KeyInfo.Cert and to verify signatures.
    QByteArray cert(int index, const zkwtest::CertSpec& spec)
    {
        return hsm.addCertificate(QStringLiteral("P%1").arg(index), kPin, spec);
    }
    // A card whose id is read from the subject OU. The end lies at noon UTC so that the calendar
    // date stays the same in local time for offsets from -12 to +11 hours.
    static zkwtest::CertSpec cryptoApiSpec(const QString& ou, const QDate& end = QDate(2030, 6, 30))
    {
        zkwtest::CertSpec spec;
        spec.organisationalUnit = ou;
        spec.notAfter = QDateTime(end, QTime(12, 0), Qt::UTC);
        return spec;
    }
    // A card whose data is read from certificate extensions. The default end, a year from today,
    // lies outside the renewal period, so tests that use it need not script that question.
    static zkwtest::CertSpec safeEngineSpec(const QDate& end = QDate::currentDate().addYears(1))
    {
        return zkwtest::safeEngineCardSpec(QStringLiteral("887460931205"), QStringLiteral("ENT887460931205"),
                                           QStringLiteral("明湖示例有限公司"), end);
    }

    zkwtest::SoftHsm hsm;
};

} // namespace

TEST_F(CardTest, LowerIndexWinsWhenTwoCardsAreInserted)
{
    token(3);
    cert(3, cryptoApiSpec(QStringLiteral("003@AB881234567205")));
    token(8);
    cert(8, safeEngineSpec());
    zkwtest::ScriptedUi ui;
    // A stale index from an earlier read must not steer the search: 9 is replaced by 3, the lowest
    // provider with a card.
    KeyInfo.CardSn = QStringLiteral("9");
    ReadCard();
    EXPECT_EQ(KeyInfo.CardSn, QStringLiteral("3"));
    EXPECT_EQ(KeyInfo.CardId, QStringLiteral("003@AB881234567205"));
    // The account is the first twelve characters of the card id, here 003@AB881234 out of
    // 003@AB881234567205.
    EXPECT_EQ(KeyInfo.Account, QStringLiteral("003@AB881234"));
    EXPECT_EQ(KeyInfo.CardEndDate, QDate(2030, 6, 30));
    EXPECT_EQ(SysInfo.sCertType, QStringLiteral("1"));
    // An OU card leaves Cert empty. If the card of provider 8 had been read as well, its
    // certificate would show up here.
    EXPECT_TRUE(KeyInfo.Cert.isEmpty());
}

TEST_F(CardTest, CryptoApiCardSkipsCertificatesWithoutOU)
{
    token(1);
    zkwtest::CertSpec noOu = cryptoApiSpec(QString());
    noOu.emptyOU = true;
    cert(1, noOu);
    // The blanks around the OU are dropped before the id is stored and before the twelve
    // characters of the account are counted.
    cert(1, cryptoApiSpec(QStringLiteral("  101@CD889999888205  ")));
    token(2);
    cert(2, noOu); // every certificate without OU: no card here, the next provider is tried
    token(5);
    // A good card further on must not win: the second certificate of provider 1 already gives a
    // card.
    cert(5, cryptoApiSpec(QStringLiteral("307@RK123456789012")));
    zkwtest::ScriptedUi ui;
    ReadCard();
    EXPECT_EQ(KeyInfo.CardSn, QStringLiteral("1"));
    EXPECT_EQ(KeyInfo.CardId, QStringLiteral("101@CD889999888205"));
    EXPECT_EQ(KeyInfo.Account, QStringLiteral("101@CD889999"));
}

TEST_F(CardTest, EmptyTokensCountAsNoCard)
{
    token(2);
    zkwtest::CertSpec noOu = cryptoApiSpec(QString());
    cert(2, noOu);
    token(4);
    token(7); // a token without any certificate
    token(6);
    // By the twelve character rule this id would give the account 307@RK887460, so the account
    // expected below shows that the test card has its own rule.
    cert(6, cryptoApiSpec(QStringLiteral("307@RK887460931205")));
    zkwtest::ScriptedUi ui;
    ReadCard();
    EXPECT_EQ(KeyInfo.CardSn, QStringLiteral("6"));
    // The built-in test card maps to its fixed account, whatever its id says.
    EXPECT_EQ(KeyInfo.Account, QStringLiteral("887460931205"));
}

TEST_F(CardTest, NoCardLeavesTheIndexAsItWas)
{
    // The tokens without certificates sit at the first and the last provider, so the search has to
    // run through the whole list and still find no card.
    token(0);
    token(9);
    zkwtest::ScriptedUi ui;
    KeyInfo.CardSn = QStringLiteral("4");
    KeyInfo.CardId = QStringLiteral("old");
    KeyInfo.PinWord = QStringLiteral("12345678");
    SysInfo.WatchCardId = QStringLiteral("old");
    ReadCard();
    // An empty CardId is the sign that no card was read. CardSn keeps its old value 4, so code
    // that asks whether a card is present must look at CardId.
    EXPECT_TRUE(KeyInfo.CardId.isEmpty());
    EXPECT_EQ(KeyInfo.CardSn, QStringLiteral("4"));
    EXPECT_TRUE(KeyInfo.PinWord.isEmpty());
    EXPECT_TRUE(SysInfo.WatchCardId.isEmpty());
}

TEST_F(CardTest, ReReadKeepsThePinOnlyForTheSameCard)
{
    // Tokens: P8 the unit's city-CA card, P18 another unit's, P3 a first-generation card; each step points
    // the providers at the tokens "inserted" now.
    token(8);
    const QByteArray der = cert(8, safeEngineSpec());
    token(18);
    cert(18, zkwtest::safeEngineCardSpec(QStringLiteral("889999888205"), QStringLiteral("ENT889999888205"),
                                         QStringLiteral("另一单位"), QDate::currentDate().addYears(1)));
    token(3);
    cert(3, cryptoApiSpec(QStringLiteral("003@AB881234567205")));
    // Each pair is a provider index and a token number: {9, 8} shows token P8 through provider 9.
    // Providers not named get a label that no token has, which takes their cards out.
    const auto insert = [](std::initializer_list<std::pair<int, int>> cards) {
        QList<CardProvider> list = CardProviders();
        for (CardProvider& p : list) {
            p.tokenLabel = QStringLiteral("absent");
            for (const auto& [provider, tokenIndex] : cards)
                if (p.index == provider)
                    p.tokenLabel = QStringLiteral("P%1").arg(tokenIndex);
        }
        SetCardProviders(list);
    };
    // The steps build on each other, as every read is compared with the card left by the step
    // before. Moving a step changes what its neighbours should expect.
    const struct {
        const char* what;
        std::initializer_list<std::pair<int, int>> inserted;
        QString cardSn;
        // A card counts as the same when both the provider index and the card id match the last
        // read. Token P8 through provider 9 has the id of the step before but another index, so
        // the PIN goes.
        bool pinKept;
        QString unitName;
        bool cert;
    } steps[] = {
        {"first read", {{8, 8}}, QStringLiteral("8"), false, QStringLiteral("明湖示例有限公司"), true},
        {"the same card again", {{8, 8}}, QStringLiteral("8"), true, QStringLiteral("明湖示例有限公司"), true},
        {"another card of the same provider", {{8, 18}}, QStringLiteral("8"), false, QStringLiteral("另一单位"), true},
        {"back to the first card", {{8, 8}}, QStringLiteral("8"), false, QStringLiteral("明湖示例有限公司"), true},
        {"the same card id through another provider", {{9, 8}}, QStringLiteral("9"), false,
         QStringLiteral("明湖示例有限公司"), true},
        {"a card read by subject OU: no certificate or name of the old card", {{3, 3}}, QStringLiteral("3"), false,
         QString(), false},
        {"the same OU card again", {{3, 3}}, QStringLiteral("3"), true, QString(), false},
        {"no card", {}, QStringLiteral("3"), false, QString(), false},
    };
    zkwtest::ScriptedUi ui;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        insert(s.inserted);
        // The PIN is planted anew for every step; otherwise a step after a dropped PIN would find
        // it empty for the wrong reason.
        KeyInfo.PinWord = kPin;
        ReadCard();
        EXPECT_EQ(KeyInfo.CardSn, s.cardSn);
        EXPECT_EQ(KeyInfo.PinWord, s.pinKept ? kPin : QString());
        EXPECT_EQ(KeyInfo.Unitname, s.unitName);
        EXPECT_EQ(!KeyInfo.Cert.isEmpty(), s.cert);
    }
    // After a re-read of the same card the kept PIN still signs, without a prompt.
    insert({{8, 8}});
    // The last step ended without a card, so this read counts as a new card and the first
    // signature has to ask for the PIN.
    ReadCard();
    ui.expectInput(kPin);
    ASSERT_FALSE(SignWithCard(QStringLiteral("x"), false).isEmpty());
    ReadCard();
    const QString signature = SignWithCard(QStringLiteral("y"), false);
    // The signature is detached: the CMS does not carry the signed text, so the same bytes are
    // passed in again together with the certificate of the token.
    EXPECT_TRUE(verifyDetachedCms(QByteArray::fromBase64(signature.toLatin1()), "y", der));
    // Two signatures with a read between them, but one prompt.
    EXPECT_EQ(ui.inputs().size(), 1);
}

TEST_F(CardTest, ProviderFileGivingAnIndexTheWrongKindIsRefused)
{
    token(8);
    cert(8, safeEngineSpec());
    const QString path = hsm.folder() + QStringLiteral("/CardProviders.ini");
    QFile ini(path);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Provider 8 is a SafeEngine provider in the built-in list. The module and token given here
    // are usable, so the wrong Kind is the one reason to refuse the file.
    ini.write("[Provider8]\nKind=CryptoApi\nModule=" + zkwtest::SoftHsm::module().toUtf8() + "\nToken=P8\n");
    ini.close();
    // Drops the list that SetUp installed; while that is in force the ini file is not consulted.
    ForgetCardProviders();
    zkwtest::ScriptedUi ui;
    // The wording is checked after the read, piece by piece, because the message contains the path
    // of a temporary folder.
    ui.expectMessage(QString(), zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
    ReadCard();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.contains(path));
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("Provider8 ")));
    // The built-in list: no module installed, so no card.
    EXPECT_TRUE(KeyInfo.CardId.isEmpty());
    // The file is refused as a whole: its Module entry is not taken over either, although it would
    // have worked.
    EXPECT_EQ(CardProviders()[8].kind, CardKind::SafeEngine);
    EXPECT_TRUE(CardProviders()[8].module.isEmpty());
}

// A provider file read ahead tells its fault when the card is read, once, as a file read then would.
TEST_F(CardTest, ProviderFileReadAheadTellsItsFaultAtTheRead)
{
    QFile ini(hsm.folder() + QStringLiteral("/CardProviders.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Provider8]\nKind=CryptoApi\n");
    ini.close();
    ForgetCardProviders();
    zkwtest::ScriptedUi ui;
    // Reading ahead must stay silent, so the message is scripted after this call and the empty
    // list is checked before it.
    BeginCardRead();
    EXPECT_TRUE(ui.messages().isEmpty());
    ui.expectMessage(QString(), zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
    ReadCard();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("Provider8 ")));
    // The fault has been told and no second message is scripted: a repeated read works with the
    // built-in list and stays quiet.
    ReadCard();
    EXPECT_EQ(ui.messages().size(), 1);
}

TEST_F(CardTest, SafeEngineCardFillsKeyInfoFromExtensions)
{
    token(9);
    // A fixed date lets both forms of the end date be checked, the QDate in KeyInfo and the
    // yyyyMMdd text in CA_Info.
    const QByteArray der = cert(9, safeEngineSpec(QDate(2031, 3, 1)));
    zkwtest::ScriptedUi ui;
    ReadCard();
    EXPECT_EQ(KeyInfo.CardSn, QStringLiteral("9"));
    EXPECT_EQ(KeyInfo.CardId, QStringLiteral("ENT887460931205"));
    EXPECT_EQ(KeyInfo.Account, QStringLiteral("887460931205"));
    EXPECT_EQ(KeyInfo.Unitname, QStringLiteral("明湖示例有限公司"));
    EXPECT_EQ(KeyInfo.CardEndDate, QDate(2031, 3, 1));
    EXPECT_EQ(KeyInfo.Cert, QString::fromLatin1(der.toBase64()));
    EXPECT_EQ(CA_Info.sEndDate, QStringLiteral("20310301"));
    // The organisation code is not passed in by this test; safeEngineCardSpec puts it into the
    // certificate itself.
    EXPECT_EQ(CA_Info.sOrgCode, QStringLiteral("91350100TEST0001X"));
    EXPECT_TRUE(CA_Info.bYZT);
    EXPECT_EQ(SysInfo.sCertType, QStringLiteral("2"));
}

TEST_F(CardTest, SafeEngineCardWithAMissingFieldSaysWhich)
{
    // A null dropOid means that the subject O is left out instead of an extension. An empty
    // message means the read passes without one, and an empty certType is not checked.
    struct Case {
        const char* name;
        const char* dropOid;
        QString message;
        QString cardId;
        QString certType;
    };
    // The table also fixes the order of reading. Without the fund account or the entity id the
    // card id stays empty, while a missing unit name is noticed after the id was stored. A missing
    // organisation code does not stop the read: the certificate type becomes 3 instead of 2.
    const Case cases[] = {
        {"fund account", "1.2.156.112570.11.201", QStringLiteral("获取公积金账号失败"), QString(), QString()},
        {"entity id", "1.2.156.112570.11.205", QStringLiteral("获取公通用实体唯一标识号失败"), QString(), QString()},
        {"org code", "1.2.156.10260.4.1.4", QString(), QStringLiteral("ENT887460931205"), QStringLiteral("3")},
        // No oid: the subject O (the unit name) is left out; the card id read before it stays.
        {"unit name", nullptr, QStringLiteral("获取组织名（单位账号）失败"), QStringLiteral("ENT887460931205"),
         QStringLiteral("2")},
    };
    // Tokens of earlier cases stay in the store, so every case makes a new one, P7 to P10, and
    // shows it through provider 7.
    int index = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before has read, which could hide a missing field. The web address
        // is cleared too and is set again.
        ResetGlobalRecords();
        SysInfo.WebAddress = QStringLiteral("http://help.example");
        QList<CardProvider> list = CardProviders();
        // P99 does not exist, so provider 7 is the one that can have a card.
        for (CardProvider& p : list)
            p.tokenLabel = QStringLiteral("P%1").arg(p.index == 7 ? index : 99);
        SetCardProviders(list);
        token(index);
        zkwtest::CertSpec spec = safeEngineSpec();
        if (c.dropOid)
            spec.extensions.removeIf([&](const auto& e) { return e.first == QLatin1String(c.dropOid); });
        else
            spec.organisation.clear();
        cert(index, spec);
        zkwtest::ScriptedUi ui;
        if (!c.message.isEmpty())
            ui.expectMessage(c.message);
        ReadCard();
        EXPECT_EQ(KeyInfo.CardId, c.cardId);
        // Checks the last case alone: where an extension was dropped, the left side is already
        // true.
        EXPECT_TRUE(c.dropOid || KeyInfo.Unitname.isEmpty());
        if (!c.certType.isEmpty()) {
            EXPECT_EQ(SysInfo.sCertType, c.certType);
        }
        ++index;
    }
}

TEST_F(CardTest, RenewalQuestionFromEightyNineDaysBeforeTheEnd)
{
    struct Case {
        int daysLeft;
        bool asked;
    };
    // The question comes with 88 days left or fewer, expired cards included; at 89 it is not
    // asked.
    const Case cases[] = {{-3, true}, {0, true}, {88, true}, {89, false}, {400, false}};
    // Numbering starts at 10 because the other providers still carry the labels P0 to P9; a token
    // P9, for example, would also be a card for provider 9.
    int index = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysLeft);
        const QDate end = QDate::currentDate().addDays(c.daysLeft);
        QList<CardProvider> list = CardProviders();
        // Relies on the provider with index 8 standing at position 8 of the list.
        list[8].tokenLabel = QStringLiteral("P%1").arg(index);
        SetCardProviders(list);
        token(index);
        cert(index, safeEngineSpec(end));
        zkwtest::ScriptedUi ui;
        // The question is answered with Cancel, so no page opens and the read has to go on. The
        // text quotes the end date, which moves with today's date.
        if (c.asked)
            ui.expectMessage(QStringLiteral("检测到卡证书有效期到‘") + end.toString(QStringLiteral("yyyyMMdd")) +
                                 QStringLiteral("’，是否在线升级？  \r（过期会导致“网络连接失败”等问题，过期超过90天需到网点办理证书更新）"),
                             zkw::ui::IDCANCEL);
        ReadCard();
        // Holds for the expired card too: ReadCard warns about the date but does not refuse the
        // card.
        EXPECT_EQ(KeyInfo.CardId, QStringLiteral("ENT887460931205"));
        EXPECT_EQ(KeyInfo.CardEndDate, end);
        ++index;
    }
}

TEST_F(CardTest, RenewalAcceptedOpensTheRenewalPage)
{
    QFile ini(hsm.folder() + QStringLiteral("/SvrInf.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The address of the renewal page comes from the settings file in the application folder.
    ini.write("[SvrInf]\nCertRenewPage=https://ca.example/renew\n");
    ini.close();
    token(8);
    // Thirty days lie well inside the period in which the question is asked.
    const QDate end = QDate::currentDate().addDays(30);
    cert(8, safeEngineSpec(end));
    zkwtest::ScriptedUi ui;
    // OK accepts the renewal, so an opened page is scripted as well.
    ui.expectMessage(QString(), zkw::ui::IDOK, zkw::ui::MsgIcon::Information, zkw::ui::MsgButtons::OkCancel);
    ui.expectOpenUrl();
    ReadCard();
    ASSERT_EQ(ui.openedUrls().size(), 1);
    EXPECT_EQ(ui.openedUrls()[0], QUrl(QStringLiteral("https://ca.example/renew")));
    EXPECT_EQ(KeyInfo.CardId, QStringLiteral("ENT887460931205"));
    EXPECT_EQ(KeyInfo.Unitname, QStringLiteral("明湖示例有限公司")); // reading goes on after the question
}

TEST_F(CardTest, TestCardIsNeverAskedToRenew)
{
    token(8);
    // With 10 days left another card would raise the question. The entity id is what makes this
    // the test card, and no message is scripted.
    cert(8, zkwtest::safeEngineCardSpec(QStringLiteral("887460931205"), QStringLiteral("307@RK887460931205"),
                                        QStringLiteral("测试单位"), QDate::currentDate().addDays(10)));
    zkwtest::ScriptedUi ui;
    ReadCard();
    EXPECT_EQ(KeyInfo.CardId, QStringLiteral("307@RK887460931205"));
}

TEST_F(CardTest, SignWithCardCachesThePinAfterItsFirstUse)
{
    token(8);
    const QByteArray der = cert(8, safeEngineSpec());
    zkwtest::ScriptedUi ui;
    ReadCard();
    ui.expectInput(kPin, QStringLiteral("请输入PIN码"));
    const QString first = SignWithCard(QStringLiteral("@unitcode=1"), false);
    ASSERT_FALSE(first.isEmpty());
    // The base64 text is one piece without line breaks.
    EXPECT_FALSE(first.contains(u'\n'));
    EXPECT_TRUE(verifyDetachedCms(QByteArray::fromBase64(first.toLatin1()), "@unitcode=1", der));
    // The PIN is kept after it has signed successfully; the next signature relies on it.
    EXPECT_EQ(KeyInfo.PinWord, kPin);
    ASSERT_EQ(ui.inputs().size(), 1);
    EXPECT_EQ(ui.inputs()[0].caption, QStringLiteral("PIN码确认"));
    EXPECT_EQ(ui.inputs()[0].maskChar, QChar(u'*'));
    EXPECT_TRUE(ui.inputs()[0].initialText.isEmpty());

    // Cached: no second prompt.
    EXPECT_FALSE(SignWithCard(QStringLiteral("@unitcode=2"), false).isEmpty());
    EXPECT_EQ(ui.inputs().size(), 1);
}

TEST_F(CardTest, SignWithCardCancelledOrWrong)
{
    token(8);
    cert(8, safeEngineSpec());
    zkwtest::ScriptedUi ui;
    ReadCard();

    // No value stands for a cancelled prompt, an empty text for one confirmed without input. Both
    // give an empty signature and no message.
    ui.expectInput(std::nullopt);
    EXPECT_TRUE(SignWithCard(QStringLiteral("x"), false).isEmpty());
    ui.expectInput(QString());
    EXPECT_TRUE(SignWithCard(QStringLiteral("x"), false).isEmpty());

    ui.expectInput(QStringLiteral("00000000"));
    ui.expectMessage(QStringLiteral("PIN码错误"));
    EXPECT_TRUE(SignWithCard(QStringLiteral("x"), false).isEmpty());
    // A wrong PIN is not kept, or later signatures would use it without asking.
    EXPECT_TRUE(KeyInfo.PinWord.isEmpty());

    // A forced prompt really logs in again: a wrong PIN fails although a good one is cached.
    ui.expectInput(kPin);
    ASSERT_FALSE(SignWithCard(QStringLiteral("x"), false).isEmpty());
    // The second argument, true, forces the prompt. The failed login must also wipe the good PIN
    // cached by the call before.
    ui.expectInput(QStringLiteral("99999999"));
    ui.expectMessage(QStringLiteral("PIN码错误"));
    EXPECT_TRUE(SignWithCard(QStringLiteral("x"), true).isEmpty());
    EXPECT_TRUE(KeyInfo.PinWord.isEmpty()); // wiped: the next signature asks again
    // A forced prompt with the right PIN signs and fills the cache again.
    ui.expectInput(kPin);
    EXPECT_FALSE(SignWithCard(QStringLiteral("x"), true).isEmpty());
    EXPECT_EQ(KeyInfo.PinWord, kPin);
}

TEST_F(CardTest, SignWithoutACardShowsTheNetworkMessage)
{
    zkwtest::ScriptedUi ui;
    ReadCard();
    // The PIN is asked for before the missing card is noticed, so the input comes first and the
    // network message second.
    ui.expectInput(kPin);
    ui.expectMessage(kNetworkFailure);
    EXPECT_TRUE(SignWithCard(QStringLiteral("x"), false).isEmpty());
    // The PIN was entered but nothing was signed with it, so it is not kept.
    EXPECT_TRUE(KeyInfo.PinWord.isEmpty());
}

// A read begun ahead finds what a plain read finds, providers it did not reach included. It serves the one
// read that follows and no other; a read begun and ended serves none.
TEST_F(CardTest, ReadBegunAheadServesTheNextReadOnly)
{
    token(2);
    zkwtest::CertSpec noOu = cryptoApiSpec(QString());
    noOu.emptyOU = true;
    cert(2, noOu); // the read ahead stops at the first certificate; the card is further on
    token(5);
    cert(5, cryptoApiSpec(QStringLiteral("307@RK123456789012")));
    // Renaming the token folder takes all cards out at once and keeps their files, so that they
    // can be put back for the next case.
    const QString in = hsm.folder() + QStringLiteral("/tokens");
    const QString out = hsm.folder() + QStringLiteral("/tokens-out");
    // Renames only when the present state differs from the wanted one; a second rename in the same
    // direction would find no source folder and fail.
    const auto cardIn = [&](bool inserted) {
        if (inserted != QDir(in).exists())
            ASSERT_TRUE(inserted ? QDir().rename(out, in) : QDir().rename(in, out));
    };
    enum Ahead { None, Begun, BegunAndEnded };
    const struct {
        const char* what;
        Ahead ahead;
        // Whether the card is in at the moment of each ReadCard, whatever was there when the read
        // ahead began.
        bool inAtFirstRead, inAtSecondRead;
        QString firstCardSn, secondCardSn;
    } cases[] = {
        {"plain reads", None, true, true, QStringLiteral("5"), QStringLiteral("5")},
        {"a read begun ahead, then a plain one", Begun, true, true, QStringLiteral("5"), QStringLiteral("5")},
        {"the card out after the read begun ahead served", Begun, true, false, QStringLiteral("5"), QString()},
        {"the card out after a read begun and ended", BegunAndEnded, false, false, QString(), QString()},
    };
    zkwtest::ScriptedUi ui;
    // A read without a card leaves CardSn as it was, here 5 from an earlier read, so CardId has to
    // decide whether there is a card.
    const auto cardSn = [] { return KeyInfo.CardId.isEmpty() ? QString() : KeyInfo.CardSn; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cardIn(true);
        if (c.ahead != None)
            BeginCardRead();
        // The card is taken out after this. If the ended read still served, the first ReadCard
        // would report card 5 instead of none.
        if (c.ahead == BegunAndEnded)
            EndCardRead();
        cardIn(c.inAtFirstRead);
        ReadCard();
        EXPECT_EQ(cardSn(), c.firstCardSn);
        cardIn(c.inAtSecondRead);
        // Looks at the tokens again: with the card out, a result kept from the read ahead would
        // show up as 5.
        ReadCard();
        EXPECT_EQ(cardSn(), c.secondCardSn);
    }
    // Puts the folder back under the name that the fixture's SoftHSM uses.
    cardIn(true);
}
