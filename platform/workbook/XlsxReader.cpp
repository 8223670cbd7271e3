// The Excel 2007 reader: the package through libzip, its parts through QXmlStreamReader. Read: the first
// sheet's values, shared and inline strings, number formats (dates through them), column widths, merges
// and the 1904 date system.

#include "NumberFormat.h"
#include "WorkbookIo.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <memory>

namespace zkw::workbook::io {

namespace {

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// A part of the package; nothing when it is missing. Names are matched without regard to case, as
// some writers differ in case from what the relationships say.
std::optional<QByteArray> readPart(zip_t* zip, const QString& name)
{
    const QByteArray n = name.toUtf8();
    zip_int64_t index = zip_name_locate(zip, n.constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return std::nullopt;
    zip_stat_t st;
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > 512u * 1024 * 1024)
        return std::nullopt;
    zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!f)
        return std::nullopt;
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got != zip_int64_t(st.size))
        return std::nullopt;
    return data;
}

QString resolveTarget(const QString& base, const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList parts = base.split(u'/', Qt::SkipEmptyParts);
    for (const QString& p : target.split(u'/', Qt::SkipEmptyParts)) {
        if (p == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (p != u".") {
            parts << p;
        }
    }
    return parts.join(u'/');
}

// Text of an <si> or <is>: its <t> pieces, without the phonetic runs (<rPh>).
QString stringItem(QXmlStreamReader& xml)
{
    const QString end = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

QStringList sharedStrings(const QByteArray& data)
{
    QStringList strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings << stringItem(xml);
    }
    return strings;
}

// The number format code of every cell format (cellXfs), in order.
QStringList cellFormats(const QByteArray& data)
{
    QHash<int, QString> custom;
    QStringList formats;
    QXmlStreamReader xml(data);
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
                formats << custom.value(id, id == 0 ? QString() : builtinFormatCode(id));
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    return formats;
}

struct WorkbookInfo {
    QString firstSheetRel;
    QString firstSheetName;
    bool date1904 = false;
};

WorkbookInfo workbookInfo(const QByteArray& data)
{
    WorkbookInfo info;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == u"workbookPr") {
            const auto v = a.value(QLatin1String("date1904"));
            info.date1904 = v == u"1" || v == u"true";
        } else if (xml.name() == u"sheet" && info.firstSheetRel.isEmpty()) {
            for (const auto& attr : a)
                if (attr.name() == u"id")
                    info.firstSheetRel = attr.value().toString();
            info.firstSheetName = a.value(QLatin1String("name")).toString();
        }
    }
    return info;
}

QString relationshipTarget(const QByteArray& data, const QString& id)
{
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship" &&
            xml.attributes().value(QLatin1String("Id")) == id)
            return xml.attributes().value(QLatin1String("Target")).toString();
    }
    return {};
}

class SheetParser {
public:
    SheetParser(Sheet& sheet, const QStringList& strings, const QStringList& formats, bool date1904)
        : sheet_(sheet), strings_(strings), formats_(formats), date1904_(date1904)
    {
    }

    bool parse(const QByteArray& data, QString* error)
    {
        QXmlStreamReader xml(data);
        int nextRow = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = xml.attributes();
            if (xml.name() == u"row") {
                row_ = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).toInt() - 1 : nextRow;
                nextRow = row_ + 1;
                col_ = 0;
                if (a.value(QLatin1String("customHeight")) == u"1" || a.value(QLatin1String("customHeight")) == u"true")
                    sheet_.setRowHeight(row_, a.value(QLatin1String("ht")).toDouble());
            } else if (xml.name() == u"c") {
                readCell(xml);
            } else if (xml.name() == u"col") {
                const int width = int(std::lround(a.value(QLatin1String("width")).toDouble() * 256));
                const int last = std::min(a.value(QLatin1String("max")).toInt(), 16384);
                if (a.hasAttribute(QLatin1String("width")))
                    sheet_.setColumnWidths(a.value(QLatin1String("min")).toInt() - 1, last - 1, width);
            } else if (xml.name() == u"mergeCell") {
                if (const auto range = parseRangeRef(a.value(QLatin1String("ref")).toString()))
                    sheet_.addMerge(*range);
            }
        }
        if (xml.hasError()) {
            if (error)
                *error = xml.errorString();
            return false;
        }
        return true;
    }

