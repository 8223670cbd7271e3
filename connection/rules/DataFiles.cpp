#include "DataFiles.h"

#include "Amounts.h"
#include "DateRules.h"
#include "TextUtils.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <stdexcept>

namespace {

enum class EndLine { DataTime, Eof };

struct SectionDef {
    DataLayoutId layout;
    const char* table;
    int maxRecords; // 0: up to the next separator or the end line
};

struct KindDef {
    DataFileKind kind;
    const char* name;
    std::initializer_list<SectionDef> sections;
    const char* separator; // the line between sections; nullptr: sections follow by their record counts
    EndLine end;
    const char* optionalFirstLine; // a first line that is skipped when present
};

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
    return kKinds[0];
}

const SectionDef& sectionDef(const KindDef& k, int section)
{
    return *(k.sections.begin() + section);
}

bool isEndLine(QStringView line, EndLine end)
{
    return end == EndLine::DataTime ? line.startsWith(u"DATATIME") : line.startsWith(u"EOF");
}

struct DecimalParts {
    bool negative = false;
    QStringView whole;
    QStringView fraction;
};

std::optional<DecimalParts> decimalParts(QStringView t)
{
    DecimalParts d;
    if (!t.isEmpty() && (t.front() == u'+' || t.front() == u'-')) {
        d.negative = t.front() == u'-';
        t = t.sliced(1);
    }
    const qsizetype dot = t.indexOf(u'.');
    d.whole = dot < 0 ? t : t.first(dot);
    d.fraction = dot < 0 ? QStringView() : t.sliced(dot + 1);
    const auto digits = [](QStringView s) {
        for (const QChar c : s)
            if (c < u'0' || c > u'9')
                return false;
        return true;
    };
    if ((d.whole.isEmpty() && d.fraction.isEmpty()) || !digits(d.whole) || !digits(d.fraction))
        return std::nullopt;
    return d;
}

bool allZeros(QStringView s)
{
    for (const QChar c : s)
        if (c != u'0')
            return false;
    return true;
}

QString shortestTenThousandths(qint64 units)
{
    const bool negative = units < 0;
    const qint64 a = negative ? -units : units;
    QString text = QString::number(a / 10000);
    QString fraction = QStringLiteral("%1").arg(a % 10000, 4, 10, QChar(u'0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return negative && a != 0 ? u'-' + text : text;
}

// The centre's concentrated sealing account and its supplementary twin, by their 9-digit cores.
bool isSealingCore(const QString& unit)
{
    return unit == QLatin1String("604172953") || unit == QLatin1String("604172954");
}

} // namespace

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

QList<DataLayoutId> DataFileSections(DataFileKind kind)
{
    QList<DataLayoutId> out;
    for (const SectionDef& s : kindDef(kind).sections)
        out << s.layout;
    return out;
}

QList<QStringView> SplitTextLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines << text.sliced(start, i - start);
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

bool IsDecimalText(QStringView text)
{
    return decimalParts(text).has_value();
}

QVariant NumberValue(const QString& text)
{
    if (text.isEmpty())
        return QVariant(qint64(0));
    const auto d = decimalParts(text);
    if (!d)
        return {};
    QStringView whole = d->whole;
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.sliced(1);
    if (allZeros(d->fraction) && whole.size() <= 18) {
        const qint64 v = whole.isEmpty() ? 0 : whole.toLongLong();
        return QVariant(d->negative ? -v : v);
    }
    return QVariant(text.toDouble());
}

std::optional<QString> UnitDetailAmount(const QString& first, const QString& second)
{
    if (!IsDecimalText(first.isEmpty() ? QStringLiteral("0") : first) ||
        !IsDecimalText(second.isEmpty() ? QStringLiteral("0") : second))
        return std::nullopt;
    try {
        return shortestTenThousandths(CurrencyOfText(first) + CurrencyOfText(second));
    } catch (const std::invalid_argument&) {
        return std::nullopt; // beyond the range of whole ten-thousandths
    }
}

QString AccountTypeFromLog(const QString& code)
{
    return code == QLatin1String("1") ? QStringLiteral("10") : QStringLiteral("20");
}

QString ResultFromLog(const QString& code)
{
    return code == QLatin1String("0000") ? QStringLiteral("1") : QStringLiteral("0");
}

QString SuppReasonFromLog(const QString& code)
{
    return code == QLatin1String("50") ? QStringLiteral("1") : code;
}

QString BusinessTypeFromLog(const QString& code, const QString& receivingUnit, const QString& sendingUnit)
{
    static const struct {
        const char16_t* centre;
        const char16_t* local;
    } map[] = {
        {u"13201", u"A05"}, {u"13203", u"A00"}, {u"13207", u"A21"}, {u"13208", u"A23"}, {u"13003", u"A09"}};
    for (const auto& m : map)
        if (code == QStringView(m.centre))
            return QString::fromUtf16(m.local);
    if (code == QLatin1String("12801")) {
        if (isSealingCore(receivingUnit))
            return QStringLiteral("A0T");
        return isSealingCore(sendingUnit) ? QStringLiteral("F55") : QStringLiteral("F05");
    }
    return code;
}

QString PaymentStateOf(const QString& workdate, const QString& result, const QString& rawState)
{
    const QString paid = QStringLiteral("2"), failed = QStringLiteral("3");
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
            fields[i] = QStringLiteral("0");
        } else if (!IsDecimalText(fields[i])) {
            error = QStringLiteral("第%1行第%2个字段（%3）不是数字：“%4”")
                        .arg(lineNo)
                        .arg(i + 1)
                        .arg(QString::fromLatin1(f.column ? f.column : "-"), fields[i]);
            return false;
        }
    }
    return true;
}

