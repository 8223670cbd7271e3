#pragma once

// A unit with a basic and a supplementary account, deposit parameters for every month, two staff with
// normal basic accounts, and a stand-in for the centre's opening operations and the result box.

#include "../core/rules/DataModuleFixture.h"
#include "BusinessRecords.h"
#include "Messages.h"
#include "OpeningSubmit.h"
#include "ScriptedUi.h"
#include "SqlHelpers.h"
#include "YJCECal.h"

#include <deque>

namespace zkwtest {

// Hand-made ID numbers with their GB 11643 check characters.
inline const QString kId1 = QStringLiteral("110101199003070011");     // 张三, basic account 123456789012
inline const QString kId2 = QStringLiteral("110101198512121230");     // 李四, basic account 123456789024
inline const QString kIdX = QStringLiteral("11010119800101103X");
inline const QString kId3 = QStringLiteral("320102198808080883");
inline const QString kId4 = QStringLiteral("440305199202291231");

// What the stand-in centre answers to one call.
struct CentreReply {
    bool ok = true;
    QString errorMsg; // opening: the new account on success, the refusal otherwise
    QString operid;   // the trace number
};

inline void addStaff(zkw::db::Connection& conn, const QString& account, const QString& name, const QString& id,
                     const QString& salary, const QString& hjState)
{
    conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state) "
                             "values ('10', ?, ?, ?, ?)"),
              {account, account, name, hjState});
    conn.exec(QStringLiteral("insert into tb01_private_basic (pri_account, id_card_num, name, salary, permanent_residence) "
                             "values (?, ?, ?, ?, '11')"),
              {account, id, name, salary});
}

// The unit, its deposit parameters and its staff, on the data module's database.
inline void SeedOpeningUnit(zkw::db::Connection& conn)
{
    SysInfo.DateTime = QStringLiteral("20240615");
    JCJSRows = {{"202001", "203012", "36549", "2590", "2590", "12|10|8|7|5", "5|3|1", "1", "2024", ""}};
    conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag, lastpaytime) "
                             "values ('10', '887460931205', '202405', '12', '0', '20240610093000')"));
    conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag, lastpaytime) "
                             "values ('20', '209887460931', '202404', '5', '0', '20240510093000')"));
    addStaff(conn, "123456789012", "张三", kId1, "6000", "010");
    addStaff(conn, "123456789024", "李四", kId2, "0", "010");
    addStaff(conn, "123456789036", "王五", kId3, "5000", "020"); // not a normal account
}

// Rows of the tables an opening writes, one text per row.
inline QStringList OpeningRowsWritten(zkw::db::Connection& conn)
{
    QStringList out;
    out << column(conn, "select 'RPT_BG ' || ifnull(operid, '') || ' ' || workdate || ' ' || zhlx || ' ' || "
                "pri_account || ' ' || name || ' ' || id_card_num || ' ' || ifnull(yjce, '-') || ' ' || ywlx || ' ' || "
                "ifnull(zy, '-') || ' ' || ifnull(flag, '-') || ' ' || ifnull(salary, '-') || ' ' || "
                "ifnull(proportion, '-') || ' ' || ifnull(isZL, '-') from RPT_BG order by rowid");
    out << column(conn, "select 'anolog ' || anolog_account || ' ' || zhlx || ' ' || id_card_num || ' ' || name "
                "from tb_anolog order by rowid");
    out << column(conn, "select 'ZL ' || ifnull(operid, '') || ' ' || zhlx || ' ' || ywlx || ' ' || pri_account || ' ' || "
                "name || ' ' || id_card_num || ' ' || salary || ' ' || proportion || ' ' || month_pay || ' ' || "
                "workdate || ' [' || out_unit_code || out_unit_name || '] ' || result || ' ' || "
                "ifnull(huji, '') || ' ' || remark from ZLOperSerial order by rowid");
    out << column(conn, "select 'log ' || opertype || ' ' || opermemo from OperSerial order by rowid");
    return out;
}

class OpeningFixture : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        DataModuleOnTemplate::SetUp();
        SeedOpeningUnit(dm->Conn);
        programHooks_ = OpeningCentreHooks();
        OpeningCentreHooks() = {[this](const QString& op) { return answer(op); },
                                [this](const QString& flag, const QString& ywlx) { results << flag + u'/' + ywlx; }};
    }
    void TearDown() override
    {
        OpeningCentreHooks() = programHooks_;
        JCJSRows.clear();
        DataModuleOnTemplate::TearDown();
    }

    void exec(const char* sql, const zkw::db::Params& params = {}) { dm->Conn.exec(QString::fromUtf8(sql), params); }

    bool answer(const QString& op)
    {
        calls << op + u':' + KH.Name + u':' + KH.ZHLX;
        if (replies.empty()) {
            ADD_FAILURE() << "unexpected call " << op.toStdString();
            return false;
        }
        const CentreReply r = replies.front();
        replies.pop_front();
        FtpParams.ErrorMsg = r.errorMsg;
        FtpParams.operid = r.operid;
        return r.ok;
    }

    QStringList written() { return OpeningRowsWritten(dm->Conn); }

    OpeningCentre programHooks_;
    std::deque<CentreReply> replies;
    QStringList calls;
    QStringList results;
};

} // namespace zkwtest
