/*
 * Gives the form factories a data module to work on: one demo database is opened and seeded on the
 * first call, and each call then points the globals at it.
 */
#include "ReportFormsFixture.h"

#include "CodeLists.h"
#include "DataModule.h"
#include "FormshotDatabase.h"
#include "Records.h"

#include <memory>

void ReportFormsFixture()
{
    // Static, so the factories share one module and the seed rows are inserted a single time.
    static std::unique_ptr<TDM> dm;
    if (!dm) {
        dm = std::make_unique<TDM>();
        dm->Conn.open(MakeFormshotDatabase());
        const char* const seeds[] = {
            "insert into tb06_unit_basic (unit_code, unit_name) values ('887460931205', '示例科技有限公司')",
            "insert into tb07_unit (zhlx, unit_code) values ('10', '887460931205')",
            "insert into department (masterid, deptid, deptname) values ('000', '001', '财务部')",
            "insert into OperSerial (operid, operdate, opertype, opermemo) values ('20240301101500000001', "
            "'2024-03-01 10:15:00', '55', '签退')",
            "insert into tb09_unit_detail0 (zhlx, unit_code, pay_date, pay_amount, ywlx, abstract) values ('10', "
            "'887460931205', '20240315', 25200, 'F01', '汇缴')",
            "insert into tb09_unit_detail0 (zhlx, unit_code, pay_date, pay_amount, ywlx, abstract) values ('20', "
            "'887460931205', '20240316', 4000, 'F01', '汇缴')",
        };
        for (const char* sql : seeds)
            dm->Conn.exec(QString::fromUtf8(sql));
        // Comes after the seeds, so the lists are read from a database that already holds them.
        LoadCodeListsFrom(dm->aqTemp);
    }
    // Set on each call, in case other code has changed these globals in the meantime.
    DM = dm.get();
    SysInfo.CompanyName = QStringLiteral("示例科技有限公司");
    SysInfo.Account = QStringLiteral("887460931205");
}
