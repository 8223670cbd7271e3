#include "GridExport.h"

#include "Interaction.h"
#include "Messages.h"
#include "Workbook.h"

#include <QFileInfo>

#include <algorithm>

bool ExportGridToXls(const zkw::workbook::GridSource& grid, const QString& fileName, bool wholeGrid)
{
    using namespace zkw::workbook;
    // The titles, the rows and the footers must fit one sheet: refused before anything is written, as a
    // sheet silently cut short would lose staff.
    const qsizetype rows = 1 + grid.exportRows(wholeGrid).size() + grid.exportFooters().size();
    if (writeFormatOf(fileName) == Format::Excel97 && rows > kExcel97MaxRows) {
        ShowError(QStringLiteral("数据共%1行，超过.xls文件最多%2行的限制，不能导出，请选择.xlsx格式！")
                      .arg(rows)
                      .arg(kExcel97MaxRows));
        return false;
    }
    if (rows > kExcel2007MaxRows) {
        ShowError(QStringLiteral("数据共%1行，超过.xlsx文件最多%2行的限制，不能导出，请先查询出部分数据再导出！")
                      .arg(rows)
                      .arg(kExcel2007MaxRows));
        return false;
    }
    bool written = false;
    {
        zkw::ui::BusyScope busy;
        written = writeGridWorkbook(grid, fileName, wholeGrid);
    }
    if (!written) {
        ShowError(QStringLiteral("数据导出过程中出错!"));
        return false;
    }
    return true;
}

// On the first sheet, the first "总数：" or "总人数：" in column B of rows 2 to 100001 marks the footer of
// an exported list; then column A goes, then the columns now C to E, then those now E to H, and the footer
// row (with the two rows above it for "总人数："). The file is written back in any case.
bool TrimExportWorkbook(const QString& fileName)
{
    using namespace zkw::workbook;
    if (!QFileInfo(fileName).isFile())
        return false;
    auto sheet = readWorkbook(fileName);
    if (!sheet) {
        ShowInfo(QStringLiteral("数据格式不正确，不能导入！"));
        return false;
    }
    const int lastRow = std::min(sheet->usedRowCount() - 1, 100000);
    for (int r = 1; r <= lastRow; ++r) {
        const QString mark = sheet->text(r, 1).trimmed();
        if (mark != u"总数：" && mark != u"总人数：")
            continue;
        sheet->deleteColumns(0, 1);
        sheet->deleteColumns(2, 3);
        sheet->deleteColumns(4, 4);
        const int first = mark == u"总数：" ? r : std::max(0, r - 2);
        sheet->deleteRows(first, r - first + 1);
        break;
    }
    if (!writeWorkbook(*sheet, fileName)) {
        ShowError(QStringLiteral("保存失败!"));
        return false;
    }
    return true;
}

bool CheckImportLimit(int count)
{
    if (count <= kImportRowLimit)
        return true;
    ShowError(QStringLiteral("单次批量导入数据条数不能大于1000条"));
    return false;
}

QString ChooseExportFile(bool askOverwrite, bool addXls, const QString& filter, const QString& proposedName)
{
    zkw::ui::FileDialogRequest request;
    request.kind = zkw::ui::FileDialogKind::Save;
    request.filter = filter;
    request.fileName = proposedName;
    request.confirmOverwrite = false; // asked below in the system's words
    QString file = zkw::ui::interaction().fileDialog(request).value(0);
    if (file.isEmpty())
        return {};
    if (addXls && QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".xls");
    if (askOverwrite && QFileInfo::exists(file) && AskOkCancel(QStringLiteral("是否覆盖该文件？")) != IDOK)
        return {};
    return file;
}

void SaveGridAs(const zkw::workbook::GridSource& grid, bool addXls, const QString& filter, bool askOverwrite)
{
    const QString file = ChooseExportFile(askOverwrite, addXls, filter);
    if (file.isEmpty())
        return;
    if (ExportGridToXls(grid, file))
        ShowInfo(QStringLiteral("保存成功!"));
    else
        ShowError(QStringLiteral("保存失败!"));
}

bool SaveSheetAs(const zkw::workbook::Sheet& sheet, const QString& done)
{
    const QString file = ChooseExportFile();
    if (file.isEmpty())
        return false;
    QString error;
    if (!zkw::workbook::writeWorkbook(sheet, file, &error)) {
        ShowError(QStringLiteral("保存失败!") + error);
        return false;
    }
    ShowInfo(done);
    return true;
}
