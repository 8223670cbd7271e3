/*
 * Computes the amounts per department for the summary and fills the work table DepMonTJ for the
 * monthly statistics. DeptSummary reads the whole department tree first, then runs two sums for
 * each department over the staff of all the departments GetAllDep returns. FillDeptMonthStats
 * replaces the table's content within one transaction and reports an empty result after it.
 * ExportDeptSummary writes rows already computed and does not query again.
 */
#include "DeptStats.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "DataModule.h"
#include "GridExport.h"
#include "Messages.h"
#include "Sheet.h"
#include "SqlHelpers.h"
#include "StaffFilter.h"

using namespace Qt::StringLiterals;

namespace {

// Fen as "1234.50".
QString fenAmount(qint64 fen)
{
    // The sign is taken off first, since -5 / 100 is 0 and would lose it: -5 gives "-0.05" and
    // 123450 gives "1234.50".
    const QString sign = fen < 0 ? u"-"_s : QString();
    const qint64 a = fen < 0 ? -fen : fen;
    return sign + QString::number(a / 100) + u'.' + QString::number(a % 100).rightJustified(2, u'0');
}

// A sum over no rows still returns one row, holding NULL, which reads as 0.
qint64 sumFen(const QString& sql, const zkw::db::Params& params)
{
    zkw::db::Query q(&DM->Conn);
    q.open(sql, params);
    return q.eof() ? 0 : q.value(0, 0).toLongLong();
}

struct KindText {
    const char* code;
    const char* noData;
    const char* noRows;
};
KindText kindText(DeptStatKind kind)
{
    // The two texts follow the month in the error box: noData when no transaction of the kind
    // exists, noRows when none belongs to a linked person.
    switch (kind) {
    case DeptStatKind::Remittance:
        return {"F01", "的汇缴数据，不能出报表！", "的汇缴明细数据，不能出报表！"};
    case DeptStatKind::Supplementary:
        return {"F02", "的补缴数据，不能出报表！", "的补缴明细数据，不能出报表！"};
    case DeptStatKind::Withdrawal:
        break;
    }
    return {"F03", "的支取数据，不能出报表！", "的支取明细数据，不能出报表！"};
}

} // namespace

QStringList DeptSummaryTitles() { return {u"部门编号"_s, u"部门名称"_s, u"汇缴金额"_s, u"补缴金额"_s}; }

QList<DeptSummaryRow> DeptSummary(const QDate& today)
{
    // All links are collected before the first sum, because the departments below one may come
    // later in the table.
    QList<DeptLink> links;
    QList<QPair<QString, QString>> depts;
    {
        zkw::db::Query q(&DM->Conn);
        q.open(u"select deptid, deptname, masterid from department order by rowid"_s);
        for (q.first(); !q.eof(); q.next()) {
            const QString id = q.fieldByName(u"deptid"_s).asString().trimmed();
            depts.append({id, q.fieldByName(u"deptname"_s).asString().trimmed()});
            links.append({id, q.fieldByName(u"masterid"_s).asString().trimmed()});
        }
    }
    const QString month = today.toString(u"yyyyMM"_s);
    QList<DeptSummaryRow> out;
    for (const auto& [id, name] : depts) {
        // "000" stands for the staff without a department: nothing lies below it.
        const QStringList ids = id == u"000" ? QStringList{id} : GetAllDep(id, links);
        // One value is bound for each id, matching the number of placeholders made from the same
        // list.
        zkw::db::Params params;
        for (const QString& d : ids)
            params.positional.append(d);
        const QString staff = u"select e.pri_account from employee e join deptemp d on d.empid = e.empid "
                              u"where d.deptid in ("_s + InPlaceholders(int(ids.size())) + u')';
        // Each amount becomes whole fen before it is summed, so no binary fractions add up. The
        // rounding matters: 0.29 * 100 is slightly under 29, and the cast alone would cut it to
        // 28.
        const qint64 remittance = sumFen(u"select sum(cast(round(month_pay * 100) as integer)) from tb02_private "
                                         u"where hj_state = '010' and pri_account in ("_s + staff + u')', params);
        // A copy, because the first sum has no placeholder for the month. The month goes last, as
        // its question mark follows those of the staff query.
        zkw::db::Params withMonth = params;
        withMonth.positional.append(month);
        const qint64 supplementary =
            sumFen(u"select sum(cast(round(bjhe * 100) as integer)) from RPT_BJ where pri_account in ("_s + staff +
                       u") and length(workdate) = 8 and substr(workdate, 1, 6) = ?"_s,
                   withMonth);
        // An upper department's amounts include those of the departments below it, so adding up
        // the rows would count such staff more than once.
        out.append({id, name, YuanText(fenAmount(remittance)), YuanText(fenAmount(supplementary))});
    }
    return out;
}

