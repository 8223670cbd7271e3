#pragma once

// Business records handed from one form or print routine to the next. Each type holds the fields that
// the businesses built so far use; a business adds its fields here when it is built.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct TUnitInfo {
    QString address;
    QString teleNo;
    QString zipCode;
    QString connector;
    QString mobile;
    QString manager;
    QString baijia;
};
struct TLegalUnitInfo {
    QString creditCode;
    QString Unitname;
    QString address;
    QString Postalcode;
    QString principalname;
    QString Principalcetfno;
    QString Organcode;
    QString Tel;
    QString Unitaddress;
    QString IndustryCode;
    QString StrCompanyEconomicList;
    QString StrCompanyPropertyList;
    QString StrFrzjlxList;
    QString CompanyEconomicCode;
    QString GbLegalPersonTypeCode;
    QString GbLegalPersonTypeName;
    QString LegalPersonTypeCode;
    QString companyPropertyResult;
    QString PersonCertType;
};
struct TUnitInfoModify {
    QString unit_name;
    QString address;
    QString tele_no;
    QString zip_code;
    QString connector;
    QString unitatrcode1;
    QString unitatrcode2;
    QString contactTelePhone;
    QString GbLegalPersonTypeCode;
    QString LegalPersonTypeCode;
    QString companyPropertyResult;
    QString principalname;
    QString Principalcetfno;
    QString principalcetftype;
    QString companyIndustriesCode;
    QString ywlx;
    QString cust_acct;
    QString orgacode;
    QString total_amountday;
    QString payday;
    QString unitatrcode3;
    QString unitatrcode4;
    QString responcode;
};

class TStringGrid;

