#include "PaymentNotice.h"

#include "DataModule.h"
#include "SqlHelpers.h"

namespace {

// `table` is one of the two fixed names below.
bool noPendingTimeout(const QString& table)
{
    if (!DM) // formshots renders the pledge without a database
        return true;
    zkw::db::Query& q = DM->aqTemp;
    if (OpenSql(q, QStringLiteral("select result, zfflag from ") + table +
                       QStringLiteral(" order by workdatetime desc, rowid desc limit 1")) == 0)
        return true;
    return !(q.fieldByName(QStringLiteral("result")).asString() == QLatin1String("00CS") &&
             q.fieldByName(QStringLiteral("zfflag")).asString() == QLatin1String("1"));
}

} // namespace

bool NoPendingRemittance() { return noPendingTimeout(QStringLiteral("ZLOperSerial_HJ")); }

bool NoPendingSupplementary() { return noPendingTimeout(QStringLiteral("ZLOperSerial_BJ")); }
