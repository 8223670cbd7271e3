#pragma once

// A data module on a copy of the template database in a temporary program folder: the database is made
// once per test program and copied for each test.

#include "TemplateDb.h"
#include "../helpers/QtPrinters.h"
#include "DataModule.h"
#include "Records.h"
#include "RulesFixture.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace zkwtest {

class DataModuleOnTemplate : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        templateDir_ = std::make_unique<TempDir>();
        MakeTemplateDb(templateDir_->file(QStringLiteral("Zkw.mdb")));
    }
    static void TearDownTestSuite() { templateDir_.reset(); }

    void SetUp() override
    {
        ResetGlobalRecords();
        SysInfo.AppPath = dir.path() + u'/';
        ASSERT_TRUE(QFile::copy(templateDir_->file(QStringLiteral("Zkw.mdb")), dir.file(QStringLiteral("Zkw.mdb"))));
        dm = std::make_unique<TDM>();
        DM = dm.get();
        dm->Conn.open(dir.file(QStringLiteral("Zkw.mdb")));
        dm->Conn.exec(QStringLiteral("pragma synchronous = off"));
    }
    void TearDown() override
    {
        DM = nullptr;
        dm.reset();
    }

    QStringList rows(const QString& sql, const zkw::db::Params& params = {}) { return column(dm->Conn, sql, params); }

    TempDir dir;
    std::unique_ptr<TDM> dm;

private:
    static inline std::unique_ptr<TempDir> templateDir_;
};

} // namespace zkwtest
