/*
 * Converts months, dates and sex codes between text forms, and checks text typed as a year, month,
 * day, time or mobile number. The month and date conversions cut at fixed positions without
 * checking, so their input must already have the right shape. Text of unknown shape goes to
 * DateTimeOfText, which tries a hand-written reader first and Qt's format parser when that
 * declines; DateOfText and IsDateTimeText build on it.
 */
#include "DateRules.h"

#include "TextUtils.h"

#include <QDateTime>

namespace {

QString two(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }
QString four(int y) { return QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0')); }

int yearOf(const QString& ym) { return int(StrToInt64(ym.left(4))); }
int monthOf(const QString& ym) { return int(StrToInt64(ym.mid(4, 2))); }

bool wholeNumber(const QString& t, int& value)
{
    bool ok = false;
    value = t.toInt(&ok, 10);
    return ok;
}

} // namespace

QString YmAddMonths(const QString& ym, int n)
{
    // The month may run past 12 here and is carried into the year below: "202411" plus 3 gives m =
    // 14, so 2024 + 1 and 14 % 12 = 2, that is "202502".
    const int m = monthOf(ym) + n;
    if (m <= 12)
        return ym.left(4) + two(m);
    const int year = yearOf(ym) + m / 12;
    if (m % 12 != 0)
        return four(year) + two(m % 12);
    // A multiple of 12 is December of the year before the one the division gives: "202411" plus 13
    // gives m = 24 and year = 2026, so "202512".
    return four(year - 1) + QStringLiteral("12");
}

QString YmSubMonths(const QString& ym, int n)
{
    const int m = monthOf(ym) - n;
    if (m > 0)
        return ym.left(4) + two(m);
    // "202401" less 2 gives m = -1, so a year is borrowed: 2023 and -1 + 12 = 11, that is
    // "202311".
    return four(yearOf(ym) - 1) + two(m + 12);
}

int YmMonthCount(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return -1;
    const int y1 = yearOf(from);
    const int y2 = yearOf(to);
    if (y1 > y2)
        return -1;
    // The + 1 counts both end months: "202311" to "202402" is 12 + 2 - 11 + 1 = 4.
    return (y2 - y1) * 12 + monthOf(to) - monthOf(from) + 1;
}

QString DateToYm(const QString& date) { return date.left(4) + date.mid(5, 2); }

QChar DateSeparator() { return u'-'; }

QString YmdToDate(const QString& ymd)
{
    return ymd.left(4) + DateSeparator() + ymd.mid(4, 2) + DateSeparator() + ymd.mid(6, 2);
}

QString DateToYmd(const QString& date) { return date.left(4) + date.mid(5, 2) + date.mid(8, 2); }

QString BeforeDateSep(const QString& text)
{
    const QString t = TrimBlanks(text);
    const qsizetype p = t.indexOf(DateSeparator());
    return p < 0 ? QString() : t.left(p);
}

QString AfterDateSep(const QString& text)
{
    const QString t = TrimBlanks(text);
    const qsizetype p = t.indexOf(DateSeparator());
    return p < 0 ? QString() : t.mid(p + 1);
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The 0 makes IsDayText refuse any day of a month that does not exist.
    if (month < 1 || month > 12)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

bool IsYearText(const QString& text)
{
    const QString t = TrimBlanks(text);
    int v = 0;
    return t.size() == 4 && wholeNumber(t, v);
}

bool IsMonthText(const QString& text)
{
    const QString t = TrimBlanks(text);
    int v = 0;
    return (t.size() == 1 || t.size() == 2) && wholeNumber(t, v) && v >= 1 && v <= 12;
}

bool IsDayText(const QString& year, const QString& month, const QString& day)
{
    const QString t = TrimBlanks(day);
    int d = 0;
    // The day is checked before year and month are converted, so a bad day gives false even where
    // those would throw.
    if ((t.size() != 1 && t.size() != 2) || !wholeNumber(t, d))
        return false;
    const int y = int(StrToInt64(year));
    const int m = int(StrToInt64(month));
    return d >= 1 && d <= DaysInMonth(y, m);
}

namespace {

// The formats the dates and times of the program's files come in, tried in this order.
QDateTime DateTimeByFormats(const QString& t)
{
    static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd HH:mm",
                                          "yyyy-MM-dd H:mm",     "yyyy-M-d H:mm:ss",   "yyyy-M-d H:mm",
                                          "yyyy-M-d"};
    for (const char* f : formats)
        if (const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f)); d.isValid())
            return d;
    return {};
}

