#pragma once

// The dashboard's key figures: the year's figures from the centre's "4_数据报表" and the head counts of the
// local unit record.

#include "DashboardReply.h"

#include <QString>

#include <optional>

struct DashboardFigures {
    QString json; // the service's answer, kept for the chart
    std::optional<DashboardReply> reply; // nothing when the answer was empty or unusable
    bool unitLoaded = false;
    QString totalWorkers, payWorkers; // of the basic fund
};
// Asks the service for the year of `today` (ShuJuBaoBiao: ZHLX "1", year "yyyy"); an empty or unusable
// answer fills nothing and says nothing.
DashboardFigures LoadDashboardFigures(const QDate& today);
// The same figures from an answer already in hand.
DashboardFigures DashboardFiguresOf(const QString& json);

// The information boxes of the two question marks.
QString DashboardFiguresHelp();
QString DashboardChartHelp();
