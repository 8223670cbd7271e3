// templatedb [--force] FILE: writes the template database (template tables and rows, then every upgrade
// step) to FILE. Without --force an existing FILE is kept.

#include "Schema.h"
#include "Upgrades.h"

#include "Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

// Builds the database in a side file and renames it to FILE only after the build succeeds, so an
// exception during the build leaves an existing FILE as it was. Exits with 0 when FILE is written
// or kept, 1 on failure, 2 on bad usage.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Stripping the flag wherever it stands leaves just FILE to count.
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: templatedb [--force] FILE\n");
        return 2;
    }
    const QString target = args.first();
    if (QFileInfo::exists(target) && !force)
        return 0;

    const QString tmp = target + QStringLiteral(".new");
    // A leftover from an interrupted run would otherwise be opened with its old contents.
    QFile::remove(tmp);
    try {
        zkw::db::Connection conn;
        conn.open(tmp);
        CreateTemplateTables(conn);
        zkw::db::Query aqDo(&conn, QStringLiteral("aqDo"));
        RunUpgradeSteps(aqDo);
        conn.exec(QStringLiteral("vacuum"));
        conn.close();
    } catch (const std::exception& e) {
        QFile::remove(tmp);
        std::fprintf(stderr, "templatedb: %s\n", e.what());
        return 1;
    }
    // QFile::rename does not overwrite, so the old FILE has to go first.
    QFile::remove(target);
    if (!QFile::rename(tmp, target)) {
        std::fprintf(stderr, "templatedb: cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}
