/*
 * Numbers a new file in one shared temporary folder on each call, creates the template tables
 * there and then runs the upgrade steps.
 */
#include "FormshotDatabase.h"

#include "Database.h"
#include "Schema.h"
#include "Upgrades.h"

#include <QTemporaryDir>

QString MakeFormshotDatabase()
{
    static QTemporaryDir dir;
    static int made = 0;
    const QString file = dir.filePath(QStringLiteral("Zkw%1.mdb").arg(made++));
    zkw::db::Connection conn;
    conn.open(file);
    CreateTemplateTables(conn);
    zkw::db::Query aqDo(&conn, QStringLiteral("aqDo"));
    RunUpgradeSteps(aqDo);
    return file;
}
