/*
 * Turns number texts into exact integers and back into display text, so that money is rounded on
 * its decimal digits and not on a double. A text passes through decimalOf into a Decimal,
 * scaledRounded makes it a scaled integer, and shortestText or FenText writes it out; amounts in
 * words start from a double's text instead. Two scales are in use, fen and ten-thousandths of a
 * yuan, and must not be mixed. The rest converts account numbers, checks payment bounds through
 * the shared YJCECal, picks texts out of replies, clears rights flags and derives unlock codes.
 */
#include "Amounts.h"

#include "BusinessRecords.h"
#include "DateRules.h"
#include "Records.h"
#include "ServerIni.h"
#include "TextUtils.h"
#include "YJCECal.h"

#include <QCryptographicHash>

#include <iterator>
#include <limits>
#include <stdexcept>

namespace {

// A decimal number held exactly as its digits: value = (neg ? -1 : 1) * digits * 10^-scale.
struct Decimal {
    bool neg = false;
    QString digits; // without sign or point, at least one digit
    // Never larger than the number of digits, since each decimal counted here also adds a digit;
    // scaledRounded relies on this when it cuts the text.
    int scale = 0;
};

// Accepts an optional sign, digits and at most one point: "-12.50" gives neg, digits "1250" and
// scale 2. A text without a digit, such as "" or ".", fails, and d is then left partly filled.
bool parseDecimal(const QString& text, Decimal& d)
{
    const QString t = TrimBlanks(text);
    qsizetype i = 0;
    d = Decimal{};
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        d.neg = t[i++] == u'-';
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            d.digits += c;
            if (point)
                ++d.scale;
        } else {
            return false;
        }
    }
    return !d.digits.isEmpty();
}

// Exact decimal of a number text; forms the plain parser does not read (exponents) go through a double.
Decimal decimalOf(const QString& text)
{
    Decimal d;
    if (parseDecimal(text, d))
        return d;
    // "1e3" becomes 1000.0000000000 here and then parses. Infinity and NaN print as letters, so
    // the second parse refuses them.
    const double v = StrToFloat(text);
    if (!parseDecimal(QString::number(v, 'f', 10), d))
        throw std::invalid_argument("'" + text.toStdString() + "' is not a valid floating point value");
    return d;
}

bool hasNonZeroDigit(const QString& t)
{
    for (const QChar c : t)
        if (c >= u'1' && c <= u'9')
            return true;
    return false;
}

// The integer value of d * 10^places, rounded. halfEven chooses the tie rule (else away from zero).
qint64 scaledRounded(const Decimal& d, int places, bool halfEven)
{
    QString digits = d.digits;
    int scale = d.scale - places;
    // Fewer decimals than wanted: zeros are appended, so "5" to two places becomes "500".
    while (scale < 0) {
        digits += u'0';
        ++scale;
    }
    const QString whole = digits.left(digits.size() - scale);
    const QString rest = digits.right(scale);
    bool ok = true;
    // The whole part is empty for a text such as ".5" and counts as 0; one beyond 64 bits is
    // refused, not wrapped.
    qint64 v = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument("number out of range");
    if (!rest.isEmpty()) {
        const int first = rest[0].unicode() - u'0';
        const bool beyondHalf = hasNonZeroDigit(rest.mid(1));
        if (first > 5 || (first == 5 && (beyondHalf || !halfEven || v % 2 == 1)))
            ++v;
    }
    return d.neg ? -v : v;
}

// Shortest decimal text of v * 10^-scale.
QString shortestText(qint64 v, int scale)
{
    const bool neg = v < 0;
    QString digits = QString::number(neg ? -v : v);
    // Pads until at least one digit stands before the point: 5 with scale 2 becomes "005" and is
    // written "0.05".
    while (digits.size() <= scale)
        digits.prepend(u'0');
    QString text = digits.left(digits.size() - scale);
    QString frac = digits.right(scale);
    while (frac.endsWith(u'0'))
        frac.chop(1);
    if (!frac.isEmpty())
        text += u'.' + frac;
    return (neg && v != 0 ? QStringLiteral("-") : QString()) + text;
}

// c must be one of '0' to '9', as it indexes the word list directly.
QString digitWord(QChar c)
{
    static const QString words = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    return QString(words[c.unicode() - u'0']);
}