bool ParseDataFile(QByteArrayView bytes, DataFileKind kind, DataFileContents& out, QString& error)
{
    out = DataFileContents{};
    if (bytes.size() > kMaxDataFileBytes) {
        error = QStringLiteral("数据文件过大（超过%1MB）").arg(kMaxDataFileBytes / (1024 * 1024));
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
        error = QStringLiteral("数据文件不是UTF-8文本（第%1行）")
                    .arg(text.first(qMax<qsizetype>(bad, 0)).count(u'\n') + 1);
        return false;
    }

    const KindDef& k = kindDef(kind);
    const QList<QStringView> lines = SplitTextLines(text);
    out.lineCount = int(lines.size());
    const int sectionCount = int(k.sections.size());
    out.sections.resize(sectionCount);
    const QString separator = k.separator ? QString::fromLatin1(k.separator) : QString();
    int section = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        const int lineNo = i + 1;
        if (i == 0 && k.optionalFirstLine && line == QLatin1String(k.optionalFirstLine))
            continue;
        if (isEndLine(line, k.end)) {
            out.endSeen = true;
            if (k.end == EndLine::DataTime)
                out.dataTime = line.mid(8, 8).toString();
            return true;
        }
        if (IsBlankLine(line))
            continue;
        if (!separator.isEmpty() && line == separator) {
            if (++section >= sectionCount) {
                error = QStringLiteral("第%1行：多余的分隔行“%2”").arg(lineNo).arg(separator);
                return false;
            }
            continue;
        }
        while (sectionDef(k, section).maxRecords > 0 &&
               out.sections[section].size() >= sectionDef(k, section).maxRecords) {
            if (++section >= sectionCount) {
                error = QStringLiteral("第%1行：结束行之前多了一条记录").arg(lineNo);
                return false;
            }
        }
        DataRecord r;
        r.line = lineNo;
        if (!CutDataRecord(DataLayoutOf(sectionDef(k, section).layout), line, lineNo, r.fields, error))
            return false;
        out.sections[section].append(std::move(r));
    }
    return true;
}

bool ReadDataFile(const QString& path, DataFileKind kind, DataFileContents& out, QString& error)
{
    out = DataFileContents{};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("数据文件无法打开：") + f.errorString();
        return false;
    }
    if (f.size() > kMaxDataFileBytes) {
        error = QStringLiteral("数据文件过大（超过%1MB）").arg(kMaxDataFileBytes / (1024 * 1024));
        return false;
    }
    const QByteArray bytes = f.read(kMaxDataFileBytes + 1);
    if (f.error() != QFileDevice::NoError) {
        error = QStringLiteral("数据文件无法读取：") + f.errorString();
        return false;
    }
    return ParseDataFile(bytes, kind, out, error);
}