// The print block a form fills before a print routine.
struct TRptInfo {
    QString Date;                   // list month "yyyymm"
    bool IsJBZkw = false;           // basic fund
    TStringGrid* RptGrid = nullptr; // headers in row 0, one person per row 1..TotalRecord; the caller owns it
    int TotalRecord = 0;
    int TotalNum = 0;
    int NowNum = 0;
    QString JSTZResult;
    QString hjyear;  // remittance year and month as entered
    QString hjmonth;
    QDate czTime;    // print date of the remittance slip
    // A change list's counts and amounts (fen): new accounts, transfers in and out, unsealings,
    // sealings, closings.
    int NumKH = 0, NumZR = 0, NumZC = 0, NumQF = 0, NumFC = 0, NumXH = 0;
    qint64 TotalKH = 0, TotalZR = 0, TotalZC = 0, TotalQF = 0, TotalFC = 0, TotalXH = 0;
    qint64 TotalBJ = 0; // sum of a supplementary-payment list, fen
};
// The figures of the remittance slip, as texts.
struct TRptHJS {
    QString sTitle;
    QString sCmpAcco;
    QString sIsHJ;
    QString sIsBJ;
    QString sLastMonSum;
    QString sLastMonCount;
    QString sMonIncSum;
    QString sMonIncCount;
    QString sMonDecSum;
    QString sMonDecCount;
    QString sThisMonSum;
    QString sThisMonCount;
    QString sBJCount;
};
// The header of the base-adjustment list, as texts.
struct TRptJSTZQC {
    QString sDWZH;
    QString sNum;
    QString sSum;
    QString sBL;
    QString sAddr_B;
    QString sTel_B;
    QString sZip_B;
    QString sAddr_U;
    QString sTel_U;
    QString sZip_U;
};
struct TOut {
    QString FrmCap;
    QString issjxg; // "1": only the date is asked
    QString Date;   // "yyyymmdd"; empty when the dialog was left without submitting
    QString ZY;
    int Count = 0;
    QString remark;
    QString DXH_Names;
    QString DXH_Accounts;
    QString DXH_IDNos;
    QString DXH_ZHLX;
    QString DXHTJReason;
};
struct TPrtRpt {
    QString Seq;
};
struct TTQ {
    QString Name;
    QString CardId;
    QString Account;
    QString Date;
    QString WT_ID;
    bool QE = false;      // the whole balance
    QString JE;           // "0": the whole balance
    QString Course;       // "(code)text"
    bool isMoney = false; // cash, else a transfer to zAccount
    QString zAccount;
    bool isZkw = false; // basic fund
    QString ZkwTypes;
};
struct TZY {
    QString Name;
    QString CAccount;
    QString CName;
    QString CAccountJB;
    bool ExistBC = false;
    bool isDZC = false;
    bool isUpdate = false;
    bool isShow = false;
    bool isPrint = false;
    bool ZCSucceed = false;
    bool DZCTJSucceed = false;
    QString iAccount;
    QString Num;
    int zhytype = 0; // 1 transfer in, 2 transfer out
    int Ptr = 0;
    QString remark;
    // ";"-joined lists, one entry per person.
    QString Names;
    QString Accounts;
    QString CardIDs;
    QString Moneys;
    QString DWZHs;
    QString ZHLX;
    QString Date;
    QString TJDeadline;
};
// A sealing or stop roster: ";"-joined items over all persons, each list also split by account type.
struct TFC {
    QString CName;
    QString CAccount;
    QString sEmpNames;
    QString sEmpNamesJb;
    QString sEmpNamesBc;
    QString sEmpAccos;
    QString sEmpAccosJb;
    QString sEmpAccosBc;
    QString sIDNos;
    QString sIDNosJb;
    QString sIDNosBc;
    QString Moneys;
    QString MoneysJb;
    QString MoneysBc;
    QString sBirthdays; // "yymmdd"
    QString sBirthdaysJb;
    QString sBirthdaysBc;
    QString sSexs; // "1"/"0"
    QString sSexsJb;
    QString sSexsBc;
    QString sReasons; // "(code)text"
    QString sFCNY;
    QString sNotes;
    int iCursor = 0;
    int RecCount = 0;
    int JbCount = 0;
    int BcCount = 0;
    QString zkwType;
    QString ZkwTypes;  // "10"/"20"
    QString PrintType; // "0" basic list, "1" supplementary list
    QString manager;
    QString Telephone;
    QString TXTJDeadline;
    bool TXTJ_With_bc = false;
};
struct TFC_One {
    QString sZHLX;
    QString sName;
    QString sAcct;
    QString sMobile;
    QString sIDNo;
    QString sReason;
    QString sLastPayMonth;
    QString sFCNY;
    QString sEmployDate;
    QString sRetireDate;
    QString sYJCE;
    QString sSurplus;
    QString sSex;
};
struct TFC_ZL {
    QString Date;
    QString iAccount;
    QString CAccount;
    QString CName;
    QList<TFC_One> FC_List;
    int JBNum = 0;
    int BCNum = 0;
    QString Num; // people in the current upload
    QString JCWD;
    QString operid;
};
// The remittance or supplementary-payment book being printed and its payer.
struct THJ {
    bool isHJ = false; // remittance book, else supplementary-payment book
    QString Bank;
    QString Account;
    QString AccountName;
    QString aNumber;   // cheque number
    QString Date;      // payment date "yyyy-mm-dd": the paper book's, or the online payment's
};
struct TBJ {
    QString Account;
    QString BJbgdate1;
    QString BJeddate1;
    QString Date;
    QString Course;
    QString BJDate1;
    QString BJBL1;
    QString YBJE1;
    QString BJXJ1;
    QString BJDate2;
    QString BJBL2;
    QString YBJE2;
    QString BJXJ2;
    QString Name;
    QString Currency;
    QString ZHLX;
    QString BJbgdate2;
    QString BJeddate2;
    QString BJhj;
    QString ZRDate;
    bool isKHzBJ = false;
};
struct TRptBJQC {
    // The supplementary-payment list document: the unit, the list date, the persons and their sum.
    QString unit_name;
    QString unit_code;
    QString year;
    QString month;
    QString day;
    int Num = 0;        // persons listed
    qint64 Total = 0;   // sum of the persons' totals, whole yuan
    QString fileName;   // the document to save
    QList<QStringList> RptGrid; // one person a row, cells 1..16 as the picker's list, cell 5 the reason mark
};
struct TQrySalary {
    QString priAccount;
    QString idcardnum;
    QString Name;
    QString salary;
    QString huji;
};
struct TKH {
    QString ZHLX;
    QString Name;
    QString Account;
    QString CardId;
    QString Money;
    QString grade;
    QString salary;
    QString khBbc;
    bool khconf = false;
    QString huji;
    QString birthDate;
    QString sex;
    QString cardType;
};
// One person of a transfer list (transfer in and out); all text.
struct TZHY {
    QString Name;
    QString Account;
    QString CardId;
    QString monthPay;
    QString ZHLX;
    QString cardType;
    QString operResult;
    QString operResultDes;
};
// One person of a pending-transfer stop; all text.
struct TDZCTJ {
    QString Name;
    QString Account;
    QString CardId;
    QString monthPay;
    QString ZHLX;
};
// One person of a direct-connect pending-close stop; all text.
struct TDXHTJ {
    QString sZHLX;
    QString sAcct;
    QString sName;
    QString sIDNo;
    QString sYJCE;
};
struct TQF_INFO {
    QString Account;
    QString Name;
    QString id;
    QString ZHLX;
    QString salary;
    QString workdate;
    QString yjce;
    QString proportion;
    QString remark;
    QString lastPayMonth;
    bool isycl = false;
    bool isPLQF = false;
    bool isPLSubmit = false;
};
struct TZRCK {
    QString Name;
    QString pri_account;
    QString id_card_num;
    QString ZHLX;
    QString zjlx;
    QString Return_name;
};
struct TJSTZ {
    QString strZHLX;
    bool isWT_Grade = false;
    QString WTFlag;
    QString BLReason;
    QString traceNo;    // of the basic fund's upload
    QString traceNo_BC; // of the supplementary fund's upload
    QString retMsg;
    bool JBSucceed = false;
    int BL = 0; // the chosen ratio, 0 while none
    QString ExcelFile;
};
struct TRC_JSTZ {
    int BL = 0;
    int BL_Extra = 0;
    bool boocheck = false;
    int iError = 0;
    QString sZHLX;
    bool bYJTZ = true; // one-key mode chosen
    int iNum = 0;      // records of the fund being sent
};
struct TDWJCWDBG {
    QString unit_code;
    QString new_area;
    QString new_branch;
    QString operid;
    bool bSucceed = false;
    QString retMsg;
};
struct TDWZHXH {
    QString unit_code;
    QString reason;
    QString operid;
    bool bSucceed = false;
    QString retMsg;
};
struct TDWBCZHKH {
    QString unit_code;
    QString unit_code_bc;
    QString operid;
    bool bSucceed = false;
    QString retMsg;
    QString unitgrade;
    QString prigrade;
    QString unit_name;
    QString address;
    QString tele_no;
    QString zip_code;
    QString payday;
    QString connector;
    QString unitatrcode1;
    QString unitatrcode2;
    QString unitatrcode3;
    QString unitatrcode4;
    QString paygradeflag;
    QString gbLegalPersonName;
    QString contactMobilePhone;
    QString startpaymentdate;
    QString branchcode;
    QString org_code;
    QString Credit_Code;
    QString total_amountday;
};
struct TWTKKSQ {
    QString unit_code;
    QString fkyhzh;
    QString fkyhzhmc;
    QString lxdh;
    QString lxr;
    QString qxxx;
    bool bSucceed = false;
    QString retMsg;
};
struct TWTKKCX {
    QString unit_code;
    QString fkyhzh;
    QString fkyhzhmc;
    QString lxdh;
    QString lxr;
    QString qxxx;
    QString dwdz;
    QString dwyb;
    QString hdfs;
    QString qyrq;
    bool bSucceed = false;
    QString retMsg;
};
struct TWTKKXG {
    QString unit_code;
    QString fkyhzh;
    QString fkyhzhmc;
    QString lxdh;
    QString lxr;
    QString dwdz;
    QString dwyb;
    bool bSucceed = false;
    QString retMsg;
};
struct TWTKKJY {
    QString unit_code;
    QString fkyhzh;
    QString fkyhzhmc;
    QString lxdh;
    QString lxr;
    bool bSucceed = false;
    QString retMsg;
};
struct TBLTZ {
    QString ZHLX;
    QString rate;
    QString operid;
    bool bSucceed = false;
    QString retMsg;
};
// The deposit-branch change registration.
struct TZHBG {
    QString CorpName;
    QString CorpAcco;
    QString OrgCode;
    QString FormerPayBank;
    QString NewlyPayBank;
    QString PostCode;
    QString Addr;
    QString Dept;
    QString LinkMan;
    QString L_Tel;
};
// The account-closing registration.
struct TXH {
    QString Company;
    QString Account;
    QString address;
    QString Szqx;
    QString Org;
    QString Dwcxr;
    QString ContactMan;
    QString Telephone;
    QString Zip;
    QString XHYY;
};
// Whether the branch change registration edits the stored row oper_id or records a new one.
struct TDWZHBG {
    QString oper_id;
    bool isUpdate = false;
};
// The remittance slip's figures as edited by hand.
struct TupdateHJS {
    QString lasthj;
    QString thisadd;
    QString thisdel;
    QString thishj;
    QString lasthjnum;
    QString thisaddnum;
    QString thisdelnum;
    QString thishjnum;
};
struct TTJJBXX {
    QString ParentUnit;
    QString address;
    QString PostCode;
    QString Contacter;
    QString Tel;
};
struct Topeninfo {
    QString Pic_Kind;
    QString Pic_Name;
};
struct TZLHBJInfo {
    QString sYWLX;
    QString sZHLX;
    QString sOriginal;
    QString sEncryption;
    QString sQs_account;
    QString sBankName;
    QString sAccount;
    QString sAccountname;
    QString sOrgaCode;
    QString sMobile;
    QString sHJDate;
    int iBJReason = 0;
    QString sFilename;
    QString sDetailMsg;
    QString PLBJJson;
    QString sHJHDFlag;
    QString sBJHDFlag;
    QString sNumber;
    QString sAmount;
    QString sVoucherNum;
    QString sJYResult;
    QString sMsg;
    QString sOperid;
    QString sWorkDate;
    QString sQueryType;
    QString sYQBJType;
    QString sPriAccount;
};
struct TCA_Info {
    QString sUnit_Name;
    QString sKey_Account;
    QString sCertificate;
    QString sOrgCode;
    QString sEndDate;
    bool bYZT = false;
};
struct TMobileMsgInfo {
    QString opcode;
    QString mobile;
    QString yzm;
    QString content;
};
struct TShuJuBaoBiao {
    QString ZHLX;
    QString year;
};
struct TWTFK {
    QString service_guide_place;
    QString convenient_process;
    QString syst_oper_smooth;
    QString biz_processing_failed;
    QString process_complicated;
    QString sys_unstable;
    QString nevg_other;
    QString other_content;
    QString question_content;
    QString question_file;
};
struct TSalaryJSTZInfo {
    QString pri_account;
    QString Name;
    QString monthPay;
    QString idcardnum;
    QString unitDepositRate;
    QString personalDepositRate;
    QString acctType;
    QString salary;
    QString ErrorMsg;
    QString operid;
};
struct TZGFCQuery {
    QString acctType;
    QString pri_account;
    QString queryType;
    QString cardType;
};
struct TOldCardPopRead {
    QString retcode;
    QString msg;
};
// The workbook import's choice: confirmed, the matching key and what is imported.
struct TExcel {
    bool isDR = false;
    bool GNo = false;
    bool Account = false;
    bool CardId = false;
    bool JCJS = false;
    bool JCBL_WT = false;
    bool SheBao = false;
    bool YJCE_WT = false;
};

