/*
 * Builds and prints the unit's remittance slip in a paper and a direct-connect layout.
 * PrepareRemittanceSlip gathers the unit's account, counts and sums into the global RptHJS, and
 * the print routines copy from it, from HJ and from RptInfo into report variables. The paper
 * routine sets RptInfo.czTime and runs the preparation itself, while the direct one prints RptHJS
 * as it finds it, so its caller must have prepared it. HJ.isHJ decides whether the monthly summary
 * or the count of RPT_BJ rows is printed, and RptInfo.IsJBZkw selects the fund.
 */
#include "RemittancePrints.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "MonthChanges.h"
#include "OnlineOperations.h"
#include "PrintSupport.h"
#include "Records.h"
#include "ReportContract.h"
#include "RptPub.h"
#include "SqlHelpers.h"

using namespace Qt::StringLiterals;

namespace {

const QString kPaperSlip = u"岷安市公积金汇缴书.xml"_s;
const QString kDirectSlip = u"岷安市公积金汇缴书_直联.xml"_s;

// setSummary matches values to these names by position: four sums first, then four counts, each
// group as last month, increase, decrease, this month. A change of order here must be made in its
// callers too.
const QStringList kSummary{u"sLastMonSum"_s,   u"sMonIncSum"_s,   u"sMonDecSum"_s,   u"sThisMonSum"_s,
                           u"sLastMonCount"_s, u"sMonIncCount"_s, u"sMonDecCount"_s, u"sThisMonCount"_s};

const ReportContractRegistrar paperContract({
    u"PrintRemittanceSlip"_s, {kPaperSlip},
    QStringList{u"sDate"_s, u"sYear"_s, u"sMon"_s, u"sTitle"_s, u"sCmpName"_s, u"sCmpAcco"_s, u"sPayBank"_s,
                u"sPayAccount"_s, u"sPayAccountName"_s, u"sChequeNO"_s, u"sIsHJ"_s, u"sIsBJ"_s,
                u"sHJSumInArabic"_s, u"sHJSumInChs"_s, u"sBJCount"_s}
        + kSummary,
    {}, {}, {u"Picture1"_s, u"Picture2"_s}, {}});

const ReportContractRegistrar directContract({
    u"PrintRemittanceSlipDirect"_s, {kDirectSlip},
    QStringList{u"sDate"_s, u"sYear"_s, u"sMon"_s, u"sTitle"_s, u"sCmpName"_s, u"sCmpAcco"_s, u"sPayBank"_s,
                u"sPayAccount"_s, u"sChequeNO"_s, u"sIsHJ"_s, u"sIsBJ"_s, u"sHJSumInArabic"_s, u"sHJSumInChs"_s,
                u"sBJCount"_s}
        + kSummary,
    {}, {}, {u"Picture1"_s}, {}});

struct Tally {
    QString count;
    QString sum; // "0" when there is none
};

// Count and sum of `amount` over the rows of an open query, summed in fen.
Tally tallyRows(zkw::db::Query& q, const QString& amount)
{
    qint64 fen = 0;
    int count = 0;
    // The loop starts at the current row and leaves the query at its end, so a query can be
    // tallied only once per opening. Adding whole fen avoids floating-point rounding: 0.10 and
    // 0.20 add up as 10 + 20 = 30 fen.
    for (; !q.eof(); q.next(), ++count)
        fen += FenOfText(q.fieldByName(amount).asString());
    return {QString::number(count), count == 0 ? u"0"_s : FenShortText(fen)};
}

// Count and sum of the changes, as the slip shows them: "0" when there is none.
Tally tallyChanges(const QList<MonthChange>& changes)
{
    return {QString::number(changes.size()), changes.isEmpty() ? u"0"_s : FenShortText(ChangesFen(changes))};
}

void setSummary(const QStringList& values)
{
    // A list shorter than the names gives empty text for the rest, so a missing figure prints
    // blank.
    for (int i = 0; i < kSummary.size(); ++i)
        SetReportText(kSummary[i], values.value(i));
}

} // namespace

