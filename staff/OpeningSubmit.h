#pragma once

// The direct-connect submission of an account opening: the centre's verification and opening of the
// person in KH, the local rows of a success (one transaction), the failure row of a refusal, and the
// single and batch flows around them with the result box.

#include "OpeningRules.h"

#include <QString>

#include <functional>

namespace zkw::db {
class Connection;
}

// How the opening reaches the centre and the result box: the online operations (WebRunOp) and the
// direct-connect result protocol (ShowDirectConnectResult) unless a test puts stand-ins here.
struct OpeningCentre {
    // Names the operation ("账户设立验证", "账户设立") and runs it for KH; the reply is in FtpParams.
    std::function<bool(const QString& operation)> run;
    // The result box for an outcome ("1" success, "0" failure) of a business type, then the log on request.
    std::function<void(const QString& flag, const QString& ywlx)> showResult;
};
OpeningCentre& OpeningCentreHooks();

inline const QString kOpeningYwlx = QStringLiteral("A05");

// The centre's verification of KH; false = refused or no answer (the reply's reader has told why).
bool VerifyOpening();

enum class OpeningOutcome { Opened, Refused, NoAnswer };
// Opens the account of KH. Opened: the prepared opening dated from lastPayDate on is replaced, the
// audit row (when audit), tb_anolog, RPT_BG and ZLOperSerial rows are written in one transaction, and
// KH.Account is the new account; a database failure rolls all of them back and throws an error that
// names the new account and the trace number. Refused with a message: one ZLOperSerial row "0".
OpeningOutcome OpenAccount(const QString& operId, const QString& lastPayDate, bool audit);

// TfKH's new direct-connect opening of KH (filled by the caller): verification, confirmation, opening,
// result box and, after a basic account, the offer of the supplementary one (KH.khBbc "1" on Yes).
// False when it stopped before the opening call, so that the form keeps its input.
bool SubmitSingleOpening(const std::function<bool()>& confirm);

// TfGRKH's submission of the checked list: confirmation, duplicates in the list and among earlier
// direct-connect openings (rows removed on OK), each row verified and opened, one audit row and one
// result box. True when the batch ran to its end.
bool SubmitBatchOpening(BatchRows& rows, const std::function<void(int position, int maximum)>& progress);

// Where a batch list keeps what the supplementary salary fetch reads and writes.
struct SalaryFetchLayout {
    int typeCol = kColType;
    QString supplementaryType = QStringLiteral("补充"); // the rows fetched
    int accountCol = kColBasic;
    bool accountIsSupplementary = false; // the basic twin is BasicAccountOf of the account
    int salaryCol = kColSalary;
    int ratioCol = kColRatio;
    int depositCol = kColDeposit;
    int nameCol = kColName; // written from the basic account when >= 0
    int hujiCol = kColHuji; // likewise
    QString business = QStringLiteral("账户设立"); // in the messages
};
// The supplementary rows' salaries from their basic accounts ("获取工资"), with its messages; the batch
// opening's list unless a layout is given.
void FetchSupplementarySalaries(BatchRows& rows, const SalaryFetchLayout& layout = {});

// The save of an edited prepared business: `writes` in one transaction, then "修改成功！" and the
// business management's query reopened, or "修改失败！" with everything rolled back.
bool SavePreparedEdit(const std::function<void(zkw::db::Connection&)>& writes);

// TfKH's save of an edited prepared opening, identified by its old ID number and account, in one
// transaction; "修改成功！" or "修改失败！" (everything rolled back).
bool UpdatePreparedOpening(const SingleOpeningInput& in, const QString& oldIdNumber, const QString& oldAccount);
