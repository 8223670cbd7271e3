// The import of a data file into the local tables on any file bytes (a first byte choosing the kind) over
// a database holding a unit, its staff, a roster with simulated accounts and a log. A refused import
// changes no row and leaves no transaction open; the log kinds run inside a transaction of the caller's,
// as the log refresh runs them, which stays open and unchanged. Never a crash.

#include "DataImport.h"
#include "DbFuzzSupport.h"

namespace {

void fill(zkw::db::Connection& conn)
{
    conn.execScript(QStringLiteral(
        "insert into tb06_unit_basic (unit_code, unit_name) values ('887460931205', '明湖示例有限公司');"
        "insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl) values ('10', '887460931205', '202405', '12');"
        "insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl) values ('20', '209887460931', '202404', '5');"
        "insert into tb09_unit_detail0 (zhlx, unit_code, pay_amount, pay_date) values ('10', '887460931205', 1, '20240105');"
        "insert into tb09_unit_detail0 (zhlx, unit_code, pay_amount, pay_date) values ('10', '887460931205', 2, '20250105');"
        "insert into tb01_private_basic (pri_account, id_card_num, name) values ('887461001205', '11010119800101123X', '王小明');"
        "insert into tb02_private (zhlx, pri_account, name, hj_state) values ('10', '887461001205', '王小明', '010');"
        "insert into tb03_pri_detail (zhlx, pri_account, ctime) values ('10', '887461001205', '20240115');"
        "insert into tb_anolog (anolog_account, zhlx, name, id_card_num, empid, deptid) "
        "values ('12345', '10', '王小明', '11010119800101123x', 'E01', '001');"
        "insert into employee (empid, pri_account, alias) values ('E01', '12345', '小明');"
        "insert into deptemp (deptid, empid) values ('001', 'E01');"
        "insert into employee (empid, pri_account, alias) values ('E02', '887461008205', '老张');"
        "insert into deptemp (deptid, empid) values ('002', 'E02');"
        "insert into tb_anolog (anolog_account, zhlx, name) values ('209887461003', '20', '张晓燕');"
        "insert into employee (empid, pri_account, alias) values ('E05', null, '');"
        "insert into deptemp (deptid, empid) values ('003', null);"
        "insert into ZLOperSerial (operid, id_card_num, pri_account) values ('T001', '11010119800101123X', '887461001205');"
        "insert into ZLOperSerial_HJ_BG (operid) values ('old');"
        "insert into ZLOperSerial_BJ_BG (operid) values ('old');"
        "insert into tb02_private_JSTZ (pri_account) values ('887461001205');"));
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
    if (size < 1)
        return 0;
    static const DataFileKind kinds[] = {
        DataFileKind::DWZHNew,     DataFileKind::DWZHDetail, DataFileKind::ZGZH,
        DataFileKind::ZGZHDetail,  DataFileKind::ZLLogsHJ,   DataFileKind::ZLLogsBJ,
        DataFileKind::ZLLogsHJ_YQ, DataFileKind::ZLLogs,     DataFileKind::JSTZList};
    const DataFileKind kind = kinds[data[0] % std::size(kinds)];
    const bool inCallersTransaction = kind >= DataFileKind::ZLLogsHJ && kind <= DataFileKind::ZLLogs;
    const QString file = zkwfuzz::inputFile(data + 1, size - 1, QStringLiteral("data"));
    const TSysInfo before = SysInfo;

    std::optional<zkw::db::Transaction> caller;
    if (inCallersTransaction)
        caller.emplace(DM->Conn);
    QString error;
    const bool ok = ImportDataFile(kind, file, QStringLiteral("2024010120241231"), {}, error);
    if (!ok) {
        zkwfuzz::check(!error.isEmpty() && db->untouched(caller ? 1 : 0));
        zkwfuzz::check(SysInfo.DWXXTime == before.DWXXTime && SysInfo.DWMXTime == before.DWMXTime &&
                       SysInfo.ZGXXTime == before.ZGXXTime && SysInfo.ZGMXTime == before.ZGMXTime);
    } else {
        zkwfuzz::check(db->settled(caller ? 1 : 0));
    }
    caller.reset(); // rolled back: the log refresh commits only what it wants kept
    zkwfuzz::check(db->settled());
    if (ok) {
        db->restore();
        SysInfo = before;
    }
    return 0;
}
