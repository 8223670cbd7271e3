/*
 * Loads salaries or fine-tune ratios from a workbook into tb02_private_tmp, and writes the grid
 * out as a workbook with fixed columns. An import first copies the file to the temp folder, then
 * hands RunImportFile two main callbacks: one checks the titles, the other reads a row and runs
 * its update. Both work from the same choice, made once from the user's options. Failures are
 * shown to the user here, so a caller of the import or the export gets only false.
 */
#include "JstzWorkbook.h"

#include "DataModule.h"
#include "ImportRunner.h"
#include "Messages.h"
#include "Records.h"
#include "Workbook.h"
#include "YJCECal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

using zkw::workbook::Sheet;

namespace {

const QString kImportFailed = QStringLiteral("导入过程出错！");

// The export's columns, by the grid's titles; the footer shows only those marked.
const struct {
    const char* title;
    bool footer;
} kExportColumns[] = {{"部门号", false},        {"工号", true},     {"职工账号", true},
                      {"姓名", false},          {"调整前月缴存额", true}, {"账户状态", false},
                      {"身份证号", false},      {"工资", true},     {"调整后月缴存额", true}};

// The copy the import reads, so the unit's own file may stay open; empty after showing why it failed.
QString workCopy(const QString& fileName)
{
    const QString folder = SysInfo.AppPath + QStringLiteral("temp/");
    const QString copy = folder + QFileInfo(fileName).fileName();
    const QString source = QFileInfo(fileName).canonicalFilePath();
    // A file that already is the temp copy must be returned here, since the removal below would
    // delete the only source. canonicalFilePath is empty for a missing file, so the emptiness test
    // keeps two missing paths from counting as equal.
    if (!source.isEmpty() && source == QFileInfo(copy).canonicalFilePath())
        return copy;
    // QFile::copy does not overwrite, so an older copy of the same name has to go first; if it
    // cannot be removed, the import ends here.
    if (!QDir().mkpath(folder) || (QFileInfo::exists(copy) && !QFile::remove(copy)) || !QFile::copy(fileName, copy)) {
        ShowError(QStringLiteral("没有拷贝成功,可能临时目录下没关闭的该文件!"));
        return {};
    }
    return copy;
}

} // namespace

JstzSheetChoice JstzChoiceOf(const TExcel& excel)
{
    JstzSheetChoice c;
    // Account wins when both flags are set; with neither, rows are matched by staff number.
    c.key = excel.Account ? JstzSheetKey::Account : excel.CardId ? JstzSheetKey::IdCard : JstzSheetKey::StaffNo;
    c.fineTune = excel.JCBL_WT;
    c.minRatio = YJCECal.minBL(QStringLiteral("20"));
    c.maxRatio = YJCECal.maxBL(QStringLiteral("20"));
    return c;
}

