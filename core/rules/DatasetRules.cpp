#include "DatasetRules.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DateRules.h"
#include "Messages.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TextUtils.h"
#include "YJCECal.h"

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

using zkw::db::Query;

bool JstzBatchRecalc = false;
bool JstzRowError = false;
bool JstzBulkEdit = false;
bool JstzCalculatorSet = false;

std::function<void()>& JstzStatisticalLineHook()
{
    static std::function<void()> hook;
    return hook;
}

namespace {

enum class Calc {
    Code,         // the code's text in the list
    Date,         // "yyyymmdd" as a date
    Dept,         // "(id)" + the department's name
    StaffNumber,  // the account's staff number
    PersonName,   // the name of the person of the account
    Result,       // the payment log's result text
    Source,       // where the payment was made
    FundName,     // "基本" or "补充"
    StateOrGone,  // the account state, "已转出" for "4"
    LostReason,   // why the person cannot be adjusted
};

struct CalcField {
    const char* field;
    Calc rule;
    const char* source;
    const QStringList* list = nullptr;
};

struct QueryCalc {
    const char* query;
    std::initializer_list<CalcField> fields;
};

const CalcField kZhlx{"zhlx_cn", Calc::Code, "zhlx", &CodeList103};
const CalcField kWorkdate{"workdate_cn", Calc::Date, "workdate"};
const CalcField kZfflag{"zfflag_cn", Calc::Code, "zfflag", &CodeList211};
const CalcField kBjyy{"bjyy_cn", Calc::Code, "bjyy", &CodeList204};
const CalcField kResult{"result_cn", Calc::Result, "result"};
const CalcField kDept{"deptid_cn", Calc::Dept, "deptid"};
const CalcField kName{"name", Calc::PersonName, "pri_account"};

const QueryCalc kCalcs[] = {
    {"aqJSTZ",
     {{"state_cn", Calc::Code, "state", &CodeList200}, {"hj_state_cn", Calc::Code, "hj_state", &CodeList201}}},
    {"aqRZ", {{"opertype_cn", Calc::Code, "opertype", &CodeList104}}},
    {"aqBJ", {kZhlx, kWorkdate, kBjyy, kDept, kName}},
    {"aqTQCX",
     {kZhlx,
      kWorkdate,
      {"tqyy_cn", Calc::Code, "tqyy", &CodeList100},
      {"tqfs_cn", Calc::Code, "tqfs", &CodeList101},
      {"pri_account_cn", Calc::StaffNumber, "pri_account", &EmpIdList},
      kDept}},
    {"aqZHBGCX", {kZhlx}},
    {"aqFindAll", {kDept}},
    {"aqJSTZ_LP",
     {{"zhlx_cn", Calc::FundName, "zhlx"},
      {"hj_state_cn", Calc::StateOrGone, "hj_state", &CodeList201},
      {"lost_reason", Calc::LostReason, "hj_state"}}},
    {"aqZLHJ", {kZhlx, kWorkdate, kZfflag, kResult}},
    {"aqZLBJ", {kZhlx, kWorkdate, kBjyy, kZfflag, kResult}},
    {"aqZLHJ_BG", {kZhlx, kWorkdate, kZfflag, kResult, {"source_type_cn", Calc::Source, "source_type"}}},
    {"aqZLBJ_BG", {kZhlx, kWorkdate, kZfflag, kResult, {"source_type_cn", Calc::Source, "source_type"}}},
    {"aqZLBJ_Detail", {kName}},
    {"aqZLBJ_Detail_BG", {kBjyy}},
};

// Result texts of the payment logs for "", "0000", "0001", "00CS", "2222" and any other code.
struct ResultTexts {
    const char* query;
    const char16_t* texts[6];
};
const ResultTexts kResultTexts[] = {
    {"aqZLHJ", {u"网络连接失败", u"同步交易成功", u"异步交易成功", u"交易超时", u"失败", u"失败"}},
    {"aqZLBJ", {u"失败", u"交易成功", u"交易成功", u"交易超时", u"失败", u"失败"}},
    {"aqZLHJ_BG", {u"异步交易已提交", u"异步交易已提交", u"异步交易已提交", u"异步交易已提交", u"异步交易已完成", u"异步交易已提交"}},
    {"aqZLBJ_BG", {u"异步交易已提交", u"异步交易已提交", u"异步交易已提交", u"异步交易已提交", u"异步交易已完成", u"异步交易已提交"}},
};

QString resultText(const QString& query, const QString& code)
{
    static const char* const codes[] = {"", "0000", "0001", "00CS", "2222"};
    int column = 5;
    for (int i = 0; i < 5; ++i)
        if (code == QLatin1String(codes[i]))
            column = i;
    for (const ResultTexts& r : kResultTexts)
        if (query == QLatin1String(r.query))
            return QString::fromUtf16(r.texts[column]);
    return {};
}

QString sourceText(const QString& code)
{
    static const struct {
        const char* code;
        const char16_t* text;
    } sources[] = {{"1", u"客户端"}, {"6", u"网页版"}, {"7", u"建行网银"}};
    for (const auto& s : sources)
        if (code == QLatin1String(s.code))
            return QString::fromUtf16(s.text);
    return QStringLiteral("其他");
}

QString lostReason(const QString& hjState)
{
    bool whole = false;
    const int state = hjState.trimmed().toInt(&whole);
    if (!whole)
        return {};
    switch (state) {
    case 4:
        return QStringLiteral("职工账户已不在本单位，不能做基数调整");
    case 21:
    case 9906:
    case 9907:
    case 9908:
        return QStringLiteral("该账户已做过变更，不能做基数调整");
    case 53:
        return QStringLiteral("职工账户已销户，不能做基数调整");
    default:
        return {};
    }
}

// A simulated account (5 characters) by the map of account openings, else the staff account, else a
// prepared change of that account.
QString personName(TDM& dm, const QString& account)
{
    static const char* const lookups[] = {
        "select name from tb_anolog where anolog_account = ? order by rowid limit 1",
        "select name from tb02_private where pri_account = ? order by rowid limit 1",
        "select name from RPT_BG where pri_account = ? order by rowid limit 1",
    };
    if (account.size() == 5)
        return dm.Conn.scalar(QString::fromLatin1(lookups[0]), {account}).toString();
    for (const char* sql : {lookups[1], lookups[2]}) {
        const QVariant v = dm.Conn.scalar(QString::fromLatin1(sql), {account});
        if (v.isValid())
            return v.toString();
    }
    return {};
}

// TextOfCode of a list, or of its hash made once while a query stays open (a staff-number list holds one
// item a person).
class CodeTexts {
public:
    void clear() { hashed_.clear(); }
    QString text(const QStringList& list, const QString& code, bool hashed)
    {
        if (!hashed)
            return TextOfCode(list, code);
        const QString c = code.trimmed();
        if (c.isEmpty())
            return {};
        auto it = hashed_.find(&list);
        if (it == hashed_.end()) {
            QHash<QString, QString> texts;
            texts.reserve(list.size());
            for (const QString& item : list)
                if (const QString itemCode = CodeOf(item); !itemCode.isEmpty() && !texts.contains(itemCode))
                    texts.insert(itemCode, TextOf(item)); // the first item of a code, as TextOfCode finds it
            it = hashed_.insert(&list, std::move(texts));
        }
        const auto found = it->constFind(c);
        return found == it->cend() ? c : *found;
    }

private:
    QHash<const QStringList*, QHash<QString, QString>> hashed_;
};

QString calcValue(TDM& dm, const QString& query, const CalcField& f, const QString& v, CodeTexts& codes, bool hashed)
{
    switch (f.rule) {
    case Calc::Code:
    case Calc::StaffNumber:
        return codes.text(*f.list, v, hashed);
    case Calc::Date:
        return YmdToDate(v);
    case Calc::Dept:
        return v.isEmpty() ? QStringLiteral("(000)无部门") : u'(' + v + u')' + codes.text(DeptList, v, hashed);
    case Calc::PersonName:
        return personName(dm, v);
    case Calc::Result:
        return resultText(query, v);
    case Calc::Source:
        return sourceText(v);
    case Calc::FundName:
        return v == QLatin1String("10") ? QStringLiteral("基本") : QStringLiteral("补充");
    case Calc::StateOrGone:
        return v == QLatin1String("4") ? QStringLiteral("已转出") : codes.text(*f.list, v, hashed);
    case Calc::LostReason:
        return lostReason(v);
    }
    return {};
}

// The names of one table's accounts as personName's lookup finds them: the first row of each account, its
// name invalid when NULL.
QHash<QString, QVariant> namesOf(TDM& dm, const char* key, const char* table)
{
    QHash<QString, QVariant> names;
    zkw::db::Prepared q(dm.Conn, QStringLiteral("select %1, name from %2 where typeof(%1) = 'text' order by rowid")
                                     .arg(QLatin1String(key), QLatin1String(table)));
    while (q.next()) {
        const QString account = QString::fromUtf8(q.textColumn(0));
        if (!names.contains(account))
            names.insert(account, q.isNull(1) ? QVariant() : QVariant(QString::fromUtf8(q.textColumn(1))));
    }
    return names;
}

// The calculated fields of one query, filled for a row when it is first read. From the open to the close
// the positions of the fields, the texts already worked out, the code lists as hashes, and (once many rows
// are read) every person's name read in one pass are kept, so that a row costs hash look-ups rather than
// statements or list scans; a row just posted reads everything afresh.
class QueryCalcs : public zkw::db::QueryListener {
public:
    QueryCalcs(TDM& dm, Query& q, const QueryCalc& calc)
        : dm_(dm), q_(&q), name_(QString::fromLatin1(calc.query)), calc_(calc)
    {
        q.addListener(this);
    }
    ~QueryCalcs() override
    {
        if (q_)
            q_->removeListener(this);
    }

