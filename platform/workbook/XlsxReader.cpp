// The Excel 2007 reader: the package through libzip, its parts through QXmlStreamReader. Read: the first
// sheet's values, shared and inline strings, number formats (dates through them), column widths, merges
// and the 1904 date system. Row and column numbers are held to the format's limits; a damaged part, or a
// cell that refers to a string or format a part does not have, refuses the file.

#include "NumberFormat.h"
#include "WorkbookIo.h"

#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

namespace zkw::workbook::io {

namespace {

// Turns the bytes of a workbook package into a Sheet, or gives nothing and a reason in *error.
// readXlsx loads the file and hands it to readXlsxData, which opens the archive, finds the first
// sheet through the workbook part and its relationships, and loads the shared strings and cell
// formats before SheetParser walks the sheet, because cells refer to both by index. One ReadBudget
// runs through the whole read and is charged for the file, its unpacked parts, the strings and the
// cells. A helper that fails returns an empty optional with an error text; from readPart, an empty
// text means the part is merely absent.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// No part may unpack to more than this, whatever its header says.
constexpr qint64 kMaxPartBytes = 64ll * 1024 * 1024;

// A part of the package, read up to the cap; nothing when it is missing (*error empty) or cannot be read
// (*error set). Names are matched without regard to case, as some writers differ in case from what the
// relationships say.
std::optional<QByteArray> readPart(zip_t* zip, const QString& name, ReadBudget& budget, QString* error)
{
    // Callers tell a missing part from a broken one by this text, so anything left from an earlier
    // call must go first.
    error->clear();
    const zip_int64_t index = zip_name_locate(zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return std::nullopt;
    zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!f) {
        *error = QStringLiteral("文件部件%1无法解压").arg(name);
        return std::nullopt;
    }
    // Sized from the entry's header, one byte more to see the end in the same read; grown only when
    // the header understated the size.
    zip_stat_t stat;
    zip_uint64_t stated = 0;
    // The header's size is only a hint for the first allocation. It is cut to the cap, so a false
    // header cannot ask for a huge buffer.
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
        stated = std::min<zip_uint64_t>(stat.size, zip_uint64_t(kMaxPartBytes));
    constexpr qsizetype kChunk = 1 << 16;
    QByteArray data;
    qsizetype used = 0;
    // With a stated size of 1000 the buffer is 1001 bytes: the first read brings 1000, the next
    // brings 0 and ends the loop without another allocation.
    qsizetype grow = qsizetype(stated) + 1;
    for (;;) {
        // The buffer is full, so more room is needed before the next read; a zero-length read
        // would return 0 and look like the end of the part.
        if (used == data.size()) {
            if (used >= kMaxPartBytes) {
                *error = QStringLiteral("文件部件%1解压后超过64 MB").arg(name);
                break;
            }
            // Charged before the resize, so a refusal comes before the memory is allocated. data
            // keeps its old size then, which is the amount the clean-up below gives back.
            if (!budget.take(grow)) {
                budget.give(grow);
                *error = ReadBudget::refusal();
                break;
            }
            data.resize(used + grow);
            // Later steps at least double the buffer: a part stated as 1000 bytes goes from 1001
            // to 66537, then to 133074. Copying thus stays in proportion to the part's size.
            grow = std::max(kChunk, data.size());
        }
        const zip_int64_t got = zip_fread(f, data.data() + used, zip_uint64_t(data.size() - used));
        if (got < 0) {
            *error = QStringLiteral("文件部件%1已损坏").arg(name);
            break;
        }
        if (got == 0)
            break;
        used += qsizetype(got);
    }
    // The check in the loop runs only when the buffer is full, so a part can end at or past the
    // cap with room to spare. A part of exactly 64 MB is refused too.
    if (error->isEmpty() && used >= kMaxPartBytes)
        *error = QStringLiteral("文件部件%1解压后超过64 MB").arg(name);
    // After this the budget holds just the bytes that were read, which equals data.size() once it
    // is trimmed. Callers rely on that when they give back a part by its size.
    budget.give(data.size() - used);
    data.resize(used);
    // Trimming the size does not free storage, so slack above 64 KB is released here; for less,
    // the copy is not worth it.
    if (data.capacity() - used > kChunk)
        data.squeeze();
    zip_fclose(f);
    if (!error->isEmpty()) {
        budget.give(data.size());
        return std::nullopt;
    }
    return data;
}

// The text of an XML error with the part's name.
QString xmlError(const QString& part, const QXmlStreamReader& xml)
{
    return QStringLiteral("文件部件%1第%2行已损坏").arg(part).arg(xml.lineNumber());
}

// Resolves a relationship target to a name inside the archive, which has no leading slash. With
// base "xl", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", "../xl/styles.xml"
// becomes "xl/styles.xml", and "/xl/styles.xml" only loses its slash.
QString resolveTarget(const QString& base, const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList parts = base.split(u'/', Qt::SkipEmptyParts);
    for (const QString& p : target.split(u'/', Qt::SkipEmptyParts)) {
        if (p == u"..") {
            // A ".." above the root of the package is ignored, so the result never climbs out of
            // it.
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (p != u".") {
            parts << p;
        }
    }
    return parts.join(u'/');
}

// What readElementText() gives, appended to `out`, whose storage is kept.
void appendElementText(QXmlStreamReader& xml, QString& out)
{
    for (;;) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference: out.append(xml.text()); break;
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::Comment: break;
        case QXmlStreamReader::StartElement:
            // Raising the error on the reader makes atEnd() true, which stops the loops of all
            // callers; they then report it through hasError().
            xml.raiseError(QCoreApplication::translate("QXmlStream", "Expected character data."));
            return;
        default: return; // the end of the element, or an error
        }
    }
}

// Text of an <si> or <is>: its <t> pieces, without the phonetic runs (<rPh>).
QString stringItem(QXmlStreamReader& xml)
{
    // The reader stands on the opening tag here. Its name is noted now because it decides which
    // closing tag ends the item, and the next read replaces it.
    const bool shared = xml.name() == u"si";
    QString text;
    int phonetic = 0;
    // Rich text is split into runs, each with its own <t>, and the pieces are joined: runs "ab"
    // and "c" give "abc". On a damaged part atEnd() ends the loop, and the caller finds the error.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                appendElementText(xml, text);
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == (shared ? u"si" : u"is"))
                break;
        }
    }
    return text;
}

