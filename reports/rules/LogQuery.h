#pragma once

// The operation log query and the month check of the loan-repayment labels.

#include "Database.h"

#include <QDate>
#include <QString>

// The log's statement without conditions or order.
QString LogQueryBaseSql();
// Opens the log with no rows; the statement it ran (for sorting).
QString OpenEmptyLog(zkw::db::Query& query);
// The log from the start day 00:00:00 to the day after the end day 00:00:00, both included; of one type
// when `typeCode` is not empty. An end before the start is refused ("起始日期必须小于结束日期！") and the query
// is left as it was: empty result. Otherwise the statement run, without its order.
struct LogQueryRun {
    bool ran = false;
    QString sql;
};
LogQueryRun RunLogQuery(zkw::db::Query& query, const QDate& start, const QDate& end, const QString& typeCode);

// The check of the labels' month: empty text or a text not of 6 characters once trimmed gives the message.
QString CheckDrawMonth(const QString& text);
// A staff posting whose ctime begins with `month`.
bool HasLoanRepaymentMonth(const QString& month);
