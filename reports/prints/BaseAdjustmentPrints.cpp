/*
 * Prints three documents of the base adjustment from the local database. The routines share a
 * pattern: load the template, let a guard clear it on the way out, query, set variables and
 * preview. The staff list also fills a memory table that the template's bands read, and takes its
 * header from the global RptJSTZQC, which is refilled for the purpose. Queries run one after
 * another on the shared DM->aqTemp, so a result must be read out before the next statement is
 * opened. RptInfo.IsJBZkw selects the fund for the list and the schedule and must be set
 * beforehand.
 */
#include "BaseAdjustmentPrints.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "Clock.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "Messages.h"
#include "PrintSupport.h"
#include "Records.h"
#include "ReportContract.h"
#include "RptPub.h"
#include "SqlHelpers.h"

using namespace Qt::StringLiterals;

namespace {

const QString kBasicList = u"年度基数调整清册.xml"_s;
const QString kSuppList = u"年度基数调整清册_补.xml"_s;
const QString kSchedule = u"岷安市公积金汇缴书附表.xml"_s;
const QString kDeclaration = u"岷安市住房公积金诚信缴交企业申报表.xml"_s;
const QString kListSource = u"RMDBDataSet_JSTZQC"_s;

// Paired by index with the values list in PrintBaseAdjustmentList: a name added or moved here
// needs the same change there, or figures print under the wrong heading.
const QStringList kHeader{u"sNum"_s,    u"sSum"_s,   u"sBL"_s,    u"sAddr_B"_s, u"sZip_B"_s,
                          u"sTel_B"_s, u"sAddr_U"_s, u"sZip_U"_s, u"sTel_U"_s};

// The registrars copy the constants above while statics are being initialised, which goes from top
// to bottom within a file, so those constants must stay above them.
const ReportContractRegistrar listContract({
    u"PrintBaseAdjustmentList"_s, {kBasicList, kSuppList},
    QStringList{u"sDate"_s, u"sCmpName"_s, u"sCmpAcco"_s} + kHeader, kListSource,
    {{kListSource,
      {u"fOid"_s, u"fpri_Acco"_s, u"fName"_s, u"fyjce_o"_s, u"fyjce_n"_s, u"fIDNo"_s, u"fAveSalary"_s, u"fblwt"_s,
       u"fyjce_os"_s, u"fyjce_ns"_s, u"fAveSalary_s"_s}}},
    {}, {}});

const ReportContractRegistrar scheduleContract({
    u"PrintRemittanceSlipSchedule"_s, {kSchedule},
    {u"sYear"_s, u"sMon"_s, u"sDay"_s, u"unit_name"_s, u"unit_account"_s, u"6num"_s, u"6amount"_s,
     u"6amount_afterJSTZ"_s},
    {}, {}, {}, {}});

const ReportContractRegistrar declarationContract({
    u"PrintCreditDepositDeclaration"_s, {kDeclaration},
    {u"sTotalNum"_s, u"sName"_s, u"sAcc"_s, u"sPostCode"_s, u"sConnector"_s, u"sAddress"_s, u"sTel"_s, u"sqy"_s,
     u"sgonghui"_s, u"smobile"_s, u"smanager"_s, u"spqnum"_s},
    {}, {}, {}, {}});

// The fund as the zhlx columns code it: "10" basic, "20" supplementary.
QString fundZhlx()
{
    return RptInfo.IsJBZkw ? u"10"_s : u"20"_s;
}

QString field(zkw::db::Query& q, const QString& name)
{
    return q.fieldByName(name).asString();
}

} // namespace

