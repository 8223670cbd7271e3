/*
 * Turns Excel format codes and stored doubles into display text, and converts between day serials
 * and Qt dates. formatNumber leads: General codes go to generalText, date codes through
 * dateTimeFromSerial to one of three fixed layouts, and the rest are split into sections for
 * patternText to render. Codes are classified on a stripped copy, so letters in quoted text don't
 * make a number look like a date. Patterns that can't be laid out and serials outside the date
 * range fall back to generalText instead of failing.
 */
#include "NumberFormat.h"

#include <QRegularExpression>

#include <cmath>

namespace zkw::workbook {

namespace {

struct BuiltinFormat {
    int id;
    const char* code;
};

// Ids 27-36 and 50-58 are the Chinese (PRC) locale's date formats.
const BuiltinFormat kBuiltins[] = {
    {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"}, {10, "0.00%"},
    {11, "0.00E+00"}, {12, "# ?/?"}, {13, "# ?\?/??"}, {14, "yyyy/m/d"}, {15, "d-mmm-yy"}, {16, "d-mmm"},
    {17, "mmm-yy"}, {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"}, {20, "h:mm"}, {21, "h:mm:ss"},
    {22, "yyyy/m/d h:mm"}, {27, "yyyy\"年\"m\"月\""}, {28, "m\"月\"d\"日\""}, {29, "m\"月\"d\"日\""},
    {30, "m-d-yy"}, {31, "yyyy\"年\"m\"月\"d\"日\""}, {32, "h\"时\"mm\"分\""}, {33, "h\"时\"mm\"分\"ss\"秒\""},
    {34, "上午/下午h\"时\"mm\"分\""}, {35, "上午/下午h\"时\"mm\"分\"ss\"秒\""}, {36, "yyyy\"年\"m\"月\""},
    {37, "#,##0 ;(#,##0)"}, {38, "#,##0 ;[Red](#,##0)"}, {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"}, {45, "mm:ss"}, {46, "[h]:mm:ss"}, {47, "mmss.0"}, {48, "##0.0E+0"},
    {49, "@"}, {50, "yyyy\"年\"m\"月\""}, {51, "m\"月\"d\"日\""}, {52, "yyyy\"年\"m\"月\""},
    {53, "m\"月\"d\"日\""}, {54, "m\"月\"d\"日\""}, {55, "上午/下午h\"时\"mm\"分\""},
    {56, "上午/下午h\"时\"mm\"分\"ss\"秒\""}, {57, "yyyy\"年\"m\"月\""}, {58, "m\"月\"d\"日\""},
};

// The code without quoted literals, escapes, [colour]/[condition] blocks, "_x" and "*x".
QString bareCode(const QString& code)
{
    // Letters come out in lower case, so callers test one case only. "[h]:mm" gives "h:mm", while
    // "[Red]0.00" gives "0.00".
    QString out;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            // An unclosed quote swallows the rest of the code: i moves to the end and the loop
            // stops.
            i = end < 0 ? code.size() : end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            // Elapsed-time blocks ([h], [mm], [ss]) are time parts.
            if (!inner.isEmpty() && (inner.at(0) == u'h' || inner.at(0) == u'm' || inner.at(0) == u's'))
                out += inner;
            i = end < 0 ? code.size() : end;
        } else {
            out += c.toLower();
        }
    }
    return out;
}

QString firstSection(const QString& code)
{
    // ';' inside quotes does not split.
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code.at(i) == u'"')
            quoted = !quoted;
        else if (code.at(i) == u';' && !quoted)
            return code.left(i);
    }
    return code;
}

// Whole numbers written out in full, with at most 15 significant digits as Excel keeps them.
QString wholeNumberText(double value)
{
    // Below 1e15 fixed notation stays within 15 digits anyway. From there on, 14 decimals in
    // exponent form round to 15 significant digits, and zeros fill the places up to the exponent:
    // -110101199001011234 ends as -110101199001011000.
    if (std::fabs(value) < 1e15)
        return QString::number(value, 'f', 0);
    const QString e = QString::number(value, 'e', 14); // "-1.10101199001011e+17"
    const qsizetype ePos = e.indexOf(u'e');
    const int exponent = e.mid(ePos + 1).toInt();
    QString digits = e.left(ePos);
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    digits.remove(u'.');
    while (digits.size() < exponent + 1)
        digits += u'0';
    digits.truncate(exponent + 1);
    return negative ? u'-' + digits : digits;
}

QString generalText(double value, const QString& literal)
{
    // Stored digits win over the double when they form a plain whole number, since a double can't
    // hold 18 digits exactly. Literals with leading zeros, decimals or an exponent don't match and
    // are formatted from the value.
    static const QRegularExpression plainWhole(QStringLiteral("^-?(0|[1-9][0-9]*)$"));
    if (!literal.isEmpty() && plainWhole.match(literal).hasMatch())
        return literal;
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e21)
        return wholeNumberText(value);
    // Fifteen significant digits hide binary noise: the sum of 0.1 and 0.2 shows as 0.3.
    QString text = QString::number(value, 'g', 15);
    if (text.contains(u'e') && std::fabs(value) >= 1)
        text = QString::number(value, 'f', 15 - int(std::floor(std::log10(std::fabs(value)))) - 1);
    return text;
}

