#pragma once

// Session and transfer records shared by every subsystem: one global instance per type, alive for the
// whole run. Forms and routines hand data on through them; ResetGlobalRecords() zeroes them all (tests).

#include <QDate>
#include <QString>
#include <QVariant>

namespace zkw::db {
class Query;
}

enum class TSystemMode { tpNORMAL, tpJIANBAO };

struct TSysInfo {
    QString Mdb;
    QString UserID;
    QString Password;
    bool IsFirst = false;
    QString AppName;
    QString CompanyName;
    QString WatchCardId;
    QString sCertType;
    QString Account;
    QString IP;
    QString IP1;
    QString Port;
    QString Port1;
    QString ZxIP;
    QString ZxIP1;
    QString Ver;
    bool isConn = false;
    QString Params;
    QString SortSql;
    QString UserAccount;
    int AppYear = 0;
    QString strAppYear;
    int AppLastYear = 0;
    QString strAppLastYear;
    int AppYearBeforeLast = 0;
    QString strAppYearBeforeLast;
    QString WebAddress;
    QString web_Update_info;
    QString RptPath;
    bool isAll = false;
    QString Op;
    QString Affiche;
    QString LoadOp;
    QString sBody;
    QString BaseURL;
    QString UploadURL;
    QString AppPath;
    QString LastMonth;
    QString DataTime;
    QString DWXXTime;
    QString DWXXTime_SEC;
    QString DWMXTime;
    QString ZGXXTime;
    QString ZGMXTime;
    QString DateTime;
    bool isHJZL = false;
    bool isBJZL = false;
    bool isKHZL = false;
    bool isZRZL = false;
    bool isZCZL = false;
    bool isDZCTJZL = false;
    bool isDXHTJZL = false;
    bool isQFZL = false;
    bool isFCZL = false;
    bool isPLZL = false;
    bool isDWZHXH = false;
    bool isDWJCZM = false;
    bool isDWJCWDBG = false;
    bool isDWBCZHKH = false;
    bool isSix = false;
    bool isLJ = false;
    bool isJSTZ = false;
    bool isFinishedJSTZ = false;
    bool isNewUnits = false;
    bool isBeforeQZQF = false;
    bool isAfterQZQF = false;
    bool isMCFirst = false;
    bool isSPZLJ = false;
    bool isFinishedMobileCollect = false;
    bool isDWWSHBJQY = false;
    bool isYQHJSQ = false;
    bool isDWZHXXXG = false;
    bool isWTKK = false;
    bool isBLTZ = false;
    QString PhysicalAddress;
    bool PauseFlag = false;
    QString HBJProcessingtime;
    QString otherProcessingtime;
    TSystemMode System_Mode = TSystemMode::tpNORMAL;
    bool isYQHJUnit = false;
    int iPL_step = 0;
    bool isNeedUpdateUnitInfo = false;
    QString newUnitInfo;
    bool isNeedUpdateUnitFifteen = false;
    QString fifthUnitInfo;
    QVariantList SortParams; // the bound values of SortSql
};

struct TKeyInfo {
    QString Unitname;
    QString Account;
    QString CardId;
    QDate CardEndDate;
    QString CardSn;
    QString Cert;
    // Only in memory; wiped on a PIN error, a card re-read, change of operator and exit.
    QString PinWord;
};

struct TWebConnInfo {
    bool sAllowChoose = false;
    QString sConnType;
};

struct TFtpParams {
    QString FtpIP;
    QString FtpUser;
    QString FtpPwd;
    int Max = 0;
    QString OKMsg;
    QString ErrorMsg;
    QString ErrorMsgRecordInfo;
    int FileLength = 0;
    QString RemoteFile;
    QString LocalFile;
    bool isUP = false;
    int isSuccess = 0;
    bool istocompress = false;
    QString accountType;
    QString operid;
    int Num = 0;
    QString fileExt;
    QString Url;
    QString Params;
};

struct TDBFormInfo {
    QString FormCaption;
    bool IsEdit = false;
    bool IsRead = false;
    QString OperDate;
    bool Multi = false;
    zkw::db::Query* Data = nullptr;
    QString ywlx;
    int Num = 0;
    QString CardId;
    QString Memo1;
    QString Memo2;
    bool isZL = false;
};

extern TSysInfo SysInfo;
extern TKeyInfo KeyInfo;
extern TWebConnInfo WebConnInfo;
extern TFtpParams FtpParams;
extern TDBFormInfo DBFormInfo;

// Zeroes every global record, the business records included (see BusinessRecords.h).
void ResetGlobalRecords();

// Overwrites the kept PIN before releasing it.
void WipeKeyPin();
// FtpParams emptied for the next transfer; the centre's file host (FtpIP) stays.
void ClearFtpParams();
