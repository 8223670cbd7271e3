#pragma once

// A data module on the template database with the code lists the managers of prepared business read,
// and helpers to seed their tables.

#include "../../core/rules/DataModuleFixture.h"
#include "CodeLists.h"
#include "ScriptedUi.h"

namespace zkwtest {

class PreparedFixture : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        DataModuleOnTemplate::SetUp();
        SysInfo.CompanyName = QStringLiteral("示例单位");
        SysInfo.Account = QStringLiteral("123456789205");
        exec("delete from CodeTab where flm in ('103', '205', '109', '913', '909', '100', '101')");
        exec("insert into CodeTab (flm, dm, dmqz) values ('103', '', '账户类型'), ('103', '10', '住房公积金'), "
             "('103', '20', '补充住房公积金'), ('205', '', '业务类型'), ('205', '1', '职工开户'), "
             "('205', '2', '职工转入'), ('205', '3', '职工启封'), ('205', '4', '职工转出'), ('205', '5', '职工转出'), "
             "('205', '6', '职工封存'), ('205', '7', '职工销户'), ('205', '9', '职工停缴'), "
             "('109', '', '封存原因'), ('913', '', '停缴原因'), ('109', '01', '停薪留职'), ('913', '01', '离职'), ('909', '02', '单位停业'), ('109', '03', '长期病假'), "
             "('100', '01', '购房'), ('101', '1', '现金')");
        LoadCodeListsFrom(dm->aqTemp);
    }
    void exec(const char* sql, const zkw::db::Params& params = {}) { dm->Conn.exec(QString::fromUtf8(sql), params); }
    // One prepared change: operid, workdate, zhlx, account, name, id, yjce, ywlx, zy, isZL.
    void change(const char* operid, const char* workdate, const char* zhlx, const char* account, const char* name,
                const char* id, double yjce, const char* ywlx, const char* zy = "", const char* isZL = "0",
                const char* tj = "", const char* reason = "")
    {
        exec("insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, yjce, ywlx, zy, isZL, "
             "TJDeadline, DXHTJReason) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {QString::fromUtf8(operid), QString::fromUtf8(workdate), QString::fromUtf8(zhlx),
              QString::fromUtf8(account), QString::fromUtf8(name), QString::fromUtf8(id), yjce,
              QString::fromUtf8(ywlx), QString::fromUtf8(zy), QString::fromUtf8(isZL), QString::fromUtf8(tj),
              QString::fromUtf8(reason)});
    }
    QStringList col(const char* sql, const zkw::db::Params& params = {}) { return rows(QString::fromUtf8(sql), params); }
};

} // namespace zkwtest