// Reads the table that shared cells index by position. Items without text are therefore stored as
// empty strings: dropping one would shift every index after it.
std::optional<QStringList> sharedStrings(const QByteArray& data, const QString& part, ReadBudget& budget,
                                         QString* error)
{
    QStringList strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
            strings << stringItem(xml);
            // A string is charged a flat 32 bytes plus two bytes per UTF-16 unit, so ten
            // characters cost 52. The charge stays after the part's XML is given back, since the
            // strings outlive it.
            if (!budget.take(32 + 2 * strings.back().size())) {
                *error = ReadBudget::refusal();
                return std::nullopt;
            }
        }
    }
    if (xml.hasError()) {
        *error = xmlError(part, xml);
        return std::nullopt;
    }
    return strings;
}

// The number format code of every cell format (cellXfs), in order.
std::optional<QStringList> cellFormats(const QByteArray& data, const QString& part, QString* error)
{
    // Codes defined by the workbook, by id. They are looked up as each xf is read, so a numFmt has
    // effect only on the xf elements after it.
    QHash<int, QString> custom;
    QStringList formats;
    QXmlStreamReader xml(data);
    // Other lists in the styles part, such as cellStyleXfs, hold xf elements too. Counting those
    // would shift the indexes that cells use.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (xml.name() == u"numFmt")
                custom.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
            else if (xml.name() == u"cellXfs")
                inCellXfs = true;
            else if (xml.name() == u"xf" && inCellXfs) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                // A workbook's own code wins over the built-in one of the same id. Id 0 without
                // its own code stays empty, which formatOf takes as the default style. One entry
                // is added per xf, whatever its id, to keep positions right.
                formats << custom.value(id, id == 0 ? QString() : builtinFormatCode(id));
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    if (xml.hasError()) {
        *error = xmlError(part, xml);
        return std::nullopt;
    }
    return formats;
}

