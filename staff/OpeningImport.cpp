/*
 * Converts a row of the opening workbook into a batch row, and writes a batch list back in the
 * same column layout. Cells are checked from left to right and the first refusal shows its message
 * and ends the row. What the rows share, such as months, ratios and basic accounts, sits in the
 * context, so one context should serve a whole import. Deposits come from the shared calculator
 * YJCECal, which has to be set to the right month before it is used.
 */
#include "OpeningImport.h"

#include "AccountData.h"
#include "Amounts.h"
#include "DateRules.h"
#include "IdCard.h"
#include "Messages.h"
#include "SqlHelpers.h"
#include "TextUtils.h"
#include "Workbook.h"
#include "YJCECal.h"

#include <functional>

using zkw::workbook::Sheet;

namespace {

constexpr qint64 kMaxSalaryFen = 99999999; // 999999.99

// A refusal of a cell: the message after "导入失败!第n行", as an information or error box.
struct CellRule {
    // A std::function rather than a plain pointer, because the ratio rule captures the import
    // context.
    std::function<bool(const QString& value)> bad;
    const char* text;
};

// Each rule in order; the first that fails shows "导入失败!第" + n + "行" + its text.
bool passes(const QString& value, std::initializer_list<CellRule> rules, const QString& rowHead)
{
    for (const CellRule& r : rules)
        if (r.bad(value)) {
            ShowInfo(rowHead + QString::fromUtf8(r.text));
            return false;
        }
    return true;
}

// Equal as written, or equal once the typed number is converted to its other form. The typed value
// is not trimmed here, as the caller's cell reader has done so.
bool sameIdEitherForm(const QString& typed, const QString& stored)
{
    const QString a = typed.toUpper();
    const QString b = stored.trimmed().toUpper();
    return a == b || OtherIdForm(a).toUpper() == b;
}

// The unit's last remittance month of the account type, read once per import.
QString lastPayMonth(OpeningImportContext& context, const QString& zhlx)
{
    if (const auto it = context.lastPayMonths.constFind(zhlx); it != context.lastPayMonths.constEnd())
        return *it;
    const QString month = LastPayMonthOf(zhlx);
    // "none" is returned uncached, so callers must be ready to receive it instead of a month.
    if (month != QLatin1String("none"))
        context.lastPayMonths.insert(zhlx, month);
    return month;
}

// The fill date: a date cell through its value, any other cell as a date text.
QDate fillDate(const Sheet& sheet, int row)
{
    // A number cell without a date value falls through to the text reading below, so digits
    // entered as a plain number still get a chance as date text.
    if (sheet.cell(row, 6).kind == zkw::workbook::CellKind::Number)
        if (const std::optional<QDateTime> d = sheet.dateTime(row, 6))
            return d->date();
    return DateOfText(sheet.text(row, 6));
}

} // namespace

