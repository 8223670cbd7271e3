/*
 * Gives the payment windows a throwaway database to be drawn with. Constructing the object copies
 * the template into a temporary directory, opens it through a TDM of its own, publishes that as
 * the global DM and inserts sample rows. Its lifetime is tied to a form through Qt parentage: when
 * the form goes, DM is cleared, the TDM is destroyed and the directory is removed. A form whose
 * constructor reads DM needs the object made first and parented afterwards.
 */
#include "PayFormshotData.h"

#include "CodeLists.h"
#include "DataModule.h"
#include "Records.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// DM is one global pointer, so only one of these should live at a time: a second would take DM
// over, and whichever is destroyed first sets it to null for both.
class PayFixtureDatabase : public QObject {
public:
    PayFixtureDatabase()
    {
        // Works on a copy, so that the inserts and updates below leave the template unchanged.
        // AppPath must end with a separator, as the file name is appended directly.
        QFile::copy(SysInfo.AppPath + QStringLiteral("Zkw.mdb"), dir_.filePath(QStringLiteral("Zkw.mdb")));
        dm_ = std::make_unique<TDM>();
        DM = dm_.get();
        dm_->Conn.open(dir_.filePath(QStringLiteral("Zkw.mdb")), true);
        zkw::db::Query q(&dm_->Conn);
        // Reads through the connection, so it has to follow the open above.
        LoadCodeListsFrom(q);
        // The same number as unit_code in the row inserted below, so that the current account has
        // a unit record.
        SysInfo.Account = QStringLiteral("887460931205");
        SysInfo.CompanyName = QStringLiteral("明湖示例有限公司");
        auto& c = dm_->Conn;
        // hbj_account holds the account number of the EX_HBJZFZH row, so the two have to be
        // changed together.
        c.execScript(
            "insert into tb07_unit (zhlx, unit_code, last_pay_month, open_date) values ('10', '887460931205', '202404', "
            "'20150301');"
            "insert into EX_HBJZFZH (account, bankname, accountname, qs_account, mobile, orgacode) values "
            "('35050100123400000001', '中国建设银行', '明湖示例有限公司', '105391000013', '13800000000', '91350100X');"
            "update SysParam set ValueChar = '35050100123400000001' where ParamID = 'hbj_account';"
            "update SysParam set ValueChar = '2024-06-03 10:20:30' where ParamID in ('ZLOperSerial_HJ_BG_UpdateTime', "
            "'ZLOperSerial_BJ_BG_UpdateTime', 'ZLOperSerial_HJ_BGYQUpdateTime');");
        // Both tables take the same columns and so share one statement; the three rows differ in
        // month and zfflag to show different states.
        for (const char* table : {"ZLOperSerial_HJ_BG", "ZLOperSerial_HJ_BG_YQ"})
            c.exec(QStringLiteral("insert into %1 (operid, voucher_num, workdate, workdatetime, zhlx, hjyf, hjje, hjrs, result, "
                                  "zfflag, remark, source_type) values "
                                  "('ZL20240603001', 'PZ0603001', '20240603', '2024-06-03 09:10:00', '10', '202405', 8600, 12, "
                                  "'2222', '2', '扣款成功', '1'), "
                                  "('ZL20240503001', 'PZ0503001', '20240503', '2024-05-03 09:10:00', '10', '202404', 8600, 12, "
                                  "'2222', '3', '协议检查失败', '6'), "
                                  "('ZL20240403001', 'PZ0403001', '20240403', '2024-04-03 09:10:00', '10', '202403', 8400, 12, "
                                  "'0001', '1', '', '1')")
                       .arg(QLatin1String(table)));
        // These tables have other columns, such as bjje for hjje or no voucher_num, and need
        // statements of their own.
        c.execScript(
            "insert into ZLOperSerial_BJ_BG (operid, voucher_num, workdate, workdatetime, zhlx, bjje, bjrs, result, zfflag, "
            "remark, source_type) values ('ZL20240610002', 'PZ0610002', '20240610', '2024-06-10 14:00:00', '10', 1200, 2, "
            "'2222', '2', '成功', '1');"
            "insert into ZLOperSerial_HJ (operid, workdate, workdatetime, zhlx, hjyf, hjje, hjrs, result, zfflag, remark) "
            "values ('2019032500001', '20190325', '2019-03-25 10:00:00', '10', '201902', 8200, 12, '0000', '2', '');"
            "insert into ZLOperSerial_BJ (operid, workdate, workdatetime, zhlx, bjyy, bjje, bjrs, result, zfflag, remark) "
            "values ('2019032600002', '20190326', '2019-03-26 10:00:00', '10', '1', 600, 1, '00CS', '1', '');");
    }
    // Runs before the members are destroyed, so DM never points to a deleted TDM.
    ~PayFixtureDatabase() override { DM = nullptr; }

private:
    // Must stay declared before dm_: members are destroyed in reverse order, so the database is
    // let go before its directory is deleted.
    QTemporaryDir dir_;
    std::unique_ptr<TDM> dm_;
};

} // namespace

// The result has no owner yet; the caller must give it a parent, or it and its DM stay alive.
QObject* MakePayFormshotData() { return new PayFixtureDatabase; }

void AttachPayFormshotData(QWidget* form) { MakePayFormshotData()->setParent(form); }
