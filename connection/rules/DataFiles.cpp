/*
 * Turns fixed-width text files into database rows and writes such files. kKinds describes a file
 * kind as sections with a layout and a table; ScanDataFile walks the lines by it, checks them,
 * cuts them and hands the fields to a callback as views into the caller's bytes. ParseDataFile
 * collects these records as strings, and DataRecordValues turns the fields of one record into the
 * columns of a table row, with DataRecordRow as its form for strings. The views don't own their
 * text, so the bytes must outlive them. FormatDataRecord, DataTimeLine and WriteDataFile go the
 * other way, and ScanLedgerFile reads the two-part ledger, whose encoding may vary.
 */
#include "DataFiles.h"

#include "Amounts.h"
#include "DateRules.h"
#include "TextUtils.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <variant>

#include <stdexcept>

namespace {

// Which mark closes the file. A DataTime line also carries a date behind its mark, an Eof line is
// used for its mark alone.
enum class EndLine { DataTime, Eof };

// Sections may share a layout and a table, as the last two of ZGZH do, so the section's number and
// not its layout tells them apart.
struct SectionDef {
    DataLayoutId layout;
    const char* table;
    int maxRecords; // 0: up to the next separator or the end line
};

// The sections are an initializer_list, which doesn't own its elements. They live as long as the
// static kKinds; a copy of a KindDef would still point at them.
struct KindDef {
    DataFileKind kind;
    const char* name;
    std::initializer_list<SectionDef> sections;
    const char* separator; // the line between sections; nullptr: sections follow by their record counts
    EndLine end;
    const char* optionalFirstLine; // a first line that is skipped when present
};

// The position of a section is the section number that ScanDataFile reports and DataRecordValues
// expects back. Reordering sections changes how their records are read and which rows come out.
const KindDef kKinds[] = {
    {DataFileKind::DWZHNew,
     "DWZHNew",
     {{DataLayoutId::UnitBasic, "tb06_unit_basic", 1}, {DataLayoutId::UnitAccount, "tb07_unit", 2}},
     nullptr,
     EndLine::DataTime,
     nullptr},
    {DataFileKind::DWZHDetail,
     "DWZHDetail",
     {{DataLayoutId::UnitDetail, "tb09_unit_detail0", 0}},
     nullptr,
     EndLine::DataTime,
     "--"},
    {DataFileKind::ZGZH,
     "ZGZH",
     {{DataLayoutId::StaffPerson, "tb01_private_basic", 0},
      {DataLayoutId::StaffAccount, "tb02_private", 0},
      {DataLayoutId::StaffAccount, "tb02_private", 0}},
     "--",
     EndLine::DataTime,
     nullptr},
    {DataFileKind::ZGZHDetail,
     "ZGZHDetail",
     {{DataLayoutId::StaffDetail, "tb03_pri_detail", 0}},
     nullptr,
     EndLine::DataTime,
     nullptr},
    {DataFileKind::ZLLogsHJ,
     "ZLLogsHJ",
     {{DataLayoutId::RemitLog, "ZLOperSerial_HJ_BG", 0}},
     nullptr,
     EndLine::Eof,
     nullptr},
    {DataFileKind::ZLLogsBJ,
     "ZLLogsBJ",
     {{DataLayoutId::SuppLog, "ZLOperSerial_BJ_BG", 0},
      {DataLayoutId::SuppLogDetail, "ZLOperSerial_BJ_Detail_BG", 0}},
     "==",
     EndLine::Eof,
     nullptr},
    {DataFileKind::ZLLogsHJ_YQ,
     "ZLLogsHJ_YQ",
     {{DataLayoutId::RemitLog, "ZLOperSerial_HJ_BG_YQ", 0}},
     nullptr,
     EndLine::Eof,
     nullptr},
    {DataFileKind::ZLLogs,
     "ZLLogs",
     {{DataLayoutId::StaffLog, "ZLOperSerial", 0}},
     nullptr,
     EndLine::Eof,
     nullptr},
    {DataFileKind::JSTZList,
     "JSTZList",
     {{DataLayoutId::JstzList, "tb02_private_JSTZ", 0}},
     nullptr,
     EndLine::DataTime,
     nullptr},
};

const KindDef& kindDef(DataFileKind kind)
{
    for (const KindDef& k : kKinds)
        if (k.kind == kind)
            return k;
    // A kind without an entry is treated as the first one, so a new kind has to be added to the
    // table.
    return kKinds[0];
}

// The number is not checked here; callers keep it from 0 to below the section count.
const SectionDef& sectionDef(const KindDef& k, int section)
{
    return *(k.sections.begin() + section);
}

bool isEndLine(QByteArrayView line, EndLine end)
{
    // A prefix is enough, because the date follows the mark on a DATATIME line.
    return line.startsWith(end == EndLine::DataTime ? QByteArrayView("DATATIME") : QByteArrayView("EOF"));
}

char16_t unitOf(QChar c) { return c.unicode(); }
// A plain char may be signed: without the cast the byte E5 would widen to FFE5 instead of 00E5.
char16_t unitOf(char c) { return uchar(c); }

// An empty view passes. decimalParts relies on this for "5." and ".5", where one side of the point
// is empty.
template <typename View>
bool allDigits(View s)
{
    for (const auto c : s)
        if (unitOf(c) < u'0' || unitOf(c) > u'9')
            return false;
    return true;
}

// An empty view passes, so "12" counts as a whole number just as "12.00" does.
template <typename View>
bool allZeros(View s)
{
    for (const auto c : s)
        if (unitOf(c) != u'0')
            return false;
    return true;
}

// Both parts are views into the parsed text. The sign is kept apart because "-0.5" has the whole
// part "0", which can't carry it.
template <typename View>
struct DecimalParts {
    bool negative = false;
    View whole;
    View fraction;
};

// An optional sign, digits, an optional point with digits (one side may be empty, not both).
template <typename View>
std::optional<DecimalParts<View>> decimalParts(View t)
{
    DecimalParts<View> d;
    if (!t.isEmpty() && (unitOf(t.front()) == u'+' || unitOf(t.front()) == u'-')) {
        d.negative = unitOf(t.front()) == u'-';
        t = t.sliced(1);
    }
    // The search stops at the first point. A second one stays in the fraction and fails the digit
    // check: "1.2.3" leaves "2.3" there.
    qsizetype dot = -1;
    for (qsizetype i = 0; i < t.size() && dot < 0; ++i)
        if (unitOf(t[i]) == u'.')
            dot = i;
    d.whole = dot < 0 ? t : t.first(dot);
    d.fraction = dot < 0 ? View() : t.sliced(dot + 1);
    if ((d.whole.isEmpty() && d.fraction.isEmpty()) || !allDigits(d.whole) || !allDigits(d.fraction))
        return std::nullopt;
    return d;
}

// A whole number (at most 18 digits, fraction all zeros) as an integer, any other decimal as a double,
// empty as 0; nothing for a text that is no decimal.
template <typename View>
std::optional<std::variant<qint64, double>> numberOf(View text)
{
    // Has to come before decimalParts, which refuses an empty text.
    if (text.isEmpty())
        return qint64(0);
    const auto d = decimalParts(text);
    if (!d)
        return std::nullopt;
    View whole = d->whole;
    // Leading zeros must not use up the digit limits below: "000123" becomes "123". One digit
    // stays, so "000" becomes "0".
    while (whole.size() > 1 && unitOf(whole.front()) == u'0')
        whole = whole.sliced(1);
    // Eighteen nines are below the largest qint64, about 9.2e18, so the loop can't overflow.
    if (allZeros(d->fraction) && whole.size() <= 18) {
        qint64 v = 0;
        for (const auto c : whole)
            v = v * 10 + (unitOf(c) - u'0');
        return d->negative ? -v : v;
    }
    // Up to 15 digits the digits and the power of ten are exact doubles: one division rounds as parsing
    // the text would.
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // For "-12.50" the digits give 1250, the two decimals select 100, and 1250 / 100 = 12.5 gets
    // its sign back. The same limit keeps the index into kPowers at 15 or less.
    if (whole.size() + d->fraction.size() <= 15) {
        qint64 digits = 0;
        for (const auto c : whole)
            digits = digits * 10 + (unitOf(c) - u'0');
        for (const auto c : d->fraction)
            digits = digits * 10 + (unitOf(c) - u'0');
        const double v = double(digits) / kPowers[d->fraction.size()];
        return d->negative ? -v : v;
    }
    // The text is plain ASCII here: sign, digits and a point.
    std::string ascii;
    ascii.reserve(size_t(text.size()));
    for (const auto c : text)
        ascii += char(unitOf(c));
    // std::from_chars takes no leading plus. A minus is skipped as well, since the sign is put
    // back on return.
    const char* first = ascii.data() + (d->negative || ascii.front() == '+' ? 1 : 0);
    double v = 0;
    std::from_chars(first, ascii.data() + ascii.size(), v);
    return d->negative ? -v : v;
}

// Formats an amount held as whole ten-thousandths without trailing zeros: 125000 gives "12" and
// "5000", which shrinks to "5", so the text is "12.5".
QString shortestTenThousandths(qint64 units)
{
    const bool negative = units < 0;
    const qint64 a = negative ? -units : units;
    QString text = QString::number(a / 10000);
    // The padding to four digits keeps the zeros behind the point: 500 becomes "0500" and then
    // "0.05", not "0.5".
    QString fraction = QStringLiteral("%1").arg(a % 10000, 4, 10, QChar(u'0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return negative && a != 0 ? u'-' + text : text;
}

QString notANumber(int lineNo, int index, const DataField& f, const QString& text)
{
    // The index is 0-based and shown 1-based. The last two texts go in with one arg call, so a
    // "%1" inside the field's own text isn't taken for a placeholder.
    return QStringLiteral("第%1行第%2个字段（%3）不是数字：“%4”")
        .arg(lineNo)
        .arg(index + 1)
        .arg(QString::fromLatin1(f.column ? f.column : "-"), text);
}

// The lines of the bytes broken at CR LF, LF or CR; a break at the very end opens no further line.
std::vector<QByteArrayView> splitLines(QByteArrayView bytes)
{
    std::vector<QByteArrayView> lines;
    // Counting line feeds is an estimate for the reservation; lone carriage returns just make the
    // vector grow.
    lines.reserve(size_t(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    const char* const end = bytes.data() + bytes.size();
    const char* start = bytes.data();
    while (start < end) {
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(end - start)));
        const char* stop = lf ? lf : end;
        const auto* cr = static_cast<const char*>(std::memchr(start, '\r', size_t(stop - start)));
        // A carriage return directly before the stop belongs to the break there and is dropped
        // further down. An earlier one ends a line by itself: "A\rB\r\n" gives "A" and "B". Empty
        // lines are kept, so that positions in the list match the line numbers.
        if (cr && cr + 1 < stop) {
            // A carriage return alone ends a line too.
            lines.emplace_back(start, cr - start);
            start = cr + 1;
            continue;
        }
        lines.emplace_back(start, (cr ? cr : stop) - start);
        start = stop + (lf ? 1 : 0);
    }
    return lines;
}

// The first byte at or after `from` that is not ASCII, or the size.
qsizetype nextNonAscii(QByteArrayView s, qsizetype from)
{
    // The top bit of eight bytes at once; it is set in the bytes that are not ASCII.
    constexpr quint64 kHigh = 0x8080808080808080ULL;
    while (from + 8 <= s.size()) {
        quint64 word;
        // The position may be unaligned, so the word is copied, not read through a cast pointer.
        // Byte order doesn't matter, as the test asks for a set bit anywhere in it.
        std::memcpy(&word, s.data() + from, 8);
        // The word only tells that such a byte is among the eight; the loop below finds which one.
        if (word & kHigh)
            break;
        from += 8;
    }
    while (from < s.size() && uchar(s[from]) < 0x80)
        ++from;
    return from;
}

bool isBlank(QByteArrayView line)
{
    // Control characters count as blank like the space. The cast keeps bytes from 80 up above 32
    // where char is signed.
    for (const char c : line)
        if (uchar(c) > 32)
            return false;
    return true;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool validUtf8(QByteArrayView s)
{
    // The bounds check comes first, so a sequence cut off by the end of the line is refused
    // without reading past it.
    const auto cont = [&s](qsizetype i, uchar lo = 0x80, uchar hi = 0xBF) {
        return i < s.size() && uchar(s[i]) >= lo && uchar(s[i]) <= hi;
    };
    // The range of the second byte does the finer work: after E0 it starts at A0 and after F0 at
    // 90, which shuts out overlong forms; after ED it ends at 9F, before the surrogates, and after
    // F4 at 8F, the last valid block. Stretches of ASCII between the sequences are jumped over.
    for (qsizetype i = nextNonAscii(s, 0); i < s.size(); i = nextNonAscii(s, i)) {
        const uchar b = uchar(s[i]);
        if (b >= 0xC2 && b <= 0xDF && cont(i + 1))
            i += 2;
        else if (b >= 0xE0 && b <= 0xEF && cont(i + 1, b == 0xE0 ? 0xA0 : 0x80, b == 0xED ? 0x9F : 0xBF) && cont(i + 2))
            i += 3;
        else if (b >= 0xF0 && b <= 0xF4 && cont(i + 1, b == 0xF0 ? 0x90 : 0x80, b == 0xF4 ? 0x8F : 0xBF) &&
                 cont(i + 2) && cont(i + 3))
            i += 4;
        else
            return false;
    }
    return true;
}

// Strips blanks and control characters from both ends and leaves those inside the field alone. The
// result still points into the given bytes.
QByteArrayView trimmedBytes(QByteArrayView v)
{
    while (!v.isEmpty() && uchar(v.front()) < 33)
        v = v.sliced(1);
    // Fields are padded with blanks: eight at a time first.
    while (v.size() >= 8 && std::memcmp(v.data() + v.size() - 8, "        ", 8) == 0)
        v.chop(8);
    while (!v.isEmpty() && uchar(v.back()) < 33)
        v.chop(1);
    return v;
}

// Cuts well-formed UTF-8 into fields by widths counted in UTF-16 units, each trimmed. A character of two
// units that would end one unit past its field stays whole in it; the next field starts after it. Runs of
// ASCII, where a unit is a byte, are stepped over whole.
void cutUtf8(std::span<const DataField> layout, QByteArrayView line, QVarLengthArray<QByteArrayView, 32>& out)
{
    out.clear();
    qsizetype pos = 0;
    // Inside the loop this is the next non-ASCII byte at or after pos, or the line's end, and has
    // to be found again after a wide character is passed.
    qsizetype high = nextNonAscii(line, 0);
    // The units by which the last character ran over its field; they count against the next one.
    // With a width of 2, "a" and a four-byte character make 3 units, so 1 is carried and a
    // following field of 12 takes 11 more.
    int carried = 0;
    for (const DataField& f : layout) {
        const qsizetype start = pos;
        int units = carried;
        while (pos < line.size() && units < f.width) {
            if (pos < high) {
                const qsizetype step = qMin<qsizetype>(high - pos, f.width - units);
                pos += step;
                units += int(step);
                continue;
            }
            const uchar b = uchar(line[pos]);
            // The lead byte alone gives the length, which holds because ScanDataFile has checked
            // the line with validUtf8 before.
            const int length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            units += length == 4 ? 2 : 1;
            pos = qMin(pos + length, line.size());
            high = nextNonAscii(line, pos);
        }
        carried = qMax(0, units - f.width);
        // Runs even when the line is used up, so a short line yields empty fields and the result
        // has one entry per layout field.
        out.append(trimmedBytes(line.sliced(start, pos - start)));
    }
}

// The centre's concentrated sealing account and its supplementary twin, by their 9-digit cores.
bool isSealingCore(const QString& unit)
{
    return unit == QLatin1String("604172953") || unit == QLatin1String("604172954");
}

} // namespace

// The match is exact, case included; an unknown name gives nothing rather than the first kind.
std::optional<DataFileKind> DataFileKindOf(const QString& loadOp)
{
    for (const KindDef& k : kKinds)
        if (loadOp == QLatin1String(k.name))
            return k.kind;
    return std::nullopt;
}

QString DataFileKindName(DataFileKind kind)
{
    return QString::fromLatin1(kindDef(kind).name);
}

// The list is in section order and keeps repeats, so its index is the section number: ZGZH gives
// StaffPerson and then StaffAccount twice.
QList<DataLayoutId> DataFileSections(DataFileKind kind)
{
    QList<DataLayoutId> out;
    for (const SectionDef& s : kindDef(kind).sections)
        out << s.layout;
    return out;
}

// The views point into the caller's text, which must outlive them. Empty lines are kept for the
// line count, and a break at the end adds none.
QList<QStringView> SplitTextLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines << text.sliced(start, i - start);
        // Takes CR LF as one break; otherwise an empty line would appear after each such line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.sliced(start);
    return lines;
}

bool IsBlankLine(QStringView line)
{
    for (const QChar c : line)
        if (c.unicode() > 32)
            return false;
    return true;
}

// Empty text is refused here although NumberValue reads it as 0, so callers deal with an empty
// field first.
bool IsDecimalText(QStringView text)
{
    return decimalParts(text).has_value();
}

// An invalid QVariant stands for text that is no decimal. "12.00" comes back as the integer 12,
// "12.50" as the double 12.5.
QVariant NumberValue(const QString& text)
{
    const auto n = numberOf(QStringView(text));
    if (!n)
        return {};
    if (const qint64* v = std::get_if<qint64>(&*n))
        return QVariant(*v);
    return QVariant(std::get<double>(*n));
}

std::optional<QString> UnitDetailAmount(const QString& first, const QString& second)
{
    if (!IsDecimalText(first.isEmpty() ? QStringLiteral("0") : first) ||
        !IsDecimalText(second.isEmpty() ? QStringLiteral("0") : second))
        return std::nullopt;
    try {
        // Adding whole ten-thousandths avoids binary rounding: "0.1" and "0.2" are 1000 and 2000,
        // and 3000 prints as "0.3".
        return shortestTenThousandths(CurrencyOfText(first) + CurrencyOfText(second));
    } catch (const std::invalid_argument&) {
        return std::nullopt; // beyond the range of whole ten-thousandths
    }
}

QString AccountTypeFromLog(const QString& code)
{
    // Whatever isn't exactly "1", an empty code included, counts as "20".
    return code == QLatin1String("1") ? QStringLiteral("10") : QStringLiteral("20");
}

QString ResultFromLog(const QString& code)
{
    return code == QLatin1String("0000") ? QStringLiteral("1") : QStringLiteral("0");
}

QString SuppReasonFromLog(const QString& code)
{
    // Codes other than "50" pass through unchanged, empty ones too.
    return code == QLatin1String("50") ? QStringLiteral("1") : code;
}

QString BusinessTypeFromLog(const QString& code, const QString& receivingUnit, const QString& sendingUnit)
{
    static const struct {
        const char16_t* centre;
        const char16_t* local;
    } map[] = {
        {u"13201", u"A05"}, {u"13203", u"A00"}, {u"13207", u"A21"}, {u"13208", u"A23"}, {u"13003", u"A09"}};
    // These codes map by themselves. 12801 is left out, since its meaning depends on the two units
    // and is settled below.
    for (const auto& m : map)
        if (code == QStringView(m.centre))
            return QString::fromUtf16(m.local);
    if (code == QLatin1String("12801")) {
        // The receiving unit is tested first, so a transfer between two sealing units gives "A0T".
        // With a sealing unit on the sending side alone it is "F55", with none "F05".
        if (isSealingCore(receivingUnit))
            return QStringLiteral("A0T");
        return isSealingCore(sendingUnit) ? QStringLiteral("F55") : QStringLiteral("F05");
    }
    return code;
}

QString PaymentStateOf(const QString& workdate, const QString& result, const QString& rawState)
{
    const QString paid = QStringLiteral("2"), failed = QStringLiteral("3");
    // Dates with the year first sort as text in time order, so a plain comparison does; an empty
    // date falls on the earlier side. On that side the result decides and the raw state counts
    // just for "0001"; from the cut-off day on, the raw state alone decides and the result is
    // ignored.
    if (workdate < QLatin1String("20190327")) {
        if (result == QLatin1String("0000"))
            return paid;
        if (result == QLatin1String("0001"))
            return rawState == QLatin1String("0000") ? paid : failed;
        return failed;
    }
    if (rawState == QLatin1String("0000"))
        return paid;
    return rawState == QLatin1String("0002") ? failed : QStringLiteral("1");
}

// The path for decoded text, with the same number check that ScanDataFile makes on bytes. On
// failure the error names the line and the field, and the fields before it are already normalised.
bool CutDataRecord(const DataLayout& layout, QStringView line, int lineNo, QStringList& fields,
                   QString& error)
{
    QVarLengthArray<int, 32> widths;
    for (const DataField& f : layout.fields)
        widths.append(f.width);
    fields = CutFixedWidth(line, std::span<const int>(widths.data(), size_t(widths.size())));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const DataField& f = layout.fields[size_t(i)];
        if (f.type != DataFieldType::Number)
            continue;
        if (fields[i].isEmpty()) {
            // Blank number fields become "0", so that whoever gets the record finds a decimal in
            // them.
            fields[i] = QStringLiteral("0");
        } else if (!IsDecimalText(fields[i])) {
            error = notANumber(lineNo, int(i), f, fields[i]);
            return false;
        }
    }
    return true;
}

bool ScanDataFile(QByteArrayView bytes, DataFileKind kind, const std::function<void(const DataRecordView&)>& record,
                  DataFileScan& out, QString& error)
{
    // Clears what an earlier scan left, so that endSeen and dataTime speak for this file even
    // after an early return.
    out = DataFileScan{};
    if (bytes.size() > kMaxDataFileBytes) {
        error = QStringLiteral("数据文件过大（超过%1MB）").arg(kMaxDataFileBytes / (1024 * 1024));
        return false;
    }
    // A byte order mark left in place would become part of the first field and keep the first line
    // from matching a mark or separator.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const std::vector<QByteArrayView> lines = splitLines(bytes);
    out.lineCount = int(lines.size());

    const KindDef& k = kindDef(kind);
    const int sectionCount = int(k.sections.size());
    std::vector<int> counts(size_t(sectionCount), 0);
    const QByteArrayView separator = k.separator ? QByteArrayView(k.separator) : QByteArrayView();
    QVarLengthArray<QByteArrayView, 32> fields;
    int section = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        const int lineNo = int(i) + 1;
        // Must come before cutUtf8, which trusts the lead bytes. Checking line by line lets the
        // error name the place, and lines after the end line are not looked at.
        if (!validUtf8(line)) {
            error = QStringLiteral("数据文件不是UTF-8文本（第%1行）").arg(lineNo);
            return false;
        }
        if (i == 0 && k.optionalFirstLine && line == QByteArrayView(k.optionalFirstLine))
            continue;
        // Tested before the line is cut, as an end line would otherwise be taken for a record. The
        // mark is 8 characters long, so the 8 after it are the date: "DATATIMEyyyyMMdd" gives
        // "yyyyMMdd".
        if (isEndLine(line, k.end)) {
            out.endSeen = true;
            if (k.end == EndLine::DataTime)
                out.dataTime = QString::fromUtf8(line).mid(8, 8);
            return true;
        }
        // Skipped lines still count, since lineNo comes from the position in the list.
        if (isBlank(line))
            continue;
        // The line has to equal the separator exactly. With three sections two separators are
        // accepted and a third is an error; a section may stay empty.
        if (!separator.isEmpty() && line == separator) {
            if (++section >= sectionCount) {
                error = QStringLiteral("第%1行：多余的分隔行“%2”").arg(lineNo).arg(QLatin1String(k.separator));
                return false;
            }
            continue;
        }
        // Moves on once a section is full. In DWZHNew the first record fills section 0, the next
        // two go to section 1, and a fourth finds no section left and is an error.
        while (sectionDef(k, section).maxRecords > 0 && counts[size_t(section)] >= sectionDef(k, section).maxRecords) {
            if (++section >= sectionCount) {
                error = QStringLiteral("第%1行：结束行之前多了一条记录").arg(lineNo);
                return false;
            }
        }
        const DataLayout& layout = DataLayoutOf(sectionDef(k, section).layout);
        cutUtf8(layout.fields, line, fields);
        for (qsizetype f = 0; f < fields.size(); ++f) {
            const DataField& def = layout.fields[size_t(f)];
            if (def.type != DataFieldType::Number)
                continue;
            // The view points at a literal, which lives for the whole run, so it can stand in for
            // the empty field without storage.
            if (fields[f].isEmpty())
                fields[f] = QByteArrayView("0");
            else if (!decimalParts(fields[f])) {
                error = notANumber(lineNo, int(f), def, QString::fromUtf8(fields[f]));
                return false;
            }
        }
        // The index counts from 0 within the section. The fields array is filled again for the
        // next line, so a callback has to copy the views it keeps. Records handed over before a
        // bad line are not taken back.
        record({lineNo, section, counts[size_t(section)]++, std::span<const QByteArrayView>(fields.data(), size_t(fields.size()))});
    }
    // Running out of lines is still a success. The caller learns from endSeen whether the end line
    // was there.
    return true;
}

