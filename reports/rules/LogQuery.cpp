/*
 * Builds and runs the operation log query, and checks the month typed for the loan-repayment
 * labels. Both openers start from one base statement and return the text they ran without an
 * order, so a caller can sort by it.
 */
#include "LogQuery.h"

#include "DataModule.h"
#include "Messages.h"

using namespace Qt::StringLiterals;

QString LogQueryBaseSql()
{
    return u"select operid, operdate, opertype, opermemo from OperSerial"_s;
}

QString OpenEmptyLog(zkw::db::Query& query)
{
    const QString sql = LogQueryBaseSql() + u" where 1 = 0"_s;
    query.open(sql);
    return sql;
}

LogQueryRun RunLogQuery(zkw::db::Query& query, const QDate& start, const QDate& end, const QString& typeCode)
{
    if (end < start) {
        ShowError(u"起始日期必须小于结束日期！"_s);
        return {};
    }
    // operdate is stored as "yyyy-MM-dd hh:mm:ss", so text order is time order.
    QString sql = LogQueryBaseSql() + u" where operdate >= ? and operdate <= ?"_s;
    // The end day counts in full: an end of 2024-05-31 gives the upper limit "2024-06-01
    // 00:00:00".
    zkw::db::Params params{start.toString(u"yyyy-MM-dd 00:00:00"_s), end.addDays(1).toString(u"yyyy-MM-dd 00:00:00"_s)};
    if (!typeCode.isEmpty()) {
        sql += u" and opertype = ?"_s;
        params.positional.append(typeCode);
    }
    query.open(sql, params);
    if (query.recordCount() == 0)
        ShowInfo(u"没有查询到符合条件的记录"_s);
    // The text still holds its "?" marks, so running it again needs the same values bound.
    return {true, sql};
}

QString CheckDrawMonth(const QString& text)
{
    if (text.isEmpty())
        return u"请输入打印年月！"_s;
    if (text.trimmed().size() != 6)
        return u"请输入6位打印年月！"_s;
    return {};
}

// An empty month would match any row that has a ctime, so the text should pass CheckDrawMonth
// first.
bool HasLoanRepaymentMonth(const QString& month)
{
    // Compared as a prefix, not through LIKE, so that a typed "%" or "_" stays literal.
    return DM->Conn
        .scalar(u"select count(*) from tb03_pri_detail where substr(ctime, 1, length(?)) = ?"_s, {month, month})
        .toInt() > 0;
}