// What the workbook part says that the rest of the read needs: which relationship leads to the
// sheet, its name, and the date system for its serials.
struct WorkbookInfo {
    QString firstSheetRel;
    QString firstSheetName;
    bool date1904 = false;
};

// Notes the first <sheet> in document order and passes over later ones, but goes on to the end, so
// damage further down still refuses the file.
std::optional<WorkbookInfo> workbookInfo(const QByteArray& data, const QString& part, QString* error)
{
    WorkbookInfo info;
    QXmlStreamReader xml(data);
    bool sheetSeen = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == u"workbookPr") {
            const auto v = a.value(QLatin1String("date1904"));
            info.date1904 = v == u"1" || v == u"true";
        } else if (xml.name() == u"sheet" && !sheetSeen) {
            sheetSeen = true;
            // The relationship id carries a namespace prefix that the writer may choose, so it is
            // found by its local name. The sheetId attribute has another local name and does not
            // match.
            for (const auto& attr : a)
                if (attr.name() == u"id")
                    info.firstSheetRel = attr.value().toString();
            info.firstSheetName = a.value(QLatin1String("name")).toString();
        }
    }
    if (xml.hasError()) {
        *error = xmlError(part, xml);
        return std::nullopt;
    }
    return info;
}

struct Relationship {
    QString id, type, target;
};

// Collects the links as written. Targets are resolved later, by readXlsxData and partOfType, and
// absent attributes become empty strings.
std::optional<QList<Relationship>> relationships(const QByteArray& data, const QString& part, QString* error)
{
    QList<Relationship> out;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship") {
            const auto a = xml.attributes();
            out.append({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                        a.value(QLatin1String("Target")).toString()});
        }
    }
    if (xml.hasError()) {
        *error = xmlError(part, xml);
        return std::nullopt;
    }
    return out;
}

// A whole number inside [low, high]; nothing for anything else.
std::optional<int> numberIn(QStringView text, int low, int high)
{
    // Plain digits, as nearly every index is written, are read here: toLongLong's parse through the C
    // locale costs more than the rest of an index. It reads the other spellings.
    qlonglong v = 0;
    // Nine digits reach at most 999999999, so v cannot overflow in the loop. Ten digits or more
    // take the slower route, which reports overflow itself.
    bool ok = !text.isEmpty() && text.size() <= 9;
    for (qsizetype i = 0; ok && i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        ok = c >= u'0' && c <= u'9';
        v = v * 10 + (c - u'0');
    }
    // Whatever v gathered before a character that is not a digit is overwritten here.
    if (!ok)
        v = text.toLongLong(&ok);
    if (!ok || v < low || v > high)
        return std::nullopt;
    // The narrowing cannot lose anything, as v lies between two int bounds.
    return int(v);
}

