/*
 * Fills three report templates and opens the preview on each. Every print takes the same path:
 * load the template and return if that fails, hold a guard for the rest of the function, set the
 * texts, dates and pictures, append rows to a memory table where the form has lines, and call the
 * preview last. The values come from shared records, from the log's query or from the block passed
 * in. A date or integer that cannot be read throws, which leaves the print before its preview. The
 * registrars state which template, variables, fields and pictures each print relies on, so they
 * change together with the code.
 */
#include "DirectConnectPrints.h"

#include "AccountData.h"
#include "Amounts.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DateRules.h"
#include "DirectConnectLog.h"
#include "IdCard.h"
#include "PrintSupport.h"
#include "Records.h"
#include "ReportContract.h"
#include "RptPub.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString kVoucher = u"岷安市公积金汇补缴支付凭证.xml"_s;
const QString kReceipt = u"直联业务回执单.xml"_s;
const QString kReview = u"岷安市住房公积金集中封存审核表.xml"_s;
const QString kReceiptSource = u"RMDBDataSet_ZLHZD"_s;
const QString kReviewSource = u"RMDBDataSet_FCSHB"_s;

// Built during static initialisation from the template and source names above. Those constants
// must stay defined before the registrars, because objects in one source file are initialised in
// the order they are written.
const ReportContractRegistrar voucherContract({
    u"PrintPaymentVoucher"_s, {kVoucher},
    {u"sIsHJ"_s, u"sIsBJ"_s, u"sYear"_s, u"sMon"_s, u"sBJCount"_s, u"sTitle_YWLX"_s, u"sTitle"_s, u"sCmpAcco"_s,
     u"sDate"_s, u"sCmpName"_s, u"sOperid"_s, u"sCa"_s, u"sPayBank"_s, u"sPayAccount"_s, u"sHJSumInArabic"_s,
     u"sHJSumInChs"_s, u"sThisMonSum"_s, u"sThisMonCount"_s},
    {}, {}, {u"Picture2"_s}, {}});

const ReportContractRegistrar receiptContract({
    u"PrintDirectConnectReceipt"_s, {kReceipt}, {}, kReceiptSource,
    {{kReceiptSource,
      {u"fOpid"_s, u"fOpdate"_s, u"fResult"_s, u"fYwlx"_s, u"fName"_s, u"fIdcard"_s, u"fZhlx"_s, u"fAccount"_s,
       u"fSalary"_s, u"fPortion"_s, u"fJce"_s, u"fZrdw"_s, u"fZrdwzh"_s}}},
    {}, {}});

const ReportContractRegistrar reviewContract({
    u"PrintCentralSealingReview"_s, {kReview}, {u"sCmpName"_s, u"sDate"_s, u"sCmpAcco"_s, u"sJCWD"_s, u"sOperid"_s},
    {},
    {{kReviewSource,
      {u"id"_s, u"name"_s, u"acco"_s, u"idno"_s, u"birthmonth"_s, u"sex"_s, u"fcny"_s, u"reason"_s, u"surplus"_s}}},
    {u"Picture1"_s, u"Picture2"_s}, {}});

// "yyyymmdd" read as a date; anything else is the conversion error.
QDate dateOfYmd(const QString& ymd)
{
    // "20240315" becomes "2024-03-15". A short text such as "202403" becomes "2024-03-", which
    // does not parse, and the error shows the text in this dashed form.
    const QString text = ymd.mid(0, 4) + u'-' + ymd.mid(4, 2) + u'-' + ymd.mid(6, 2);
    const QDate date = QDate::fromString(text, u"yyyy-MM-dd"_s);
    if (!date.isValid())
        throw std::runtime_error(u"“%1”不是有效的日期"_s.arg(text).toStdString());
    return date;
}

int integerOf(const QString& text)
{
    bool ok = false;
    // Blanks around the digits are accepted, but an empty text fails the conversion and throws
    // instead of counting as 0.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(u"“%1”不是有效的整数"_s.arg(text).toStdString());
    return value;
}

} // namespace

void PrintPaymentVoucher()
{
    if (!LoadReportTemplate(kVoucher))
        return;
    // Declared after the load has succeeded, so a failed load has nothing to undo. Its destructor
    // runs on every later way out, including an exception from the work date.
    ReportGuard guard;
    RowGridRelease gridRelease;
    LoadReportPicture(u"Picture2"_s, u"seal.bmp"_s);
    const TZLHBJInfo& z = ZLHBJInfo;
    // The kind decides which of the two marks is set. With "202403" the remittance prints year
    // "2024" and month "03"; a kind that is neither of the two leaves the marks, year, month and
    // kind title unset.
    if (z.sYWLX == u"汇缴") {
        SetReportText(u"sIsHJ"_s, u"1"_s);
        SetReportText(u"sYear"_s, z.sHJDate.mid(0, 4));
        SetReportText(u"sMon"_s, z.sHJDate.mid(4, 2));
        SetReportText(u"sTitle_YWLX"_s, u"本  月  汇  缴"_s);
    } else if (z.sYWLX == u"补缴") {
        SetReportText(u"sIsBJ"_s, u"1"_s);
        SetReportText(u"sYear"_s, u"    "_s);
        SetReportText(u"sMon"_s, u"  "_s);
        // The same number is set again below as sThisMonCount, which is filled for both kinds.
        SetReportText(u"sBJCount"_s, z.sNumber);
        SetReportText(u"sTitle_YWLX"_s, u"本  月  补  缴"_s);
    }
    // One comparison chooses both the title and the company account, so the two cannot disagree
    // about the fund.
    const bool basic = z.sZHLX == ZhlxCode(u"0"_s);
    SetReportValue(u"sTitle"_s, basic ? u"岷安市住房公积金业务凭证"_s : u"岷安市补充住房公积金业务凭证"_s);
    SetReportText(u"sCmpAcco"_s, basic ? SysInfo.Account : SuppAccountOf(SysInfo.Account));
    SetReportDate(u"sDate"_s, dateOfYmd(z.sWorkDate));
    SetReportText(u"sCmpName"_s, SysInfo.CompanyName);
    SetReportText(u"sOperid"_s, z.sOperid);
    SetReportText(u"sCa"_s, z.sEncryption);
    SetReportText(u"sPayBank"_s, z.sBankName);
    SetReportText(u"sPayAccount"_s, z.sAccount);
    SetBoxedSum(z.sAmount);
    SetReportText(u"sThisMonSum"_s, YuanText(z.sAmount));
    SetReportText(u"sThisMonCount"_s, z.sNumber);
    ShowReportPreview();
}

