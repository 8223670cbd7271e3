#pragma once

// The direct-connect sealing of the staff picker: each person entered through the centre's real-name
// check and the per-person dialog, then one FC upload file per account type into the centre's
// concentrated sealing account, the local rows of the outcome (one transaction per file) and the staff's
// text messages after it.

#include "BusinessRecords.h"
#include "Database.h"
#include "RecordUpload.h"
#include "StaffPicker.h"

#include <QString>

#include <functional>

inline const QString kSealingYwlx = QStringLiteral("A0T");
inline const QString kSealingCentreName = QStringLiteral("市公积金管理中心住房公积金集中封存专户");

// The centre and the windows the sealing uses: WebCheckVerify, RunFileUpload, WebMobileMsg and
// ShowDirectConnectResult unless a test puts stand-ins here.
struct SealingCentre {
    std::function<bool()> checkVerify;
    std::function<void()> upload;
    std::function<bool()> mobileMsg;
    std::function<void(const QString& flag, const QString& ywlx)> showResult;
};
SealingCentre& SealingCentreHooks();

// "存入列表" of the direct-connect sealing layout on the current row of `staff`: the checks, the real-name
// check, the dialog (true when it closed with OK, FC_One then complete), the list row; a basic account's
// supplementary twin in the grid is offered next (the grid then stands on it).
void AddSealingPerson(zkw::db::Query& staff, PickerRows& list, const std::function<bool()>& dialog);

// The list row of FC_One (the mobile number in column 5, the reason as its text).
QStringList SealingListRow(int number, const TFC_One& one);

// The dialog's "确定" after the ID and date were given: false with the refusal shown (field to focus in
// *field: "Edit2" the ID, "DateTimePicker2" the date), else FC_One completed.
bool AcceptSealingDialog(const QString& id, bool datePicked, const QDate& leaving, const QString& mobile, QString* field);

// "处理" (doFC, direct): the question, FC_ZL from the list, the deferred unit's rule, the uploads. The people
// of accepted files leave the list; true when any left. `asked` false when the list was empty or the user
// declined (nothing else happened).
bool ProcessDirectSealing(PickerRows& list, bool* asked = nullptr);

// UploadFC: the basic file, then the supplementary one.
RecordSendResult UploadFC();
