/*
 * Prints account labels, the unit's ledger page and the yearly balance statements, and writes the
 * ledger and the statement as workbooks. The prints load a template, copy query rows into a memory
 * table and then preview; the exports ask for a file, load a sheet template, fill cells and save.
 * Both ledger outputs share one select and one table of posting kinds, and the statement prints
 * share one row reader. Amounts are summed as whole ten-thousandths and turned into text or
 * numbers at the end. Several functions reuse the query DM->aqTemp, so each must finish reading it
 * before another opens it.
 */
#include "LedgerPrints.h"

#include "Amounts.h"
#include "DataModule.h"
#include "GridExport.h"
#include "Interaction.h"
#include "Messages.h"
#include "OfficeTemplates.h"
#include "Records.h"
#include "PrintSupport.h"
#include "ReportContract.h"
#include "RptPub.h"
#include "SqlHelpers.h"
#include "TextRows.h"
#include "Workbook.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kDrawLabels = u"冲还贷标签.xml"_s;
const QString kBalanceLabels = u"结存单标签.xml"_s;

// This contract names no main data source, and the print sets none; the balance labels do both.
const ReportContractRegistrar drawContract({u"PrintLoanRepaymentLabels"_s, {kDrawLabels}, {}, {},
                                            {{u"RMDBD_draw"_s, {u"account"_s, u"name"_s, u"deptname"_s, u"alias"_s}}},
                                            {}, {}});
const ReportContractRegistrar labelContract({u"PrintBalanceLabels"_s, {kBalanceLabels}, {}, u"RMDBDataSet_label"_s,
                                             {{u"RMDBDataSet_label"_s,
                                               {u"sAccount"_s, u"sName"_s, u"sDeptName"_s, u"sAlias"_s}}},
                                             {}, {}});

// Staff number and department name of an account, where they exist.
const QString kStaffJoins = u" left join employee e on e.pri_account = %1"
                            u" left join deptemp de on de.empid = e.empid and ifnull(e.empid, '') <> ''"
                            u" left join department d on d.deptid = de.deptid"_s;

} // namespace

void PrintLoanRepaymentLabels(const QString& month)
{
    if (!LoadReportTemplate(kDrawLabels))
        return;
    ReportGuard guard;
    zkw::db::Query& q = DM->aqTemp;
    // The month is bound twice, once for the length of the prefix and once for its value: "202403"
    // compares the first six characters of ctime. The left joins keep accounts without a staff
    // record and ifnull turns their gaps into empty text. Each matching posting gives a row, so an
    // account with two of them in the month gets two labels.
    OpenSql(q,
            u"select t.pri_account as account, ifnull(b.name, '') as name, ifnull(d.deptname, '') as deptname, "
            u"ifnull(e.alias, '') as alias from tb03_pri_detail t"
            u" left join tb01_private_basic b on b.pri_account = t.pri_account"_s
                + kStaffJoins.arg(u"t.pri_account"_s)
                + u" where t.summary = 'F03' and substr(t.ctime, 1, length(?)) = ? order by t.pri_account"_s,
            {month, month});
    zkw::db::MemTable& table = RefillMemTable(u"kbmdraw"_s);
    for (q.first(); !q.eof(); q.next()) {
        table.append({{u"account"_s, q.fieldByName(u"account"_s).asString()},
                      {u"name"_s, q.fieldByName(u"name"_s).asString()},
                      {u"deptname"_s, q.fieldByName(u"deptname"_s).asString()},
                      {u"alias"_s, q.fieldByName(u"alias"_s).asString()}});
    }
    ShowReportPreview();
}

QString BalanceLabelSql()
{
    // Kept in one place so that the check for rows and the print itself select the same accounts.
    return u"select a.pri_account as pri_account, a.name as name, ifnull(d.deptname, '') as deptname, "
           u"ifnull(e.alias, '') as alias from tb02_private a"_s
           + kStaffJoins.arg(u"a.pri_account"_s)
           + u" where a.hj_state in ('021', '010') order by a.pri_account"_s;
}

bool HasBalanceLabelRows()
{
    // Counts the label select as a subquery directly on the connection, which leaves the shared
    // query DM->aqTemp as it was.
    return DM->Conn.scalar(u"select count(*) from ("_s + BalanceLabelSql() + u")"_s).toInt() > 0;
}

