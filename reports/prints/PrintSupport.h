#pragma once

// Steps the print routines share besides the report layer's: the memory table a routine refills, the
// person rows of the row grid, ID numbers one character per field, and the names of field families for
// the contracts.

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zkw::db {
class MemTable;
}

// The data module's memory table `name`, emptied for a new fill.
zkw::db::MemTable& RefillMemTable(const QString& name);

// The cell of `RptInfo.RptGrid` under the header `caption` in person row `row` (1-based); empty without a grid.
QString RptGridCell(const QString& caption, int row);

// Field `prefix`n receives character n of `id`, for n = 1 … `count`; fields beyond the ID stay empty.
void SetIdCharacters(QVariantMap& row, const QString& prefix, const QString& id, int count = 18);

// `prefix`1 … `prefix``last`: the members of a variable or field family, written out for a contract.
QStringList NumberedNames(const QString& prefix, int last);

// Sets RptInfo.RptGrid to nothing when the routine ends, however it ends; the grid is the caller's.
struct RowGridRelease {
    RowGridRelease() = default;
    RowGridRelease(const RowGridRelease&) = delete;
    RowGridRelease& operator=(const RowGridRelease&) = delete;
    ~RowGridRelease();
};

// The total of a slip whose figures go one digit to a box: sHJSumInArabic the digits of `MoneyText`
// without the point, sHJSumInChs its Chinese capitals.
void SetBoxedSum(const QString& amount);