bool ParseDataFile(QByteArrayView bytes, DataFileKind kind, DataFileContents& out, QString& error)
{
    out = DataFileContents{};
    // The lists are made beforehand, so the callback can index by section and a section without
    // records still shows as an empty list.
    out.sections.resize(qsizetype(kindDef(kind).sections.size()));
    DataFileScan scan;
    const bool ok = ScanDataFile(
        bytes, kind,
        [&out](const DataRecordView& r) {
            DataRecord rec;
            rec.line = r.line;
            for (const QByteArrayView f : r.fields)
                rec.fields << QString::fromUtf8(f);
            out.sections[r.section].append(std::move(rec));
        },
        scan, error);
    // Copied on failure too, where out also holds the records read before the bad line.
    out.endSeen = scan.endSeen;
    out.dataTime = scan.dataTime;
    out.lineCount = scan.lineCount;
    return ok;
}

namespace {

// The file opened for reading, refused beyond kMaxDataFileBytes.
bool openDataFile(QFile& f, QString& error)
{
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("数据文件无法打开：") + f.errorString();
        return false;
    }
    if (f.size() > kMaxDataFileBytes) {
        error = QStringLiteral("数据文件过大（超过%1MB）").arg(kMaxDataFileBytes / (1024 * 1024));
        return false;
    }
    return true;
}

