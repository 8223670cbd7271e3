#pragma once

// The workbook import of the batch lists: format help, the open dialog, the first sheet, the empty-sheet
// and row-limit checks, the notice about rows already in the list, then one row after the other with
// progress. What differs between the lists is given as options; the row reader runs the list's cell
// checks and adds the row.

#include <QString>

#include <functional>

namespace zkw::workbook {
class Sheet;
}

struct ImportRunnerOptions {
    QString picKind;   // the format help's business key (openinfo.Pic_Kind)
    QString picName;   // its picture (openinfo.Pic_Name)
    int columns = 7;   // cells A.. that, all blank, make an empty row
    bool checkRowLimit = true;  // more than kImportRowLimit data rows refused (CheckImportLimit)
    bool emptyRowEndsRun = true; // else an empty row is skipped
    QString doneMessage = QStringLiteral("导入完毕！"); // after a run that was not refused
    // Rows the reader writes to the database commit together at the end of the run; a refused row or an
    // error leaves none of them.
    bool oneTransaction = false;
    // The list already holds rows: the import notice is asked (clear first, append, or go back).
    std::function<bool()> listHasRows{};
    std::function<void()> clearList{};
    // Reads sheet row `row` (0-based; row 0 holds the headers): false after showing why the row is refused,
    // which ends the run (rows taken before stay).
    std::function<bool(const zkw::workbook::Sheet& sheet, int row)> readRow{};
    // Progress: position and maximum (the last row index); nothing shown without it.
    std::function<void(int position, int maximum)> progress{};

    // The staff picker's imports. A check once the workbook is read, before the empty-sheet check (false
    // ends the import after its message).
    std::function<bool()> startCheck{};
    // In place of readRow: a reader that writes a row's refusal into the sheet, where the run goes on;
    // Stop ends the run (rows taken before stay).
    enum class Row { Taken, Rejected, Stop };
    std::function<Row(zkw::workbook::Sheet& sheet, int row)> markRow{};
    // In place of the done message: the closing step of a run that reached the rows, however it ended.
    std::function<void(zkw::workbook::Sheet& sheet, const QString& file, bool stopped)> finish{};

    // A check of the read sheet (its titles) before anything else; false ends the import after its message.
    std::function<bool(const zkw::workbook::Sheet& sheet)> sheetCheck{};
    // A sheet without data rows is refused with its message; else the run takes nothing and says done.
    bool refuseEmptySheet = true;
};

// Connected by the program: the format help window and the import notice.
struct ImportRunnerHooksT {
    std::function<void(const QString& picKind)> showHelp;
    // Asks what to do with the rows already in the list; runs clearList for "清空后导入" and throws
    // zkw::ui::SilentAbort for "返回查看".
    std::function<void(const std::function<void()>& clearList)> importNotice;
};
ImportRunnerHooksT& ImportRunnerHooks();

// True when every row up to the end (or an empty row ending the run) was taken; false when the user
// cancelled, the workbook could not be used, or a row was refused. The done message ends a run that was
// not refused.
bool RunImport(const ImportRunnerOptions& options);
// The same on a workbook already chosen (the open dialog skipped).
bool RunImportFile(const ImportRunnerOptions& options, const QString& fileName);
