#pragma once

// The unsealing of one account (TfModifyYJCE): the checks of a submission, the values handed back in
// QF_INFO, the direct-connect submission, the record prepared for the counter and the follow-up
// unsealing of the person's supplementary account. The person is QF_INFO's.

#include "OpeningRules.h"
#include "Unsealing.h"

#include <QDate>
#include <QString>

#include <optional>

// Online with the unsealing permission; otherwise the record is prepared for the counter.
bool UnsealingIsDirect();

struct SingleUnsealInput {
    QString typedId; // as typed
    qint64 salaryFen = 0;
    std::optional<int> ratio; // nothing while "请选择" is chosen
    QDate operDate;
    qint64 depositFen = 0; // computed by the check
};

// The refusals and questions of a submission in order, each with its own message; the result names the
// control to focus ("CurrencyEdit1", "ComboBox1", "Edit3"), empty where nothing is to be focused. The
// deposit is computed once salary and ratio have passed.
CheckResult CheckSingleUnsealing(SingleUnsealInput& in);

// QF_INFO's out values of a checked submission (id as typed, workdate, yjce, salary, proportion); the
// operation id of the local rows.
QString TakeUnsealValues(const SingleUnsealInput& in);

// A direct-connect unsealing of QF_INFO's account waits while one the centre accepted is not yet in the
// staff download; false after the message.
bool CheckUnsealNotChangedSinceDownload();

// The last question before anything is sent or written.
bool ConfirmUnsealing(bool direct);

// The one-person QF upload and its rows.
UnsealOutcome SubmitSingleUnsealing(const QString& operId, const SingleUnsealInput& in);

// The unsealing prepared for the counter, in one transaction: "提交成功！" and true, or "提交失败！" and
// false.
bool SavePreparedUnsealing(const QString& operId, const SingleUnsealInput& in);

// The person's sealed supplementary account beside the basic account; empty when there is none.
QString SealedSupplementaryTwin(const QString& basicAccount);
// QF_INFO moved to that account for the follow-up unsealing.
void PrepareSupplementaryFollowUp(const QString& suppAccount);

// "获取": the salary of the basic account from the centre; nothing when the query failed (the reader
// has told the user).
std::optional<qint64> FetchUnsealSalary(const QString& typedId);
