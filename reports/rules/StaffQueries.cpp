/*
 * Builds and runs the staff account and staff posting queries and keeps the column choice of their
 * two grids. Each query starts from a base statement ending in "where 1 = 1", to which the staff
 * filter and, for postings, further conditions are appended with their values in step. The
 * caller's query object receives the rows, and the posting functions also return the statement
 * they ran. The column choice is stored as a mask under one key per grid and read back into global
 * flag arrays, whose order is that of the option names.
 */
#include "StaffQueries.h"

#include "DataModule.h"
#include "Messages.h"
#include "ServerIni.h"

using namespace Qt::StringLiterals;

namespace {

const QString kNoRows = u"没有查询到符合条件的记录"_s;

// An empty result is not an error: the query stays open with no rows, so the grid empties along
// with the message.
void openChecked(zkw::db::Query& query, const QString& sql, const zkw::db::Params& params)
{
    query.open(sql, params);
    if (query.recordCount() == 0)
        ShowInfo(kNoRows);
}

} // namespace

QList<QueryDept> ReadQueryDepartments()
{
    QList<QueryDept> out;
    zkw::db::Query q(&DM->Conn);
    q.open(u"select deptid, masterid, deptname from department where deptid <> '000' order by rowid"_s);
    for (q.first(); !q.eof(); q.next())
        out.append({q.fieldByName(u"deptid"_s).asString().trimmed(), q.fieldByName(u"masterid"_s).asString().trimmed(),
                    q.fieldByName(u"deptname"_s).asString().trimmed()});
    return out;
}

// Reduces the departments to the parent links that StaffFilterConditions takes, keeping their
// order.
QList<DeptLink> LinksOf(const QList<QueryDept>& depts)
{
    QList<DeptLink> out;
    for (const QueryDept& d : depts)
        out.append({d.deptid, d.masterid});
    return out;
}

QStringList QueryDeptItems(const QList<QueryDept>& depts, const QString& unitName)
{
    // The unit takes position 0, so the department at index i of depts is item i + 1.
    QStringList items{u"(000)"_s + unitName};
    for (const QueryDept& d : depts)
        items << u'(' + d.deptid + u')' + d.deptname;
    return items;
}

QString StaffAccountsSql() { return u"select * from v_zhxx_new where 1 = 1"_s; }

void OpenStaffAccounts(zkw::db::Query& query)
{
    // These states are hidden only in the opening view; QueryStaffAccounts can still find them. A
    // row whose hj_state is null does not appear here either, because "not in" is not true for
    // null.
    query.open(StaffAccountsSql() + u" and hj_state not in ('03x', '04x', '053', '9907')"_s);
}

void QueryStaffAccounts(zkw::db::Query& query, const UnsealFilter& filter, const QList<DeptLink>& depts)
{
    zkw::db::Params params;
    const QString sql = StaffAccountsSql() + StaffFilterConditions(filter, depts, params);
    openChecked(query, sql, params);
}

// A null or empty zhlx is tested first, so it is not taken for the supplementary fund by the final
// else. birth_month turns "1980-05" into "198005".
QString StaffPostingsSql()
{
    // birth_month only gives the shown birth month a column to sort by.
    return u"select sex_cn, case when ifnull(zhlx, '') = '' then '未知帐户类型 ' when zhlx = '10' then '基本' "
           u"else '补充' end as zhlx_cn, zhlx, pri_account, empid, deptname, deptid, name, alias, id_card_num, sex, "
           u"pay_month_cn, ctime_cn, ctime, pay_month, surplus_liv_hp, summary, summary_cn, birth_month_cn, "
           u"loan_state, replace(birth_month_cn, '-', '') as birth_month from v_zhmx_ex1 where 1 = 1"_s;
}

// A failure while opening is caught here and shown, and the empty return value tells the caller
// that there is no statement to work with.
QString OpenStaffPostings(zkw::db::Query& query)
{
    const QString sql = StaffPostingsSql();
    try {
        zkw::db::Transaction tx(DM->Conn);
        query.open(sql);
        tx.commit();
    } catch (const std::exception&) {
        ShowError(u"数据处理失败!"_s);
        return {};
    }
    return sql;
}