    void queryEvent(Query&, zkw::db::QueryEvent event, int) override
    {
        using zkw::db::QueryEvent;
        if (event == QueryEvent::Destroyed)
            q_ = nullptr;
        if (event == QueryEvent::Opening || event == QueryEvent::Closed) {
            fields_.clear();
            texts_.clear();
            codes_.clear();
            names_ = {};
            lookups_ = 0;
        }
    }

    void fill(Query& row)
    {
        if (row.calcOfPostedRow()) {
            for (const CalcField& f : calc_.fields)
                row.fieldByName(QString::fromLatin1(f.field))
                    .setValue(calcValue(dm_, name_, f, sourceText(row, fieldOf(row, f.source)), codes_, false));
            return;
        }
        if (fields_.isEmpty())
            for (const CalcField& f : calc_.fields) {
                fields_.append(fieldOf(row, f.field));
                fields_.append(fieldOf(row, f.source));
                texts_.append(QHash<QString, QString>());
            }
        int i = 0;
        for (const CalcField& f : calc_.fields) {
            const QString v = sourceText(row, fields_[2 * i + 1]);
            QString result;
            if (f.rule == Calc::PersonName) {
                result = name(v);
            } else {
                QHash<QString, QString>& known = texts_[i];
                const auto it = known.constFind(v);
                result = it != known.cend() ? *it : *known.insert(v, calcValue(dm_, name_, f, v, codes_, true));
            }
            row.field(fields_[2 * i]).setValue(result);
            ++i;
        }
    }

private:
    // Statements per row are cheaper for a short list than reading whole tables.
    static constexpr int kLookupsBeforeTables = 64;