QString unreadable(const QFile& f) { return QStringLiteral("数据文件无法读取：") + f.errorString(); }

} // namespace

bool ReadDataFileBytes(const QString& path, QByteArray& bytes, QString& error)
{
    QFile f(path);
    if (!openDataFile(f, error))
        return false;
    bytes = f.read(kMaxDataFileBytes + 1); // bounded even when the file grows meanwhile
    if (f.error() != QFileDevice::NoError) {
        error = unreadable(f);
        return false;
    }
    // The size checked at opening may be out of date by now. One byte more than the limit was
    // asked for, so reaching it shows that the file is too large.
    if (bytes.size() > kMaxDataFileBytes) {
        error = QStringLiteral("数据文件过大（超过%1MB）").arg(kMaxDataFileBytes / (1024 * 1024));
        return false;
    }
    return true;
}

// The view points into memory that the QFile unmaps when it is destroyed or opened anew, so the
// caller must keep the file object as long as the view is used.
bool MapDataFile(QFile& file, QByteArrayView& bytes, QString& error)
{
    bytes = {};
    if (!openDataFile(file, error))
        return false;
    // There is nothing to map in an empty file, so it succeeds with an empty view.
    if (file.size() == 0)
        return true;
    const uchar* mapped = file.map(0, file.size());
    if (!mapped) {
        error = unreadable(file);
        return false;
    }
    bytes = QByteArrayView(reinterpret_cast<const char*>(mapped), file.size());
    return true;
}

