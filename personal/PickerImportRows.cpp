/*
 * Checks the rows of an import workbook one at a time against a staff grid and collects the ones
 * that pass. The PickerRowReader constructor indexes the grid by account, and read() then sends a
 * row to the routine for the import's kind, which goes through the cells in order and leaves at
 * the first fault. A refused row gets its message written into the sheet, while an illegal
 * character in a sealing or transfer row stops the import without one. Sealing, transfer and
 * supplementary rows are appended to list_; list rows only record in matched_ which grid row they
 * hit.
 */
#include "PickerImport.h"

#include "Amounts.h"
#include "DateRules.h"
#include "IdCard.h"
#include "Messages.h"
#include "TextUtils.h"
#include "Workbook.h"

#include <QDate>
#include <QFileInfo>

using zkw::workbook::Sheet;
using Row = ImportRunnerOptions::Row;
using namespace picker;

namespace {

// Trimmed, so a cell holding nothing but blanks counts as empty in the checks below.
QString cell(const Sheet& sheet, int row, int col) { return sheet.text(row, col).trimmed(); }

// Columns A to J of a row, where an illegal character ends the import.
QString joinedAtoJ(const Sheet& sheet, int row)
{
    QString joined;
    for (int c = 0; c < 10; ++c)
        joined += cell(sheet, row, c);
    return joined;
}

// A month or date cell: a date cell as its date, a text as a date of the system's format (a month given
// as "yyyy-mm" gets "-01"); invalid when it is neither.
QDate dateOf(const Sheet& sheet, int row, int col, bool monthText)
{
    // A date cell whose value cannot be read falls through to its text.
    if (sheet.isDate(row, col))
        if (const auto d = sheet.dateTime(row, col))
            return d->date();
    const QString t = cell(sheet, row, col);
    if (t.isEmpty())
        return {};
    if (QDateTime d = DateTimeOfText(t); d.isValid())
        return d.date();
    // A text such as "2024-05" that is no date by itself gets a second try as "2024-05-01", so a
    // month stands for its first day. Columns that need a full date pass false and do not get this
    // try.
    if (monthText)
        if (QDateTime d = DateTimeOfText(t + QStringLiteral("-01")); d.isValid())
            return d.date();
    return {};
}

// A supplementary period's month: "yyyymm" as typed, or a date cell or date text.
QString monthOf(const Sheet& sheet, int row, int col)
{
    const QString t = cell(sheet, row, col);
    // "202405" is returned as typed because its last two digits lie in 1 to 12. "202413" fails
    // that test and goes on to the date reading, which decides whether it is refused.
    if (t.size() == 6 && IsIntegerText(t) && t.mid(4).toInt() >= 1 && t.mid(4).toInt() <= 12)
        return t;
    const QDate d = dateOf(sheet, row, col, true);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMM")) : QString();
}

// A value that does not convert to fen is shown as its own trimmed text, not as zero.
QString fenText(const QVariant& v)
{
    qint64 fen = 0;
    return zkw::db::toFen(v, fen) ? FenShortText(fen) : v.toString().trimmed();
}

// The account's shape: its refusal, or empty.
QString accountFault(const QString& account, bool basic, const QString& basicEnding, const QString& suppBeginning)
{
    // The length comes first so that each half tested next has exactly six characters.
    if (account.size() != 12)
        return QStringLiteral("公积金账号必须12位！");
    if (!IsIntegerText(account.left(6)) || !IsIntegerText(account.mid(6)))
        return QStringLiteral("公积金账号格式错误！");
    // The types are told apart at opposite ends: "123456789205" passes as basic, but fails as
    // supplementary because it does not begin with 209. Both messages come from the caller, as the
    // list checks word the basic one differently.
    if (basic && !account.endsWith(QLatin1String("205")))
        return basicEnding;
    if (!basic && !account.startsWith(QLatin1String("209")))
        return suppBeginning;
    return {};
}

bool idBelowAge(const QString& id, const QString& today)
{
    // An ID whose birth date cannot be read does not show the age: it counts as below.
    const QString birth = IdBirthDate(id);
    // Eight digits are not enough; they must also form a real calendar day, so "19900230" counts
    // as below the age too.
    if (birth.size() != 8 || !QDate::fromString(birth, QStringLiteral("yyyyMMdd")).isValid())
        return true;
    return IsBelowRetireAge(id, today);
}

// A monthly amount in fen: positive and a multiple of 2 yuan; nullopt with the text to show.
struct Amount {
    // Stays zero whenever `fault` is set, so test `fault` before using it.
    qint64 fen = 0;
    QString fault;
};
Amount monthlyAmount(const QString& text, const QString& n)
{
    // The parsed value counts ten-thousandths of a yuan. "150" gives 1500000, which 20000 divides,
    // and becomes 15000 fen; "151" gives 1510000, leaves 10000 over and is refused, as is "150.5".
    // Text that is no number, zero and negative amounts get the format message instead.
    const std::optional<qint64> currency = IsFloatText(text) ? CurrencyOfTextOpt(text) : std::nullopt;
    if (!currency || *currency <= 0)
        return {0, QStringLiteral("月补缴金额") + n + QStringLiteral("格式错误！")};
    if (*currency % 20000 != 0) // whole yuan, even
        return {0, QStringLiteral("月缴补缴额") + n + QStringLiteral("必须是2的整数倍！")};
    return {*currency / 100, {}};
}

} // namespace

