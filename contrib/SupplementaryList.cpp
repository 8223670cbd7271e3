/*
 * Turns the rows collected by the staff picker into a Word list of supplementary payments for one
 * account type. MakeSupplementaryList drives it: it settles the file name first, then filters and
 * marks the rows, loads them into the shared RptBJQC record, and has FillBJQCWordReport pour that
 * record into the template page by page. Rows are plain string lists addressed by cell number, so
 * the numbers used in filtering, summing and table layout must agree. Sums are kept in whole yuan.
 */
#include "SupplementaryList.h"

#include "Amounts.h"
#include "CodeLists.h"
#include "DocxTemplate.h"
#include "Interaction.h"
#include "Messages.h"
#include "OfficeTemplates.h"
#include "Records.h"

#include <QDateTime>
#include <QFileInfo>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Must equal the number of person rows FillBJQCWordReport fills on a page (table rows 3 to 10); if
// only one is changed, the page count no longer fits the persons.
constexpr int kPerPage = 8;

// Whole yuan of a list amount; a text that is no number counts 0.
qint64 wholeYuan(const QString& text)
{
    try {
        // Integer division drops the fen person by person, before adding: "1234.56" is 123456 fen
        // and counts as 1234.
        return FenOfText(text) / 100;
    } catch (const std::invalid_argument&) {
        return 0;
    }
}

// The 14 cells of a person's table row; k numbers the person in the whole list.
QStringList tableRow(int k, const QStringList& p)
{
    // value() gives an empty text for a cell the row lacks. The joined from--to pairs land in
    // columns 6 and 10, the two that FillBJQCWordReport writes with the 6.5 argument; an empty
    // second period shows as a bare "--".
    return {QString::number(k), p.value(3), p.value(4), p.value(2),  p.value(5),  p.value(6) + u"--"_s + p.value(7),
            p.value(8),         p.value(9), p.value(10), p.value(11) + u"--"_s + p.value(12), p.value(13), p.value(14),
            p.value(15),        p.value(16)};
}

} // namespace

QString ReasonMark(const QString& reasonItem)
{
    static const QString marks = u"①②③④⑤⑥"_s;
    const QString code = CodeOf(reasonItem);
    bool ok = false;
    const int n = code.toInt(&ok);
    // toInt also reads "03" as 3, so the length test keeps such codes as they stand. Code "3"
    // takes marks[2], which is "③".
    return ok && n >= 1 && n <= 6 && code.size() == 1 ? QString(marks[n - 1]) : code;
}

QList<QStringList> SupplementaryListRows(const QList<QStringList>& list, const QString& zhlx)
{
    const QString type = zhlx == QLatin1String("10") ? u"基本"_s : u"补充"_s;
    QList<QStringList> rows;
    for (QStringList row : list) {
        // Rows name their type in words in cell 1, hence the translation of zhlx above; a zhlx
        // other than "10" selects "补充". The loop works on a copy of the row, so the caller's list
        // stays unmarked.
        if (row.value(1).trimmed() != type)
            continue;
        // Cells 0 to 16 must exist from here on: the write to row[5] below needs an existing cell,
        // and the amount is read from cell 16.
        while (row.size() < 17)
            row << QString();
        row[5] = ReasonMark(row[5]);
        rows << row;
    }
    return rows;
}

void FillRptBJQC(TRptBJQC& rpt, const QString& zhlx, const QList<QStringList>& rows, const QDate& date,
                 const QString& fileName)
{
    // The record is reused between runs, and Total is added to below, so old values have to go
    // first.
    rpt = TRptBJQC{};
    rpt.Num = int(rows.size());
    rpt.RptGrid = rows;
    rpt.fileName = fileName;
    rpt.unit_name = SysInfo.CompanyName;
    rpt.unit_code = zhlx == QLatin1String("10") ? SysInfo.Account : SuppAccountOf(SysInfo.Account);
    rpt.year = date.toString(u"yyyy"_s);
    rpt.month = date.toString(u"MM"_s);
    rpt.day = date.toString(u"dd"_s);
    for (const QStringList& row : rows)
        rpt.Total += wholeYuan(row.value(16));
}