// The instances, each named as its type without the leading T.
#define ZKW_BUSINESS_RECORDS(X)                                                                            \
    X(UnitInfo, TUnitInfo)                                                                                 \
    X(LegalUnitInfo, TLegalUnitInfo)                                                                       \
    X(UnitInfoModify, TUnitInfoModify)                                                                     \
    X(RptInfo, TRptInfo)                                                                                   \
    X(RptHJS, TRptHJS)                                                                                     \
    X(RptJSTZQC, TRptJSTZQC)                                                                               \
    X(Out, TOut)                                                                                           \
    X(PrtRpt, TPrtRpt)                                                                                     \
    X(TQ, TTQ)                                                                                             \
    X(ZY, TZY)                                                                                             \
    X(FC, TFC)                                                                                             \
    X(FC2, TFC)                                                                                            \
    X(FC3, TFC)                                                                                            \
    X(FC_One, TFC_One)                                                                                     \
    X(FC_ZL, TFC_ZL)                                                                                       \
    X(HJ, THJ)                                                                                             \
    X(BJ, TBJ)                                                                                             \
    X(RptBJQC, TRptBJQC)                                                                                   \
    X(QrySalary, TQrySalary)                                                                               \
    X(KH, TKH)                                                                                             \
    X(QF_INFO, TQF_INFO)                                                                                   \
    X(ZRCK, TZRCK)                                                                                         \
    X(JSTZ, TJSTZ)                                                                                         \
    X(RC_JSTZ, TRC_JSTZ)                                                                                   \
    X(DWJCWDBG, TDWJCWDBG)                                                                                 \
    X(DWZHXH, TDWZHXH)                                                                                     \
    X(DWBCZHKH, TDWBCZHKH)                                                                                 \
    X(WTKKSQ, TWTKKSQ)                                                                                     \
    X(WTKKCX, TWTKKCX)                                                                                     \
    X(WTKKXG, TWTKKXG)                                                                                     \
    X(WTKKJY, TWTKKJY)                                                                                     \
    X(BLTZ, TBLTZ)                                                                                         \
    X(ZHBG, TZHBG)                                                                                         \
    X(XH, TXH)                                                                                             \
    X(DWZHBG, TDWZHBG)                                                                                     \
    X(updateHJS, TupdateHJS)                                                                               \
    X(TJJBXX, TTJJBXX)                                                                                     \
    X(openinfo, Topeninfo)                                                                                 \
    X(ZLHBJInfo, TZLHBJInfo)                                                                               \
    X(CA_Info, TCA_Info)                                                                                   \
    X(MobileMsgInfo, TMobileMsgInfo)                                                                       \
    X(ShuJuBaoBiao, TShuJuBaoBiao)                                                                         \
    X(WTFK, TWTFK)                                                                                         \
    X(SalaryJSTZInfo, TSalaryJSTZInfo)                                                                     \
    X(ZGFCQuery, TZGFCQuery)                                                                               \
    X(OldCardPopRead, TOldCardPopRead)                                                                     \
    X(Excel, TExcel)

#define ZKW_DECLARE_RECORD(name, type) extern type name;
ZKW_BUSINESS_RECORDS(ZKW_DECLARE_RECORD)
#undef ZKW_DECLARE_RECORD