PickerImportKind PickerImportKindOf(const QString& business)
{
    if (business == kSealing)
        return PickerImportKind::Sealing;
    if (business == kTransferOut)
        return PickerImportKind::TransferOut;
    if (business == kSupplementary)
        return PickerImportKind::Supplementary;
    // Every other business name is a list import; listRow then compares that name with the row's
    // own type cell.
    return PickerImportKind::List;
}

// Months are compared as "yyyymm" text, which orders correctly only while both sides have that
// form. With a leaving date of 2024-05-10 the limit is 202404: a last paid month of 202404 passes
// and 202403 is refused. An empty unitMonth switches the first check off, since no text sorts
// below an empty one.
bool CheckSealingDates(const TFC_One& one, const QString& unitMonth, QString& error)
{
    if (one.sLastPayMonth < unitMonth) {
        error = QStringLiteral("职工末次汇缴月份小于单位末次汇缴月份不匹配，不准予在线封存！");
        return false;
    }
    if (one.sLastPayMonth < YmSubMonths(DateToYm(one.sRetireDate), 1)) {
        error = QStringLiteral("退工月份不得超过职工末次汇缴月份1个月！");
        return false;
    }
    return true;
}

PickerRowReader::PickerRowReader(PickerImportContext context, PickerStaff staff, PickerRows& list)
    : c_(std::move(context)), staff_(std::move(staff)), list_(list)
{
    if (c_.today.isEmpty())
        c_.today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Column numbers are looked up once here, before the index below reads its first cell through
    // them. A grid that lacks either `column` or `at` gets -1 throughout, and value() then asks by
    // field name.
    for (int f = 0; f < FieldCount; ++f)
        columns_[f] = staff_.column && staff_.at ? staff_.column(fieldName(Field(f))) : -1;
    // Built from the last row up so that each account's rows chain in grid order.
    const int count = std::max(staff_.count, 0);
    next_.assign(size_t(count), -1);
    byAccount_.reserve(count);
    for (int r = count - 1; r >= 0; --r) {
        const QString account = text(r, Account);
        const auto it = byAccount_.constFind(account);
        // byAccount_ holds an account's first row and next_ the following row with the same
        // account, -1 at the end. If rows 0 and 2 share an account, row 2 is entered first; row 0
        // then links to 2 and takes its place in byAccount_. The index is not refreshed, so the
        // grid must keep its rows while the reader is in use.
        next_[size_t(r)] = it == byAccount_.cend() ? -1 : *it;
        byAccount_.insert(account, r);
    }
}

