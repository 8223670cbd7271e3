/*
 * Runs a workbook import from the file choice to the closing message, with the list-specific steps
 * supplied as callbacks. RunImport shows the format help and asks for a file, then hands over to
 * RunImportFile, which reads the sheet, passes it through the checks and gives its rows to
 * runRows. The result of runRows decides between commit and done message or a quiet false, unless
 * a finish callback closes the run itself.
 */
#include "ImportRunner.h"

#include "BusinessRecords.h"
#include "DataModule.h"
#include "GridExport.h"
#include "Interaction.h"
#include "Messages.h"
#include "Workbook.h"

#include <memory>
#include <optional>

using zkw::workbook::Sheet;

namespace {

// Joins the first cells and trims the result, so cells holding only blanks count as empty and text
// beyond the given columns is ignored.
bool emptyRow(const Sheet& sheet, int row, int columns)
{
    QString joined;
    for (int c = 0; c < columns; ++c)
        joined += sheet.text(row, c);
    return joined.trimmed().isEmpty();
}

bool runRows(const ImportRunnerOptions& o, Sheet& sheet, int last)
{
    // Starts at 1 to pass the headers; last is itself a row index, so it is included.
    for (int row = 1; row <= last; ++row) {
        if (emptyRow(sheet, row, o.columns)) {
            if (o.emptyRowEndsRun)
                break;
            continue;
        }
        // markRow takes precedence over readRow when both are set. Its Rejected lets the run go on
        // just as Taken does, while a false from readRow ends it.
        if (o.markRow) {
            if (o.markRow(sheet, row) == ImportRunnerOptions::Row::Stop)
                return false;
        } else if (!o.readRow(sheet, row)) {
            return false;
        }
        if (o.progress)
            o.progress(row, last);
    }
    return true;
}

} // namespace

ImportRunnerHooksT& ImportRunnerHooks()
{
    static ImportRunnerHooksT hooks;
    return hooks;
}

bool RunImport(const ImportRunnerOptions& options)
{
    // Stored before the help callback runs, so that it can find the picture name there; the
    // callback itself receives only the kind.
    openinfo.Pic_Kind = options.picKind;
    openinfo.Pic_Name = options.picName;
    if (ImportRunnerHooks().showHelp)
        ImportRunnerHooks().showHelp(options.picKind);
    zkw::ui::FileDialogRequest request;
    request.kind = zkw::ui::FileDialogKind::Open;
    request.filter = QStringLiteral("Excel文件 (*.xls*)");
    const QStringList files = zkw::ui::interaction().fileDialog(request);
    if (files.isEmpty())
        return false;
    return RunImportFile(options, files.first());
}

bool RunImportFile(const ImportRunnerOptions& options, const QString& fileName)
{
    QString error;
    std::optional<Sheet> sheet = zkw::workbook::readWorkbook(fileName, &error);
    if (!sheet) {
        ShowInfo(QStringLiteral("数据格式不正确，不能导入！"));
        return false;
    }
    if (options.sheetCheck && !options.sheetCheck(*sheet))
        return false;
    if (options.startCheck && !options.startCheck())
        return false;
    const int last = sheet->lastRow();
    // A last index below 1 means that there is nothing beneath the header row.
    if (last < 1 && options.refuseEmptySheet) {
        ShowInfo(QStringLiteral("您选择的EXCEL文件是空的,请重新选择！"));
        return false;
    }
    if (options.checkRowLimit && !CheckImportLimit(last))
        return false;
    // Asked only after the checks have passed, so a refused workbook cannot cost the user the rows
    // already listed. The SilentAbort of the notice leaves from here, before a transaction is
    // opened.
    if (options.listHasRows && options.listHasRows() && ImportRunnerHooks().importNotice)
        ImportRunnerHooks().importNotice(options.clearList);
    if (options.progress)
        options.progress(0, last);
    // Stays null unless asked for; a refused row returns before the commit below.
    std::unique_ptr<zkw::db::Transaction> tx;
    if (options.oneTransaction)
        tx = std::make_unique<zkw::db::Transaction>(DM->Conn);
    const bool complete = runRows(options, *sheet, last);
    // finish is told of a stopped run too, hence the call before complete is examined.
    if (options.finish) {
        options.finish(*sheet, fileName, !complete);
        return complete;
    }
    if (!complete)
        return false;
    if (tx)
        tx->commit();
    ShowInfo(options.doneMessage);
    return true;
}
