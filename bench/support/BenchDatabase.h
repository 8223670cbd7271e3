#pragma once

// What the database benches share: the data module on a fresh database of the template schema, brought up
// to date by the upgrade steps, in the bench's temporary folder (also the program folder).

#include "DataModule.h"
#include "Records.h"
#include "Schema.h"
#include "Upgrades.h"

#include <QTemporaryDir>

#include <functional>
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

// Staff of the basic fund seeded in one transaction: person i has the account 100000000205 + 1000 i and the
// name "职工i" in tb02_private, with the further columns and values given (", hj_state" / ", '010'");
// with idCard, also a tb01_private_basic row holding that ID number; `more` adds a bench's own rows per
// person.
struct StaffSeed {
    int count = 0;
    QString privateColumns;
    QString privateValues;
    std::function<QString(int i)> idCard;
    std::function<void(int i, const QString& account)> more;
};

inline void seedStaff(zkw::db::Connection& conn, const StaffSeed& seed)
{
    zkw::db::Transaction tx(conn);
    std::unique_ptr<zkw::db::Prepared> basic;
    if (seed.idCard)
        basic = std::make_unique<zkw::db::Prepared>(
            conn, QStringLiteral("insert into tb01_private_basic (pri_account, id_card_num, name) values (?, ?, ?)"));
    zkw::db::Prepared priv(conn, QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name%1) "
                                                "values ('10', ?, ?, ?%2)")
                                     .arg(seed.privateColumns, seed.privateValues));
    for (int i = 0; i < seed.count; ++i) {
        const QString account = QString::number(100000000 + i) + QStringLiteral("205");
        const QString name = QStringLiteral("职工%1").arg(i);
        if (basic)
            basic->exec({account, seed.idCard(i), name});
        priv.exec({account, account, name});
        if (seed.more)
            seed.more(i, account);
    }
    tx.commit();
}

} // namespace zkwbench