void PrintDirectConnectReceipt()
{
    if (!LoadReportTemplate(kReceipt))
        return;
    ReportGuard guard;
    SetReportDataSource(kReceiptSource);
    zkw::db::MemTable& table = RefillMemTable(u"kbmMemTable_ZLHZD"_s);
    zkw::db::Query& q = DM->aqZL;
    // Holds the query by reference and reads whatever row it stands on, so it gives the values of
    // the current row at each call.
    const auto f = [&q](const char* name) { return q.fieldByName(QString::fromLatin1(name)).asString(); };
    for (q.first(); !q.eof(); q.next()) {
        const QString result = f("result");
        // An opening's account is the one the centre returned in the remark; a refused one has none.
        QString account = f("pri_account");
        if (f("ywlx") == u"A05")
            account = result == u"0" ? QString() : f("remark");
        // Result, business kind and account type are stored as codes and go through their lists to
        // become text; the other fields are passed on as read.
        table.append({{u"fOpid"_s, f("operid")},
                      {u"fOpdate"_s, f("workdate_cn")},
                      {u"fResult"_s, TextOfCode(ResultList, result)},
                      {u"fYwlx"_s, TextOfCode(CodeList912, f("ywlx"))},
                      {u"fName"_s, f("name")},
                      {u"fIdcard"_s, f("id_card_num")},
                      {u"fZhlx"_s, TextOfCode(AcctTypeList, f("zhlx"))},
                      {u"fAccount"_s, account},
                      {u"fSalary"_s, f("salary")},
                      {u"fPortion"_s, f("proportion")},
                      {u"fJce"_s, f("month_pay")},
                      {u"fZrdw"_s, f("out_unit_name")},
                      {u"fZrdwzh"_s, f("out_unit_code")}});
    }
    ShowReportPreview();
}

void PrintCentralSealingReview(TFC_ZL sealing)
{
    if (!LoadReportTemplate(kReview))
        return;
    ReportGuard guard;
    RowGridRelease gridRelease;
    LoadReportPicture(u"Picture2"_s, u"seal.bmp"_s);
    LoadReportPicture(u"Picture1"_s, u"biaozhi.bmp"_s);
    SetReportText(u"sCmpName"_s, SysInfo.CompanyName);
    SetReportDate(u"sDate"_s, dateOfYmd(sealing.Date));
    SetReportText(u"sCmpAcco"_s, sealing.iAccount);
    SetReportText(u"sJCWD"_s, sealing.JCWD);
    SetReportText(u"sOperid"_s, sealing.operid);
    zkw::db::MemTable& table = RefillMemTable(u"kbmMemTable_FCSHB"_s);
    // Never more rows than the block has entries.
    const int count = qMin(RptInfo.TotalRecord, int(sealing.FC_List.size()));
    // n starts at 1 because it is also the printed row number; the list is indexed from 0. With 12
    // records announced and 10 entries present, rows 1 to 10 are printed.
    for (int n = 1; n <= count; ++n) {
        const TFC_One& one = sealing.FC_List[n - 1];
        // The birth month is derived from the ID number, while the sex comes from its own stored
        // digit. An sFCNY that is not an integer throws here, so one such entry stops the whole
        // form.
        table.append({{u"id"_s, QString::number(n)},
                      {u"name"_s, one.sName},
                      {u"acco"_s, one.sAcct},
                      {u"idno"_s, one.sIDNo},
                      {u"birthmonth"_s, IdBirthMonth(one.sIDNo)},
                      {u"sex"_s, SexNameOfDigit(one.sSex)},
                      {u"fcny"_s, integerOf(one.sFCNY)},
                      {u"reason"_s, one.sReason},
                      {u"surplus"_s, one.sSurplus}});
    }
    ShowReportPreview();
}

void InstallDirectConnectReceiptPrint()
{
    // The log window reaches the print through this hook, so the assignment has to run before the
    // window uses it. Repeating it merely stores the same function again.
    ZLGLHooks().printDirectConnectReceipt = PrintDirectConnectReceipt;
}