bool FillDeptMonthStats(DeptStatKind kind, const QString& month, const QString& zhlx)
{
    const KindText k = kindText(kind);
    // Withdrawals of zero are left out. The same condition goes into the check and the insert, so
    // both look at the same transactions.
    const QString amount = kind == DeptStatKind::Withdrawal ? u" and ifnull(t.surplus_liv_hp, 0) <> 0"_s : QString();
    zkw::db::Params params;
    // Both statements below take these three values in this order.
    params.positional = {QString::fromLatin1(k.code), zhlx, month};
    QString message;
    {
        zkw::db::Transaction tx(DM->Conn);
        DM->Conn.exec(u"delete from DepMonTJ"_s);
        zkw::db::Query q(&DM->Conn);
        // A separate check, so that a month without transactions can be told apart from one whose
        // transactions belong to nobody linked to a department.
        q.open(u"select 1 from tb03_pri_detail t where t.summary = ? and t.zhlx = ? and substr(t.ctime, 1, 6) = ?"_s +
                   amount + u" limit 1"_s,
               params);
        if (q.eof()) {
            message = QString::fromUtf8(k.noData);
        } else {
            // The person is found through pri_account1, while the stored account is pri_account.
            // The inner joins drop staff without a department, and a person linked to two
            // departments gets a row for each.
            DM->Conn.exec(
                u"insert into DepMonTJ (zhlx, empid, deptid, pri_account, name, id_card_num, OperDate, MonSum) "
                u"select t.zhlx, e.empid, d.deptid, t.pri_account, b.name, b.id_card_num, t.ctime, t.surplus_liv_hp "
                u"from tb03_pri_detail t join employee e on e.pri_account = t.pri_account1 "
                u"join deptemp d on d.empid = e.empid join tb01_private_basic b on b.pri_account = e.pri_account "
                u"where ifnull(d.empid, '') <> '' and ifnull(d.deptid, '') <> '' and ifnull(b.unit_code, '') <> '' "
                u"and t.summary = ? and t.zhlx = ? and substr(t.ctime, 1, 6) = ?"_s +
                    amount + u" order by e.empid"_s,
                params);
            zkw::db::Query n(&DM->Conn);
            n.open(u"select 1 from DepMonTJ limit 1"_s);
            if (n.eof())
                message = QString::fromUtf8(k.noRows);
        }
        // Also reached when there is a message, so that the emptied table is kept and no rows of
        // an earlier run remain to be printed.
        tx.commit();
    }
    // The box comes after the transaction's block has ended, so the database is not held while it
    // is open.
    if (!message.isEmpty()) {
        ShowError(u"数据库中没有"_s + month + message);
        return false;
    }
    return true;
}

bool ExportDeptSummary(const QList<DeptSummaryRow>& rows)
{
    zkw::workbook::Sheet sheet;
    const QStringList titles = DeptSummaryTitles();
    for (int c = 0; c < titles.size(); ++c)
        sheet.setText(0, c, titles[c]);
    for (int r = 0; r < rows.size(); ++r) {
        const DeptSummaryRow& row = rows[r];
        // The cells follow the order of DeptSummaryTitles, and the two must be changed together.
        // The amounts go in as text, with their currency sign.
        const QString cells[] = {row.deptid, row.deptname, row.remittance, row.supplementary};
        for (int c = 0; c < 4; ++c)
            sheet.setText(r + 1, c, cells[c]);
    }
    return SaveSheetAs(sheet, u"保存成功!"_s);
}
