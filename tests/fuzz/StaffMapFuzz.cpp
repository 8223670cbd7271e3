// The staff-number map import on any workbook bytes (a first byte choosing .xlsx or .xls): a message and no
// change, or the records taken in one transaction; never a crash. Each input runs on the same small roster,
// rolled back afterwards.

#include "FuzzSupport.h"
#include "StaffMap.h"

namespace {

zkw::db::Connection& roster()
{
    static zkw::db::Connection conn;
    if (!conn.isOpen()) {
        conn.open(zkwfuzz::path(QStringLiteral("roster.db")));
        conn.execScript(QStringLiteral(
            "create table employee (empid varchar(20), pri_account text, alias varchar(12));"
            "create table deptemp (deptid text, empid varchar(20), orderid integer);"
            "create table department (masterid text, deptid text, deptname text, dmemo text);"
            "insert into department values ('', '000', '无部门', ''), ('000', '01', '财务部', ''), ('000', '02', '市场部', '');"
            "insert into employee values ('A1', '100000001205', ''), ('A1', '209100000002', ''), ('A2', '100000002205', ''),"
            " ('', '100000003205', '');"
            "insert into deptemp values ('01', 'A1', 1), ('02', 'A2', 2);"));
    }
    return conn;
}

int rows(zkw::db::Connection& conn)
{
    return conn.scalar(QStringLiteral("select (select count(*) from deptemp) * 1000 + (select count(*) from employee"
                                      " where empid <> '')"))
        .toInt();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QString file = zkwfuzz::inputFile(data + 1, size - 1, data[0] % 2 ? QStringLiteral("map.xls") : QStringLiteral("map.xlsx"));
    zkw::db::Connection& conn = roster();
    const int before = rows(conn);
    conn.begin();
    const StaffMapImportOutcome outcome = ImportStaffMap(conn, file, data[0] & 2, QStringLiteral("基本公积金账号作为工号导入"));
    const int after = rows(conn);
    conn.rollback();
    zkwfuzz::check(outcome.imported || after == before);
    zkwfuzz::check(!outcome.markedFileWritten || outcome.unknownAccounts > 0 || !outcome.imported);
    zkwfuzz::check(rows(conn) == before);
    return 0;
}
