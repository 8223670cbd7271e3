#pragma once

// Batch unsealing ("批量启封"): the unit's sealed accounts and their search, one candidate put into the
// list through the unsealing dialog, the workbook import matched against the candidates, the
// supplementary salaries, both exports, the list checks and the submission of one QF file per account
// type.

#include "Database.h"
#include "RecordUpload.h"
#include "StaffFilter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QHash>
#include <QSet>

#include <functional>
#include <optional>

namespace zkw::workbook {
class Sheet;
}

// Columns of the unsealing list (column 0 numbers the rows from 1).
enum UnsealCol { kUnNo, kUnType, kUnAccount, kUnName, kUnId, kUnSalary, kUnRatio, kUnDeposit, kUnDate, kUnsealColumns };
using UnsealRows = QList<QStringList>;
QStringList UnsealListHeaders();

// The candidates' statement (no ORDER BY); the values go into params.
QString UnsealCandidatesSql(const UnsealFilter& filter, const QList<DeptLink>& depts, zkw::db::Params& params);

// One candidate row, trimmed.
struct UnsealCandidate {
    QString zhlx, account, name, idNumber, monthPay, lastPayMonth;
};
UnsealCandidate CandidateAt(const zkw::db::Query& candidates, int row);

// "存入列表" before the unsealing dialog: the refusals with their messages, else QF_INFO filled for the
// dialog's batch mode.
bool PrepareUnsealCandidate(const std::optional<UnsealCandidate>& current, const UnsealRows& list);
// The list row of the person the dialog confirmed (QF_INFO) for an account of type zhlx.
QStringList UnsealRowOfDialog(const QString& zhlx);

// What the import's rows are checked against: the unit's figures and the candidates.
struct UnsealImportUnit {
    std::function<QString(const QString& zhlx)> lastPayMonth; // LastPayMonthOf (it tells when there is none)
    std::function<QString(const QString& month)> minSalary;   // the calculator's minimum of that month, as it reads
    std::function<int()> basicRatio;
    std::function<QStringList()> allowedRatios;               // of supplementary rows
    std::function<qint64(const QString& month, int ratio, qint64 salaryCurrency)> deposit; // of that month
};
struct UnsealImportCandidates {
    int count = 0;
    std::function<QString(int row)> accountAt; // trimmed
    std::function<UnsealCandidate(int row)> at;
};
// One run of the import: each unit figure read once per account type (a missing unit account is told
// once), the candidates indexed by account, the list's accounts known.
class UnsealImport {
public:
    UnsealImport(UnsealImportUnit unit, UnsealImportCandidates candidates, const UnsealRows& list);
    // Sheet row `row` (0-based; row 0 holds the headers) checked, matched and appended to list; false after
    // the message of its first refusal.
    bool readRow(const zkw::workbook::Sheet& sheet, int row, UnsealRows& list);

    const QString& unitMonth(const QString& zhlx);
    const QString& minSalary(const QString& zhlx);
    int basicRatio();
    bool allowsRatio(const QString& ratio) const;
    // The candidate row of the same person and account; -1 when there is none.
    int match(const QString& zhlx, const QString& account, const QString& name, const QString& id) const;

private:
    UnsealImportUnit unit_;
    UnsealImportCandidates candidates_;
    QSet<QString> listed_;
    QStringList allowedRatios_;
    QHash<QString, QList<int>> byAccount_;
    QHash<QString, QString> months_, minSalaries_;
    std::optional<int> basicRatio_;
};

// "导入": the workbook's rows checked, matched against the candidates of the open query and added to list.
// file empty: the format help and the open dialog first. progress(position, maximum) follows the rows.
// False when nothing was imported to the end (refused, cancelled, unreadable).
bool ImportUnsealList(const zkw::db::Query& candidates, UnsealRows& list, const QString& file = {},
                      const std::function<void(int, int)>& progress = {});

// "获取工资": the supplementary rows' salaries and deposits from their basic twins, with the messages.
void FetchUnsealSalaries(UnsealRows& rows);

// "导出" and "导出列表": the save dialog, the overwrite question and the workbook in the import's layout.
void ExportUnsealList(const UnsealRows& rows);
void ExportUnsealCandidates(const zkw::db::Query& candidates);

// TfPLQF.CheckListData: the rows' checks and the remittance months question; false at the first refusal.
bool CheckUnsealList(const UnsealRows& rows);
// A success logged since the last staff download refuses the row (the local data is stale).
bool CheckUnsealDownloadGuard(const UnsealRows& rows);
// "提交": the checks, the guard and the confirmation, then the basic file and the supplementary file, each
// with its result box. Nothing sent when it stopped before sending; the accepted files' people leave the
// list, the others stay.
RecordSendResult SubmitBatchUnsealing(const UnsealRows& rows);
