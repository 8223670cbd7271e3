/*
 * Decides which month a remittance book may be printed for, checks the local records behind it,
 * lays the month's staff changes out in a grid and checks edited totals. CheckYearMonth comes
 * before RemittanceMonthOf and CheckExpectedMonth, which convert the same texts without checking
 * them. Results travel through the shared RptInfo and updateHJS. The queries share DM->aqTemp, so
 * a value is read out before the next one is opened. Field checks hand back a message with its
 * field, while CheckRemittanceData and BuildRemittanceChangeList show their messages themselves.
 */
#include "RemittanceBook.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DateRules.h"
#include "Messages.h"
#include "SqlHelpers.h"
#include "StringGrid.h"

using namespace Qt::StringLiterals;

namespace {

// Increases fill the first eight columns and decreases the last five. The loops in
// BuildRemittanceChangeList address cells by these names, so a renamed column must change there
// too.
const QString kChangeColumns = u"memo1;name1;idcard;account1;yjce1;salary;proportion;zlbj1;account2;name2;memo2;yjce2;zlbj2;"_s;

QString yesNo(const QString& isZL) { return isZL == QLatin1String("1") ? u"是"_s : u"否"_s; }

} // namespace

QString ExpectedRemittanceMonth(const QString& zhlx, const QDate& today)
{
    zkw::db::Query& q = DM->aqTemp;
    const QString thisMonth = today.toString(u"yyyyMM"_s);
    // Rows with a blank month are left out, so the first row by rowid that has one decides: 202412
    // there makes 202501 the expected month.
    const int rowsOfType = OpenSql(q, u"select last_pay_month from tb07_unit where zhlx = ? "
                                      u"and trim(coalesce(last_pay_month, '')) <> '' order by rowid"_s,
                                   {zhlx});
    const QString last = rowsOfType > 0 ? q.fieldByName(u"last_pay_month"_s).asString().trimmed() : QString();
    q.close();
    if (!last.isEmpty())
        return YmAddMonths(last, 1);
    // Reached only without a recorded month; this second query tells a type whose rows are all
    // blank from a type with no row.
    const bool hasRow = OpenSql(q, u"select zhlx from tb07_unit where zhlx = ?"_s, {zhlx}) > 0;
    q.close();
    return hasRow ? thisMonth : YmAddMonths(thisMonth, 1);
}

std::optional<FieldRefusal> CheckYearMonth(const QString& year, const QString& month)
{
    if (!IsYearText(year.trimmed()))
        return FieldRefusal{u"年份输入出错！"_s, hjs::kYear};
    if (!IsMonthText(month.trimmed()))
        return FieldRefusal{u"月份输入出错！"_s, hjs::kMonth};
    return std::nullopt;
}

QString RemittanceMonthOf(const QString& year, const QString& month)
{
    // Zero padding keeps the result at six characters, so that later code can cut it with left(4)
    // and mid(4, 2).
    return u"%1%2"_s.arg(year.trimmed().toInt(), 4, 10, QChar(u'0')).arg(month.trimmed().toInt(), 2, 10, QChar(u'0'));
}

std::optional<FieldRefusal> CheckExpectedMonth(const QString& year, const QString& month, const QString& expected)
{
    // Both months become the first of the month, so a typed "3" equals an expected "03".
    const QDate typed(year.trimmed().toInt(), month.trimmed().toInt(), 1);
    const QDate wanted = QDate::fromString(expected + u"01"_s, u"yyyyMMdd"_s);
    if (typed == wanted)
        return std::nullopt;
    return FieldRefusal{u"汇缴年月输入不正确，只能出"_s + expected.left(4) + u"年"_s + expected.mid(4, 2) +
                                 u"月的汇缴表！"_s,
                             hjs::kYear};
}

bool CheckRemittanceData()
{
    const QString zhlx = ZhlxCode(RptInfo.IsJBZkw ? u"0"_s : u"1"_s);
    zkw::db::Query& q = DM->aqTemp;
    // The supplementary variant only needs one RPT_BJ row dated RptInfo.Date or later, so limit 1
    // is enough.
    if (!HJ.isHJ) {
        const bool found = OpenSql(q, u"select operid from RPT_BJ where zhlx = ? and workdate >= ? limit 1"_s,
                                   {zhlx, RptInfo.Date}) > 0;
        q.close();
        if (!found)
            ShowInfo(u"没有补缴记录!"_s);
        return found;
    }
    // For a book of 202403 the unit data must show 202402 as last paid. A blank month, or no row
    // of the type, passes as well.
    const QString before = YmSubMonths(RptInfo.Date, 1);
    QString last;
    if (OpenSql(q, u"select last_pay_month from tb07_unit where zhlx = ? order by rowid"_s, {zhlx}) > 0)
        last = q.fieldByName(u"last_pay_month"_s).asString().trimmed();
    q.close();
    if (last == before || last.isEmpty())
        return true;
    ShowError(u"请先下载"_s + before.left(4) + u"年"_s + before.mid(4, 2) + u"月单位数据!"_s);
    return false;
}

