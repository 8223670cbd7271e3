/*
 * Holds the rules for entering a supplementary payment of one or two periods, from calculating the
 * amounts to writing out the accepted entry. RecalcSubtotals must run after each change of a month
 * or monthly amount, because VerifyInput compares the stored subtotals with a fresh calculation.
 * CheckPeriodOverlap is a separate test that VerifyInput does not include. WriteSupplementaryEntry
 * checks nothing itself, so it belongs after both have passed. Amounts are whole fen and months
 * are "yyyymm" text.
 */
#include "SupplementaryEntry.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DateRules.h"
#include "Records.h"
#include "Messages.h"
#include "ServerIni.h"
#include "SqlHelpers.h"
#include "WebUtils.h"
#include "YJCECal.h"

#include <QDate>

#include <algorithm>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// A subtotal field shows at most 99999 yuan; a larger product fails the subtotal check.
constexpr qint64 kFieldCap = 9999900;
// The most a money field holds (15 digits of fen); the total of two full subtotals stays far below it.
constexpr qint64 kMoneyMax = 99999999999999;

// Text comparison orders months correctly because "yyyymm" has a fixed width. Both ends count as
// inside.
bool lies(const QString& month, const SupplementaryPeriod& p) { return month >= p.from && month <= p.to; }

// The period, each month one back, lies within one parameter row of the deposit calculator.
bool withinFundYear(const SupplementaryPeriod& p)
{
    // A period of 202407 to 202506 is therefore tested as 202406 to 202505.
    return YJCECal.checkCrossZKWYear(YmSubMonths(p.from, 1), YmSubMonths(p.to, 1));
}

QString quoted(const QString& text) { return u'"' + text + u'"'; }

} // namespace

QStringList SupplementaryReasons()
{
    QStringList items;
    // An entry's reason is an index into this filtered list, not into CodeList204, so a selection
    // box must be filled from here in the same order.
    for (const QString& item : CodeList204)
        if (!CodeOf(item).isEmpty())
            items << item;
    return items;
}

QString SupplementaryStartMonth(const QString& zhlx)
{
    static const QRegularExpression ym(u"^\\d{4}(0[1-9]|1[0-2])$"_s);
    zkw::db::Query& q = DM->aqTemp;
    QString month;
    if (OpenSql(q, u"select last_pay_month from tb07_unit where zhlx = ? limit 1"_s, {zhlx}) > 0)
        month = q.fieldByName(u"last_pay_month"_s).asString().trimmed();
    q.close();
    // A missing month or one such as "202413" falls back to the current month.
    return ym.match(month).hasMatch() ? month : QDate::currentDate().toString(u"yyyyMM"_s);
}

// Equal months pass, which allows a period of a single month.
bool VerifyDate(const QString& from, const QString& to) { return to >= from; }

qint64 SupplementaryMoney(const SupplementaryPeriod& p)
{
    const int months = YmMonthCount(p.from, p.to);
    // A reversed period gives 0 rather than a negative amount; 20000 fen over 3 months gives
    // 60000.
    return months > 0 ? p.monthly * months : 0;
}

void RecalcSubtotals(SupplementaryEntry& e)
{
    // The cap makes oversized amounts detectable: 2000000 fen over 6 months is 12000000, stored as
    // 9999900, and VerifyInput then refuses the entry because the two differ.
    e.p1.subtotal = std::clamp<qint64>(SupplementaryMoney(e.p1), 0, kFieldCap);
    if (e.twoPeriods)
        e.p2.subtotal = std::clamp<qint64>(SupplementaryMoney(e.p2), 0, kFieldCap);
}

qint64 SupplementaryTotal(const SupplementaryEntry& e)
{
    // Period 2 may hold an old subtotal while it is switched off, since RecalcSubtotals skips it
    // then.
    return e.p1.subtotal + (e.twoPeriods ? e.p2.subtotal : 0);
}

std::optional<FieldRefusal> CheckPeriodOverlap(const SupplementaryEntry& e)
{
    if (!e.twoPeriods)
        return std::nullopt;
    if (lies(e.p1.from, e.p2))
        return FieldRefusal{u"补缴明细1的 "_s + quoted(u"日期起始"_s) + u" 与明细2中的 "_s + quoted(u"日期范围"_s) +
                                        u" 有重复 ！ "_s,
                                    bjcs::kFrom1};
    if (lies(e.p1.to, e.p2))
        return FieldRefusal{u"补缴明细1的 "_s + quoted(u"日期截止"_s) + u" 与明细2中的 "_s + quoted(u"日期范围"_s) +
                                        u" 有重复！ "_s,
                                    bjcs::kTo1};
    // The first two tests miss a second period lying wholly inside the first. With 202401 to
    // 202406 and 202403 to 202404, neither end of period 1 is in period 2, but the start of period
    // 2 is in period 1.
    if (lies(e.p2.from, e.p1) || lies(e.p2.to, e.p1))
        return FieldRefusal{u"补缴明细1的 "_s + quoted(u"日期范围"_s) + u" 已包含， 明细2中的 "_s +
                                        quoted(u"日期范围"_s) + u" ！ "_s,
                                    bjcs::kFrom2};
    return std::nullopt;
}