bool ReadDataFile(const QString& path, DataFileKind kind, DataFileContents& out, QString& error)
{
    // Cleared before reading, so that a file that can't be opened doesn't leave the contents of
    // the last one.
    out = DataFileContents{};
    QByteArray bytes;
    return ReadDataFileBytes(path, bytes, error) && ParseDataFile(bytes, kind, out, error);
}

namespace {

// The writers of a row slot: each reuses what the slot held before.
void putText(DataValue& d, QByteArrayView v)
{
    // Stores the view without copying: the text must outlive the row. Clearing owned drops the
    // text that an earlier record left in the slot.
    d.type = DataValue::Type::Text;
    d.view = v;
    if (!d.owned.isNull())
        d.owned.clear();
}

void putOwnText(DataValue& d, const QString& text)
{
    d.type = DataValue::Type::Text;
    d.owned = text.toUtf8();
    // Keeps owned non-null for an empty text as well; putText leaves it null, and that tells the
    // two kinds of text apart.
    if (d.owned.isNull())
        d.owned = QByteArray("");
}

void putNumber(DataValue& d, QByteArrayView text)
{
    if (!d.owned.isNull())
        d.owned.clear();
    // The form of the text picks the type: "007" is stored as the integer 7, "12.50" as the real
    // 12.5, an empty field as the integer 0, and text that is no decimal as Null.
    const auto n = numberOf(text);
    if (!n) {
        d.type = DataValue::Type::Null;
    } else if (const qint64* v = std::get_if<qint64>(&*n)) {
        d.type = DataValue::Type::Integer;
        d.integer = *v;
    } else {
        d.type = DataValue::Type::Real;
        d.real = std::get<double>(*n);
    }
}

QString textOf(QByteArrayView v) { return QString::fromUtf8(v); }

bool isAsciiText(QByteArrayView v)
{
    return std::all_of(v.begin(), v.end(), [](char c) { return uchar(c) < 0x80; });
}

// SexFromCoreCode of the field, read in place for the usual code of digits only.
void putSexOfCoreCode(DataValue& d, QByteArrayView code)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Longer codes could overflow the integer, and an empty one or one with other characters needs
    // the general function.
    if (code.isEmpty() || code.size() > 18 || !std::all_of(code.begin(), code.end(), digit)) {
        putOwnText(d, SexFromCoreCode(textOf(code)));
        return;
    }
    qint64 v = 0;
    for (const char c : code)
        v = v * 10 + (c - '0');
    // The views point at literals, so nothing is allocated. Going by value, "0220" counts as 220.
    putText(d, v == 220 ? QByteArrayView("0") : v == 110 ? QByteArrayView("1") : QByteArrayView("9"));
}

