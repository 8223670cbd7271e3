#pragma once

// The pending-close stop of the people in the staff picker's list: sent to the centre as one upload file
// per account type with the outcome logged, or prepared for the counter. The stop parameters (Out) come
// from the dialog the caller shows.

#include "BusinessRecords.h"
#include "RecordUpload.h"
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

// Refused: one "0" log row per person; accepted: the change, log and audit rows of the file in one
// transaction.
using PendingCloseOutcome = RecordSendOutcome;

// The upload and the result box: RunFileUpload and ShowDirectConnectResult unless a test puts stand-ins here.
struct PendingCloseCentre {
    std::function<void()> upload;
    std::function<void(const QString& flag, const QString& ywlx)> showResult;
};
PendingCloseCentre& PendingCloseCentreHooks();

// One file of one account type (a list that is not empty).
PendingCloseOutcome UploadDXHTJ(const QList<TDXHTJ>& list);

// "处理" of "待销户停缴": the confirmation, the parameters (askParams shows the stop dialog for Out.FrmCap),
// the guards, then the files or the prepared rows. The people of accepted files (all, once prepared) leave
// the list; true when any left.
bool ProcessPendingClose(PickerRows& list, bool direct, const std::function<void()>& askParams);