QString ChangeListAccount(const QString& account, bool basic)
{
    // A basic account with 205 in characters 10 to 12 keeps its first nine: 123456789205 gives
    // 123456789. A supplementary one loses a leading 209 and keeps the next nine. Accounts of
    // another form come back unchanged.
    if (basic)
        return account.mid(9, 3) == QLatin1String("205") ? account.left(9) : account;
    return account.startsWith(QLatin1String("209")) ? account.mid(3, 9) : account;
}

bool BuildRemittanceChangeList(bool basic, const QDate& payDate, TStringGrid* grid)
{
    const MonthChanges month = RemittanceMonthChanges(ZhlxCode(basic ? u"0"_s : u"1"_s), payDate);
    const QList<MonthChange>& inc = month.increases;
    const QList<MonthChange>& dec = month.decreases;
    // Increases and decreases stand side by side, so the longer list sets the row count: 3 and 5
    // give 5 rows.
    const int total = int(std::max(inc.size(), dec.size()));
    if (total == 0) {
        ShowInfo(u"没有变更记录，不能出报表！"_s);
        return false;
    }
    RptInfo.NumKH = int(inc.size());
    RptInfo.TotalKH = ChangesFen(inc);
    RptInfo.NumZC = int(dec.size());
    RptInfo.TotalZC = ChangesFen(dec);
    RptInfo.TotalRecord = total;
    ResetInputGrid(kChangeColumns, total, grid);
    RptInfo.RptGrid = grid;
    const QString unsealCode = CodeOfText(CodeList205, kChangeUnsealingText);
    for (int i = 0; i < inc.size(); ++i) {
        const MonthChange& c = inc[i];
        // A pre-processing opening or transfer in has no account from the centre yet.
        const bool known = c.ywlx == unsealCode || c.isZL == QLatin1String("1");
        const int row = i + 1;
        SetGridCell(grid, u"memo1"_s, row, c.ywlx);
        SetGridCell(grid, u"name1"_s, row, c.name);
        SetGridCell(grid, u"idcard"_s, row, c.idcard);
        SetGridCell(grid, u"account1"_s, row, known ? ChangeListAccount(c.account, basic) : QString());
        SetGridCell(grid, u"yjce1"_s, row, c.yjce);
        SetGridCell(grid, u"salary"_s, row, c.salary);
        SetGridCell(grid, u"proportion"_s, row, c.proportion);
        SetGridCell(grid, u"zlbj1"_s, row, yesNo(c.isZL));
    }
    // Starts again at row 1, next to the increases. The two halves of a row are unrelated people,
    // and the shorter list leaves its half unfilled.
    for (int i = 0; i < dec.size(); ++i) {
        const MonthChange& c = dec[i];
        const int row = i + 1;
        SetGridCell(grid, u"account2"_s, row, ChangeListAccount(c.account, basic));
        SetGridCell(grid, u"name2"_s, row, c.name);
        SetGridCell(grid, u"memo2"_s, row, c.ywlx);
        SetGridCell(grid, u"yjce2"_s, row, c.yjce);
        SetGridCell(grid, u"zlbj2"_s, row, yesNo(c.isZL));
    }
    // Rounds up in tens: 20 changes give 2, 21 give 3.
    RptInfo.TotalNum = total / 10 + (total % 10 > 0 ? 1 : 0);
    RptInfo.NowNum = 1;
    return true;
}

std::optional<FieldRefusal> CheckEditedRemittance(const EditedRemittance& e)
{
    // toLongLong gives 0 for text that is no number, so a blank, "0" and "abc" are refused alike.
    const auto noCount = [](const QString& text) { return text.trimmed().toLongLong() == 0; };
    if (e.lastSum == 0)
        return FieldRefusal{u"请输入上月汇缴额"_s, hjs::kLastSum};
    // Amounts are in fen, so only whole yuan pass: 150000 is accepted, 150050 refused.
    if (e.lastSum % 100 != 0)
        return FieldRefusal{u"汇缴额不能为小数！"_s, hjs::kLastSum};
    if (e.thisSum == 0)
        return FieldRefusal{u"请输入本月汇缴额"_s, hjs::kThisSum};
    if (e.thisSum % 100 != 0)
        return FieldRefusal{u"汇缴额不能为小数！"_s, hjs::kThisSum};
    if (noCount(e.lastNum))
        return FieldRefusal{u"请输入上月汇缴人数"_s, hjs::kLastNum};
    if (noCount(e.thisNum))
        return FieldRefusal{u"请输入本月汇缴人数"_s, hjs::kThisNum};
    return std::nullopt;
}

// CheckEditedRemittance does not look at the additions and deductions, so zero amounts and blank
// counts can arrive here for them.
void FillUpdateHJS(const EditedRemittance& e)
{
    updateHJS.lasthj = FenShortText(e.lastSum);
    updateHJS.thisadd = FenShortText(e.thisAdd);
    updateHJS.thisdel = FenShortText(e.thisDel);
    updateHJS.thishj = FenShortText(e.thisSum);
    updateHJS.lasthjnum = e.lastNum.trimmed();
    updateHJS.thisaddnum = e.addNum.trimmed();
    updateHJS.thisdelnum = e.delNum.trimmed();
    updateHJS.thishjnum = e.thisNum.trimmed();
}