// BasicAccountOf the field, made without QString for an ASCII account of full length.
void putBasicAccountOf(DataValue& d, QByteArrayView supp)
{
    // The positions below are byte offsets, which match character positions just for ASCII, and
    // the last one read is 11.
    if (supp.size() < 12 || !isAsciiText(supp)) {
        putOwnText(d, BasicAccountOf(textOf(supp)));
        return;
    }
    const char c = supp[11];
    char basic[12];
    std::memcpy(basic, supp.data() + 3, 8);
    // The digit goes down by one, 0 wrapping to 9, and a non-digit is taken as 0. From
    // "000123456785" the bytes 3 to 10 give "12345678", the last digit 5 becomes 4, and with "205"
    // the result is "123456784205".
    basic[8] = char('0' + ((c >= '0' && c <= '9' ? c - '0' : 0) + 9) % 10);
    std::memcpy(basic + 9, "205", 3);
    d.type = DataValue::Type::Text;
    // The buffer is local, so the slot needs its own copy of the bytes.
    d.owned = QByteArray(basic, sizeof basic);
}

} // namespace

// Returns false when there is no row to store, which is not an error in the file. A row can be
// passed in again and again; its text may point into the given fields, so it has to be used before
// they go away.
bool DataRecordValues(DataFileKind kind, int section, int index, std::span<const QByteArrayView> fields,
                      DataRowValues& row)
{
    const KindDef& k = kindDef(kind);
    if (section < 0 || section >= int(k.sections.size()))
        return false;
    const SectionDef& s = sectionDef(k, section);
    const DataLayout& layout = DataLayoutOf(s.layout);
    const int count = int(layout.fields.size());
    // 1-based, as the layouts count them
    const auto field = [&](int n) { return size_t(n - 1) < fields.size() ? fields[size_t(n - 1)] : QByteArrayView(); };
    // Two kinds of record give no row: one without an account number in the third ZGZH section,
    // and a JstzList record whose field 8 isn't "010".
    if ((s.layout == DataLayoutId::StaffAccount && section == 2 && field(1).isEmpty()) ||
        (s.layout == DataLayoutId::JstzList && field(8) != QByteArrayView("010")))
        return false;

    row.table = s.table;
    // The slots of the last row are written over: no allocation from one record to the next.
    size_t used = 0;
    // The reference lasts until the next add, which may move the vector, so it is written at once.
    // The column name is kept as a pointer and must be a literal or a layout's name.
    const auto add = [&row, &used](const char* column) -> DataValue& {
        if (used == row.values.size()) {
            row.columns.push_back(column);
            row.values.emplace_back();
        }
        row.columns[used] = column;
        return row.values[used++];
    };
    // Takes an inclusive 1-based range. Fields without a column are left out; what they hold can
    // still be reached through field.
    const auto addFields = [&](int from, int to) {
        for (int n = from; n <= to; ++n) {
            const DataField& f = layout.fields[size_t(n - 1)];
            if (!f.column)
                continue;
            if (f.type == DataFieldType::Number)
                putNumber(add(f.column), field(n));
            else
                putText(add(f.column), field(n));
        }
    };
    // Finds a column that addFields has already filled, so that a derived value replaces the raw
    // one without repeating the column. The search stops at used, because later slots still belong
    // to the previous row.
    const auto at = [&row, &used, &add](const char* column) -> DataValue& {
        for (size_t i = 0; i < used; ++i)
            if (std::strcmp(row.columns[i], column) == 0)
                return row.values[i];
        return add(column);
    };
    const QByteArrayView basicType("10"), suppType("20");

    switch (s.layout) {
    case DataLayoutId::UnitAccount:
        // The first record of the section is the basic account, the one after it the supplementary
        // account.
        putText(add("zhlx"), index == 0 ? basicType : suppType);
        addFields(1, count);
        break;
    case DataLayoutId::UnitDetail:
        addFields(1, count);
        // addFields has stored the first amount alone; this puts the sum over it. 100.5 and 20.25
        // become the text "120.75" and then a real.
        putNumber(at("pay_amount"), UnitDetailAmount(textOf(field(3)), textOf(field(4))).value_or(QString()).toLatin1());
        break;
    case DataLayoutId::StaffPerson:
        addFields(1, count);
        putSexOfCoreCode(at("sex"), field(5));
        break;
    case DataLayoutId::StaffAccount: {
        const QByteArrayView account = field(1);
        const bool ascii = isAsciiText(account);
        // A basic account needs both the second section and "205" as its 10th to 12th character.
        // ASCII is compared in place; other text is decoded first, so that characters and not
        // bytes are counted.
        const bool basic = section == 1 && (ascii ? account.size() >= 12 && account.sliced(9, 3) == QByteArrayView("205")
                                                  : textOf(account).mid(9, 3) == QLatin1String("205"));
        // The additions keep a fixed column order: zhlx, the account, pri_account1, then the
        // remaining fields. A basic account is its own pri_account1, a supplementary one gets the
        // number derived from it.
        putText(add("zhlx"), basic ? basicType : suppType);
        addFields(1, 1);
        if (basic)
            putText(add("pri_account1"), account);
        else
            putBasicAccountOf(add("pri_account1"), account);
        addFields(2, count);
        break;
    }
    case DataLayoutId::StaffDetail:
        addFields(1, 2);
        // Here the record states its type itself, so the account's digits are not examined.
        if (field(1) == basicType)
            putText(add("pri_account1"), field(2));
        else
            putBasicAccountOf(add("pri_account1"), field(2));
        addFields(3, count);
        break;
    case DataLayoutId::RemitLog:
    case DataLayoutId::SuppLog: {
        const bool remit = s.layout == DataLayoutId::RemitLog;
        addFields(1, count);
        putOwnText(at("zhlx"), AccountTypeFromLog(textOf(field(5))));
        // Reads the raw fields, not the row's slots, so it doesn't matter which of them have been
        // recoded. The field numbers differ because the remittance record has one more field
        // before the result.
        putOwnText(at("zfflag"),
                   PaymentStateOf(textOf(field(3)), textOf(field(remit ? 9 : 8)), textOf(field(remit ? 11 : 10))));
        break;
    }
    case DataLayoutId::SuppLogDetail:
        addFields(1, count);
        putOwnText(at("bjyy"), SuppReasonFromLog(textOf(field(4))));
        // Columns the file doesn't have get fixed values. They are literals, so the views to them
        // stay valid.
        for (const char* empty : {"datefrom2", "dateto2"})
            putText(add(empty), QByteArrayView(""));
        for (const char* zero : {"jcbl2", "ybje2", "bjhj2"})
            putText(add(zero), QByteArrayView("0"));
        // Field 9 goes into the row twice, as bjhj1 and again as bjhe.
        putText(add("bjhe"), field(9));
        putText(add("remark"), QByteArrayView(""));
        putText(add("name"), field(10));
        break;
    case DataLayoutId::StaffLog:
        addFields(1, count);
        // Needs the code together with the two units: field 11 is the receiving side and field 18,
        // which has no column, the sending side.
        putOwnText(at("ywlx"), BusinessTypeFromLog(textOf(field(3)), textOf(field(11)), textOf(field(18))));
        putOwnText(at("zhlx"), AccountTypeFromLog(textOf(field(7))));
        putOwnText(at("result"), ResultFromLog(textOf(field(13))));
        break;
    default:
        addFields(1, count);
        break;
    }
    // Drops slots left from a longer earlier row, which would otherwise be taken for columns of
    // this one.
    row.columns.resize(used);
    row.values.resize(used);
    return true;
}

