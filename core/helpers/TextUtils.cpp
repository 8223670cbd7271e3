/*
 * Gives the businesses small text functions that hold no state and return new text, leaving their
 * input unchanged. Trimming sits underneath most of the parsing: splitting, fixed-width cutting
 * and number conversion all drop characters up to code 32 at both ends. The conversions report bad
 * input by exception, while the yes-or-no checks return a bool. Item codes are taken out in one
 * place and compared by the combo search.
 */
#include "TextUtils.h"

#include "Messages.h"

#include <limits>
#include <stdexcept>

namespace {

bool isBlank(QChar c) { return c.unicode() <= 32; }

// Copy(text, index, count) of the platform: 1-based, clamped, empty for a count of 0 or less.
QString copyText(const QString& text, qsizetype index, qsizetype count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > text.size())
        return {};
    return text.mid(index - 1, count);
}

[[noreturn]] void conversionError(const QString& text, const char* kind)
{
    // Quotes the text as the caller gave it, before trimming.
    throw std::invalid_argument(("'" + text.toStdString() + "' is not a valid " + kind + " value"));
}

} // namespace

QString TrimBlanks(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    // Text of blanks alone moves b up to e, so the second loop does not run and the result is
    // empty. The wide space U+3000 lies above 32 and stays.
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

QStringList SplitTrim(const QString& text, const QString& separator)
{
    QStringList pieces = text.split(separator, Qt::KeepEmptyParts);
    for (QString& p : pieces)
        p = TrimBlanks(p);
    return pieces;
}

void SplitToList(const QString& text, const QString& separator, QStringList* list)
{
    if (!list)
        return;
    *list = text.split(separator, Qt::KeepEmptyParts);
}

qint64 StrToInt64(const QString& text)
{
    const QString t = TrimBlanks(text);
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    // The whole trimmed text must be a number in range: "12a", empty text and a value beyond 64
    // bits all end here.
    if (!ok)
        conversionError(text, "integer");
    return v;
}

double StrToFloat(const QString& text)
{
    const QString t = TrimBlanks(text);
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Qt also reads "inf" and "nan"; neither is a number a user or a file may give here.
    if (!ok || t.contains(u'n', Qt::CaseInsensitive))
        conversionError(text, "floating point");
    return v;
}

QStringList CutFixedWidth(const QString& line, const QStringList& widths)
{
    QList<int> n;
    n.reserve(widths.size());
    for (const QString& w : widths) {
        const qint64 v = StrToInt64(w);
        // Clamping before the narrowing keeps a huge width from wrapping: 5000000000 becomes the
        // largest int and takes the rest of the line, while a negative one becomes 0.
        n << int(qBound(qint64(0), v, qint64(std::numeric_limits<int>::max())));
    }
    return CutFixedWidth(QStringView(line), std::span<const int>(n.constData(), size_t(n.size())));
}

QStringList CutFixedWidth(QStringView line, std::span<const int> widths)
{
    QStringList out;
    out.reserve(qsizetype(widths.size()));
    qsizetype pos = 0;
    for (const int w : widths) {
        const qsizetype take = w > 0 ? w : 0;
        // A line that ends early still gives one piece per width, the missing ones empty, so
        // callers can index the result by field. For example, "001 Li   5" with widths 4, 5, 1
        // gives "001", "Li", "5".
        QStringView piece = pos < line.size() ? line.mid(pos, take) : QStringView();
        while (!piece.isEmpty() && isBlank(piece.front()))
            piece = piece.sliced(1);
        while (!piece.isEmpty() && isBlank(piece.back()))
            piece.chop(1);
        out << piece.toString();
        // Moves on by the full width, not by the trimmed length, or later fields would shift.
        pos += take;
    }
    return out;
}

QString NthItem(const QString& text, int n, const QString& separator)
{
    if (n <= 0)
        return text;
    const QStringList parts = text.split(separator, Qt::KeepEmptyParts);
    // Text without the separator is returned whole for every n, so item 5 of "1" is "1", whereas
    // item 3 of "a-b" is empty.
    if (parts.size() == 1)
        return text;
    if (n > parts.size())
        return {};
    return parts[n - 1];
}

int LastPosOf(const QString& ch, const QString& text)
{
    if (ch.isEmpty())
        return 0;
    // Only the first character of ch is searched for. Adding 1 gives a position from 1 and turns
    // "not found" into 0: "-" in "a-b-c" gives 4.
    return int(text.lastIndexOf(ch.front()) + 1);
}

QString ParenText(const QString& text)
{
    // Both positions count from 1, with 0 for a missing bracket. "(01)abc" has 1 and 4, so two
    // characters are copied from position 2, giving "01". Without a closing bracket the count is
    // negative and copyText returns empty text.
    const qsizetype open = text.indexOf(u'(') + 1;
    const qsizetype close = text.indexOf(u')') + 1;
    return copyText(text, open + 1, close - open - 1);
}

QString RemoveWideSpaces(const QString& text)
{
    QString t = text;
    return t.remove(QChar(0x3000));
}

QString RemoveLineFeeds(const QString& text)
{
    QString t = text;
    // Carriage returns stay in the text.
    return t.remove(u'\n');
}

QString SpacesToZeros(const QString& text)
{
    QString t = text;
    return t.replace(u' ', u'0');
}

QString PadLeftZeros(const QString& text, int n)
{
    // Longer text is returned uncut; "42" padded to 5 is "00042".
    return text.size() >= n ? text : QString(n - text.size(), u'0') + text;
}

QString PadRightSpaces(const QString& text, int n)
{
    return text.size() >= n ? text : text + QString(n - text.size(), u' ');
}

int ComboIndexOfCode(const QString& code, const QStringList& items)
{
    for (int i = 0; i < items.size(); ++i)
        if (ParenText(items[i]) == code)
            return i;
    return -1;
}

int ComboIndexOfItem(const QString& item, const QStringList& items) { return int(items.indexOf(item)); }

bool IsIntegerText(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Nine digits always fit an int, so long numbers are tested in pieces: 20 digits are checked
    // as 9, 9 and 2. Converting them whole would overflow and be refused.
    for (qsizetype i = 0; i < text.size(); i += 9) {
        const QString piece = TrimBlanks(text.mid(i, 9));
        bool ok = false;
        piece.toInt(&ok, 10);
        if (!ok)
            return false;
    }
    return true;
}

bool IsFloatText(const QString& text)
{
    try {
        StrToFloat(text);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

bool IsChineseText(const QString& text, const QStringList& allowed)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The two ranges are the basic CJK ideographs and Extension A. Other characters,
        // punctuation included, pass only when listed in allowed as one-character strings; empty
        // text passes.
        const bool ideograph = (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF);
        if (!ideograph && !allowed.contains(QString(c)))
            return false;
    }
    return true;
}

bool CheckIllegalChars(const QString& text)
{
    struct Advice {
        char16_t ch;
        const char* text;
    };
    static const Advice advice[] = {
        {u'%', "需改为全角汉字的全角百分号％"},
        {u'\'', "需改为全角汉字的单引号‘"},
        {u'*', "若出现在联系电话中需改为减号-，其他情况均改为英文字母大写X"},
        {u'<', "需改为圆括号("},
        {u'>', "需改为圆括号)"},
    };
    bool clean = true;
    for (const QChar c : text) {
        // There is no early exit, so each occurrence brings its own message: "5%*" shows two.
        for (const Advice& a : advice) {
            if (c.unicode() == a.ch) {
                ShowInfo(QStringLiteral("内容中有非法字符") + c + u',' + QString::fromUtf8(a.text));
                clean = false;
            }
        }
    }
    return clean;
}
