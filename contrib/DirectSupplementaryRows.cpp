/*
 * Checks imported sheet rows one at a time and turns the good ones into grid rows, beside the
 * money and JSON helpers that the single entry also uses. The reader keeps its state over a run:
 * the keys of rows seen, the accepted persons and a running total in fen, so one reader serves one
 * import. A row is accepted, refused with a reason, passed over, or stops the run. The totals row
 * added at the end is where the submission finds its count and amount.
 */
#include "DirectSupplementary.h"

#include "Amounts.h"
#include "DateRules.h"
#include "Messages.h"
#include "TextUtils.h"
#include "Workbook.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <stdexcept>

using zkw::workbook::Sheet;
using Row = ImportRunnerOptions::Row;
using namespace Qt::StringLiterals;

namespace {

QString cell(const Sheet& sheet, int row, int col) { return sheet.text(row, col).trimmed(); }

// A month cell as "yyyymm": a date cell as its date, a text that is a date once "-01" is appended.
QString monthOfCell(const Sheet& sheet, int row, int col)
{
    if (sheet.isDate(row, col))
        if (const auto d = sheet.dateTime(row, col); d && d->date().isValid())
            return d->date().toString(u"yyyyMM"_s);
    // "2024-03" becomes "2024-03-01" and gives "202403". A date cell without a valid date is tried
    // this way too.
    const QDateTime d = DateTimeOfText(cell(sheet, row, col) + u"-01"_s);
    return d.isValid() ? d.date().toString(u"yyyyMM"_s) : QString();
}

bool allDigits(const QString& text)
{
    // Accepts ASCII digits only, which is narrower than QChar::isDigit.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

} // namespace

std::optional<qint64> PlbjFenOf(const QString& text)
{
    if (!IsFloatText(text))
        return std::nullopt;
    try {
        return FenOfText(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QStringList PlbjHeaders()
{
    return {QString(), u"账户类型"_s, u"公积金账号"_s, u"姓名"_s, u"起始时间"_s, u"结束时间"_s, u"月补缴金额"_s, u"月补缴金额小计"_s};
}

qint64 BjblSubtotal(qint64 monthlyFen, const QString& from, const QString& to)
{
    const int months = YmMonthCount(from, to);
    qint64 out = 0;
    // 202401 to 202403 are 3 months, so 10000 fen give 30000. An overflow gives 0 instead of a
    // wrapped amount.
    if (months <= 0 || __builtin_mul_overflow(monthlyFen, qint64(months), &out))
        return 0;
    return out;
}

QString getPLBJJson(const PlbjRows& persons)
{
    // The amount goes out as the grid's text, not as a JSON number. QJsonObject sorts its keys, so
    // their order here is not the order written.
    QJsonArray list;
    for (const QStringList& r : persons)
        list.append(QJsonObject{{u"personAccountFundNum"_s, r.value(kPlAccount)},
                                {u"totalRemitAmount"_s, r.value(kPlSubtotal)},
                                {u"start"_s, r.value(kPlStart)},
                                {u"end"_s, r.value(kPlEnd)}});
    return QString::fromUtf8(QJsonDocument(QJsonObject{{u"zlbjList"_s, list}}).toJson(QJsonDocument::Compact));
}

PlbjRowReader::PlbjRowReader(QString zhlx, PlbjStaffLookup staff) : zhlx_(std::move(zhlx)), staff_(std::move(staff)) {}

Row PlbjRowReader::refuse(Sheet& sheet, int row, const QString& reason)
{
    // Marks the sheet in memory only; the import saves it as the failure workbook once the run is
    // over.
    sheet.setText(row, kPlbjReasonCol, reason);
    ++failed_;
    return Row::Rejected;
}

Row PlbjRowReader::read(Sheet& sheet, int row)
{
    QString joined;
    for (int c = 0; c < 7; ++c)
        joined += cell(sheet, row, c);
    if (!CheckIllegalChars(joined)) {
        illegal_ = true;
        return Row::Stop;
    }
    // A blank row counts as taken but adds no person, so gaps between rows are passed over.
    if (joined.isEmpty())
        return Row::Taken;
    const QString type = cell(sheet, row, 0), account = cell(sheet, row, 1), name = cell(sheet, row, 2);
    // The separator keeps neighbouring fields from running together, as "12" and "3" would with
    // "1" and "23". The amounts are left out, so the same person and period with another amount is
    // still a duplicate.
    const QString key = account + u'\x1f' + name + u'\x1f' + cell(sheet, row, 3) + u'\x1f' + cell(sheet, row, 4);
    if (const auto earlier = seen_.constFind(key); earlier != seen_.cend())
        return refuse(sheet, row, u"与第"_s + QString::number(*earlier) + u"行记录重复"_s);
    // Stored before the other checks, so a repeat of a refused row is reported as a duplicate as
    // well.
    seen_.insert(key, row + 1);
    if (type != u"基本"_s && type != u"补充"_s)
        return refuse(sheet, row, u"账户类型格式错误！"_s);
    const bool basic = type == u"基本"_s;
    if (basic != (zhlx_ == u"10"_s))
        return Row::Taken; // the other fund's rows are left out
    // Tested after the fund filter and against accepted persons, so refused rows and the other
    // fund's rows use up no place.
    if (persons_.size() >= kPlbjMaxPersons) {
        ShowInfo(u"批量补缴一次最多导入180条，请分批导入！"_s);
        full_ = true;
        return Row::Stop;
    }
    if (account.size() != 12)
        return refuse(sheet, row, u"公积金账号必须12位！"_s);
    // With the length known to be 12, the two halves cover every character.
    if (!allDigits(account.left(6)) || !allDigits(account.right(6)))
        return refuse(sheet, row, u"公积金账号格式错误！"_s);
    if (basic && !account.endsWith(u"205"_s))
        return refuse(sheet, row, u"公积金账号格式错误！"_s);
    if (!basic && !account.startsWith(u"209"_s))
        return refuse(sheet, row, u"补充公积金账号格式错误！"_s);
    if (name.isEmpty() || name.size() > 20)
        return refuse(sheet, row, u"姓名为空或者过长！"_s);
    QString months[2];
    const char16_t* words[2] = {u"起始时间", u"结束时间"};
    for (int i = 0; i < 2; ++i) {
        if (cell(sheet, row, 3 + i).isEmpty())
            return refuse(sheet, row, QString::fromUtf16(words[i]) + u"为空！"_s);
        months[i] = monthOfCell(sheet, row, 3 + i);
        if (months[i].isEmpty())
            return refuse(sheet, row, QString::fromUtf16(words[i]) + u"不正确！"_s);
    }
    qint64 fen[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const QString text = cell(sheet, row, 5 + i);
        if (text.isEmpty())
            return refuse(sheet, row, u"月缴存额为空！"_s);
        // The amounts are whole yuan: a fraction cannot be checked against the months or summed.
        const std::optional<qint64> f = PlbjFenOf(text);
        if (!f || *f % 100 != 0)
            return refuse(sheet, row, u"月缴存额不是合法的数字！"_s);
        fen[i] = *f;
    }
    const int count = YmMonthCount(months[0], months[1]);
    qint64 product = 0;
    // 500 yuan from 202401 to 202403 is 3 times 50000 fen, so the subtotal cell must hold exactly
    // 1500 yuan.
    if (count <= 0 || __builtin_mul_overflow(fen[0], qint64(count), &product) || product != fen[1])
        return refuse(sheet, row, u"月缴存额小计不正确！"_s);
    // Without a lookup function every person is refused.
    if (!staff_ || !staff_(account, name))
        return refuse(sheet, row, u"无该职工!"_s);
    QStringList r(kPlColumns);
    r[kPlType] = type;
    r[kPlAccount] = account;
    r[kPlName] = name;
    r[kPlStart] = months[0];
    r[kPlEnd] = months[1];
    r[kPlMonthly] = FenShortText(fen[0]);
    r[kPlSubtotal] = FenShortText(fen[1]);
    persons_.append(r);
    totalFen_ += fen[1];
    return Row::Taken;
}

PlbjRows PlbjRowReader::withTotals() const
{
    PlbjRows rows = persons_;
    QStringList totals(kPlColumns);
    totals[kPlType] = u"总数："_s;
    // The count and the sum sit in the account and subtotal columns because SubmitZLPLBJ reads
    // them there.
    totals[kPlAccount] = QString::number(persons_.size());
    totals[kPlMonthly] = u"总缴存额： "_s;
    totals[kPlSubtotal] = FenShortText(totalFen_);
    rows.append(totals);
    return rows;
}