// Runs four selects in turn and copies the first row of each into RptJSTZQC. A select without rows
// leaves its fields empty and does not stop the others.
void FillBaseAdjustmentListHeader()
{
    // Starts from an empty record, so nothing from an earlier print or from the other fund
    // survives where a table has no row.
    RptJSTZQC = TRptJSTZQC();
    TRptJSTZQC& h = RptJSTZQC;
    const bool basic = RptInfo.IsJBZkw;
    const QString zhlx = fundZhlx();
    h.sDWZH = basic ? SysInfo.Account : SuppAccountOf(SysInfo.Account);
    zkw::db::Query& q = DM->aqTemp;
    if (OpenSql(q, u"select premon_pay_num, premon_pay_amount from tb07_unit where zhlx = ? order by rowid"_s, {zhlx})
        > 0) {
        h.sNum = field(q, u"premon_pay_num"_s);
        h.sSum = field(q, u"premon_pay_amount"_s);
    }
    if (OpenSql(q, u"select ValueInt from SysParam where ParamID = ?"_s, {basic ? u"JBZKW"_s : u"BCZKW"_s}) > 0)
        h.sBL = field(q, u"ValueInt"_s);
    const QString columns = u"select Address, Telephone, post_code from "_s;
    // The _B fields take the address data from tb06_unit_basic, the _U fields below take the same
    // columns from tb06_unit_basic_tmp, so the list can show both side by side.
    if (OpenSql(q, columns + u"tb06_unit_basic order by rowid"_s) > 0) {
        h.sAddr_B = field(q, u"Address"_s);
        h.sTel_B = field(q, u"Telephone"_s);
        h.sZip_B = field(q, u"post_code"_s);
    }
    if (OpenSql(q, columns + u"tb06_unit_basic_tmp order by rowid"_s) > 0) {
        h.sAddr_U = field(q, u"Address"_s);
        h.sTel_U = field(q, u"Telephone"_s);
        h.sZip_U = field(q, u"post_code"_s);
    }
}

void PrintBaseAdjustmentList()
{
    const bool basic = RptInfo.IsJBZkw;
    if (!LoadReportTemplate(basic ? kBasicList : kSuppList))
        return;
    ReportGuard guard;
    SetReportDataSource(kListSource);
    // Has to come before the staff query is opened: it uses the same DM->aqTemp and would replace
    // that result.
    FillBaseAdjustmentListHeader();
    const TRptJSTZQC& h = RptJSTZQC;
    SetReportDate(u"sDate"_s, Today());
    SetReportText(u"sCmpName"_s, SysInfo.CompanyName);
    SetReportText(u"sCmpAcco"_s, h.sDWZH);
    const QStringList values{h.sNum, h.sSum, h.sBL, h.sAddr_B, h.sZip_B, h.sTel_B, h.sAddr_U, h.sZip_U, h.sTel_U};
    for (int i = 0; i < kHeader.size(); ++i)
        SetReportText(kHeader[i], values[i]);

    zkw::db::Query& q = DM->aqTemp;
    OpenSql(q,
            u"select pri_account, name, month_pay, id_card_num, gz, jcjs, jcbl2 from tb02_private_tmp "
            "where zhlx = ? and hj_state = '010' order by pri_account"_s,
            {fundZhlx()});
    zkw::db::MemTable& table = RefillMemTable(u"kbmMemTable_JSTZQC"_s);
    int n = 0;
    for (; !q.eof(); q.next()) {
        // The basic list shows the first nine characters of the account, the supplementary list
        // nine characters after skipping three: "001234567890" prints as "234567890" there.
        const QString account = field(q, u"pri_account"_s);
        // Shown on the supplementary list only, with the sign added: "5" becomes "5%", while an
        // empty ratio stays empty rather than printing a lone "%".
        const QString ratio = field(q, u"jcbl2"_s);
        table.append({{u"fOid"_s, QString::number(++n)},
                      {u"fpri_Acco"_s, basic ? account.left(9) : account.mid(3, 9)},
                      {u"fblwt"_s, basic || ratio.isEmpty() ? QString() : ratio + u"%"_s},
                      {u"fName"_s, field(q, u"name"_s)},
                      {u"fyjce_o"_s, MoneyText(field(q, u"month_pay"_s))},
                      {u"fIDNo"_s, field(q, u"id_card_num"_s)},
                      {u"fAveSalary"_s, MoneyText(field(q, u"gz"_s))},
                      {u"fyjce_n"_s, MoneyText(field(q, u"jcjs"_s))}});
    }
    // n counts the appended rows, so an empty selection ends quietly and the guard clears the
    // loaded template.
    if (n > 0)
        ShowReportPreview();
}

