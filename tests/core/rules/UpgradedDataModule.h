#pragma once

// The data module on a new database of the 2005 stage upgraded to now, in a folder of its own that is
// also the program folder.

#include "DataModule.h"
#include "Records.h"
#include "RulesFixture.h"
#include "TestSupport.h"
#include "Upgrades.h"

#include <gtest/gtest.h>

#include <memory>

class UpgradedDataModule : public ::testing::Test {
protected:
    zkwtest::TempDir dir;
    std::unique_ptr<TDM> dm;

    void SetUp() override
    {
        SysInfo.AppPath = dir.path() + u'/';
        dm = std::make_unique<TDM>();
        DM = dm.get();
        dm->Conn.open(dir.file(QStringLiteral("Zkw.mdb")));
        zkwtest::runScript(dm->Conn, QStringLiteral("stage2005.sql"));
        RunUpgradeSteps(dm->aqDo);
    }
    void TearDown() override
    {
        DM = nullptr;
        dm.reset();
    }
};
