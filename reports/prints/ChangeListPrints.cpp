/*
 * Carries rows and totals prepared by the callers into the change-list and supplementary-payment
 * templates. Two private routines, one for the paper form and one for the direct form, serve both
 * funds; the public functions pass them the fund and, for the direct form, the file. Rows are read
 * cell by cell from the report grid, converted to print text and appended to a memory table, while
 * totals come from RptInfo and are not added up here. The callers must therefore keep
 * RptInfo.TotalRecord, the totals and the grid in step before printing.
 */
#include "ChangeListPrints.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DateRules.h"
#include "IdCard.h"
#include "PrintSupport.h"
#include "Records.h"
#include "ReportContract.h"
#include "RptPub.h"
#include "SqlHelpers.h"
#include "TextUtils.h"

using namespace Qt::StringLiterals;

namespace {

const QString kPaperList = u"岷安市公积金汇缴变更清册.xml"_s;
const QString kDirectList = u"岷安市公积金汇缴变更清册_直联.xml"_s;
const QString kSuppDirectList = u"岷安市补充住房公积金汇缴变更清册_直联.xml"_s;
const QString kPaymentList = u"岷安市住房公积金补缴清册_直联.xml"_s;

const QString kPaperSource = u"RMDBDataSet_HJBGQC"_s;
const QString kDirectSource = u"RMDBDataSet_HJBGQC_ZL"_s;
const QString kPaymentSource = u"RMDBDataSet_BJQC"_s;

// The lists are printed for the unit and for the centre.
constexpr int kCopies = 2;

// The suffixes match the groups of setTotals: _n for the KH figures, _r for QF and ZR together, _o
// for FC, XH and ZC together. Both change-list contracts include these names.
const QStringList kTotals{u"sTotalCount_n"_s, u"sTotalSum_n"_s, u"sTotalCount_r"_s,
                          u"sTotalSum_r"_s,   u"sTotalCount_o"_s, u"sTotalSum_o"_s};

// Fields common to the paper and direct tables. The paper contract adds five of its own, so a
// field filled for both forms belongs here.
const QStringList kDirectFields{u"fIDNo"_s,         u"fName_n"_s, u"fDigest_n"_s, u"fAcco_n"_s,
                                u"fSum_n"_s,        u"fSalary_n"_s, u"fProportion_n"_s, u"fAcco_o"_s,
                                u"fName_o"_s,       u"fDigest_o"_s, u"fSum_o"_s};

// Both funds print on the same paper template, so their contracts differ in the routine name
// alone.
ReportContract paperContract(const QString& routine)
{
    return {routine, {kPaperList},
            QStringList{u"sDate"_s, u"sYear"_s, u"sMon"_s, u"sCmpName"_s, u"sCmpAcco"_s} + kTotals, kPaperSource,
            {{kPaperSource,
              kDirectFields
                  + QStringList{u"fZLBJ_n1"_s, u"fZLBJ_n2"_s, u"fCardType"_s, u"fBirthday"_s, u"fSex"_s}}},
            {}, {}};
}

// The direct form has a template per fund, and only the supplementary one loads a picture; hence
// the file and pictures are parameters.
ReportContract directContract(const QString& routine, const QString& file, const QStringList& pictures)
{
    return {routine, {file},
            QStringList{u"sDate"_s, u"sYear"_s, u"sMon"_s, u"sCmpName"_s, u"sCmpAcco"_s, u"sSJFB"_s} + kTotals,
            kDirectSource, {{kDirectSource, kDirectFields}}, pictures, {}};
}

// These call the contract builders during static initialisation, so the name and field constants
// must stay above them in this file.
const ReportContractRegistrar paperBasic(paperContract(u"PrintRemittanceChangeList"_s));
const ReportContractRegistrar paperSupp(paperContract(u"PrintSupplementaryRemittanceChangeList"_s));
const ReportContractRegistrar directBasic(directContract(u"PrintRemittanceChangeListDirect"_s, kDirectList, {}));
const ReportContractRegistrar directSupp(
    directContract(u"PrintSupplementaryRemittanceChangeListDirect"_s, kSuppDirectList, {u"Picture1"_s}));
const ReportContractRegistrar paymentList({
    u"PrintSupplementaryPaymentListDirect"_s, {kPaymentList},
    {u"sDate"_s, u"sTitle"_s, u"sCmpAcco"_s, u"sCmpName"_s, u"sTotalCount"_s, u"sTotalSum"_s}, kPaymentSource,
    {{kPaymentSource,
      {u"fEmpAcco"_s, u"fEmpName"_s, u"fIDNo"_s, u"fBJReason"_s, u"fDate1"_s, u"fBL1"_s, u"fSum1"_s, u"fDate2"_s,
       u"fBL2"_s, u"fSum2"_s, u"fSubtotal2"_s, u"fSubtotal1"_s, u"fTotal"_s}}},
    {}, {}});

QString unitAccountOfFund(bool basic)
{
    return basic ? SysInfo.Account : SuppAccountOf(SysInfo.Account);
}

// The list month "yyyymm" of RptInfo.Date, split into year and month.
void setListMonth()
{
    SetReportText(u"sYear"_s, RptInfo.Date.mid(0, 4));
    SetReportText(u"sMon"_s, RptInfo.Date.mid(4, 2));
}

// Counts and sums are grouped the same way, so a count always covers the same kinds as the sum
// beside it. With NumQF 2 and NumZR 3, sTotalCount_r prints "5". The sums are in fen until FenText
// formats them.
void setTotals()
{
    const TRptInfo& r = RptInfo;
    SetReportText(u"sTotalCount_n"_s, QString::number(r.NumKH));
    SetReportText(u"sTotalSum_n"_s, FenText(r.TotalKH));
    SetReportText(u"sTotalCount_r"_s, QString::number(r.NumQF + r.NumZR));
    SetReportText(u"sTotalSum_r"_s, FenText(r.TotalQF + r.TotalZR));
    SetReportText(u"sTotalCount_o"_s, QString::number(r.NumFC + r.NumXH + r.NumZC));
    SetReportText(u"sTotalSum_o"_s, FenText(r.TotalFC + r.TotalXH + r.TotalZC));
}

// The fields both change lists fill alike from grid row n.
QVariantMap changeRow(int n)
{
    // Reads the cell by column caption and row number. A person on the increase side sits in the
    // columns ending in 1, one on the decrease side in those ending in 2, and the unused side is
    // expected to be blank, which is why the money cells go through MoneyTextOrBlank.
    const auto cell = [n](const QString& caption) { return RptGridCell(caption, n); };
    return {{u"fName_n"_s, cell(u"name1"_s)},
            {u"fIDNo"_s, cell(u"idcard"_s)},
            {u"fAcco_n"_s, cell(u"account1"_s)},
            {u"fSum_n"_s, MoneyTextOrBlank(cell(u"yjce1"_s))},
            {u"fSalary_n"_s, MoneyTextOrBlank(cell(u"salary"_s))},
            {u"fProportion_n"_s, cell(u"proportion"_s)},
            {u"fAcco_o"_s, cell(u"account2"_s)},
            {u"fName_o"_s, cell(u"name2"_s)},
            {u"fSum_o"_s, MoneyTextOrBlank(cell(u"yjce2"_s))}};
}

// The increase mark: "①" account opening and transfer in, "②" unsealing.
QString increaseMark(const QString& memo)
{
    if (memo == u"1")
        return u"①"_s;
    if (memo == u"3")
        return u"②"_s;
    // A blank or other code gets no mark; callers test for this empty result.
    return {};
}

// The fund changes only the unit account and the function naming the decrease kind; template,
// source and table are the same for both.
void printPaperList(bool basic, const QDate& printDate)
{
    if (!LoadReportTemplate(kPaperList))
        return;
    ReportGuard guard;
    SetReportDataSource(kPaperSource);
    SetReportDate(u"sDate"_s, printDate);
    setListMonth();
    SetReportText(u"sCmpName"_s, SysInfo.CompanyName);
    SetReportText(u"sCmpAcco"_s, unitAccountOfFund(basic));

    zkw::db::MemTable& table = RefillMemTable(u"kbmMemTable_HJBGQC"_s);
    // Grid rows of data are counted from 1, up to and including TotalRecord.
    for (int n = 1; n <= RptInfo.TotalRecord; ++n) {
        QVariantMap row = changeRow(n);
        const QString memo1 = RptGridCell(u"memo1"_s, n);
        const QString id = RptGridCell(u"idcard"_s, n);
        // Eight characters of birth date followed by one sex digit: "199001011" splits into
        // "19900101" and "1". If the result is empty, left and mid give empty strings as well.
        const QString birthSex = IdBirthDateSex(id);
        row[u"fDigest_n"_s] = increaseMark(memo1);
        // The card type is "①" whichever increase mark the row has: memo "3" puts "②" in fDigest_n
        // but still "①" here. Rows without a mark leave it blank.
        row[u"fCardType"_s] = increaseMark(memo1).isEmpty() ? QString() : u"①"_s;
        row[u"fBirthday"_s] = birthSex.left(8);
        row[u"fSex"_s] = SexNameOfDigit(birthSex.mid(8, 1));
        row[u"fZLBJ_n1"_s] = RptGridCell(u"zlbj1"_s, n);
        row[u"fZLBJ_n2"_s] = RptGridCell(u"zlbj2"_s, n);
        const QString memo2 = RptGridCell(u"memo2"_s, n);
        row[u"fDigest_o"_s] = basic ? ChangeKindName(memo2) : ChangeKindNameBC(memo2);
        table.append(row);
        // Does not depend on n: each pass sets the same values again, and a list without rows sets
        // none.
        setTotals();
    }
    ShowReportPreview(kCopies);
}

// basic and file must be chosen together: the picture is loaded only for the supplementary fund
// and needs a template that has Picture1, otherwise LoadReportPicture throws.
void printDirectList(bool basic, const QString& file, const QDate& printDate)
{
    if (!LoadReportTemplate(file))
        return;
    ReportGuard guard;
    SetReportDataSource(kDirectSource);
    // The picture is required: without it the list is not printed, and the guard, already in
    // place, clears the template.
    if (!basic && !LoadReportPicture(u"Picture1"_s, u"补.bmp"_s))
        return;
    SetReportDate(u"sDate"_s, printDate);
    setListMonth();
    SetReportText(u"sCmpName"_s, SysInfo.CompanyName);
    SetReportText(u"sCmpAcco"_s, unitAccountOfFund(basic));
    // Only the first eight characters count: "20240305" prints as "2024年03月05日", and a time behind
    // them is ignored.
    const QString& d = SysInfo.DataTime;
    SetReportText(u"sSJFB"_s, d.mid(0, 4) + u"年"_s + d.mid(4, 2) + u"月"_s + d.mid(6, 2) + u"日"_s);

    zkw::db::MemTable& table = RefillMemTable(u"kbmMemTable_HJBGQC_ZL"_s);
    for (int n = 1; n <= RptInfo.TotalRecord; ++n) {
        QVariantMap row = changeRow(n);
        const QString mark = increaseMark(RptGridCell(u"memo1"_s, n));
        // The space sets the mark off from the cell's edge; a row without a mark stays truly empty
        // instead of holding a space.
        row[u"fDigest_n"_s] = mark.isEmpty() ? QString() : u" "_s + mark;
        // Overrides the salary that changeRow has just filled, so the supplementary list shows
        // none.
        if (!basic)
            row[u"fSalary_n"_s] = QString();
        // Keeps the last four characters of the code's text; a shorter text is kept whole. The
        // paper list uses ChangeKindName for the same column, so the wording can differ between
        // the forms.
        row[u"fDigest_o"_s] = TextOfCode(CodeList205, RptGridCell(u"memo2"_s, n)).right(4);
        table.append(row);
        setTotals();
    }
    ShowReportPreview(kCopies);
}

// "yyyymm"–"yyyymm" as "yymm—yymm"; a period the person does not have prints empty.
QString periodText(const QString& from, const QString& to)
{
    if (from.isEmpty() && to.isEmpty())
        return {};
    // Drops the century: "202401" and "202403" give "2401—2403". With only one end known the dash
    // remains, as in "2401—".
    return from.mid(2, 4) + u"—"_s + to.mid(2, 4);
}

QString percentOrBlank(const QString& ratio)
{
    // An absent ratio is kept away from the conversion, so it prints as a blank and not as a
    // percentage.
    return ratio.isEmpty() ? QString() : RatioToPercent(ratio);
}

} // namespace