// Unlike the staff list, this sheet has no data source: it consists of variables alone, and it is
// previewed even when the tables hold no rows.
void PrintRemittanceSlipSchedule()
{
    if (!LoadReportTemplate(kSchedule))
        return;
    ReportGuard guard;
    const QString zhlx = fundZhlx();
    // Cut by position into the three date boxes: "20240305" gives "2024", "03" and "05".
    const QString today = Today().toString(u"yyyyMMdd"_s);
    SetReportText(u"sYear"_s, today.mid(0, 4));
    SetReportText(u"sMon"_s, today.mid(4, 2));
    SetReportText(u"sDay"_s, today.mid(6, 2));
    zkw::db::Query& q = DM->aqTemp;
    SetReportText(u"unit_name"_s, OpenSql(q, u"select unit_name from tb06_unit_basic order by rowid"_s) > 0
                                      ? field(q, u"unit_name"_s)
                                      : QString());
    // Stay empty when the fund has no tb07_unit row, so the three boxes are still set, but blank.
    QString account, num, amount;
    if (OpenSql(q, u"select unit_code, premon_pay_num, premon_pay_amount from tb07_unit where zhlx = ? order by rowid"_s,
                {zhlx})
        > 0) {
        account = field(q, u"unit_code"_s);
        num = field(q, u"premon_pay_num"_s);
        amount = field(q, u"premon_pay_amount"_s);
    }
    SetReportText(u"unit_account"_s, account);
    SetReportText(u"6num"_s, num);
    SetReportText(u"6amount"_s, amount);
    // Summed in fen, as the centre's figures are.
    OpenSql(q, u"select jcjs from tb02_private_tmp where zhlx = ?"_s, {zhlx});
    // Integer fen keep the sum exact, where adding yuan as floating point could drift by a fen
    // over many rows.
    qint64 fen = 0;
    int rows = 0;
    for (; !q.eof(); q.next(), ++rows)
        fen += FenOfText(field(q, u"jcjs"_s));
    // The row count tells an empty table from a sum: with no rows the text is a plain "0",
    // otherwise FenShortText formats the total.
    SetReportText(u"6amount_afterJSTZ"_s, rows == 0 ? u"0"_s : FenShortText(fen));
    ShowCutLineNotice();
    ShowReportPreview();
}

// Fills the form from three tables in turn, checking each before the next is opened. Variables
// already set when a later table proves empty are dropped by the guard, so a half-filled form is
// not previewed.
void PrintCreditDepositDeclaration()
{
    if (!LoadReportTemplate(kDeclaration))
        return;
    ReportGuard guard;
    RowGridRelease gridRelease;
    // Returns void, so "return noRecord()" shows the message and leaves the routine in one
    // statement.
    const auto noRecord = [] { ShowError(u"没有记录！"_s); };
    zkw::db::Query& q = DM->aqTemp;
    // The unit may have a row per fund; ordering by zhlx takes the lowest code, so with "10" and
    // "20" present the head count comes from "10". RptInfo.IsJBZkw plays no part here.
    if (OpenSql(q, u"select Total_worker_num from tb07_unit order by zhlx limit 1"_s) == 0)
        return noRecord();
    SetReportValue(u"sTotalNum"_s, field(q, u"Total_worker_num"_s));

    if (OpenSql(q, u"select unit_name, unit_code, post_code, Connector, Address, Telephone, unit_atr_code4 "
                   "from tb06_unit_basic order by rowid limit 1"_s)
        == 0)
        return noRecord();
    SetReportValue(u"sName"_s, field(q, u"unit_name"_s));
    SetReportValue(u"sAcc"_s, field(q, u"unit_code"_s));
    SetReportValue(u"sPostCode"_s, field(q, u"post_code"_s));
    SetReportValue(u"sConnector"_s, field(q, u"Connector"_s));
    SetReportValue(u"sAddress"_s, field(q, u"Address"_s));
    SetReportValue(u"sTel"_s, field(q, u"Telephone"_s));
    // The table holds a code; the form gets the text that CodeList004 has for it.
    SetReportValue(u"sqy"_s, TextOfCode(CodeList004, field(q, u"unit_atr_code4"_s)));

    if (OpenSql(q, u"select gonghui, mobile, manager, pqnum from EX_info order by rowid limit 1"_s) == 0)
        return noRecord();
    const QString union_ = field(q, u"gonghui"_s);
    const QString pqnum = field(q, u"pqnum"_s);
    // "none" is stored for no entry and prints as a blank; other text prints as it stands.
    SetReportValue(u"sgonghui"_s, union_ == u"none" ? QString() : union_);
    SetReportValue(u"smobile"_s, field(q, u"mobile"_s));
    SetReportValue(u"smanager"_s, field(q, u"manager"_s));
    // Likewise a stored "0" prints as a blank, while "3" prints as "3".
    SetReportValue(u"spqnum"_s, pqnum == u"0" ? QString() : pqnum);
    ShowCutLineNotice();
    ShowReportPreview();
}