// QString::toDouble, with a plain decimal ("45293", "-12.5") read by std::from_chars: the C locale's parse
// costs more than the rest of a number cell. Both round correctly, so they give the same double; every
// other spelling (signs, spaces, exponents, long ones) goes to toDouble.
double toDouble(QStringView text, bool* ok)
{
    constexpr qsizetype kPlainMax = 24; // no plain decimal this short overflows or underflows a double
    const qsizetype n = text.size();
    // This bound also guards the fixed buffer below, which is filled at the same positions as the
    // text.
    if (n == 0 || n > kPlainMax)
        return text.toDouble(ok);
    char plain[kPlainMax];
    qsizetype i = 0, digits = 0, point = -1;
    if (text[0] == u'-')
        plain[i++] = '-';
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == u'.' && point < 0 && digits > 0) {
            point = digits;
        } else {
            return text.toDouble(ok);
        }
        plain[i] = char(c);
    }
    // Catches a lone "-" and a trailing point: for "5." both point and digits are 1. Qt decides
    // whether such spellings are numbers.
    if (digits == 0 || point == digits)
        return text.toDouble(ok);
    double value = 0;
    const auto [end, error] = std::from_chars(plain, plain + n, value);
    if (error != std::errc() || end != plain + n)
        return text.toDouble(ok);
    *ok = true;
    return value;
}

// A decimal inside [low, high]; nothing for text that is not a number or lies outside.
std::optional<double> decimalIn(QStringView text, double low, double high)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused as
    // well.
    if (!ok || !(v >= low && v <= high))
        return std::nullopt;
    return v;
}

// Walks one sheet part and fills the Sheet given to it. It keeps references to the sheet, strings,
// formats and budget, so the caller's objects must outlive it. Its position and error state are
// never reset, so each sheet needs a parser of its own.
class SheetParser {
public:
    SheetParser(Sheet& sheet, const std::optional<QStringList>& strings, const std::optional<QStringList>& formats,
                bool date1904, ReadBudget& budget)
        : sheet_(sheet), strings_(strings), formats_(formats), date1904_(date1904), budget_(budget)
    {
    }

    bool parse(const QByteArray& data, const QString& part, QString* error)
    {
        QXmlStreamReader xml(data);
        int nextRow = 0;
        while (!xml.atEnd() && error_.isEmpty()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // readCell consumes the element up to its closing tag, so the loop goes on with
            // whatever follows the cell.
            if (xml.name() == u"c") {
                readCell(xml);
                continue;
            }
            const auto a = xml.attributes();
            if (xml.name() == u"row") {
                if (a.hasAttribute(QLatin1String("r"))) {
                    const auto r = numberIn(a.value(QLatin1String("r")), 1, kSheetMaxRows);
                    if (!r) {
                        fail(QStringLiteral("行号“%1”不在1到1048576之间").arg(a.value(QLatin1String("r"))));
                        break;
                    }
                    // The file counts rows from 1, the parser from 0: r="5" sets row_ to 4 and
                    // nextRow to 5, and a following row without a number becomes row_ 5.
                    row_ = *r - 1;
                } else {
                    row_ = nextRow; // rows without a number follow the one before
                }
                nextRow = row_ + 1;
                col_ = 0;
                const auto custom = a.value(QLatin1String("customHeight"));
                // A height without this flag is not taken over. With the flag, a missing ht fails
                // the range check and refuses the file.
                if (custom == u"1" || custom == u"true") {
                    const auto height = decimalIn(a.value(QLatin1String("ht")), 0, 409.5);
                    if (!height)
                        fail(QStringLiteral("第%1行：行高不在0到409.5磅之间").arg(row_ + 1));
                    else
                        sheet_.setRowHeight(row_, *height);
                }
            } else if (xml.name() == u"col") {
                readColumns(a);
            } else if (xml.name() == u"mergeCell") {
                const auto range = parseRangeRef(a.value(QLatin1String("ref")).toString());
                if (!range)
                    fail(QStringLiteral("合并单元格“%1”不是工作表内的区域").arg(a.value(QLatin1String("ref"))));
                else
                    sheet_.addMerge(*range);
            }
        }
        // A refusal found by the parser goes first. The XML error is picked up here because
        // readCell returns without a reason when the reader has failed.
        if (error_.isEmpty() && xml.hasError())
            error_ = xmlError(part, xml);
        filler_.finish();
        if (!error_.isEmpty()) {
            *error = error_;
            return false;
        }
        return true;
    }

private:
    // Keeps the first reason only; parse() sees the text and stops before the next element.
    void fail(const QString& why)
    {
        if (error_.isEmpty())
            error_ = why;
    }