// A comma goes in wherever the count of digits still to come is a multiple of three: 1234567 gets
// one before the 2 and one before the 5.
QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

// Codes made of 0 # . , % and literal text around them; anything else falls back to General.
QString patternText(double value, const QString& section, const QString& literal)
{
    QString prefix, suffix, pattern;
    bool inPattern = false, afterPattern = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        QString lit;
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            lit = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            i = end < 0 ? section.size() : end;
        } else if (c == u'\\' && i + 1 < section.size()) {
            lit = section.at(++i);
        } else if (c == u'_') {
            ++i;
            // "_x" asks for a gap as wide as x; one space takes its place.
            lit = QStringLiteral(" ");
        } else if (c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype end = section.indexOf(u']', i + 1);
            i = end < 0 ? section.size() : end;
        } else if (c == u'0' || c == u'#' || c == u'?' || c == u'.' || (c == u',' && inPattern)) {
            // A digit after a literal that already closed the pattern, as in "000-0000", can't be
            // laid out as one number, so General takes over.
            if (afterPattern)
                return generalText(value, literal);
            inPattern = true;
            pattern += c;
        } else if (c == u'%') {
            pattern += c;
        } else if (c == u'E' || c == u'e' || c == u'/' || c == u'@') {
            return generalText(value, literal);
        } else {
            lit = c;
        }
        if (!lit.isEmpty()) {
            if (inPattern)
                afterPattern = true;
            (inPattern ? suffix : prefix) += lit;
        }
    }
    // A section of literal text alone shows just that text, and an empty section shows nothing.
    if (pattern.isEmpty())
        return prefix + suffix;
    const bool percent = pattern.contains(u'%');
    pattern.remove(u'%');
    // In "#,##0," the last comma is chopped and 1234567 becomes 1234.567, which shows as 1,235.
    // The comma between the digits stays and switches grouping on.
    while (pattern.endsWith(u',')) { // trailing commas scale by thousands
        pattern.chop(1);
        value /= 1000;
    }
    if (percent)
        value *= 100;
    // Zeros are places that must show, # and ? places that may. For 1234.5 in "#,##0.0#" fracAll
    // is 2 and fracZeros is 1: the text 1234.50 loses its last 0, and grouping gives 1,234.5.
    const qsizetype dot = pattern.indexOf(u'.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int fracZeros = int(fracPart.count(u'0'));
    const int fracAll = int(fracPart.size());
    const int intZeros = int(intPart.count(u'0'));
    const bool grouping = intPart.contains(u',');

    QString text = QString::number(std::fabs(value), 'f', fracAll);
    QString whole = text, fraction;
    if (const qsizetype p = text.indexOf(u'.'); p >= 0) {
        whole = text.left(p);
        fraction = text.mid(p + 1);
    }
    if (std::fabs(value) >= 1e15)
        whole = wholeNumberText(std::trunc(std::fabs(value)));
    while (fraction.size() > fracZeros && fraction.endsWith(u'0'))
        fraction.chop(1);
    // Without a 0 left of the point, as in "#.##", 0.5 shows as .5.
    if (whole == u"0" && intZeros == 0)
        whole.clear();
    // Padding comes before grouping so that the added zeros are grouped too: 12 in "0,000" becomes
    // 0,012.
    while (whole.size() < intZeros)
        whole.prepend(u'0');
    if (grouping)
        whole = groupThousands(whole);
    QString number = whole;
    if (dot >= 0 && (!fraction.isEmpty() || fracAll == 0))
        number += u'.' + fraction;
    if (number.endsWith(u'.') && fracAll > 0)
        number.chop(1);
    // The sign is dropped when rounding leaves only zeros: -0.001 in "0.00" shows 0.00.
    const bool negative = value < 0 && number.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix + (percent ? "%" : "");
}

} // namespace

