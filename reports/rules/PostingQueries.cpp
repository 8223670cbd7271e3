/*
 * Checks the date range of a postings download, queries the stored unit postings and exports a
 * query grid. A passing range comes back as one text of both dates, a failing one as a message and
 * the picker to focus.
 */
#include "PostingQueries.h"

#include "GridExport.h"
#include "Messages.h"

using namespace Qt::StringLiterals;

PostingsRange CheckPostingsRange(const QDate& start, const QDate& end, const QDate& today, bool staff)
{
    using F = PostingsRange::Focus;
    if (end < start)
        return {staff ? u"开始时间不允许大于结束时间!"_s : u"开始时间不允许大于结束日期!"_s, F::Start, {}};
    // Only the months are compared, so a later day of the current month passes.
    if (end.toString(u"yyyyMM"_s) > today.toString(u"yyyyMM"_s))
        return {u"结束时间不允许大于当前日期!"_s, F::End, {}};
    // Whole months of 30.4375 days between two dates without a time: at most 60 days pass.
    const qint64 ms = start.daysTo(end) * qint64(86400000);
    // The quotient is cut to whole months: 60 days give 1.97, so 1 and allowed; 61 days give
    // 2.004, so 2 and refused.
    if (qint64(double(ms) / (30.4375 * 86400000.0)) >= 2)
        return {u"一次最多下载两个月的数据!"_s, F::Start, {}};
    return {{}, F::None, start.toString(u"yyyyMMdd"_s) + end.toString(u"yyyyMMdd"_s)};
}

QString UnitPostingsSql()
{
    return u"select zhlx, unit_code, pay_date, substr(pay_date, 1, 4) || '-' || substr(pay_date, 5, 2) || '-' || "
           u"substr(pay_date, 7, 2) as pay_date_cn, pay_amount, ywlx, abstract from tb09_unit_detail0"_s;
}

void OpenUnitPostings(zkw::db::Query& query, const QString& zhlx, const QString& businessCode)
{
    QStringList conditions;
    zkw::db::Params params;
    // Each condition and its value are added together, so the marks and the bound values stay in
    // step.
    if (!zhlx.isEmpty()) {
        conditions << u"zhlx = ?"_s;
        params.positional.append(zhlx);
    }
    if (!businessCode.isEmpty()) {
        conditions << u"ywlx = ?"_s;
        params.positional.append(businessCode);
    }
    QString sql = UnitPostingsSql();
    if (!conditions.isEmpty())
        sql += u" where "_s + conditions.join(u" and "_s);
    query.open(sql + u" order by pay_date"_s, params);
}

void ExportQueryGrid(const zkw::workbook::GridSource& grid, int rowCount, const QString& emptyText)
{
    if (rowCount == 0) {
        ShowInfo(emptyText);
        return;
    }
    SaveGridAs(grid);
}
