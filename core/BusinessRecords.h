#pragma once

// Business records handed from one form or print routine to the next. Each type holds the fields that
// the businesses built so far use; a business adds its fields here when it is built.

#include <QList>
#include <QString>

struct TUnitInfo {
    QString address;
    QString teleNo;
    QString zipCode;
    QString connector;
    QString mobile;
    QString manager;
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
};
class TStringGrid;
struct TRptInfo {
    QString JSTZResult;
    bool IsJBZkw = false;
    TStringGrid* RptGrid = nullptr; // row 0 the headers; owned by whoever fills it
    int TotalRecord = 0;
    int TotalNum = 0;
    int NowNum = 0;
};
struct TOut {
    QString DXH_Names;
    QString DXH_Accounts;
    QString DXH_IDNos;
    QString DXH_ZHLX;
    QString DXHTJReason;
    QString FrmCap;
    QString issjxg; // "1": the stop-parameters dialog hides its question
    QString Date;   // "yyyymmdd"; empty when the dialog was left without submitting
    QString ZY;
};
struct TPrtRpt {
    QString Seq;
};
struct TTQ {
    QString Name;
    QString Account;
    QString CardId;
    bool isZkw = false; // the basic fund
};
struct TZY {
    QString CAccount;
    QString CName;
    bool ExistBC = false;
    bool isDZC = false;
    QString iAccount;
    QString Num;
    int zhytype = 0; // 1 transfer in, 2 transfer out
    // ";"-joined lists, one entry per person.
    QString Names;
    QString Accounts;
    QString CardIDs;
    QString Moneys;
    QString DWZHs;
    QString ZHLX;
    QString Date;
    QString TJDeadline;
    bool isUpdate = false;
    bool ZCSucceed = false;
    bool DZCTJSucceed = false;
};
// A sealing or a salary stop of several people: ";"-joined lists, one entry per person.
struct TFC {
    int RecCount = 0;
    int JbCount = 0;
    int BcCount = 0;
    QString CAccount;
    QString sEmpNames, sEmpAccos, sIDNos, Moneys, sBirthdays, sSexs, ZkwTypes;
    QString sEmpNamesJb, sEmpAccosJb, MoneysJb, sIDNosJb, sBirthdaysJb, sSexsJb;
    QString sEmpNamesBc, sEmpAccosBc, MoneysBc, sIDNosBc, sBirthdaysBc, sSexsBc;
    // The unit's contact, kept when the record is reset for a new business.
    QString manager;
    QString Telephone;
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
    QString iAccount;
    QString CAccount;
    QString CName;
    QString Num;
    QList<TFC_One> FC_List;
};
struct THJ {};
struct TBJ {
    QString Name;
    QString Account;
    QString Currency;
    QString ZHLX;
    QString Course; // "(code)text" of the reason list
    QString BJbgdate1;
    QString BJeddate1;
    QString BJBL1;
    QString YBJE1;
    QString BJXJ1;
    QString BJbgdate2;
    QString BJeddate2;
    QString BJBL2;
    QString YBJE2;
    QString BJXJ2;
    QString BJhj;
};
struct TRptBJQC {};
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
};
struct TRC_JSTZ {
    int BL = 0;
    int BL_Extra = 0;
    bool boocheck = false;
    int iError = 0;
    QString sZHLX;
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
struct TZHBG {};
struct TXH {};
struct TDWZHBG {};
struct TupdateHJS {};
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

// The instances, each named as its type without the leading T.
#define ZKW_BUSINESS_RECORDS(X)                                                                            \
    X(UnitInfo, TUnitInfo)                                                                                 \
    X(LegalUnitInfo, TLegalUnitInfo)                                                                       \
    X(UnitInfoModify, TUnitInfoModify)                                                                     \
    X(RptInfo, TRptInfo)                                                                                   \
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
    X(OldCardPopRead, TOldCardPopRead)

#define ZKW_DECLARE_RECORD(name, type) extern type name;
ZKW_BUSINESS_RECORDS(ZKW_DECLARE_RECORD)
#undef ZKW_DECLARE_RECORD
