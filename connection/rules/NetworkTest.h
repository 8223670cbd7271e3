#pragma once

// The network test: the centre's verdict on the inserted card, the permissions it grants the unit, its
// work date and business hours, and the guard every online business passes first.

#include "JsonReplies.h"

#include <QString>

#include <functional>

// The windows the test opens; the main window installs them (tests record them).
struct TNetworkTestForms {
    std::function<void()> showStatus;             // the download status form TfShuJuXiaZai, modal
    std::function<void(int iType)> showAdvertising; // the web pop-up TfAdvertising, modal
};
TNetworkTestForms& NetworkTestForms();

// The whole test; true only when the seven main staff permissions are granted.
bool WLCSExecute();
// The address check, then the request.
bool GetInfoWLCS(TInfo_WLCS& info);
// The card verdict; a refusal shows why and changes nothing.
bool CheckInfoWLCS(const TInfo_WLCS& info);
// Stores the answer in SysInfo, the work date in SysParam and the key helper's address.
void SetSystemByWLCS(const TInfo_WLCS& info);
// Applies the permission string; true when the main flags and isSix are all set.
bool SetZLRights(const QString& rights);
// True at once after a passed test while direct-connect mode is on; otherwise the test runs again.
bool CheckJY();
void WarnNoZLRight();
// Menu "网络测试": the test, its result not looked at.
void TBMYExecute();

// "直联模式" of the status form: on only when the base adjustment has been done; tells the user.
void SwitchToDirectMode();
// The centre's page where a unit applies for the card's online rights (person-service host).
QString UnitKeyPageUrl();