    // min and max are required, both columns of the sheet; the width is optional.
    void readColumns(const QXmlStreamAttributes& a)
    {
        const auto first = numberIn(a.value(QLatin1String("min")), 1, kSheetMaxColumns);
        const auto last = numberIn(a.value(QLatin1String("max")), 1, kSheetMaxColumns);
        if (!first || !last || *last < *first) {
            fail(QStringLiteral("列宽设置的列“%1”到“%2”不是工作表的列")
                     .arg(a.value(QLatin1String("min")), a.value(QLatin1String("max"))));
            return;
        }
        if (!a.hasAttribute(QLatin1String("width")))
            return;
        const auto width = decimalIn(a.value(QLatin1String("width")), 0, 255);
        if (!width) {
            fail(QStringLiteral("列宽“%1”不在0到255之间").arg(a.value(QLatin1String("width"))));
            return;
        }
        // Columns become zero-based and widths are kept in 1/256 units: min 2, max 4 and width
        // 10.5 set columns 1 to 3 to 2688.
        sheet_.setColumnWidths(*first - 1, *last - 1, int(std::lround(*width * 256)));
    }

    // What a cell's t attribute says its value is.
    enum class ValueType { Number, Shared, Inline, Formula, Boolean, Error, Date, Unknown };
    // An absent t attribute arrives as a null view, which compares equal to the empty name and so
    // means a number. Names are compared with regard to case.
    static ValueType valueType(QStringView t)
    {
        static constexpr std::pair<QStringView, ValueType> kTypes[] = {
            {u"", ValueType::Number},       {u"n", ValueType::Number},   {u"s", ValueType::Shared},
            {u"inlineStr", ValueType::Inline}, {u"str", ValueType::Formula}, {u"b", ValueType::Boolean},
            {u"e", ValueType::Error},       {u"d", ValueType::Date},
        };
        for (const auto& [name, type] : kTypes)
            if (t == name)
                return type;
        return ValueType::Unknown;
    }

