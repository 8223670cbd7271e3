#pragma once

// One road for the businesses that send their people to the centre as record files, one file per
// account type: the file written, uploaded, the rows of its outcome written, the result box. The people
// of an accepted file are done with; those of a refused or unanswered file stay to be sent again.

#include "RecordFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

enum class RecordSendOutcome {
    NotSent,  // the file could not be written: its reason shown, nothing logged
    NoAnswer, // the upload or its follow-up failed with its own message: nothing written
    Refused,  // the refused rows written, the result box
    Accepted, // the accepted rows written (one transaction), the result box
};

// The upload and the result box of a business (RunFileUpload and ShowDirectConnectResult unless a test
// puts stand-ins in the business's hooks).
struct RecordCentre {
    std::function<void()> upload;
    std::function<void(const QString& flag, const QString& ywlx)> showResult;
};

// One file of one account type and what the business does around it.
struct RecordSend {
    TRecordFile file;
    QString op;             // the upload's business (SysInfo.Op)
    QString business;       // its name in "…上传文件生成失败："
    QString ywlx;           // of the result box
    QString acceptedText;   // "职工已在中心…（": told when an accepted file's rows cannot be written
    QStringList accounts;   // the file's people
    bool unansweredIsRefused = false; // a failure without the centre's message writes the refused rows too
    std::function<void()> beforeUpload;  // once the file is ready
    std::function<void()> afterUpload;   // right after the upload, whatever came of it
    std::function<void()> writeAccepted; // all or none; may throw
    std::function<void()> writeRefused;  // may throw
    std::function<void()> afterAccepted; // once the accepted rows are written (or told lost)
};

RecordSendOutcome SendRecordFile(const RecordSend& send, const RecordCentre& centre);

struct RecordSendResult {
    QList<RecordSendOutcome> outcomes; // in the order of the files
    QStringList accepted;              // the people of the accepted files
    bool anyAccepted() const { return !accepted.isEmpty(); }
    bool allAccepted() const;
};

// The files in turn; when they came out differently, a message names the fund accepted and the fund not.
RecordSendResult SendRecordFiles(const QList<RecordSend>& sends, const RecordCentre& centre);

// The centre accepted a business of the account after the last staff download: the local account does not
// show it yet, so another business of the account must wait for the next download.
bool AcceptedSinceStaffDownload(const QString& account);

// The rows of a list whose account (column accountCol) an accepted file carried are taken out; the rest
// are numbered again from 1 in column 0.
void DropAcceptedRows(QList<QStringList>& rows, int accountCol, const QStringList& accepted);
