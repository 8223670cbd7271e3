// The yearly statement import on any file bytes over a database holding that year's and an earlier year's
// rows and a roster: the file is deleted either way; an import that fails changes no row and leaves no
// transaction open. Never a crash.

#include "DbFuzzSupport.h"
#include "DictionaryImports.h"

#include <QFile>

namespace {

void fill(zkw::db::Connection& conn)
{
    conn.execScript(QStringLiteral(
        "insert into employee (empid, pri_account) values ('A-007', '123456780205');"
        "insert into TB20_ZKWJCD (NIANDU, PRI_ACCOUNT, EMPID, NAME) values ('2023', '123456780205', 'A-007', '张三');"
        "insert into TB20_ZKWJCD (NIANDU, PRI_ACCOUNT, EMPID, NAME) values ('2022', '123456780205', 'A-007', '张三');"
        "insert into TB21_ZKWJCD_EXTRA (NIANDU, PRI_ACCOUNT, EMPID, NAME) values ('2023', '209123456781', '', '张三');"));
}

zkwfuzz::FuzzDataModule* db;

} // namespace

// The database is made before the inputs, outside their time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    db = new zkwfuzz::FuzzDataModule(fill);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = zkwfuzz::inputFile(data, size, QStringLiteral("0802"));
    const bool ok = ImportYearStatement(file, QStringLiteral("2023"));
    zkwfuzz::check(!QFile::exists(file));
    if (!ok) {
        zkwfuzz::check(db->untouched());
        return 0;
    }
    zkwfuzz::check(db->settled());
    db->restore();
    return 0;
}
