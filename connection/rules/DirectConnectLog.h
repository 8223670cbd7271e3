#pragma once

// The direct-connect business log: the rows of ZLOperSerial that every direct-connect staff business
// leaves (one per person; the centre's trace number, the business type, the result), the result box a
// business shows right after its submission, and the log window's list, refresh from the centre, export
// and documents. The windows only show; this is what they ask.

#include "GridSheet.h"
#include "ZLResultText.h"

#include <QDate>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

// The result box's hand-over: the outcome ("1" success, "0" failure) and the business type (list 912)
// the business sets before the box; "1" in ZLRetReceipt when the user asked for the receipts.
extern QString ZLRetFlag, ZLRetYwlx, ZLRetReceipt;

// The two windows of the protocol, installed by the program; each is shown modally and freed.
struct TDirectConnectWindows {
    std::function<void()> resultBox; // TfZLresult
    std::function<void()> log;       // TfZLGL
};
TDirectConnectWindows& DirectConnectWindows();

// The protocol of every direct-connect staff business after its submission: ZLRetFlag and ZLRetYwlx set,
// the result box shown; when the user pressed "回执单" there, the log window on today's rows of the
// business. On failure the business leaves the centre's answer in FtpParams.ErrorMsg first.
void ShowDirectConnectResult(const QString& flag, const QString& ywlx);

// What the user hears when the centre accepted a business (trace number FtpParams.operid) but its local
// rows could not be written: `accepted` ("职工已在中心转入（", …), the trace number and the reason.
QString LocalRowsLostText(const QString& accepted, const std::exception& reason);

// The log window's filter as its controls hold it (an empty code or "全部": no condition).
struct TZLFilter {
    QString zhlx{};            // a code of list 103
    QString ywlx{};            // a code of list 912
    QString account{};         // contained anywhere
    QString name{};            // contained anywhere
    QString idNo{};            // either ID form, case ignored
    QString resultText{};      // "成功" / "失败"
    std::optional<std::pair<QDate, QDate>> time{}; // both days included
};
// Opens DM->aqZL on the filtered rows, newest first; the row count.
int OpenZLLog(const TZLFilter& filter);
// Today's rows of one business type (the log opened from the result box).
int OpenZLLogOfToday(const QString& ywlx);

// Which document buttons the current row enables (business type and result, both trimmed).
struct TZLDocuments {
    bool transferNotice = false; // 转移通知书
    bool stopReport = false;     // 停缴报表
    bool businessList = false;   // 业务清单
    bool sealAudit = false;      // 封存审核表
    bool baseTable = false;      // 基数调整表
    bool salaryChange = false;   // 个别员工工资变更
    bool operator==(const TZLDocuments&) const = default;
};
TZLDocuments ZLDocumentsFor(const QString& ywlx, const QString& result);

// 更新: the guard, the centre's log rows after the newest local trace number (opcode 758), their import
// inside a transaction. True after "更新成功！" (the window runs its query again); every failure has been
// told and leaves ZLOperSerial as it was.
bool RefreshZLLog();
// The steps after the guard, for any list the centre's download replaces: the file (`localFile` under the
// program folder) downloaded with `params`, imported as `loadOp` in one transaction and deleted.
// `failedText` is shown when the download or the import fails (the table then stays as it was).
bool RefreshDownloadedLog(const QString& params, const QString& localFile, const QString& loadOp,
                          const QString& failedText);

// 导出: the list with all its rows to a workbook the user chooses, with the messages of each outcome.
void ExportZLLog(const zkw::workbook::GridSource& grid, int rowCount);

// The print dialogs' records from the rows of a trace number: ZY for the transfer notice (TfRptZC), ZY or
// Out for the stop report (TfRptZC for "A21", TfRptDXHTJ for "A23"). Each gives the dialog to show.
QString FillTransferNotice(const QString& operid, const QString& ywlx);
QString FillStopReport(const QString& operid, const QString& ywlx);

// The business-form PDF of a row (业务清单 "bzds10" for "A05", "bzds9" for "F05"/"F55"; 封存审核表
// "bzds8"), then a copy where the user wants it.
QString BusinessListFormType(const QString& ywlx);
void SaveBusinessFormPdf(const QString& formType, const QString& operid, const QString& zhlx);
// A downloaded PDF copied where the user chooses (replacing a file there); cancelling keeps only the download.
void OfferPdfCopy(const QString& file);
// 基数调整表: the table of the last base adjustment, then a copy.
void SaveBaseAdjustmentTable(const QString& operid, const QString& zhlx);
// 个别员工工资变更: the salary-change PDF of the trace number (opcode 761) saved where the user chose.
void SaveSalaryChangePdf(const QString& operid);

// Routines of other parts of the system the log window runs; tests record them. The PDF download is the
// program's own; the printing ones come with their businesses, and empty ones print nothing.
struct TZLGLHooks {
    // DownloadBzdsPdf(form type, trace number, account type): true when the PDF is in FtpParams.LocalFile.
    std::function<bool(const QString&, const QString&, const QString&)> downloadBzdsPdf;
    // TfJSTZ_print.Print_JSTZTable(trace number, "10"/"20"): the PDF's file name, empty on failure.
    std::function<QString(const QString&, const QString&)> printJSTZTable;
    // PrintDirectConnectReceipt: one receipt line per row of the list (DM->aqZL).
    std::function<void()> printDirectConnectReceipt;
};
TZLGLHooks& ZLGLHooks();
