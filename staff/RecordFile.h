#pragma once

// The "<>" record files of the staff businesses sent to the centre as a batch: one writer of the frame
// for every kind. A line is its fields, each followed by "<>"; every line ends CR LF; the text is
// GB18030. A file replaces any file of the same name only once it is whole.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct TDXHTJ;
struct TDZCTJ;
struct TFC_One;
struct TZHY;

// The centre's concentrated sealing account and its supplementary twin: the sending side of a transfer in.
inline constexpr char16_t kSealingAccount[] = u"604172953205";
inline constexpr char16_t kSealingAccountSupp[] = u"209604172954";

struct TRecordFile {
    QString kind; // "ZR", "QF", "XH", "DZCTJ", "ZC", "FC"
    bool basic = true;
    QStringList header; // none when empty
    QList<QStringList> records;
};

// SysInfo.AppPath + "upload/" + kind + "_jb_" or "_bc_" + SysInfo.Account + "_" + day as "yyyyMMdd": the
// basic unit account names supplementary files too.
QString RecordFilePath(const TRecordFile& file, const QDate& day);

// The file's bytes; nothing, with the reason in *error, when a field holds "<>", CR or LF (it would shift
// the centre's fields) or text GB18030 cannot hold.
std::optional<QByteArray> RecordFileBytes(const TRecordFile& file, QString* error);

// Writes the file at `path` (its folder made when missing) through a temporary file renamed over any
// old one. Empty when written, else the reason: the business stops before the upload, an old file stays.
QString WriteRecordFile(const TRecordFile& file, const QString& path);
// Writes an upload file's bytes the same way: a temporary file renamed over any old one.
QString WriteUploadBytes(const QByteArray& bytes, const QString& path);
// An upload file's text in GB18030; nothing, with the reason, when a character has no GB18030 form.
std::optional<QByteArray> EncodeUploadText(const QString& text, QString* error);

// Writes today's file of its kind and readies the upload of business `op` (SysInfo.Op): FtpParams names
// the file, its account type and its count, compressed, with the previous upload's trace number, server
// file name and messages cleared; the follow-up call reads the count of a sealing from FC_ZL.Num and of
// a transfer ("ZC", "ZR") from ZY.Num, set too. Empty when ready for RunFileUpload(), else the reason
// (FtpParams, FC_ZL, ZY and SysInfo.Op untouched).
QString PrepareRecordUpload(const TRecordFile& file, const QString& op);

// Transfer in ("ZR"): a list of one account type, basic when the first entry's ZHLX is the basic code.
// Header: the sealing account of that type, "1"/"2", the count; records: running number, account, "01",
// ID number, name, "0", "01A".
TRecordFile TransferInFile(const QList<TZHY>& list);

// One person to unseal; amounts in fen.
struct TUnsealRecord {
    QString account;
    QString ratio;
    qint64 depositFen = 0;
    QString id;
    qint64 salaryFen = 0;
};

// Unsealing ("QF"), single or batch: header the unit account (its supplementary twin for a supplementary
// file), "1"/"2", the count; 24 fields per person: the deposit and salary as shortest decimal text, the
// half deposit as whole yuan (a half rounded up).
TRecordFile UnsealingFile(bool basic, const QList<TUnsealRecord>& rows);

// The kinds below take the persons of one account type ("10" basic) from the writer's list, in its order;
// header: the unit account (its supplementary twin for a supplementary file), "1"/"2", the count.

// Pending-close stop ("XH"): 25 fields per person: running number, "1", the account as field 4, the monthly
// deposit as field 10, "9907", "-1".
TRecordFile PendingCloseStopFile(bool basic, const QList<TDXHTJ>& list);

// Pending-transfer stop ("DZCTJ"): as the pending-close stop with "9906" and the stop term (months).
TRecordFile PendingTransferStopFile(bool basic, const QList<TDZCTJ>& list, const QString& term);

// Transfer out ("ZC"): running number, account, "01", ID number, name, monthly deposit, "01A".
TRecordFile TransferOutFile(bool basic, const QList<TZHY>& list);

// Direct-connect sealing ("FC"): as transfer out, but numbered by the person's place in the whole list
// (both account types counted) and with the sealing reason's code in place of "01".
TRecordFile SealingFile(bool basic, const QList<TFC_One>& list);
