#pragma once

// A data module on a copy of the template database with a small roster: three persons of the unit, the
// first with a supplementary account, two departments and a sub-department.
//   100000001205 张伟 (twin 209100000002), number A1, department 01
//   100000002205 王芳, number A2, department 02
//   100000003205 李娜, no number, no link

#include "DataModuleFixture.h"
#include "ScriptedUi.h"

namespace zkwtest {

class StaffRoster : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        DataModuleOnTemplate::SetUp();
        fillRoster();
    }

    // Back to the roster above.
    void fillRoster()
    {
        dm->Conn.execScript(QStringLiteral(
            "delete from department where deptid <> '000'; delete from tb01_private_basic; delete from tb02_private;"
            "delete from employee; delete from deptemp; delete from tb_anolog;"
            "insert into department (masterid, deptid, deptname, dmemo) values ('000', '01', '财务部', ''),"
            " ('000', '02', '市场部', ''), ('02', '0201', '华东组', '');"
            "insert into tb01_private_basic (pri_account, id_card_num, name, unit_code) values"
            " ('100000001205', '11010119800101001X', '张伟', '887460931205'),"
            " ('100000002205', '110101198202020022', '王芳', '887460931205'),"
            " ('100000003205', '110101198503030033', '李娜', '887460931205');"
            "insert into tb02_private (zhlx, pri_account, pri_account1, name, unit_code) values"
            " ('10', '100000001205', '100000001205', '张伟', '887460931205'),"
            " ('20', '209100000002', '100000001205', '张伟', '887460931205'),"
            " ('10', '100000002205', '100000002205', '王芳', '887460931205'),"
            " ('10', '100000003205', '100000003205', '李娜', '887460931205');"
            "insert into employee (empid, pri_account, alias) values ('A1', '100000001205', ''),"
            " ('A1', '209100000002', ''), ('A2', '100000002205', '小芳'), ('', '100000003205', '');"
            "insert into deptemp (deptid, empid, orderid) values ('01', 'A1', 1), ('02', 'A2', 2);"));
    }

    // Rows as "a|b|c", in the statement's order.
    QStringList table(const QString& sql)
    {
        zkw::db::Query q(&dm->Conn);
        q.open(sql);
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << q.field(i).asString();
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList employees() { return table(QStringLiteral("select pri_account, empid, alias from employee order by pri_account")); }
    QStringList links() { return table(QStringLiteral("select deptid, empid, orderid from deptemp order by orderid")); }

    ScriptedUi ui;
};

} // namespace zkwtest
