#pragma once

// The centre's business forms (audit tables, receipts, lists, vouchers) as PDFs in the download folder.

#include <QString>

// Fetches the form of type `formType` ("bzds1" … "bzds10") of the business `traceNo` into
// download/<traceNo>.pdf, replacing an earlier copy; its path is then FtpParams.LocalFile. False, with
// the one message "获取表单失败,请确认业务是否已办理成功！", when the trace number is not made of letters,
// digits, "-" and "_" (it names the file: nothing is sent), or the download gives no PDF.
bool DownloadBzdsPdf(const QString& formType, const QString& traceNo, const QString& accountType);

// A PDF from a download servlet (parameters beginning "?") into `localFile` through the download window.
// Only a reply that begins "%PDF-" takes the name, replacing an earlier file; anything else leaves no file
// and an earlier one as it was. The outcome is in FtpParams (LocalFile = `localFile`); shows nothing.
bool DownloadPdfFile(const QString& servlet, const QString& params, const QString& localFile);