QString PickerRowReader::fieldName(Field field)
{
    // The order must follow the Field enumeration, because a field's value is used directly as the
    // index.
    static const char* const names[FieldCount] = {"pri_account", "name", "id_card_num", "last_pay_month", "month_pay",
                                                  "surplus_def", "surplus_liv", "sex", "birth_month_cn"};
    return QString::fromLatin1(names[field]);
}

QVariant PickerRowReader::value(int row, Field field) const
{
    return columns_[field] >= 0 ? staff_.at(row, columns_[field]) : staff_.value(row, fieldName(field));
}

QString PickerRowReader::text(int row, Field field) const { return value(row, field).toString().trimmed(); }

// The one place where failed_ grows, so a row that must count as failed has to leave through here.
Row PickerRowReader::refuse(Sheet& sheet, int row, int col, const QString& text)
{
    sheet.setText(row, col, text);
    ++failed_;
    return Row::Rejected;
}

// Walks only the rows sharing the account and returns the first whose name is equal and whose ID
// is the same person's, or -1. Grid texts are trimmed by text(), so the arguments must be trimmed
// too; letter case matters for the name but not for the ID.
int PickerRowReader::find(const QString& account, const QString& name, const QString& id) const
{
    for (int r = byAccount_.value(account, -1); r >= 0; r = next_[size_t(r)]) {
        if (text(r, Name) != name)
            continue;
        const QString stored = text(r, Id);
        if (IsSameId(stored.toUpper(), id.toUpper()))
            return r;
    }
    return -1;
}

// Looks through list_ as it stands now, including rows added earlier in the same import, so a
// person repeated within one workbook is caught as well. `col` must be the account's place in the
// rows that the calling routine appends.
bool PickerRowReader::listed(int col, const QString& account) const
{
    for (const QStringList& r : list_)
        if (r.value(col).trimmed() == account)
            return true;
    return false;
}

Row PickerRowReader::read(Sheet& sheet, int row)
{
    switch (c_.kind) {
    case PickerImportKind::Sealing:
        return sealingRow(sheet, row);
    case PickerImportKind::TransferOut:
        return transferRow(sheet, row);
    case PickerImportKind::List:
        return listRow(sheet, row);
    case PickerImportKind::Supplementary:
        return supplementaryRow(sheet, row);
    }
    return Row::Stop;
}

