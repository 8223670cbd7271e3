/*
 * Tests the fake centre from two sides: its login check is given request bodies built here by
 * hand, and its server is asked over the network by the program's own HTTP client. The bodies are
 * signed with cards generated for the test, so one rule can be broken while the others still hold.
 * The server test sets its answers up first, reads them back in order, and then compares what the
 * centre recorded with what was sent.
 */
#include "Certificate.h"
#include "Cms.h"
#include "FakeCentre.h"
#include "HttpClient.h"
#include "TestCertificates.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

using namespace zkw::fake;

namespace {

// Each card makes its own RSA key when it is built, so two cards with the same account and id
// still differ in their keys.
struct Card {
    zkwtest::KeyPtr key = zkwtest::newRsaKey();
    QByteArray der;
};

Card makeCard(const QString& account, const QString& cardId)
{
    Card c;
    zkwtest::CertSpec spec = zkwtest::safeEngineCardSpec(account, cardId, QStringLiteral("单位"), QDate(2035, 1, 1));
    c.der = zkwtest::makeCertificate(spec, c.key.get(), c.key.get());
    return c;
}

// In a form body a plus sign would be read as a blank and an equals sign separates name from
// value. Taken by value because replace changes the array in place.
QByteArray escaped(QByteArray v) { return v.replace("+", "%2B").replace("=", "%3D"); }

// A login block written out by hand from its rules.
QByteArray loginBody(const QByteArray& query, const Card& signer, const Card& shown, const QByteArray& unitcode,
                     const QByteArray& cardid, const QByteArray& ms, QByteArray md5 = {})
{
    // A digest given by the caller is kept even if it does not match the query; that is how the
    // wrong digest case is made.
    if (md5.isEmpty())
        md5 = QCryptographicHash::hash(query, QCryptographicHash::Md5).toHex().toUpper();
    // The signature covers the digest and not the query itself, so the query is protected only
    // through the digest.
    const QByteArray toSign = "@unitcode=" + unitcode + "@cardid=" + cardid + "@ms=" + ms + "@md5=" + md5;
    const auto cert = zkw::card::Certificate::fromDer(signer.der);
    // A detached signature does not contain the signed text; the check has to rebuild this exact
    // string from the fields of the body.
    const QByteArray cms = zkw::card::signDetachedCms(signer.key.get(), cert->x509(), toSign);
    // Certificate and signature are each Base64-encoded twice and then escaped. The signer and the
    // certificate shown are separate parameters so that they can disagree.
    return query + "&iemode=NO_IE&unitcode=" + unitcode + "&cardid=" + cardid + "&ms=" + ms + "&md5=" + md5 +
           "&logincert=" + escaped(shown.der.toBase64().toBase64()) + "&loginsign=" + escaped(cms.toBase64().toBase64());
}

} // namespace

