/*
 * Prints three applications to stop payment on staff accounts. The salary stop takes its staff as
 * ready-joined text from FC and FC2 and puts everything into variables, while pending transfer and
 * pending close refill a memory table with one row per person of RptInfo's grid. setHeader writes
 * the date and contact block for all three, and setPendingHeader adds what the two grid-based
 * forms share. The contact record TJJBXX, the rosters or the grid, and RptInfo.TotalRecord must be
 * filled before the call.
 */
#include "StopPaymentPrints.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "Clock.h"
#include "CodeLists.h"
#include "DateRules.h"
#include "PrintSupport.h"
#include "Records.h"
#include "ReportContract.h"
#include "RptPub.h"
#include "SqlHelpers.h"
#include "TextUtils.h"

using namespace Qt::StringLiterals;

namespace {

const QString kSalaryStop = u"岷安市住房公积金账户停缴申请表(停薪停缴基本_补充).xml"_s;
const QString kPendingTransfer = u"岷安市住房公积金账户停缴申请表(待转出基本_补充).xml"_s;
const QString kPendingClose = u"岷安市住房公积金账户停缴申请表(待销户基本_补充).xml"_s;

// This number drives both the contract's names and the printing loop, so the two stay in step. It
// must match the reason rows of the template.
constexpr int kReasonRows = 7;

// Variables every stop application prints: the date, the unit and its contact block.
QStringList headerVariables()
{
    return {u"sYear"_s, u"sMonth"_s, u"sDay"_s, u"sCmpName"_s, u"sParentUnit"_s, u"sAddress"_s, u"sPostCode"_s,
            u"sContacter"_s, u"sTel"_s};
}

// Nine header names, six for accounts and staff, and five families of seven rows make 50
// variables.
QStringList salaryStopVariables()
{
    QStringList v = headerVariables();
    v << u"sEmpNames"_s << u"sIDNo"_s << u"sCmpAcco"_s << u"sEmpAccos"_s << u"sCmpAcco_BC"_s << u"sEmpAccos_bc"_s;
    for (const QString& family : {u"R"_s, u"BG_Y"_s, u"BG_M"_s, u"ED_Y"_s, u"ED_M"_s})
        v += NumberedNames(family, kReasonRows);
    return v;
}

QStringList pendingVariables(bool transfer)
{
    QStringList v = headerVariables();
    v << u"isBC"_s << u"sCmpAcco"_s << u"sCmpAcco_BC"_s << u"sHJDate"_s << u"sEmpNum"_s;
    // Only the transfer form prints a period, so the begin and end names belong to its contract
    // alone.
    if (transfer)
        v << u"BG_Y"_s << u"BG_M"_s << u"ED_Y"_s << u"ED_M"_s << u"id"_s;
    return v;
}

const ReportContractRegistrar salaryStopContract({
    u"PrintStopPaymentApplication"_s, {kSalaryStop}, salaryStopVariables(), {}, {}, {}, {}});

const ReportContractRegistrar pendingTransferContract({
    u"PrintStopPaymentPendingTransfer"_s, {kPendingTransfer}, pendingVariables(true), u"RMDBDataSet_DZCTJSQB"_s,
    {{u"RMDBDataSet_DZCTJSQB"_s, QStringList{u"id"_s, u"fEmpName"_s, u"fEmpAcco"_s} + NumberedNames(u"I"_s, 18)}},
    {}, {u"ZLbiaoji"_s}});

const ReportContractRegistrar pendingCloseContract({
    u"PrintStopPaymentPendingClose"_s, {kPendingClose}, pendingVariables(false), u"RMDBDataSet_DXHTJSQB"_s,
    {{u"RMDBDataSet_DXHTJSQB"_s, {u"id"_s, u"fEmpName"_s, u"fEmpAcco"_s, u"fIDNO"_s, u"fReason"_s}}}, {},
    {u"ZLbiaoji"_s}});

void setHeader(const QDate& day)
{
    SetReportText(u"sYear"_s, day.toString(u"yyyy"_s));
    SetReportText(u"sMonth"_s, day.toString(u"MM"_s));
    SetReportText(u"sDay"_s, day.toString(u"dd"_s));
    SetReportText(u"sParentUnit"_s, TJJBXX.ParentUnit);
    SetReportText(u"sAddress"_s, TJJBXX.address);
    SetReportText(u"sPostCode"_s, TJJBXX.PostCode);
    SetReportText(u"sContacter"_s, TJJBXX.Contacter);
    SetReportText(u"sTel"_s, TJJBXX.Tel);
    SetReportText(u"sCmpName"_s, SysInfo.CompanyName);
}

// The month `months` − 1 after the first day's, as "yyyymm".
QString endMonth(const QDate& begin, const QString& months)
{
    // The begin month counts as the first one: 202403 with 6 months gives 202403 + 5 = 202408.
    // Text that is not a number converts to 0 and so yields the month before the begin.
    return YmAddMonths(begin.toString(u"yyyyMM"_s), months.trimmed().toInt() - 1);
}

// What the two pending applications share: the fund, the direct-connect mark, today's date, the unit, its
// accounts and last payment, the number of persons.
void setPendingHeader(bool directConnectRight)
{
    if (!RptInfo.IsJBZkw)
        SetReportText(u"isBC"_s, u"补充"_s);
    // The mark needs both the connection flag and the right the caller passes, which is isDZCTJZL
    // for the transfer form and isDXHTJZL for the close form.
    SetReportObjectVisible(u"ZLbiaoji"_s, SysInfo.isConn && directConnectRight);
    setHeader(Today());
    // Only one of the two account variables is set, so the number appears in the place meant for
    // its fund.
    if (RptInfo.IsJBZkw)
        SetReportText(u"sCmpAcco"_s, SysInfo.Account);
    else
        SetReportText(u"sCmpAcco_BC"_s, SuppAccountOf(SysInfo.Account));
    // The first six characters keep the year and month: 20240315 prints as 202403.
    SetReportText(u"sHJDate"_s, BasicLastPayDate().left(6));
    SetReportText(u"sEmpNum"_s, QString::number(RptInfo.TotalRecord));
}

} // namespace