Row PickerRowReader::sealingRow(Sheet& sheet, int row)
{
    // Tested on the whole row before any single cell, so nothing has been written or appended when
    // the import stops here.
    if (!CheckIllegalChars(joinedAtoJ(sheet, row)))
        return Row::Stop;
    const auto no = [&](const QString& text) { return refuse(sheet, row, kSealingMsgCol, text); };
    TFC_One one;
    const QString type = cell(sheet, row, 0);
    if (type != QStringLiteral("基本") && type != QStringLiteral("补充"))
        return no(QStringLiteral("账户类型格式错误！"));
    one.sZHLX = type == QStringLiteral("基本") ? QStringLiteral("10") : QStringLiteral("20");
    one.sAcct = cell(sheet, row, 1);
    if (const QString f = accountFault(one.sAcct, one.sZHLX == QLatin1String("10"), QStringLiteral("公积金账号格式错误！"),
                                       QStringLiteral("补充公积金账号格式错误！"));
        !f.isEmpty())
        return no(f);
    one.sName = cell(sheet, row, 2);
    if (one.sName.isEmpty() || one.sName.size() > 20)
        return no(QStringLiteral("姓名为空或者过长！"));
    one.sIDNo = cell(sheet, row, 3);
    if (cell(sheet, row, 4).isEmpty())
        return no(QStringLiteral("封存年月为空！"));
    // Only year and month of this cell are kept, so any day in the month will do; the leaving date
    // further down needs a complete date.
    const QDate month = dateOf(sheet, row, 4, true);
    if (!month.isValid())
        return no(QStringLiteral("封存年月不正确！"));
    one.sFCNY = month.toString(QStringLiteral("yyyyMM"));
    const QString reason = c_.sealingReason;
    // Without a configured reason every row that gets this far is refused, even one whose reason
    // cell is empty as well.
    if (reason.isEmpty() || cell(sheet, row, 5) != reason)
        return no(QStringLiteral("封存原因错误！"));
    one.sReason = reason;
    const QDate leaving = dateOf(sheet, row, 6, false);
    if (!leaving.isValid())
        return no(QStringLiteral("退工日期不正确！"));
    one.sRetireDate = leaving.toString(QStringLiteral("yyyy-MM-dd"));
    one.sMobile = cell(sheet, row, 7);
    if (!one.sMobile.isEmpty() && !IsMobileNo(one.sMobile))
        return no(QStringLiteral("个人手机号码不正确！"));
    // The ID has had no format check of its own in this routine; it only has to agree with the
    // grid. From here on the pay month, amounts and sex come from the grid row, not from the
    // workbook.
    const int r = find(one.sAcct, one.sName, one.sIDNo);
    if (r < 0)
        return no(QStringLiteral("无该职工!"));
    one.sLastPayMonth = text(r, LastPayMonth);
    one.sYJCE = fenText(value(r, MonthPay));
    qint64 def = 0, liv = 0;
    zkw::db::toFen(value(r, SurplusDef), def);
    zkw::db::toFen(value(r, SurplusLiv), liv);
    one.sSurplus = FenText(def + liv);
    one.sSex = SexNameOfDigit(text(r, Sex));
    // Index 2 is where the account stands in the row appended below; change both together.
    if (listed(2, one.sAcct))
        return no(QStringLiteral("该职工已存在列表中，请勿重复操作!"));
    QString error;
    // Needs sLastPayMonth from the grid and sRetireDate from the sheet, so it must follow both.
    // Without a unitMonth callback only the leaving date is checked.
    if (!CheckSealingDates(one, c_.unitMonth ? c_.unitMonth(one.sZHLX) : QString(), error))
        return no(error);
    list_.append({QString::number(list_.size() + 1), one.sZHLX == QLatin1String("10") ? QStringLiteral("基本") : QStringLiteral("补充"),
                  one.sAcct, one.sName, one.sIDNo, one.sMobile, one.sReason, one.sLastPayMonth, one.sFCNY, QString(),
                  one.sRetireDate, one.sYJCE, one.sSurplus, one.sSex});
    return Row::Taken;
}

Row PickerRowReader::transferRow(Sheet& sheet, int row)
{
    if (!CheckIllegalChars(joinedAtoJ(sheet, row)))
        return Row::Stop;
    const auto no = [&](const QString& text) { return refuse(sheet, row, kSealingMsgCol, text); };
    const QString type = cell(sheet, row, 0);
    if (type != kBasicName && type != kSuppName)
        return no(QStringLiteral("账户类型格式错误！"));
    const QString zhlx = ZhlxOfName(type);
    const QString account = cell(sheet, row, 1);
    if (const QString f = accountFault(account, zhlx == QLatin1String("10"), QStringLiteral("公积金账号格式错误！"),
                                       QStringLiteral("补充公积金账号格式错误！"));
        !f.isEmpty())
        return no(f);
    const QString name = cell(sheet, row, 2);
    if (name.isEmpty() || name.size() > 20)
        return no(QStringLiteral("姓名为空或者过长！"));
    const QString id = cell(sheet, row, 3);
    // Unlike a list import, a transfer does not take the 15-digit form.
    if (id.size() != 18)
        return no(QStringLiteral("请填写18位身份证号码！"));
    if (!IsValidId18(id))
        return no(QStringLiteral("身份证号码不合法，若包含x，请使用X！"));
    const int r = find(account, name, id);
    if (r < 0)
        return no(QStringLiteral("无该职工!"));
    if (listed(kPkAccount, account))
        return no(QStringLiteral("该职工已存在列表中，请勿重复操作！"));
    const QString sex = text(r, Sex);
    // The unit's account must be of the same type as the person's, so a supplementary row gets the
    // unit account derived by SuppAccountOf.
    list_.append({QString::number(list_.size() + 1), type, zhlx == QLatin1String("10") ? c_.unitAccount : SuppAccountOf(c_.unitAccount),
                  account, name, id, text(r, BirthMonth),
                  sex == QLatin1String("0") ? QStringLiteral("女") : QStringLiteral("男"),
                  fenText(value(r, MonthPay))});
    return Row::Taken;
}