bool ZkwExceltoTable(const QString& fileName, const TExcel& excel, const std::function<void(int, int)>& progress)
{
    const QString copy = workCopy(fileName);
    if (copy.isEmpty())
        return false;
    const JstzSheetChoice choice = JstzChoiceOf(excel);
    // Only the column names are spliced in; value and key are bound. There is no fund condition,
    // so the update reaches every row with that key, and when a key occurs twice in the sheet the
    // later row wins.
    const QString update = QStringLiteral("update tb02_private_tmp set %1 = ? where %2 = ?")
                               .arg(choice.fineTune ? QStringLiteral("jcbl2") : QStringLiteral("gz"),
                                    JstzKeyField(choice.key));
    ImportRunnerOptions o;
    o.columns = 4;
    o.checkRowLimit = false;
    o.oneTransaction = true;
    o.refuseEmptySheet = false;
    o.progress = progress;
    o.sheetCheck = [&choice](const Sheet& sheet) {
        const QString problem = JstzSheetTitleProblem(sheet, choice.fineTune);
        if (!problem.isEmpty())
            ShowError(problem);
        return problem.isEmpty();
    };
    bool ended = false; // the first empty key ends the data
    o.readRow = [&](const Sheet& sheet, int row) {
        // Rows after the first empty key are passed over without being read, even when they are
        // filled in.
        if (ended)
            return true;
        const JstzSheetRow r = ReadJstzSheetRow(sheet, row, choice);
        switch (r.kind) {
        case JstzSheetRow::Kind::End:
            ended = true;
            return true;
        case JstzSheetRow::Kind::Skip:
            return true;
        case JstzSheetRow::Kind::Bad:
            ShowError(kImportFailed + u'\n' + r.reason);
            return false;
        case JstzSheetRow::Kind::Take:
            break;
        }
        // Salaries in whole fen; a whole ratio stays a whole number.
        const double v = choice.fineTune ? r.value : std::round(r.value * 100) / 100;
        // A salary of 5000 is bound as an integer, while 1234.567 has become 1234.57 and is bound
        // as a double. The 1e15 limit keeps the cast within the range of qint64.
        const QVariant value = v == std::trunc(v) && std::abs(v) < 1e15 ? QVariant(qint64(v)) : QVariant(v);
        // Caught inside the callback because the row number is known only here; the outer handler
        // can give just the reason.
        try {
            DM->Conn.exec(update, {value, r.key});
        } catch (const std::exception& e) {
            ShowError(kImportFailed + QStringLiteral("\n第%1行：").arg(row + 1) + QString::fromUtf8(e.what()));
            return false;
        }
        return true;
    };
    try {
        return RunImportFile(o, copy);
    } catch (const std::exception& e) {
        ShowError(kImportFailed + u'\n' + QString::fromUtf8(e.what()));
        return false;
    }
}

Sheet JstzExportSheet(const zkw::workbook::GridSource& grid)
{
    const QList<zkw::workbook::GridColumn> columns = grid.exportColumns();
    // Sheet column of each grid column (-1: not exported).
    QList<int> target;
    // Indexed by sheet column, whereas target is indexed by grid column.
    QList<bool> numeric(std::size(kExportColumns), false);
    for (const zkw::workbook::GridColumn& gc : columns) {
        int at = -1;
        for (int c = 1; c < int(std::size(kExportColumns)); ++c)
            if (gc.title == QString::fromUtf8(kExportColumns[c].title))
                at = c;
        target << at;
        if (at >= 0)
            numeric[at] = gc.numeric;
    }
    Sheet sheet;
    for (int c = 0; c < int(std::size(kExportColumns)); ++c)
        sheet.setText(0, c, QString::fromUtf8(kExportColumns[c].title));
    int out = 1;
    const auto put = [&](const QStringList& texts, bool footer) {
        for (int i = 0; i < texts.size() && i < target.size(); ++i) {
            const int c = target[i];
            // Skips grid columns without a matching title, footer figures outside the marked
            // columns, and empty texts, whose cells stay unset.
            if (c < 0 || (footer && !kExportColumns[c].footer) || texts[i].isEmpty())
                continue;
            bool isNumber = false;
            const double n = texts[i].toDouble(&isNumber);
            // Only the amounts as numbers: staff numbers, accounts and IDs keep their leading zeros.
            const bool amount = c == 4 || c == 7 || c == 8;
            // Footer figures stay text even in amount columns, as does an amount that does not
            // parse as a finite number.
            if (!footer && amount && numeric[c] && isNumber && std::isfinite(n))
                sheet.setNumber(out, c, n);
            else
                sheet.setText(out, c, texts[i]);
        }
        ++out;
    };
    for (int row : grid.exportRows(true))
        put(grid.exportTexts(row), false);
    for (const QStringList& footer : grid.exportFooters())
        put(footer, true);
    // Counted from 0, these are the staff account, the monthly deposit before adjustment, the
    // identity number and the deposit after it.
    for (int c : {2, 4, 6, 8})
        sheet.setColumnWidth(c, 4500);
    return sheet;
}

bool WriteJstzExport(const zkw::workbook::GridSource& grid, const QString& fileName)
{
    QString error;
    if (zkw::workbook::writeWorkbook(JstzExportSheet(grid), fileName, &error))
        return true;
    ShowError(QStringLiteral("数据导出过程中出错!") + error);
    return false;
}
