/*
 * Fills the database and the global records with one sample unit, so that the forms can be shown
 * without real data. UnitBusinessFormsFixture() builds on EmployerFormsFixture() and overwrites
 * part of its unit row. In both, global values are set on every call, while the SQL runs once per
 * process behind a static flag.
 */
#include "EmployerFormsFixture.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "OpeningForms.h"
#include "Records.h"
#include "SqlHelpers.h"

void EmployerFormsFixture()
{
    // Comes before the seeds because most of the first ones are updates, which change existing
    // rows and add none.
    OpeningFormshotUnit();
    static bool seeded = false;
    // Set outside the flag, so every call restores these two values even if a form has changed
    // them in between.
    SysInfo.CompanyName = QStringLiteral("示例科技有限公司");
    SysInfo.Account = QStringLiteral("887460931205");
    if (seeded)
        return;
    // Set before the statements run, so a later call does not insert the rows again even if one of
    // them had failed.
    seeded = true;
    // The account rows differ by zhlx: 10 has 35 paying workers and 20 has 20. The two RPT_ZHBG
    // rows form a chain on different days, the new branch of the first being the former branch of
    // the second.
    const char* const seeds[] = {
        "update tb06_unit_basic set Address = '岷安市文一路1号', Telephone = '0571-88886666', post_code = '310012', "
        "Connector = '刘经办', org_code = 'MA2B3C4D5', unit_atr_code1 = '1', unit_atr_code2 = '173', "
        "unit_atr_code3 = '6161', unit_atr_code4 = '060', branch_code = '01'",
        "update tb07_unit set state = '0100', Total_worker_num = 36, pay_worker_num = 35, premon_pay_amount = 25200, "
        "premon_pay_num = 35, open_date = '20100301', start_payment_date = '201003', person_payment_ratio = '12' "
        "where zhlx = '10'",
        "update tb07_unit set state = '0100', Total_worker_num = 36, pay_worker_num = 20, premon_pay_amount = 4000, "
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

void UnitBusinessFormsFixture()
{
    // Must stay first: the seeds below update the same unit row, and the Telephone set here would
    // otherwise be overwritten by the earlier value.
    EmployerFormsFixture();
    TLegalUnitInfo& l = LegalUnitInfo;
    // Emptied on every call, so members not set below do not keep values from a form used before.
    l = {};
    l.Unitname = QStringLiteral("示例科技股份有限公司");
    l.principalname = QStringLiteral("张法人");
    l.GbLegalPersonTypeName = QStringLiteral("企业法人");
    // JSON lists of code and name. The codes match the unit row seeded below, where
    // companyProperty is 10 and frzjlx is 01, so both can be found in their lists.
    l.StrCompanyPropertyList = QStringLiteral(R"({"list":[{"code":"10","name":"企业"},{"code":"20","name":"事业单位"}]})");
    l.StrFrzjlxList = QStringLiteral(R"({"list":[{"code":"01","name":"居民身份证"},{"code":"02","name":"护照"}]})");
    // A flag of its own, separate from the one in EmployerFormsFixture(), so these rows are still
    // added when that function has already run alone.
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    // Dic_JCWD gets two branches in district 01 and one in 02, and the branch change log refers to
    // 0102 and 0201 from it. The logs mix results: RETCODE 1 with an empty message, 0 with a
    // reason, and one row with both empty. The supplementary row has equal ratios of 3, as the
    // linked boxes of the form would give.
    const char* const seeds[] = {
        "update tb06_unit_basic set Credit_Code = '91330100MA2B3C4D5X', principalname = '张法人', frzjlx = '01', "
        "companyProperty = '10', mobile = '0571-88886666', Telephone = '13900001111'",
        "insert into Dic_JCWD (GLB_CODE, GLB_NAME, BRANCH_CODE, BRANCH_NAME, STATUS) values "
        "('01', '西湖区管理部', '0101', '文一网点', '1'), ('01', '西湖区管理部', '0102', '古荡网点', '1'), "
        "('02', '拱墅区管理部', '0201', '湖墅网点', '1')",
        "insert into ZLOperSerial_DWXXXG (OPERID, workdatetime, unit_code, ywtype, RETCODE, retmsg) values "
        "('DW20240612000001', '2024-06-12 09:30:00', '887460931205', '1', '1', ''), "
        "('DW20240613000002', '2024-06-13 10:00:00', '887460931205', '2', '0', '联系人姓名不符合规范'), "
        "('', '2024-06-14 11:00:00', '887460931205', '3', '', '')",
        "insert into ZLOperSerial_DWJCWDBG (OPERID, workdatetime, unit_code, NEW_GLB_CODE, NEW_BRANCH_CODE, RETCODE, "
        "RETMSG) values ('WD20240612000001', '2024-06-12 09:30:00', '887460931205', '01', '0102', '1', ''), "
        "('WD20240613000002', '2024-06-13 10:00:00', '887460931205', '02', '0201', '0', '单位有核定中的业务')",
        "insert into ZLOperSerial_DWZHXH (OPERID, workdatetime, unit_code, reason, RETCODE, RETMSG) values "
        "('XH20240612000001', '2024-06-12 09:30:00', '887460931205', '0110', '0', '尚有职工账户未转出')",
        "insert into ZLOperSerial_DWBCZHKH (OPERID, workdatetime, unit_code, RETCODE, retmsg, unitgrade, prigrade, "
        "acct_type) values ('BC20240612000001', '2024-06-12 09:30:00', '209460931205', '1', '', '3', '3', '2')",
    };
    for (const char* sql : seeds)
        DM->Conn.exec(QString::fromUtf8(sql));
}
