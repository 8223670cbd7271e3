/*
 * Prints four forms for staff accounts: the transfer notice, the partial transfer list, the list
 * of sealed accounts and the application to change personal data. Each routine loads its template,
 * names its dataset, sets variables, refills its own memory table and then shows the preview, so
 * the rows must be in place before that last call. The notice takes its persons from the
 * semicolon-separated lists in ZY, the other three from RptInfo's grid. In both transfer prints a
 * ZY.zhytype of 2 makes the own unit the sending side, and other values make it the receiving
 * side.
 */
#include "TransferPrints.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "Clock.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DateRules.h"
#include "PrintSupport.h"
#include "Records.h"
#include "ReportContract.h"
#include "RptPub.h"
#include "SqlHelpers.h"
#include "TextUtils.h"

using namespace Qt::StringLiterals;

namespace {

const QString kNotice = u"岷安市公积金转移通知书.xml"_s;
const QString kPartialList = u"岷安市基本公积金部分转移清单.xml"_s;
const QString kSealedList = u"岷安市住房公积金(补充公积金)封存户集中管理入管清册.xml"_s;
const QString kInfoChange = u"个人公积金帐户信息修改申请表.xml"_s;

// The transfer notice treats an account that begins with these characters as supplementary and any
// other as basic.
const QString kSupp = u"209"_s;

const ReportContractRegistrar noticeContract({
    u"PrintTransferNotice"_s, {kNotice}, {u"sDate"_s}, u"RMDBDataSet_ZYTZ"_s,
    {{u"RMDBDataSet_ZYTZ"_s,
      {u"fEmpName"_s, u"fEmpAcco"_s, u"fInCmpName"_s, u"fInCmpAcco"_s, u"fOutCmpName"_s, u"fOutCmpAcco"_s,
       u"fTitle"_s, u"fPicFileName"_s, u"fTotalCount"_s}}},
    {u"Picture3"_s}, {}});

const ReportContractRegistrar partialListContract({
    u"PrintPartialTransferList"_s, {kPartialList},
    {u"sDate"_s, u"sTitle"_s, u"sAccoType"_s, u"sInAcco"_s, u"sOutAcco"_s}, u"RMDBDataSet_BFZYQD"_s,
    {{u"RMDBDataSet_BFZYQD"_s, {u"fEmpAcco"_s, u"fEmpName"_s, u"fNote"_s}}}, {u"Picture1"_s}, {}});

const ReportContractRegistrar sealedListContract({
    u"PrintSealedCentralList"_s, {kSealedList},
    {u"isBC"_s, u"sCmpAcco"_s, u"sDate"_s, u"sYear"_s, u"sMonth"_s, u"sCmpName"_s, u"contacts"_s, u"sTel"_s,
     u"jcwd"_s},
    u"RMDBDataSet_RGQC"_s,
    {{u"RMDBDataSet_RGQC"_s,
      QStringList{u"fEmpName"_s, u"fEmpAcco"_s, u"fFCMon"_s, u"fFCReason"_s, u"fNote"_s, u"TotalNum"_s,
                  u"hjLastMonth"_s, u"hjLastYear"_s}
          + NumberedNames(u"i"_s, 18)}},
    {}, {}});

const ReportContractRegistrar infoChangeContract({
    u"PrintPersonalInfoChangeApplication"_s, {kInfoChange}, {u"sCmpName"_s, u"sCmpAcco"_s},
    u"RMDBDataSet_GRZHXGSQ"_s, {{u"RMDBDataSet_GRZHXGSQ"_s, {u"fName"_s, u"fAcco"_s, u"fIDNo"_s}}}, {}, {}});

// The supplementary twin of an account; nothing for no account.
QString suppOf(const QString& account)
{
    // The check keeps empty text away from SuppAccountOf, so a missing account prints as blank.
    return account.isEmpty() ? QString() : SuppAccountOf(account);
}

// The unit's last pay month: that of its first account (the basic one first), this month without one.
QString unitLastPayMonth()
{
    zkw::db::Query& q = DM->aqTemp;
    if (OpenSql(q, u"select last_pay_month from tb07_unit order by zhlx limit 1"_s) == 0)
        return Today().toString(u"yyyyMM"_s);
    return q.fieldByName(u"last_pay_month"_s).asString().trimmed();
}

} // namespace

