/*
 * Gives each test a fresh card, a running centre and records that point at both. The order in
 * SetUp matters: the records are cleared first, the token and certificate exist before ReadCard
 * fills KeyInfo, and the URLs are built once the centre has started. Tests then change the global
 * records freely, because TearDown resets them.
 */
#pragma once

// A signed-in SafeEngine card on a SoftHSM token and the stand-in centre on loopback TLS.

#include "CardAccess.h"
#include "FakeCentre.h"
#include "Records.h"
#include "BusinessRecords.h"
#include "RequestSigning.h"
#include "ScriptedUi.h"
#include "SoftHsm.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

class TransportTest : public ::testing::Test {
protected:
    static inline const QString kPin = QStringLiteral("12345678");
    static inline const QString kAccount = QStringLiteral("887460931205");
    static inline const QString kCardId = QStringLiteral("ENT887460931205");

    void SetUp() override
    {
        ResetGlobalRecords();
        SetSigningClock(nullptr);
        SysInfo.AppPath = dir.path() + u'/';
        SysInfo.WebAddress = QStringLiteral("http://help.example");
        hsm.addToken(QStringLiteral("UNIT"), kPin);
        // The validity ends two years from today, so the certificate does not expire with the
        // calendar.
        cardDer = hsm.addCertificate(QStringLiteral("UNIT"), kPin,
                                     zkwtest::safeEngineCardSpec(kAccount, kCardId, QStringLiteral("明湖示例有限公司"),
                                                                 QDate::currentDate().addYears(2)));
        QList<zkw::card::CardProvider> providers = zkw::card::defaultCardProviders();
        // The provider is picked by position, so a reordered default list would break the card
        // reading asserted below.
        providers[8].module = zkwtest::SoftHsm::module();
        SetCardProviders(providers);
        ReadCard();
        ASSERT_EQ(KeyInfo.CardId, kCardId);
        SysInfo.Account = KeyInfo.Account;

        pki = zkw::fake::makeServerPki(dir.file(QStringLiteral("pki")));
        centre = std::make_unique<zkw::fake::FakeCentre>(pki);
        ASSERT_TRUE(centre->start());
        // Signed requests and browser requests go to different hosts of the same centre.
        SysInfo.UploadURL = centre->baseUrl(zkw::fake::Host::Business) + QStringLiteral("/qolm_zhilian_2018");
        SysInfo.BaseURL = centre->baseUrl(zkw::fake::Host::Data) + QStringLiteral("/qolm_zhilian_2018");
        options.caFile = pki.caFile;
        options.connectTimeoutSec = 5;
        options.lowSpeedTimeSec = 2;
    }
    void TearDown() override
    {
        SetSigningClock(nullptr);
        ResetGlobalRecords();
    }

    // Declared first and so destroyed last, after the centre that uses files in it.
    zkwtest::TempDir dir;
    zkwtest::SoftHsm hsm;
    QByteArray cardDer;
    zkw::fake::ServerPki pki;
    std::unique_ptr<zkw::fake::FakeCentre> centre;
    zkw::net::ClientOptions options;
};