private:
    void readCell(QXmlStreamReader& xml)
    {
        const auto a = xml.attributes();
        int col = col_;
        int row = row_;
        if (a.hasAttribute(QLatin1String("r"))) {
            if (const auto ref = parseCellRef(a.value(QLatin1String("r")).toString())) {
                row = ref->first;
                col = ref->second;
            }
        }
        col_ = col + 1;
        const QString type = a.value(QLatin1String("t")).toString();
        const int xf = a.value(QLatin1String("s")).toInt();
        QString value;
        QString inlineText;
        bool hasInline = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"v") {
                value = xml.readElementText();
            } else if (xml.isStartElement() && xml.name() == u"is") {
                inlineText = stringItem(xml);
                hasInline = true;
            } else if (xml.isEndElement() && xml.name() == u"c") {
                break;
            }
        }
        if (row < 0 || col < 0)
            return;
        const QString format = formats_.value(xf);
        if (!format.isEmpty()) {
            CellStyle style;
            style.numberFormat = format;
            sheet_.setStyle(row, col, style);
        }
        if (type == u"s") {
            sheet_.setText(row, col, strings_.value(value.toInt()));
        } else if (type == u"inlineStr" || hasInline) {
            sheet_.setText(row, col, inlineText);
        } else if (type == u"str") {
            sheet_.setText(row, col, value);
        } else if (type == u"b") {
            if (!value.isEmpty())
                sheet_.setBoolean(row, col, value == u"1" || value == u"true");
        } else if (type == u"e") {
            Cell c = sheet_.cell(row, col);
            c.kind = CellKind::Error;
            c.text = value;
            sheet_.setCell(row, col, c);
        } else if (type == u"d") {
            const QDateTime dt = QDateTime::fromString(value, Qt::ISODate);
            if (dt.isValid())
                sheet_.setDateTime(row, col, dt);
            else
                sheet_.setText(row, col, value);
        } else if (!value.isEmpty()) {
            bool ok = false;
            double number = value.toDouble(&ok);
            if (!ok) {
                sheet_.setText(row, col, value);
                return;
            }
            const bool date = isDateFormat(format);
            if (date && date1904_)
                number += kDate1904Offset;
            sheet_.setNumber(row, col, number);
            if (!date) {
                Cell c = sheet_.cell(row, col);
                c.literal = value;
                sheet_.setCell(row, col, c);
            }
        }
    }

    Sheet& sheet_;
    const QStringList& strings_;
    const QStringList& formats_;
    bool date1904_;
    int row_ = 0;
    int col_ = 0;
};

} // namespace

std::optional<Sheet> readXlsx(const QString& fileName, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<Sheet> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    int zipError = 0;
    ZipPtr zip(zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &zipError));
    if (!zip)
        return fail(QStringLiteral("not a zip package (%1)").arg(zipError));
    const auto workbookXml = readPart(zip.get(), QStringLiteral("xl/workbook.xml"));
    if (!workbookXml)
        return fail(QStringLiteral("no workbook part"));
    const WorkbookInfo info = workbookInfo(*workbookXml);
    QString sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");
    if (const auto rels = readPart(zip.get(), QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        const QString target = relationshipTarget(*rels, info.firstSheetRel);
        if (!target.isEmpty())
            sheetPath = resolveTarget(QStringLiteral("xl"), target);
    }
    const auto sheetXml = readPart(zip.get(), sheetPath);
    if (!sheetXml)
        return fail(QStringLiteral("no first sheet"));
    const QStringList strings = sharedStrings(readPart(zip.get(), QStringLiteral("xl/sharedStrings.xml")).value_or(QByteArray()));
    const QStringList formats = cellFormats(readPart(zip.get(), QStringLiteral("xl/styles.xml")).value_or(QByteArray()));

    Sheet sheet;
    if (!info.firstSheetName.isEmpty())
        sheet.setName(info.firstSheetName);
    SheetParser parser(sheet, strings, formats, info.date1904);
    if (!parser.parse(*sheetXml, error))
        return std::nullopt;
    return sheet;
}

} // namespace zkw::workbook::io
