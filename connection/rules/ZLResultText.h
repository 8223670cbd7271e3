#pragma once

// The result box's reading of the centre's answer to a failed submission.

#include <QString>

// What the result box shows after a submission.
struct TZLResultText {
    bool success = false; // the success icon, else the failure icon
    bool compact = true;  // one line (success, or a failure without the centre's pieces)
    QString heading;      // compact: the one line
    QString traceLine;
    QString message;
    QString detail;       // a fourth line; empty: none
};
// From ZLRetFlag, the server's answer (pieces separated by "; ") and the business's caption.
TZLResultText ZLResultText(const QString& flag, const QString& errorMsg, const QString& caption);