std::optional<DataRow> DataRecordRow(DataFileKind kind, int section, int index, const QStringList& fields)
{
    // Holds the encoded text that the views and the text values point into, so it has to live
    // until the loop below has copied them.
    QList<QByteArray> utf8;
    for (const QString& f : fields)
        utf8 << f.toUtf8();
    std::vector<QByteArrayView> views(utf8.begin(), utf8.end());
    DataRowValues values;
    if (!DataRecordValues(kind, section, index, views, values))
        return std::nullopt;
    DataRow row;
    row.table = QString::fromLatin1(values.table);
    for (size_t i = 0; i < values.columns.size(); ++i) {
        row.columns << QString::fromLatin1(values.columns[i]);
        const DataValue& v = values.values[i];
        switch (v.type) {
        case DataValue::Type::Text:
            row.values << QString::fromUtf8(v.text());
            break;
        case DataValue::Type::Integer:
            row.values << QVariant(v.integer);
            break;
        case DataValue::Type::Real:
            row.values << QVariant(v.real);
            break;
        case DataValue::Type::Null:
            // The empty entry keeps values in step with columns.
            row.values << QVariant();
            break;
        }
    }
    return row;
}

// Builds a line of exactly recordLength units: values that are too long are cut, short ones are
// padded on the right, numbers included, and missing ones become blanks.
QString FormatDataRecord(const DataLayout& layout, const QStringList& values)
{
    QString line;
    line.reserve(layout.recordLength());
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const int width = layout.fields[i].width;
        QStringView v = QStringView(values.value(qsizetype(i)));
        if (v.size() > width) {
            v = v.first(width);
            // A cut through a surrogate pair would leave half a character. With a width of 3, "ab"
            // and such a pair are cut to "ab" and padded with one blank.
            if (!v.isEmpty() && v.back().isHighSurrogate())
                v.chop(1);
        }
        line += v;
        line += QString(width - v.size(), u' ');
    }
    return line;
}