// out is assigned at the very end; after a refusal it still holds what the caller put there.
bool ReadOpeningImportRow(const Sheet& sheet, int row, OpeningImportContext& context, QStringList& out)
{
    // With the header in row 0, the first data row is 1 and is reported as "第2行", matching the
    // spreadsheet's own numbering.
    const QString head = QStringLiteral("导入失败!第") + QString::number(row + 1) + QStringLiteral("行");
    const auto cell = [&](int col) { return sheet.text(row, col).trimmed(); };

    const QString name = cell(0);
    if (!passes(name,
                {{[](const QString& v) { return v.isEmpty() || v.size() > 20; }, "第1列的姓名超过了20位或者没有输入！"},
                 {[](const QString& v) { return !IsChineseText(v, {QStringLiteral("·")}); }, "第1列的姓名只能包含中文字符！"}},
                head))
        return false;
    const QString id = cell(1);
    // Length comes first so that a number of the wrong size gets its own message. A 15-digit
    // number is refused here, although CheckBatchId accepts that form.
    if (!passes(id,
                {{[](const QString& v) { return v.size() != 18; }, "第2列的身份证号码位数错误！"},
                 {[](const QString& v) { return !IsValidId18(v); }, "第2列的身份证号码不是合法的18位号码，若包含x，请使用X！"}},
                head))
        return false;
    const QString typeText = cell(2);
    if (!passes(typeText,
                {{[](const QString& v) { return v != QStringLiteral("基本") && v != QStringLiteral("补充"); },
                  "第3列的账户类型格式错误!"}},
                head))
        return false;
    // The check above must come first: ZhlxOfBatchType turns any text other than "基本" into "20",
    // so a typing error would otherwise pass as supplementary.
    const QString zhlx = ZhlxOfBatchType(typeText);
    const bool basic = zhlx == QLatin1String("10");
    // The calculator is shared and rows of both types may alternate, so it is set again for each
    // row's type.
    YJCECal.IniYJCECal(lastPayMonth(context, zhlx));

    const QString account = cell(3);
    // A basic row must leave the column empty, while a supplementary row must name the 12-digit
    // basic account it belongs to.
    if (basic) {
        if (!passes(account, {{[](const QString& v) { return !v.isEmpty(); }, "第4列的基本公积金账号不为空！"}}, head))
            return false;
    } else {
        if (!passes(account,
                    {{[](const QString& v) { return v.size() != 12; }, "第4列的基本公积金账号不是12位！"},
                     {[](const QString& v) { return !IsIntegerText(v); }, "第4列的基本公积金账号不是数字！"}},
                    head))
            return false;
        if (!context.accountsPrefetched) {
            // Every supplementary row's account at once: one statement instead of one a row.
            context.accountsPrefetched = true;
            QStringList accounts;
            // Starts below the header and includes rows not yet checked. Untrimmed, empty or
            // repeated accounts are fine here, as prefetch trims them and drops empty and
            // duplicate ones.
            for (int r = 1; r <= sheet.lastRow(); ++r)
                if (sheet.text(r, 2).trimmed() == QStringLiteral("补充"))
                    accounts << sheet.text(r, 3);
            context.accounts.prefetch(accounts);
        }
        // Answered from the prefetched rows where possible; an account the prefetch did not find
        // is asked once more on its own.
        const std::optional<BasicAccountRow> found = context.accounts.find(account);
        if (!found) {
            ShowError(head + QStringLiteral("未查询到公积金账户") + account +
                      QStringLiteral("信息，请重新下载职工账户信息后，确认该职工基本公积金账户已在单位内且状态正常！"));
            return false;
        }
        // Ties the person in column 2 to the account in column 4, so one employee's account cannot
        // be combined with another's ID number.
        if (!sameIdEitherForm(id, found->idNumber)) {
            ShowError(head + QStringLiteral("职工基本公积金账号") + account + QStringLiteral("与身份证号") + id +
                      QStringLiteral("不匹配！"));
            return false;
        }
    }

    // A basic row takes the unit's ratio whatever the sheet says.
    if (basic && !context.basicRatio)
        context.basicRatio = UnitRatioOf(QStringLiteral("10"));
    const QString ratio = basic ? QString::number(*context.basicRatio) : cell(4);
    // The ratio is compared as text, so with "5" allowed, "5.0" or "05" is refused.
    if (!basic && !passes(ratio, {{[&](const QString& v) { return !context.allowedRatios.contains(v); }, "缴存比例不合法！"}}, head))
        return false;

    const QString salaryCell = cell(5);
    QString salary, deposit;
    if (!basic) {
        if (!passes(salaryCell, {{[](const QString& v) { return !v.isEmpty(); }, "第6列的补充工资由系统自动获取！"}}, head))
            return false;
    } else {
        // The number check must precede the two range rules, which dereference the parsed value.
        // Accepted are amounts above 0 up to and including 999999.99.
        if (!passes(salaryCell,
                    {{[](const QString& v) { return v.isEmpty(); }, "第6列的工资是空的！"},
                     {[](const QString& v) { return !IsFloatText(v); }, "第6列的工资不是合法的数字！"},
                     {[](const QString& v) { return *CurrencyOfTextBounded(v) <= 0; }, "第6列的工资必须大于0！"},
                     {[](const QString& v) { return *CurrencyOfTextBounded(v) > CurrencyOfFen(kMaxSalaryFen); },
                      "第6列的工资超过最大上限！"}},
                    head))
            return false;
        // The minimum is in whole yuan and is multiplied by 100 for the comparison: 2000 yuan
        // becomes 200000 fen, so 1999.99 is refused and 2000 accepted. An unreadable minimum comes
        // back as 0 and then refuses nothing.
        const qint64 minimum = MinimumSalaryYuanOfMonth(lastPayMonth(context, zhlx));
        if (CurrencyOfText(salaryCell) < CurrencyOfFen(minimum * 100)) {
            ShowInfo(head + QStringLiteral("第6列的工资低于") + QString::number(minimum) +
                     QStringLiteral("元，请剔除后重新导入，若职工实际收入确实低于下限，请至柜面办理。"));
            return false;
        }
        // Stores the amount in the program's own short form instead of the sheet's spelling.
        salary = FenShortText(FenOfText(salaryCell));
        // CalculateYJCE works from the calculator's current month, so that is set directly before
        // the call.
        YJCECal.IniYJCECal(lastPayMonth(context, zhlx));
        deposit = FenShortText(YJCECal.CalculateYJCE(CurrencyOfText(salaryCell), ratio.toInt()));
    }

    const QDate date = fillDate(sheet, row);
    if (!date.isValid()) {
        ShowInfo(head + QStringLiteral("第7列不是正确的日期格式！"));
        return false;
    }
    const QString dateText = date.toString(QStringLiteral("yyyyMMdd"));
    // Joins all values so that one call covers the row.
    if (!CheckIllegalChars(name + id + typeText + account + ratio + salary + deposit + dateText))
        return false;
    // The row gets no sequence number here; RenumberBatchRows fills it in.
    out = MakeBatchRow(name, id, zhlx, account, ratio, salary, deposit, date);
    return true;
}

bool ExportOpeningList(const BatchRows& rows, const QString& fileName, QString* error)
{
    Sheet sheet;
    const char* const headers[] = {"姓名", "身份证号", "账户类型", "基本账号", "补充比例", "工资", "填表日期"};
    for (int c = 0; c < 7; ++c)
        sheet.setText(0, c, QString::fromUtf8(headers[c]));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        // Maps sheet columns to batch columns, which are ordered differently. The order must agree
        // with the headers above and with the columns ReadOpeningImportRow expects. The deposit is
        // not exported, since the import calculates it.
        const int cols[] = {kColName, kColId, kColType, kColBasic, kColRatio, kColSalary};
        for (int c = 0; c < 6; ++c)
            sheet.setText(r + 1, c, row.value(cols[c]));
        sheet.setText(r + 1, 6, YmdToDate(row.value(kColDate)));
    }
    return zkw::workbook::writeWorkbook(sheet, fileName, error);
}