bool FillBJQCWordReport(const TRptBJQC& rpt)
{
    std::optional<zkw::office::DocxDocument> doc =
        zkw::office::DocxDocument::open(zkw::office::templatePath(SysInfo.AppPath, zkw::office::kSupplementaryListTemplate));
    if (!doc) {
        ShowInfo(u"请确保您电脑已安装WORD,并且模版文件存在"_s);
        return false;
    }
    // Rounds up: 17 persons give 17 / 8 = 2 plus 1 for the remainder, so 3 pages; 16 give exactly
    // 2.
    const int pages = rpt.Num / kPerPage + (rpt.Num % kPerPage > 0 ? 1 : 0);
    const QList<std::pair<QString, QString>> head = {{u"[unitname]"_s, rpt.unit_name}, {u"[unitcode]"_s, rpt.unit_code},
                                                     {u"[year]"_s, rpt.year},          {u"[month]"_s, rpt.month},
                                                     {u"[day]"_s, rpt.day},            {u"[pages]"_s, QString::number(pages)}};
    for (const auto& [placeholder, value] : head)
        doc->replaceAll(placeholder, value);
    // The heading values are put in before the page is repeated, so the copies carry them already.
    // "[page]" is left in place, since it differs from copy to copy. The max keeps an empty list
    // from asking for -1 copies.
    doc->repeatPage(std::max(0, pages - 1));
    int k = 0;
    for (int page = 1; page <= pages; ++page) {
        // The earlier pages have lost their placeholder by now, so the first one left belongs to
        // this page.
        doc->replaceFirst(u"[page]"_s, QString::number(page));
        int onPage = 0;
        qint64 sum = 0;
        // Ends early on the last page: with 10 persons, page 2 fills rows 3 and 4 and onPage ends
        // at 2. k runs on across pages; it is raised before tableRow is called, so the numbering
        // starts at 1.
        for (int row = 3; row <= 10 && k < rpt.Num; ++row, ++onPage) {
            const QStringList& person = rpt.RptGrid.at(k++);
            const QStringList cells = tableRow(k, person);
            for (int col = 1; col <= cells.size(); ++col)
                doc->setCellText(page, row, col, cells[col - 1], col == 6 || col == 10 ? 6.5 : 0);
            sum += wholeYuan(person.value(16));
        }
        doc->setCellText(page, 11, 4, QString::number(onPage));
        doc->setCellText(page, 11, 5, QString::number(sum));
        // Row 12 repeats the figures of the whole list on each page, while row 11 holds those of
        // this page alone.
        doc->setCellText(page, 12, 4, QString::number(rpt.Num));
        doc->setCellText(page, 12, 5, QString::number(rpt.Total));
    }
    // Must be asked before saving, because it decides which message a failed save gets. The error
    // text is appended only when the file is new.
    const bool existed = QFileInfo::exists(rpt.fileName);
    QString error;
    if (!doc->saveAs(rpt.fileName, &error)) {
        // The old file stays as it was.
        ShowError(existed ? u"覆盖失败，请先关闭文档！"_s : u"保存失败!"_s + error);
        return false;
    }
    zkw::office::openDocument(rpt.fileName);
    return true;
}

bool MakeSupplementaryList(const QString& zhlx, const QList<QStringList>& list, const QDate& date)
{
    zkw::ui::FileDialogRequest request;
    request.kind = zkw::ui::FileDialogKind::Save;
    request.fileName = u"BJQC_"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd_hhmmss"_s) + u".docx"_s;
    request.filter = u"Word文档 (*.docx)"_s;
    request.confirmOverwrite = false; // asked below in the system's words
    QString file = zkw::ui::interaction().fileDialog(request).value(0);
    if (file.isEmpty())
        return false;
    // Comes before the existence test so that the question concerns the name really written:
    // "list" becomes "list.docx", while "list.v2" already has a suffix and stays.
    if (QFileInfo(file).suffix().isEmpty())
        file += u".docx"_s;
    // The old file is not removed here: the new document replaces it only once it is complete.
    if (QFileInfo::exists(file) && AskOkCancel(u"文件已存在,要覆盖吗?"_s) != IDOK)
        return false;
    zkw::ui::BusyScope busy;
    const QList<QStringList> rows = SupplementaryListRows(list, zhlx);
    if (rows.isEmpty()) {
        ShowInfo(u"没有补缴数据！"_s);
        return false;
    }
    FillRptBJQC(RptBJQC, zhlx, rows, date, file);
    return FillBJQCWordReport(RptBJQC);
}
