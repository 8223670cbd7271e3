/*
 * Turns one sheet row at a time into an entry of the unsealing list. The constructor indexes the
 * candidates by account and notes which accounts are already listed. readRow then works through
 * the row's cells, shows a message and stops at the first failure, and appends the entry once all
 * checks have passed. The unit's months, minimum salaries and basic ratio are asked on first use
 * and then kept in the object, so a long sheet does not repeat those lookups.
 */
#include "BatchUnsealing.h"

#include "Amounts.h"
#include "DateRules.h"
#include "IdCard.h"
#include "Messages.h"
#include "TextUtils.h"
#include "Workbook.h"

#include <QDate>

using zkw::workbook::Sheet;

namespace {

// One sheet row as the checks read it (cells trimmed).
struct ImportRow {
    QString zhlx, account, name, id, salary, ratio;
    // readRow sets zhlx to "10" for "基本" and "20" for "补充", so false here means a supplementary
    // row.
    bool basic() const { return zhlx == QLatin1String("10"); }
};

constexpr qint64 kMaxSalaryFen = 99999999; // 999999.99

// The checks of columns C to F in order, after column B's (ImportedAccountFault); the first that fails
// shows "导入失败!第" + n + its text ("%1": the minimum salary).
struct RowRule {
    // The import is passed non-const because minSalary may fill its caches while a rule runs.
    bool (*bad)(const ImportRow& r, UnsealImport& c);
    const char* text;
};
// The order matters: the rules for zero, maximum and minimum dereference the parsed salary, which
// is sound only because the rule before them has refused text that does not parse. Column D has no
// rule here; a wrong ID number shows up later, when match finds no candidate.
const RowRule kRowRules[] = {
    {[](const ImportRow& r, UnsealImport&) { return r.name.isEmpty() || r.name.size() > 8; }, "行第3列的姓名为空或者过长！"},
    {[](const ImportRow& r, UnsealImport&) { return !r.basic() && !r.salary.isEmpty(); }, "行第5列的补充工资由系统自动获取！"},
    {[](const ImportRow& r, UnsealImport&) { return r.basic() && r.salary.isEmpty(); }, "行第5列的工资是空的！"},
    {[](const ImportRow& r, UnsealImport&) { return r.basic() && !CurrencyOfTextBounded(r.salary); },
     "行第5列的工资不是合法的数字！"},
    {[](const ImportRow& r, UnsealImport&) { return r.basic() && *CurrencyOfTextBounded(r.salary) <= 0; }, "行第5列的工资必须大于0！"},
    {[](const ImportRow& r, UnsealImport&) { return r.basic() && *CurrencyOfTextBounded(r.salary) > CurrencyOfFen(kMaxSalaryFen); },
     "行第5列的工资超过最大上限！"},
    {[](const ImportRow& r, UnsealImport& c) {
         // A minimum that does not parse gives an empty optional, and the rule then lets the
         // salary pass.
         const std::optional<qint64> minimum = CurrencyOfTextOpt(c.minSalary(r.zhlx));
         return r.basic() && minimum && *CurrencyOfTextOpt(r.salary) < *minimum;
     },
     "行第5列的工资低于%1元，请剔除后重新导入，若职工实际收入确实低于下限，请至柜面办理。"},
    {[](const ImportRow& r, UnsealImport& c) { return !r.basic() && !c.allowsRatio(r.ratio); },
     "行缴存比例与单位缴存比例不符！"},
};

// Column G: a number cell through its date (a plain number is no date), any other cell as a date text.
QDate fillDate(const Sheet& sheet, int row)
{
    // A number cell without a date value gives an invalid QDate, which readRow refuses; its digits
    // are not tried as date text.
    if (sheet.cell(row, 6).kind == zkw::workbook::CellKind::Number) {
        const std::optional<QDateTime> d = sheet.dateTime(row, 6);
        return d ? d->date() : QDate();
    }
    return DateOfText(sheet.text(row, 6).trimmed());
}

} // namespace

UnsealImport::UnsealImport(UnsealImportUnit unit, UnsealImportCandidates candidates, const UnsealRows& list)
    : unit_(std::move(unit)), candidates_(std::move(candidates))
{
    // Stores positions, not copies. Several candidates may share an account, for instance with
    // different types, so each account keeps a list in candidate order.
    for (int r = 0; r < candidates_.count; ++r)
        byAccount_[candidates_.accountAt(r)].append(r);
    // Accounts already in the list count as duplicates from the first imported row on.
    for (const QStringList& row : list)
        listed_.insert(row.value(kUnAccount).trimmed());
    allowedRatios_ = unit_.allowedRatios();
}

