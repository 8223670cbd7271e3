/*
 * Validates the titles of a salary sheet and converts single rows into an ID and an amount in fen,
 * holding no state, so rows can be read in any order.
 */
#include "RcJstzRows.h"

#include "Database.h"
#include "Sheet.h"

QString RcJstzTitleRefusal(const zkw::workbook::Sheet& s)
{
    const struct {
        int col;
        const char* title;
        const char* message;
    } titles[] = {
        {0, "姓名", "格式不正确！第一列必须有“姓名”！"},
        {1, "身份证号", "格式不正确！第二列必须有“身份证号”!"},
        {2, "工资", "格式不正确！第三列必须有“工资”!"},
    };
    for (const auto& t : titles)
        if (s.text(0, t.col).trimmed() != QString::fromUtf8(t.title))
            return QString::fromUtf8(t.message);
    return {};
}

RcJstzSheetRow ReadRcJstzRow(const zkw::workbook::Sheet& s, int row)
{
    RcJstzSheetRow r;
    r.id = s.text(row, 1).trimmed();
    if (r.id.isEmpty())
        return r;
    // An empty cell skips the conversion below and ends as Salary with 0 fen.
    const QString salary = s.text(row, 2).trimmed();
    // An exponent is no salary anyone typed; the grid refuses it too.
    if (!salary.isEmpty() && (salary.contains(u'e', Qt::CaseInsensitive) || !zkw::db::toFen(salary, r.fen))) {
        r.kind = RcJstzSheetRow::Refused;
        // The index is 0-based and the message counts from 1: index 4 is reported as row 5.
        r.refusal = QStringLiteral("导入过程出错！\r第") + QString::number(row + 1) + QStringLiteral("行C列“工资”不是数字：") +
                    salary.left(40);
        return r;
    }
    r.kind = RcJstzSheetRow::Salary;
    return r;
}