void PrintBalanceLabels()
{
    if (!LoadReportTemplate(kBalanceLabels))
        return;
    ReportGuard guard;
    zkw::db::Query& q = DM->aqTemp;
    OpenSql(q, BalanceLabelSql());
    SetReportDataSource(u"RMDBDataSet_label"_s);
    zkw::db::MemTable& table = RefillMemTable(u"kbmMemTable_label"_s);
    for (q.first(); !q.eof(); q.next()) {
        table.append({{u"sAccount"_s, q.fieldByName(u"pri_account"_s).asString()},
                      {u"sName"_s, q.fieldByName(u"name"_s).asString()},
                      {u"sDeptName"_s, q.fieldByName(u"deptname"_s).asString()},
                      {u"sAlias"_s, q.fieldByName(u"alias"_s).asString()}});
    }
    ShowReportPreview();
}

// "1" selects the A3 ledger page and any other value the A4 one. It is a changeable global, read
// at the moment PrintUnitLedgerPage loads its template.
QString LedgerPaper = u"2"_s;

namespace {

const QString kLedgerA3 = u"单位公积金帐帐页.xml"_s;
const QString kLedgerA4 = u"单位公积金帐帐页A4.xml"_s;
const QString kBookkeeping = u"记帐_结存单.xml"_s;
const QString kAnnual = u"年度结存单.xml"_s;
const QString kAnnualBC = u"年度结存单(补).xml"_s;

const QStringList kLedgerFields = {u"year"_s,    u"month"_s,   u"day"_s,      u"month_pay"_s, u"TurnIn"_s, u"bj"_s,
                                   u"interest"_s, u"Turnout"_s, u"draw"_s,     u"balance"_s,   u"zhaiyao"_s};
// The balance must stay last: the ledger page prints the first six as sums and treats the balance
// separately. The spelling also matters, since the totals use "turnin" and "turnout" where the row
// fields use "TurnIn" and "Turnout".
const QStringList kTotals = {u"month_pay"_s, u"turnin"_s, u"bj"_s, u"turnout"_s, u"draw"_s, u"interest"_s, u"balance"_s};
const ReportContractRegistrar ledgerContract({u"PrintUnitLedgerPage"_s, {kLedgerA3, kLedgerA4},
                                              QStringList{u"title"_s} + kTotals, u"RMDBDataSet3"_s,
                                              {{u"RMDBDataSet3"_s, kLedgerFields}}, {}, {}});

QStringList statementFields(bool withType)
{
    // Must cover what StatementReader fills: the ten plain fields and m1 to m12. The three further
    // fields are written by printAnnual itself, so the bookkeeping statement does not ask for
    // them.
    QStringList f = {u"pri_account"_s, u"name"_s, u"month_pay"_s, u"last_balance"_s};
    f += NumberedNames(u"m"_s, 12);
    f += {u"bj_time"_s, u"bj_amount"_s, u"total_pay"_s, u"total_draw"_s, u"total_interest"_s, u"this_balance"_s};
    if (withType)
        f += {u"intype"_s, u"unit_code_jb"_s, u"unit_name"_s};
    return f;
}
const ReportContractRegistrar bookkeepingContract({u"PrintBookkeepingStatement"_s, {kBookkeeping},
                                                   {u"title"_s, u"unit_code"_s, u"unit_name"_s, u"report_time"_s},
                                                   u"RMDBDataSet1"_s,
                                                   {{u"RMDBDataSet1"_s, statementFields(false)}}, {}, {}});
const ReportContractRegistrar annualContract({u"PrintAnnualStatement"_s, {kAnnual},
                                              {u"niandu"_s, u"niandu1"_s, u"title"_s}, u"RMDBDataSet1"_s,
                                              {{u"RMDBDataSet1"_s, statementFields(true)}}, {}, {}});
const ReportContractRegistrar annualBCContract({u"PrintAnnualStatementBC"_s, {kAnnualBC},
                                                {u"niandu"_s, u"niandu1"_s, u"title"_s}, u"RMDBDataSet1"_s,
                                                {{u"RMDBDataSet1"_s, statementFields(true)}}, {}, {}});

// Posting code -> the summary text and the field its amount goes to; the amount column is dfje unless noted.
// The ledger workbook's column of the kind counts from 0 (E = 4).
struct PostingKind {
    // Up to three codes share a kind; unused places are null and are skipped by the search.
    const char16_t* codes[3];
    const char16_t* zhaiyao;
    // Name of the row field, which can differ in case from the name of the total below, as in
    // "Turnout" and "turnout".
    const char* field;
    const char* total;
    // True takes the amount from jfje instead of dfje.
    bool debit;
    int sheetColumn;
};
// No code appears in two entries, so their order does not affect the search. A new kind needs its
// field in kLedgerFields, its total in kTotals and a free column in the workbook.
const PostingKind kPostingKinds[] = {
    {{u"F01"}, u"汇缴", "month_pay", "month_pay", false, 4},
    {{u"F02"}, u"补缴", "bj", "bj", false, 6},
    {{u"F03", u"F04"}, u"支取", "draw", "draw", true, 11},
    {{u"F05", u"F06", u"F07"}, u"转出", "Turnout", "turnout", true, 10},
    {{u"F09"}, u"结息", "interest", "interest", false, 9},
    {{u"F55", u"F56", u"F57"}, u"转入", "TurnIn", "turnin", false, 5},
};

// The postings of one account type between two months, in the ledger's order; compared as text, so
// "20230701" lies after "202307" and "20231001" not before "202310".
const QString kLedgerPostingsSql =
    u"select happen_date, summary, jfje, dfje, balance from tb10_day_flow where zhlx = ? and happen_date > ? "
    u"and happen_date < ? and ifnull(summary, '') not in ('A08', 'A19', 'A20', 'A22') "
    u"and not (summary = 'F04' and dfje > 0) order by happen_date, flow_order, jfje desc"_s;

// The result points into the constant table and stays valid for the whole run. Callers must test
// it, as a code without an entry gives null.
const PostingKind* kindOf(const QString& code)
{
    for (const PostingKind& k : kPostingKinds)
        for (const char16_t* c : k.codes)
            if (c && code == QStringView(c))
                return &k;
    return nullptr;
}

// An amount as ten-thousandths; an unreadable one counts 0.
qint64 currencyOf(const QString& text)
{
    return CurrencyOfTextOpt(text).value_or(0);
}

// "yyyyMM" of the month after `month`.
QString monthAfter(const QString& month)
{
    // Gives the exclusive upper bound of the ledger select. An end month "202309" becomes
    // "202310", so "20230930" is still included and "20231001" is not; "202312" rolls over to
    // "202401". A text that is not a month comes back unchanged.
    const QDate d = QDate::fromString(month + u"01"_s, u"yyyyMMdd"_s);
    return d.isValid() ? d.addMonths(1).toString(u"yyyyMM"_s) : month;
}

// "2023年7月1日-2024年6月30日"
QString fundYearSpan(const QString& year)
{
    return year + u"年7月1日-"_s + QString::number(year.toInt() + 1) + u"年6月30日"_s;
}

QString statementTable(const QString& zhlx)
{
    // "10" is the basic fund; every other type reads the supplementary table.
    return zhlx == u"10" ? u"TB20_ZKWJCD"_s : u"TB21_ZKWJCD_EXTRA"_s;
}

// The fields of a statement row both statements fill the same way: report field, then stored column.
const std::pair<const char16_t*, const char16_t*> kStatementFields[] = {
    {u"pri_account", u"pri_account"},     {u"name", u"name"},
    {u"month_pay", u"unit_amount"},       {u"last_balance", u"surplus2"},
    {u"bj_time", u"CUR_YEAR_REPAYNUM"},   {u"bj_amount", u"CUR_YEAR_REPAY"},
    {u"total_pay", u"CUR_YEAR_PAY"},      {u"total_draw", u"CUR_YEAR_DRAW"},
    {u"total_interest", u"CUR_YEAR_INTEREST"}, {u"this_balance", u"THIS_SURPLUS"}};

// A field of a report memory table by name; a missing one is a fault of the program.
int tableColumn(const zkw::db::MemTable& table, const QString& field)
{
    const int i = table.fieldIndex(field);
    if (i < 0)
        throw zkw::db::Error(u"%1: 找不到字段 %2"_s.arg(table.name(), field));
    return i;
}

// The rows of a statement select as rows of the memory table they go to, the columns looked up once for
// all the rows.
class StatementReader {
public:
    StatementReader(zkw::db::TextRows& rows, const zkw::db::MemTable& table)
        : rows_(rows), width_(int(table.fields().size()))
    {
        // The two sides are treated differently: a stored column that is missing is kept as -1,
        // while a report field that is missing throws. Both are resolved here, so a wrong field
        // name shows before any row is read.
        for (const auto& [field, column] : kStatementFields)
            fields_.append({rows.columnIndex(QString::fromUtf16(column)), tableColumn(table, QString::fromUtf16(field))});
        // The twelve payment days have the same name in the select and in the memory table, so
        // they need no entry in kStatementFields.
        for (int m = 1; m <= 12; ++m) {
            const QString name = u"m%1"_s.arg(m);
            days_.append({rows.columnIndex(name), tableColumn(table, name)});
        }
        // One remembered pair for each month. The pairs start empty, which is already right for an
        // empty stored day, because PaymentDayText turns that into empty text too.
        lastDay_.resize(days_.size());
    }