// The items of a "|"-separated text read the platform's way: blanks outside double quotes also end an
// item, double quotes group (a doubled quote inside stands for one), a trailing separator adds an
// empty item. A NUL ends the text.
QStringList DelimitedItems(const QString& text, QChar delimiter)
{
    QStringList items;
    qsizetype i = 0;
    // A NUL ends the text, as it does on the platform; read on, it would never be passed over.
    const qsizetype nul = text.indexOf(QChar(0));
    const qsizetype n = nul < 0 ? text.size() : nul;
    auto blank = [&](qsizetype at) { return at < n && text[at].unicode() >= 1 && text[at].unicode() <= 32; };
    while (blank(i))
        ++i;
    // Every pass ends behind the item it read and behind one separator. "a||b" gives "a", "" and
    // "b"; "a b" gives two items; a quote never closed takes the rest of the text.
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && text[i].unicode() > 32 && text[i] != delimiter)
                ++i;
            item = text.mid(start, i - start);
        }
        items << item;
        while (blank(i))
            ++i;
        if (i < n && text[i] == delimiter) {
            // Only a separator that is the very last character adds the empty item; with a blank
            // behind it, none is added.
            if (i + 1 == n)
                items << QString();
            do
                ++i;
            while (blank(i));
        }
    }
    return items;
}

