#pragma once

// The download choosers' date check and the unit postings query.

#include "Database.h"

#include <QDate>
#include <QString>

namespace zkw::workbook {
class GridSource;
}

// The check of a chooser's "下载": the message and the picker to focus, or the result (start "yyyyMMdd" +
// end "yyyyMMdd"). `staff` picks the staff chooser's wording of the first message.
struct PostingsRange {
    enum class Focus { None, Start, End };
    QString message;
    Focus focus = Focus::None;
    QString result;
};
PostingsRange CheckPostingsRange(const QDate& start, const QDate& end, const QDate& today, bool staff);

// The unit postings ordered by pay date: every row, or those of an account type code and a business type
// code (each empty for all).
QString UnitPostingsSql();
void OpenUnitPostings(zkw::db::Query& query, const QString& zhlx = {}, const QString& businessCode = {});

// A query grid's export: `emptyText` when there are no rows; the save dialog (the overwrite question),
// all rows, "保存成功!" or "保存失败!".
void ExportQueryGrid(const zkw::workbook::GridSource& grid, int rowCount, const QString& emptyText);
