#pragma once

// The database drivers' data module: the global DM on a database of the current schema, made once per run
// in the run's own folder and filled by the driver. A digest of every table tells whether an input changed
// anything; an input that did is undone by copying the filled database back over the open connection.

#include "FuzzSupport.h"

#include "DataModule.h"
#include "Database.h"
#include "Records.h"
#include "Schema.h"
#include "Upgrades.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <functional>

namespace zkwfuzz {

class FuzzDataModule {
public:
    explicit FuzzDataModule(const std::function<void(zkw::db::Connection&)>& fill)
    {
        SysInfo.AppPath = QFileInfo(path(QStringLiteral("Zkw.mdb"))).path() + u'/';
        const QString filled = path(QStringLiteral("filled.mdb"));
        {
            zkw::db::Connection conn;
            conn.open(filled);
            CreateTemplateTables(conn);
            zkw::db::Query aqDo(&conn, QStringLiteral("aqDo"));
            RunUpgradeSteps(aqDo);
            if (fill)
                fill(conn);
        }
        const QString working = path(QStringLiteral("Zkw.mdb"));
        check(QFile::copy(filled, working));
        dm_ = new TDM; // lives for the run, as the program's does
        DM = dm_;
        DM->Conn.open(working);
        DM->Conn.exec(QStringLiteral("pragma synchronous = off"));
        check(sqlite3_open_v2(filled.toUtf8().constData(), &filled_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK);
        pristine_ = digest();
    }

    // Every row of every table, with its values' types.
    QByteArray digest() const
    {
        sqlite3* db = DM->Conn.handle();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        sqlite3_stmt* tables = nullptr;
        check(sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' order by name", -1, &tables,
                                 nullptr) == SQLITE_OK);
        while (sqlite3_step(tables) == SQLITE_ROW) {
            const QByteArray table = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
            hash.addData(table);
            sqlite3_stmt* rows = nullptr;
            check(sqlite3_prepare_v2(db, "select * from \"" + table + "\" order by rowid", -1, &rows, nullptr) ==
                  SQLITE_OK);
            while (sqlite3_step(rows) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                    const char type = char('0' + sqlite3_column_type(rows, c));
                    hash.addData(QByteArrayView(&type, 1));
                    const auto* blob = static_cast<const char*>(sqlite3_column_blob(rows, c));
                    hash.addData(QByteArrayView(blob, sqlite3_column_bytes(rows, c)));
                    hash.addData(QByteArrayView("\x1f", 1));
                }
            sqlite3_finalize(rows);
        }
        sqlite3_finalize(tables);
        return hash.result();
    }

    // Nothing changed and no transaction is left open (beyond `depth` levels of the caller's own).
    bool untouched(int depth = 0) const { return settled(depth) && digest() == pristine_; }
    bool settled(int depth = 0) const
    {
        return DM->Conn.transactionDepth() == depth && !DM->Conn.transactionLost() &&
               (sqlite3_get_autocommit(DM->Conn.handle()) != 0) == (depth == 0);
    }

    // The filled database back, after an input that changed it.
    void restore()
    {
        sqlite3_backup* b = sqlite3_backup_init(DM->Conn.handle(), "main", filled_, "main");
        check(b && sqlite3_backup_step(b, -1) == SQLITE_DONE && sqlite3_backup_finish(b) == SQLITE_OK);
    }

private:
    TDM* dm_ = nullptr;
    sqlite3* filled_ = nullptr;
    QByteArray pristine_;
};

} // namespace zkwfuzz
