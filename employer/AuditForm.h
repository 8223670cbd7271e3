#pragma once

// The centre's audit form of a direct-connect unit business, saved where the user chooses, and the
// business log lists' rule for their "回执单" button.

#include <QString>

#include <functional>

namespace zkw::db {
class Query;
}

// One way of fetching an audit form: what the offered file is called, what is asked of the centre and
// where the download lands in the program folder.
struct AuditFormKind {
    QString prefix;  // of the offered file name, before the time "yyyyMMddhhmmss"
    QString servlet; // "/DownloadServlet"
    std::function<QString(const QString& traceNo)> query;    // "?opcode=…"
    std::function<QString(const QString& traceNo)> tempFile; // relative to the program folder
    bool deleteTemp = true;
    bool networkFirst = false; // the network check before the overwrite question
};

// The kinds of the unit businesses (result form or list where the two differ).
const AuditFormKind& InfoChangeAuditForm(bool list);
const AuditFormKind& BranchChangeAuditForm();
const AuditFormKind& ClosingAuditForm();
const AuditFormKind& SupplementaryAuditForm(bool list);
// The entrusted-debit agreement's form, asked for by the unit account rather than a trace number.
const AuditFormKind& EntrustedDebitAuditForm();

enum class AuditDownload {
    Stopped, // the save dialog, the overwrite question or the network check stopped it; nothing was sent
    Failed,  // "下载失败！"; the chosen file is as it was
    Saved,   // "下载成功！"
};

// The save dialog, the two checks in the kind's order, then the form of `traceNo` into the temporary
// file and over the chosen file. A trace number that could not name a file fetches nothing.
AuditDownload DownloadAuditForm(const AuditFormKind& kind, const QString& traceNo);
// The same for the current row of a business log list ("operid"); "数据表中没有记录！" on an empty one.
AuditDownload DownloadAuditForm(const AuditFormKind& kind, zkw::db::Query& list);

// A list's "回执单" is usable on a row the centre accepted (its retcode, trimmed, "1").
bool EnableButton1(zkw::db::Query& list);