QString DataTimeLine(const QDate& date)
{
    // Matches what ScanDataFile looks for: the mark, then eight digits from position 8 on.
    return QStringLiteral("DATATIME") + date.toString(QStringLiteral("yyyyMMdd"));
}

bool WriteDataFile(const QString& path, const QStringList& lines, QString& error)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("数据文件无法写入：") + f.errorString();
        return false;
    }
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& l : lines)
        bytes += l.toUtf8() + "\r\n";
    // The commit is reached only after a complete write.
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        error = QStringLiteral("数据文件无法写入：") + f.errorString();
        return false;
    }
    return true;
}

QString DecodeLocalText(const QByteArray& bytes)
{
    // A byte order mark settles the encoding before anything is tried.
    if (const auto bom = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*bom).decode(bytes);
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // input. UTF-8 goes before GB18030 because a failed decode shows clearly that the bytes are
    // something else.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QStringDecoder("GB18030").decode(bytes);
}

bool ScanLedgerFile(const QByteArray& bytes,
                    const std::function<void(int section, int line, const QStringList& fields)>& record,
                    QString& error)
{
    // The lines are views into this text, so it has to stay alive through the loop.
    const QString text = DecodeLocalText(bytes);
    const DataLayout& flow = DataLayoutOf(DataLayoutId::DayFlow);
    const DataLayout& change = DataLayoutOf(DataLayoutId::StaffChange);
    int section = 0;
    int lineNo = 0;
    QStringList fields;
    for (const QStringView line : SplitTextLines(text)) {
        ++lineNo;
        // Blanks around the separator are allowed here. Lines before it are cut as DayFlow and
        // reported as section 0, lines after it as StaffChange and section 1.
        if (section == 0 && line.trimmed() == u"--") {
            section = 1;
            continue;
        }
        if (IsBlankLine(line))
            continue;
        // Stops at the first bad number; the records before it have already been handed over. The
        // list of fields is reused, so the callback copies what it wants to keep.
        if (!CutDataRecord(section == 0 ? flow : change, line, lineNo, fields, error))
            return false;
        record(section, lineNo, fields);
    }
    return true;
}
