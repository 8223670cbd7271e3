/*
 * Validates and stores a salary stop for the accounts held in the shared records FC and FC2.
 * CheckSalaryStop must run first, because it puts the reason and term there that SaveSalaryStop
 * later writes to the database.
 */
#include "SalaryStop.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "Messages.h"
#include "PreparedSave.h"
#include "SqlHelpers.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace {

bool changedInMonth(const QString& account, const QString& month)
{
    zkw::db::Query q(&DM->Conn);
    // The first six characters of a "yyyymmdd" workdate are its month; one hit is enough, hence
    // the limit.
    return OpenSql(q, u"select 1 from RPT_BG where pri_account = ? and substr(workdate, 1, 6) = ? limit 1"_s,
                   {account, month}) > 0;
}

} // namespace

QStringList SalaryStopReasonItems()
{
    QStringList items;
    for (const QString& item : CodeList109)
        if (!CodeOf(item).isEmpty())
            items << u'(' + CodeOf(item) + u')' + TextOf(item);
    return items;
}

QStringList SalaryStopTermItems()
{
    // The prompt takes place 0, so an item's place equals its number of months, which
    // CheckSalaryStop relies on.
    QStringList items{u"请选择"_s};
    for (int m = 1; m <= 12; ++m)
        items << QString::number(m) + u"个月"_s;
    return items;
}

CheckResult CheckSalaryStop(const QString& reasonItem, int termIndex)
{
    // The reason is stored before the term is checked, so it stays in both records even when the
    // term is refused.
    FC.sReasons = reasonItem;
    FC2.sReasons = reasonItem;
    // Covers the prompt at 0 and a negative index for no selection. Index 3 is stored as "3",
    // meaning three months.
    if (termIndex <= 0)
        return RefuseWith(ShowInfo, u"请选择停缴期限！"_s, u"ComboBox2"_s);
    FC.TXTJDeadline = QString::number(termIndex);
    FC2.TXTJDeadline = FC.TXTJDeadline;
    return CheckResult::pass();
}

bool SaveSalaryStop(const QDate& date, bool basic, bool supplementary)
{
    const QString month = date.toString(u"yyyyMM"_s);
    // Done before any write, and one changed account blocks both.
    if ((basic && changedInMonth(FC.sEmpAccos, month)) || (supplementary && changedInMonth(FC2.sEmpAccos, month))) {
        ShowError(u"操作失败！该账号（基本或补充）已经存在变更记录，请先在变更记录中做处理"_s);
        return false;
    }
    // The basic account goes in first when it takes part, so it is the one whose memo goes with
    // the shared operation id; a supplementary account alone takes that role itself.
    std::vector<const TFC*> stopped;
    if (FC.ZkwTypes == u"10"_s)
        stopped.push_back(&FC);
    if (FC2.ZkwTypes == u"20"_s && FC2.TXTJ_With_bc)
        stopped.push_back(&FC2);
    if (stopped.empty())
        return false;
    const QString opertype = CodeOfText(CodeList104, kFormStopSealingText);
    const auto memoOf = [](const TFC* fc) { return u"公积金账号:"_s + fc->sEmpAccos + u"停薪停缴"_s; };
    const QString workdate = date.toString(u"yyyyMMdd"_s);
    const auto rows = [&](zkw::db::Connection& conn, const QString& operId, const QDateTime& now) {
        for (const TFC* fc : stopped) {
            conn.exec(u"insert into RPT_FC (operid, workdate, zhlx, pri_account, fcyy, TXTJDeadline) "
                      "values (?, ?, ?, ?, ?, ?)"_s,
                      {operId, workdate, fc->ZkwTypes, fc->sEmpAccos, CodeOf(fc->sReasons), fc->TXTJDeadline});
            // The first account's audit row takes the business's id (written after these rows); each
            // further one its own.
            if (fc != stopped.front())
                LogOperationOn(conn, opertype, memoOf(fc), now);
            conn.exec(u"insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, yjce, ywlx, zy, "
                      "flag, isZL, TJDeadline, DXHTJReason) values (?, ?, ?, ?, ?, ?, ?, ?, '35', '1', '0', ?, ?)"_s,
                      {operId, workdate, fc->ZkwTypes, fc->sEmpAccos, fc->sEmpNames, fc->sIDNos, fc->Moneys.toDouble(),
                       CodeOfText(CodeList205, kChangeSealingText), fc->TXTJDeadline, CodeOf(fc->sReasons)});
        }
    };
    return SavePreparedBusiness(rows, opertype, memoOf(stopped.front()), u"保存成功！"_s);
}