    int width() const { return width_; }

    // The current row; the fields no statement column fills stay null. The payment days are mostly the
    // same for every person, so each is turned into its text once while it stays the same.
    QVector<QVariant> row()
    {
        // The width is that of the memory table, not of the select, so the result can be appended
        // by position. The caller must have moved to a row with next() first.
        QVector<QVariant> out(width_);
        for (const auto& [column, target] : fields_)
            out[target] = rows_.text(column);
        for (qsizetype i = 0; i < days_.size(); ++i) {
            const QString stored = rows_.text(days_[i].first);
            // Compared month by month with the previous person: if m7 holds "0715" for a hundred
            // people in a row, "07月15日" is built once and then shared.
            if (stored != lastDay_[i].first)
                lastDay_[i] = {stored, PaymentDayText(stored)};
            out[days_[i].second] = lastDay_[i].second;
        }
        return out;
    }

private:
    // Held by reference, so the rows must outlive the reader; the callers declare them just before
    // it.
    zkw::db::TextRows& rows_;
    int width_;
    QList<std::pair<int, int>> fields_, days_; // stored column (-1 when missing), table column
    QList<std::pair<QString, QString>> lastDay_; // stored, shown
};

// A column the statement select must have.
int requiredColumn(const zkw::db::TextRows& rows, const QString& name)
{
    const int i = rows.columnIndex(name);
    if (i < 0)
        throw zkw::db::Error(u"找不到字段 %1"_s.arg(name));
    return i;
}

QString fixed13(const QString& stored)
{
    // Pads on the left to 13 characters with two decimals: "1234.5" becomes "1234.50" after six
    // blanks. An empty or unreadable text counts as zero and prints "0.00".
    return QString::asprintf("%13.2f", stored.trimmed().toDouble());
}

void printAnnual(const QString& templateName, bool withSupplementary, const QString& year, const QString& deptId,
                 const QString& account)
{
    if (!LoadReportTemplate(templateName))
        return;
    ReportGuard guard;
    SetReportDataSource(u"RMDBDataSet1"_s);
    const QString next = QString::number(year.toInt() + 1);
    SetReportText(u"niandu"_s, year);
    SetReportText(u"niandu1"_s, next);
    SetReportText(u"title"_s, year + u"年度 - "_s + DeptNameOf(deptId));
    // The account is matched anywhere inside pri_account, so a fragment selects every account that
    // contains it.
    QString sql = u"select * from TB20_ZKWJCD where niandu = ? and instr(pri_account, ?) > 0"_s;
    QStringList params{year, account};
    if (!deptId.isEmpty()) {
        // The condition and its parameter are added together and last, which keeps the parameters
        // in the order of the question marks.
        sql += u" and empid in (select empid from deptemp where deptid = ?)"_s;
        params.append(deptId);
    }
    // Fetched before the readers are made, because they look up their target columns in it.
    zkw::db::MemTable& table = RefillMemTable(u"kbmjcd"_s);
    // The year's supplementary rows read once, by account (the table has no index on the account, so a
    // lookup per person would scan it once for each): the first row of each account.
    QHash<QString, QVector<QVariant>> supplementary;
    if (withSupplementary) {
        // The order by rowid decides which row counts as the first when an account has several.
        zkw::db::TextRows supp(DM->Conn, u"select * from TB21_ZKWJCD_EXTRA where niandu = ? order by rowid"_s, {year});
        StatementReader reader(supp, table);
        const int accountColumn = requiredColumn(supp, u"pri_account"_s);
        while (supp.next()) {
            const QString key = supp.text(accountColumn);
            // Inserting without this test would replace the earlier row, so the last one would win
            // instead of the first.
            if (!supplementary.contains(key))
                supplementary.insert(key, reader.row());
        }
    }
    zkw::db::TextRows q(DM->Conn, sql + u" order by empid, pri_account"_s, params);
    StatementReader reader(q, table);
    const int accountColumn = requiredColumn(q, u"pri_account"_s);
    const int unitCodeColumn = requiredColumn(q, u"unit_code"_s);
    const int unitNameColumn = requiredColumn(q, u"unit_name"_s);
    // Looked up once before the loop. A field missing from the memory table therefore throws
    // before any row is appended, and the loop works with plain positions.
    const int intype = tableColumn(table, u"intype"_s);
    const int unitCodeJb = tableColumn(table, u"unit_code_jb"_s);
    const int unitName = tableColumn(table, u"unit_name"_s);
    const int totalInterest = tableColumn(table, u"total_interest"_s);
    const int thisBalance = tableColumn(table, u"this_balance"_s);
    // The basic type is left empty, so only the supplementary rows carry a mark.
    const QString basicType, suppType = u"(补充)"_s;
    while (q.next()) {
        QVector<QVariant> row = reader.row();
        // Read into locals because the supplementary row further down needs the same two values
        // after the basic row has been moved away.
        const QString unitCode = q.text(unitCodeColumn);
        const QString name = q.text(unitNameColumn);
        row[intype] = basicType;
        row[unitCodeJb] = unitCode;
        row[unitName] = name;
        // Only the statement without supplementary rows reformats these two amounts to fixed
        // width; the other one shows them as stored.
        if (!withSupplementary) {
            row[totalInterest] = fixed13(row[totalInterest].toString());
            row[thisBalance] = fixed13(row[thisBalance].toString());
        }
        table.appendValues(std::move(row));
        if (!withSupplementary)
            continue;
        // Supplementary rows are keyed by their own account number, so the basic account is
        // converted before the search.
        const auto found = supplementary.find(SuppAccountOf(q.text(accountColumn)));
        // A person without a supplementary row still gets a second line, holding just the type
        // mark. This keeps two lines for each basic row in the combined statement.
        if (found == supplementary.end()) {
            QVector<QVariant> extra(reader.width());
            extra[intype] = suppType;
            table.appendValues(std::move(extra));
            continue;
        }
        // Completed where it is kept and handed over shared: the table's row is copied only if the same
        // account is met again.
        QVector<QVariant>& extra = *found;
        // Unit code and name are taken from the basic row, not from the supplementary table, so
        // both lines of a person show the same unit.
        extra[unitCodeJb] = unitCode;
        extra[unitName] = name;
        extra[intype] = suppType;
        table.appendValues(extra);
    }
    ShowReportPreview();
}

} // namespace

