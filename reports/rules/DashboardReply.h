#pragma once

// The dashboard's reply of the centre: four arrays of {date, value} points. Kept apart from the fetch so
// that it can be read over any text.

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

struct DashboardPoint {
    QDate date;
    qint64 value = 0;
};
struct DashboardReply {
    // "jcje", "jcrs", "bjje", "ywbs": a missing array is empty; points with an empty value are left out.
    QMap<QString, QList<DashboardPoint>> series;
    qint64 contributions = 0;  // sum of jcje
    qint64 supplementary = 0;  // sum of bjje
};
// The four arrays' names, as the chart's buttons show them.
const QStringList& DashboardSeriesNames();
// Nothing when the text is not a JSON object, an array is not an array, an element is not an object, a
// date is not "yyyy-MM-dd", a value is not a whole number (number or digits), or a sum leaves qint64; the
// reason then goes to `why`.
std::optional<DashboardReply> ParseDashboardReply(const QString& json, QString* why = nullptr);
