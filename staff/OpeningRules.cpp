/*
 * Holds the checks for opening one account or a batch, the lookup of basic accounts in the
 * database, and the calculation of minimum salary and deposit. A check shows its own message,
 * stops at the first refusal and, where it returns a CheckResult, names the field to focus. Some
 * checks also write trimmed or calculated values back into their input. The lookups reuse the
 * shared queries of DM and the calculations the shared YJCECal, so results are copied out and the
 * month is set before each calculation.
 */
#include "OpeningRules.h"

#include "AccountData.h"
#include "Amounts.h"
#include "DataModule.h"
#include "DateRules.h"
#include "IdCard.h"
#include "Messages.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TextUtils.h"
#include "YJCECal.h"

#include <QSet>

#include <stdexcept>

namespace {

QString rowText(int row) { return QString::number(row); }

// An ID number as the system compares it: either form, case aside.
bool sameIdEitherForm(const QString& typed, const QString& stored)
{
    // Both sides are trimmed and put in upper case, so a final "x" equals "X"; after that the
    // typed number is also tried in its other form.
    const QString a = typed.trimmed().toUpper();
    const QString b = stored.trimmed().toUpper();
    return a == b || OtherIdForm(a).toUpper() == b;
}

// Resident ID card ("01A") or permanent residence card ("04M") of a basic opening.
CheckResult checkCard(const SingleOpeningInput& in)
{
    // The trimmed copy is used for the checks alone; in.idNumber stays as typed.
    const QString id = in.idNumber.trimmed();
    // A residence card is checked by sex, length and birth date, and its holder's name may contain
    // other than Chinese characters. Any other card type takes the stricter path below.
    if (in.cardType == QLatin1String("04M")) {
        if (in.sex.isEmpty())
            return RefuseWith(ShowInfo, QStringLiteral("请选择性别！"), QStringLiteral("sex_combobox"));
        if (id.size() != 15 && id.size() != 18)
            return RefuseWith(ShowError, QStringLiteral("必须输入15位或18为永居证号码！"), QStringLiteral("Edit4"));
        // Characters 8-13 of a 15-character number, 9-14 of an 18-character one.
        const QString digits = id.size() == 15 ? id.mid(7, 6) : id.mid(8, 6);
        // A birth date of 1990-03-15 gives "900315", which must equal the six characters cut out
        // above. The century is not compared. An invalid date formats as an empty string and is
        // refused.
        if (in.birthDate.toString(QStringLiteral("yyMMdd")) != digits)
            return RefuseWith(ShowInfo, QStringLiteral("请正确填写职工的出生日期"), QStringLiteral("birth_DateTimePicker"));
        return CheckResult::pass();
    }
    if (!IsChineseText(in.name, {QStringLiteral("·")}))
        return RefuseWith(ShowError, QStringLiteral("姓名只能包含中文字符！"), QStringLiteral("Edit3"));
    if (id.size() != 18)
        return RefuseWith(ShowError, QStringLiteral("必须输入18位身份证号码！"), QStringLiteral("Edit4"));
    if (!IsValidId18(id))
        return RefuseWith(ShowError, QStringLiteral("18位身份证号码输入不正确，若包含x，请使用X！"), QStringLiteral("Edit4"));
    return CheckResult::pass();
}

// "贵单位…汇缴至yyyy年mm月，…将参与mm月份汇缴"; empty for "none" (LastPayMonthOf has told why).
QString remittanceLine(const QString& zhlx, const QString& head, const QString& middle)
{
    // Also asks for the month after the last one: "202412" reads "2024年12月", and the employee
    // joins in "01月份". The text ends without punctuation because callers append their question or
    // a separator.
    const QString m = LastPayMonthOf(zhlx);
    if (m == QLatin1String("none"))
        return {};
    return head + m.left(4) + QStringLiteral("年") + m.mid(4, 2) + QStringLiteral("月，") + middle +
           YmAddMonths(m, 1).mid(4, 2) + QStringLiteral("月份汇缴");
}

// Relies on OpenSql returning the number of rows. It uses aqTemp, while the account lookups use
// aqTemp1.
bool exists(const QString& sql, const zkw::db::Params& params) { return OpenSql(DM->aqTemp, sql, params) > 0; }

} // namespace

// show selects the kind of box, for example ShowInfo or ShowError. Returning the refusal together
// with the message lets a check end in one statement.
CheckResult RefuseWith(void (*show)(const QString&), const QString& text, const QString& field)
{
    show(text);
    return CheckResult::refuse(field);
}