// Digits [pos, pos + n) as a number; false when any is not an ASCII digit.
bool digitsAt(QStringView t, qsizetype pos, qsizetype n, int& value)
{
    // Callers keep pos + n inside the text and n at 4 or less, so value cannot overflow.
    value = 0;
    for (qsizetype i = pos; i < pos + n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    return true;
}

// Digits from pos up to `stop` (or the end), between min and max of them.
bool fieldAt(QStringView t, qsizetype& pos, char16_t stop, qsizetype min, qsizetype max, int& value)
{
    qsizetype end = pos;
    while (end < t.size() && t[end] != stop)
        ++end;
    // The length is tested before the digits are read, and pos moves only on success, to the stop
    // character or the end.
    if (end - pos < min || end - pos > max || !digitsAt(t, pos, end - pos, value))
        return false;
    pos = end;
    return true;
}

// What every one of the formats reads, in plain ASCII ("yyyy-M-d", then " H:mm" and ":ss" as
// options), read without the time zone's rules; false leaves the text to the formats themselves.
bool PlainDateTime(QStringView t, QDate& date, QTime& time, bool& hasTime)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    qsizetype pos = 4;
    // Eight characters is the shortest form, "yyyy-M-d", which makes t[4] readable. The month may
    // run to the end of the text, hence the test of pos before the second dash is read.
    if (t.size() < 8 || !digitsAt(t, 0, 4, y) || t[pos++] != u'-' || !fieldAt(t, pos, u'-', 1, 2, mo) ||
        pos == t.size() || t[pos++] != u'-' || !fieldAt(t, pos, u' ', 1, 2, d))
        return false;
    hasTime = pos < t.size();
    if (hasTime) {
        ++pos;
        // The hour ends on a colon or at the end of the text; requiring three more characters
        // rules out the end, so pos + 1 is the first minute digit.
        if (!fieldAt(t, pos, u':', 1, 2, h) || t.size() - pos < 3 || !digitsAt(t, pos + 1, 2, mi))
            return false;
        pos += 3;
        // Anything left must be exactly ":ss"; with nothing left, s stays 0.
        if (pos < t.size() && (t.size() - pos != 3 || t[pos] != u':' || !digitsAt(t, pos + 1, 2, s)))
            return false;
    }
    date = QDate(y, mo, d);
    time = QTime(h, mi, s);
    return date.isValid() && time.isValid();
}

} // namespace

QDateTime DateTimeOfText(const QString& text)
{
    const QString t = TrimBlanks(text);
    if (t.isEmpty())
        return {};
    QDate date;
    QTime time;
    bool hasTime = false;
    if (PlainDateTime(t, date, time, hasTime)) {
        // A time the local clock skips is left to the formats.
        const QDateTime d(date, time);
        // QDateTime may move a skipped local time to one that exists, so the result counts only if
        // it gives back the same date and time.
        if (d.isValid() && d.date() == date && d.time() == time)
            return d;
    }
    return DateTimeByFormats(t);
}

QDate DateOfText(const QString& text)
{
    const QString t = TrimBlanks(text);
    if (t.isEmpty())
        return {};
    QDate date;
    QTime time;
    bool hasTime = false;
    // A bare date is never turned into a local time here, so a zone that skips midnight cannot
    // affect it.
    if (PlainDateTime(t, date, time, hasTime) && !hasTime)
        return date;
    return DateTimeOfText(text).date();
}

bool IsDateTimeText(const QString& text) { return DateTimeOfText(text).isValid(); }

bool IsMobileNo(const QString& text)
{
    if (text.size() != 11 || TrimBlanks(text).size() != 11)
        return false;
    if (text[0] != u'1' || text[1] < u'3' || text[1] > u'9')
        return false;
    for (int i = 2; i < 11; ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    return true;
}

QString SexCodeOfDigit(const QString& digitText)
{
    if (digitText.isEmpty())
        return {};
    // Odd gives "1" and even "2", while SexBitOfName and SexFromCoreCode use "0" beside "1".
    return StrToInt64(digitText) % 2 != 0 ? QStringLiteral("1") : QStringLiteral("2");
}

QString SexNameOfDigit(const QString& digitText)
{
    if (digitText.isEmpty())
        return {};
    return StrToInt64(digitText) % 2 != 0 ? QStringLiteral("男") : QStringLiteral("女");
}

QString SexBitOfName(const QString& name)
{
    if (name.isEmpty())
        return {};
    return name == QStringLiteral("男") ? QStringLiteral("1") : QStringLiteral("0");
}

QString SexFromCoreCode(const QString& code)
{
    const QString t = TrimBlanks(code);
    if (t.isEmpty())
        return {};
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return {};
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // The comparison is on the number, so "0110" equals "110". Digits too long for 64 bits clear
    // ok and end as "9".
    if (ok && v == 220)
        return QStringLiteral("0");
    if (ok && v == 110)
        return QStringLiteral("1");
    return QStringLiteral("9");
}
