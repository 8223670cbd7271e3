/*
 * Creates a small staff database in a temporary folder on the first call and points the global DM
 * at it on every call. The order of the build matters: open the file, create the template tables,
 * run the upgrade steps, then insert the sample rows.
 */
#include "StaffFormsFixture.h"

#include "DataModule.h"
#include "Schema.h"
#include "Upgrades.h"

#include <QTemporaryDir>

#include <memory>

void StaffFormsFixture()
{
    // Declared before dm so that it is destroyed after it: the data module goes first, and only
    // then is the folder with its database file removed.
    static std::unique_ptr<QTemporaryDir> dir;
    static std::unique_ptr<TDM> dm;
    if (!dm) {
        dir = std::make_unique<QTemporaryDir>();
        dm = std::make_unique<TDM>();
        zkw::db::Connection& c = dm->Conn;
        c.open(dir->filePath(QStringLiteral("Zkw.mdb")));
        CreateTemplateTables(c);
        zkw::db::Query aqDo(&c, QStringLiteral("aqDo"));
        RunUpgradeSteps(aqDo);
        // The rows cover different cases: department 0201 lies under 02, A002 has an alias, A004
        // is linked to the root 000, and the last person has an empty staff number and no
        // department link. Changing them changes what every form using this fixture shows.
        c.execScript(QStringLiteral(
            "insert into department (masterid, deptid, deptname, dmemo) values ('000', '01', '财务部', ''),"
            " ('000', '02', '市场部', ''), ('02', '0201', '华东销售组', '');"
            "insert into tb01_private_basic (pri_account, id_card_num, name, unit_code) values"
            " ('100000001205', '110101198001010011', '张伟', '887460931205'),"
            " ('100000002205', '110101198202020022', '王芳', '887460931205'),"
            " ('100000003205', '110101198503030033', '李娜', '887460931205'),"
            " ('100000004205', '110101199004040044', '赵敏', '887460931205'),"
            " ('100000005205', '110101199205050055', '刘强', '887460931205');"
            "insert into tb02_private (zhlx, pri_account, pri_account1, name, unit_code) values"
            " ('10', '100000001205', '100000001205', '张伟', '887460931205'),"
            " ('10', '100000002205', '100000002205', '王芳', '887460931205'),"
            " ('10', '100000003205', '100000003205', '李娜', '887460931205'),"
            " ('10', '100000004205', '100000004205', '赵敏', '887460931205'),"
            " ('10', '100000005205', '100000005205', '刘强', '887460931205');"
            "insert into employee (empid, pri_account, alias) values ('A001', '100000001205', ''),"
            " ('A002', '100000002205', '王小芳'), ('A003', '100000003205', ''), ('A004', '100000004205', ''),"
            " ('', '100000005205', '');"
            "insert into deptemp (deptid, empid, orderid) values ('01', 'A001', 1), ('01', 'A002', 2),"
            " ('02', 'A003', 3), ('000', 'A004', 4);"));
    }
    DM = dm.get();
}