namespace {

// The account view's rows for these columns, read from its two base tables: the view's other joins only
// add columns, and compiling the view for every lookup cost more than the lookup.
const QString kNormalBasicAccounts = QStringLiteral(
    "select a.pri_account as pri_account, a.name as name, b.id_card_num as id_card_num, b.salary as salary, "
    "b.permanent_residence as permanent_residence from tb02_private a "
    "join tb01_private_basic b on b.pri_account = a.pri_account1 "
    "where a.zhlx = '10' and a.hj_state = '010' and a.pri_account ");

// Copies the values out of the shared query, so the result stays valid when the query is opened
// again.
BasicAccountRow basicAccountRow(zkw::db::Query& q, int row)
{
    BasicAccountRow r;
    r.account = q.value(row, QStringLiteral("pri_account")).toString();
    r.name = q.value(row, QStringLiteral("name")).toString().trimmed();
    r.idNumber = q.value(row, QStringLiteral("id_card_num")).toString().trimmed();
    zkw::db::toFen(q.value(row, QStringLiteral("salary")), r.salaryFen);
    r.permanentResidence = q.value(row, QStringLiteral("permanent_residence")).toString().trimmed();
    return r;
}

} // namespace

// The select text ends at the account column, so each caller appends its own condition: "= ?"
// here, an "in" list in prefetch. No row means the account is missing, is not a basic one, or is
// not in state '010'.
std::optional<BasicAccountRow> FindNormalBasicAccount(const QString& account)
{
    zkw::db::Query& q = DM->aqTemp1;
    if (OpenSql(q, kNormalBasicAccounts + QStringLiteral("= ?"), {account.trimmed()}) == 0)
        return std::nullopt;
    return basicAccountRow(q, 0);
}

std::optional<BasicAccountRow> BasicAccountTable::find(const QString& account)
{
    const QString key = account.trimmed();
    auto it = rows_.constFind(key);
    // A failed lookup is stored too, as an empty optional, so an unknown account is queried once
    // per table. The table does not notice later changes in the database.
    if (it == rows_.constEnd())
        it = rows_.insert(key, FindNormalBasicAccount(key));
    return *it;
}

// Fills the table for many accounts with few statements. Accounts without a row get no entry, so a
// later find still asks for each of them once.
void BasicAccountTable::prefetch(const QStringList& accounts)
{
    QStringList wanted;
    QSet<QString> seen;
    for (const QString& account : accounts) {
        const QString key = account.trimmed();
        // Skips empty accounts, those already in the table and repeats, so each placeholder stands
        // for a different account still to be read.
        if (!key.isEmpty() && !rows_.contains(key) && !seen.contains(key)) {
            seen.insert(key);
            wanted << key;
        }
    }
    // Limits the number of bound values in a statement: 1200 accounts are read as 500, 500 and
    // 200.
    constexpr qsizetype kPerStatement = 500;
    zkw::db::Query& q = DM->aqTemp1;
    for (qsizetype from = 0; from < wanted.size(); from += kPerStatement) {
        const QStringList part = wanted.mid(from, kPerStatement);
        const int n = OpenSql(q, kNormalBasicAccounts + QStringLiteral("in (") + InPlaceholders(int(part.size())) + u')',
                              QVariantList(part.begin(), part.end()));
        // The first row of an account is the one a lookup of it alone answers.
        for (int row = n - 1; row >= 0; --row) {
            const QString key = q.value(row, QStringLiteral("pri_account")).toString();
            // Keeps out rows whose account text is not one of the requested keys.
            if (seen.contains(key))
                rows_.insert(key, basicAccountRow(q, row));
        }
    }
}

qint64 MinimumSalaryYuan(const QString& zhlx) { return MinimumSalaryYuanOfMonth(LastPayMonthOf(zhlx)); }

// Leaves YJCECal set to the given month as a side effect.
qint64 MinimumSalaryYuanOfMonth(const QString& lastPayMonth)
{
    YJCECal.IniYJCECal(lastPayMonth);
    try {
        // Integer division drops any part below a yuan, so 2690.50 becomes 2690.
        return FenOfText(YJCECal.sMinSalary()) / 100;
    } catch (const std::invalid_argument&) {
        // A minimum that is not a number counts as 0, so the comparison with the salary refuses
        // nobody.
        return 0;
    }
}

qint64 OpeningDeposit(const QString& zhlx, std::optional<int> ratio, qint64 salaryFen)
{
    // Without a positive salary or a chosen ratio there is nothing to calculate; the resulting 0
    // is refused by CheckOpeningDeposit.
    if (salaryFen <= 0 || !ratio)
        return 0;
    return MonthlyDeposit(zhlx, *ratio, CurrencyOfFen(salaryFen));
}

