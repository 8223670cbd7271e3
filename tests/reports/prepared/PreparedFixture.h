#pragma once

// A data module on the template database with its code lists loaded, and helpers to seed the tables the
// managers of prepared business read.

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