    void readCell(QXmlStreamReader& xml)
    {
        // The place a cell takes when it has no reference of its own: the current row, and the
        // column after the previous cell.
        int col = col_;
        int row = row_;
        int xf = 0;
        ValueType type;
        QString typeText; // an unknown type, for its refusal
        {
            // Read and let go before the reader moves on: while a copy of its attributes lives, it gives
            // the next element's attributes a new list.
            const QXmlStreamAttributes attributes = xml.attributes();
            QStringView r, t, s;
            for (const QXmlStreamAttribute& a : attributes) {
                const QStringView name = a.qualifiedName();
                // The three attributes used here have one-letter names, so the length check passes
                // over the others cheaply.
                if (name.size() != 1)
                    continue;
                if (name[0] == u'r')
                    r = a.value();
                else if (name[0] == u't')
                    t = a.value();
                else if (name[0] == u's')
                    s = a.value();
            }
            if (!r.isNull()) {
                const auto ref = parseCellRefView(r);
                if (!ref)
                    return fail(QStringLiteral("单元格位置“%1”不在工作表内").arg(r));
                // The cell's own reference wins over the enclosing row for this cell only; row_ is
                // left alone.
                row = ref->first;
                col = ref->second;
            } else if (col >= kSheetMaxColumns) {
                return fail(QStringLiteral("第%1行超过16384个单元格").arg(row + 1));
            }
            // Set for cells with a reference too: after one in column C, a cell without a
            // reference lands in D.
            col_ = col + 1;
            type = valueType(t);
            if (type == ValueType::Unknown)
                typeText = t.toString();
            if (!s.isNull()) {
                const auto index = numberIn(s, 0, std::numeric_limits<int>::max());
                // With three formats, indexes 0 to 2 are accepted and 3 is refused. Index 0 passes
                // even without a styles part and then means the default format. For the message,
                // cellRef(0, col) gives something like "AB1", and dropping its last character
                // leaves the column letters.
                if (!index || (*index > 0 && (!formats_ || *index >= formats_->size())))
                    return fail(QStringLiteral("第%1行第%2列：单元格格式在样式部件中不存在").arg(row + 1).arg(cellRef(0, col).chopped(1)));
                xf = *index;
            }
        }
        QString& value = value_;
        value.resize(0);
        QString inlineText;
        bool hasInline = false;
        // Elements other than <v> and <is> are passed over, a formula's <f> among them, so a
        // formula cell yields the result stored in the file.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"v") {
                value.resize(0);
                appendElementText(xml, value);
            } else if (xml.isStartElement() && xml.name() == u"is") {
                inlineText = stringItem(xml);
                hasInline = true;
            } else if (xml.isEndElement() && xml.name() == u"c") {
                break;
            }
        }
        // Returns without a reason, as parse() reports the reader's own error; storing the cell
        // would keep a half-read value.
        if (xml.hasError())
            return;
        Cell c;
        // The reference points into formatsSeen_ and holds until formatOf is called again, since
        // an insertion may move the entries.
        const Format& format = formatOf(xf);
        c.style = format.style;
        if (type == ValueType::Shared) {
            const auto index = numberIn(value, 0, std::numeric_limits<int>::max());
            // A missing table and a bad index get separate messages. An empty or non-numeric value
            // counts as a bad index.
            if (!strings_)
                return fail(QStringLiteral("第%1行第%2列：引用的共享字符串表在文件中不存在").arg(row + 1).arg(cellRef(0, col).chopped(1)));
            if (!index || *index >= strings_->size())
                return fail(QStringLiteral("第%1行第%2列：引用的字符串在共享字符串表中不存在").arg(row + 1).arg(cellRef(0, col).chopped(1)));
            c.kind = CellKind::Text;
            c.text = strings_->at(*index);
        } else if (type == ValueType::Inline || hasInline) {
            c.kind = CellKind::Text;
            c.text = inlineText;
        } else if (type == ValueType::Formula) {
            c.kind = CellKind::Text;
            c.text = value;
        } else if (type == ValueType::Boolean) {
            // Without a value the cell stays empty rather than turning into false. Anything but
            // "1" or "true" is read as 0.
            if (!value.isEmpty()) {
                c.kind = CellKind::Boolean;
                c.number = value == u"1" || value == u"true" ? 1 : 0;
            }
        } else if (type == ValueType::Error) {
            c.kind = CellKind::Error;
            c.text = value;
        } else if (type == ValueType::Date) {
            // The value is an ISO date, not a serial, so the 1904 shift does not apply. Text that
            // does not parse as a date is kept as text.
            const QDateTime dt = QDateTime::fromString(value, Qt::ISODate);
            if (dt.isValid()) {
                c.kind = CellKind::Number;
                c.number = serialFromDateTime(dt);
                // A serial under a format with no date or time part would show as a bare number,
                // so such a cell gets a date format instead.
                if (!format.hasDateOrTime) {
                    CellStyle style;
                    style.numberFormat = QStringLiteral("yyyy-mm-dd hh:mm:ss");
                    c.style = sheet_.styleIndex(style);
                }
            } else {
                c.kind = CellKind::Text;
                c.text = value;
            }
        } else if (type == ValueType::Number) {
            readNumber(value, format.isDate, c);
        } else {
            return fail(QStringLiteral("第%1行第%2列：未知的单元格类型“%3”").arg(row + 1).arg(cellRef(0, col).chopped(1), typeText));
        }
        // An empty cell is stored only for its formatting; with the default style there is nothing
        // to keep, and it costs no budget.
        if (c.kind == CellKind::Empty && c.style == 0)
            return;
        // The text is charged per cell, even when it comes from the shared table, so a long string
        // used by many cells counts each time.
        if (!budget_.take(ReadBudget::kCellBytes + 2 * (c.text.size() + c.literal.size())))
            return fail(ReadBudget::refusal());
        filler_.put(row, col, std::move(c));
    }

    // Turns the text of a numeric cell into its value. An empty value leaves the cell as it was,
    // and one that cannot be read as a number is kept as text instead of refusing the file.
    void readNumber(const QString& value, bool date, Cell& c)
    {
        if (value.isEmpty())
            return;
        bool ok = false;
        double number = toDouble(value, &ok);
        if (!ok) {
            c.kind = CellKind::Text;
            c.text = value;
            return;
        }
        // Serials in a 1904 workbook count from a later day, so the offset brings them to the
        // numbering used for the sheet. Plain numbers must not be shifted, hence the check of the
        // format.
        if (date && date1904_)
            number += kDate1904Offset;
        c.kind = CellKind::Number;
        c.number = number;
        // The digits as stored matter only where a double cannot hold them all.
        if (!date && value.size() > 15)
            c.literal = value;
    }

    // What a cell format means for its cells, worked out once per format.
    struct Format {
        // An index among the sheet's styles, not the xf index of the file; 0 is the default style.
        int style = 0;
        bool isDate = false;
        bool hasDateOrTime = false;
    };
    const Format& formatOf(int xf)
    {
        const auto it = formatsSeen_.constFind(xf);
        if (it != formatsSeen_.constEnd())
            return *it;
        Format f;
        // value() gives an empty string for an index out of range. That matters for xf 0, which
        // readCell accepts even when the list of formats is empty.
        const QString code = formats_ ? formats_->value(xf) : QString();
        if (!code.isEmpty()) {
            CellStyle style;
            style.numberFormat = code;
            f.style = sheet_.styleIndex(style);
        }
        f.isDate = isDateFormat(code);
        f.hasDateOrTime = formatHasTime(code) || formatHasDate(code);
        return *formatsSeen_.insert(xf, f);
    }

    Sheet& sheet_;
    // Must be declared after sheet_, as members are initialised in order of declaration and this
    // one is built from it.
    SheetFiller filler_{sheet_};
    // An empty optional means the part is absent, which is not the same as a part that holds an
    // empty list.
    const std::optional<QStringList>& strings_;
    const std::optional<QStringList>& formats_;
    bool date1904_;
    ReadBudget& budget_;
    QHash<int, Format> formatsSeen_;
    QString value_; // a cell's value, its storage kept from cell to cell
    QString error_;
    int row_ = 0;
    int col_ = 0;
};