// The person's columns A to D of a list import, checked; empty when they pass.
static QString listPersonFault(const Sheet& sheet, int row)
{
    // Needs nothing but the sheet, which lets list and supplementary rows share it. Each check
    // relies on those before it: the type decides which account rule applies, and the ID's length
    // decides which validity test runs.
    const QString type = cell(sheet, row, 0);
    if (type != QStringLiteral("基本") && type != QStringLiteral("补充"))
        return QStringLiteral("账户类型格式错误！");
    if (const QString f = accountFault(cell(sheet, row, 1), type == QStringLiteral("基本"), QStringLiteral("基本公积金账号格式错误！"),
                                       QStringLiteral("补充公积金账号格式错误！"));
        !f.isEmpty())
        return f;
    const QString name = cell(sheet, row, 2);
    if (name.isEmpty() || name.size() > 8)
        return QStringLiteral("姓名为空或者过长！");
    const QString id = cell(sheet, row, 3);
    if (id.size() != 15 && id.size() != 18)
        return QStringLiteral("身份证号码位数错误！");
    if (id.size() == 15 && !IsValidId15Date(id))
        return QStringLiteral("身份证号码不合法！");
    if (id.size() == 18 && !IsValidId18(id))
        return QStringLiteral("身份证号码不合法，若包含x，请使用X！");
    return {};
}

Row PickerRowReader::listRow(Sheet& sheet, int row)
{
    const QString type = cell(sheet, row, 4);
    // Skipped rows return Taken, so they neither count as failed nor end the import.
    if (type.isEmpty())
        return Row::Taken; // skipped
    // A substring test: the cell may hold more text around the business name. It runs before the
    // test for an empty column A, so a row with a wrong type is refused even when it names nobody.
    if (!type.contains(c_.business))
        return refuse(sheet, row, kListMatchMsgCol, QStringLiteral("业务类型错误！"));
    if (cell(sheet, row, 0).isEmpty())
        return Row::Taken;
    if (const QString f = listPersonFault(sheet, row); !f.isEmpty())
        return refuse(sheet, row, kListMsgCol, f);
    const QString id = cell(sheet, row, 3);
    if (c_.retirementRule && idBelowAge(id, c_.today))
        return refuse(sheet, row, kListMsgCol, QStringLiteral("该职工不符合法定退休年龄（男60足岁、女50足岁）！"));
    const int r = find(cell(sheet, row, 1), cell(sheet, row, 2), id);
    if (r < 0)
        return refuse(sheet, row, kListMatchMsgCol, QStringLiteral("信息不匹配！"));
    // A repeat is marked in the sheet but returns Taken without going through refuse(), so it does
    // not raise failed_. The test is on the grid row, so two spellings of one ID still count as
    // the same person.
    if (taken_.contains(r)) {
        sheet.setText(row, kListMatchMsgCol, QStringLiteral("记录重复!"));
        return Row::Taken;
    }
    // taken_ answers the repeat test while matched_ keeps the hits in workbook order; both must be
    // updated together.
    taken_.insert(r);
    matched_.append(r);
    return Row::Taken;
}