void PrepareRemittanceSlip()
{
    // A fresh record keeps the figures of an earlier slip out of the branches below, which each
    // fill only some of the fields.
    RptHJS = TRptHJS();
    const QString zhlx = ZhlxCode(RptInfo.IsJBZkw ? u"0"_s : u"1"_s);
    RptHJS.sTitle = u"岷安市住房公积金汇缴书"_s;
    // This query must stay on its row while RemittanceMonthChanges runs, because last month's
    // count and amount are read from it after that call.
    zkw::db::Query& unit = DM->aqTemp1;
    const bool hasUnit =
        OpenSql(unit, u"select unit_code, premon_pay_num, premon_pay_amount from tb07_unit where zhlx = ? "
                      "order by rowid"_s,
                {zhlx}) > 0;
    if (hasUnit)
        RptHJS.sCmpAcco = unit.fieldByName(u"unit_code"_s).asString();
    if (HJ.isHJ) {
        RptHJS.sIsHJ = u"1"_s;
        RptHJS.sIsBJ = u"0"_s;
        // The change list handed in with the book counts these same changes.
        const MonthChanges changes = RemittanceMonthChanges(zhlx, RptInfo.czTime);
        // Without a unit row there is no previous month to build on, so the increases alone stand
        // as this month's figures: three added persons give a count of 3.
        if (!hasUnit) {
            const Tally inc = tallyChanges(changes.increases);
            RptHJS.sThisMonCount = inc.count;
            RptHJS.sThisMonSum = inc.sum;
        } else {
            // This branch leaves this month's count and sum unset; they are filled at the end,
            // when WebGetZLHJInfo succeeds.
            RptHJS.sLastMonCount = unit.fieldByName(u"premon_pay_num"_s).asString();
            RptHJS.sLastMonSum = unit.fieldByName(u"premon_pay_amount"_s).asString();
            const Tally inc = tallyChanges(changes.increases);
            RptHJS.sMonIncCount = inc.count;
            RptHJS.sMonIncSum = inc.sum;
            const Tally dec = tallyChanges(changes.decreases);
            RptHJS.sMonDecCount = dec.count;
            RptHJS.sMonDecSum = dec.sum;
        }
    } else {
        RptHJS.sIsBJ = u"1"_s;
        RptHJS.sIsHJ = u"0"_s;
        zkw::db::Query& q = DM->aqTemp;
        // Both ends of the range count. It runs from the basic fund's last pay date to czTime,
        // whichever fund is being printed.
        OpenSql(q, u"select bjhe from RPT_BJ where zhlx = ? and workdate >= ? and workdate <= ?"_s,
                {zhlx, BasicLastPayDate(), RptInfo.czTime.toString(u"yyyyMMdd"_s)});
        const Tally bj = tallyRows(q, u"bjhe"_s);
        RptHJS.sBJCount = bj.count;
        RptHJS.sThisMonSum = bj.sum;
    }

    // The type has to be set after the clearing, which would otherwise wipe it, and before
    // WebGetZLHJInfo, whose answer is read from this same record.
    ClearZlHbjInfo();
    ZLHBJInfo.sZHLX = zhlx;
    // The order of the conditions matters: the call is made only for a remittance book with a unit
    // row. When it is skipped or returns false, the figures gathered above stand.
    if (HJ.isHJ && hasUnit && WebGetZLHJInfo()) {
        RptHJS.sThisMonSum = ZLHBJInfo.sAmount;
        RptHJS.sThisMonCount = ZLHBJInfo.sNumber;
    }
}

