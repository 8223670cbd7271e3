/*
 * Runs the token functions against a software token: reading certificates, signing and changing
 * the PIN. Each test builds its own SoftHsm, adds the tokens and certificates it needs and reaches
 * them through softHsmProvider(). Signing finds the token by its serial and the key by the
 * certificate in the request, and its result is checked with verifyDetachedCms. The failures must
 * stay distinct: a missing module, no matching token, no key for the certificate and a wrong PIN.
 */
#include "Certificate.h"
#include "Cms.h"
#include "Pkcs11Card.h"
#include "SoftHsm.h"

#include <gtest/gtest.h>

using namespace zkw::card;

namespace {

// An empty label does not tie the provider to a named token; the signing tests use it and go by
// the serial.
CardProvider softHsmProvider(const QString& label = {})
{
    return {7, QStringLiteral("test"), zkwtest::SoftHsm::module(), CardKind::SafeEngine, label};
}

} // namespace

TEST(Pkcs11Card, ReadsEveryCertificateOfTheToken)
{
    zkwtest::SoftHsm hsm;
    // Added before UNIT, so reading UNIT below shows that the label decides and not the order of
    // the tokens.
    hsm.addToken(QStringLiteral("EMPTY"), QStringLiteral("11111111"));
    hsm.addToken(QStringLiteral("UNIT"), QStringLiteral("12345678"));
    zkwtest::CertSpec a;
    a.organisationalUnit = QStringLiteral("A");
    zkwtest::CertSpec b;
    b.organisationalUnit = QStringLiteral("B");
    const QByteArray derA = hsm.addCertificate(QStringLiteral("UNIT"), QStringLiteral("12345678"), a);
    const QByteArray derB = hsm.addCertificate(QStringLiteral("UNIT"), QStringLiteral("12345678"), b);

    TokenContents token;
    ASSERT_EQ(readToken(softHsmProvider(QStringLiteral("UNIT")), token), CardStatus::Ok);
    EXPECT_EQ(token.label, QStringLiteral("UNIT"));
    EXPECT_FALSE(token.serial.isEmpty());
    ASSERT_EQ(token.certificates.size(), 2);
    // The order of the certificates is left open; only their presence counts.
    EXPECT_TRUE(token.certificates.contains(derA));
    EXPECT_TRUE(token.certificates.contains(derB));

    // The same variable is used again: the two certificates read before must not linger in it.
    ASSERT_EQ(readToken(softHsmProvider(QStringLiteral("EMPTY")), token), CardStatus::Ok);
    EXPECT_TRUE(token.certificates.isEmpty());
    EXPECT_EQ(readToken(softHsmProvider(QStringLiteral("OTHER")), token), CardStatus::NoToken);
    CardProvider missing = softHsmProvider();
    missing.module = QStringLiteral("/nonexistent/libcard.so");
    EXPECT_EQ(readToken(missing, token), CardStatus::ModuleMissing);
    // An empty path is reported like one that leads nowhere.
    missing.module.clear();
    EXPECT_EQ(readToken(missing, token), CardStatus::ModuleMissing);
}

TEST(Pkcs11Card, SignsWithTheCertificatesKeyAndRefusesWrongPins)
{
    zkwtest::SoftHsm hsm;
    const QString serial = hsm.addToken(QStringLiteral("UNIT"), QStringLiteral("12345678"));
    zkwtest::CertSpec spec;
    spec.organisationalUnit = QStringLiteral("X");
    // Two certificates with the same subject lie on the token, so a key chosen by subject, or
    // simply the first one, could give a signature that fails against der.
    const QByteArray other = hsm.addCertificate(QStringLiteral("UNIT"), QStringLiteral("12345678"), spec);
    const QByteArray der = hsm.addCertificate(QStringLiteral("UNIT"), QStringLiteral("12345678"), spec);
    const QByteArray data = QStringLiteral("@unitcode=887460931205@cardid=中文").toUtf8();
    const SignRequest request{softHsmProvider(), serial, der, data};

    QByteArray cms;
    ASSERT_EQ(signWithToken(request, "12345678", cms), CardStatus::Ok);
    EXPECT_TRUE(verifyDetachedCms(cms, data, der));
    EXPECT_FALSE(verifyDetachedCms(cms, data + "x", der));
    EXPECT_FALSE(verifyDetachedCms(cms, data, other));

    // Each call logs in afresh: a good PIN before does not let a wrong one through.
    EXPECT_EQ(signWithToken(request, "87654321", cms), CardStatus::PinIncorrect);
    // A failed call empties the output, so the signature made before cannot be taken for its
    // result.
    EXPECT_TRUE(cms.isEmpty());
    ASSERT_EQ(signWithToken(request, "12345678", cms), CardStatus::Ok);

    SignRequest absent = request;
    // This certificate was never put on the token, so no key there matches it although the PIN is
    // right. The temporary keys live until the end of the statement, long enough for the pointers
    // passed.
    absent.certificate = zkwtest::makeCertificate(spec, zkwtest::newRsaKey().get(), zkwtest::newRsaKey().get());
    EXPECT_EQ(signWithToken(absent, "12345678", cms), CardStatus::NoKey);
    SignRequest gone = request;
    gone.tokenSerial = QStringLiteral("0000");
    EXPECT_EQ(signWithToken(gone, "12345678", cms), CardStatus::NoToken);
}

TEST(Pkcs11Card, ChangesThePinOfTheProvidersToken)
{
    zkwtest::SoftHsm hsm;
    const QString serial = hsm.addToken(QStringLiteral("UNIT"), QStringLiteral("12345678"));
    zkwtest::CertSpec spec;
    spec.organisationalUnit = QStringLiteral("X");
    const QByteArray der = hsm.addCertificate(QStringLiteral("UNIT"), QStringLiteral("12345678"), spec);
    const QList<CardProvider> modules{softHsmProvider()};

    // A wrong old PIN changes nothing: the next line still succeeds with the old one.
    EXPECT_EQ(changePin(modules, "00000000", "23456789"), CardStatus::PinIncorrect);
    ASSERT_EQ(changePin(modules, "12345678", "23456789"), CardStatus::Ok);
    QByteArray cms;
    const SignRequest request{softHsmProvider(), serial, der, "x"};
    // The old PIN must stop working as well; the new one being accepted would not prove that
    // alone.
    EXPECT_EQ(signWithToken(request, "12345678", cms), CardStatus::PinIncorrect);
    EXPECT_EQ(signWithToken(request, "23456789", cms), CardStatus::Ok);

    CardProvider missing = softHsmProvider();
    missing.module = QStringLiteral("/nonexistent/libcard.so");
    EXPECT_EQ(changePin({missing}, "1", "2"), CardStatus::ModuleMissing);
}

TEST(Pkcs11Card, ChangePinWithoutAnyTokenSaysSo)
{
    // The module is present but no token was added, which must be told apart from a missing
    // module.
    zkwtest::SoftHsm hsm;
    EXPECT_EQ(changePin({softHsmProvider()}, "12345678", "23456789"), CardStatus::NoToken);
}
