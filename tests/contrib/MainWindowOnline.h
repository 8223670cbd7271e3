#pragma once

// The program's main window on a fresh local database beside the stand-in centre and a signed-in card, in
// direct-connect mode with the unit downloaded; the network test is not asked (isLJ set).

#include "OnlineFixture.h"
#include "TemplateDb.h"
#include "TfMain.h"

#include <memory>

class MainWindowOnline : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        writeSettings("CAFile=" + pki.caFile.toUtf8() + "\nConnectTimeout=5\nLowSpeedTime=2\n");
        SysInfo.Mdb = QStringLiteral("Zkw.mdb");
        MakeTemplateDb(dir.file(SysInfo.Mdb));
        main = std::make_unique<TfMain>(); // makes the data module and the signed transport of the run
        ASSERT_TRUE(DM->ConfigDB());
        SysInfo.isLJ = SysInfo.isConn = true;
        SysInfo.CompanyName = QStringLiteral("明湖示例有限公司");
        SysInfo.Account = kAccount;
    }
    void TearDown() override
    {
        main.reset();
        OnlineTest::TearDown();
    }

    std::unique_ptr<TfMain> main;
};
