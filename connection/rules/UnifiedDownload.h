#pragma once

// The unified data download: the unit's account information (from the JSON service, written as a data
// file and imported), the staff accounts, and the unit's and staff's transactions of a date range
// (downloaded data files, imported). Each step runs without a window; the window TfDLAll3 only shows
// their outcome.

#include <QString>
#include <QStringList>

#include <functional>

struct TUnitInfoNew;

// Step 1: the unit's account information. False when the service gave nothing or the import failed
// (then FtpParams.ErrorMsg says so and the session fields keep their values).
bool DownLoad_UnitInfo();
// Step 2: the staff accounts (opcode 701), imported with the roster.
bool DownLoad_PriInfo();
// Steps 3 and 4: the unit's and the staff's transactions of the range in SysInfo.Params.
bool DownLoad_UnitDetailInfo();
bool DownLoad_PriDetailInfo();

// The unit file of kind DWZHNew: unit line, basic account line, the supplementary account line when the
// unit has one, and the DATATIME line of `today`. Line breaks inside values become blanks. False with the
// reason when the file cannot be written.
bool WriteUnitInfoFile(const QString& fileName, const TUnitInfoNew& info, QString* error = nullptr);

// The automatic download after sign-in: the unit step, and the staff step only when it succeeded.
void AutoDownloadSteps();

// The pieces of a message for the window's three labels, 20 characters each; further text is not shown.
QStringList TipsMsgPieces(const QString& text);

// What the window shows after its run: per step whether it was attempted and done, and the messages.
struct UnifiedDownloadRun {
    bool attempted[4] = {false, false, false, false};
    bool done[4] = {false, false, false, false};
};
// Steps 1 and 2 as the window runs them when it is shown; each message goes to `tips`. Today's date is
// kept as the SysParam row LastDownLoadDate whatever the outcome.
UnifiedDownloadRun RunUnifiedDownload(const std::function<void(const QString&)>& tips);

// The closing note the window shows after steps 1 and 2.
QString UnifiedDownloadNote();

// The unit information service: "3_单位账户信息" read into the record. Tests replace it.
std::function<bool(TUnitInfoNew&)>& UnitInfoService();
// Refreshes the main window's status bar and home frame after new data; set by the main window.
std::function<void()>& MainWindowRefreshHook();
