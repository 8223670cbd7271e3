/*
 * Reads and converts ID numbers by fixed positions: six characters, the birth date, then three
 * more, the last of which tells the sex by its parity. The 15-character form has a two-digit year,
 * read as 19xx, and no check character; the 18-character form has both the century and that
 * character. The length of the text decides which positions apply, and IsBelowRetireAge combines
 * the birth date with the sex bit.
 */
#include "IdCard.h"

#include "DateRules.h"
#include "TextUtils.h"

#include <QDate>

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool allDigits(const QString& t)
{
    for (const QChar c : t)
        if (!isDigit(c))
            return false;
    return !t.isEmpty();
}

bool oddDigit(QChar c) { return isDigit(c) && (c.unicode() - u'0') % 2 == 1; }

} // namespace

QString AddIdCheckDigit(const QString& first17)
{
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        // Missing and non-digit characters count as 0 in the sum, but the returned text keeps its
        // input unchanged.
        const QChar c = i < first17.size() ? first17[i] : QChar(u'0');
        sum += (isDigit(c) ? c.unicode() - u'0' : 0) * weights[i];
    }
    // A sum of 167 leaves 2 after division by 11, which picks 'X'.
    return first17 + QChar::fromLatin1(checks[sum % 11]);
}

bool IsValidId18(const QString& id)
{
    // The digit test comes first because IsDayText throws on a year or month that is not a number.
    if (id.size() != 18 || !allDigits(id.left(17)))
        return false;
    if (!isDigit(id[17]) && id[17] != u'X')
        return false;
    if (!IsMonthText(id.mid(10, 2)) || !IsDayText(id.mid(6, 4), id.mid(10, 2), id.mid(12, 2)))
        return false;
    return AddIdCheckDigit(id.left(17)) == id;
}

bool IsValidId15Date(const QString& id)
{
    // A year that is not a number would make the day check throw; such an ID is simply not valid.
    if (!allDigits(id.mid(6, 2)) || !IsMonthText(id.mid(8, 2)))
        return false;
    return IsDayText(QStringLiteral("19") + id.mid(6, 2), id.mid(8, 2), id.mid(10, 2));
}

// Six characters, "19" and the remaining nine make the 17 the check character is computed from.
QString Id15To18(const QString& id15) { return AddIdCheckDigit(id15.left(6) + QStringLiteral("19") + id15.mid(6, 9)); }

// Drops the century and the check character, so births in 1905 and 2005 give the same short form.
QString Id18To15(const QString& id18) { return id18.left(6) + id18.mid(8, 9); }

QString OtherIdForm(const QString& id)
{
    if (id.size() == 15)
        return Id15To18(id);
    if (id.size() == 18)
        return Id18To15(id);
    return id;
}

bool IsSameId(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (a.size() == 18 && b.size() == 15)
        return Id18To15(a) == b;
    if (a.size() == 15 && b.size() == 18)
        return Id15To18(a) == b;
    return false;
}

QString IdBirthDate(const QString& id)
{
    const QString t = TrimBlanks(id);
    if (t.size() == 15)
        return QStringLiteral("19") + t.mid(6, 6);
    if (t.size() == 18)
        return t.mid(6, 8);
    return {};
}

QString IdBirthDateDashed(const QString& id)
{
    const QString t = TrimBlanks(id);
    if (t.size() != 18)
        return {};
    return t.mid(6, 4) + u'-' + t.mid(10, 2) + u'-' + t.mid(12, 2);
}

QString IdBirthMonth(const QString& id)
{
    const QString t = TrimBlanks(id);
    if (t.size() == 15)
        return QStringLiteral("19") + t.mid(6, 4);
    if (t.size() == 18)
        return t.mid(6, 6);
    return {};
}

QString IdBirthDateSex(const QString& id)
{
    if (id.size() == 15)
        return QStringLiteral("19") + id.mid(6, 6) + (oddDigit(id[14]) ? u'1' : u'2');
    if (id.size() == 18)
        return id.mid(6, 8) + (oddDigit(id[16]) ? u'1' : u'2');
    return {};
}

QString IdSexBit(const QString& id)
{
    if (id.isEmpty())
        return {};
    // The two century digits move the sex digit from index 14 to 16, so one index serves both
    // forms.
    const QString full = id.size() == 15 ? Id15To18(id) : id;
    // Too short to hold a sex character: no answer rather than a guess.
    if (full.size() < 17)
        return {};
    return oddDigit(full[16]) ? QStringLiteral("1") : QStringLiteral("0");
}

QString Id18SexBit(const QString& id)
{
    if (id.size() != 18)
        return {};
    return oddDigit(id[16]) ? QStringLiteral("1") : QStringLiteral("0");
}

bool IsBelowRetireAge(const QString& id, const QString& today)
{
    const QString birth = IdBirthDate(id);
    if (birth.size() != 8 || !allDigits(birth))
        return false;
    // IdBirthDate trims its own input but IdSexBit does not, hence the trim here.
    const int years = IdSexBit(TrimBlanks(id)) == QLatin1String("1") ? 60 : 50;
    // Dates compare as yyyymmdd numbers: a man born 19650820 gets 20250820 and is below the age
    // through 20250819. A 29 February moved into a common year still sorts correctly.
    const qint64 retire = (birth.left(4).toLongLong() + years) * 10000 + birth.mid(4).toLongLong();
    const QString now = today.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) : today;
    return now.toLongLong() < retire;
}