std::optional<DataRow> DataRecordRow(DataFileKind kind, int section, int index, const QStringList& fields)
{
    const KindDef& k = kindDef(kind);
    if (section < 0 || section >= int(k.sections.size()))
        return std::nullopt;
    const SectionDef& s = sectionDef(k, section);
    const DataLayout& layout = DataLayoutOf(s.layout);
    const int count = int(layout.fields.size());
    const auto field = [&](int n) { return fields.value(n - 1); }; // 1-based, as the layouts count them
    if ((s.layout == DataLayoutId::StaffAccount && section == 2 && field(1).isEmpty()) ||
        (s.layout == DataLayoutId::JstzList && field(8) != QLatin1String("010")))
        return std::nullopt;

    DataRow row;
    row.table = QString::fromLatin1(s.table);
    const auto add = [&row](const char* column, const QVariant& value) {
        row.columns << QString::fromLatin1(column);
        row.values << value;
    };
    const auto addFields = [&](int from, int to) {
        for (int n = from; n <= to; ++n) {
            const DataField& f = layout.fields[size_t(n - 1)];
            if (f.column)
                add(f.column, f.type == DataFieldType::Number ? NumberValue(field(n)) : QVariant(field(n)));
        }
    };
    const auto set = [&row](const char* column, const QVariant& value) {
        row.values[row.columns.indexOf(QLatin1String(column))] = value;
    };

    switch (s.layout) {
    case DataLayoutId::UnitAccount:
        add("zhlx", index == 0 ? QStringLiteral("10") : QStringLiteral("20"));
        addFields(1, count);
        break;
    case DataLayoutId::UnitDetail:
        addFields(1, count);
        set("pay_amount", NumberValue(UnitDetailAmount(field(3), field(4)).value_or(QString())));
        break;
    case DataLayoutId::StaffPerson:
        addFields(1, count);
        set("sex", SexFromCoreCode(field(5)));
        break;
    case DataLayoutId::StaffAccount: {
        const bool basic = section == 1 && field(1).mid(9, 3) == QLatin1String("205");
        add("zhlx", basic ? QStringLiteral("10") : QStringLiteral("20"));
        addFields(1, 1);
        add("pri_account1", basic ? field(1) : BasicAccountOf(field(1)));
        addFields(2, count);
        break;
    }
    case DataLayoutId::StaffDetail:
        addFields(1, 2);
        add("pri_account1", field(1) == QLatin1String("10") ? field(2) : BasicAccountOf(field(2)));
        addFields(3, count);
        break;
    case DataLayoutId::RemitLog:
    case DataLayoutId::SuppLog: {
        const bool remit = s.layout == DataLayoutId::RemitLog;
        addFields(1, count);
        set("zhlx", AccountTypeFromLog(field(5)));
        set("zfflag", PaymentStateOf(field(3), field(remit ? 9 : 8), field(remit ? 11 : 10)));
        break;
    }
    case DataLayoutId::SuppLogDetail:
        addFields(1, count);
        set("bjyy", SuppReasonFromLog(field(4)));
        for (const char* empty : {"datefrom2", "dateto2"})
            add(empty, QString());
        for (const char* zero : {"jcbl2", "ybje2", "bjhj2"})
            add(zero, QStringLiteral("0"));
        add("bjhe", field(9));
        add("remark", QString());
        add("name", field(10));
        break;
    case DataLayoutId::StaffLog:
        addFields(1, count);
        set("ywlx", BusinessTypeFromLog(field(3), field(11), field(18)));
        set("zhlx", AccountTypeFromLog(field(7)));
        set("result", ResultFromLog(field(13)));
        break;
    default:
        addFields(1, count);
        break;
    }
    return row;
}

QString FormatDataRecord(const DataLayout& layout, const QStringList& values)
{
    QString line;
    line.reserve(layout.recordLength());
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const int width = layout.fields[i].width;
        QStringView v = QStringView(values.value(qsizetype(i)));
        if (v.size() > width) {
            v = v.first(width);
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
    return QStringLiteral("DATATIME") + date.toString(QStringLiteral("yyyyMMdd"));
}

bool WriteDataFile(const QString& path, const QStringList& lines, QString& error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("数据文件无法写入：") + f.errorString();
        return false;
    }
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& l : lines)
        bytes += l.toUtf8() + "\r\n";
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        error = QStringLiteral("数据文件无法写入：") + f.errorString();
        return false;
    }
    return true;
}
