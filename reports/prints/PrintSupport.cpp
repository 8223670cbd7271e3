/*
 * Gives the print routines an emptied memory table, reads person rows out of the shared row grid,
 * and breaks ID numbers and totals into the single characters that boxed forms need.
 */
#include "PrintSupport.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "DataModule.h"
#include "RptPub.h"
#include "StringGrid.h"

#include <stdexcept>

zkw::db::MemTable& RefillMemTable(const QString& name)
{
    if (!DM)
        throw std::runtime_error("打印时数据模块尚未建立");
    zkw::db::MemTable& table = DM->memTable(name);
    table.clear();
    return table;
}

QString RptGridCell(const QString& caption, int row)
{
    return RptInfo.RptGrid ? GridCell(RptInfo.RptGrid, caption, row) : QString();
}

void SetIdCharacters(QVariantMap& row, const QString& prefix, const QString& id, int count)
{
    // A 15-character ID with a count of 18 writes fields 16 to 18 as empty text, so the whole
    // field family exists in the row.
    for (int n = 1; n <= count; ++n)
        row.insert(prefix + QString::number(n), n <= id.size() ? QString(id.at(n - 1)) : QString());
}

QStringList NumberedNames(const QString& prefix, int last)
{
    QStringList names;
    for (int n = 1; n <= last; ++n)
        names.append(prefix + QString::number(n));
    return names;
}

RowGridRelease::~RowGridRelease()
{
    RptInfo.RptGrid = nullptr;
}

void SetBoxedSum(const QString& amount)
{
    const QString money = MoneyText(amount);
    SetReportText(QStringLiteral("sHJSumInArabic"), QString(money).remove(u'.'));
    SetReportText(QStringLiteral("sHJSumInChs"), AmountInWords(money));
}