// Changes its input: the name is trimmed and depositFen is replaced by the calculated amount. The
// order decides which message the user sees first, and later steps build on earlier ones, as the
// deposit needs a checked salary and ratio.
CheckResult CheckSingleOpening(SingleOpeningInput& in)
{
    if (in.zhlx.isEmpty())
        return RefuseWith(ShowError, QStringLiteral("必须选择账户类型!"), QStringLiteral("ComboBox1"));
    in.name = in.name.trimmed();
    if (in.name.isEmpty())
        return RefuseWith(ShowError, QStringLiteral("必须输入姓名！"), QStringLiteral("Edit3"));
    // Type "10" is identified by the card. Other types need a basic account number, which is
    // tested here for being present but not looked up.
    if (in.zhlx == QLatin1String("10")) {
        if (CheckResult card = checkCard(in); !card.ok)
            return card;
    } else if (in.basicAccount.trimmed().isEmpty()) {
        return RefuseWith(ShowError, QStringLiteral("请输入基本公积金账号！"), QStringLiteral("Edit5_12"));
    }
    if (in.salaryFen <= 0)
        return RefuseWith(ShowError, QStringLiteral("工资收入必须大于0!"), QStringLiteral("CurrencyEdit1"));
    const qint64 minimum = MinimumSalaryYuan(in.zhlx);
    // Compares in fen: with a minimum of 2000 yuan, a salary of 199999 fen is refused and 200000
    // passes.
    if (in.salaryFen < minimum * 100)
        return RefuseWith(ShowInfo, QStringLiteral("工资不得小于") + QString::number(minimum) +
                              QStringLiteral("元，若职工实际收入确实低于下限，请至柜面办理。"),
                          QStringLiteral("CurrencyEdit1"));
    if (!in.ratio)
        return RefuseWith(ShowError, QStringLiteral("请选择缴存比例！"), QStringLiteral("ComboBox2"));
    // Recalculated here, so a deposit the caller supplied has no influence.
    in.depositFen = OpeningDeposit(in.zhlx, in.ratio, in.salaryFen);
    if (CheckResult deposit = CheckOpeningDeposit(in.depositFen); !deposit.ok)
        return deposit;
    if (!CheckIllegalChars(in.name + in.idNumber + in.basicAccount))
        return CheckResult::refuse(QStringLiteral("Edit3"));
    // Comes last because in one mode it asks the user to confirm, which makes sense only when the
    // rest has passed.
    if (!CheckSingleModeRules(in))
        return CheckResult::refuse(QStringLiteral("Edit4"));
    return CheckResult::pass();
}

// 200 fen are 2 yuan, so one remainder test covers both conditions: 123400 passes, 123300 leaves
// 100 and is refused, and so is 123450, which leaves 50.
CheckResult CheckOpeningDeposit(qint64 depositFen)
{
    if (depositFen <= 0)
        return RefuseWith(ShowError, QStringLiteral("月缴存额必须大于0!"), QStringLiteral("CurrencyEdit1"));
    // An even number of whole yuan.
    if (depositFen % 200 != 0)
        return RefuseWith(ShowError, QStringLiteral("月缴存额必须是2的整数倍!"), QStringLiteral("CurrencyEdit1"));
    return CheckResult::pass();
}

// Without isZL, a change record of the same person and type in the opening month refuses the
// opening; ifnull makes records with an empty isZL count, since a NULL compared with '1' would
// drop them. With isZL, an earlier opening record refuses it whatever its month, and then the user
// must confirm. A false result can therefore also mean that the user declined.
bool CheckSingleModeRules(const SingleOpeningInput& in)
{
    // The mode the opener handed over; the caption shows it as "（直联业务）" or "（预处理业务）".
    if (!DBFormInfo.isZL) {
        // The row being edited counts as well: one change per person, type and month.
        if (exists(QStringLiteral("select 1 from RPT_BG where upper(id_card_num) = upper(?) and zhlx = ? "
                                  "and ifnull(isZL, '') <> '1' and substr(workdate, 1, 6) = ?"),
                   {in.idNumber, in.zhlx, in.openingDate.toString(QStringLiteral("yyyyMM"))})) {
            ShowError(QStringLiteral("操作失败!在本月已存在变更记录，请先在预处理业务管理中做处理！"));
            return false;
        }
        return true;
    }
    if (exists(QStringLiteral("select 1 from RPT_BG where upper(id_card_num) = upper(?) and zhlx = ? and ywlx = '1' "
                              "and isZL = '1'"),
               {in.idNumber, in.zhlx})) {
        ShowError(QStringLiteral("操作失败！该身份证已存在账户设立记录！"));
        return false;
    }
    const QString line = remittanceLine(in.zhlx, QStringLiteral("贵单位汇缴至"), QStringLiteral("该员工账户设立后将参与"));
    // The missing month has already been reported, so no second message is shown.
    if (line.isEmpty())
        return false;
    return AskInfoOkCancel(line + QStringLiteral("，是否账户设立？")) == IDOK;
}

