#include "EmployerFormsFixture.h"

#include "CodeLists.h"
#include "DataModule.h"
#include "OpeningForms.h"
#include "Records.h"
#include "SqlHelpers.h"

void EmployerFormsFixture()
{
    OpeningFormshotUnit();
    static bool seeded = false;
    SysInfo.CompanyName = QStringLiteral("示例科技有限公司");
    SysInfo.Account = QStringLiteral("887460931205");
    if (seeded)
        return;
    seeded = true;
    const char* const seeds[] = {
        "update tb06_unit_basic set Address = '岷安市文一路1号', Telephone = '0571-88886666', post_code = '310012', "
        "Connector = '刘经办', org_code = 'MA2B3C4D5', unit_atr_code1 = '1', branch_code = '01'",
        "update tb07_unit set state = '0', Total_worker_num = 36, pay_worker_num = 35, premon_pay_amount = 25200, "
        "premon_pay_num = 35, open_date = '20100301', start_payment_date = '201003', person_payment_ratio = '12' "
        "where zhlx = '10'",
        "update tb07_unit set state = '0', Total_worker_num = 36, pay_worker_num = 20, premon_pay_amount = 4000, "
        "premon_pay_num = 20, open_date = '20150701', start_payment_date = '201507', person_payment_ratio = '5', "
        "wt_flag = '1' where zhlx = '20'",
        "insert into RPT_ZHBG (operid, workdate, zhlx, unit_code, unit_name, Address, post_code, Connector, Telephone, "
        "branch_code, branch_code_new, org_code, deptname) values ('20240301101500000001', '20240301', '10', "
        "'887460931205', '示例科技有限公司', '岷安市文一路1号', '310012', '刘经办', '0571-88886666', '工行文一支行', "
        "'建行文二支行', 'MA2B3C4D5', 'MA2B3C4D5')",
        "insert into RPT_ZHBG (operid, workdate, zhlx, unit_code, unit_name, Address, post_code, Connector, Telephone, "
        "branch_code, branch_code_new, org_code, deptname) values ('20240612090000000001', '20240612', '10', "
        "'887460931205', '示例科技有限公司', '岷安市文二路8号', '310013', '王会计', '0571-87776666', '建行文二支行', "
        "'农行古荡支行', 'MA2B3C4D5', 'MA2B3C4D5')",
    };
    for (const char* sql : seeds)
        DM->Conn.exec(QString::fromUtf8(sql));
}