    static int fieldOf(Query& q, const char* field) { return q.fieldIndex(QString::fromLatin1(field)); }
    // A field's text, empty when the screen's select did not bring the column.
    static QString sourceText(Query& q, int i) { return i < 0 ? QString() : q.field(i).asString(); }


    QString name(const QString& account)
    {
        if (++lookups_ <= kLookupsBeforeTables)
            return personName(dm_, account);
        if (account.size() == 5)
            return lookup(names_.anolog, "anolog_account", "tb_anolog", account).toString();
        const QVariant v = lookup(names_.staff, "pri_account", "tb02_private", account);
        return v.isValid() ? v.toString() : lookup(names_.changes, "pri_account", "RPT_BG", account).toString();
    }

    QVariant lookup(std::optional<QHash<QString, QVariant>>& names, const char* key, const char* table,
                    const QString& account)
    {
        if (!names)
            names = namesOf(dm_, key, table);
        return names->value(account);
    }

    TDM& dm_;
    Query* q_;
    QString name_;
    const QueryCalc& calc_;
    QVector<int> fields_; // per calculated field: its own position, its source's
    QVector<QHash<QString, QString>> texts_; // per calculated field: source text -> text
    CodeTexts codes_;
    struct {
        std::optional<QHash<QString, QVariant>> anolog, staff, changes;
    } names_;
    int lookups_ = 0;
};

// Within a batch of saved rows (RowRulesBatch) the unit rows are read once per fund.
struct BatchMemo {
    QHash<QString, QString> payMonths;                      // fund -> last pay month
    std::optional<QHash<QString, QVariant>> basicSalaries; // basic account -> gz of its first normal row
};
BatchMemo* batchMemo = nullptr;

QString payMonthOf(const QString& zhlx)
{
    if (!batchMemo)
        return LastPayMonthOf(zhlx);
    const auto it = batchMemo->payMonths.constFind(zhlx);
    if (it != batchMemo->payMonths.cend())
        return *it;
    return batchMemo->payMonths[zhlx] = LastPayMonthOf(zhlx);
}

// MonthlyDeposit of the account helpers (which build on this library): the deposit in fen with the
// parameters of the unit's last remittance month of that account type.
qint64 monthlyDeposit(const QString& zhlx, int ratio, qint64 salary)
{
    YJCECal.IniYJCECal(payMonthOf(zhlx));
    return YJCECal.CalculateYJCE(salary, ratio);
}

// The salary of the basic row of `account` in normal state (the first by rowid); nothing when none.
std::optional<QVariant> basicSalaryOf(TDM& dm, const QString& account)
{
    if (!batchMemo) {
        Query basicRow(&dm.Conn);
        if (basicRow.open(QStringLiteral("select gz from tb02_private_tmp where pri_account = ? and zhlx = '10' "
                                         "and hj_state = '010' order by rowid limit 1"),
                          {account}) > 0)
            return basicRow.field(0).value();
        return std::nullopt;
    }
    if (!batchMemo->basicSalaries) {
        // The batch saves rows of one fund only, so the basic rows read here stay as they are.
        QHash<QString, QVariant> salaries;
        Query rows(&dm.Conn);
        rows.open(QStringLiteral("select pri_account, gz from tb02_private_tmp where zhlx = '10' and hj_state = '010' "
                                 "and pri_account is not null order by rowid"));
        for (int r = 0; r < rows.recordCount(); ++r) {
            const QString key = rows.value(r, 0).toString();
            if (!salaries.contains(key))
                salaries.insert(key, rows.value(r, 1));
        }
        batchMemo->basicSalaries = std::move(salaries);
    }
    const auto it = batchMemo->basicSalaries->constFind(account);
    if (it == batchMemo->basicSalaries->cend())
        return std::nullopt;
    return *it;
}

constexpr qint64 kMaxSalary = 9999999900; // 999999.99 in ten-thousandths
constexpr qint64 kCapMinSalary = 234960000; // 23496 yuan

// A whole number a cell holds (an integer, or a double without fraction), as its text would read.
std::optional<qint64> wholeNumberOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return qint64(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The salary's CurrencyOfText(asString) without the text in between for the whole numbers a row holds:
// this runs for every row of a batch.
qint64 currencyOf(const zkw::db::Field& f)
{
    const std::optional<qint64> n = wholeNumberOf(f.value());
    if (n && *n >= 0 && *n < 100000000000)
        return *n * 10000;
    return CurrencyOfText(f.asString());
}

qint64 salaryOf(Query& q) { return currencyOf(q.fieldByName(QStringLiteral("gz"))); }

void setIfEmpty(zkw::db::Field field)
{
    const int type = field.value().typeId();
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double)
        return; // a number's text is never empty
    if (field.asString().trimmed().isEmpty())
        field.setValue(QStringLiteral("0"));
}

// A deposit (fen) into its money column. In a batch over rows just read, a column already holding that
// amount as a number keeps it: the table (numeric) would store the same number from the text again.
void setDeposit(zkw::db::Field field, qint64 fen, bool batch)
{
    if (batch) {
        const QVariant v = field.value();
        if (v.typeId() == QMetaType::LongLong && fen % 100 == 0 && v.toLongLong() == fen / 100)
            return;
        // The quotient is rounded once, as reading the text "y.ff" rounds it.
        if (v.typeId() == QMetaType::Double && v.toDouble() == double(fen) / 100)
            return;
    }
    field.setValue(FenText(fen));
}

// A field of the row being saved at the position it had in the last row: the rules run for every row of a
// batch, and a lookup by name lowers the name each time. Looked up again when the list's columns moved.
zkw::db::Field sameField(Query& q, int& index, QLatin1StringView name)
{
    const auto moved = [&] {
        const QString known = q.field(index).name();
        return known != name && known.compare(name, Qt::CaseInsensitive) != 0; // the exact name first: cheaper
    };
    if (index < 0 || moved()) {
        const QString n(name);
        index = q.fieldIndex(n);
        if (index < 0)
            return q.fieldByName(n); // refused as always
    }
    return q.field(index);
}

// The rules of a saved base-adjustment row (aqJSTZ on tb02_private_tmp).
void jstzBeforePost(TDM& dm, Query& q)
{
    const bool basic = JSTZ.strZHLX == QLatin1String("10");
    const QString zhlx = basic ? QStringLiteral("10") : QStringLiteral("20");
    if (!JstzCalculatorSet)
        YJCECal.IniYJCECal(payMonthOf(zhlx));
    // Each field looked up once: this runs for every row of a batch.
    static int at[6] = {-1, -1, -1, -1, -1, -1};
    zkw::db::Field gz = sameField(q, at[0], QLatin1StringView("gz"));
    zkw::db::Field jcbl = sameField(q, at[1], QLatin1StringView("jcbl"));
    zkw::db::Field jcbl2 = sameField(q, at[2], QLatin1StringView("jcbl2"));
    zkw::db::Field jcjs2 = sameField(q, at[3], QLatin1StringView("jcjs2"));
    if (!basic) {
        // The supplementary fund takes the salary declared for the person's basic fund.
        if (const std::optional<QVariant> s =
                basicSalaryOf(dm, BasicAccountOf(sameField(q, at[4], QLatin1StringView("pri_account")).asString())))
            gz.setValue(*s);
    }
    // One rejection of the salary: below the minimum, else outside (0, 999999.99]. Without a parameter
    // row the minimum is 0 and a salary of 0 or less takes 0, not the upper bound.
    const qint64 minimum = StrToInt64(YJCECal.sMinSalary());
    qint64 salary = currencyOf(gz);
    bool corrected = true;
    if (salary < minimum * 10000)
        JstzCellOutOfRange(QStringLiteral("gz"), QString::number(minimum));
    else if (salary <= 0 || salary > kMaxSalary)
        JstzCellOutOfRange(QStringLiteral("gz"), salary <= 0 ? QStringLiteral("0") : QStringLiteral("999999.99"));
    else
        corrected = false;
    if (corrected)
        salary = currencyOf(gz);

    const QString ratio2 = jcbl2.asString().trimmed();
    const bool ownRatio = !basic && JSTZ.isWT_Grade && !ratio2.isEmpty();
    if (basic && jcjs2.asFloat() < 0)
        JstzCellOutOfRange(QStringLiteral("jcjs2"), 0);
    if (ownRatio && (!IsIntegerText(ratio2) || ratio2.toInt() <= 0 || ratio2.toInt() > YJCECal.maxBL(QStringLiteral("20"))))
        JstzCellOutOfRange(QStringLiteral("jcbl2"), 0);
    if (jcbl.asInteger() == 0)
        JstzCellOutOfRange(QStringLiteral("jcbl"), 0);

    // ownRatio only on the supplementary list, so zhlx is the fund of either ratio.
    const int ratio = ownRatio ? int(jcbl2.asFloat()) : jcbl.asInteger();
    const qint64 deposit = JstzCalculatorSet ? YJCECal.CalculateYJCE(salary, ratio) : monthlyDeposit(zhlx, ratio, salary);
    setDeposit(sameField(q, at[5], QLatin1StringView("jcjs")), deposit, JstzBatchRecalc);
    setIfEmpty(gz);
    setIfEmpty(jcjs2);
}

void jstzAfterPost()
{
    if (!JstzBatchRecalc && !JstzBulkEdit && JstzStatisticalLineHook())
        JstzStatisticalLineHook()();
}

// The rules of a saved deposit-cap row (aqRC_JSTZ on tb02_private_RC_JSTZ): a salary out of range is
// reported, not corrected, and the deposits are computed all the same.
void rcJstzBeforePost(Query& q)
{
    const qint64 salary = salaryOf(q);
    if (salary < kCapMinSalary || salary > kMaxSalary)
        RcJstzCellInvalid(QStringLiteral("gz"));
    setDeposit(q.fieldByName(QStringLiteral("month_pay_afterJSTZ")),
               monthlyDeposit(QStringLiteral("10"), RC_JSTZ.BL, salary), RC_JSTZ.boocheck);
    if (!q.fieldByName(QStringLiteral("pri_account_extra")).asString().trimmed().isEmpty())
        setDeposit(q.fieldByName(QStringLiteral("month_pay_afterJSTZ_extra")),
                   monthlyDeposit(QStringLiteral("20"), RC_JSTZ.BL_Extra, salary), RC_JSTZ.boocheck);
}

} // namespace