// A part the package names through a relationship of `type`, else the usual place.
QString partOfType(const QList<Relationship>& rels, const QString& type, const QString& usual)
{
    // Only the last segment of the type is compared, because the part before it differs between
    // the variants of the format. The slash keeps a longer word with the same ending from
    // matching. The first match with a target wins.
    for (const Relationship& r : rels)
        if (r.type.endsWith(u'/' + type) && !r.target.isEmpty())
            return resolveTarget(QStringLiteral("xl"), r.target);
    return usual;
}

} // namespace

std::optional<Sheet> readXlsxData(const QByteArray& file, QString* error)
{
    QString why;
    // The caller may pass a null error. The helpers write through their pointer unchecked, so they
    // are given &why and the text is copied out here.
    auto fail = [&](const QString& text) -> std::optional<Sheet> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    ReadBudget budget;
    if (!budget.take(file.size()))
        return fail(ReadBudget::refusal());
    // Tested before the archive is opened, so that these files get a message that says what they
    // are instead of "not a valid archive".
    if (file.startsWith(QByteArray("\xD0\xCF\x11\xE0", 4))) {
        // Excel keeps a password-protected package inside a compound file.
        if (CompoundReader(file).hasStream(QStringLiteral("EncryptedPackage")))
            return fail(QStringLiteral("工作簿已加密（设有密码），请去掉密码后再导入"));
        return fail(QStringLiteral("不是Excel 2007及以上格式的工作簿（可能是Excel 97-2003格式）"));
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the buffer. It reads straight from file, which must therefore
    // stay alive and unchanged until zip is closed.
    zip_source_t* source = zip_source_buffer_create(file.constData(), zip_uint64_t(file.size()), 0, &zipError);
    // An archive that opens takes ownership of the source. When opening fails, the source still
    // belongs to this function and is freed below.
    ZipPtr zip(source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr);
    if (!zip) {
        why = QStringLiteral("文件不是有效的xlsx压缩包");
        zip_error_fini(&zipError);
        if (source)
            zip_source_free(source);
        return fail(why);
    }
    zip_error_fini(&zipError);

    // A part that must be read whole and well-formed, or that may be missing.
    auto part = [&](const QString& name, bool required) -> std::optional<QByteArray> {
        auto data = readPart(zip.get(), name, budget, &why);
        // A missing part gets a reason only if it is required. For an optional one why stays
        // empty, and the callers test that to go on without it.
        if (!data && why.isEmpty() && required)
            why = QStringLiteral("文件缺少部件%1").arg(name);
        return data;
    };
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    const auto workbookXml = part(workbookPart, true);
    if (!workbookXml)
        return fail(why);
    const auto info = workbookInfo(*workbookXml, workbookPart, &why);
    if (!info)
        return fail(why);
    QList<Relationship> rels;
    const QString relsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (const auto relsXml = part(relsPart, false)) {
        const auto read = relationships(*relsXml, relsPart, &why);
        if (!read)
            return fail(why);
        rels = *read;
    } else if (!why.isEmpty()) {
        return fail(why);
    }
    // The fallback for a package whose relationships are missing or do not list the first sheet's
    // id.
    QString sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");
    for (const Relationship& r : rels)
        if (r.id == info->firstSheetRel && !r.target.isEmpty())
            sheetPath = resolveTarget(QStringLiteral("xl"), r.target);

    // The shared strings and the cell formats: a part that is there must be whole; one that is missing is
    // refused only when a cell refers to it.
    std::optional<QStringList> strings, formats;
    const QString stringsPart = partOfType(rels, QStringLiteral("sharedStrings"), QStringLiteral("xl/sharedStrings.xml"));
    if (const auto xml = part(stringsPart, false)) {
        strings = sharedStrings(*xml, stringsPart, budget, &why);
        // The XML is dropped at the end of this block, so its bytes return to the budget; the
        // strings made from it remain charged.
        budget.give(xml->size());
        if (!strings)
            return fail(why);
    } else if (!why.isEmpty()) {
        return fail(why);
    }
    const QString stylesPart = partOfType(rels, QStringLiteral("styles"), QStringLiteral("xl/styles.xml"));
    if (const auto xml = part(stylesPart, false)) {
        formats = cellFormats(*xml, stylesPart, &why);
        budget.give(xml->size());
        if (!formats)
            return fail(why);
    } else if (!why.isEmpty()) {
        return fail(why);
    }

    // Read after the strings and styles XML has been given back, so the sheet, often the largest
    // part, has that room in the budget.
    const auto sheetXml = part(sheetPath, true);
    if (!sheetXml)
        return fail(why);
    Sheet sheet;
    if (!info->firstSheetName.isEmpty())
        sheet.setName(info->firstSheetName);
    SheetParser parser(sheet, strings, formats, info->date1904, budget);
    if (!parser.parse(*sheetXml, sheetPath, &why))
        return fail(why);
    return sheet;
}

// Loads the whole file and reads it from memory. bytes lives until readXlsxData returns, which is
// as long as the archive needs it.
std::optional<Sheet> readXlsx(const QString& fileName, QString* error)
{
    const auto bytes = readFileWithin(fileName, error);
    return bytes ? readXlsxData(*bytes, error) : std::nullopt;
}

} // namespace zkw::workbook::io
