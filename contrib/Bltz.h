#pragma once

// The contribution-ratio change: the request, its log ZLOperSerial_BLTZ, the log list's query and the
// centre's audit form (opcode 759). QtCore only.

#include <QString>

struct AuditFormKind;

enum class BltzRun {
    NotAnswered, // the operation gave False (busy, no connection): its message shown, nothing logged
    Answered,    // logged; BLTZ holds the outcome
};

// BLTZ filled from the chosen account type's code ("10"/"20") and the ratio, the operation run and an
// answer logged (in a transaction of its own).
BltzRun SubmitBltz(const QString& zhlx, const QString& ratioText);

// The log list: operid, workdatetime, unit_code, retcode_cn, acct_type_cn, BL, retcode, retmsg.
QString BltzLogSql();

// The audit form of a ratio change: the outcome form asks the overwrite question before the network
// check, the log list after it.
const AuditFormKind& BltzAuditForm(bool list);
