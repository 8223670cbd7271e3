#pragma once

// The import of a downloaded data file into the local tables. The account kinds (unit, unit detail,
// staff, staff detail) and the base-adjustment list are all-or-nothing in one transaction with their time
// row and, for the staff file, the roster; the log kinds run inside the caller's transaction (as a
// savepoint of their own) and the caller commits or rolls back. A failed import changes nothing.

#include "DataFiles.h"

#include <QString>

#include <functional>

enum class ImportStage {
    Rows,   // one record read into its table; done counts the file's lines
    Roster, // one statement of the roster synchronisation
    Commit, // all written, about to commit
};
// Called as the import goes on (the window moves its bar); it may throw to abandon the import.
using ImportProgress = std::function<void(ImportStage stage, int done, int total)>;

// The SysParam row of the moment ("yyyy-MM-dd HH:mm:ss") the staff accounts were last imported.
inline constexpr char kStaffDownloadMomentParam[] = "9203MOMENT";

// Imports `file` of the kind; `range` is the 16-character date range ("yyyymmdd" from, to) of the detail
// kinds. Sets the data time (SysParam row and, after the commit, SysInfo) of the account kinds. False
// with the reason on any failure (unreadable file, no end line, a bad number, a failing statement).
bool ImportDataFile(DataFileKind kind, const QString& file, const QString& range, const ImportProgress& progress,
                    QString& error);

// What a caller runs after setting SysInfo.LoadOp and FtpParams.LocalFile (and SysInfo.Params): the
// import window when the program installed it, else the import alone. False, with FtpParams.ErrorMsg
// "数据导入失败！", when the import failed or the kind is unknown.
bool RunFileImport();
// The import window: runs the import of SysInfo.LoadOp while it is shown; true when it succeeded.
std::function<bool()>& FileImportWindowHook();
// The import RunFileImport and the window run: SysInfo.LoadOp, FtpParams.LocalFile and SysInfo.Params.
bool ImportCurrentFile(const ImportProgress& progress, QString& error);