void PrintTransferNotice(const QDate& printDate)
{
    if (!LoadReportTemplate(kNotice))
        return;
    ReportGuard guard;
    SetReportDataSource(u"RMDBDataSet_ZYTZ"_s);
    // Without the picture the notice is given up before the memory table is touched.
    if (!LoadReportPicture(u"Picture3"_s, u"cut.bmp"_s))
        return;

    // The lists run in parallel: item i of each belongs to the same person. They must be filled in
    // the same order, or accounts print beside the wrong names.
    const QStringList names = SplitTrim(ZY.Names, u";"_s);
    const QStringList accounts = SplitTrim(ZY.Accounts, u";"_s);
    const QStringList unitAccounts = SplitTrim(ZY.DWZHs, u";"_s);
    const QStringList otherNames = SplitTrim(ZY.CName, u";"_s);
    const QStringList otherAccounts = SplitTrim(ZY.CAccount, u";"_s);

    int suppCount = 0;
    int basicCount = 0;
    // Both tallies must be complete before the first row is built, because each row carries the
    // total of its own fund. Among three accounts, one of them starting with 209, the basic rows
    // show 2 and the supplementary row shows 1.
    for (qsizetype i = 0; i < unitAccounts.size() && i < accounts.size(); ++i)
        ++(accounts[i].startsWith(kSupp) ? suppCount : basicCount);

    SetReportDate(u"sDate"_s, printDate);

    // Never more rows than names, and an item another list lacks prints empty.
    const int count = qMin(ZY.Num.trimmed().toInt(), int(names.size()));
    zkw::db::MemTable& table = RefillMemTable(u"kbmMemTable_ZYTZ"_s);
    // With Num 5 and three names the loop makes three rows; a Num that is not a number converts to
    // 0 and makes none.
    for (int i = 0; i < count; ++i) {
        const QString account = accounts.value(i);
        QVariantMap row{{u"fEmpName"_s, names.value(i)}, {u"fEmpAcco"_s, account}};
        bool supp = false;
        // Moving out, one receiving unit serves all persons, so CName and CAccount are used whole.
        // The person's unit account tells the fund, and a supplementary row gets the twin of the
        // receiving account.
        if (ZY.zhytype == 2) {
            const QString unitAccount = unitAccounts.value(i);
            supp = unitAccount.startsWith(kSupp);
            row[u"fInCmpName"_s] = ZY.CName;
            row[u"fInCmpAcco"_s] = supp ? suppOf(ZY.CAccount) : ZY.CAccount;
            row[u"fOutCmpName"_s] = SysInfo.CompanyName;
            row[u"fOutCmpAcco"_s] = unitAccount;
        } else {
            // Moving in, the sending unit may differ from person to person, so its name and
            // account come from the split lists. Here the person's own account tells the fund.
            supp = account.startsWith(kSupp);
            row[u"fInCmpName"_s] = SysInfo.CompanyName;
            row[u"fOutCmpName"_s] = otherNames.value(i);
            row[u"fInCmpAcco"_s] = supp ? suppOf(SysInfo.Account) : SysInfo.Account;
            row[u"fOutCmpAcco"_s] = supp ? suppOf(otherAccounts.value(i)) : otherAccounts.value(i);
        }
        row[u"fTitle"_s] = supp ? u"岷安市补充住房公积金转移通知书"_s : u"岷安市公积金转移通知书"_s;
        // The picture is named row by row because one run can mix both funds; a basic row gets an
        // empty name.
        row[u"fPicFileName"_s] = supp ? SysInfo.RptPath + u"补.bmp"_s : QString();
        row[u"fTotalCount"_s] = QString::number(supp ? suppCount : basicCount);
        table.append(row);
    }

    ShowCutLineNotice();
    ShowReportPreview();
}

void PrintPartialTransferList(const QDate& printDate)
{
    if (!LoadReportTemplate(kPartialList))
        return;
    ReportGuard guard;
    SetReportDataSource(u"RMDBDataSet_BFZYQD"_s);
    SetReportDate(u"sDate"_s, printDate);

    const bool out = ZY.zhytype == 2;
    // The first person decides the fund for the whole list, so one list must not mix funds.
    // Characters 10 to 12 equal to 205 mean the basic one; an empty first cell does not match and
    // leads to the supplementary branch.
    if (RptGridCell(u"pri_account"_s, 1).mid(9, 3) != u"205"_s) {
        if (!LoadReportPicture(u"Picture1"_s, u"补.bmp"_s))
            return;
        SetReportText(u"sTitle"_s, u"岷安市补充公积金部分转移清单"_s);
        SetReportText(u"sAccoType"_s, u"补充公积金账号"_s);
        // Both directions use the supplementary twins of the same two accounts, with the receiving
        // and sending sides swapped.
        if (out) {
            if (!ZY.CAccount.isEmpty())
                SetReportText(u"sInAcco"_s, SuppAccountOf(ZY.CAccount));
            SetReportText(u"sOutAcco"_s, SuppAccountOf(SysInfo.Account));
        } else {
            SetReportText(u"sInAcco"_s, SuppAccountOf(SysInfo.Account));
            SetReportText(u"sOutAcco"_s, suppOf(ZY.CAccount));
        }
    } else {
        SetReportText(u"sTitle"_s, u"岷安市住房公积金部分转移清单"_s);
        SetReportText(u"sAccoType"_s, u"住房公积金账号"_s);
        // For the basic fund the accounts print as stored, without conversion.
        SetReportText(u"sInAcco"_s, out ? ZY.CAccount : SysInfo.Account);
        SetReportText(u"sOutAcco"_s, out ? SysInfo.Account : ZY.CAccount);
    }

    zkw::db::MemTable& table = RefillMemTable(u"kbmMemTable_BFZYQD"_s);
    for (int r = 1; r <= RptInfo.TotalRecord; ++r)
        table.append({{u"fEmpAcco"_s, RptGridCell(u"pri_account"_s, r)},
                      {u"fEmpName"_s, RemoveWideSpaces(TrimBlanks(RptGridCell(u"name"_s, r)))},
                      {u"fNote"_s, RptGridCell(u"beizhu"_s, r)}});
    ShowReportPreview();
}

