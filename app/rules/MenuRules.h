#pragma once

// What the main menu's entries check and compute before they open a form: the annual base adjustment's
// entry checks, the department statistics' checks, and the addresses its links open.

#include "WebUtils.h"

#include <QString>

#include <functional>

// Routines of other parts of the system that menu entries run; the program installs them, tests record
// them. An empty one gives False: the entry stops as when the routine failed.
struct TMenuHooks {
    // The unified download's steps (TfDLAll3.DownLoad_...): False leaves the reason in FtpParams.ErrorMsg.
    std::function<bool()> downLoadUnitInfo;
    std::function<bool()> downLoadUnitDetailInfo; // the date range in SysInfo.Params
    std::function<bool()> downLoadPriInfo;
    std::function<bool()> downLoadPriDetailInfo; // the date range in SysInfo.Params
    // TFrm_JSTZ.Ini_JSTZ_List: prepares this year's base-adjustment staff list.
    std::function<bool()> iniJSTZList;
    // WebCheckHBJKTNew, the operation "汇补缴开通2": may the unit pay online (sets SysInfo.isDWWSHBJQY).
    std::function<bool()> webCheckHBJKTNew;
};
TMenuHooks& MenuHooks();
// Runs a hook; an empty one gives False.
bool RunMenuHook(const std::function<bool()>& hook);

// The base adjustment's entry checks (TfMain.TableToTemp): the unit paid up to June of the fund year and
// this year's staff data are here; sets SysInfo.isAll from the supplementary account. Tells the user why
// not and gives False.
bool TableToTemp();
// SysParam row "Updata_EX_info" / "update_tb02_tmp" holds this fund year: that step is done this year.
bool JstzUnitStepDone();
bool JstzStaffListReady();
// Empties EX_info before the unit information is taken again.
void ClearJstzUnitInfo();
bool HasJstzUnitInfo();

// The department statistics may open: departments and staff links are set; an incomplete linking is
// confirmed by the user. Tells the user why not and gives False.
bool CanOpenDeptStats();

// OpenCentreLink lives with the other web helpers.
// The unit's card permissions page on the data host.
QString CardRightsPageUrl();
// The single sign-on page with type 2 and this business's return address (settings SsoLoginPage and
// JczmRedirectUri); empty when either setting is empty.
QString DepositCertificateUrl();
