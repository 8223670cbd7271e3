/*
 * Defines the shared global records and the routines that empty them, wholly or in part.
 */
#include "Records.h"
#include "BusinessRecords.h"

TSysInfo SysInfo;
TKeyInfo KeyInfo;
TWebConnInfo WebConnInfo;
TFtpParams FtpParams;
TDBFormInfo DBFormInfo;

#define ZKW_DEFINE_RECORD(name, type) type name;
ZKW_BUSINESS_RECORDS(ZKW_DEFINE_RECORD)
#undef ZKW_DEFINE_RECORD

void WipeKeyPin()
{
    KeyInfo.PinWord.fill(QChar(u'\0'));
    KeyInfo.PinWord.clear();
    KeyInfo.PinWord.squeeze();
}

void ClearFtpParams()
{
    const QString ftpIp = FtpParams.FtpIP;
    FtpParams = TFtpParams{};
    FtpParams.FtpIP = ftpIp;
}

void ResetGlobalRecords()
{
    // Must come before KeyInfo is replaced: the assignment alone would drop the PIN's characters
    // without overwriting them.
    WipeKeyPin();
    SysInfo = TSysInfo{};
    KeyInfo = TKeyInfo{};
    WebConnInfo = TWebConnInfo{};
    FtpParams = TFtpParams{};
    DBFormInfo = TDBFormInfo{};
// Works from the same list as the definitions, so a listed record cannot be missed.
#define ZKW_RESET_RECORD(name, type) name = type{};
    ZKW_BUSINESS_RECORDS(ZKW_RESET_RECORD)
#undef ZKW_RESET_RECORD
}