TEST(FakeCentre, ChecksTheLoginBlockPartByPart)
{
    const Card card = makeCard(QStringLiteral("887460931205"), QStringLiteral("ENT1"));
    // Same account and card id as the first card, so the key is the only difference when it signs.
    const Card other = makeCard(QStringLiteral("887460931205"), QStringLiteral("ENT1"));
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray ms = QByteArray::number(clientMinutes(now), 'g', 15);
    const QByteArray stale = QByteArray::number(clientMinutes(now) - 30, 'g', 15);
    const QByteArray q = "code=887460931205";
    struct Case {
        const char* name;
        QByteArray body;
        bool md5, msOk, sig, account, cardId;
    };
    // Each bad case turns exactly one result false. The false digest still has a valid signature
    // because loginBody signs whatever digest it was given.
    const Case cases[] = {
        {"good", loginBody(q, card, card, "887460931205", "ENT1", ms), true, true, true, true, true},
        {"digest of another query", loginBody(q, card, card, "887460931205", "ENT1", ms, QByteArray(32, 'A')), false, true,
         true, true, true},
        {"half an hour old", loginBody(q, card, card, "887460931205", "ENT1", stale), true, false, true, true, true},
        {"signed by another key", loginBody(q, other, card, "887460931205", "ENT1", ms), true, true, false, true, true},
        {"another unit", loginBody(q, card, card, "889999999205", "ENT1", ms), true, true, true, false, true},
        {"another card id", loginBody(q, card, card, "887460931205", "ENT2", ms), true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The time is passed in, so the age of a block does not depend on how long the test takes.
        const LoginCheck check = checkLoginBlock(c.body, now);
        EXPECT_TRUE(check.present);
        EXPECT_EQ(check.md5Ok, c.md5);
        EXPECT_EQ(check.msOk, c.msOk);
        EXPECT_EQ(check.signatureOk, c.sig);
        EXPECT_EQ(check.accountOk, c.account);
        EXPECT_EQ(check.cardIdOk, c.cardId);
    }
    EXPECT_FALSE(checkLoginBlock(q, now).present);
}

TEST(FakeCentre, RecordsRawBodiesAndAnswersInScriptOrder)
{
    zkwtest::TempDir dir;
    FakeCentre centre(makeServerPki(dir.path()));
    QFile canned(dir.file(QStringLiteral("canned.json")));
    ASSERT_TRUE(canned.open(QIODevice::WriteOnly));
    canned.write(R"({"/q/A": "0;canned", "/q/J": {"result": "0", "result_msg": "", "result_date": {"a": 1}}})");
    // Closing writes out the buffered text before the centre reads the file.
    canned.close();
    ASSERT_TRUE(centre.loadCanned(canned.fileName()));
    ASSERT_TRUE(centre.start());
    centre.script(QStringLiteral("/q/A"), QByteArray("0;first"));
    centre.script(QStringLiteral("/q/A"), QByteArray("0;second"));

    zkw::net::ClientOptions o;
    o.caFile = dir.file(QStringLiteral("ca.pem"));
    zkw::net::HttpClient client(o);
    const QString data = centre.baseUrl(Host::Data);
    EXPECT_EQ(client.get(data + QStringLiteral("/q/A")).body, "0;first");
    EXPECT_EQ(client.get(data + QStringLiteral("/q/A")).body, "0;second");
    // Both scripted answers are used up, so the canned one takes over.
    EXPECT_EQ(client.get(data + QStringLiteral("/q/A")).body, "0;canned");
    const auto json = client.get(data + QStringLiteral("/q/J"));
    // The object comes back compact and with its keys in alphabetical order, not in the order of
    // the file.
    EXPECT_EQ(json.body, R"({"result":"0","result_date":{"a":1},"result_msg":""})");
    EXPECT_TRUE(json.contentType.startsWith("application/json"));
    EXPECT_EQ(client.get(data + QStringLiteral("/q/none")).error, zkw::net::NetError::Http);

    // The upload's unusual content type reaches the handler; its body is kept byte for byte.
    centre.script(QStringLiteral("/q/UploadNewServlet"), QByteArray("file_001.bz2"));
    // The length is given because the body holds a zero byte, where a plain string conversion
    // would stop. The 11 counts ten written bytes and the literal's closing zero.
    const QByteArray file("BZh9\x00\x01\xff&=+", 11);
    // This post has no login block and is still answered, unlike the form posts at the end.
    const auto up = client.post(centre.baseUrl(Host::Business) + QStringLiteral("/q/UploadNewServlet?accountType=1&code=8"),
                                file, {{"Content-Type", "multipart/form-data, boundary=0000ABCD_CCM_boundary"}});
    ASSERT_TRUE(up.ok()) << up.message.toStdString();
    EXPECT_EQ(up.body, "file_001.bz2");
    const auto last = centre.requests().last();
    EXPECT_EQ(last.host, Host::Business);
    EXPECT_EQ(last.body, file);
    EXPECT_EQ(last.query, "accountType=1&code=8");
    EXPECT_EQ(last.header("X-Original-Content-Type"), "multipart/form-data, boundary=0000ABCD_CCM_boundary");

    // A form post to the business host without a login block is refused as the centre refuses it.
    EXPECT_EQ(client.post(centre.baseUrl(Host::Business) + QStringLiteral("/q/A"), "code=8").body, "1;签名验证失败");
    // The same refusal takes the shape of the path asked: JSON here, the short text form above.
    EXPECT_EQ(client.post(centre.baseUrl(Host::Business) + QStringLiteral("/q/LoginJsonServlet"), "code=8").body,
              R"({"result":"1","result_msg":"签名验证失败","result_date":""})");
}