// Shortest decimal text of a number text, as the platform writes a float (15 significant digits).
QString floatText(const QString& text)
{
    const double v = StrToFloat(text);
    QString t = QString::number(v, 'g', 15);
    // Exponent form appears for very large or very small values. 1e20 is written as 1 with twenty
    // zeros: the point ends the stripping, so zeros of the whole part stay. 0.00001 becomes "0".
    if (t.contains(u'e')) {
        // Not an amount; written out in full to the fen all the same, without trailing zeros.
        t = QString::number(v, 'f', 2);
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

} // namespace

// Moves the first eight digits behind "209" and raises the ninth by one, modulo ten:
// "123456789205" becomes "209123456780". A missing or non-digit ninth character counts as 0.
QString SuppAccountOf(const QString& basicAccount)
{
    const int d9 = basicAccount.size() >= 9 ? basicAccount[8].digitValue() : 0;
    return QStringLiteral("209") + basicAccount.left(8) + QString::number((qMax(d9, 0) + 1) % 10);
}

QString BasicAccountOf(const QString& suppAccount)
{
    const int d12 = suppAccount.size() >= 12 ? suppAccount[11].digitValue() : 0;
    // Adding 9 modulo ten takes back the one that SuppAccountOf added, without going negative: a
    // last digit of 0 returns to 9.
    return suppAccount.mid(3, 8) + QString::number((qMax(d12, 0) + 9) % 10) + QStringLiteral("205");
}

QString ZhlxOfName(const QString& name)
{
    if (name.isEmpty())
        return {};
    // Any name other than the basic one, even an unknown one, counts as supplementary; only an
    // empty name gives no code.
    return name == kBasicName ? QStringLiteral("10") : QStringLiteral("20");
}

QString NameOfZhlx(const QString& zhlx) { return zhlx == QLatin1String("10") ? kBasicName : kSuppName; }

QString ImportedAccountFault(const QString& account, bool basic)
{
    if (account.size() != 12)
        return QStringLiteral("的公积金账号必须为12位！");
    // The length is checked first, so both halves hold exactly six characters here.
    if (!IsIntegerText(account.left(6)) || !IsIntegerText(account.mid(6)))
        return QStringLiteral("的公积金账号不是数字！");
    if (basic && !account.endsWith(QLatin1String("205")))
        return QStringLiteral("的基本公积金账号格式错误！");
    if (!basic && !account.startsWith(QLatin1String("209")))
        return QStringLiteral("的补充公积金账号格式错误！");
    return {};
}

// Reads the number before the per cent sign and ignores what follows: "7%" gives "0.07" and "10%"
// gives "0.1". Ties go to even, so "12.5%" gives "0.12" and "13.5%" gives "0.14". Without a sign
// the result is "0.00".
QString PercentToRatio(const QString& text)
{
    const QString t = TrimBlanks(text);
    const qsizetype p = t.indexOf(u'%');
    if (p < 0)
        return QStringLiteral("0.00");
    // Rounding the per cent to a whole number is rounding the ratio to two decimals.
    return shortestText(scaledRounded(decimalOf(t.left(p)), 0, true), 2);
}

QString RatioToPercent(const QString& text)
{
    const Decimal d = decimalOf(text);
    bool ok = false;
    const qint64 v = d.digits.toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument("number out of range");
    // Multiplies the digits and keeps the scale, so nothing is rounded: "0.125" is 125 at scale 3,
    // then 12500, which reads "12.5%".
    return shortestText((d.neg ? -v : v) * 100, d.scale) + u'%';
}

qint64 FenOfText(const QString& yuanText)
{
    if (TrimBlanks(yuanText).isEmpty())
        return 0;
    return scaledRounded(decimalOf(yuanText), 2, false);
}

qint64 CurrencyOfText(const QString& yuanText)
{
    if (TrimBlanks(yuanText).isEmpty())
        return 0;
    return scaledRounded(decimalOf(yuanText), 4, true);
}

// Digit by digit from the right into one buffer: a batch writes a deposit for every row.
QString FenText(qint64 fen)
{
    // Subtracting in unsigned arithmetic gives the magnitude even for the lowest qint64, whose
    // negation does not fit a qint64. The longest text, 19 digits with point and sign, fits the 24
    // characters.
    quint64 a = fen < 0 ? quint64(0) - quint64(fen) : quint64(fen);
    char16_t text[24];
    char16_t* const end = text + std::size(text);
    char16_t* p = end;
    *--p = char16_t(u'0' + a % 10);
    a /= 10;
    *--p = char16_t(u'0' + a % 10);
    a /= 10;
    *--p = u'.';
    // Runs at least once, so amounts below one yuan keep a zero before the point: -5 gives
    // "-0.05".
    do {
        *--p = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a != 0);
    if (fen < 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

QString FenShortText(qint64 fen) { return shortestText(fen, 2); }

QString MoneyText(const QString& text) { return FenText(FenOfText(text)); }

QString YuanText(const QString& text) { return QStringLiteral("￥") + MoneyText(text); }

QString MoneyTextOrBlank(const QString& text)
{
    const QString m = MoneyText(text);
    // Compared after rounding, so an amount such as "0.004" is blank too.
    return m == QLatin1String("0.00") ? QString() : m;
}

QString ZeroIfEmpty(const QString& text) { return text.isEmpty() ? QStringLiteral("0") : text; }

// Writes the whole part from the right, k being the place counted from 1, then the two decimals.
// "1234.56" gives 壹仟贰佰叁拾肆圆伍角陆分.
QString AmountInWords(const QString& amountText)
{
    static const QString places[4] = {QStringLiteral("仟"), QString(), QStringLiteral("拾"), QStringLiteral("佰")};
    const QString num = floatText(amountText);
    qsizetype p = num.lastIndexOf(u'.') + 1;
    QString suffix = QStringLiteral("圆");
    if (p == 0) {
        // Without a point, p is set as if one followed the last digit, so the whole part is the
        // full text and the decimals are empty.
        p = num.size() + 1;
        suffix = QStringLiteral("圆整");
    }
    const QString whole = num.left(p - 1);
    QString result;
    if (p > 2) {
        int prev = 0;
        for (qsizetype i = whole.size() - 1, k = 1; i >= 0; --i, ++k) {
            const QChar c = whole[i];
            if (c == u'-') {
                result.prepend(QStringLiteral("负"));
                continue;
            }
            const int digit = c.digitValue();
            QString word;
            if (digit > 0) {
                // The unit repeats every four places: k = 1, 5 and 9 have none, 2 and 6 take 拾.
                // The group's own word is added at places 5 and 9.
                word = digitWord(c) + places[k % 4];
                if (k == 5)
                    word += QStringLiteral("万");
                else if (k == 9)
                    word += QStringLiteral("亿");
            } else if (k == 9) {
                word = QStringLiteral("亿");
            } else if (k == 5 && hasNonZeroDigit(whole.mid(qMax<qsizetype>(0, whole.size() - 8),
                                                             qMin<qsizetype>(4, whole.size() - 4)))) {
                word = QStringLiteral("万");
            } else if (prev != 0) {
                // Also an empty ten-thousands group above 100 million: "壹亿零伍仟", not "壹亿万伍仟".
                word = QStringLiteral("零");
            }
            result.prepend(word);
            prev = digit;
        }
    } else if (p == 2) {
        result = whole == QLatin1String("0") ? QStringLiteral("零") : digitWord(whole[0]);
    }
    result += suffix;
    const QString decimals = num.mid(p);
    if (decimals.size() >= 1 && decimals[0] != u'0')
        result += digitWord(decimals[0]) + QStringLiteral("角");
    if (decimals.size() >= 2 && decimals[1] != u'0')
        result += digitWord(decimals[1]) + QStringLiteral("分");
    return result;
}

bool CheckSuppMonthRange(const QString& firstMonth, const QString& lastMonth, const QString& zhlx,
                         QString& message, qint64 monthlyAmount, const QString& /*personalAccount*/)
{
    // The months are compared as text, so both must have the same year-first form. A reversed
    // range fails without setting a message.
    if (firstMonth > lastMonth)
        return false;
    // Resets the shared calculator to the range moved back one month; the year, base limits and
    // ratios read below depend on this call.
    YJCECal.IniYJCECal(YmSubMonths(firstMonth, 1), YmSubMonths(lastMonth, 1));
    if (YJCECal.sZkwYear() == QLatin1String("0")) {
        message = QStringLiteral("网上不办理2015年7月之前的补缴。");
        return false;
    }
    const qint64 upper = YJCECal.CalculateYJCE(CurrencyOfFen(StrToInt64(YJCECal.sJCJS_Max()) * 100), YJCECal.maxBL(zhlx));
    const qint64 lower = YJCECal.CalculateYJCE(CurrencyOfFen(StrToInt64(YJCECal.sJCJS_Min()) * 100), YJCECal.minBL(zhlx));
    // Whole yuan become fen, the unit the bounds are compared in. An amount equal to either bound
    // passes.
    const qint64 amount = monthlyAmount * 100;
    if (amount < lower || amount > upper) {
        message = QStringLiteral("月补缴金额不能超出当年月缴存上下限！");
        return false;
    }
    return true;
}

void ClearZlHbjInfo() { ZLHBJInfo = TZLHBJInfo{}; }

void InTransitText(const QString& replyText, const QString& account, QString& text)
{
    const qsizetype bar = replyText.indexOf(u'|');
    // The text before the first bar is dropped, but the bar itself stays.
    const QString t = bar < 0 ? replyText : replyText.mid(bar);
    if (t.contains(QStringLiteral("汇缴在途"))) {
        text = QStringLiteral("单位有汇缴在途");
    } else if (FtpParams.ErrorMsgRecordInfo.contains(QStringLiteral("补缴在途"))) {
        text = QStringLiteral("单位有补缴在途");
    } else if (!account.isEmpty() && t.contains(account)) {
        // Takes the first item whose last 12 characters are the account. If the account occurs
        // elsewhere but ends no item, text keeps the caller's value.
        for (const QString& item : DelimitedItems(t, u'|'))
            if (item.right(12) == account) {
                text = item;
                break;
            }
    } else {
        text = t;
    }
}

// Only withdraws rights: without isSPZLJ no flag changes, and none is ever set to true.
void ApplySpzljRights()
{
    if (!SysInfo.isSPZLJ)
        return;
    for (bool* flag : {&SysInfo.isHJZL, &SysInfo.isKHZL, &SysInfo.isZRZL, &SysInfo.isZCZL, &SysInfo.isDZCTJZL,
                       &SysInfo.isDXHTJZL, &SysInfo.isQFZL, &SysInfo.isFCZL, &SysInfo.isPLZL, &SysInfo.isDWZHXH,
                       &SysInfo.isDWJCZM, &SysInfo.isDWJCWDBG, &SysInfo.isDWBCZHKH, &SysInfo.isDWZHXXXG,
                       &SysInfo.isWTKK, &SysInfo.isBLTZ})
        *flag = false;
}

QString TestCardId() { return ReadServerIniValue(QStringLiteral("TestCard"), QStringLiteral("307@RK887460931205")); }

bool IsTestCard(const QString& cardId) { return cardId == TestCardId(); }

QString MakeRatioUnlockCode(const QString& unitAccount, int variant)
{
    // Each variant mixes the account with a tag of its own and keeps 7 decimal digits of the digest.
    static const char* const tags[5] = {"JB-LOW-0", "JB-LOW-1", "JB-LOW-5", "JB-LOW-6", "JB-LOW-4"};
    if (variant < 0 || variant > 4)
        return {};
    const QByteArray digest = QCryptographicHash::hash(QByteArray(tags[variant]) + ':' + unitAccount.toUtf8(),
                                                       QCryptographicHash::Sha256);
    // The first eight digest bytes form one number, highest byte first. The cast to quint8 keeps
    // bytes above 127 from being sign-extended over the bits already collected.
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | quint8(digest[i]);
    // Padded with zeros to seven characters, so a remainder of 42 gives "0000042".
    return QStringLiteral("%1").arg(v % 10000000ULL, 7, 10, QLatin1Char('0'));
}

bool CheckRatioUnlockCode(const QString& unitAccount, const QString& typedCode, int variant)
{
    const QString code = MakeRatioUnlockCode(unitAccount, variant);
    // An unknown variant yields an empty code; without the first test an empty input would match
    // it.
    return !code.isEmpty() && typedCode == code;
}

std::optional<qint64> CurrencyOfTextOpt(const QString& yuanText)
{
    try {
        return CurrencyOfText(yuanText);
    } catch (const std::invalid_argument&) {
        // Numbers too large for the type also arrive here, because scaledRounded reports them with
        // the same exception.
        return std::nullopt;
    }
}

std::optional<qint64> CurrencyOfTextBounded(const QString& yuanText)
{
    if (const std::optional<qint64> v = CurrencyOfTextOpt(yuanText))
        return v;
    // Separates the two reasons for a missing value: a text that is no number stays empty, while
    // "1e20" gives the highest qint64 and "-1e20" the lowest.
    if (!IsFloatText(yuanText))
        return std::nullopt;
    return TrimBlanks(yuanText).startsWith(u'-') ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}
