#pragma once

// Transfer out and the pending-transfer stop of the people the staff picker handed over: the input
// check, one upload file per account type with its after-upload call, and the local rows of the outcome
// (one transaction per file); the update of a prepared transfer opened from the change management.

#include "BusinessRecords.h"
#include "OpeningRules.h"
#include "RecordUpload.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

inline const QString kTransferOutYwlx = QStringLiteral("F05");
inline const QString kPendingTransferYwlx = QStringLiteral("A21");

// How the business reaches the centre and the result box: WebRunOp of "转出验证", RunFileUpload and
// ShowDirectConnectResult unless a test puts stand-ins here.
struct TransferOutCentre {
    std::function<bool()> confirm;
    std::function<void()> upload;
    std::function<void(const QString& flag, const QString& ywlx)> showResult;
};
TransferOutCentre& TransferOutCentreHooks();

// What the form holds: the target unit and the month as typed, the application date, the term's item
// (0 for "请选择", 1..6).
struct TransferOutInput {
    QString unitName;
    QString unitAccount;
    QString month;
    QDate applied;
    int term = 0;
};

// TfZC.CheckFormat_Data: the refusals in order, each shown with the field to focus ("Edit1" name,
// "Edit2" account, "Edit3" month, "cboTJDeadline" term). On a pass ZY carries the target, the term and
// the date.
CheckResult CheckTransferOut(const TransferOutInput& in, bool pendingTransfer);

// What one opening of the form keeps between submissions.
struct TransferOutState {
    bool submitDone = false; // ZCSubmitDone
    QString lastPayDate;     // ZCLastPayDate
};

enum class TransferOutStop {
    Done,       // the submission ran (whatever the centre said)
    Refused,    // a check stopped it: nothing sent
    CloseForm,  // an account changed since the last download: ZY.ZCSucceed/DZCTJSucceed false
    FocusMonth, // the month typed is before a person's last paid month
};

// doZCNew / doDZCTJNew after the input check passed: the list is sorted in place by account; the people
// of accepted files are added to TransferOutAccepted(). submitDone and ZY.ZCSucceed/DZCTJSucceed when any
// file was accepted.
TransferOutStop SubmitTransferOut(QList<TZHY>& list, const QString& month, bool pendingTransfer,
                                  TransferOutState& state);

// One file of one account type: write, upload, rows, result box.
RecordSend TransferOutSend(const QList<TZHY>& list, bool basic, bool pendingTransfer, const TransferOutState& state,
                           const QString& operId);
RecordCentre TransferOutRecordCentre();

// The accounts whose transfer or stop the centre accepted since the picker last emptied this (it hands
// over the rest only).
QStringList& TransferOutAccepted();

// The prepared transfer of ZY.Accounts given ZY.Date and the target, in one transaction, with
// "修改成功！" or "修改失败！".
bool UpdatePreparedTransferOut();

// The hidden print buttons: ZY filled from the persons as the print dialog reads it.
void FillTransferOutPrint(const QList<TZHY>& list);