// Accepts both forms: an 18-character number must pass the full check, whereas for a 15-character
// one the date check is applied. The order keeps a wrong length from reaching either of them.
bool CheckBatchId(const QString& idNumber)
{
    const QString id = idNumber.trimmed();
    if (id.size() != 18 && id.size() != 15) {
        ShowError(QStringLiteral("身份证位数错！"));
        return false;
    }
    if (id.size() == 18 && !IsValidId18(id)) {
        ShowError(QStringLiteral("18位身份证号码输入不正确，若包含x，请使用X！"));
        return false;
    }
    if (id.size() == 15 && !IsValidId15Date(id)) {
        ShowError(QStringLiteral("15位身份证号码输入不正确！"));
        return false;
    }
    return true;
}

// Trims name, ID number and account in the caller's input, so the values that were checked are
// also the ones used afterwards.
CheckResult CheckBatchPerson(BatchPersonInput& in)
{
    if (in.zhlx.isEmpty())
        return RefuseWith(ShowError, QStringLiteral("必须选择账户类型!"), QStringLiteral("ComboBox1"));
    in.name = in.name.trimmed();
    in.idNumber = in.idNumber.trimmed();
    in.basicAccount = in.basicAccount.trimmed();
    if (in.name.isEmpty())
        return RefuseWith(ShowError, QStringLiteral("必须输入姓名！"), QStringLiteral("Edit1"));
    if (!IsChineseText(in.name, {QStringLiteral("·")}))
        return RefuseWith(ShowError, QStringLiteral("姓名只能包含中文字符！"), QStringLiteral("Edit1"));
    if (!CheckBatchId(in.idNumber))
        return CheckResult::refuse(QStringLiteral("Edit2"));
    if (!in.ratio)
        return RefuseWith(ShowError, QStringLiteral("请选择缴存比例!"), QStringLiteral("ComboBox3"));
    // Any type other than "20" is treated as basic. A basic person needs salary and deposit, while
    // a supplementary one is checked through the basic account and may still lack a salary, which
    // CheckBatchList demands later.
    const bool supplementary = in.zhlx == QLatin1String("20");
    if (!supplementary) {
        if (in.salaryFen <= 0)
            return RefuseWith(ShowError, QStringLiteral("工资必须大于0!"), QStringLiteral("CurrencyEdit1"));
        // The deposit is taken as given and must be positive; it is neither recalculated nor
        // tested for even yuan here.
        if (in.depositFen <= 0)
            return RefuseWith(ShowError, QStringLiteral("月缴存额必须大于0!"), QStringLiteral("CurrencyEdit1"));
    } else {
        // Tested before the lookup, so an incomplete account costs no query.
        if (in.basicAccount.size() != 12)
            return RefuseWith(ShowError, QStringLiteral("请输入12位基本账号！"), QStringLiteral("Edit3"));
        // Reads the database directly rather than a BasicAccountTable, so the answer reflects the
        // account's current state.
        const std::optional<BasicAccountRow> basic = FindNormalBasicAccount(in.basicAccount);
        if (!basic)
            return RefuseWith(ShowError, QStringLiteral("未查询到该公积金账户信息，请重新下载职工账户信息后，确认该职工基本公积金"
                                              "账户已在单位内且状态正常！"),
                               QStringLiteral("Edit3"));
        // The account exists at this point, but it may belong to someone else; the ID number
        // decides.
        if (!sameIdEitherForm(in.idNumber, basic->idNumber))
            return RefuseWith(ShowError, QStringLiteral("职工基本公积金账号与身份证号不匹配！"), QStringLiteral("Edit2"));
    }
    if (!CheckIllegalChars(in.name + in.idNumber + in.basicAccount))
        return CheckResult::refuse(QStringLiteral("Edit1"));
    return CheckResult::pass();
}

