/*
 * Runs a workbook import into the picker's list by filling ImportRunnerOptions with callbacks for
 * the runner. startCheck requires staff in the grid, markRow passes each row to one
 * PickerRowReader, and finish reports the outcome and saves the marked sheet when rows failed. The
 * callbacks share the reader and allGood by reference, so the options must not outlive
 * ImportIntoPicker.
 */
#include "PickerImport.h"

#include "CodeLists.h"
#include "Messages.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "Workbook.h"

#include <QFileInfo>

using zkw::workbook::Sheet;
using namespace picker;

PickerStaff PickerStaffOf(const zkw::db::Query& staff)
{
    // The functions refer to the query itself, which must outlive them, while the count is fixed
    // now. Take this after any re-run of the query, or the count would be stale.
    return {staff.active() ? staff.recordCount() : 0,
            [&staff](int row, const QString& field) { return staff.value(row, field); },
            [&staff](const QString& field) { return staff.fieldIndex(field); },
            [&staff](int row, int column) { return staff.value(row, column); }};
}

bool ImportIntoPicker(const PickerImportRun& run, const QString& file)
{
    static const struct {
        PickerImportKind kind;
        const char* help;
        const char* picture;
    } helps[] = {{PickerImportKind::Sealing, "批量封存", "image/plfc.png"},
                 {PickerImportKind::TransferOut, "批量转出", "image/plzc.png"},
                 {PickerImportKind::Supplementary, "补缴清册", "image/plbj.jpg"}};
    ImportRunnerOptions o;
    for (const auto& h : helps)
        if (h.kind == run.kind) {
            o.picKind = QString::fromUtf8(h.help);
            o.picName = QString::fromLatin1(h.picture);
        }
    // List has no entry in the table above because its help depends on the business as well.
    if (run.kind == PickerImportKind::List) {
        const bool transfer = run.business == kPendingTransfer;
        o.picKind = transfer ? QStringLiteral("批量待转出停缴") : QStringLiteral("批量待销户停缴");
        o.picName = transfer ? QStringLiteral("image/pldzc.jpg") : QStringLiteral("image/pldxh.jpg");
    }
    o.columns = run.kind == PickerImportKind::Sealing || run.kind == PickerImportKind::TransferOut ? 10 : 14;
    o.emptyRowEndsRun = false;
    o.listHasRows = [&run] { return !run.list->isEmpty(); };
    o.clearList = [&run] { run.list->clear(); };
    o.startCheck = [&run] {
        // Must have passed before the first row, since markRow dereferences run.staff without a
        // check.
        if (run.staff && run.staff->active() && run.staff->recordCount() > 0)
            return true;
        ShowInfo(QStringLiteral("没有符合条件的职工！"));
        return false;
    };
    std::optional<PickerRowReader> reader;
    o.markRow = [&](Sheet& sheet, int row) {
        // Built once, at the first row, and kept so that failures and matches add up over the run.
        // beforeRows comes first because it may re-run the query whose rows the reader indexes.
        if (!reader) { // the list is what it will be after the import notice
            if (run.beforeRows)
                run.beforeRows();
            PickerImportContext c;
            c.kind = run.kind;
            c.business = run.business;
            c.retirementRule = run.retirementRule;
            c.unitAccount = SysInfo.Account;
            c.sealingReason = TextOfCode(CodeList105, QStringLiteral("1"));
            c.supplementaryReasons = CodeList204;
            c.unitMonth = LastPayMonthOf;
            reader.emplace(c, PickerStaffOf(*run.staff), *run.list);
        }
        return reader->read(sheet, row);
    };
    o.progress = run.progress;
    bool allGood = false;
    o.finish = [&](Sheet& sheet, const QString& source, bool) {
        // A run that read no row has no reader and counts as zero failures.
        const int failed = reader ? reader->failed() : 0;
        const QString feedback = FeedbackFileOf(source);
        // For a source "a.xlsx" the text names “失败反馈.xlsx”; a source without a suffix gets no dot.
        const QString shown = QStringLiteral("“失败反馈") +
                              (QFileInfo(source).suffix().isEmpty() ? QString() : u'.' + QFileInfo(source).suffix()) +
                              QStringLiteral("”文件！");
        const auto save = [&] {
            QString error;
            if (zkw::workbook::writeWorkbook(sheet, feedback, &error))
                return true;
            ShowError(QStringLiteral("失败反馈文件保存失败：") + error);
            return false;
        };
        if (run.kind == PickerImportKind::List || run.kind == PickerImportKind::Supplementary) {
            if (failed == 0) {
                allGood = true;
                // The matched people are put in when no row failed; a single refusal holds back
                // the whole batch.
                if (run.kind == PickerImportKind::List && run.putIn && reader)
                    run.putIn(reader->matched());
                ShowInfo(QStringLiteral("导入完毕！"));
                return;
            }
            const int last = sheet.lastRow();
            // Columns F to G, J to K and N, from the first row to the last, get the date format
            // before saving, so the feedback workbook carries it.
            for (const zkw::workbook::CellRange& r : {zkw::workbook::CellRange{0, 5, last, 6}, zkw::workbook::CellRange{0, 9, last, 10},
                                                      zkw::workbook::CellRange{0, 13, last, 13}})
                sheet.setNumberFormat(r, QStringLiteral("yyyy-mm-dd"));
            if (save())
                ShowInfo(QStringLiteral("导入失败，详情请查看") + shown);
            return;
        }
        // A sealing or transfer-out run with failures is still announced as finished, with the
        // number of bad rows, but returns false.
        allGood = failed == 0;
        if (failed == 0) {
            ShowInfo(QStringLiteral("导入完毕！"));
            return;
        }
        if (save())
            ShowInfo(QStringLiteral("导入完毕！\r存在") + QString::number(failed) + QStringLiteral("条错误记录，详情请查看") + shown);
    };
    // allGood starts false and is set in finish, so a run that never gets there returns false.
    const bool complete = file.isEmpty() ? RunImport(o) : RunImportFile(o, file);
    return complete && allGood;
}