std::optional<FieldRefusal> VerifyInput(const SupplementaryEntry& e)
{
    using R = FieldRefusal;
    const bool two = e.twoPeriods;
    // An even whole number of yuan: a multiple of 2 yuan, so a fraction fails too.
    const auto even = [](qint64 fen) { return fen % 200 == 0; };
    // The checks stop at the first refusal, so their order decides which message and field the
    // user gets. Date order comes before the fund-year and subtotal checks, which assume a period
    // that runs forward.
    if (e.reason < 0)
        return R{u"请选择补缴原因！"_s, bjcs::kReason};
    if (!VerifyDate(e.p1.from, e.p1.to))
        return R{u"明细1中的起始时间应小于结束时间！"_s, bjcs::kFrom1};
    if (!withinFundYear(e.p1))
        return R{u"明细1中的补缴时间不能跨越公积金年度！"_s, bjcs::kFrom1};
    if (e.p1.subtotal == 0)
        return R{u"明细1中补缴额小计必须大于0！"_s, bjcs::kMonthly1};
    if (two) {
        if (!VerifyDate(e.p2.from, e.p2.to))
            return R{u"明细2中的起始时间应小于结束时间！"_s, bjcs::kFrom2};
        if (!withinFundYear(e.p2))
            return R{u"明细2中的补缴时间不能跨越公积金年度！"_s, bjcs::kFrom2};
        if (e.p2.subtotal == 0)
            return R{u"明细2中月补缴额小计必须大于0！"_s, bjcs::kMonthly2};
    }
    if (e.p1.ratio.trimmed().isEmpty())
        return R{u"请输入明细1中的缴存比例！"_s, bjcs::kRatio1};
    if (e.p1.monthly == 0)
        return R{u"明细1中月补缴额必须大于0！"_s, bjcs::kMonthly1};
    // 20200 fen passes, while 20100 (201 yuan) leaves 100 and 20050 leaves 50, so both are
    // refused.
    if (!even(e.p1.monthly))
        return R{u"月缴补缴额必须是2的整数倍!"_s, bjcs::kMonthly1};
    if (e.p1.subtotal != SupplementaryMoney(e.p1))
        return R{u"明细1补缴金额小计不等于月补缴金额乘以补缴时间！"_s, bjcs::kMonthly1};
    if (two) {
        if (e.p2.subtotal != SupplementaryMoney(e.p2))
            return R{u"明细2补缴金额小计不等于月补缴金额乘以补缴时间！"_s, bjcs::kMonthly2};
        if (e.p2.ratio.trimmed().isEmpty())
            return R{u"请输入明细2中的缴存比例！"_s, bjcs::kRatio2};
        if (e.p2.monthly == 0)
            return R{u"明细2中月补缴额必须大于0！"_s, bjcs::kMonthly2};
        if (!even(e.p2.monthly))
            return R{u"月缴补缴额必须是2的整数倍!"_s, bjcs::kMonthly2};
    }
    if (SupplementaryTotal(e) > kMoneyMax)
        return R{u"补缴金额合计超出允许的金额范围！"_s, bjcs::kMonthly1};
    return std::nullopt;
}

void WriteSupplementaryEntry(const SupplementaryEntry& e)
{
    // The fourth reason hands back no ratio and no monthly amount of period 1.
    const bool fourth = e.reason == 3;
    const QString sep(DateSeparator());
    // An index outside the list gives an empty text instead of failing.
    BJ.Course = SupplementaryReasons().value(e.reason);
    BJ.BJbgdate1 = e.p1.from;
    BJ.BJeddate1 = e.p1.to;
    BJ.BJDate1 = e.p1.from + sep + e.p1.to;
    BJ.BJBL1 = fourth ? QString() : e.p1.ratio + u'%';
    BJ.YBJE1 = fourth ? u"0.00"_s : FenShortText(e.p1.monthly);
    // The subtotal is written for the fourth reason as well, so it still agrees with the total
    // below.
    BJ.BJXJ1 = FenShortText(e.p1.subtotal);
    if (e.twoPeriods) {
        BJ.BJbgdate2 = e.p2.from;
        BJ.BJeddate2 = e.p2.to;
        BJ.BJDate2 = e.p2.from + sep + e.p2.to;
        BJ.BJBL2 = e.p2.ratio + u'%';
        BJ.YBJE2 = FenShortText(e.p2.monthly);
        BJ.BJXJ2 = FenShortText(e.p2.subtotal);
    } else {
        // Without a second period these are set explicitly, so that values of an earlier
        // two-period entry do not remain.
        BJ.BJDate2.clear();
        BJ.BJBL2.clear();
        BJ.YBJE2 = u"0.00"_s;
        BJ.BJXJ2 = u"0.00"_s;
    }
    BJ.BJhj = FenShortText(SupplementaryTotal(e));
}

void OpenYearlyLimitsPage() { OpenCentreLink(ReadServerIniValue(u"YearlyLimitsPage"_s)); }