// Puts one line per account type present into a single question, so a mixed batch is confirmed
// once. The result is true only when the user presses OK.
bool AskBatchRemittanceMonths(bool basicRows, bool supplementaryRows, const QString& business)
{
    QString text;
    const struct {
        bool present;
        const char* zhlx;
        const char* head;
    } kinds[] = {{basicRows, "10", "贵单位基本账户汇缴至"}, {supplementaryRows, "20", "贵单位补充账户汇缴至"}};
    for (const auto& k : kinds) {
        if (!k.present)
            continue;
        const QString line = remittanceLine(QString::fromLatin1(k.zhlx), QString::fromUtf8(k.head),
                                            QStringLiteral("员工") + business + QStringLiteral("后将参与"));
        // One type without a month ends the whole question, even if the other type has one.
        if (line.isEmpty())
            return false;
        text += line + QStringLiteral(",\r");
    }
    return AskInfoOkCancel(text + QStringLiteral("是否") + business + QStringLiteral("？")) == IDOK;
}

// The last check over the whole list. It stops at the first bad row and asks for confirmation
// after all rows have passed.
bool CheckBatchList(const BatchRows& rows)
{
    if (rows.isEmpty()) {
        ShowError(QStringLiteral("请先把需要账户设立的人员存放到下面的列表中！"));
        return false;
    }
    // Record which types occur, so that the question names the months of those types alone.
    bool basic = false, supplementary = false;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList& r = rows[i];
        const QString row = rowText(i + 1);
        if (!CheckBatchId(r.value(kColId)))
            return false;
        const QString salary = r.value(kColSalary).trimmed();
        // Supplementary rows are included: an import leaves their salary blank, so it has to be
        // filled in before the list passes.
        if (salary.isEmpty()) {
            ShowError(QStringLiteral("第") + row + QStringLiteral("行请先获取工资！"));
            return false;
        }
        // Must precede the conversion below, which throws on text that is not a number.
        if (!IsFloatText(salary)) {
            ShowError(QStringLiteral("第") + row + QStringLiteral("行工资错误！"));
            return false;
        }
        if (FenOfText(salary) == 0) {
            ShowError(QStringLiteral("第") + row + QStringLiteral("行工资不能为0！"));
            return false;
        }
        (ZhlxOfBatchType(r.value(kColType)) == QLatin1String("10") ? basic : supplementary) = true;
    }
    return AskBatchRemittanceMonths(basic, supplementary);
}

QString BatchTypeText(const QString& zhlx)
{
    // Any type other than "10" is shown as "补充".
    return zhlx == QLatin1String("10") ? QStringLiteral("基本") : QStringLiteral("补充");
}

QString ZhlxOfBatchType(const QString& text)
{
    // Reverses BatchTypeText for its two texts. Empty or unknown text also becomes "20", so input
    // from outside has to be checked first.
    return text.trimmed() == QStringLiteral("基本") ? QStringLiteral("10") : QStringLiteral("20");
}

QStringList MakeBatchRow(const QString& name, const QString& id, const QString& zhlx, const QString& basicAccount,
                         const QString& ratio, const QString& salary, const QString& deposit, const QDate& fillDate)
{
    // The values must stay in the order of the kCol indexes by which the other functions read
    // them. Salary and deposit are taken over untrimmed, and an invalid date becomes an empty
    // cell.
    return {QString(),     name.trimmed(), id.trimmed(), BatchTypeText(zhlx), basicAccount.trimmed(), ratio.trimmed(),
            salary,        deposit,        fillDate.toString(QStringLiteral("yyyyMMdd")), QString()};
}

void RenumberBatchRows(BatchRows& rows)
{
    // Numbers follow the position in the list, starting at 1, so this is needed again after rows
    // are added, removed or moved.
    for (int i = 0; i < rows.size(); ++i)
        rows[i][kColNo] = QString::number(i + 1);
}

QStringList AllowedSupplementaryRatios()
{
    zkw::db::Query& q = DM->aqTemp1;
    // The first row of type '20' decides. Without one the list is empty, and an import then
    // refuses each supplementary row's ratio.
    if (OpenSql(q, QStringLiteral("select wt_flag, jcbl from tb07_unit where zhlx = '20' order by rowid")) == 0)
        return {};
    // Unless wt_flag is "1", the unit's own ratio is the single choice.
    if (q.fieldByName(QStringLiteral("wt_flag")).asString().trimmed() != QLatin1String("1"))
        return {q.fieldByName(QStringLiteral("jcbl")).asString().trimmed()};
    // The ratio list comes from the calculator, so its month is set first.
    YJCECal.IniYJCECal(LastPayMonthOf(QStringLiteral("20")));
    QStringList list;
    YJCECal.getBLlist(QStringLiteral("20"), list);
    // Trimmed because the import looks ratios up by exact text.
    for (QString& r : list)
        r = r.trimmed();
    return list;
}