void PrintRemittanceSlip(bool edited, const QDate& printDate)
{
    if (!LoadReportTemplate(kPaperSlip))
        return;
    ReportGuard guard;
    RowGridRelease gridRelease;
    // czTime must be set before the preparation, which uses it as the cut-off for the month's
    // changes and for the RPT_BJ rows.
    RptInfo.czTime = printDate;
    PrepareRemittanceSlip();
    if (!RptInfo.IsJBZkw) {
        // Only the supplementary fund loads these pictures. A failed Picture1 ends the routine
        // before the preview; the result for Picture2 does not affect the slip.
        if (!LoadReportPicture(u"Picture1"_s, u"补.bmp"_s))
            return;
        LoadReportPicture(u"Picture2"_s, u"补.bmp"_s);
    }
    SetReportDate(u"sDate"_s, printDate);
    SetReportText(u"sYear"_s, RptInfo.hjyear);
    SetReportText(u"sMon"_s, RptInfo.hjmonth);
    SetReportValue(u"sTitle"_s, RptHJS.sTitle);
    SetReportText(u"sCmpName"_s, SysInfo.CompanyName);
    SetReportText(u"sCmpAcco"_s, RptHJS.sCmpAcco);
    SetReportText(u"sPayBank"_s, HJ.Bank);
    SetReportText(u"sPayAccount"_s, HJ.Account);
    SetReportText(u"sPayAccountName"_s, HJ.AccountName);
    SetReportText(u"sChequeNO"_s, HJ.aNumber);
    SetReportText(u"sIsHJ"_s, RptHJS.sIsHJ);
    SetReportText(u"sIsBJ"_s, RptHJS.sIsBJ);
    // The prepared total is written for each kind of slip and replaced below only when hand-edited
    // figures are printed.
    const QString total = MoneyText(RptHJS.sThisMonSum);
    SetReportText(u"sHJSumInArabic"_s, total);
    SetReportText(u"sHJSumInChs"_s, AmountInWords(total));
    if (!HJ.isHJ) {
        SetReportText(u"sBJCount"_s, RptHJS.sBJCount);
        // Blanks the year and month written above, so a slip for supplementary payments prints
        // without a month.
        SetReportText(u"sYear"_s, QString());
        SetReportText(u"sMon"_s, QString());
    } else if (edited) {
        const TupdateHJS& u = updateHJS;
        setSummary({YuanText(u.lasthj), YuanText(u.thisadd), YuanText(u.thisdel), YuanText(u.thishj), u.lasthjnum,
                    u.thisaddnum, u.thisdelnum, u.thishjnum});
        // The figures print as they are stored in thishj, while the capitals are made from its
        // MoneyText form; both replace the prepared total.
        SetReportText(u"sHJSumInArabic"_s, u.thishj);
        SetReportText(u"sHJSumInChs"_s, AmountInWords(MoneyText(u.thishj)));
    } else {
        const TRptHJS& r = RptHJS;
        setSummary({YuanText(r.sLastMonSum), YuanText(r.sMonIncSum), YuanText(r.sMonDecSum), YuanText(r.sThisMonSum),
                    r.sLastMonCount, r.sMonIncCount, r.sMonDecCount, r.sThisMonCount});
    }
    ShowCutLineNotice();
    ShowReportPreview();
}

void PrintRemittanceSlipDirect(const QDate& printDate)
{
    if (!LoadReportTemplate(kDirectSlip))
        return;
    ReportGuard guard;
    RowGridRelease gridRelease;
    if (!RptInfo.IsJBZkw && !LoadReportPicture(u"Picture1"_s, u"补.bmp"_s))
        return;
    const TRptHJS& r = RptHJS;
    SetReportDate(u"sDate"_s, printDate);
    SetReportValue(u"sTitle"_s, r.sTitle);
    SetReportText(u"sCmpName"_s, SysInfo.CompanyName);
    SetReportText(u"sCmpAcco"_s, r.sCmpAcco);
    SetReportText(u"sPayBank"_s, HJ.Bank);
    SetReportText(u"sPayAccount"_s, HJ.Account);
    SetReportText(u"sChequeNO"_s, HJ.aNumber);
    SetReportText(u"sIsHJ"_s, r.sIsHJ);
    SetReportText(u"sIsBJ"_s, r.sIsBJ);
    // The paper slip keeps the decimal point in its total; here the digits go one to a box, so
    // SetBoxedSum drops it.
    SetBoxedSum(r.sThisMonSum);
    // updateHJS is not read here, so hand-edited figures reach this slip only if the caller has
    // put them into RptHJS.
    if (HJ.isHJ) {
        SetReportText(u"sYear"_s, RptInfo.hjyear);
        SetReportText(u"sMon"_s, RptInfo.hjmonth);
        setSummary({YuanText(r.sLastMonSum), YuanText(r.sMonIncSum), YuanText(r.sMonDecSum), YuanText(r.sThisMonSum),
                    r.sLastMonCount, r.sMonIncCount, r.sMonDecCount, r.sThisMonCount});
    } else {
        SetReportText(u"sYear"_s, QString());
        SetReportText(u"sMon"_s, QString());
        SetReportText(u"sBJCount"_s, r.sBJCount);
    }
    ShowCutLineNotice();
    ShowReportPreview();
}