const QString& UnsealImport::unitMonth(const QString& zhlx)
{
    auto it = months_.find(zhlx);
    if (it == months_.end())
        it = months_.insert(zhlx, unit_.lastPayMonth(zhlx));
    return *it;
}

// The minimum depends on the unit's last remittance month for the type, so this goes through
// unitMonth and may fill both caches.
const QString& UnsealImport::minSalary(const QString& zhlx)
{
    auto it = minSalaries_.find(zhlx);
    if (it == minSalaries_.end())
        it = minSalaries_.insert(zhlx, unit_.minSalary(unitMonth(zhlx)).trimmed());
    return *it;
}

int UnsealImport::basicRatio()
{
    if (!basicRatio_)
        basicRatio_ = unit_.basicRatio();
    return *basicRatio_;
}

bool UnsealImport::allowsRatio(const QString& ratio) const { return allowedRatios_.contains(ratio); }

// Returns the candidate's position, or -1 when none fits. Type and name must be equal exactly,
// while the ID numbers are compared by IsSameId. An unknown account gives an empty list and so -1.
int UnsealImport::match(const QString& zhlx, const QString& account, const QString& name, const QString& id) const
{
    for (int r : byAccount_.value(account)) {
        const UnsealCandidate c = candidates_.at(r);
        if (c.zhlx == zhlx && c.name == name && IsSameId(c.idNumber, id))
            return r;
    }
    return -1;
}

bool UnsealImport::readRow(const Sheet& sheet, int row, UnsealRows& list)
{
    // row is 0-based and the message counts from 1: row 4 is reported as "第5".
    const QString head = QStringLiteral("导入失败!第") + QString::number(row + 1);
    const auto cell = [&](int col) { return sheet.text(row, col).trimmed(); };
    const QString type = cell(0);
    if (type != QStringLiteral("基本") && type != QStringLiteral("补充")) {
        ShowInfo(head + QStringLiteral("行第1列的账户类型格式错误!"));
        return false;
    }
    ImportRow r{type == QStringLiteral("基本") ? QStringLiteral("10") : QStringLiteral("20"), cell(1), cell(2), cell(3),
                cell(4), cell(5)};
    unitMonth(r.zhlx); // a unit without an account of the type hears it here, once
    if (const QString fault = ImportedAccountFault(r.account, r.basic()); !fault.isEmpty()) {
        ShowInfo(head + QStringLiteral("行第2列") + fault);
        return false;
    }
    for (const RowRule& rule : kRowRules)
        if (rule.bad(r, *this)) {
            QString text = QString::fromUtf8(rule.text);
            ShowInfo(head + text.replace(QStringLiteral("%1"), minSalary(r.zhlx)));
            return false;
        }
    QString salary, deposit;
    // A basic row takes the unit's ratio in place of the sheet's and gets a calculated deposit. A
    // supplementary row keeps the sheet's ratio, already checked against the allowed ones, and
    // leaves salary and deposit empty.
    if (r.basic()) {
        r.ratio = QString::number(basicRatio());
        salary = FenShortText(FenOfText(r.salary));
        deposit = FenShortText(unit_.deposit(unitMonth(r.zhlx), r.ratio.toInt(), *CurrencyOfTextOpt(r.salary)));
    }
    const QDate date = fillDate(sheet, row);
    if (!date.isValid()) {
        ShowInfo(head + QStringLiteral("行第7列不是正确的日期格式！"));
        return false;
    }
    const int found = match(r.zhlx, r.account, r.name, r.id);
    if (found < 0) {
        ShowInfo(head + QStringLiteral("行数据不符合启封条件！"));
        return false;
    }
    const QString lastPay = candidates_.at(found).lastPayMonth;
    const QString unitLast = unitMonth(r.zhlx);
    // This compares text, which gives month order as long as both are written year first with the
    // same length: "202405" is greater than "202404" and is refused.
    if (lastPay > unitLast) {
        ShowError(QStringLiteral("职工【") + r.name + QStringLiteral("】末次汇缴月份（") + lastPay +
                  QStringLiteral("）超过单位末次汇缴月份（") + unitLast + QStringLiteral("），不允许启封！"));
        return false;
    }
    // The account alone decides, whatever the type, so a second row with the same account is
    // refused.
    if (listed_.contains(r.account)) {
        ShowInfo(head + QStringLiteral("行数据在列表中已存在!"));
        return false;
    }
    // Recorded after the last check, so a refused row does not block its account for a later
    // attempt.
    listed_.insert(r.account);
    // The cells must keep the order of the list's columns, since the constructor reads the account
    // back by its column index. With three rows present the new one gets number "4".
    list.append({QString::number(list.size() + 1), NameOfZhlx(r.zhlx), r.account, r.name, r.id, salary, r.ratio,
                 deposit, date.toString(QStringLiteral("yyyyMMdd"))});
    return true;
}