Row PickerRowReader::supplementaryRow(Sheet& sheet, int row)
{
    if (cell(sheet, row, 0).isEmpty())
        return Row::Taken; // skipped
    const auto no = [&](const QString& text) { return refuse(sheet, row, kListMsgCol, text); };
    if (const QString f = listPersonFault(sheet, row); !f.isEmpty())
        return no(f);
    const QString reasonDigit = cell(sheet, row, 4);
    // The digit is used as the list's zero-based index, so entry 0 can never be chosen and the
    // list must reach beyond the digit: with four entries "3" is accepted and "4" refused.
    if (reasonDigit.size() != 1 || reasonDigit < QLatin1String("1") || reasonDigit > QLatin1String("6") ||
        reasonDigit.toInt() >= c_.supplementaryReasons.size())
        return no(QStringLiteral("补缴原因错误！"));
    const QString reason = c_.supplementaryReasons.value(reasonDigit.toInt());
    QStringList periods[2];
    qint64 total = 0;
    for (int p = 0; p < 2; ++p) {
        // Each period takes four cells: start, end, ratio and amount. The first begins at index 5
        // (column F), the second at 9 (column J).
        const int c = 5 + 4 * p;
        const QString n = QString::number(p + 1);
        if (p == 1 && cell(sheet, row, c).isEmpty()) {
            // An absent second period still fills five texts, so the total keeps its place at the
            // end of the row. Only its start cell is looked at; the first period has no such way
            // out.
            periods[1] = {QString(), QString(), QString(), QStringLiteral("0.00"), QStringLiteral("0.00")};
            break;
        }
        const QString from = monthOf(sheet, row, c);
        if (from.isEmpty())
            return no(QStringLiteral("起始时间") + n + QStringLiteral("格式不正确！"));
        const QString to = monthOf(sheet, row, c + 1);
        if (to.isEmpty())
            return no(QStringLiteral("结束时间") + n + QStringLiteral("格式不正确！"));
        // Both are "yyyymm" here, so text order is month order. Equal months pass.
        if (to < from)
            return no(QStringLiteral("起始时间") + n + QStringLiteral("应小于结束时间") + n + QStringLiteral("！"));
        const int months = YmMonthCount(from, to);
        if (months > 12)
            return no(QStringLiteral("正常缴存单位为整体或部分职工补缴住房公积金超过12个月的，须经市公积金管理中心或区县中心审核。"));
        const QString ratio = cell(sheet, row, c + 2);
        if (ratio.isEmpty())
            return no(QStringLiteral("缴存比例") + n + QStringLiteral("不为空！"));
        const Amount a = monthlyAmount(cell(sheet, row, c + 3), n);
        if (!a.fault.isEmpty())
            return no(a.fault);
        // Summed in whole fen, so no rounding creeps in: 15000 fen over 3 months adds 45000.
        total += a.fen * months;
        periods[p] = {from, to, ratio + u'%', FenShortText(a.fen), FenShortText(a.fen * months)};
    }
    const QString account = cell(sheet, row, 1), name = cell(sheet, row, 2), id = cell(sheet, row, 3);
    // Looked up last, so faults in the periods are reported before a person who is not in the
    // grid.
    if (find(account, name, id) < 0)
        return no(QStringLiteral("基本信息不匹配！"));
    list_.append(QStringList{QString::number(list_.size() + 1), cell(sheet, row, 0), account, name, id, reason} + periods[0] +
                 periods[1] + QStringList{FenShortText(total)});
    return Row::Taken;
}

QString FeedbackFileOf(const QString& source)
{
    const QFileInfo fi(source);
    // "/data/list.xlsx" gives "/data/失败反馈.xlsx". The source's own name is dropped, so workbooks of
    // one folder with the same extension share a feedback file.
    return fi.absolutePath() + QStringLiteral("/失败反馈") + (fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix());
}

