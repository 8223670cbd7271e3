#pragma once

// A fresh database of the system's current schema, as a new installation has it.

#include "DataModule.h"
#include "Database.h"
#include "Schema.h"
#include "Upgrades.h"

#include <QString>

#include <memory>

inline void MakeTemplateDb(const QString& path)
{
    zkw::db::Connection conn;
    conn.open(path);
    conn.exec(QStringLiteral("pragma synchronous = off")); // a test file: no need to wait for the disk
    CreateTemplateTables(conn);
    zkw::db::Query aqDo(&conn, QStringLiteral("aqDo"));
    RunUpgradeSteps(aqDo);
}

// The data module on a fresh database "Zkw.mdb" in `folder`, the global DM while it lives.
class TemplateDataModule {
public:
    explicit TemplateDataModule(const QString& folder)
    {
        const QString file = folder + QStringLiteral("/Zkw.mdb");
        MakeTemplateDb(file);
        dm_ = std::make_unique<TDM>();
        DM = dm_.get();
        dm_->Conn.open(file);
    }
    ~TemplateDataModule() { DM = nullptr; }
    TemplateDataModule(const TemplateDataModule&) = delete;
    TemplateDataModule& operator=(const TemplateDataModule&) = delete;
    zkw::db::Connection& conn() { return dm_->Conn; }

private:
    std::unique_ptr<TDM> dm_;
};