QString builtinFormatCode(int id)
{
    for (const BuiltinFormat& f : kBuiltins)
        if (f.id == id)
            return QString::fromUtf8(f.code);
    return {};
}

bool isBuiltinDateFormatId(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

bool formatHasDate(const QString& code)
{
    const QString bare = bareCode(firstSection(code));
    if (bare.contains(u'y') || bare.contains(u'd'))
        return true;
    // "m" is a month unless it follows h or precedes s.
    static const QRegularExpression minute(QStringLiteral("h+[^a-z]*m+|m+[^a-z]*s"));
    // Minutes are cut out before the search for a month: "h:mm:ss" loses "h:mm" and has no m left,
    // while a lone "mmm" stays and counts as a date.
    QString rest = bare;
    rest.remove(minute);
    return rest.contains(u'm') && !rest.contains(QStringLiteral("general"));
}

bool formatHasTime(const QString& code)
{
    const QString bare = bareCode(firstSection(code));
    return bare.contains(u'h') || bare.contains(u's');
}

bool isZeroPadding(const QString& code)
{
    // At least two zeros are needed, as "0" alone pads nothing. A decimal point or a literal in
    // the section rules it out too.
    static const QRegularExpression zeros(QStringLiteral("^0{2,}$"));
    return zeros.match(firstSection(code)).hasMatch();
}

bool isDateFormat(const QString& code)
{
    if (code.isEmpty() || code.compare(u"general", Qt::CaseInsensitive) == 0)
        return false;
    return formatHasDate(code) || (formatHasTime(code) && !bareCode(code).contains(QStringLiteral("general")));
}

QString formatNumber(double value, const QString& code, const QString& literal)
{
    if (code.isEmpty() || code.compare(u"general", Qt::CaseInsensitive) == 0 || code == u"@")
        return generalText(value, literal);
    if (isDateFormat(code)) {
        const QDateTime dt = dateTimeFromSerial(value);
        if (!dt.isValid())
            return generalText(value, literal);
        const bool hasDate = formatHasDate(code), hasTime = formatHasTime(code);
        if (hasDate && hasTime)
            return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        return hasDate ? dt.toString(QStringLiteral("yyyy-MM-dd")) : dt.toString(QStringLiteral("hh:mm:ss"));
    }
    // Sections: positive;negative;zero. The negative section shows the sign itself.
    QStringList sections;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code.at(i) == u'"')
            quoted = !quoted;
        else if (code.at(i) == u';' && !quoted) {
            sections << code.mid(start, i - start);
            start = i + 1;
        }
    }
    sections << code.mid(start);
    // The magnitude is passed because the negative section draws its own sign: -5 in
    // "#,##0.00;(#,##0.00)" gives (5.00). The literal is held back, since its minus would return
    // if the pattern fell back to General. With a single section patternText adds the minus
    // itself.
    if (value < 0 && sections.size() >= 2)
        return patternText(-value, sections.at(1), {});
    if (value == 0 && sections.size() >= 3)
        return patternText(value, sections.at(2), {});
    return patternText(value, sections.at(0), literal);
}

QDateTime dateTimeFromSerial(double serial)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return {};
    double days = std::floor(serial);
    // Round to the second so 0.99999 of a day does not show 23:59:59 for midnight.
    qint64 seconds = qint64(std::llround((serial - days) * 86400.0));
    // The carry must come before the base is chosen, as it can move day 60 to 61. For 1.999999 the
    // seconds round to 86400, which becomes midnight of day 2.
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    // The 1900 system counts a 29 February 1900 that never was.
    const QDate base = days < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    // Serial 1 is 1 January 1900 and 61 is 1 March; 60, the day that never was, lands on 1 March
    // as well.
    return QDateTime(base.addDays(qint64(days)), QTime(0, 0).addSecs(int(seconds)));
}

double serialFromDate(const QDate& date)
{
    // Counting from 30 December 1899 fits from 1 March 1900 (61) on. Earlier dates come out one
    // too high, so 1 January 1900 counts 2 and is lowered to 1; 60 is never returned. An invalid
    // date counts 0 days and gives -1, which dateTimeFromSerial rejects.
    const qint64 days = QDate(1899, 12, 30).daysTo(date);
    return double(days < 61 ? days - 1 : days);
}

double serialFromDateTime(const QDateTime& dateTime)
{
    // The time is a fraction of the day, so 18:00 adds 0.75. Milliseconds are kept here, but
    // dateTimeFromSerial rounds them to seconds on the way back.
    return serialFromDate(dateTime.date()) + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace zkw::workbook
