#pragma once

// The data module: the one door to the local database. It owns the connection, the scratch and
// business queries, the report memory tables and the lists loaded at sign-in.

#include "Database.h"

#include <QStringList>

#include <functional>

#include <map>
#include <memory>

class TYJCECal;

class TDM {
public:
    // Runs the creation steps (fund years, title, folders, MAC address, calculator, error list).
    TDM();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // Opens the local database and brings it up to date; false (after a message) on failure.
    bool ConfigDB();
    // Schema upgrade and list loading on the open connection. Throws on failure.
    void ConnDB();

    zkw::db::Connection Conn;

    // Scratch queries shared through ExecSql/OpenSql.
    zkw::db::Query aqTemp, aqTemp1, aqDo, aqDo1, aqDO2, aqtp, aqtp2;
    // Queries of the business and log screens.
    zkw::db::Query aqMaster, aqZGZH, aqInsert1, aqGHZH, aqFindAll, aqDupDept, aqZL, aqRZ, aqBG, aqTQCX, aqZHBGCX,
        aqZGMX, aqDWMX, aqBJ, aqJSTZ, aqJSTZ_LP, aqRC_JSTZ, aqZLHJ, aqZLBJ, aqZLBJ_Detail, aqZLHJ_BG, aqZLBJ_BG,
        aqZLBJ_Detail_BG, aqDWJCWDBG, aqDWZHXHBG, aqDWBCKHGL, aqfDWBCKH, aqHJBCX;

    // Report memory tables by name (kbmMemTable_ZYTZ, kbmjcd, ...) and the data source each feeds.
    zkw::db::MemTable& memTable(const QString& name);
    const std::map<QString, zkw::db::MemTable>& memTables() const { return memTables_; }
    // Data source name -> memory table name.
    static const QList<QPair<QString, QString>>& reportDataSources();

    zkw::db::Query* query(const QString& name);

private:
    void DataModuleCreate();
    void createMemTables();

    std::map<QString, zkw::db::MemTable> memTables_;
    QHash<QString, zkw::db::Query*> queries_;
};

extern TDM* DM;

// How the data module hands the centre's print host its "unitprint1" cookie: the main window installs it
// before it creates the data module (the HTTPS client belongs to the connection, not to the rules).
using CookieHook = std::function<void(const QString& host, const QString& name, const QString& value)>;
CookieHook& PrintHostCookieHook();

// The centre's error codes as "(code)text" items, in the order the data module builds them.
extern QStringList ServerErrorList;

// Builds the application title from a version "a.b.c.dddd".
QString AppTitleForVersion(const QString& version);

// Hooks filled by the schema code: upgrade steps and list loading.
void RunSchemaUpgrades(TDM& dm);
void LoadCodeLists(TDM& dm);
// The sign-out row of the audit log.
void LogLogout();
