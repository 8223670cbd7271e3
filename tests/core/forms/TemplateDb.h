#pragma once

// A fresh database of the system's current schema, as a new installation has it.

#include "Database.h"
#include "Schema.h"
#include "Upgrades.h"

#include <QString>

inline void MakeTemplateDb(const QString& path)
{
    zkw::db::Connection conn;
    conn.open(path);
    conn.exec(QStringLiteral("pragma synchronous = off")); // a test file: no need to wait for the disk
    CreateTemplateTables(conn);
    zkw::db::Query aqDo(&conn, QStringLiteral("aqDo"));
    RunUpgradeSteps(aqDo);
}
