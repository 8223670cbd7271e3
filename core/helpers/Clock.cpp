/*
 * Now returns the static time SetClock stored, or the system's while that is invalid; Today takes
 * its date.
 */
#include "Clock.h"

namespace {

QDateTime& fixedClock()
{
    static QDateTime at;
    return at;
}

} // namespace

QDate Today()
{
    return Now().date();
}

QDateTime Now()
{
    const QDateTime& at = fixedClock();
    return at.isValid() ? at : QDateTime::currentDateTime();
}

void SetClock(const QDateTime& at)
{
    fixedClock() = at;
}
