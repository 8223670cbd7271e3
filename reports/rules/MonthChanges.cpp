/*
 * Collects a remittance month's staff changes from RPT_BG as two lists, increases and decreases,
 * and adds up their amounts. Both lists come from one query routine that differs only in the
 * business types asked for, so they share the same day range and flag rule.
 */
#include "MonthChanges.h"

#include "AccountData.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "SqlHelpers.h"

using namespace Qt::StringLiterals;

namespace {

QList<MonthChange> monthChanges(const QString& zhlx, const QString& fromDay, const QString& toDay,
                                const QStringList& types)
{
    QList<MonthChange> out;
    if (types.isEmpty())
        return out;
    zkw::db::Query& q = DM->aqTemp;
    zkw::db::Params params;
    // Bound in the order of the "?" marks: account type, first day, last day, then one value for
    // each type.
    params.positional << zhlx << fromDay << toDay;
    for (const QString& t : types)
        params.positional << t;
    // Whole days: a work date may carry a time, and the last payment time one too.
    const QString sql = u"select ywlx, name, id_card_num, pri_account, yjce, Salary, Proportion, isZL from RPT_BG "
                        u"where zhlx = ? and substr(workdate, 1, 8) >= ? and substr(workdate, 1, 8) <= ? "
                        u"and coalesce(flag, '') <> '0' and ywlx in ("_s +
                        InPlaceholders(int(types.size())) + u") order by isZL desc, operid"_s;
    const int n = OpenSql(q, sql, params);
    for (int r = 0; r < n; ++r) {
        const auto text = [&](const char* f) { return q.value(r, QString::fromLatin1(f)).toString().trimmed(); };
        MonthChange c{text("ywlx"), text("name"), text("id_card_num"), text("pri_account"), text("yjce"),
                      text("Salary"), text("Proportion"), text("isZL")};
        // Amounts are kept in whole fen so that sums stay exact: 0.10 and 0.20 add up as 10 + 20 =
        // 30.
        qint64 fen = 0;
        zkw::db::toFen(q.value(r, u"yjce"_s), fen);
        c.yjceFen = fen;
        out << c;
    }
    // aqTemp is shared, and the second list opens it again.
    q.close();
    return out;
}

} // namespace

qint64 ChangesFen(const QList<MonthChange>& changes)
{
    qint64 sum = 0;
    for (const MonthChange& c : changes)
        sum += c.yjceFen;
    return sum;
}

MonthChanges RemittanceMonthChanges(const QString& zhlx, const QDate& payDay)
{
    const QString from = BasicLastPayDate();
    const QString to = payDay.toString(u"yyyyMMdd"_s);
    // Increases use fixed codes, while the decrease codes are looked up by their texts in
    // CodeList205.
    return {monthChanges(zhlx, from, to, {u"1"_s, u"3"_s}),
            monthChanges(zhlx, from, to, CodesOfTexts(CodeList205, kDecreaseChangeTexts))};
}