QString ChangeKindName(const QString& code)
{
    if (code.isEmpty())
        return {};
    if (code == u"4")
        return u"销户"_s;
    if (code == u"5")
        return u"转出"_s;
    if (code == u"6")
        return u"封存"_s;
    // An unlisted code is printed with its value, so a new kind shows up on the paper instead of
    // vanishing.
    return u"未知类型（"_s + code + u"）"_s;
}

QString ChangeKindNameBC(const QString& code)
{
    // Both funds share one set of names at present; a name changed in ChangeKindName changes on
    // both lists.
    return ChangeKindName(code);
}

void PrintRemittanceChangeList(const QDate& printDate)
{
    printPaperList(true, printDate);
}

void PrintSupplementaryRemittanceChangeList(const QDate& printDate)
{
    printPaperList(false, printDate);
}

void PrintRemittanceChangeListDirect(const QDate& printDate)
{
    printDirectList(true, kDirectList, printDate);
}

void PrintSupplementaryRemittanceChangeListDirect(const QDate& printDate)
{
    printDirectList(false, kSuppDirectList, printDate);
}

// Puts up to two periods per person on a row, with suffixes 1 and 2 for period, ratio, sum and
// subtotal, and fTotal for the whole. The amounts are taken from the grid as calculated by the
// caller.
void PrintSupplementaryPaymentListDirect(const QDate& printDate)
{
    if (!LoadReportTemplate(kPaymentList))
        return;
    ReportGuard guard;
    SetReportDataSource(kPaymentSource);
    SetReportDate(u"sDate"_s, printDate);
    SetReportText(u"sTitle"_s, u"岷安市住房公积金（补充住房公积金）补缴清册"_s);
    zkw::db::Query& unit = DM->aqTemp;
    // Only the unit account depends on the fund flag; the title names both funds either way.
    const QString zhlx = ZhlxCode(RptInfo.IsJBZkw ? u"0"_s : u"1"_s);
    // The account comes from the unit table here, not from SysInfo as in the change lists. A fund
    // without a row gets an empty text, so the variable is set in both cases.
    if (OpenSql(unit, u"select unit_code from tb07_unit where zhlx = ? order by rowid"_s, {zhlx}) > 0)
        SetReportText(u"sCmpAcco"_s, unit.fieldByName(u"unit_code"_s).asString().trimmed());
    else
        SetReportText(u"sCmpAcco"_s, QString());
    SetReportText(u"sCmpName"_s, SysInfo.CompanyName);

    zkw::db::MemTable& table = RefillMemTable(u"kbmMemTable_BJQC"_s);
    for (int n = 1; n <= RptInfo.TotalRecord; ++n) {
        const auto cell = [n](const QString& caption) { return RptGridCell(caption, n); };
        table.append({{u"fEmpAcco"_s, cell(u"pri_account"_s)},
                      {u"fEmpName"_s, RemoveWideSpaces(cell(u"Name"_s))},
                      {u"fIDNo"_s, cell(u"id_card_num"_s)},
                      {u"fBJReason"_s, cell(u"bjyy"_s)},
                      {u"fDate1"_s, periodText(cell(u"datefrom1"_s), cell(u"dateto1"_s))},
                      {u"fBL1"_s, percentOrBlank(cell(u"jcbl1"_s))},
                      {u"fSum1"_s, MoneyTextOrBlank(cell(u"ybje1"_s))},
                      {u"fSubtotal1"_s, MoneyTextOrBlank(cell(u"bjhj1"_s))},
                      {u"fDate2"_s, periodText(cell(u"datefrom2"_s), cell(u"dateto2"_s))},
                      {u"fBL2"_s, percentOrBlank(cell(u"jcbl2"_s))},
                      {u"fSum2"_s, MoneyTextOrBlank(cell(u"ybje2"_s))},
                      {u"fSubtotal2"_s, MoneyTextOrBlank(cell(u"bjhj2"_s))},
                      {u"fTotal"_s, MoneyTextOrBlank(cell(u"bjhe"_s))}});
    }
    // Set after the loop, so an empty list prints a count of "0" together with RptInfo.TotalBJ.
    SetReportText(u"sTotalCount"_s, QString::number(RptInfo.TotalRecord));
    SetReportText(u"sTotalSum"_s, FenText(RptInfo.TotalBJ));
    ShowReportPreview(kCopies);
}
