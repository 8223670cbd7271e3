/*
 * Prints the monthly department statistics for remittance, supplementary payment and withdrawal.
 * The three public functions differ only in template and kind word; a shared routine loads the
 * template, sets the title and previews. Rows are not filled here: the templates read tables that
 * must already be loaded, and RptInfo must hold the fund and month.
 */
#include "DeptStatsPrints.h"

#include "BusinessRecords.h"
#include "ReportContract.h"
#include "RptPub.h"

using namespace Qt::StringLiterals;

namespace {

const QString kRemittance = u"部门月度汇缴统计表.xml"_s;
const QString kSupplementary = u"部门月度补缴统计表.xml"_s;
const QString kWithdrawal = u"部门月度支取统计表.xml"_s;

// What the statistics form offers the templates: its departments and the work table's rows.
const QMap<QString, QStringList> kSources = {
    {u"RMDBDataSet_mast"_s, {u"deptid"_s, u"deptname"_s, u"masterid"_s}},
    {u"RMDBDataSet_HJ"_s,
     {u"zhlx"_s, u"empid"_s, u"deptid"_s, u"pri_account"_s, u"name"_s, u"id_card_num"_s, u"OperDate"_s, u"MonSum"_s}},
};

// Registered with an empty main source, so a template band that names no source is reported by the
// contract check. kSources must stay above, as it is copied during static initialisation.
const ReportContractRegistrar remittanceContract({
    u"PrintDeptMonthlyRemittanceStats"_s, {kRemittance}, {u"sTitle"_s}, {}, kSources, {}, {}});
const ReportContractRegistrar supplementaryContract({
    u"PrintDeptMonthlySupplementaryStats"_s, {kSupplementary}, {u"sTitle"_s}, {}, kSources, {}, {}});
const ReportContractRegistrar withdrawalContract({
    u"PrintDeptMonthlyWithdrawalStats"_s, {kWithdrawal}, {u"sTitle"_s}, {}, kSources, {}, {}});

void printStats(const QString& templateName, const QString& kind)
{
    if (!LoadReportTemplate(templateName))
        return;
    ReportGuard guard;
    SetReportText(u"sTitle"_s, DeptMonthlyStatsTitle(kind, RptInfo.IsJBZkw, RptInfo.Date));
    ShowReportPreview();
}

} // namespace

QString DeptMonthlyStatsTitle(const QString& kind, bool basicFund, const QString& month)
{
    const QString m = month.trimmed();
    // Six characters are taken as year and month: "202403" becomes "2024.03", so a basic
    // remittance title ends in "公积金汇缴统计(2024.03)". Text of another length is shown as given, only
    // trimmed.
    const QString shown = m.size() == 6 ? m.left(4) + u'.' + m.mid(4) : m;
    return u"部门月度"_s + (basicFund ? u"基本"_s : u"补充"_s) + u"公积金"_s + kind + u"统计("_s + shown + u')';
}

void PrintDeptMonthlyRemittanceStats()
{
    printStats(kRemittance, u"汇缴"_s);
}

void PrintDeptMonthlySupplementaryStats()
{
    printStats(kSupplementary, u"补缴"_s);
}

void PrintDeptMonthlyWithdrawalStats()
{
    printStats(kWithdrawal, u"支取"_s);
}
