#pragma once

// Unsealing ("启封") sent to the centre: one QF file of one account type, its upload with the business
// "启封", the local rows of the answer and the result box. The single form and the batch form share it.

#include "RecordUpload.h"

#include <QList>
#include <QString>

#include <functional>

inline const QString kUnsealOp = QStringLiteral("启封");
inline const QString kUnsealYwlx = QStringLiteral("A00");

// One person; amounts in fen.
struct UnsealPerson {
    QString zhlx; // "10", "20"
    QString account;
    QString name;
    QString id;
    QString ratio;
    qint64 salaryFen = 0;
    qint64 depositFen = 0;
};

namespace zkw::db {
class Connection;
}

// The person's unsealing row of RPT_BG: sent to the centre (isZL "1") or prepared for the counter ("0").
void InsertUnsealRow(zkw::db::Connection& conn, const QString& operId, const QString& workdate, const UnsealPerson& p,
                     bool sent);

// The upload and the result box: RunFileUpload and ShowDirectConnectResult unless a test puts stand-ins here.
struct UnsealingCentre {
    std::function<void()> upload;
    std::function<void(const QString& flag, const QString& ywlx)> showResult;
};
UnsealingCentre& UnsealingCentreHooks();

// Which of the person's prepared (counter) unsealing rows the direct-connect record replaces.
enum class PreparedUnsealRows {
    ByAccount,               // the account's
    ByIdAndType,             // the person's of that account type
    ByIdAndTypeSinceLastPay, // the person's of that type dated on or after the unit's last basic payment
};

struct UnsealUpload {
    bool basic = true;
    QList<UnsealPerson> people;
    QString operId; // the local business's operation id (RPT_BG)
    PreparedUnsealRows prepared = PreparedUnsealRows::ByAccount;
    // The failure remark: the centre's message, ";" and the person's part of its record details; else the
    // person's part of the message alone.
    bool remarkWithRecordInfo = true;
};

// Refused: one "0" log row per person; accepted: RPT_BG and ZLOperSerial rows per person in one transaction.
using UnsealOutcome = RecordSendOutcome;
RecordSend UnsealingSend(const UnsealUpload& upload);
RecordCentre UnsealingRecordCentre();
UnsealOutcome UploadUnsealing(const UnsealUpload& upload);