void JstzCellOutOfRange(const QString& field, const QVariant& corrected)
{
    if (JstzBatchRecalc) {
        JstzRowError = true;
        return;
    }
    if (SysInfo.IsFirst) {
        const QString gz = QStringLiteral("gz");
        if (field.compare(gz, Qt::CaseInsensitive) == 0) {
            const bool atMinimum = CurrencyOfText(corrected.toString()) == CurrencyOfText(YJCECal.sMinSalary());
            ShowError(atMinimum ? QStringLiteral("工资不得小于") + YJCECal.sMinSalary() +
                                      QStringLiteral("元，若职工实际收入确实低于下限，请至柜面办理。")
                                : QStringLiteral("输入非法值！工资必须小于999999.99"));
        } else if (field.compare(QLatin1String("jcbl"), Qt::CaseInsensitive) != 0) {
            ShowError(QStringLiteral("输入非法值！"));
        }
    }
    const bool ratio2 = field.compare(QLatin1String("jcbl2"), Qt::CaseInsensitive) == 0;
    DM->aqJSTZ.fieldByName(field).setValue(ratio2 ? QVariant(0) : corrected);
}

RowRulesBatch::RowRulesBatch() : outer_(batchMemo != nullptr)
{
    if (!outer_)
        batchMemo = new BatchMemo;
}

RowRulesBatch::~RowRulesBatch()
{
    if (!outer_)
        delete std::exchange(batchMemo, nullptr);
}

void RcJstzCellInvalid(const QString&)
{
    if (RC_JSTZ.boocheck)
        ++RC_JSTZ.iError;
    else if (SysInfo.IsFirst)
        ShowError(QStringLiteral("输入非法值！"));
}

void InstallDatasetRules(TDM& dm)
{
    for (const QueryCalc& c : kCalcs) {
        const QString name = QString::fromLatin1(c.query);
        Query* q = dm.query(name);
        if (!q)
            continue;
        for (const CalcField& f : c.fields)
            q->addCalcField(QString::fromLatin1(f.field));
        auto calcs = std::make_shared<QueryCalcs>(dm, *q, c);
        q->setOnCalcFields([calcs](Query& row) { calcs->fill(row); });
    }
    dm.aqJSTZ.setBeforePost([&dm](Query& q) { jstzBeforePost(dm, q); });
    dm.aqJSTZ.setAfterPost([](Query&) { jstzAfterPost(); });
    dm.aqRC_JSTZ.setBeforePost(rcJstzBeforePost);
}