QString QueryStaffPostings(zkw::db::Query& query, const PostingFilter& filter, const QList<DeptLink>& depts)
{
    zkw::db::Params params;
    QString sql = StaffPostingsSql() + StaffFilterConditions(filter.staff, depts, params);
    // Appends a condition and its value together, after those of the staff filter, so the values
    // keep the order of the question marks. An empty value adds neither.
    const auto add = [&](const char* condition, const QString& value) {
        if (value.isEmpty())
            return;
        sql += u" and "_s + QLatin1String(condition);
        params.positional.append(value);
    };
    add("summary = ?", filter.summary);
    // Both ends of a range are included. Comparing as text is right because the year comes first
    // and the width is fixed: "20240131" sorts before "20240201".
    add("ctime >= ?", filter.ctimeFrom);
    add("ctime <= ?", filter.ctimeTo);
    add("pay_month >= ?", filter.payMonthFrom);
    add("pay_month <= ?", filter.payMonthTo);
    openChecked(query, sql, params);
    return sql;
}

QStringList ColumnOptionNames(OptionGrid grid)
{
    // The position of a name is its position in the stored mask, so moving or inserting one shifts
    // the meaning of masks already saved.
    if (grid == OptionGrid::Accounts)
        return {u"账户类型"_s, u"个人账户"_s, u"所属部门"_s, u"工号"_s,     u"姓名"_s,     u"修正名"_s,   u"身份证号"_s,
                u"账户状态"_s, u"工资"_s,     u"月缴存额"_s, u"出生年月"_s, u"性别"_s,     u"历年余额"_s, u"当年余额"_s,
                u"累计余额"_s, u"最后缴存年月"_s, u"累计补缴"_s, u"累计支取"_s, u"账户设立日期"_s};
    return {u"账户类型"_s, u"个人账号"_s, u"所属部门"_s, u"工号"_s,     u"姓名"_s,     u"修正名"_s,   u"身份证号码"_s,
            u"性别"_s,     u"出生年月"_s, u"发生日期"_s, u"业务日期"_s, u"业务种类"_s, u"业务金额"_s};
}

QString ColumnMaskKey(OptionGrid grid) { return grid == OptionGrid::Accounts ? u"ZGXX"_s : u"ZGZKW"_s; }

QString ColumnOptionsCaption(OptionGrid grid)
{
    return grid == OptionGrid::Accounts ? u"职工账户信息选项"_s : u"职工账户明细信息选项"_s;
}

QList<bool> CurrentColumnFlags(OptionGrid grid)
{
    const QString key = ColumnMaskKey(grid);
    const bool accounts = grid == OptionGrid::Accounts;
    // Parsing refills the global flag array of this grid, which the loop below then reads. The
    // loop runs over the option names, so the array must have at least as many entries.
    ParseColumnMask(ReadServerIniValue(key, DefaultColumnMask(key)),
                    accounts ? int(ZGXXColumnFlags.size()) : int(ZGZKWColumnFlags.size()));
    QList<bool> out;
    for (int i = 0; i < int(ColumnOptionNames(grid).size()); ++i)
        out << (accounts ? ZGXXColumnFlags[size_t(i)] : ZGZKWColumnFlags[size_t(i)]);
    return out;
}

bool SaveColumnOptions(OptionGrid grid, const QList<bool>& ticked)
{
    // An empty list is refused too, since it contains no true.
    if (!ticked.contains(true)) {
        ShowError(u"请至少选择一项显示列！"_s);
        return false;
    }
    QStringList flags;
    for (bool t : ticked)
        flags << (t ? u"1"_s : u"0"_s);
    // Only the setting is written; the global flags change when CurrentColumnFlags next reads it.
    if (!WriteServerIniValue(ColumnMaskKey(grid), flags.join(u'-'))) {
        ShowError(u"保存失败!"_s);
        return false;
    }
    return true;
}
