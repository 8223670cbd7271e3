#pragma once

// What the database benches share: the data module on a fresh database of the template schema, brought up
// to date by the upgrade steps, in the bench's temporary folder (also the program folder).

#include "DataModule.h"
#include "Records.h"
#include "Schema.h"
#include "Upgrades.h"

#include <QTemporaryDir>

#include <memory>

namespace zkwbench {

// DM points at the returned module until the caller resets it.
inline std::unique_ptr<TDM> openTemplateDatabase(const QTemporaryDir& dir)
{
    SysInfo.AppPath = dir.path() + u'/';
    auto dm = std::make_unique<TDM>();
    DM = dm.get();
    dm->Conn.open(dir.filePath(QStringLiteral("Zkw.mdb")));
    CreateTemplateTables(dm->Conn);
    zkw::db::Query aqDo(&dm->Conn, QStringLiteral("aqDo"));
    RunUpgradeSteps(aqDo);
    return dm;
}

} // namespace zkwbench