void PrintStopPaymentApplication(const QDate& printDate)
{
    if (!LoadReportTemplate(kSalaryStop))
        return;
    ReportGuard guard;
    setHeader(printDate);

    // Names, ID numbers, deadline and reason come from FC when it holds type 10 and from FC2
    // otherwise, so an application for the supplementary fund alone still has its staff.
    const TFC& staff = FC.ZkwTypes != u"10"_s ? FC2 : FC;
    SetReportText(u"sEmpNames"_s, staff.sEmpNames);
    SetReportText(u"sIDNo"_s, staff.sIDNos);
    const QString end = endMonth(printDate, staff.TXTJDeadline);
    // The code is compared as text with the row numbers below, so a code other than 1 to 7 ticks
    // no row.
    const QString reason = CodeOf(staff.sReasons);

    SetReportText(u"sCmpAcco"_s, FC.CAccount);
    SetReportText(u"sEmpAccos"_s, FC.sEmpAccos);
    // The supplementary accounts are added only when FC2 holds type 20 and its flag asks for them;
    // otherwise both variables stay untouched.
    if (FC2.ZkwTypes == u"20"_s && FC2.TXTJ_With_bc) {
        SetReportText(u"sCmpAcco_BC"_s, FC2.CAccount);
        SetReportText(u"sEmpAccos_bc"_s, FC2.sEmpAccos);
    }

    // Reason 3 from March 2024 for 6 months fills row 3 with the tick, 2024, 03, 2024 and 08. The
    // other six rows receive spaces in place of the tick and dates.
    for (int i = 1; i <= kReasonRows; ++i) {
        const QString n = QString::number(i);
        const bool ticked = reason == n;
        SetReportText(u"R"_s + n, ticked ? u"√"_s : u" "_s);
        SetReportText(u"BG_Y"_s + n, ticked ? printDate.toString(u"yyyy"_s) : u"    "_s);
        SetReportText(u"BG_M"_s + n, ticked ? printDate.toString(u"MM"_s) : u"  "_s);
        SetReportText(u"ED_Y"_s + n, ticked ? end.left(4) : u"    "_s);
        SetReportText(u"ED_M"_s + n, ticked ? end.mid(4, 2) : u"  "_s);
    }
    ShowReportPreview();
}

void PrintStopPaymentPendingTransfer(const QDate& beginDate)
{
    if (!LoadReportTemplate(kPendingTransfer))
        return;
    ReportGuard guard;
    SetReportDataSource(u"RMDBDataSet_DZCTJSQB"_s);
    const QString end = endMonth(beginDate, ZY.TJDeadline);
    // beginDate sets only the period of the stop; the application itself is dated today by
    // setPendingHeader.
    setPendingHeader(SysInfo.isDZCTJZL);
    SetReportText(u"BG_Y"_s, beginDate.toString(u"yyyy"_s));
    SetReportText(u"BG_M"_s, beginDate.toString(u"MM"_s));
    SetReportText(u"ED_Y"_s, end.left(4));
    SetReportText(u"ED_M"_s, end.mid(4, 2));
    SetReportInteger(u"id"_s, 0);

    // The table is emptied first, so persons from an earlier print cannot reappear among these
    // rows.
    zkw::db::MemTable& table = RefillMemTable(u"kbmMemTable_DZCTJSQB"_s);
    for (int r = 1; r <= RptInfo.TotalRecord; ++r) {
        QVariantMap row{{u"id"_s, QString::number(r)},
                        {u"fEmpAcco"_s, RptGridCell(u"pri_account"_s, r)},
                        {u"fEmpName"_s, RemoveWideSpaces(TrimBlanks(RptGridCell(u"name"_s, r)))}};
        // This form has one box per ID character, I1 to I18, whereas the close form prints the
        // number whole in fIDNO.
        SetIdCharacters(row, u"I"_s, RptGridCell(u"idno"_s, r));
        table.append(row);
    }
    ShowReportPreview();
}

void PrintStopPaymentPendingClose()
{
    if (!LoadReportTemplate(kPendingClose))
        return;
    ReportGuard guard;
    SetReportDataSource(u"RMDBDataSet_DXHTJSQB"_s);
    setPendingHeader(SysInfo.isDXHTJZL);

    zkw::db::MemTable& table = RefillMemTable(u"kbmMemTable_DXHTJSQB"_s);
    for (int r = 1; r <= RptInfo.TotalRecord; ++r)
        table.append({{u"id"_s, QString::number(r)},
                      {u"fEmpAcco"_s, RptGridCell(u"pri_account"_s, r)},
                      {u"fEmpName"_s, RemoveWideSpaces(TrimBlanks(RptGridCell(u"name"_s, r)))},
                      {u"fIDNO"_s, RemoveWideSpaces(TrimBlanks(RptGridCell(u"idno"_s, r)))},
                      {u"fReason"_s, RemoveWideSpaces(TrimBlanks(RptGridCell(u"TJReason"_s, r)))}});
    ShowReportPreview();
}
