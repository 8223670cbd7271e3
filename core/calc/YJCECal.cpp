/*
 * Selects the parameter row that covers a pay period and works out deposits and ratio limits from
 * it. IniYJCECal copies the row from JCJSRows into the fields, which the calculation and ratio
 * methods then read, so it has to run first. A later change to JCJSRows shows in those methods
 * only after another IniYJCECal.
 */
#include "YJCECal.h"

#include <stdexcept>

QList<QStringList> JCJSRows;
TYJCECal YJCECal;

namespace {

// Spaces around the number are accepted; empty text or a decimal such as "12.5" throws.
qint64 wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw std::invalid_argument("'" + text.toStdString() + "' is not a valid integer value");
    return v;
}

} // namespace

void TYJCECal::IniYJCECal(const QString& sLastPayMonth) { IniYJCECal(sLastPayMonth, sLastPayMonth); }

void TYJCECal::IniYJCECal(const QString& sLastPayMonth_Begin, const QString& sLastPayMonth_End)
{
    // Listed in column order, since the index is also the column number; the null holds the place
    // of column 7, the flag, which is read separately.
    QString* fields[] = {&FLastPayMonth_Begin, &FLastPayMonth_End, &FJCJS_Max, &FJCJS_Min, &FMinSalary,
                         &FBL_JB,              &FBL_BC,            nullptr,     &FZkwYear,  &FMemo};
    for (QString* f : fields)
        if (f)
            *f = QStringLiteral("0");
    FMemo.clear();
    FWTChangeBL = false;
    for (const QStringList& row : JCJSRows) {
        // The first row that covers the whole period wins. Months compare as text, which follows
        // the calendar only when they share one fixed-width, year-first format. Without a match
        // the "0" defaults stay.
        if (row.size() < 2 || !(row[0] <= sLastPayMonth_Begin && row[1] >= sLastPayMonth_End))
            continue;
        // A short row keeps "0" in the columns it lacks.
        for (int i = 0; i < 10 && i < row.size(); ++i)
            if (fields[i])
                *fields[i] = row[i];
        FWTChangeBL = row.size() > 7 && row[7] == QLatin1String("1");
        return;
    }
}

qint64 TYJCECal::CalculateYJCE(qint64 salary, int Proportion) const
{
    if (salary == 0 || Proportion == 0)
        return 0;
    constexpr qint64 kPerYuan = 10000;
    const qint64 lowest = wholeNumber(FJCJS_Min) * kPerYuan;
    const qint64 highest = wholeNumber(FJCJS_Max) * kPerYuan;
    qint64 base = salary < lowest ? lowest : salary;
    // Tested last and on the salary itself, so the upper limit wins if the two conflict; with the
    // default limits of "0" a positive salary gives 0.
    if (salary > highest)
        base = highest;
    // base x ratio is one share in millionths of a yuan, exact; a half yuan rounds away from zero.
    const qint64 scaled = base * Proportion;
    const qint64 magnitude = scaled < 0 ? -scaled : scaled;
    // Example within the limits: 5045 yuan at 10 per cent is 504500000 millionths; adding 500000
    // and dividing by 1000000 gives 505 yuan, so both shares make 101000 fen.
    qint64 share = (magnitude + kPerYuan * 50) / (kPerYuan * 100);
    if (scaled < 0)
        share = -share;
    return 2 * share * 100;
}

const QString* TYJCECal::ratioList(const QString& zhlx) const
{
    if (zhlx == QLatin1String("10"))
        return &FBL_JB;
    if (zhlx == QLatin1String("20"))
        return &FBL_BC;
    return nullptr;
}

int TYJCECal::maxBL(const QString& zhlx) const
{
    const QString* list = ratioList(zhlx);
    if (!list)
        return 0;
    // Takes the first entry as the highest and minBL the last as the lowest, without comparing:
    // "12|8|5" gives 12 and 5.
    const qsizetype bar = list->indexOf(u'|');
    return int(wholeNumber(bar < 0 ? *list : list->left(bar)));
}

int TYJCECal::minBL(const QString& zhlx) const
{
    const QString* list = ratioList(zhlx);
    if (!list)
        return 0;
    const qsizetype bar = list->lastIndexOf(u'|');
    return int(wholeNumber(bar < 0 ? *list : list->mid(bar + 1)));
}

bool TYJCECal::getBLlist(const QString& zhlx, QStringList& list) const
{
    if (const QString* ratios = ratioList(zhlx))
        list = ratios->split(u'|', Qt::KeepEmptyParts);
    return true;
}

bool TYJCECal::checkCrossZKWYear(const QString& sMonth_Begin, const QString& sMonth_End) const
{
    // True when a single row covers both months; the selected row plays no part.
    for (const QStringList& row : JCJSRows)
        if (row.size() >= 2 && row[0] <= sMonth_Begin && sMonth_End <= row[1])
            return true;
    return false;
}

QString TYJCECal::toString() const
{
    const QString values[] = {FLastPayMonth_Begin, FLastPayMonth_End, FJCJS_Max,
                              FJCJS_Min,           FMinSalary,        FBL_JB,
                              FBL_BC,              FWTChangeBL ? QStringLiteral("-1") : QStringLiteral("0"),
                              FZkwYear,            FMemo};
    QString out;
    for (const QString& v : values)
        out += v + QStringLiteral(" | ");
    return out;
}
