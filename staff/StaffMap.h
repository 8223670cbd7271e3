#pragma once

// The map of the unit's staff numbers to basic fund accounts, with the alias and the department link of
// each person: the list and its search, saving one person, clearing every number, the workbook import
// with its marks written back, and the export of a staff list.

#include "Database.h"

#include <QString>

#include <functional>

namespace zkw::workbook {
class GridSource;
}

// Every staff row of a basic account with its department link (the list when the window opens and after
// each change).
QString StaffMapListSql();

struct StaffMapFilter {
    QString name;
    QString account;
    QString empid;
    QString deptid; // empty: any department
};
// The search: staff rows of basic accounts narrowed by each non-empty field ("contains"; the department
// equal). The values go into params.
QString StaffMapFindSql(const StaffMapFilter& filter, zkw::db::Params& params);

// One person's staff number and alias.
struct StaffNumberChange {
    QString account; // the basic account of the selected row
    QString oldEmpid;
    QString deptid; // the selected row's department link, empty when none
    QString newEmpid;
    QString alias;
};
enum class StaffSaveResult { Saved, NumberTaken, Failed };
// Saves in one transaction: links follow the new number (or go with an empty one), both account rows take
// number and alias. A number held by another account than the person's basic account and its twin is
// refused. Shows nothing.
StaffSaveResult SaveStaffNumber(zkw::db::Connection& conn, const StaffNumberChange& change);

// Empties every staff number and removes every department link, in one transaction; false after a
// rollback.
bool ClearStaffNumbers(zkw::db::Connection& conn);

struct StaffMapImportOutcome {
    bool imported = false;
    int unknownAccounts = 0; // records marked "公积金账号不存在！"
    bool markedFileWritten = false;
};
// Imports the first sheet of the workbook (header 部门编号 / 工号 / 个人账号, records down to the first empty
// account) in one transaction, showing the messages of each outcome through the seam. Records whose
// account is unknown are marked in column F; the workbook is written back only when it was read and holds
// such a mark. progress(done, total) counts the records.
StaffMapImportOutcome ImportStaffMap(zkw::db::Connection& conn, const QString& fileName, bool accountAsNumber,
                                     const QString& optionCaption,
                                     const std::function<void(int done, int total)>& progress = {});

// The export of a staff list: a save dialog offering "*.xls" and "*.xlsx", the question before replacing a
// file when askOverwrite, all rows exported, "保存成功!" or "保存失败!".
void ExportStaffList(const zkw::workbook::GridSource& grid, bool askOverwrite);

// The text shown by a failed change that was rolled back.
inline QString SaveFailedText() { return QStringLiteral("保存失败！"); }
