/*
 * Combines the centre's figures for the year with the head counts of the local unit record.
 * LoadDashboardFigures prepares the shared request record, fetches the answer and hands it to
 * DashboardFiguresOf, which stops at the first step that yields nothing.
 */
#include "Dashboard.h"

#include "BusinessRecords.h"
#include "JsonServices.h"
#include "SqlHelpers.h"

using namespace Qt::StringLiterals;

DashboardFigures LoadDashboardFigures(const QDate& today)
{
    // The fresh record drops what an earlier request left behind. It must be filled before
    // GetWebJson is called.
    ShuJuBaoBiao = TShuJuBaoBiao{};
    ShuJuBaoBiao.ZHLX = u"1"_s;
    ShuJuBaoBiao.year = today.toString(u"yyyy"_s);
    return DashboardFiguresOf(GetWebJson(u"4_数据报表"_s));
}

DashboardFigures DashboardFiguresOf(const QString& json)
{
    DashboardFigures out;
    if (json.isEmpty())
        return out;
    // The text is kept even when it cannot be parsed. The unit record is read after a usable reply
    // alone, so unitLoaded stays false without one.
    out.json = json;
    out.reply = ParseDashboardReply(json);
    if (!out.reply)
        return out;
    TUnitInfoNew unit;
    out.unitLoaded = LoadUnitInfo(unit);
    if (out.unitLoaded) {
        out.totalWorkers = unit.unit_JB.Total_worker_num;
        out.payWorkers = unit.unit_JB.pay_worker_num;
    }
    return out;
}

// The lines of a box are joined by a line feed and a carriage return, as the centre's texts have it.
QString DashboardFiguresHelp()
{
    return QStringList{u"1、缴存金额"_s, u"今年1月1日至操作当天0：00的缴存金额合计"_s, u"2、补缴金额"_s,
                       u"今年1月1日至操作当天0：00的补缴金额合计"_s, u"3、单位总人数"_s,
                       u"用户操作时，单位名下职工人数"_s, u"4、实际缴存人数"_s,
                       u"用户操作时，单位名下账户状态为正常的职工人数"_s}
        .join(u"\n\r"_s);
}

QString DashboardChartHelp()
{
    return QStringList{u"1、缴存金额"_s,       u"时间区间范围内的缴存金额合计"_s,
                       u"2、补缴金额"_s,       u"时间区间范围内的缴存金额合计"_s,
                       u"3、人员变动"_s,       u"时间区间范围内的单位人数增加、减少"_s,
                       u"4、业务办理笔数"_s,   u"时间区间范围内的业务办理笔数 "_s,
                       u"*以上数据不包含线下业务办理数据"_s}
        .join(u"\n\r"_s);
}
