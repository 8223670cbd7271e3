#pragma once

// The pending-close stop of the people in the staff picker's list: sent to the centre as one upload file
// per account type with the outcome logged, or prepared for the counter. The stop parameters (Out) come
// from the dialog the caller shows.

#include "BusinessRecords.h"
#include "StaffPicker.h"

#include <QList>
#include <QString>

#include <functional>

// The people of one account type of the list, in list order.
QList<TDXHTJ> PendingCloseList(const PickerRows& list, bool basic);

// A listed account with an accepted direct-connect record newer than the last staff download is refused,
// with its row number; false after the message.
bool CheckNotChangedSinceDownload(const PickerRows& list);
// A listed account with a prepared (not direct-connect) change of the month of Out.Date is refused; false
// after the message.
bool CheckNoPreparedChangeThisMonth(const PickerRows& list);

enum class PendingCloseOutcome {
    NotSent,  // the file could not be written: its reason shown, nothing logged
    NoAnswer, // the upload or its follow-up failed with its own message: nothing written
    Refused,  // one "0" log row per person, the result box
    Accepted, // the change, log and audit rows of the file in one transaction, the result box
};

// The upload and the result box: RunFileUpload and ShowDirectConnectResult unless a test puts stand-ins here.
struct PendingCloseCentre {
    std::function<void()> upload;
    std::function<void(const QString& flag, const QString& ywlx)> showResult;
};
PendingCloseCentre& PendingCloseCentreHooks();

// One file of one account type (a list that is not empty).
PendingCloseOutcome UploadDXHTJ(const QList<TDXHTJ>& list);

// "处理" of "待销户停缴": the confirmation, the parameters (askParams shows the stop dialog for Out.FrmCap),
// the guards, then the files or the prepared rows. True when the picker's list is to be emptied.
bool ProcessPendingClose(const PickerRows& list, bool direct, const std::function<void()>& askParams);
