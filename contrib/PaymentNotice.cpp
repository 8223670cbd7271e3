/*
 * Keeps payment orders whose outcome is unknown and answers whether one is still open.
 * KeepUnknownOrder writes such a row with result "00CS" and zfflag "1"; the pledge check and
 * PendingOrderBlocks look for exactly that pair, and SettlePendingOrders ends it by changing
 * zfflag. The pair of values is therefore the shared state of these functions and must be changed
 * in all of them at once.
 */
#include "PaymentNotice.h"

#include "BusinessRecords.h"
#include "DataModule.h"
#include "TextUtils.h"

#include <QDateTime>
#include "SqlHelpers.h"

namespace {

// `table` is one of the two fixed names below.
bool noPendingTimeout(const QString& table)
{
    if (!DM) // formshots renders the pledge without a database
        return true;
    zkw::db::Query& q = DM->aqTemp;
    // Only the newest row decides, so an older timeout behind a later record gives no warning
    // here. The rowid settles the order of rows stored in the same second.
    if (OpenSql(q, QStringLiteral("select result, zfflag from ") + table +
                       QStringLiteral(" order by workdatetime desc, rowid desc limit 1")) == 0)
        return true;
    return !(q.fieldByName(QStringLiteral("result")).asString() == QLatin1String("00CS") &&
             q.fieldByName(QStringLiteral("zfflag")).asString() == QLatin1String("1"));
}

} // namespace

bool NoPendingRemittance() { return noPendingTimeout(QStringLiteral("ZLOperSerial_HJ")); }

bool NoPendingSupplementary() { return noPendingTimeout(QStringLiteral("ZLOperSerial_BJ")); }

void KeepUnknownOrder()
{
    const TZLHBJInfo& p = ZLHBJInfo;
    const bool supplementary = p.sYWLX == QStringLiteral("补缴");
    const QDateTime now = QDateTime::currentDateTime();
    // Both variants name three columns in the order reason or month, amount, head count, so one
    // list of bound values serves either table.
    const QString own = supplementary ? QStringLiteral("bjyy, bjje, bjrs") : QStringLiteral("hjyf, hjje, hjrs");
    const QString table = supplementary ? QStringLiteral("ZLOperSerial_BJ") : QStringLiteral("ZLOperSerial_HJ");
    // The operid stays empty because no trace number is known; such a row can only be found again
    // by account type and month. The bound values must follow the column order, with the three
    // fixed values skipped.
    DM->Conn.exec(QStringLiteral("insert into ") + table + QStringLiteral(" (operid, workdate, workdatetime, zhlx, ") + own +
                      QStringLiteral(", result, remark, zfflag, account, bankname, accountname, qs_account, mobile, "
                                     "orgacode) values ('', ?, ?, ?, ?, ?, ?, '00CS', '交易超时', '1', ?, ?, ?, ?, ?, ?)"),
                  {now.toString(QStringLiteral("yyyyMMdd")), now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), p.sZHLX,
                   supplementary ? (p.iBJReason == 1 ? QStringLiteral("1") : QString()) : p.sHJDate, p.sAmount,
                   p.sNumber, TrimBlanks(p.sAccount), TrimBlanks(p.sBankName), TrimBlanks(p.sAccountname),
                   TrimBlanks(p.sQs_account), TrimBlanks(p.sMobile), TrimBlanks(p.sOrgaCode)});
}

// Looks through the whole table, unlike the pledge check, so an older timeout still blocks. A
// remittance for "201902" is not held up by one left open for "201901".
bool PendingOrderBlocks(bool supplementary, const QString& zhlx, const QString& month)
{
    zkw::db::Query& q = DM->aqTemp;
    if (supplementary)
        return OpenSql(q, QStringLiteral("select 1 from ZLOperSerial_BJ where result = '00CS' and zfflag = '1' "
                                         "and zhlx = ? limit 1"),
                       {zhlx}) > 0;
    return OpenSql(q, QStringLiteral("select 1 from ZLOperSerial_HJ where result = '00CS' and zfflag = '1' "
                                     "and zhlx = ? and hjyf = ? limit 1"),
                   {zhlx, month}) > 0;
}

// Matches by the same conditions as PendingOrderBlocks, so the rows that blocked an order are the
// ones released. With zfflag "2" or "3" they no longer count as open; passing "1" would change
// nothing.
void SettlePendingOrders(bool supplementary, const QString& zhlx, const QString& month, const QString& zfflag)
{
    if (supplementary)
        DM->Conn.exec(QStringLiteral("update ZLOperSerial_BJ set zfflag = ? where result = '00CS' and zfflag = '1' "
                                     "and zhlx = ?"),
                      {zfflag, zhlx});
    else
        DM->Conn.exec(QStringLiteral("update ZLOperSerial_HJ set zfflag = ? where result = '00CS' and zfflag = '1' "
                                     "and zhlx = ? and hjyf = ?"),
                      {zfflag, zhlx, month});
}
