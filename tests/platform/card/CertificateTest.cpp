#include "CardProviders.h"
#include "Certificate.h"
#include "TestCertificates.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zkw::card;

TEST(Certificate, ReadsSubjectDatesAndExtensions)
{
    auto key = zkwtest::newRsaKey();
    zkwtest::CertSpec spec;
    spec.organisation = QStringLiteral("明湖示例单位");
    spec.organisationalUnit = QStringLiteral(" 307@RK887460931205 ");
    spec.notAfter = QDateTime(QDate(2031, 2, 28), QTime(23, 30), Qt::UTC);
    spec.extensions = {{QStringLiteral("1.2.156.112570.11.201"), QStringLiteral("887460931205")},
                       {QStringLiteral("1.2.156.112570.11.205"), QStringLiteral("ENT-0001")}};
    const auto cert = Certificate::fromDer(zkwtest::makeCertificate(spec, key.get(), key.get()));
    ASSERT_TRUE(cert);
    EXPECT_EQ(cert->subjectO(), QStringLiteral("明湖示例单位"));
    EXPECT_EQ(cert->subjectOU(), QStringLiteral(" 307@RK887460931205 "));
    EXPECT_EQ(cert->notAfterDate(), QDate(2031, 2, 28));
    EXPECT_EQ(cert->notAfterText(), QStringLiteral("20310228"));
    EXPECT_EQ(cert->extension(kOidFundAccount), QStringLiteral("887460931205"));
    EXPECT_EQ(cert->extension(kOidEntityId), QStringLiteral("ENT-0001"));
    EXPECT_FALSE(cert->extension(kOidOrgCode));

    const auto again = Certificate::fromBase64(cert->base64Line());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->der(), cert->der());
    EXPECT_FALSE(cert->base64Line().contains('\n'));
}

TEST(Certificate, RejectsWhatIsNoCertificate)
{
    EXPECT_FALSE(Certificate::fromDer(QByteArray("not a certificate")));
    EXPECT_FALSE(Certificate::fromBase64(QByteArray("!!!")));
}

TEST(CardProviders, DefaultsInIndexOrderAndOverrideByIndex)
{
    const auto defaults = defaultCardProviders();
    ASSERT_EQ(defaults.size(), 10);
    EXPECT_EQ(defaults[0].name, QStringLiteral("HaiTai Cryptographic Service Provider"));
    EXPECT_EQ(defaults[6].kind, CardKind::CryptoApi);
    EXPECT_EQ(defaults[7].name, QStringLiteral("ZGHD Cryptographic Service Provider for MINCERT v1.4"));
    EXPECT_EQ(defaults[7].kind, CardKind::SafeEngine);
    EXPECT_EQ(defaults[9].kind, CardKind::SafeEngine);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(defaults[i].index, i);
        EXPECT_TRUE(defaults[i].module.isEmpty());
    }

    zkwtest::TempDir dir;
    QFile ini(dir.file(QStringLiteral("CardProviders.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Provider2]\nModule=/opt/card/libx.so\nToken=UNIT\n[Provider8]\nKind=CryptoApi\n");
    ini.close();
    const auto list = loadCardProviders(ini.fileName());
    EXPECT_EQ(list[2].module, QStringLiteral("/opt/card/libx.so"));
    EXPECT_EQ(list[2].tokenLabel, QStringLiteral("UNIT"));
    EXPECT_EQ(list[2].name, defaults[2].name);
    EXPECT_EQ(list[8].kind, CardKind::CryptoApi);
    EXPECT_EQ(list[3].module, QString());
    EXPECT_EQ(loadCardProviders(dir.file(QStringLiteral("absent.ini"))).size(), 10);
}
