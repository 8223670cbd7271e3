#pragma once

// Business records handed from one form or print routine to the next. Each type holds the fields that
// the businesses built so far use; a business adds its fields here when it is built.

#include <QString>

struct TUnitInfo {
    QString address;
    QString teleNo;
    QString zipCode;
    QString connector;
    QString mobile;
    QString manager;
};
struct TLegalUnitInfo {};
struct TUnitInfoModify {};
struct TRptInfo {};
struct TOut {};
struct TPrtRpt {
    QString Seq;
};
struct TTQ {};
struct TZY {
    QString CAccount;
    QString CName;
    bool ExistBC = false;
    bool isDZC = false;
};
struct TFC {};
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
struct TFC_ZL {};
struct THJ {};
struct TBJ {
    QString Account;
    QString BJbgdate1;
    QString BJeddate1;
};
struct TRptBJQC {};
struct TQrySalary {};
struct TKH {};
struct TQF_INFO {
    QString Account;
    QString Name;
    QString id;
    QString ZHLX;
    QString salary;
    QString workdate;
    QString yjce;
    QString proportion;
    bool isPLQF = false;
    bool isPLSubmit = false;
};
struct TZRCK {};
struct TJSTZ {
    QString strZHLX;
    bool isWT_Grade = false;
    QString WTFlag;
};
struct TRC_JSTZ {
    int BL = 0;
    int BL_Extra = 0;
    bool boocheck = false;
    int iError = 0;
    QString sZHLX;
};
struct TDWJCWDBG {};
struct TDWZHXH {};
struct TDWBCZHKH {};
struct TWTKKSQ {};
struct TWTKKCX {};
struct TWTKKXG {};
struct TWTKKJY {};
struct TBLTZ {};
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
    QString sNumber;
    QString sAmount;
    QString sVoucherNum;
};
struct TCA_Info {
    QString sUnit_Name;
    QString sKey_Account;
    QString sCertificate;
    QString sOrgCode;
    QString sEndDate;
    bool bYZT = false;
};
struct TMobileMsgInfo {};
struct TShuJuBaoBiao {};
struct TWTFK {};
struct TSalaryJSTZInfo {};
struct TZGFCQuery {};
struct TOldCardPopRead {};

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