void PrintSealedCentralList(const QString& depositBranch, const QDate& printDate)
{
    if (!LoadReportTemplate(kSealedList))
        return;
    ReportGuard guard;
    SetReportDataSource(u"RMDBDataSet_RGQC"_s);

    // FC3 is consulted only when FC has no print type. FC empty with FC3 "0" is basic, FC "1" is
    // supplementary whatever FC3 holds, and both empty is supplementary as well.
    const bool basic = FC.PrintType == u"0"_s || (FC.PrintType.isEmpty() && FC3.PrintType == u"0"_s);
    if (basic) {
        SetReportText(u"sCmpAcco"_s, SysInfo.Account);
    } else {
        SetReportText(u"isBC"_s, u"补充"_s);
        SetReportText(u"sCmpAcco"_s, SuppAccountOf(SysInfo.Account) + u"(补)"_s);
    }

    // unitLastPayMonth uses the same aqTemp that is reopened below for the unit's details, so its
    // result is taken as text first.
    const QString lastPay = unitLastPayMonth();
    // The heading shows the month after the last payment while the rows show the last payment
    // itself: 202312 gives 2024 and 01 above, 2023 and 12 in the rows.
    const QString next = YmAddMonths(lastPay, 1);
    SetReportDate(u"sDate"_s, printDate);
    SetReportText(u"sYear"_s, next.left(4));
    SetReportText(u"sMonth"_s, next.mid(4, 2));

    zkw::db::Query& q = DM->aqTemp;
    // When no unit row is found, the name and contact variables stay unset and the list still
    // prints.
    if (OpenSql(q, u"select unit_name, Connector, Telephone from tb06_unit_basic order by rowid limit 1"_s) > 0) {
        SetReportText(u"sCmpName"_s, q.fieldByName(u"unit_name"_s).asString());
        SetReportText(u"contacts"_s, q.fieldByName(u"Connector"_s).asString());
        SetReportText(u"sTel"_s, q.fieldByName(u"Telephone"_s).asString());
    }
    SetReportText(u"jcwd"_s, depositBranch);

    zkw::db::MemTable& table = RefillMemTable(u"kbmMemTable_RGQC"_s);
    // The total and the last pay month are dataset fields in this template, so they are repeated
    // in each row although their values do not change.
    for (int r = 1; r <= RptInfo.TotalRecord; ++r) {
        QVariantMap row{{u"fEmpName"_s, RemoveWideSpaces(RptGridCell(u"Name"_s, r))},
                        {u"fEmpAcco"_s, RptGridCell(u"Account"_s, r)},
                        {u"fFCMon"_s, RptGridCell(u"FCNY"_s, r)},
                        {u"fFCReason"_s, CodeOf(RptGridCell(u"Reason"_s, r))},
                        {u"fNote"_s, RptGridCell(u"Beizhu"_s, r)},
                        {u"TotalNum"_s, QString::number(RptInfo.TotalRecord)},
                        {u"hjLastYear"_s, lastPay.left(4)},
                        {u"hjLastMonth"_s, lastPay.mid(4, 2)}};
        SetIdCharacters(row, u"i"_s, RptGridCell(u"CardID"_s, r));
        table.append(row);
    }
    ShowReportPreview();
}

void PrintPersonalInfoChangeApplication()
{
    if (!LoadReportTemplate(kInfoChange))
        return;
    ReportGuard guard;
    SetReportDataSource(u"RMDBDataSet_GRZHXGSQ"_s);
    SetReportText(u"sCmpName"_s, SysInfo.CompanyName);
    SetReportText(u"sCmpAcco"_s, SysInfo.Account);

    zkw::db::MemTable& table = RefillMemTable(u"kbmMemTable_GRZHXGSQ"_s);
    for (int r = 1; r <= RptInfo.TotalRecord; ++r) {
        const QString newName = RptGridCell(u"name1"_s, r);
        // A name1 cell with nothing but blanks or wide spaces counts as no new name, and the name
        // from the name column is printed. The ID number has no such fallback: an empty
        // id_card_num1 prints empty.
        const bool renamed = !RemoveWideSpaces(TrimBlanks(newName)).isEmpty();
        table.append({{u"fName"_s, RemoveWideSpaces(renamed ? newName : RptGridCell(u"name"_s, r))},
                      {u"fAcco"_s, RptGridCell(u"pri_account"_s, r)},
                      {u"fIDNo"_s, RptGridCell(u"id_card_num1"_s, r)}});
    }
    ShowReportPreview();
}