QString CurrencyShortText(qint64 value)
{
    const bool negative = value < 0;
    // Negating the smallest qint64 directly would overflow. Adding 1 before the negation and again
    // afterwards, in the unsigned type, gives its magnitude without leaving the range.
    const quint64 v = negative ? quint64(-(value + 1)) + 1 : quint64(value);
    QString text = QString::number(v / 10000);
    // The fraction is padded to four digits before its trailing zeros are cut: 10050 gives "0050",
    // then "005", and prints "1.005". Likewise -12500 prints "-1.25", and 30000 prints "3" with no
    // point.
    QString fraction = QStringLiteral("%1").arg(v % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return negative && v != 0 ? u'-' + text : text;
}

QString PaymentDayText(const QString& stored)
{
    const QStringView view(stored);
    // A blank day gives empty text instead of the bare month and day signs, and the workbook
    // export relies on that to leave the cell unwritten.
    if (view.trimmed().isEmpty())
        return {};
    // Built in place: the annual statement turns twelve of these per person.
    QString text;
    // Six characters are what a full day needs: "0715" becomes "07月15日".
    text.reserve(6);
    text.append(view.mid(0, 2)).append(u'月').append(view.mid(2, 2)).append(u'日');
    return text;
}

void PrintUnitLedgerPage(const QString& zhlx, const QString& beginMonth, const QString& endMonth)
{
    if (!LoadReportTemplate(LedgerPaper == u"1" ? kLedgerA3 : kLedgerA4))
        return;
    ReportGuard guard;
    SetReportDataSource(u"RMDBDataSet3"_s);
    SetReportText(u"title"_s, zhlx == u"10" ? u"住房公积金单位账页"_s : u"补充住房公积金单位账页"_s);
    zkw::db::Query& q = DM->aqTemp;
    OpenSql(q, kLedgerPostingsSql, {zhlx, beginMonth, monthAfter(endMonth)});
    // Keyed by the name of the report total, in ten-thousandths, so adding many amounts brings no
    // rounding error.
    QMap<QString, qint64> totals;
    QString lastBalance;
    bool any = false;
    zkw::db::MemTable& table = RefillMemTable(u"kbmzy"_s);
    for (q.first(); !q.eof(); q.next()) {
        const QString day = q.fieldByName(u"happen_date"_s).asString();
        const QString balance = q.fieldByName(u"balance"_s).asString();
        QVariantMap row{{u"year"_s, day.mid(0, 4)}, {u"month"_s, day.mid(4, 2)}, {u"day"_s, day.mid(6, 2)},
                        {u"balance"_s, balance}, {u"zhaiyao"_s, QString()}};
        // A posting whose code has no kind still prints its date and balance, with an empty
        // summary, and adds to no total.
        if (const PostingKind* k = kindOf(q.fieldByName(u"summary"_s).asString())) {
            const QString amount = q.fieldByName(k->debit ? u"jfje"_s : u"dfje"_s).asString();
            row[u"zhaiyao"_s] = QString::fromUtf16(k->zhaiyao);
            row[QString::fromLatin1(k->field)] = amount;
            totals[QString::fromLatin1(k->total)] += currencyOf(amount);
        }
        table.append(row);
        // The rows come in ledger order, so the value left after the loop is the closing balance.
        lastBalance = balance;
        any = true;
    }
    // Takes the six summed totals and leaves out the balance at the end of the list. A kind
    // without postings has no entry in the map and prints "0".
    for (const QString& t : kTotals.mid(0, 6))
        SetReportText(t, CurrencyShortText(totals.value(t)));
    // Tells a period without postings, which prints nothing, from one that closes at zero, which
    // prints "0".
    SetReportText(u"balance"_s, any ? CurrencyShortText(currencyOf(lastBalance)) : QString());
    ShowReportPreview();
}

void PrintBookkeepingStatement(const QString& zhlx, const QString& year)
{
    if (!LoadReportTemplate(kBookkeeping))
        return;
    ReportGuard guard;
    SetReportDataSource(u"RMDBDataSet1"_s);
    const bool basic = zhlx == u"10";
    SetReportText(u"title"_s, basic ? u"职工住房公积金结存单"_s : u"职工补充住房公积金结存单"_s);
    SetReportText(u"unit_code"_s, basic ? SysInfo.Account : SuppAccountOf(SysInfo.Account));
    SetReportText(u"unit_name"_s, SysInfo.CompanyName);
    SetReportText(u"report_time"_s, fundYearSpan(year));
    zkw::db::MemTable& table = RefillMemTable(u"kbmjcd"_s);
    // A table name cannot be bound as a parameter, so it is joined into the text; it is one of the
    // two constants of statementTable. The year is bound.
    zkw::db::TextRows q(DM->Conn, u"select * from "_s + statementTable(zhlx) + u" where niandu = ? order by pri_account"_s,
                        {year});
    StatementReader reader(q, table);
    while (q.next())
        table.appendValues(reader.row());
    ShowReportPreview();
}

void PrintAnnualStatement(const QString& year, const QString& deptId, const QString& account)
{
    // The plain statement: basic rows alone, with interest and balance in fixed width.
    printAnnual(kAnnual, false, year, deptId, account);
}

void PrintAnnualStatementBC(const QString& year, const QString& deptId, const QString& account)
{
    // The combined statement: each basic row is followed by its supplementary one.
    printAnnual(kAnnualBC, true, year, deptId, account);
}

namespace {

using zkw::workbook::CellRange;
using zkw::workbook::CellStyle;
using zkw::workbook::Sheet;

// Our sheet templates stand where the office program and its workbooks stood: without one nothing is written.
const QString kNoWorkbook = u"请确保您电脑已安装EXCEL,并且模版文件存在"_s;

// The save dialog, then the overwrite question; empty when the user stops. The old file stays until the new
// one is written whole.
QString chooseWorkbook()
{
    const QString file = ChooseExportFile(false, true, kExcelSaveFilter);
    if (file.isEmpty())
        return {};
    // Asked only when the file exists; any answer but OK counts as a stop, the same as closing the
    // save dialog.
    if (QFileInfo::exists(file) && AskOkCancel(u"文件已存在,要覆盖吗?"_s) != IDOK)
        return {};
    return file;
}

std::optional<Sheet> workbookTemplate(const QString& name)
{
    // The message is shown here, so a caller that gets no sheet can simply return false.
    std::optional<Sheet> sheet = zkw::office::loadSheetTemplate(zkw::office::templatePath(SysInfo.AppPath, name));
    if (!sheet)
        ShowError(kNoWorkbook);
    return sheet;
}

bool saveWorkbook(const Sheet& sheet, const QString& file)
{
    QString error;
    if (zkw::workbook::writeWorkbook(sheet, file, &error))
        return true;
    ShowError(u"保存失败!"_s + error);
    return false;
}

// A stored amount as a number cell; a text that is not a number stays text, an empty one leaves the cell empty.
void putAmount(Sheet& sheet, int row, int col, const QString& stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return;
    // The parsed value is in ten-thousandths: "1234.5" is read as 12345000 and written as the
    // number 1234.5.
    if (const std::optional<qint64> v = CurrencyOfTextOpt(text))
        sheet.setNumber(row, col, double(*v) / 10000.0);
    else
        sheet.setText(row, col, text);
}

// The Part's alignment codes 4 (right) and 5 (vertically centred).
CellStyle alignedRight()
{
    CellStyle s;
    s.hAlign = zkw::workbook::HAlign::Right;
    s.vAlign = zkw::workbook::VAlign::Center;
    return s;
}

} // namespace

bool ExportStatementToExcel(const QString& zhlx, const QString& year)
{
    // The file is chosen first, so a user who stops causes no template load and no query. That
    // case returns false without a message.
    const QString file = chooseWorkbook();
    if (file.isEmpty())
        return false;
    std::optional<Sheet> sheet = workbookTemplate(zkw::office::kBalanceStatementTemplate);
    if (!sheet)
        return false;
    // Starts after the file questions and lasts until the function returns, which includes writing
    // the file.
    zkw::ui::BusyScope busy;
    const bool basic = zhlx == u"10";
    sheet->setText(0, 0, basic ? u"职工住房公积金结存单"_s : u"职工补充住房公积金结存单"_s);
    // Rows and columns count from 0, so this is cell C2; the company name goes to F2 and the
    // period to P2.
    sheet->setText(1, 2, basic ? SysInfo.Account : SuppAccountOf(SysInfo.Account));
    sheet->setText(1, 5, SysInfo.CompanyName);
    sheet->setText(1, 15, fundYearSpan(year));
    const CellStyle right = alignedRight();
    CellStyle middle;
    middle.vAlign = zkw::workbook::VAlign::Center;
    zkw::db::Query& q = DM->aqTemp;
    OpenSql(q, u"select * from "_s + statementTable(zhlx) + u" where niandu = ? order by pri_account"_s, {year});
    int r = 5; // sheet row 6; two rows a person
    for (q.first(); !q.eof(); q.next(), r += 2) {
        auto field = [&q](const QString& name) { return q.fieldByName(name).asString(); };
        // Accounts stay text, so their leading zeros and all twelve digits survive.
        sheet->setText(r, 0, field(u"pri_account"_s).trimmed());
        sheet->setText(r + 1, 0, field(u"name"_s).trimmed());
        // Account and name stand one above the other, so columns A and B are joined separately in
        // each row, not as one block.
        for (int row : {r, r + 1}) {
            sheet->addMerge({row, 0, row, 1});
            sheet->setStyle(row, 0, middle);
        }
        putAmount(*sheet, r, 2, field(u"surplus2"_s));
        // A merged block shows its top left cell, so the amount goes into the upper row and the
        // block takes in the row below.
        sheet->addMerge({r, 2, r + 1, 2});
        putAmount(*sheet, r, 3, field(u"unit_amount"_s));
        sheet->addMerge({r, 3, r + 1, 4});
        // January to June in the lower row, July to December in the upper, columns F to K.
        for (int m = 1; m <= 12; ++m) {
            // March (m = 3) goes to the lower row, column 5 + 2 = 7, which is H. August (m = 8)
            // goes to the upper row, column 5 + 7 % 6 = 6, which is G.
            const QString day = PaymentDayText(field(u"m%1"_s.arg(m)));
            if (!day.isEmpty())
                sheet->setText(m <= 6 ? r + 1 : r, 5 + (m - 1) % 6, day);
        }
        // The order is that of the sheet's columns L to Q (11 to 16); moving a name moves its
        // amount under another heading.
        const char* totals[] = {"CUR_YEAR_REPAYNUM", "CUR_YEAR_REPAY",    "CUR_YEAR_PAY",
                                "CUR_YEAR_DRAW",     "CUR_YEAR_INTEREST", "THIS_SURPLUS"};
        for (int i = 0; i < 6; ++i) {
            putAmount(*sheet, r, 11 + i, field(QString::fromLatin1(totals[i])));
            sheet->addMerge({r, 11 + i, r + 1, 11 + i});
        }
        // These are the top left cells of the merged amount blocks. Column 4 is absent because it
        // belongs to the block that starts at 3.
        for (int col : {2, 3, 11, 12, 13, 14, 15, 16})
            sheet->setStyle(r, col, right);
    }
    return saveWorkbook(*sheet, file);
}

bool ExportLedgerToExcel(const QString& zhlx, const QString& beginMonth, const QString& endMonth)
{
    const QString file = chooseWorkbook();
    if (file.isEmpty())
        return false;
    std::optional<Sheet> sheet = workbookTemplate(zkw::office::kLedgerTemplate);
    if (!sheet)
        return false;
    zkw::ui::BusyScope busy;
    sheet->setText(0, 0, zhlx == u"10" ? u"住房公积金单位帐页"_s : u"补充住房公积金单位帐页"_s);
    zkw::db::Query& q = DM->aqTemp;
    OpenSql(q, kLedgerPostingsSql, {zhlx, beginMonth, monthAfter(endMonth)});
    // Keyed by sheet column here, where the printed page uses total names, so the closing row can
    // place each sum directly.
    QMap<int, qint64> totals;
    QString lastBalance;
    int r = 3; // sheet row 4
    for (q.first(); !q.eof(); q.next(), ++r) {
        const QString day = q.fieldByName(u"happen_date"_s).asString();
        sheet->setText(r, 0, day.mid(0, 4));
        sheet->setText(r, 1, day.mid(4, 2));
        sheet->setText(r, 2, day.mid(6, 2));
        // A posting of an unknown kind still takes a row with its date and balance, but its amount
        // columns stay empty.
        if (const PostingKind* k = kindOf(q.fieldByName(u"summary"_s).asString())) {
            const QString amount = q.fieldByName(k->debit ? u"jfje"_s : u"dfje"_s).asString();
            putAmount(*sheet, r, k->sheetColumn, amount);
            totals[k->sheetColumn] += currencyOf(amount);
        }
        lastBalance = q.fieldByName(u"balance"_s).asString();
        putAmount(*sheet, r, 14, lastBalance);
    }
    // After the loop r is the row below the last posting, or still 3 when there were none, so the
    // total row follows the data directly.
    CellStyle grey;
    grey.fill = zkw::workbook::excelColorIndexRgb(15);
    sheet->setStyle(CellRange{r, 0, r, 14}, grey);
    sheet->addMerge({r, 0, r, 3});
    sheet->setText(r, 0, u"总计:"_s);
    // Every kind gets a number, 0 where nothing was posted.
    for (const PostingKind& k : kPostingKinds)
        sheet->setNumber(r, k.sheetColumn, double(totals.value(k.sheetColumn)) / 10000.0);
    // Without postings this text is empty, and putAmount then leaves the cell unwritten.
    putAmount(*sheet, r, 14, lastBalance);
    return saveWorkbook(*sheet, file);
}
