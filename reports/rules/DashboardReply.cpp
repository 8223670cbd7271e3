/*
 * Reads the centre's reply into four series of dated whole numbers and adds up two of them.
 * ParseDashboardReply goes through the series in the order of DashboardSeriesNames and lets
 * wholeOf judge each value. The first unusable element rejects the whole reply, so a caller gets
 * no partial figures.
 */
#include "DashboardReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A whole number as the centre writes it: a JSON number without a fraction, or digits in a text. Empty
// texts and null are "no value".
enum class Value { Empty, Whole, Bad };
// The out value is written for Whole and left alone for Empty and Bad.
Value wholeOf(const QJsonValue& v, qint64& out)
{
    if (v.isNull() || v.isUndefined())
        return Value::Empty;
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The limit lies just below 2^53, up to which a double holds every whole number exactly.
        // 12.0 passes, 12.5 is Bad.
        if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.0e15)
            return Value::Bad;
        out = qint64(d);
        return Value::Whole;
    }
    if (!v.isString())
        return Value::Bad;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return Value::Empty;
    // Eighteen digits fit into qint64, whose largest value has nineteen, so the conversion below
    // cannot overflow. "-5" passes, "12.00" does not.
    static const QRegularExpression digits(u"^-?[0-9]{1,18}$"_s);
    if (!digits.match(t).hasMatch())
        return Value::Bad;
    out = t.toLongLong();
    return Value::Whole;
}

} // namespace

const QStringList& DashboardSeriesNames()
{
    static const QStringList names{u"jcje"_s, u"jcrs"_s, u"bjje"_s, u"ywbs"_s};
    return names;
}

std::optional<DashboardReply> ParseDashboardReply(const QString& json, QString* why)
{
    const auto fail = [&](const QString& reason) -> std::optional<DashboardReply> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.trimmed().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return fail(u"数据报表的返回不是JSON对象"_s);
    const QJsonObject root = doc.object();
    DashboardReply out;
    for (const QString& name : DashboardSeriesNames()) {
        // Taking the reference creates the entry, so a series absent from the reply is still
        // present in the map as an empty list.
        QList<DashboardPoint>& points = out.series[name];
        if (!root.contains(name))
            continue;
        if (!root.value(name).isArray())
            return fail(name + u"不是数组"_s);
        const QJsonArray items = root.value(name).toArray();
        qint64 sum = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString where = name + u"第"_s + QString::number(i + 1) + u"项"_s;
            if (!items.at(i).isObject())
                return fail(where + u"不是对象"_s);
            const QJsonObject item = items.at(i).toObject();
            qint64 value = 0;
            const Value kind = wholeOf(item.value(u"value"_s), value);
            if (kind == Value::Bad)
                return fail(where + u"的value不是整数"_s);
            // Skipped before the date is read, so a point without a value may have an unusable
            // date.
            if (kind == Value::Empty)
                continue;
            const QDate date = QDate::fromString(item.value(u"date"_s).toString().trimmed(), u"yyyy-MM-dd"_s);
            if (!date.isValid())
                return fail(where + u"的date不是日期"_s);
            // Tested before adding, because signed overflow is undefined. With the sum 5 below the
            // maximum, a value of 6 is refused and 5 still fits.
            if ((value > 0 && sum > std::numeric_limits<qint64>::max() - value) ||
                (value < 0 && sum < std::numeric_limits<qint64>::min() - value))
                return fail(name + u"的合计超出范围"_s);
            sum += value;
            points.append({date, value});
        }
        // The sums of the other two series are checked for range in the same way but not kept.
        if (name == u"jcje")
            out.contributions = sum;
        else if (name == u"bjje")
            out.supplementary = sum;
    }
    return out;
}
