#pragma once

// Batch transfer in: a list of people typed in or imported from a workbook, checked by the centre one by
// one ("校验"), then sent as at most two ZR files, basic first, with one result box ("提交").

#include "Amounts.h"
#include "ImportRunner.h"
#include "OpeningRules.h"
#include "TransferIn.h"

#include <functional>

namespace zkw::workbook {
class Sheet;
}

// The list's columns; the message column is written by "校验".
enum BatchTransferInColumn { kZrNo, kZrName, kZrId, kZrType, kZrAccount, kZrDate, kZrCardType, kZrMessage };


QStringList BatchTransferInHeaders();
// The failure list: the row's number in the list, type, account, name, ID, ID type, reason.
QStringList TransferInFailureHeaders();

// TfPLZR.CheckData of one person typed in; the field to focus on a refusal ("ComboBox1", "Edit3",
// "ComboBox4", "Edit4", "Edit5"). The account is required here.
CheckResult CheckBatchTransferInPerson(const TransferInInput& in);

// A list row (the number is given by the list): the name as given, "基本公积金" for "10" else "补充公积金",
// the date as "yyyyMMdd", the ID document type as its text.
QStringList MakeBatchTransferInRow(const QString& name, const QString& id, const QString& zhlx, const QString& account,
                                   const QDate& date, const QString& cardTypeText);

// Reads sheet row `row` (0-based, below the header row) into a list row; false after the first refused
// cell's message. cardTypes: the texts of the ID document types. 15-digit ID numbers are taken.
bool ReadTransferInImportRow(const zkw::workbook::Sheet& sheet, int row, const QStringList& cardTypes, QStringList& out);

// The import runner's options for the list: format help, rows without a name skipped, each row read by
// ReadTransferInImportRow and handed to `append`, "导入成功！" at the end. The caller adds the list's own
// hooks (rows present, clearing, progress).
ImportRunnerOptions BatchTransferInImport(const std::function<void(const QStringList& row)>& append);

// "导出" of the list and of the failure list: the save dialog, the overwrite question, the workbook and the
// done message. True when the file was written.
bool ExportBatchTransferInList(const BatchRows& rows);
bool ExportTransferInFailures(const BatchRows& failures);

enum class TransferInVerifyOutcome { Cancelled, Empty, Checked };
struct TransferInVerification {
    TransferInVerifyOutcome outcome = TransferInVerifyOutcome::Cancelled;
    BatchRows failures; // failure list rows
};
// "校验": duplicates first (each removed after OK; Cancel ends with the rows removed so far), then "转入验证1"
// per row. A refused row and a row whose name differs from the centre's leave the list for the failure list.
TransferInVerification VerifyBatchTransferIn(BatchRows& rows, const std::function<void(int position, int maximum)>& progress = {});

enum class BatchTransferInSubmit { NotSent, Cancelled, Submitted };
// "提交": refused before "校验" in direct-connect mode; the question; the basic file, then the
// supplementary one; one result box, success only when every file succeeded.
BatchTransferInSubmit SubmitBatchTransferIn(const BatchRows& rows, bool verified);
