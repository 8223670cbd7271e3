/*
 * Checks how a certificate is taken apart and how the list of card providers is put together. A
 * certificate is built from a specification, parsed from DER, read field by field and sent through
 * its base64 form and back. The provider list starts from ten built-in entries whose place fixes
 * their kind, and an ini file may override single values by index. A file that contradicts a fixed
 * kind is refused as a whole, and the built-in list is used instead.
 */
#include "CardProviders.h"
#include "Certificate.h"
#include "TestCertificates.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zkw::card;

TEST(Certificate, ReadsSubjectDatesAndExtensions)
{
    auto key = zkwtest::newRsaKey();
    zkwtest::CertSpec spec;
    spec.organisation = QStringLiteral("明湖示例单位");
    spec.organisationalUnit = QStringLiteral(" 307@RK887460931205 ");
    // Half an hour before midnight UTC shows a date taken in local time: at UTC+8 this is already
    // 1 March, while 28 February is expected below.
    spec.notAfter = QDateTime(QDate(2031, 2, 28), QTime(23, 30), Qt::UTC);
    spec.extensions = {{QStringLiteral("1.2.156.112570.11.201"), QStringLiteral("887460931205")},
                       {QStringLiteral("1.2.156.112570.11.205"), QStringLiteral("ENT-0001")}};
    const auto cert = Certificate::fromDer(zkwtest::makeCertificate(spec, key.get(), key.get()));
    ASSERT_TRUE(cert);
    EXPECT_EQ(cert->subjectO(), QStringLiteral("明湖示例单位"));
    // The blanks around the unit survive parsing; trimming them is left to the caller.
    EXPECT_EQ(cert->subjectOU(), QStringLiteral(" 307@RK887460931205 "));
    EXPECT_EQ(cert->notAfterDate(), QDate(2031, 2, 28));
    EXPECT_EQ(cert->notAfterText(), QStringLiteral("20310228"));
    EXPECT_EQ(cert->extension(kOidFundAccount), QStringLiteral("887460931205"));
    EXPECT_EQ(cert->extension(kOidEntityId), QStringLiteral("ENT-0001"));
    // An extension the certificate lacks yields an empty result, not an error.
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
    // The kind changes between index 6 and 7: entries 0 to 6 are CryptoApi, 7 to 9 SafeEngine.
    EXPECT_EQ(defaults[7].kind, CardKind::SafeEngine);
    EXPECT_EQ(defaults[9].kind, CardKind::SafeEngine);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(defaults[i].index, i);
        EXPECT_TRUE(defaults[i].module.isEmpty());
    }

    zkwtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("CardProviders.ini"));
    // A failed ASSERT leaves only this lambda, not the test. The file is closed, and so written
    // out, when ini goes out of scope, before the list is loaded.
    const auto write = [&path](const QByteArray& text) {
        QFile ini(path);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text);
    };
    // Provider2 gives no name and must keep the built-in one; Provider8 states the kind it already
    // has, which is allowed.
    write("[Provider2]\nModule=/opt/card/libx.so\nToken=UNIT\n[Provider8]\nKind=SafeEngine\nModule=/opt/b.so\n");
    QString error;
    const auto list = loadCardProviders(path, &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(list[2].module, QStringLiteral("/opt/card/libx.so"));
    EXPECT_EQ(list[2].tokenLabel, QStringLiteral("UNIT"));
    EXPECT_EQ(list[2].name, defaults[2].name);
    EXPECT_EQ(list[8].kind, CardKind::SafeEngine);
    EXPECT_EQ(list[8].module, QStringLiteral("/opt/b.so"));
    EXPECT_EQ(list[3].module, QString());
    // A file that does not exist is no error and gives the defaults.
    EXPECT_EQ(loadCardProviders(dir.file(QStringLiteral("absent.ini"))).size(), 10);
}

TEST(CardProviders, AKindAgainstItsIndexRefusesTheFile)
{
    // Both ends of each range are tried, in different spellings of the kind.
    const struct {
        int index;
        const char* kind;
    } cases[] = {{0, "SafeEngine"}, {6, "safeengine"}, {7, "CryptoApi"}, {9, "CRYPTOAPI"}};
    zkwtest::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // A file of its own per case: the settings reader keeps what it read of a path.
        const QString path = dir.file(QStringLiteral("%1/CardProviders.ini").arg(c.index));
        // QFile creates the file but not its folder.
        QDir().mkpath(QFileInfo(path).path());
        QFile ini(path);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The valid Provider2 section stands before the wrong one, so a loader that applied
        // sections as it read them would leave /opt/a.so behind.
        ini.write(QStringLiteral("[Provider2]\nModule=/opt/a.so\n[Provider%1]\nKind=%2\n").arg(c.index).arg(c.kind).toUtf8());
        ini.close();
        QString error;
        const auto list = loadCardProviders(path, &error);
        // The built-in list, untouched by the rest of the file.
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(list[i].kind, i <= 6 ? CardKind::CryptoApi : CardKind::SafeEngine);
            EXPECT_TRUE(list[i].module.isEmpty());
        }
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        // The blank after the number keeps it from matching a longer index.
        EXPECT_TRUE(error.contains(QStringLiteral("Provider%1 ").arg(c.index))) << error.toStdString();
    }
}
