#pragma once

// Transfer in: a person whose account lies in the centre's concentrated sealing account is taken into
// the unit. The check of the single form, the centre's confirmation, the ZR file sent with the business
// "转移", the local rows of the outcome (one transaction), the unsealing offered afterwards, and the
// edit of a transfer prepared offline.

#include "OpeningRules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct TZHY;

inline const QString kSealingAccountName = QStringLiteral("岷安市公积金管理中心住房公积金集中封存专户");
inline const QString kTransferInYwlx = QStringLiteral("F55");

// How the transfer reaches the centre and the result box: WebConfirmZR1, RunFileUpload and
// ShowDirectConnectResult unless a test puts stand-ins here.
struct TransferInCentre {
    std::function<bool()> confirm;      // "转入验证1" of ZRCK
    std::function<void()> upload;       // the prepared upload and its "转移"; the outcome in FtpParams
    std::function<void(const QString& flag, const QString& ywlx)> showResult;
};
TransferInCentre& TransferInCentreHooks();

// One person of the single form (TfZR).
struct TransferInInput {
    QString zhlx;     // "10", "20"; empty when no type is chosen
    QString name;
    QString cardType; // code of the ID document type; empty when none is chosen
    QString idNumber;
    QString account;  // optional
};

// What a name may hold besides CJK ideographs: "·" joins the parts of a transcribed name, and names of
// people from abroad are written in Latin letters with spaces.
inline const QStringList& TransferInNameSigns()
{
    static const QStringList signs = [] {
        QStringList s{QStringLiteral("·"), QStringLiteral(" ")};
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            s << QString(QChar(c)) << QString(QChar(c + 32));
        return s;
    }();
    return signs;
}

// TfZR.CheckData: the refusals in order, each an error box; the field to focus on a refusal
// ("ComboBox1", "Edit3", "ComboBox4", "Edit4", "Edit5_12").
CheckResult CheckTransferIn(const TransferInInput& in);

// The list entry of a checked input (trimmed).
TZHY TransferInEntry(const TransferInInput& in);

// Writes and submits one ZR file for a list of one account type and records the outcome: on the
// centre's success the audit, RPT_ZY, RPT_BG and ZLOperSerial rows in one transaction, else one
// ZLOperSerial row "0" per person. FtpParams.isSuccess and ZLRetFlag tell the outcome. A file that could
// not be written stops before the upload with its reason shown; nothing is written then and false is
// returned (the message is all the user hears of it: no result box follows).
bool UploadTransferInList(const QList<TZHY>& list);
// The whole list at once with batch size 0, else slices of that size with the progress stepped. False
// when no file of it could be written (nothing was sent).
bool SubmitTransferIn(const QList<TZHY>& list, int batchSize = 0,
                      const std::function<void(int position, int maximum)>& progress = {});

enum class TransferInOutcome { Stopped, Failed, Succeeded };
// TfZR's new direct-connect transfer of one person: the centre's check, the confirmation, the upload and
// the result box. Stopped: refused check or No; Failed: the centre or the upload failed.
TransferInOutcome SubmitSingleTransferIn(const TransferInInput& in);

// After a successful transfer with an account: QF_INFO filled for the unsealing of the person; for a
// supplementary account the salary of its basic twin, which must be a normal account of the unit
// (else the error box and false).
bool PrepareTransferUnsealing(const TZHY& entry);

// TfZR.CheckRepeatRecord: a prepared (not direct-connect) RPT_BG row of the person and type in the month
// of `day` refuses with its error box.
bool CheckTransferInRepeat(const TZHY& entry, const QDate& day);

// TfZR's save of an edited prepared transfer (operation id and old account of the row) in one
// transaction, the monthly rule first when the account changed; "修改成功！" or "修改失败！".
bool UpdatePreparedTransferIn(const TZHY& entry, const QDate& day, const QString& operId, const QString& oldAccount);

// The transfer notice of one person moved in from the centre's sealing account: ZY as the notice reads
// it, the person's unit account by the account type.
void FillTransferInNotice(const TransferInInput& in, const QDate& day);
